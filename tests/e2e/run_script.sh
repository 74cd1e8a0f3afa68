#!/usr/bin/env bash
# run_script.sh BINARY SCRIPT [extra args]: runs one script on a fresh data dir, headless
# unless its arguments ask for a window.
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
# A script that asks for a window draws off-screen; every other runs headless.
mode=--headless
case " $args " in *" --window "*) mode=""; export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ;; esac
# shellcheck disable=SC2086
"$binary" $mode --data-dir "$data" --script "$body" $args "$@"
