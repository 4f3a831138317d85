#!/usr/bin/env bash
# scripts/deps stays the one list of packages: every Build-Depends of
# debian/control is in it, and the project version is the changelog's.
source "$(dirname "$0")/common.sh"
deps=$(sed -n '/^packages=(/,/^)/p' "$CVS_SOURCE_DIR/scripts/deps" | tr ' ' '\n' | sed '/^$/d; /[()=]/d')
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$CVS_SOURCE_DIR/debian/control" | sed '$d' |
  sed 's/^Build-Depends://' | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//; /^$/d')
missing=""
for package in $build_depends; do
  [ "$package" = debhelper-compat ] && package=debhelper
  grep -qx "$package" <<<"$deps" || missing="$missing $package"
done
[ -z "$missing" ] || { echo "build depends: not in scripts/deps:$missing" >&2; exit 1; }
version=$(sed -n '1s/^cvs7316 (\([^)]*\)).*/\1/p' "$CVS_SOURCE_DIR/debian/changelog")
[ "$version" = "$CVS_VERSION" ] || { echo "build depends: debian/changelog is at $version, the project at $CVS_VERSION" >&2; exit 1; }
echo "build depends: all $(wc -w <<<"$build_depends") in scripts/deps; version $version"
