#!/usr/bin/env bash
# zelk on the Qt shell against the stand-in cluster site, watching with a
# MachiList.txt and started with "-M": a spot posted to the site through its
# control address raises the alert ("Sound": the hit window with the hit
# sound through GStreamer to a sink without sound card; "Mail": the stand-in
# notification tool beside zelk gets the hits and writes them to its outbox;
# "off": nothing) and writes its line to Zelkhlt_dat.TXT; every earlier line
# stays. "Mail" needs a session bus (run it inside dbus-run-session).
#   zelk_watch_e2e.sh ZELK_EXECUTABLE STANDIN_EXECUTABLE MODE [NOTIFIER_EXECUTABLE]
set -u
program=$1
standin=$2
mode=$3
notifier=${4:-}
dir=$(mktemp -d)
pid=
site=
# The tool that zelk started runs on: found by its executable, this test's copy.
end_tool() {
  [ -n "$notifier" ] || return 0
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = "$dir/Ravazivu.EXE" ] || continue
    p=${exe#/proc/}; p=${p%/exe}
    kill -TERM "$p" 2>/dev/null
  done
}
cleanup() {
  end_tool
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$site" ] && kill -TERM "$site" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "zelk_watch_e2e: $*" >&2; tail -5 "$dir/zelk.log" >&2; cat "$dir/Zelk.INI" >&2; exit 1; }

"$standin" --port 0 --seed 7 --refresh 2 --traffic 0 >"$dir/site.out" 2>&1 &
site=$!
for _ in $(seq 100); do [ -s "$dir/site.out" ] && break; sleep 0.1; done
base=$(head -1 "$dir/site.out")
case "$base" in http://*) ;; *) fail "the stand-in site did not start";; esac

# A short sound for the hit alert, written here.
python3 - "$dir/hit.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1); out.setsampwidth(2); out.setframerate(8000)
    out.writeframes(b"".join(struct.pack("<h", int(6000 * math.sin(i / 3))) for i in range(2400)))
PY

mkdir -m 700 "$dir/run"
cp "$program" "$dir/zelk"
# The notification tool lies beside the viewer under its Windows name.
[ -n "$notifier" ] && cp "$notifier" "$dir/Ravazivu.EXE"
printf '12-19-2026 23:59JST--> an earlier hit\r\n' >"$dir/Zelkhlt_dat.TXT"
printf '50,,,\r\n,JA9WTC,,\r\n' >"$dir/MachiList.txt"
printf '[Zelkcfg]\r\nZelkurl=%s\r\nLastURL=%s/cluster/ORVANE.HTML\r\n[MailConfig]\r\nListChk=1\r\nChkout=%s\r\n[WAVPOS]\r\nSpecialSound=%s\r\n' \
  "$base" "$base" "$mode" "$dir/hit.wav" >"$dir/Zelk.INI"
export XDG_RUNTIME_DIR="$dir/run"
export ZELK_SITE_URL="$base" ZELK_POST_URL="$base/orvane"
export ZELK_AUDIO_SINK="fakesink sync=true"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
(cd "$dir" && exec ./zelk -M >"$dir/zelk.log" 2>&1) &
pid=$!

# The first page fills the list, the second sets the newest serial: a spot
# posted after that is new. Post until the hit is logged.
logged=
for attempt in $(seq 12); do
  sleep 3
  kill -0 "$pid" 2>/dev/null || fail "zelk ended: $(tail -5 "$dir/zelk.log")"
  curl -s -X POST --data-urlencode "call=JA9WTC" --data-urlencode "freq=7025.0" --data-urlencode "qth=1001" \
    --data-urlencode "qthname=千代田区" --data-urlencode "mode=CW" --data-urlencode "from=JH1XYZ" \
    "$base/control/spot" >/dev/null || fail "the site refused the spot"
  for _ in $(seq 30); do
    grep -q 'JA9WTC' "$dir/Zelkhlt_dat.TXT" && { logged=1; break; }
    sleep 0.2
  done
  [ -n "$logged" ] && break
done
[ -n "$logged" ] || fail "no hit-log line within a minute"
head -c 45 "$dir/Zelkhlt_dat.TXT" | grep -q '^12-19-2026 23:59JST--> an earlier hit' || fail "the earlier line is gone"
LC_ALL=C grep -a -E $'^[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}JST--> [0-9:]+ JA9WTC 7.0250 CW .* 1001\r$' "$dir/Zelkhlt_dat.TXT" >/dev/null \
  || fail "the hit line is not in its form: $(tail -c 200 "$dir/Zelkhlt_dat.TXT")"

end_tool
kill -TERM "$pid"
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "zelk did not end within 30 s of SIGTERM"
wait "$pid"
pid=
if [ "$mode" = Mail ]; then
  grep -q '^Subject: QRV!>JA9WTC 7.0250$' "$dir/Ravazivu-outbox.txt" 2>/dev/null \
    || fail "the tool's outbox holds no mail for the hit: $(cat "$dir/Ravazivu-outbox.txt" 2>&1)"
  grep -q 'JA9WTC 7.0250 CW 千代田区 1001' "$dir/Ravazivu-outbox.txt" || fail "the mail's body lacks the hit line"
fi
if [ "$mode" = Sound ]; then
  # The hit window was up: closing it stored where it stood.
  grep -q '^MsgPOSTop=' "$dir/Zelk.INI" || fail "no hit window was closed (MsgPOSTop missing)"
else
  grep -q '^MsgPOSTop=' "$dir/Zelk.INI" && fail "a hit window appeared in mode $mode"
fi
echo "zelk logged the watched spot in mode $mode and kept the earlier line"
