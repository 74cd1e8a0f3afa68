#!/usr/bin/env bash
# desktop_files_validate.sh CMAKE BUILD_DIR: installs into a temporary prefix and checks the
# desktop entry and the AppStream metainfo with the freedesktop validators, and that every
# icon size the theme lists is there. Exits 77 (skipped) when a validator is missing.
set -euo pipefail
cmake=$1 build=$2
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake" --install "$build" --prefix "$tmp" >/dev/null

shopt -s nullglob
desktops=("$tmp"/share/applications/*.desktop)
metainfos=("$tmp"/share/metainfo/*.metainfo.xml)
[ ${#desktops[@]} -eq 1 ] || { echo "expected one desktop entry, found ${#desktops[@]}" >&2; exit 1; }
[ ${#metainfos[@]} -eq 1 ] || { echo "expected one metainfo file, found ${#metainfos[@]}" >&2; exit 1; }
desktop-file-validate "${desktops[0]}"
appstreamcli validate --no-net --explain "${metainfos[0]}"

icon=$(sed -n 's/^Icon=//p' "${desktops[0]}")
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256 512x512; do
  [ -s "$tmp/share/icons/hicolor/$size/apps/$icon.png" ] || { echo "no $size icon" >&2; exit 1; }
done
[ -s "$tmp/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no scalable icon" >&2; exit 1; }
echo "desktop entry, metainfo and icons validate"
