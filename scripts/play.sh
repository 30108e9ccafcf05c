#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Extra arguments go to the game
# (try --help). Without a display it runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

build=${OFFROAD_BUILD_DIR:-build}
if [[ -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build"  # keep the folder's options (the test command may share it)
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFFROAD_TESTS=OFF -DOFFROAD_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target offroad

args=("$@")
if [[ ${#args[@]} -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running the demo headless (pass --window to force a window)."
  args=(--headless --demo)
fi
exec "$build/offroad" "${args[@]}"
