#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole suite through CTest.
#
#   scripts/test.sh              the normal build (build/)
#   scripts/test.sh --sanitize   the same suite built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer (build-sanitize/): any error,
#                                leak or undefined behaviour fails the test it happens in.
#                                Leaks are reported except for the GL driver's own
#                                allocations (scripts/sanitize/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
for argument in "$@"; do
  case "$argument" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done

scripts/deps.sh --test

jobs=${OFFROAD_JOBS:-$(nproc)}
# Rebuilds are much faster through ccache when it is installed.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ "$sanitize" = 1 ]; then
  build=${OFFROAD_BUILD_DIR:-build-sanitize}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFFROAD_TESTS=ON -DOFFROAD_BENCH=OFF \
    -DOFFROAD_SANITIZE=ON "${launcher[@]}"
  # intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 can take an ordinary dynamic TLS
  # block (the GL driver's threads have them) for an old glibc layout and read a bogus range,
  # and the leak checker then dies at exit ("Tracer caught signal 11") after a passing test.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build=${OFFROAD_BUILD_DIR:-build}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFFROAD_TESTS=ON -DOFFROAD_BENCH=ON "${launcher[@]}"
fi
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
