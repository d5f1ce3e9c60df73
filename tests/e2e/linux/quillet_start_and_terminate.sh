#!/usr/bin/env bash
# quillet on the Qt shell starts from the command line the viewer gives it,
# in a folder of its own, and a termination signal closes it through its
# normal close: exit code 0, the own call stored upper-cased and the window
# placement saved.
#   quillet_start_and_terminate.sh QUILLET_EXECUTABLE
set -u
. "$(dirname "$0")/../../support/program_lifecycle.sh"
lifecycle_begin quillet_start_and_terminate QUILLETcfg.ini

cp "$1" "$scratch/quillet"
printf '[MyInfo]\r\nMyCall=ja1zzz\r\nMyQTH=1001\r\n' >"$scratch/QUILLETcfg.ini"
unset DBUS_SESSION_BUS_ADDRESS  # no credential store: the password lives for the session
program_start quillet / "$scratch/quillet" "http://127.0.0.1:9/orvane=6=0"

# The single-instance lock is taken first in the start-up.
lock_taken() { ls "$scratch/run" | grep -qi quillet; }
program_wait 30 lock_taken || fail "no start within 30 s"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "quillet ended by itself: $(tail -5 "$scratch/quillet.log")"
grep -q '^QUILLETPOSTop=' "$scratch/QUILLETcfg.ini" && fail "the placement is written before the close"

program_terminate
grep -q '^MyCall=JA1ZZZ' "$scratch/QUILLETcfg.ini" || fail "the close did not store the own call upper-cased"
grep -q '^QUILLETPOSTop=' "$scratch/QUILLETcfg.ini" || fail "the close did not save the placement"
echo "quillet started, closed on SIGTERM and saved its settings"
