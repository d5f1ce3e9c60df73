#!/usr/bin/env bash
# zelk on the Qt shell starts in a folder of its own, runs its start-up
# (Zelk.INI gets the site addresses), and a termination signal closes it
# through its unload steps: exit code 0 and the window placement saved.
#   zelk_start_and_terminate.sh ZELK_EXECUTABLE
set -u
. "$(dirname "$0")/../../support/program_lifecycle.sh"
lifecycle_begin zelk_start_and_terminate Zelk.INI

cp "$1" "$scratch/zelk"
export ZELK_SITE_URL=http://127.0.0.1:9  # nothing answers there: the engine shows its error page
program_start zelk "$scratch" ./zelk

program_wait 60 grep -qs '^Zelkurl=' "$scratch/Zelk.INI"
grep -q '^Zelkurl=http://127.0.0.1:9' "$scratch/Zelk.INI" 2>/dev/null || fail "no start-up within 60 s"
grep -q '^WWWPOSTop=' "$scratch/Zelk.INI" && fail "the placement is written before the unload"

program_terminate
grep -q '^WWWPOSTop=' "$scratch/Zelk.INI" || fail "the unload steps did not save the placement"
echo "zelk started, closed on SIGTERM and saved its placement"
