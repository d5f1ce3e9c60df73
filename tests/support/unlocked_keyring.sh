#!/usr/bin/env bash
# The desktop's keyring (gnome-keyring's Secret Service) on the session bus
# this runs in, created and unlocked with PASSWORD, its files in $HOME: prints
# "keyring ready" once the bus knows it (or why not, and ends with 1), then
# stays until SIGTERM, which ends the keyring with it.
#   unlocked_keyring.sh PASSWORD
set -u
printf '%s' "$1" | gnome-keyring-daemon --foreground --unlock --components=secrets &
keyring=$!
trap 'kill "$keyring" 2>/dev/null; wait "$keyring" 2>/dev/null; exit 0' TERM INT
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
       string:org.freedesktop.secrets 2>/dev/null | grep -q true; then
    echo "keyring ready"
    wait "$keyring"
    exit 0
  fi
  kill -0 "$keyring" 2>/dev/null || break
  sleep 0.1
done
echo "the keyring did not start"
kill "$keyring" 2>/dev/null
wait "$keyring" 2>/dev/null
exit 1
