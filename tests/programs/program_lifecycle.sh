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

lifecycle_begin() {
  lifecycle_test=$1
  lifecycle_shown=${2:-}
  scratch=$(mktemp -d)
  pid=
  trap lifecycle_cleanup EXIT
  mkdir -m 700 "$scratch/run"
}

lifecycle_cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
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
