// The best wall time of five runs, for the ratios a benchmark measures
// against its baseline in the same run; and medians of runs taken in turn
// with their baseline, for the paths whose single runs vary too much.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// The wall time of a run, and the processor time the process spent in it:
// on a machine busy with other work the second shows the run's own cost.
struct Timing {
  double Wall = 0;  // seconds
  double Cpu = 0;   // seconds
};

inline double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Run>
Timing Seconds(Run run) {
  const double cpu = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  run();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          ProcessCpuSeconds() - cpu};
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The medians of runs, wall and processor time apart.
inline Timing MedianTiming(const std::vector<Timing>& runs) {
  std::vector<double> wall, cpu;
  for (const Timing& run : runs) {
    wall.push_back(run.Wall);
    cpu.push_back(run.Cpu);
  }
  return {Median(wall), Median(cpu)};
}

struct MedianPair {
  Timing Ours, Base;
  double Ratio() const { return Base.Wall > 0 ? Ours.Wall / Base.Wall : 0; }
  double CpuRatio() const { return Base.Cpu > 0 ? Ours.Cpu / Base.Cpu : 0; }
};

// Runs each side runs times, in turn, and keeps the medians. Each side
// returns the seconds it measured itself, so that its set-up stays outside
// the time; taking them in turn lets a busy machine slow both alike.
template <typename Ours, typename Base>
MedianPair MedianOfTurns(int runs, Ours ours, Base base) {
  std::vector<Timing> own, baseline;
  for (int i = 0; i < runs; ++i) {
    baseline.push_back(base());
    own.push_back(ours());
  }
  return {MedianTiming(own), MedianTiming(baseline)};
}

// One line per pair: the two medians, the ratio and its aim, and the ratio
// of processor times beside it.
inline void PrintRatio(const char* what, const MedianPair& pair, double aim) {
  std::printf("%-40s ours %8.1f ms  base %8.1f ms  ratio %.2f (aim <= %.1f)%s  cpu ratio %.2f\n", what,
              pair.Ours.Wall * 1000, pair.Base.Wall * 1000, pair.Ratio(), aim,
              pair.Ratio() <= aim ? "" : " OVER", pair.CpuRatio());
  std::fflush(stdout);
}

// The sizes a scale run measures, as multiples of a benchmark's own size:
// 1, 4 and 16 when VYR_BENCH_SCALE is set, else 1 alone (a scale run takes
// minutes).
inline std::vector<int> ScaleFactors() {
  const char* scale = std::getenv("VYR_BENCH_SCALE");
  if (scale && *scale && *scale != '0') return {1, 4, 16};
  return {1};
}

// The median wall time of the work over the median of its baseline, the two
// run in turns (MedianOfTurns); the work's median goes to ownSeconds when
// asked for, to see how it grows.
template <typename Own, typename Base>
double MedianRatio(Own own, Base base, double* ownSeconds = nullptr, int runs = 7) {
  const MedianPair pair = MedianOfTurns(
      runs, [&own] { return Seconds(own); }, [&base] { return Seconds(base); });
  if (ownSeconds != nullptr) *ownSeconds = pair.Ours.Wall;
  return pair.Ratio();
}

// How many times its usual size a benchmark whose size is fixed when it
// starts runs at: VYR_BENCH_SIZE (1 when unset). The benchmarks that loop
// over their sizes themselves take VYR_BENCH_SCALE (ScaleFactors) instead.
inline int BenchSizeFactor() {
  const char* text = std::getenv("VYR_BENCH_SIZE");
  const int factor = text != nullptr ? std::atoi(text) : 1;
  return std::max(factor, 1);
}

inline long MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// A run that starts with the heap's free memory handed back to the system.
// Whether a run pays for faulting its memory in again otherwise depends on
// where earlier runs left the top of the heap (even the length of the temp
// folder's name moves it), and on a virtual machine those faults can cost
// more than the work; so each side of a pair pays for the memory it touches
// itself. The run's page faults are added to faults.
template <typename Run>
Timing ColdHeapSeconds(Run run, long& faults) {
  malloc_trim(0);
  const long before = MinorPageFaults();
  const Timing timing = Seconds(run);
  faults += MinorPageFaults() - before;
  return timing;
}

// Turns as MedianOfTurns, each from a trimmed heap (ColdHeapSeconds), with
// each side's mean page faults a run.
struct ColdHeapPair {
  MedianPair Pair;
  double OwnFaults = 0, BaseFaults = 0;
};

template <typename Ours, typename Base>
ColdHeapPair ColdHeapTurns(int runs, Ours ours, Base base) {
  long own = 0, baseline = 0;
  ColdHeapPair result;
  result.Pair = MedianOfTurns(
      runs, [&] { return ColdHeapSeconds(ours, own); }, [&] { return ColdHeapSeconds(base, baseline); });
  result.OwnFaults = static_cast<double>(own) / runs;
  result.BaseFaults = static_cast<double>(baseline) / runs;
  return result;
}

// A pair's counters on a benchmark's state: the ratio under its name, the
// ratio of processor times, both sides' medians and their page faults.
template <typename State>
void SetPairCounters(State& state, const char* ratioName, const ColdHeapPair& turns) {
  const MedianPair& pair = turns.Pair;
  state.counters[ratioName] = pair.Ratio();
  state.counters["cpu_ratio"] = pair.CpuRatio();
  state.counters["own_ms"] = pair.Ours.Wall * 1000;
  state.counters["own_cpu_ms"] = pair.Ours.Cpu * 1000;
  state.counters["raw_ms"] = pair.Base.Wall * 1000;
  state.counters["raw_cpu_ms"] = pair.Base.Cpu * 1000;
  state.counters["own_faults"] = turns.OwnFaults;
  state.counters["raw_faults"] = turns.BaseFaults;
}

}  // namespace vyr::bench
