#!/usr/bin/env bash
# Runs a Windows program under Wine and compares its standard output (CR LF read as LF)
# with an expected text; the program must also end with status 0.
# Usage: expect_output.sh EXPECTED_FILE PROGRAM [ARGS...]
set -uo pipefail
expected=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
actual=$("$here/../../scripts/wine-run.sh" "$@" | tr -d '\r')
status=${PIPESTATUS[0]}
printf '%s\n' "$actual"
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit status $status"
  exit 1
fi
if ! diff -u "$expected" <(printf '%s\n' "$actual"); then
  echo "FAIL: output differs from $expected"
  exit 1
fi
