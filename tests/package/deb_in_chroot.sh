#!/usr/bin/env bash
# deb_in_chroot.sh PACKAGE.deb: installs the package into a fresh Debian 12 made with
# debootstrap, the way a user's `apt install ./wildscope_*.deb` would (its dependencies
# from the Debian mirror), and plays a bird level headless there.
# Needs root, debootstrap and a reachable mirror; exits 77 (skipped) with the reason when
# any is missing. Takes minutes (a minimal system is downloaded), so CI leaves it out:
# scripts/package --test runs it. WS_CHROOT_CACHE keeps the base system between runs.
set -euo pipefail
deb=$(realpath "$1")
mirror=${WS_DEBIAN_MIRROR:-http://deb.debian.org/debian}
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "debootstrap and chroot need root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (apt-get install debootstrap)"
command -v curl >/dev/null && { curl -fsI --max-time 10 "$mirror/dists/bookworm/Release" >/dev/null ||
  skip "the Debian mirror $mirror cannot be reached"; }

cache=${WS_CHROOT_CACHE:-/var/tmp/wildscope-bookworm-base.tar}
work=$(mktemp -d)
root=$work/root
cleanup() {
  for m in proc dev; do mountpoint -q "$root/$m" 2>/dev/null && umount -l "$root/$m"; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$root"
if [ -s "$cache" ]; then
  tar -C "$root" -xf "$cache"
else
  echo "making a minimal Debian 12 in $root (a few minutes)"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; exit 1; }
  tar -C "$root" -cf "$cache" .
fi
# /proc lets the game find its data beside its binary; without it, /usr/share still works.
mount -t proc proc "$root/proc" 2>/dev/null || echo "note: /proc not mounted in the chroot"
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  sh -c "apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/$name" \
  >"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log" >&2; exit 1; }
chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root \
  wildscope --headless --mode birds --seconds 5 >"$work/run.log" 2>&1 ||
  { echo "wildscope failed in the chroot:" >&2; cat "$work/run.log" >&2; exit 1; }
echo "installed $name on a fresh Debian 12 and played a bird level headless"
