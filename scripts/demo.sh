#!/usr/bin/env bash
# Runs the example scripts through what the build produced.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
for f in examples/*.pas examples/*.js examples/*.cpp examples/*.vb; do
  echo "== $f"
  if [ -x "$build/tools/qorscript" ]; then
    "$build/tools/qorscript" --il "$f" || true
  fi
done
