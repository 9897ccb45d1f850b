// Benchmarks of the core routines. Each benchmark family measures a baseline
// in the same run, so results read as ratios on any machine.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/TextCodec.h"

namespace {

// The baseline: copying the same bytes.
void CopyBaseline(benchmark::State& state) {
  const std::string text(4096, 'A');
  for (auto _ : state) benchmark::DoNotOptimize(std::string(text));
}
BENCHMARK(CopyBaseline);

void Big5ToUtf8Text(benchmark::State& state) {
  std::string text;
  while (text.size() < 4096) text += "\xB3\xF8\xC3\xF6 ABC ";
  for (auto _ : state) benchmark::DoNotOptimize(vyr::Big5ToUtf8(text));
}
BENCHMARK(Big5ToUtf8Text);

}  // namespace

BENCHMARK_MAIN();
