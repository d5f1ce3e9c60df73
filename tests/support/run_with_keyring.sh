#!/usr/bin/env bash
# Runs a command inside a session bus of its own with the desktop's keyring
# unlocked (unlocked_keyring.sh), in a private home folder, so the credential
# store the programs use answers for real and nothing of the user's own
# keyring is touched. The bus and the keyring end with it.
#   run_with_keyring.sh COMMAND [ARGUMENTS...]
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_DATA_HOME="$dir/home/.local/share"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  "$0" quillet-test-keyring >"$HOME/keyring.log" 2>&1 &
  keyring=$!
  until grep -q "^keyring ready" "$HOME/keyring.log" 2>/dev/null; do
    kill -0 "$keyring" 2>/dev/null || break
    sleep 0.1
  done
  "$@"
  rc=$?
  kill "$keyring" 2>/dev/null
  wait "$keyring" 2>/dev/null
  exit $rc' "$(dirname "$0")/unlocked_keyring.sh" "$@"
