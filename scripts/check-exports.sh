#!/usr/bin/env bash
# Checks a Windows Xtra library: it exports exactly the five entry points under their plain
# names and imports only from system libraries. Prints both lists. Given the objects the
# entry points come from, also checks their standard calling convention: the decorated
# names that the linker takes off carry the size of each one's arguments.
# Usage: check-exports.sh OBJDUMP LIBRARY [NM ARCHIVE]
set -euo pipefail
objdump=$1
library=$2
nm=${3:-}
archive=${4:-}

expected_exports="DllCanUnloadNow DllGetClassForm DllGetClassInfo DllGetClassObject DllGetInterface"
# Libraries every Windows installation has; a C++ run-time DLL is not among them.
system_dlls=(advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll
  oleaut32.dll shell32.dll shlwapi.dll user32.dll version.dll winmm.dll ws2_32.dll)

dump=$("$objdump" -p "$library")

# Name-pointer table lines look like "	[   0] DllCanUnloadNow".
exports=$(printf '%s\n' "$dump" |
  awk '/\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^\t\[ *[0-9]+\]/ {print $NF; next} t {t=0}' |
  sort | tr '\n' ' ' | sed 's/ $//')
imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/ {print $3}')

echo "Exports: $exports"
echo "Imports: $(echo $imports)"
echo "Size: $(stat -c %s "$library") bytes"

status=0
if [ "$exports" != "$expected_exports" ]; then
  echo "FAIL: exports differ from: $expected_exports"
  status=1
fi
if [ -z "$imports" ]; then
  echo "FAIL: no import table found"
  status=1
fi
for dll in $imports; do
  lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
  if [[ " ${system_dlls[*]} " != *" $lower "* ]]; then
    echo "FAIL: imports a non-system library: $dll"
    status=1
  fi
done
if [ -n "$nm" ]; then
  expected_stdcall="DllCanUnloadNow@0 DllGetClassForm@16 DllGetClassInfo@8 DllGetClassObject@12 DllGetInterface@16"
  stdcall=$("$nm" "$archive" 2>/dev/null | awk '$2 == "T" && $3 ~ /^_Dll/ {print substr($3, 2)}' |
    sort | tr '\n' ' ' | sed 's/ $//')
  echo "Entry points: $stdcall"
  if [ "$stdcall" != "$expected_stdcall" ]; then
    echo "FAIL: entry points differ from: $expected_stdcall"
    status=1
  fi
fi
exit $status
