# Sourced by the tests that start a shipped program, wait for its start-up
# and end it by SIGTERM, as a user's session end does:
#   lifecycle_begin TEST [FILE]   a scratch folder $scratch (removed at exit,
#                                 with the program if it still runs) holding
#                                 run/, the runtime folder; fail MESSAGE ends
#                                 the test, showing $scratch/FILE if there
#   program_start NAME DIR COMMAND...
#                                 runs COMMAND in DIR on the display (offscreen
#                                 without one), output in $scratch/NAME.log
#   program_wait SECONDS CHECK... until CHECK succeeds; fails when the program
#                                 ends first, false when the time runs out
#   program_terminate             SIGTERM: it ends within 30 s, exit code 0
#   site_start STANDIN            the stand-in site on a free port of its own
#                                 (ended at exit); its address in $site_base
#   bus_windows, bus_close TITLE  the program's windows on the session bus, and
#                                 a close request to one of them
#   shown_window TITLE            a visible window of the program on the display

lifecycle_begin() {
  lifecycle_test=$1
  lifecycle_shown=${2:-}
  scratch=$(mktemp -d)
  pid=
  site_pid=
  trap lifecycle_cleanup EXIT
  mkdir -m 700 "$scratch/run"
}

lifecycle_cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$site_pid" ] && kill -TERM "$site_pid" 2>/dev/null
  rm -rf "$scratch"
}

fail() {
  echo "$lifecycle_test: $*" >&2
  [ -n "$lifecycle_shown" ] && [ -f "$scratch/$lifecycle_shown" ] && cat "$scratch/$lifecycle_shown" >&2
  exit 1
}

program_start() {
  program_name=$1
  local dir=$2
  shift 2
  (export XDG_RUNTIME_DIR="$scratch/run"
   [ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
   cd "$dir" && exec "$@" >"$scratch/$program_name.log" 2>&1) &
  pid=$!
}

program_wait() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "$program_name ended during its start-up: $(tail -5 "$scratch/$program_name.log")"
    sleep 0.1
  done
  "$@"
}

program_terminate() {
  kill -TERM "$pid"
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$program_name did not end within 30 s of SIGTERM"
  local rc
  wait "$pid"
  rc=$?
  pid=
  [ "$rc" -eq 0 ] || fail "exit code $rc"
}

site_start() {
  "$1" --port 0 --seed 7 --refresh 2 --traffic 0 >"$scratch/site.out" 2>&1 &
  site_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/site.out" ] && break; sleep 0.1; done
  site_base=$(head -1 "$scratch/site.out")
  case "$site_base" in http://*) ;; *) fail "the stand-in site did not start: $(cat "$scratch/site.out")";; esac
}

# The program's windows on the session bus, one "HANDLE TITLE" line each
# (the handle in hex, as in the object path), in the order they were made.
bus_windows() {
  local handle title
  dbus-send --session --print-reply --dest="org.zelk.Windows.p$pid" /org/zelk/Windows org.zelk.Windows.List 2>/dev/null |
    awk '/^   array \[/ { list++; n = 0; next }
         list == 1 && $1 == "uint64" { handle[n++] = $2 }
         list == 3 && $1 == "string" { sub(/^ *string "/, ""); sub(/"$/, ""); print handle[n++], $0 }' |
    while read -r handle title; do printf '%x %s\n' "$handle" "$title"; done
}

# Asks the window whose title matches the extended regular expression to
# close, as another program asks it over the bus.
bus_close() {
  local handle
  handle=$(bus_windows | awk -v title="$1" '{ h = $1; sub(/^[^ ]* /, ""); if ($0 ~ title) { print h; exit } }')
  [ -n "$handle" ] || fail "no window titled like '$1' on the bus: $(bus_windows)"
  dbus-send --session --print-reply --dest="org.zelk.Windows.p$pid" "/org/zelk/Windows/w$handle" org.zelk.Window.Close >/dev/null \
    || fail "the close request to '$1' was not answered"
}

# The program's visible top-level window titled exactly TITLE (a message
# box), on the display; its X id, or nothing.
shown_window() {
  xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -1
}
