#!/usr/bin/env bash
# classic_scenes_in_step.sh PYTHON: the committed classic scenes are what tools/make_classic.py
# writes from the committed ForestEnv01.json (run the tool and commit its output if not).
set -euo pipefail
python=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/assets/scenes/." "$work/"
"$python" "$root/tools/make_classic.py" --scenes "$work" > /dev/null
diff -r -q "$root/assets/scenes" "$work"
