#!/usr/bin/env bash
# Seeds the corpora and runs one fuzz target, or all four side by side.
# Usage: fuzz/run.sh BUILD_DIR [TARGET|all] [SECONDS] [extra libFuzzer options...]
#   BUILD_DIR  a build configured with -DCMAKE_CXX_COMPILER=clang++ -DQOR_FUZZ=ON -DQOR_SANITIZE=ON
#   TARGET     xml_fuzz, parse_fuzz, run_fuzz, variant_fuzz or all (default all, one worker each)
#   SECONDS    run time of each target (default 300)
# Corpora and crash files go to BUILD_DIR/fuzz-work/TARGET/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [TARGET|all] [SECONDS]}" && pwd)
target=${2:-all}
seconds=${3:-300}
shift $(($# < 3 ? $# : 3))
work="$build/fuzz-work"
languages=(pascalscript cppscript jscript basicscript)
extensions=(pas cpp js vb)

# Script seeds carry the language selector byte (0 to 3) in front of the text.
seed_scripts() {
  local out=$1 i
  mkdir -p "$out"
  for i in 0 1 2 3; do
    local lang=${languages[$i]} ext=${extensions[$i]} file
    for file in "$root"/examples/*."$ext" "$root"/tests/engine/frontend/golden/"$lang"/*.src; do
      [ -e "$file" ] || continue
      { printf "\\x0$i"; cat "$file"; } > "$out/$lang-$(basename "$file")"
    done
  done
}

# Keywords and literal tokens of the four grammars.
make_dictionary() {
  python3 - "$root"/engine/frontend/grammars/*.xml <<'PY'
import html, re, sys
words = set()
for name in sys.argv[1:]:
    words.update(html.unescape(m) for m in re.findall(r'text="([^"]*)"', open(name, encoding="latin-1").read()))
for word in sorted(w for w in words if w and " " not in w):
    print('"' + "".join(c if " " <= c <= "~" and c not in '"\\' else "\\x%02X" % (ord(c) & 255) for c in word) + '"')
PY
}

prepare() {
  local name=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/crashes"
  case $name in
    xml_fuzz) cp "$root"/engine/frontend/grammars/*.xml "$dir/corpus/"
              find "$root"/tests/engine/frontend/golden -name '*.il' -exec cp {} "$dir/corpus/" \; ;;
    parse_fuzz|run_fuzz) seed_scripts "$dir/corpus"; make_dictionary > "$dir/script.dict" ;;
    variant_fuzz) printf '\x00\x0812:30:00' > "$dir/corpus/time"
                  printf '\x02\x0a%%-*.*d %%s\x02\x00\x00\x00\x00\x05' > "$dir/corpus/format" ;;
  esac
}

run() {
  local name=$1 dir="$work/$1" dict=()
  shift
  [ -e "$dir/script.dict" ] && dict=(-dict="$dir/script.dict")
  # From the target's folder, where -jobs leaves its fuzz-N.log files.
  (cd "$dir" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
    "$build/fuzz/$name" "$dir/corpus" "${dict[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$dir/crashes/" -timeout=20 -print_final_stats=1 "$@" > "$dir/log.txt" 2>&1)
}

if [ "$target" = all ]; then
  status=0
  for name in xml_fuzz parse_fuzz run_fuzz variant_fuzz; do prepare "$name"; done
  for name in xml_fuzz parse_fuzz run_fuzz variant_fuzz; do run "$name" "$@" & done
  for name in xml_fuzz parse_fuzz run_fuzz variant_fuzz; do wait -n || status=1; done
  for name in xml_fuzz parse_fuzz run_fuzz variant_fuzz; do
    echo "== $name"; grep -E '^stat::number_of_executed_units|^SUMMARY|^==[0-9]+==ERROR' "$work/$name/log.txt" || true
  done
  exit $status
fi
prepare "$target"
run "$target" "$@"
