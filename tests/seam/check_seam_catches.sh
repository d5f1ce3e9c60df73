#!/usr/bin/env bash
# The seam check must fail for each OS or toolkit include above the seam and
# pass for the same include in a backend file or below the seam.
set -u
check=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail=0

expect() {  # expect pass|fail FILE LINE
  local want=$1 file=$2 line=$3
  rm -rf "$work/tree"; mkdir -p "$work/tree/common" "$work/tree/platform/posix"
  echo '#include <string>' > "$work/tree/common/clean.cpp"
  mkdir -p "$(dirname "$work/tree/$file")"
  printf '%s\n' "$line" > "$work/tree/$file"
  if "$check" "$work/tree" >/dev/null; then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then echo "FAILED: $file with '$line': got $got, want $want"; fail=1
  else echo "ok: $file '$line' -> $got"; fi
}

expect fail common/text.cpp          '#include <windows.h>'
expect fail common/text.h            '#  include "windows.h"'
expect fail viewer/feed/grid.cpp     '#include <QWidget>'
expect fail sender/post.cpp          '#include <unistd.h>'
expect fail peers/diagnostics/report.cpp '#include <windows.h>'
expect fail peers/rig/rig_link.cpp   '#include <sys/socket.h>'
expect fail peers/rig/rig_link.h     '#include <winsock2.h>'
expect fail peers/rig/rig_session.cpp '#include <netdb.h>'
expect fail peers/rig/rig_session.cpp '#include <ws2tcpip.h>'
expect pass platform/posix/tcp_stream.cpp '#include <netdb.h>'
expect fail platform/forms.h         '#include <sys/socket.h>'
expect fail common/cp932.cpp         '#include <iconv.h>'
expect pass common/cp932_posix.cpp   '#include <iconv.h>'
expect pass common/cp932_win32.cpp   '#include <windows.h>'
expect pass platform/posix/bus.cpp   '#include <sys/socket.h>'
expect pass common/text.cpp          '#include <string_view>'
exit $fail
