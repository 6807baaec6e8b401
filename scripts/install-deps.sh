#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, skipping what is there.
# Usage: scripts/install-deps.sh [--windows|--fuzz]
#   --windows adds mingw-w64 (i686) and 32-bit Wine, and makes the Wine prefix.
#   --fuzz adds clang's libFuzzer run time and Python (the fuzz script's dictionary).
set -euo pipefail

want_windows=0
want_fuzz=0
[ "${1:-}" = "--windows" ] && want_windows=1
[ "${1:-}" = "--fuzz" ] && want_fuzz=1

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

packages=(cmake ninja-build g++ clang make libgtest-dev libgmock-dev libbenchmark-dev)
# The peers of bench_peers, for the benchmarks only: never linked into the product; duktape
# and lua5.4 are their interpreters, which bench/peers/run_peers.py times.
packages+=(pkg-config liblua5.4-dev duktape-dev duktape lua5.4)
if [ $want_windows = 1 ]; then
  # wine32 is an i386 package: the architecture is added when missing.
  packages+=(g++-mingw-w64-i686 wine wine32)
fi
if [ $want_fuzz = 1 ]; then
  packages+=(libclang-rt-dev)
  command -v python3 > /dev/null || packages+=(python3)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ $want_windows = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The 32-bit Wine prefix, made once without questions.
if [ $want_windows = 1 ]; then
  "$(dirname "$0")/wine-run.sh" --prefix
fi
