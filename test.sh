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

cd build
ctest --output-on-failure -j "$jobs" --timeout 600
