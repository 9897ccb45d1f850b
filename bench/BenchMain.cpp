// Benchmarks of the core routines. Each benchmark family measures a baseline
// in the same run, so results read as ratios on any machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/text/TextCodec.h"

#include "BenchChildStart.h"
#include "BenchGui.h"
#include "BenchMessages.h"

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

// The scratch folders and files the benchmarks of this process made in the
// temporary folder ("vyr-bench-<what>-<pid>..."), so runs leave nothing behind.
void RemoveScratchOfThisProcess() {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string pid = std::to_string(::getpid());
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(error), error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("vyr-bench-", 0) != 0) continue;
    const std::size_t at = name.find("-" + pid);
    const std::size_t after = at == std::string::npos ? at : at + 1 + pid.size();
    if (at == std::string::npos || (after < name.size() && name[after] != '-' && name[after] != '.'))
      continue;
    fs::remove_all(entry.path(), error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  vyr::bench::RunProgramStartIfAsked();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vyr::bench::InstallCountingUiPort();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vyr::bench::EndGuiApplication();
  RemoveScratchOfThisProcess();
  if (vyr::bench::MessagesShown() > 0) {
    std::printf(
        "%d message boxes were raised: every one is a fault of a benchmark's fixture or of the code\n",
        vyr::bench::MessagesShown());
    return 1;
  }
  return 0;
}
