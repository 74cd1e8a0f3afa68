#!/usr/bin/env bash
# run_script.sh BINARY SCRIPT [extra args]: runs one script headless on a fresh data dir.
# A script may name its command-line arguments in a first line "// args: ...".
set -euo pipefail
binary=$1
script=$2
shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=$(sed -n '1s|^// args: ||p' "$script")
body=$data/script.json
sed '1{/^\/\/ args:/d}' "$script" > "$body"
# shellcheck disable=SC2086
"$binary" --headless --data-dir "$data" --script "$body" $args "$@"
