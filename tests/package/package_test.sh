#!/usr/bin/env bash
# The two packages as a user gets them: the Windows zip holds exactly the two
# programs, the Japanese guide in CP932 with CR LF and the licence; the Debian
# package holds both programs, launchers, desktop entries, icons and the
# Japanese guide with every picture it shows, names its runtime libraries,
# and its zelk, unpacked into a scratch root, starts on the display and saves
# its settings in the user's own folder. Both guides write menu items as the
# user sees them ("Post Info(P)", not the access-key mark "&").
#   package_test.sh SOURCE_DIR
set -u
root=$1
. "$root/tests/support/program_lifecycle.sh"
lifecycle_begin package_test

out=$("$root/scripts/package" --no-setup 2>&1) || fail "scripts/package failed: $out"
version=$(sed -nE 's/^project\(zelk VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
zip="$root/dist/zelk-$version-win64.zip"
deb=$(ls "$root"/dist/zelk_"$version"_*.deb 2>/dev/null | head -1)
[ -f "$zip" ] || fail "no $zip"
[ -n "$deb" ] || fail "no Debian package for $version in dist/"

# The zip, name by name (UTF-8 flagged, so Explorer shows the Japanese name).
names=$(python3 - "$zip" <<'PY'
import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    flag = "utf8" if i.flag_bits & 0x800 else "plain"
    print(i.filename, flag)
PY
) || fail "unreadable zip"
expected=$'zelk.exe plain\nQUILLET.exe plain\nはじめにお読みください.txt utf8\nLICENSE.txt plain'
[ "$names" = "$expected" ] || fail "zip contents differ: $names"
mkdir "$scratch/win"
(cd "$scratch/win" && python3 -c "import zipfile,sys; zipfile.ZipFile(sys.argv[1]).extractall()" "$zip")
guide="$scratch/win/はじめにお読みください.txt"
iconv -f CP932 -t UTF-8 "$guide" >"$scratch/guide.utf8" || fail "the guide is not CP932"
grep -q 'zelk.exe' "$scratch/guide.utf8" && grep -q 'はじめにお読みください' "$scratch/guide.utf8" || fail "the guide lost its text"
lines=$(wc -l <"$guide"); crlf=$(grep -c $'\r$' "$guide")
[ "$lines" -gt 10 ] && [ "$lines" -eq "$crlf" ] || fail "the guide's lines do not all end in CR LF ($crlf of $lines)"
grep -q 'Post Info(P)' "$scratch/guide.utf8" || fail "the guide does not name Post Info(P)"
grep -q '(&' "$scratch/guide.utf8" && fail "the guide writes an access-key mark: $(grep '(&' "$scratch/guide.utf8")"
grep -q $'^MIT License\r$' "$scratch/win/LICENSE.txt" || fail "the licence is missing or not CR LF"
for exe in zelk.exe QUILLET.exe; do
  head -c 2 "$scratch/win/$exe" | grep -q MZ || fail "$exe is no Windows program"
done

# The Debian package.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6webenginewidgets6 libqt6widgets6 libqt6webenginecore6-bin; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/zelk ./usr/bin/quillet ./usr/lib/zelk/zelk ./usr/lib/zelk/quillet \
         ./usr/share/applications/zelk.desktop ./usr/share/applications/quillet.desktop \
         ./usr/share/icons/hicolor/scalable/apps/zelk.svg ./usr/share/icons/hicolor/scalable/apps/quillet.svg \
         ./usr/share/doc/zelk/copyright; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
dpkg-deb -x "$deb" "$scratch/root" || fail "the package does not unpack"
grep -q '^Exec=zelk' "$scratch/root/usr/share/applications/zelk.desktop" || fail "desktop entry without Exec=zelk"

# The Japanese guide, as in the sources, and every picture it links to.
doc="$scratch/root/usr/share/doc/zelk/ja"
cmp -s "$doc/README.md" "$root/docs/ja/README.md" || fail "the package lacks the guide as in docs/ja/README.md"
pictures=$(grep -oE '\]\(images/[^)]+\)' "$root/docs/ja/README.md" | sed -E 's/^\]\((.*)\)$/\1/' | sort -u)
[ -n "$pictures" ] || fail "the guide links to no pictures"
for picture in $pictures; do
  cmp -s "$doc/$picture" "$root/docs/ja/$picture" || fail "the package lacks the guide's picture $picture"
done
for picture in "$root"/docs/ja/images/*.png; do
  [ -f "$doc/images/$(basename "$picture")" ] || fail "the package lacks $(basename "$picture")"
done
grep -q 'Post Info(P)' "$doc/README.md" || fail "the guide does not name Post Info(P)"
grep -q '(&' "$doc/README.md" && fail "the guide writes an access-key mark: $(grep '(&' "$doc/README.md")"

# The installed launcher runs the user's copy in his own folder.
home="$scratch/home"
mkdir -p "$home"
program_start zelk . env HOME="$home" XDG_DATA_HOME="$home/.local/share" ZELK_SITE_URL=http://127.0.0.1:9 \
  "$scratch/root/usr/bin/zelk"
ini="$home/.local/share/zelk/Zelk.INI"
program_wait 60 grep -qs '^Zelkurl=' "$ini"
grep -q '^Zelkurl=http://127.0.0.1:9' "$ini" 2>/dev/null || fail "the installed zelk did not start within 60 s"
cmp -s "$scratch/root/usr/lib/zelk/zelk" "$home/.local/share/zelk/zelk" || fail "the user's copy differs from the installed program"
program_terminate
echo "zip: 4 files as listed; deb: unpacked, zelk started from the user's folder and ended"
