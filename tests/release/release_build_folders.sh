#!/usr/bin/env bash
# The same commit gives the same archives wherever it is checked out, built
# and packed, and by whom: the release is built twice with the release target,
# each time in a build folder of its own and without a compiler cache (a
# cache would hand one folder's objects to the other), and the archives'
# sha256 must agree.
#   first:  the source as it is, built in WORK/a
#   second: the same source seen through another path (a symbolic link), built
#           in a folder of another name and depth; run as root, its build is
#           packed once more by an unprivileged user.
# The folders are kept in WORK, so a later run builds only what changed.
#   release_build_folders.sh SOURCE_DIR WORK_DIR VERSION
set -uo pipefail
source_dir=$(realpath "$1")
work=$2
version=$3
command -v i686-w64-mingw32-g++-posix >/dev/null ||
  { echo "SKIP: no i686 cross compiler (test.sh installs g++-mingw-w64-i686)"; exit 77; }

# No compiler cache, and no build settings from the caller's environment.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER CCACHE_BASEDIR CCACHE_NOHASHDIR CFLAGS CXXFLAGS LDFLAGS
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}

mkdir -p "$work/elsewhere/checkout"
ln -sfn "$source_dir" "$work/elsewhere/checkout/zelvane"
first=$work/a
second=$work/elsewhere/checkout/release-build-in-a-longer-folder
names=("zelvane-$version-windows-x86.zip" "zelvane-$version-linux-x86_64.tar.gz")

build_release() {  # build_release SOURCE FOLDER
  local log=$2.log
  if ! { cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVANE_TESTS=OFF &&
         cmake --build "$2" --target release; } >"$log" 2>&1; then
    echo "FAIL: the release did not build in $2:"
    tail -n 40 "$log"
    exit 1
  fi
}

checksums() {  # checksums RELEASE_DIR
  (cd "$1" && sha256sum "${names[@]}") || { echo "FAIL: $1 does not hold both archives"; exit 1; }
}

build_release "$source_dir" "$first"
build_release "$work/elsewhere/checkout/zelvane" "$second"
failed=0
expected=$(checksums "$first/release")
echo "$expected"
for other in "$second/release"; do
  [ "$(checksums "$other")" = "$expected" ] ||
    { echo "FAIL: the archives built in $other differ:"; checksums "$other"; failed=1; }
done

# Packed by someone else: the archives record the same owner.
if [ "$(id -u)" -eq 0 ] && getent passwd nobody >/dev/null && command -v setpriv >/dev/null; then
  packed=$(mktemp -d "${TMPDIR:-/tmp}/zelvane-packed-by-nobody.XXXXXX")
  trap 'rm -rf "$packed"' EXIT
  chown nobody "$packed"
  epoch=$(git -C "$source_dir" log -1 --format=%ct)
  if ! setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
         env HOME="$packed" SOURCE_DATE_EPOCH="$epoch" \
         cmake -DSOURCE_DIR="$source_dir" -DBINARY_DIR="$second" -DWINDOWS_BUILD="$second/mingw-i686" \
               -DVERSION="$version" -DPACK_ONLY=ON -DRELEASE_DIR="$packed/release" \
               -P "$source_dir/cmake/PackRelease.cmake" >"$packed/log" 2>&1; then
    echo "FAIL: packing as nobody failed:"; cat "$packed/log"; exit 1
  fi
  [ "$(checksums "$packed/release")" = "$expected" ] ||
    { echo "FAIL: the archives packed by nobody differ:"; checksums "$packed/release"; failed=1; }
else
  echo "note: not root, so no second user packs; release.contents checks the owner recorded"
fi

[ "$failed" -eq 0 ] || exit 1
echo "PASS: built in two folders (and packed by two users), byte-identical archives"
