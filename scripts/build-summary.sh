#!/usr/bin/env bash
# Prints what `make test` built and where, for the programs and libraries that exist.
# Usage: build-summary.sh BUILD_DIR WIN_BUILD_DIR
build=${1:-build}
win=${2:-build-win32}
entries=(
  "$win/xtra/qorScript.x32|the Xtra for Director and Authorware (copy it into the Xtras folder)"
  "$build/tools/qorscript|runs a script: qorscript --print answer examples/factorial.pas"
  "$build/tools/xtrahost/xtrahost|the host simulator: xtrahost call runPas examples/factorial.pas answer"
  "$build/xtra/libqorScript.so|the Xtra built natively, which the simulator loads"
  "$build/install|the engine installed for C++ hosts: include/, lib/, the CMake package"
  "$win/tools/xtrahost/xtrahost.exe|the simulator for Windows (scripts/wine-run.sh runs it)"
)
echo
echo "Built and tested:"
for entry in "${entries[@]}"; do
  path=${entry%%|*}
  [ -e "$path" ] && printf '  %-40s %s\n' "$path" "${entry#*|}"
done
echo "Examples: examples/ (make demo runs them); documents: docs/."
