#!/usr/bin/env bash
# The bash completion of cvs7316-ctl offers its commands, its options, and
# files where a file name goes.
# Usage: completion_check.sh <completion file>
set -euo pipefail
source "$1"
cd "$(mktemp -d "${TMPDIR:-/tmp}/cvs7316-ctl-completion.XXXXXX")"
touch rack.setup
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _cvs7316_ctl
  echo "${COMPREPLY[*]}"
}
fail() { echo "completion: $*" >&2; exit 1; }
[ "$(complete_words cvs7316-ctl re)" = "reset read restore" ] || fail "re: $(complete_words cvs7316-ctl re)"
[ "$(complete_words cvs7316-ctl close 3 s)" = "save selftest" ] || fail "s after close 3"
[ "$(complete_words cvs7316-ctl --ver)" = "--verify --version" ] || fail "--ver: $(complete_words cvs7316-ctl --ver)"
[ "$(complete_words cvs7316-ctl restore ra)" = "rack.setup" ] || fail "restore ra: $(complete_words cvs7316-ctl restore ra)"
[ "$(complete_words cvs7316-ctl --visa ra)" = "rack.setup" ] || fail "--visa ra: $(complete_words cvs7316-ctl --visa ra)"
[ -z "$(complete_words cvs7316-ctl --timeout '')" ] || fail "something offered after --timeout"
rm -rf "$PWD"
echo "completion: commands, options and files offered"
