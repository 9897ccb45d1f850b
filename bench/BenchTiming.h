// The best wall time of five runs, for the ratios a benchmark measures
// against its baseline in the same run.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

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

template <typename Run>
double RunSeconds(Run& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median wall time of the work over the median of its baseline, the two
// run in turns so that a busy spell of a shared machine falls on both. The
// work's median goes to ownSeconds when asked for, to see how it grows.
template <typename Own, typename Base>
double MedianRatio(Own own, Base base, double* ownSeconds = nullptr, int runs = 7) {
  std::vector<double> owns, bases;
  for (int i = 0; i < runs; ++i) {
    owns.push_back(RunSeconds(own));
    bases.push_back(RunSeconds(base));
  }
  const auto median = [](std::vector<double>& times) {
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                     times.end());
    return times[times.size() / 2];
  };
  const double baseline = median(bases);
  const double work = median(owns);
  if (ownSeconds != nullptr) *ownSeconds = work;
  return baseline > 0 ? work / baseline : 0;
}

// How many times its usual size a benchmark that measures growth runs at:
// VYR_BENCH_SCALE (1 when unset), to see whether its cost grows linearly.
inline int BenchScale() {
  const char* text = std::getenv("VYR_BENCH_SCALE");
  const int scale = text != nullptr ? std::atoi(text) : 1;
  return std::max(scale, 1);
}

}  // namespace vyr::bench
