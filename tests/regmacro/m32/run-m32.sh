#!/bin/sh
# Builds libregmacro for a 32-bit target and runs its C test there.
# Usage: run-m32.sh <source root> <work folder>. Exit 77 (skipped) when the
# compilers cannot build 32-bit programs.
set -eu
root=$1
work=$2
if ! echo 'int main(void){return 0;}' | gcc -m32 -x c - -o /dev/null 2>/dev/null ||
   ! echo 'int main(){}' | g++ -m32 -x c++ - -o /dev/null 2>/dev/null; then
  echo "regmacro m32: no 32-bit toolchain; skipped"
  exit 77
fi
cmake -S "$root/tests/regmacro/m32" -B "$work" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-m32 -DCMAKE_CXX_FLAGS=-m32 >/dev/null
cmake --build "$work"
LD_LIBRARY_PATH="$work/fakevisa:$work/lib" "$work/regmacro_m32_test"
