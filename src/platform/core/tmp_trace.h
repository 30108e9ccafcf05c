/*
 * Prints a label to stderr with the milliseconds elapsed since the first call.
 */
#pragma once
#include <chrono>
#include <cstdio>
inline void tmp_trace(const char* what) {
  static auto t0 = std::chrono::steady_clock::now();
  std::fprintf(stderr, "TRACE %7.1f ms %s\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(), what);
}
