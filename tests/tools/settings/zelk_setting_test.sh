#!/usr/bin/env bash
# The demo points Zelk.INI at the stand-in site with zelk-setting: a write
# replaces in place and keeps the rest of the file, --if-missing leaves a
# stored value alone, and a missing key is told apart from an empty one.
set -u
tool=$1
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
fail=0
check() { if [ "$2" != "$3" ]; then echo "FAILED: $1: got '$2', want '$3'"; fail=1; else echo "ok: $1"; fi; }

printf '; kept comment\r\n[zelkcfg]\r\nZELKURL = http://old\r\nLastQty=25\r\n\r\n[WWWPOS]\r\nWWWPOSTop=120\r\n' > "$dir/Zelk.INI"
"$tool" "$dir" Zelk.INI Zelkcfg Zelkurl http://127.0.0.1:5000
check "value replaced" "$("$tool" "$dir" Zelk.INI Zelkcfg Zelkurl)" "http://127.0.0.1:5000"
check "other key kept" "$("$tool" "$dir" Zelk.INI Zelkcfg LastQty)" "25"
check "comment kept" "$(head -n 1 "$dir/Zelk.INI" | tr -d '\r')" "; kept comment"
"$tool" "$dir" Zelk.INI WWWPOS WWWPOSTop 0 --if-missing
check "--if-missing keeps a stored value" "$("$tool" "$dir" Zelk.INI WWWPOS WWWPOSTop)" "120"
"$tool" "$dir" Zelk.INI WWWPOS WWWPOSWidth 14400 --if-missing
check "--if-missing writes a missing key" "$("$tool" "$dir" Zelk.INI WWWPOS WWWPOSWidth)" "14400"
"$tool" "$dir" Zelk.INI WWWPOS Empty ""
"$tool" "$dir" Zelk.INI WWWPOS Empty >/dev/null; check "empty value is present" "$?" "0"
"$tool" "$dir" Zelk.INI WWWPOS Nothing >/dev/null; check "missing key exits 1" "$?" "1"
"$tool" "$dir" Zelk.INI >/dev/null 2>&1; check "bad usage exits 2" "$?" "2"
exit $fail
