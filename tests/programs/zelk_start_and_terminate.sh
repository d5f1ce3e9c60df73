#!/usr/bin/env bash
# zelk on the Qt shell starts in a folder of its own, runs its start-up
# (Zelk.INI gets the site addresses), and a termination signal closes it
# through its unload steps: exit code 0 and the window placement saved.
#   zelk_start_and_terminate.sh ZELK_EXECUTABLE
set -u
program=$1
dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "zelk_start_and_terminate: $*" >&2; [ -f "$dir/Zelk.INI" ] && cat "$dir/Zelk.INI" >&2; exit 1; }

mkdir -m 700 "$dir/run"
cp "$program" "$dir/zelk"
export XDG_RUNTIME_DIR="$dir/run"
export ZELK_SITE_URL=http://127.0.0.1:9  # nothing answers there: the engine shows its error page
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
(cd "$dir" && exec ./zelk >"$dir/zelk.log" 2>&1) &
pid=$!

for _ in $(seq 600); do
  grep -q '^Zelkurl=' "$dir/Zelk.INI" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || fail "zelk ended during its start-up: $(tail -5 "$dir/zelk.log")"
  sleep 0.1
done
grep -q '^Zelkurl=http://127.0.0.1:9' "$dir/Zelk.INI" 2>/dev/null || fail "no start-up within 60 s"
grep -q '^WWWPOSTop=' "$dir/Zelk.INI" && fail "the placement is written before the unload"

kill -TERM "$pid"
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "zelk did not end within 30 s of SIGTERM"
wait "$pid"
rc=$?
pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"
grep -q '^WWWPOSTop=' "$dir/Zelk.INI" || fail "the unload steps did not save the placement"
echo "zelk started, closed on SIGTERM and saved its placement"
