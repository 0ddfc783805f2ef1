#!/usr/bin/env bash
# Builds the player and its show data, then plays the show.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
zelvane_install_packages

# Tests are test.sh's business: without them the build needs no test libraries.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVANE_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target zelvane show_data

# The player reads data/ relative to where it runs.
cd build
exec ./zelvane
