#!/usr/bin/env bash
# zelk on the Qt shell ends cleanly while a message box is open. A watch hit
# during a page completion raises "ｻｳﾝﾄﾞﾌｧｲﾙの指定がありません" (the hit
# sound names no sound file), so the box's own event loop runs inside the
# page engine's load-finished report; then, by WAY:
#   sigterm             SIGTERM (a session end) with the box still open;
#   close-then-sigterm  a close request over the bus unloads the main window
#                       (the hit window keeps the program running and the box
#                       stays open), then SIGTERM;
#   close-then-answer   the same close request, then the box is answered and
#                       the interrupted page completion finishes (its hit-log
#                       line is written), then SIGTERM.
# Each way ends with exit code 0 and the unload steps' settings saved. Needs
# a display and a session bus of its own (run inside dbus-run-session).
#   zelk_box_open_at_end.sh ZELK_EXECUTABLE STANDIN_EXECUTABLE WAY
set -u
. "$(dirname "$0")/../../support/program_lifecycle.sh"
lifecycle_begin "zelk_box_open_at_end $3" zelk.log
way=$3
[ -n "${DISPLAY:-}" ] || { echo "needs a display"; exit 77; }

site_start "$2"
cp "$1" "$scratch/zelk"
printf '50,,,\r\n,JA9WTC,,\r\n' >"$scratch/MachiList.txt"
printf '[Zelkcfg]\r\nZelkurl=%s\r\nLastURL=%s/cluster/ORVANE.HTML\r\n[MailConfig]\r\nListChk=1\r\nChkout=Sound\r\n[WAVPOS]\r\nSpecialSound=%s\r\n' \
  "$site_base" "$site_base" "$scratch/no-sound.txt" >"$scratch/Zelk.INI"
export ZELK_SITE_URL="$site_base" ZELK_POST_URL="$site_base/orvane"
export ZELK_AUDIO_SINK="fakesink sync=true"
# Freed memory is filled, so that a use after free shows at once.
export MALLOC_PERTURB_=165
program_start zelk "$scratch" ./zelk -M

# The first page fills the list, the second sets the newest serial: a spot
# posted after that is new and hits the list's second record.
box=
for _ in $(seq 12); do
  sleep 3
  kill -0 "$pid" 2>/dev/null || fail "zelk ended: $(tail -5 "$scratch/zelk.log")"
  curl -s -X POST --data-urlencode "call=JA9WTC" --data-urlencode "freq=7025.0" --data-urlencode "qth=1001" \
    --data-urlencode "mode=CW" --data-urlencode "from=JH1XYZ" "$site_base/control/spot" >/dev/null || fail "the site refused the spot"
  for _ in $(seq 30); do
    box=$(shown_window Zelk)
    [ -n "$box" ] && break 2
    sleep 0.2
  done
done
[ -n "$box" ] || fail "no message box within a minute"
grep -q 'JA9WTC' "$scratch/Zelkhlt_dat.TXT" 2>/dev/null && fail "the hit was logged before its box was answered"
grep -q '^WWWPOSTop=' "$scratch/Zelk.INI" && fail "the placement was written before the unload"

if [ "$way" != sigterm ]; then
  bus_close '^Zelk \(ver '
  main_window_gone() { ! bus_windows | grep -q ' Zelk (ver '; }
  program_wait 30 main_window_gone || fail "the close request did not unload the main window: $(bus_windows)"
  grep -q '^WWWPOSTop=' "$scratch/Zelk.INI" || fail "the unload of the main window did not save its placement"
  bus_windows | grep -q ' JA9WTC 7.0250$' || fail "the hit window went with the main window: $(bus_windows)"
  # The box's own window may be mapped anew once its owner has gone.
  box_shown() { [ -n "$(shown_window Zelk)" ]; }
  program_wait 5 box_shown || fail "the box went with the main window"
  box=$(shown_window Zelk)
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "zelk ended while the hit window was open: $(tail -5 "$scratch/zelk.log")"
fi
if [ "$way" = close-then-answer ]; then
  # Enter on the box as shown; on a loaded display a key pressed in the
  # instant the focus arrives may reach the box before it has taken the
  # focus, so Enter is pressed again, as a user would, while it still shows.
  answered() { grep -qs 'JA9WTC' "$scratch/Zelkhlt_dat.TXT"; }
  for _ in 1 2 3; do
    box=$(shown_window Zelk)
    [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return
    program_wait 10 answered && break
  done
  answered || fail "the page completion did not finish after the box"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "zelk ended after the box: $(tail -5 "$scratch/zelk.log")"
fi

program_terminate
grep -q '^WWWPOSTop=' "$scratch/Zelk.INI" || fail "the unload steps did not save the placement"
echo "zelk ended cleanly with a message box open ($way)"
