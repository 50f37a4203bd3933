#!/usr/bin/env bash
# Times one of the README's commands on a fresh Debian 12: a minimal system
# made with debootstrap (its default mirror), this source tree copied in as
# it stands, and the command run as root in a chroot, where it installs what
# it needs with apt-get, configures and builds.
#
#   bench/fresh_debian.sh run|test [DIR]
#
# DIR (default /var/tmp/vek-fresh-COMMAND) is made anew and left behind for a
# look; remove it when done. `run` has no display in the chroot, so the
# program ends at once with Qt's "could not connect to display": the time is
# that of installing and building. Needs root and debootstrap; exit status 77
# when either is missing, else the command's.
set -uo pipefail
what=${1:-}
[ "$what" = run ] || [ "$what" = test ] || { echo "usage: fresh_debian.sh run|test [DIR]" >&2; exit 2; }
dir=${2:-/var/tmp/vek-fresh-$what}
tree="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: needs root" >&2; exit 77; }
command -v debootstrap >/dev/null || { echo "SKIPPED: needs debootstrap" >&2; exit 77; }

rm -rf "$dir"
start=$(date +%s)
debootstrap --variant=minbase bookworm "$dir" >"$dir.debootstrap.log" 2>&1 ||
  { tail "$dir.debootstrap.log"; exit 1; }
echo "debootstrap: $(($(date +%s) - start)) s"

cleanup() {
  for m in dev/pts dev sys proc; do umount -l "$dir/$m" 2>/dev/null; done
}
trap cleanup EXIT
mount -t proc proc "$dir/proc"
mount --rbind /sys "$dir/sys"
mount --rbind /dev "$dir/dev"
cp /etc/resolv.conf "$dir/etc/resolv.conf"
mkdir -p "$dir/root/vek"
(cd "$tree" && git ls-files -z | tar --null -T - -cf -) | tar -C "$dir/root/vek" -xf - || exit 1

echo "== bash scripts/$what on a fresh Debian 12 ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
start=$(date +%s.%N)
chroot "$dir" /usr/bin/env -i HOME=/root TERM=dumb CI=true \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "cd /root/vek && bash scripts/$what </dev/null"
status=$?
end=$(date +%s.%N)
echo "== bash scripts/$what: exit status $status after $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }') s" \
  "(load $(cut -d' ' -f1 /proc/loadavg)); installed: $(chroot "$dir" dpkg-query -W | wc -l) packages," \
  "$(du -sm "$dir/usr" | cut -f1) MB in /usr"
exit "$status"
