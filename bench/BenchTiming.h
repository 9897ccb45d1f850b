// The best wall time of five runs, for the ratios a benchmark measures
// against its baseline in the same run.
#pragma once

#include <algorithm>
#include <chrono>

namespace vyr::bench {

template <typename Run>
double BestSeconds(Run run) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace vyr::bench
