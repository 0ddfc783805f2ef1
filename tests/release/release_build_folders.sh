#!/usr/bin/env bash
# The same commit gives the same archives wherever it is checked out, built
# and packed, and by whom: the release is built twice with the release target,
# each time in a build folder of its own and without a compiler cache (a
# cache would hand one folder's objects to the other), and the archives'
# sha256 must agree.
#   first:  the source as it is, built in WORK/a by the user running the test
#   second: the same source seen through another path (a symbolic link), built
#           in a folder of another name and depth; when the test runs as
#           root, by the unprivileged user nobody, who packs through fakeroot.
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

elsewhere=$work/elsewhere
mkdir -p "$elsewhere/checkout"
ln -sfn "$source_dir" "$elsewhere/checkout/zelvane"
first=$work/a
second=$elsewhere/checkout/release-build-in-a-longer-folder
names=("zelvane-$version-windows-x86.zip" "zelvane-$version-linux-x86_64.tar.gz")

# The second user; git refuses a checkout someone else owns, so the commit's
# time comes to them as SOURCE_DATE_EPOCH.
as_second=()
if [ "$(id -u)" -eq 0 ] && getent passwd nobody >/dev/null && command -v setpriv >/dev/null; then
  chown -R nobody "$elsewhere"
  as_second=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
             env HOME="$elsewhere" SOURCE_DATE_EPOCH="$(git -C "$source_dir" log -1 --format=%ct)")
  # A checkout under a private home cannot be read by another user at all.
  if ! "${as_second[@]}" sh -c 'test -r "$1/CMakeLists.txt" && test -w "$2"' sh "$source_dir" "$elsewhere/checkout"; then
    echo "note: user nobody cannot read $source_dir or write beside it, so one user builds both"
    chown -R "$(id -u)" "$elsewhere"
    as_second=()
  fi
else
  echo "note: not root, so one user builds both; release.contents checks the owner recorded"
fi

build_release() {  # build_release SOURCE FOLDER [COMMAND PREFIX...]
  local source=$1 folder=$2
  shift 2
  if ! { "$@" cmake -S "$source" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVANE_TESTS=OFF &&
         "$@" cmake --build "$folder" --target release; } >"$folder.log" 2>&1; then
    echo "FAIL: the release did not build in $folder:"
    tail -n 40 "$folder.log"
    exit 1
  fi
}

checksums() {  # checksums RELEASE_DIR
  (cd "$1" && sha256sum "${names[@]}") || { echo "FAIL: $1 does not hold both archives"; exit 1; }
}

build_release "$source_dir" "$first"
build_release "$elsewhere/checkout/zelvane" "$second" "${as_second[@]}"
expected=$(checksums "$first/release")
echo "$expected"
if [ "$(checksums "$second/release")" != "$expected" ]; then
  echo "FAIL: the archives built in $second differ:"
  checksums "$second/release"
  exit 1
fi
echo "PASS: built in two folders${as_second:+ by two users}, byte-identical archives"
