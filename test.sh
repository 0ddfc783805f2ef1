#!/usr/bin/env bash
# Builds and runs every test: unit, GL (under a virtual display), end to end.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
zelvane_install_test_packages
zelvane_install_test_sound
zelvane_ensure_display
trap '[ -n "${ZELVANE_XVFB_PID:-}" ] && kill "$ZELVANE_XVFB_PID" 2>/dev/null || true' EXIT

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVANE_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
# The whole-show tests play the show with its own data.
cmake --build build -j "$jobs" --target show_data

# The Windows builds: i686 is the release target, x86-64 is what the tests run under Wine.
for arch in i686 x86_64; do
  cmake -S . -B "build/mingw-$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "build/mingw-$arch" -j "$jobs" --target zelvane
done
cmake --build build/mingw-x86_64 -j "$jobs" --target wave_out_check
# The viewer's archives, packed once; the release tests all read this pair.
cmake --build build --target release

# Wine sets up its prefix once, before the tests that share it (no Mono or
# Gecko installers: they would wait for a click). Those tests take turns on it
# under one CTest lock.
if [ ! -f build/wine-prefix/system.reg ]; then
  WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    timeout 300 wineboot -i >/dev/null 2>&1 || echo "wineboot did not finish within 300 s"
  WINEPREFIX="$PWD/build/wine-prefix" timeout 60 wineserver -w || true
fi

cd build
# The long searches wait for a request: ctest -L long.
# Four jobs more than the cores: the two whole-show runs last as long as the
# music and their renderers yield to the other tests until near the end
# (tests/support/render_priority.sh), and the studio's and the sound's
# end-to-end tests spend most of their time waiting for a picture or a clock.
ctest --output-on-failure -j "$((jobs + 4))" --timeout 600 -LE long
