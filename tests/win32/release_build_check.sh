#!/usr/bin/env bash
# The 32-bit release build, checked as far as a machine that cannot run 32-bit
# x86 programs allows: a PE32 executable for i386, a GUI program (no console
# window), and the same system DLLs as the 64-bit build that runs under Wine,
# with no mingw runtime DLL to ship beside it.
#   release_build_check.sh I686_EXE X86_64_EXE
set -uo pipefail
release=$1
tested=$2
for exe in "$release" "$tested"; do
  [ -f "$exe" ] || { echo "SKIP: no Windows build at $exe (test.sh builds both)"; exit 77; }
done

failed=0
fail() { echo "FAIL: $*"; failed=1; }

headers=$(i686-w64-mingw32-objdump -p "$release") || { echo "FAIL: objdump cannot read $release"; exit 1; }
grep -q 'file format pei-i386' <<<"$headers" || fail "$release is not a PE file for i386"
grep -Eq '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)' <<<"$headers" || fail "$release is not PE32"
grep -Eq '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$headers" ||
  fail "$release is not a Windows GUI program: $(grep '^Subsystem' <<<"$headers")"

# Imported DLLs, one per line, in one letter case (the linker keeps whatever
# case the import library had).
imports() { "$1" -p "$2" | awk '/DLL Name:/ { print toupper($3) }' | sort -u; }
release_dlls=$(imports i686-w64-mingw32-objdump "$release")
tested_dlls=$(imports x86_64-w64-mingw32-objdump "$tested")
[ -n "$release_dlls" ] || fail "$release imports no DLL at all"
[ "$release_dlls" = "$tested_dlls" ] ||
  fail "the release imports [$(echo $release_dlls)], the tested build [$(echo $tested_dlls)]"
runtime=$(grep -E '^LIB(GCC|STDC|WINPTHREAD|SSP)' <<<"$release_dlls")
[ -z "$runtime" ] || fail "the release needs mingw runtime DLLs beside it: $(echo $runtime)"

[ "$failed" -eq 0 ] || exit 1
echo "PASS: PE32 i386, Windows GUI, imports $(echo $release_dlls) like the tested build"
