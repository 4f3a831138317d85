#!/usr/bin/env bash
# Debian's package checker on the four packages: no error. Warnings and
# notes are printed for the reader.
source "$(dirname "$0")/common.sh"
need lintian
report=$(lintian --tag-display-limit 0 "$DEBS"/*.deb 2>&1 | grep -v 'running with root privileges' || true)
echo "${report:-lintian: clean}"
if grep -Eq '^E: ' <<<"$report"; then
  exit 1
fi
