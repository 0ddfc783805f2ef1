#!/usr/bin/env bash
# The same commit and build pack to the same bytes: the archives are packed
# twice, some seconds apart (past the zip format's two-second time steps),
# each into a folder of its own, and compared byte for byte.
#   release_reproducible.sh SOURCE_DIR BINARY_DIR WINDOWS_BUILD VERSION
set -uo pipefail
source_dir=$1
binary_dir=$2
windows_build=$3
version=$4
[ -f "$windows_build/zelvane.exe" ] || { echo "SKIP: no i686 build at $windows_build (test.sh builds it)"; exit 77; }
[ -f "$binary_dir/data/music.ogg" ] || { echo "SKIP: no show data in $binary_dir/data (build show_data)"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zelvane-release-twice.XXXXXX")
trap 'rm -rf "$work"' EXIT
pack() {
  cmake -DSOURCE_DIR="$source_dir" -DBINARY_DIR="$binary_dir" -DWINDOWS_BUILD="$windows_build" \
        -DVERSION="$version" -DPACK_ONLY=ON -DRELEASE_DIR="$work/$1" -P "$source_dir/cmake/PackRelease.cmake" \
        >"$work/$1.log" 2>&1 || { echo "FAIL: packing failed:"; cat "$work/$1.log"; exit 1; }
}
pack first
sleep 3
pack second
for name in "zelvane-$version-windows-x86.zip" "zelvane-$version-linux-x86_64.tar.gz"; do
  [ -f "$work/first/$name" ] || { echo "FAIL: packing made no $name"; exit 1; }
  cmp "$work/first/$name" "$work/second/$name" || { echo "FAIL: $name differs between two packings"; exit 1; }
done
echo "PASS: two packings, byte-identical archives"
