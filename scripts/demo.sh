#!/usr/bin/env bash
# Runs the example scripts through the qorScript Xtra as Director would: the host simulator
# loads the library, creates an instance and calls runPas, runJS, runCPP or runVB with the
# script's text and the variable "answer". A compile error shows as the CodeError call the
# movie receives, a run-time error as the RuntimeError call; the result is printed as Lingo
# shows it. Then the qorscript command runs the first example on its own.
# Usage: demo.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
xtrahost="$build/tools/xtrahost/xtrahost"
library="$build/xtra/libqorScript.so"
qorscript="$build/tools/qorscript"
for file in "$xtrahost" "$library" "$qorscript"; do
  if [ ! -e "$file" ]; then
    echo "demo: $file is missing; build first (make build)" >&2
    exit 1
  fi
done

method_of() {
  case "$1" in
    *.pas) echo runPas ;;
    *.js) echo runJS ;;
    *.cpp) echo runCPP ;;
    *.vb) echo runVB ;;
  esac
}

status=0
for script in examples/*.pas examples/*.js examples/*.cpp examples/*.vb; do
  [ -e "$script" ] || continue
  grep -qw answer "$script" || continue  # the examples of other variables are for the docs
  method=$(method_of "$script")
  echo "== $method $script answer"
  "$xtrahost" --library "$library" call "$method" "$script" answer || status=$?
done
echo "== $qorscript --print answer examples/factorial.pas"
"$qorscript" --print answer examples/factorial.pas || status=$?
exit $status
