#!/usr/bin/env bash
# What a viewer finds in each release archive, unpacked into an empty folder:
#   Windows zip: one folder zelvane-<version>-windows-x86 holding zelvane.exe
#     (the 32-bit release build, checked as tests/win32 checks it), data/ with
#     the build's show data, zelvane.txt with Windows line ends and a 640x480
#     screenshot zelvane.png;
#   Linux tar.gz: one folder zelvane-<version>-linux-x86_64 holding the
#     executable zelvane, data/ and zelvane.txt, whose Linux section names
#     exactly the libraries the player links (readelf), each found by ldd and
#     provided by the Debian package it names (dpkg);
#   every entry with the commit's time, files 644 and programs and folders 755,
#   owned by root whoever packed it;
#   each zelvane.txt about its own archive only: the files it lists are the
#   archive's, it names nothing of the other archive, it gives the team and
#   the year, and it holds the licence notice of every piece of others' code
#   linked into its player (found by symbol in the build's unstripped player).
#   release_contents.sh WINDOWS_ZIP LINUX_TGZ X86_64_EXE DATA_DIR I686_EXE LINUX_PLAYER VERSION_CMAKE
set -uo pipefail
zip=$1
tgz=$2
tested_exe=$3
data=$4
built_exe=$5
built_player=$6
version_cmake=$7
here=$(dirname "$0")
for archive in "$zip" "$tgz"; do
  [ -f "$archive" ] || { echo "SKIP: no release archive at $archive (cmake --build build --target release)"; exit 77; }
done
source "$here/unpack_archive.sh"

failed=0
fail() { echo "FAIL: $*"; failed=1; }
folders=()
trap 'rm -rf "${folders[@]}"' EXIT
data_files="capitalcity.png cutmarker.png democrity.png demoscener.png education.png endcard.png glimmora.hgm music.ogg titlecard.png"
epoch=$(git -C "$here" log -1 --format=%ct 2>/dev/null)

# check_archive ARCHIVE FOLDER_NAME "TOP-LEVEL FILES": the one folder, its
# files and data/, byte for byte the build's data. Sets $unpacked_folder.
check_archive() {
  local archive=$1 name=$2 files=$3 into listing expected
  into=$(unpack_archive "$archive") || { fail "cannot unpack $archive"; return 1; }
  folders+=("$into")
  unpacked_folder=$into/$name
  [ -d "$unpacked_folder" ] || { fail "$(basename "$archive") does not unpack into one folder $name: $(ls "$into")"; return 1; }
  listing=$(cd "$into" && find . -mindepth 1 | sed 's|^\./||' | sort)
  expected=$( (echo "$name"; echo "$name/data"; for f in $files; do echo "$name/$f"; done
               for f in $data_files; do echo "$name/data/$f"; done) | sort)
  [ "$listing" = "$expected" ] || fail "$(basename "$archive") holds [$(echo $listing)], not [$(echo $expected)]"
  for f in $data_files; do
    cmp -s "$unpacked_folder/data/$f" "$data/$f" || fail "$(basename "$archive"): data/$f is not the build's $data/$f"
  done
  # Times and modes as stored (unpacking may not keep them all).
  local entries bad
  entries=$(cmake -E tar tvf "$archive" 2>/dev/null)
  bad=$(awk '$1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x)$/' <<<"$entries")
  [ -z "$bad" ] || fail "$(basename "$archive") has entries with other modes: $bad"
  # Whoever packs, the same owner: root (the zip keeps uid and gid only).
  bad=$(awk '!($3 == "root" && $4 == "root" || $3 == "0" && $4 == "0")' <<<"$entries")
  [ -z "$bad" ] || fail "$(basename "$archive") has entries owned by someone other than root: $bad"
  if [ -n "$epoch" ]; then
    # The archive's one folder is made by the unpacking; what is in it comes from the archive.
    bad=$(cd "$into" && find . -mindepth 2 ! -newermt "@$((epoch - 1))" -o -mindepth 2 -newermt "@$epoch")
    [ -z "$bad" ] || fail "$(basename "$archive") has entries not stamped with the time of the commit checked out (pack again after committing): $(echo $bad)"
  fi
}

version=$(basename "$zip" | sed -E 's/^zelvane-(.*)-windows-x86\.zip$/\1/')
year=$(sed -n 's/^set(ZELVANE_YEAR \([0-9]*\))$/\1/p' "$version_cmake")

# check_text FOLDER NM "NAMES IT MUST NOT GIVE": the text of the archive
# unpacked in FOLDER against that archive and the player built for it.
# The rows of the notices: a symbol of a linked piece, and a line of the
# notice its licence asks for.
notices="stbi_load_from_memory|Copyright 2014-2022 Sean Barrett
stb_vorbis_decode_memory|Copyright 2014-2022 Sean Barrett
mainCRTStartup|Copyright 2009-2016 the mingw-w64 project
__mingw_pformat|Copyright 1997-2001 Lucent Technologies
__gdtoa|Copyright 1997-2001 Lucent Technologies
pthread_mutex_lock|Copyright 2011-2016 mingw-w64 project
pthread_mutex_lock|Copyright 2010 Lockless Inc."
check_text() {
  local folder=$1 nm=$2 player=$3 foreign=$4 text listed present symbols symbol line name
  text=$(tr -d '\r' <"$folder/zelvane.txt")
  # The section's first word each line: the archive's entries.
  listed=$(sed -n '/^ IN THIS ARCHIVE$/,/^ [A-Z]/p' <<<"$text" | awk 'NF > 1 && $1 !~ /^[A-Z]+$/ { print $1 }' | sort)
  present=$(cd "$folder" && for f in *; do [ -d "$f" ] && echo "$f/" || echo "$f"; done | sort)
  [ "$listed" = "$present" ] || fail "$folder/zelvane.txt lists [$(echo $listed)] in the archive, which holds [$(echo $present)]"
  for name in $foreign; do
    grep -qF -- "$name" <<<"$text" && fail "$(basename "$folder")/zelvane.txt names $name, which is not in its archive"
  done
  grep -qF "The Zelvane team, $year" <<<"$text" || fail "$(basename "$folder")/zelvane.txt does not credit the Zelvane team, $year"
  symbols=$("$nm" "$player" 2>/dev/null | awk '$2 ~ /^[TtDdBbRr]$/ { sub(/^_/, "", $3); print $3 }')
  [ -n "$symbols" ] || { fail "no symbols in $player"; return; }
  while IFS='|' read -r symbol line; do
    grep -qxF "$symbol" <<<"$symbols" || continue
    grep -qF -- "$line" <<<"$text" ||
      fail "$(basename "$folder")/zelvane.txt lacks \"$line\", the notice of the code that gives $player its $symbol"
  done <<<"$notices"
}

# Windows.
if check_archive "$zip" "zelvane-$version-windows-x86" "zelvane.exe zelvane.png zelvane.txt"; then
  w=$unpacked_folder
  result=$(bash "$here/../win32/release_build_check.sh" "$w/zelvane.exe" "$tested_exe") ||
    fail "zelvane.exe in the zip: $result"
  [ "$(identify -format '%m %wx%h' "$w/zelvane.png" 2>/dev/null)" = "PNG 640x480" ] ||
    fail "zelvane.png is not a 640x480 PNG: $(identify "$w/zelvane.png" 2>&1)"
  grep -q "version $version" "$w/zelvane.txt" || fail "zelvane.txt does not give version $version"
  check_text "$w" i686-w64-mingw32-nm "$built_exe" "./zelvane apt-get libSDL2 LINUX"
  lines=$(grep -c '' "$w/zelvane.txt")
  [ "$(grep -c $'\r$' "$w/zelvane.txt")" -eq "$lines" ] || fail "zelvane.txt in the zip has lines without Windows line ends"
fi

# Linux.
if check_archive "$tgz" "zelvane-$version-linux-x86_64" "zelvane zelvane.txt"; then
  l=$unpacked_folder
  [ -x "$l/zelvane" ] || fail "zelvane in the tar.gz is not executable"
  grep -q $'\r' "$l/zelvane.txt" && fail "zelvane.txt in the tar.gz has Windows line ends"
  grep -q "version $version" "$l/zelvane.txt" || fail "zelvane.txt does not give version $version"
  check_text "$l" nm "$built_player" "zelvane.exe zelvane.png Windows mingw-w64"
  # The Linux section's library lines: "    libNAME.so.N    package".
  named=$(sed -n '/^ LINUX/,/^ [A-Z]/p' "$l/zelvane.txt" | awk '$1 ~ /^lib.*\.so/ { print $1, $2 }' | sort)
  needed=$(readelf -d "$l/zelvane" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
  [ "$(awk '{ print $1 }' <<<"$named")" = "$needed" ] ||
    fail "zelvane.txt names [$(awk '{ print $1 }' <<<"$named" | xargs)], the player links [$(echo $needed)]"
  resolved=$(ldd "$l/zelvane")
  while read -r library package; do
    [ -n "$library" ] || continue
    path=$(awk -v l="$library" '$1 == l && $2 == "=>" { print $3 }' <<<"$resolved")
    if [ -z "$path" ] || [ "$path" = "not" ]; then
      fail "ldd does not find $library"
      continue
    fi
    # Packages list their files under /lib or /usr/lib, one of the two names
    # a merged /usr gives each library.
    owner=$( (dpkg -S "$path" || dpkg -S "/usr$path" || dpkg -S "${path#/usr}") 2>/dev/null | head -n 1 | cut -d: -f1)
    [ "$owner" = "$package" ] || fail "zelvane.txt says $package provides $library; dpkg says ${owner:-no package} ($path)"
  done <<<"$named"
  grep -q "apt-get install .*$(awk '{ print $2 }' <<<"$named" | sort -u | head -n 1)" "$l/zelvane.txt" ||
    fail "zelvane.txt has no apt-get line with the packages"
fi

[ "$failed" -eq 0 ] || exit 1
echo "PASS: both archives hold the player, data/ and zelvane.txt as a viewer needs them"
