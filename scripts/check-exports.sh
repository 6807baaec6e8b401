#!/usr/bin/env bash
# Checks a Windows Xtra library: it exports exactly the five entry points under their plain
# names and imports only from system libraries, and it loads on Windows XP: no function that
# XP lacks (scripts/xp-missing-imports.txt) is imported, and there is no TLS directory (XP
# neither sets up static thread-local storage nor calls TLS callbacks of a library loaded
# with LoadLibrary). Prints the lists. Given the objects the entry points come from, also
# checks their standard calling convention: the decorated names that the linker takes off
# carry the size of each one's arguments.
# Usage: check-exports.sh OBJDUMP LIBRARY [NM ARCHIVE]
set -euo pipefail
export LC_ALL=C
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
# "library function" per imported function: the lines under each DLL Name look like
# "	229a1a	 1419  TlsAlloc".
functions=$(printf '%s\n' "$dump" | awk '
  /DLL Name:/ {dll = tolower($3); next}
  dll && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ {print dll, $NF; next}
  /^$/ {dll = ""}' | sort -u)
# Data directory entry 9: "Entry 9 00195aa4 00000018 Thread Storage Directory [.tls]".
tls=$(printf '%s\n' "$dump" | awk '/Thread Storage Directory/ {print $3 $4}')

echo "Exports: $exports"
echo "Imports: $(echo $imports)"
echo "Imported functions: $(printf '%s\n' "$functions" | grep -c .)"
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
if [ -z "$functions" ]; then
  echo "FAIL: no imported functions found"
  status=1
fi
missing_on_xp=$(grep -v '^#' "$(dirname "$0")/xp-missing-imports.txt" | awk 'NF {print tolower($1), $2}' |
  sort -u | comm -12 - <(printf '%s\n' "$functions"))
if [ -n "$missing_on_xp" ]; then
  echo "FAIL: imports functions Windows XP lacks:" $missing_on_xp
  status=1
fi
if [ -n "$tls" ] && [ "$tls" != "0000000000000000" ]; then
  echo "FAIL: has a TLS directory (thread_local with a destructor, or a run-time that needs TLS callbacks)"
  status=1
fi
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
