#!/usr/bin/env bash
# moved_prefix_runs.sh CMAKE BUILD_DIR: installs the build into a temporary prefix, moves
# the prefix elsewhere, and plays a bird level headless with the moved binary. Nothing
# outside the moved prefix may supply the data: $XDG_DATA_DIRS points nowhere, and the
# build and source trees are not consulted.
set -euo pipefail
cmake=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake" --install "$build" --prefix "$tmp/first" >/dev/null
mv "$tmp/first" "$tmp/moved"

log=$tmp/run.log
status=0
env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_DIRS="$tmp/nowhere" \
  "$tmp/moved/bin/wildscope" --headless --mode birds --seconds 5 --data-dir "$tmp/data" \
  --log "$log" >/dev/null 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "the moved install exited with $status:" >&2
  cat "$log" >&2 || true
  exit 1
fi
# The bird level's navigation mesh comes from the installed bake, not a fresh build.
if grep -q "no baked mesh" "$log" || [ -e "$tmp/home/.cache/wildscope/navmeshes" ]; then
  echo "the moved install did not read its baked navigation meshes:" >&2
  cat "$log" >&2
  exit 1
fi
[ -s "$tmp/moved/share/man/man6/wildscope.6" ] || { echo "no manual page installed" >&2; exit 1; }
echo "installed, moved and played a bird level from $tmp/moved"
