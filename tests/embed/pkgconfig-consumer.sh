#!/usr/bin/env bash
# Builds the embedding example with the compiler flags qorscript.pc gives, runs it and
# compares what it prints with the expected text.
# Usage: pkgconfig-consumer.sh INSTALL_PREFIX SOURCE EXPECTED_FILE CXX_COMPILER BUILD_DIR
set -euo pipefail
prefix=$1 source=$2 expected=$3 compiler=$4 build=$5
mkdir -p "$build"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046
"$compiler" -o "$build/embed_example" "$source" $(pkg-config --cflags --libs qorscript)
"$build/embed_example" >"$build/output.txt"
diff "$expected" "$build/output.txt"
