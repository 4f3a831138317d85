#!/usr/bin/env bash
# Builds a small C program against the staged regmacro the way another
# project would, through pkg-config or through find_package(regmacro), and
# runs it on the default bench with the staged libraries on the loader path.
# Usage: regmacro-client.sh pkg-config|find_package
source "$(dirname "$0")/common.sh"
how=$1
root=$STAGE$PREFIX
src=$CVS_SOURCE_DIR/tests/packaging/client
out=$CVS_WORK/client-$how
rm -rf "$out"
mkdir -p "$out"

case $how in
  pkg-config)
    need pkg-config cc
    # The staged tree stands where the package would put it: the sysroot
    # maps the file's /usr paths into the staging folder.
    flags=$(PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR="$root/$CVS_LIBDIR/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$STAGE" \
      PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 pkg-config --cflags --libs regmacro)
    echo "packaging: cc $flags"
    cc -std=c11 -Wall -Wextra -Werror ${CVS_SANITIZE_FLAGS:-} -o "$out/regmacro_client" "$src/regmacro_client.c" $flags -ldl
    ;;
  find_package)
    need cmake
    cmake -S "$src" -B "$out" -DCMAKE_PREFIX_PATH="$root" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror ${CVS_SANITIZE_FLAGS:-}" \
      -DCMAKE_EXE_LINKER_FLAGS="${CVS_SANITIZE_FLAGS:-}" >"$out.log"
    cmake --build "$out" >>"$out.log"
    # The imported target must point into the staged tree, not the build.
    grep -q "$root/$CVS_LIBDIR/libregmacro.so" "$out/CMakeCache.txt" "$out"/build.ninja "$out"/Makefile \
      "$out"/CMakeFiles/regmacro_client.dir/link.txt 2>/dev/null ||
      { echo "packaging: the client was not linked against the staged library" >&2; exit 1; }
    ;;
  *)
    echo "usage: regmacro-client.sh pkg-config|find_package" >&2
    exit 2
    ;;
esac

readelf -dW "$out/regmacro_client" | grep -q 'NEEDED.*\[libregmacro\.so\.1\]' ||
  { echo "packaging: the client does not need libregmacro.so.1" >&2; exit 1; }
env VISA_SIM_BENCH=builtin LD_LIBRARY_PATH="$root/$CVS_LIBDIR:$root/$CVS_LIBDIR/cvs7316/sim" "$out/regmacro_client"
