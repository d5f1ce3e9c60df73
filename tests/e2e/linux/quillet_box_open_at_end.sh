#!/usr/bin/env bash
# quillet on the Qt shell ends cleanly while a message box is open: Alt+W,
# typed into its window over the bus with no frequency, raises "Freq ?" inside
# the key's handling; then, by WAY:
#   sigterm  SIGTERM (a session end) with the box still open;
#   close    the viewer's close request over the bus with the box still open.
# Each way runs the normal close (the own call stored upper-cased, the
# placement saved) and ends with exit code 0. Needs a display and a session
# bus of its own with a keyring (run inside run_with_keyring.sh).
#   quillet_box_open_at_end.sh QUILLET_EXECUTABLE WAY
set -u
. "$(dirname "$0")/../../support/program_lifecycle.sh"
lifecycle_begin "quillet_box_open_at_end $2" quillet.log
way=$2
[ -n "${DISPLAY:-}" ] || { echo "needs a display"; exit 77; }

cp "$1" "$scratch/quillet"
printf '[MyInfo]\r\nMyCall=ja1zzz\r\nMyQTH=1001\r\n' >"$scratch/QUILLETcfg.ini"
# Freed memory is filled, so that a use after free shows at once.
export MALLOC_PERTURB_=165
program_start quillet / "$scratch/quillet" "http://127.0.0.1:9/orvane=6=0"

window_listed() { bus_windows | grep -q ' Quillet for Zelk/Tolp$'; }
program_wait 30 window_listed || fail "no window on the bus within 30 s"
handle=$(bus_windows | awk '/ Quillet for Zelk\/Tolp$/ { print $1; exit }')
grep -q '^QUILLETPOSTop=' "$scratch/QUILLETcfg.ini" && fail "the placement is written before the close"
# Alt+W; its answer comes only after the box, so it is awaited aside.
dbus-send --session --print-reply --reply-timeout=60000 --dest="org.zelk.Windows.p$pid" "/org/zelk/Windows/w$handle" \
  org.zelk.Window.SendKeys array:int32:87,4 >/dev/null 2>&1 &
box_up() { [ -n "$(shown_window Quillet)" ]; }
program_wait 30 box_up || fail "no message box within 30 s of Alt+W"

if [ "$way" = close ]; then
  bus_close '^Quillet for Zelk/Tolp$'
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "quillet did not end within 30 s of the close request"
  wait "$pid"
  rc=$?
  pid=
  [ "$rc" -eq 0 ] || fail "exit code $rc"
else
  program_terminate
fi
grep -q '^MyCall=JA1ZZZ' "$scratch/QUILLETcfg.ini" || fail "the close did not store the own call upper-cased"
grep -q '^QUILLETPOSTop=' "$scratch/QUILLETcfg.ini" || fail "the close did not save the placement"
echo "quillet ended cleanly with a message box open ($way)"
