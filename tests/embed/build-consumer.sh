#!/usr/bin/env bash
# Configures and builds a project that uses the engine from outside, runs its embed_example
# and compares what it prints with the expected text.
# Usage: build-consumer.sh SOURCE_DIR BUILD_DIR EXPECTED_FILE CXX_COMPILER [CMAKE_ARGS...]
set -euo pipefail
source=$1 build=$2 expected=$3 compiler=$4
shift 4
rm -rf "$build"
mkdir -p "$build"
log="$build/build.log"
if ! cmake -S "$source" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
     -DCMAKE_BUILD_TYPE=Release "$@" >"$log" 2>&1 ||
   ! cmake --build "$build" --target embed_example -j 2 >>"$log" 2>&1; then
  cat "$log"
  exit 1
fi
"$build/embed_example" >"$build/output.txt"
diff "$expected" "$build/output.txt"
