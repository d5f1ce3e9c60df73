#!/usr/bin/env bash
# A Windows program must import system DLLs only: no MinGW C++ runtime,
# libgcc or winpthread DLL may be needed beside it.
set -u
objdump=$1 exe=$2
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || { echo "no import table read from $exe"; exit 1; }
echo "$exe imports: $(echo $dlls)"
bad=$(echo "$dlls" | grep -i -E 'libstdc|libgcc|winpthread|mingw')
[ -z "$bad" ] || { echo "runtime DLLs needed beside the program: $bad"; exit 1; }
