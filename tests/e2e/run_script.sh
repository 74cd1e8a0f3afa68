#!/usr/bin/env bash
# run_script.sh BINARY SCRIPT [extra args]: runs one script on a fresh data dir, headless
# unless its arguments ask for a window.
# A script may name its command-line arguments in a first line "// args: ...", and a script
# to run next, in a new process on the same data dir (a restart), in a line
# "// then: FILE" (relative to the script's folder).
set -euo pipefail
binary=$1
script=$2
shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {
  local file=$1
  shift
  local args body mode
  args=$(sed -n 's|^// args: ||p' "$file")
  body=$data/script.json
  sed '/^\/\/ \(args\|then\):/d' "$file" > "$body"
  # A script that asks for a window draws off-screen; every other runs headless.
  mode=--headless
  case " $args " in *" --window "*) mode=""; export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ;; esac
  # shellcheck disable=SC2086
  "$binary" $mode --data-dir "$data" --script "$body" $args "$@"
}
run "$script" "$@"
next=$(sed -n 's|^// then: ||p' "$script")
if [ -n "$next" ]; then
  run "$(dirname "$script")/$next" "$@"
fi
