#!/usr/bin/env bash
# Runs the commands that the documents show in ```console blocks and compares what they
# print with the text shown below each one. A code block after a line
# "<!-- file: PATH -->" must be the file PATH as it stands. A command starts with "$ "; "qorscript" and
# "xtrahost" at its start, and a leading "build/", name this build's programs. Commands run
# from the project folder, standard error merged into standard output.
# Usage: check-doc-commands.sh BUILD_DIR FILE...
set -uo pipefail
build=$(cd "$1" && pwd)
shift
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

failures=0
checked=0

# Runs one command and compares its output with the expected text.
check() {
  local file=$1 line=$2 command=$3 expected=$4
  local run=$command
  case "$run" in
    qorscript*) run="$build/tools/qorscript${run#qorscript}" ;;
    xtrahost*) run="$build/tools/xtrahost/xtrahost${run#xtrahost}" ;;
    build/*) run="$build/${run#build/}" ;;
  esac
  local actual
  actual=$(bash -c "$run" 2>&1 </dev/null)
  checked=$((checked + 1))
  if [ "$actual" != "$expected" ]; then
    failures=$((failures + 1))
    echo "$file:$line: \$ $command"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/  /'
  fi
}

# Compares the code block that starts after line LINE of the document with the file.
check_file() {
  local file=$1 line=$2 shown=$3
  checked=$((checked + 1))
  local block
  block=$(awk -v from="$line" 'NR > from + 1 && /^```$/ { exit } NR > from + 1' "$file")
  if [ "$block" != "$(cat "$shown")" ]; then
    failures=$((failures + 1))
    echo "$file:$line: the block differs from $shown"
    diff <(printf '%s\n' "$block") "$shown" | sed 's/^/  /'
  fi
}

for file in "$@"; do
  in_block=0 command="" expected="" start=0 n=0
  while IFS= read -r text || [ -n "$text" ]; do
    n=$((n + 1))
    if [ $in_block = 0 ]; then
      [ "$text" = '```console' ] && in_block=1
      case "$text" in
        '<!-- file: '*' -->') shown=${text#<!-- file: } && check_file "$file" "$n" "${shown% -->}" ;;
      esac
      continue
    fi
    if [ "$text" = '```' ] || [ "${text#\$ }" != "$text" ]; then
      [ -n "$command" ] && check "$file" "$start" "$command" "$expected"
      command="" expected=""
      if [ "$text" = '```' ]; then
        in_block=0
      else
        command=${text#\$ } start=$n
      fi
      continue
    fi
    if [ -n "$command" ]; then
      if [ -z "$expected" ]; then expected=$text; else expected+=$'\n'"$text"; fi
    fi
  done <"$file"
done

echo "$checked documented commands and files checked, $failures differ"
[ $failures = 0 ]
