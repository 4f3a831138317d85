#!/usr/bin/env bash
# The packages on a clean Debian 12: a minimal bookworm root made by
# debootstrap from the mirror this machine's apt uses, the four packages
# installed with apt (their Recommends too), then in-root.sh run inside as a
# user would, and last everything purged: the root's files must be what they
# were before. The base root (with the test's own tools) and apt's
# downloads are cached, so a run after the first takes a minute or two.
# Skipped, with the reason, when debootstrap is missing or the mirror cannot
# be reached.
# Usage: clean-root.sh   (environment as for the other packaging checks;
#   CVS_LOCAL_STAGE may name a staged /usr/local install to try there too)
source "$(dirname "$0")/common.sh"
need debootstrap unshare chroot
[ "$(id -u)" = 0 ] || { echo "clean root: needs root (chroot, mounts); skipped"; exit $PKG_SKIP; }
cache=${CVS_ROOT_CACHE:-/var/cache/cvs7316-distcheck}
suite=bookworm
# The test's own tools, never our packages' dependencies (apt finds those).
tools=(xvfb xauth x11-utils xdotool imagemagick python3 gcc libc6-dev pkg-config cmake make iproute2 procps)

mirror=$(apt-get indextargets --format '$(SITE)' "Codename: $suite" 'Identifier: Packages' 2>/dev/null | head -1)
[ -n "$mirror" ] || { echo "clean root: no $suite mirror in this machine's apt sources; skipped"; exit $PKG_SKIP; }
if ! timeout 20 python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=15)' \
    "$mirror/dists/$suite/Release" 2>/dev/null; then
  echo "clean root: the $suite archive ($mirror) cannot be reached; skipped"
  exit $PKG_SKIP
fi

mkdir -p "$cache/archives/partial"
key=$(echo "$suite ${tools[*]}" | sha256sum | cut -c1-16)
base=$cache/$suite-$key.tar
if [ ! -f "$base" ]; then
  echo "clean root: making the $suite base root (cached as $base)"
  fresh=$cache/fresh
  rm -rf "$fresh" "$cache/$suite"-*.tar  # a base made for another list of tools
  debootstrap --variant=minbase --cache-dir="$cache/archives" --include="$(IFS=,; echo "${tools[*]}")" \
    "$suite" "$fresh" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -20 "$cache/debootstrap.log" >&2; echo "clean root: debootstrap failed" >&2; exit 1; }
  tar -C "$fresh" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$fresh"
fi

root=$CVS_WORK/root
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$root/debs" "$root/src"
arch=$(dpkg --print-architecture)
for name in cvs7316 cvs7316-sim libregmacro1 libregmacro-dev; do
  cp "$DEBS/${name}_${CVS_VERSION}_${arch}.deb" "$root/debs/"
done
# What the test reads of the source tree: itself, the E2E helpers, the
# client program.
cp -r "$CVS_SOURCE_DIR/tests/packaging" "$CVS_SOURCE_DIR/tests/e2e" "$root/src/"
if [ -n "${CVS_LOCAL_STAGE:-}" ] && [ -d "$CVS_LOCAL_STAGE" ]; then
  cp -a "$CVS_LOCAL_STAGE" "$root/local-stage"
fi

# A mount namespace of its own, so every mount ends with the test.
unshare --mount --fork bash -euo pipefail -c '
  root=$1 cache=$2
  mount --make-rprivate /
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t sysfs sys "$root/sys"
  mount -t tmpfs tmp "$root/tmp"
  mount --bind "$cache/archives" "$root/var/cache/apt/archives"
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    CVS_VERSION="$3" bash /src/packaging/in-root.sh
' sh "$root" "$cache" "$CVS_VERSION"
