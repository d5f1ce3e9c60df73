#!/usr/bin/env bash
# quillet on the Qt shell starts from the command line the viewer gives it,
# in a folder of its own, and a termination signal closes it through its
# normal close: exit code 0, the own call stored upper-cased and the window
# placement saved.
#   quillet_start_and_terminate.sh QUILLET_EXECUTABLE
set -u
program=$1
dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "quillet_start_and_terminate: $*" >&2; [ -f "$dir/QUILLETcfg.ini" ] && cat "$dir/QUILLETcfg.ini" >&2; exit 1; }

mkdir -m 700 "$dir/run"
cp "$program" "$dir/quillet"
printf '[MyInfo]\r\nMyCall=ja1zzz\r\nMyQTH=1001\r\n' >"$dir/QUILLETcfg.ini"
export XDG_RUNTIME_DIR="$dir/run"
unset DBUS_SESSION_BUS_ADDRESS  # no credential store: the password lives for the session
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
(cd / && exec "$dir/quillet" "http://127.0.0.1:9/orvane=6=0" >"$dir/quillet.log" 2>&1) &
pid=$!

# The single-instance lock is taken first in the start-up.
for _ in $(seq 300); do
  ls "$dir/run" | grep -qi quillet && break
  kill -0 "$pid" 2>/dev/null || fail "quillet ended during its start-up: $(tail -5 "$dir/quillet.log")"
  sleep 0.1
done
ls "$dir/run" | grep -qi quillet || fail "no start within 30 s"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "quillet ended by itself: $(tail -5 "$dir/quillet.log")"
grep -q '^QUILLETPOSTop=' "$dir/QUILLETcfg.ini" && fail "the placement is written before the close"

kill -TERM "$pid"
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "quillet did not end within 30 s of SIGTERM"
wait "$pid"
rc=$?
pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"
grep -q '^MyCall=JA1ZZZ' "$dir/QUILLETcfg.ini" || fail "the close did not store the own call upper-cased"
grep -q '^QUILLETPOSTop=' "$dir/QUILLETcfg.ini" || fail "the close did not save the placement"
echo "quillet started, closed on SIGTERM and saved its settings"
