#!/usr/bin/env bash
# Checks the hardening of every ELF file under a folder (an install tree or
# unpacked packages): position-independent executables, full RELRO with
# BIND_NOW, the stack protector, and in an optimised build source
# fortification. Where debug information is left, every compilation unit
# must also name -fstack-protector-strong among its options.
# Usage: check-hardening.sh <root> <fortify: ON|OFF>
set -euo pipefail
root=$1
fortify=$2
failed=0
checked=0

fail() {
  echo "hardening: $1: $2" >&2
  failed=1
}

# Functions glibc fortifies; a binary using some of them and none of the
# checked __*_chk variants was built without _FORTIFY_SOURCE.
fortifiable='^(memcpy|memmove|memset|strcpy|strncpy|strcat|strncat|sprintf|snprintf|vsprintf|vsnprintf|printf|fprintf|vfprintf|read|fgets|getcwd|realpath|poll|mbstowcs|wcstombs)$'
# The VXI-11 module is compiled with the same flags as libvisa.so, but none
# of its calls needs a checked form: every size it passes is one the
# compiler proves or one it cannot see (a caller's buffer), and it formats
# no text. Only the fortification test skips it.
no_checked_calls='(^|/)libvisa-vxi11\.so$'

while IFS= read -r -d '' f; do
  [ -L "$f" ] && continue
  [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
  checked=$((checked + 1))
  name=${f#"$root"/}
  header=$(readelf -hW "$f")
  segments=$(readelf -lW "$f")
  dynamic=$(readelf -dW "$f")
  symbols=$(readelf --dyn-syms -W "$f" | awk '$7 == "UND" {sub(/@.*/, "", $8); print $8}')

  grep -q 'Type:[[:space:]]*DYN' <<<"$header" || fail "$name" "not position-independent (ELF type is not DYN)"
  if grep -q 'INTERP' <<<"$segments"; then
    grep -Eq 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$name" "executable not linked as PIE"
  fi
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$name" "no RELRO segment"
  grep -Eq '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$name" "no BIND_NOW (partial RELRO only)"
  grep -qx '__stack_chk_fail' <<<"$symbols" || fail "$name" "no stack protector (__stack_chk_fail unused)"

  # Our own compilation units only (compiled in the build tree): a
  # toolchain's objects linked in (the sanitizer's start-up) have options of
  # their own.
  weak=$(readelf --debug-dump=info "$f" 2>/dev/null | awk -v ours="${CVS_BUILD_DIR:-/}" '
    function judge() {
      if (producer ~ /^GNU C/ && index(dir, ours) == 1 && producer !~ /-fstack-protector-strong/) n++
      producer = ""; dir = ""
    }
    /DW_TAG_compile_unit/ { judge() }
    /DW_AT_producer/ { i = index($0, "GNU "); producer = i ? substr($0, i) : "" }
    /DW_AT_comp_dir/ { i = index($0, ": /"); dir = i ? substr($0, i + 2) : "" }
    END { judge(); print n + 0 }')
  [ "$weak" = 0 ] || fail "$name" "$weak compilation units built without -fstack-protector-strong"

  if [ "$fortify" = ON ] && ! [[ $name =~ $no_checked_calls ]]; then
    if ! grep -Eq '^__.*_chk$' <<<"$(grep -v '^__stack_chk_fail$' <<<"$symbols")" &&
       grep -Eq "$fortifiable" <<<"$symbols"; then
      fail "$name" "uses fortifiable functions but none of their checked forms (_FORTIFY_SOURCE missing)"
    fi
  fi
done < <(find "$root" -type f -print0)

if [ "$checked" = 0 ]; then
  echo "hardening: no ELF file under $root" >&2
  exit 1
fi
[ "$fortify" = ON ] || echo "hardening: unoptimised or sanitized build, _FORTIFY_SOURCE not expected"
[ "$failed" = 0 ] || exit 1
echo "hardening: $checked binaries under $root are hardened"
