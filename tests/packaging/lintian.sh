#!/usr/bin/env bash
# Debian's package checker, pedantic, on the source and binary packages:
# no error and no warning, with no override shipped to hide one. Notes
# (I:, P:) are printed for the reader.
source "$(dirname "$0")/common.sh"
need lintian
changes=$(ls "$DEBS"/*.changes)
report=$(lintian --pedantic --tag-display-limit 0 "$changes" 2>&1 | grep -v 'running with root privileges' || true)
echo "${report:-lintian: clean}"
overrides=$(find "$CVS_SOURCE_DIR/debian" -name '*lintian-overrides*')
[ -z "$overrides" ] || { echo "lintian: overrides shipped: $overrides" >&2; exit 1; }
if grep -Eq '^[EW]: ' <<<"$report"; then
  exit 1
fi
