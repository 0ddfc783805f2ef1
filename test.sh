#!/usr/bin/env bash
# Builds and runs every test: unit, GL (under a virtual display), end to end.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
zelvane_install_packages
zelvane_ensure_display
trap '[ -n "${ZELVANE_XVFB_PID:-}" ] && kill "$ZELVANE_XVFB_PID" 2>/dev/null || true' EXIT

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

# The Windows builds: i686 is the release target, x86-64 is what the tests run under Wine.
for arch in i686 x86_64; do
  cmake -S . -B "build/mingw-$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "build/mingw-$arch" -j "$jobs" --target zelvane
done
cmake --build build/mingw-x86_64 -j "$jobs" --target wave_out_check

cd build
ctest --output-on-failure -j "$jobs" --timeout 600
