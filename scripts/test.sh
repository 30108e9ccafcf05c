#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --test

build=${OFFROAD_BUILD_DIR:-build}
jobs=${OFFROAD_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFFROAD_TESTS=ON -DOFFROAD_BENCH=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
