// The container-file writer and reader against plain stdio on the same bytes:
// a file of 200,000 mixed strings, integers and numbers written and read back.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files/ContainerFileReader.h"
#include "common/files/ContainerFileWriter.h"

#include "BenchTiming.h"

namespace {

// Indexes run from 0 to 199,999, which gives 66,667 strings, 66,667 integers and 66,666 doubles.
constexpr int kFieldCount = 200000;

// The values are grouped by type and their mixed order is not stored. It follows from i % 3, which
// the filling, writing and reading loops must all apply alike; otherwise a reader would take one
// type's bytes for another's.
struct Fields {
  std::vector<std::string> texts;
  std::vector<std::int32_t> integers;
  std::vector<double> numbers;
};

const Fields& SampleFields() {
  static const Fields fields = [] {
    Fields f;
    for (int i = 0; i < kFieldCount; ++i) {
      switch (i % 3) {
        case 0:
          // Lengths run from 0 to 40, so empty strings are covered too: i = 0 gives "", i = 3
          // gives "DDD" and i = 123 gives "" again.
          f.texts.push_back(std::string(static_cast<std::size_t>(i % 41), static_cast<char>('A' + i % 26)));
          break;
        // The largest product, 199,999 * 7919 = 1,583,792,081, still fits in 32 signed bits.
        case 1: f.integers.push_back(i * 7919); break;
        default: f.numbers.push_back(i / 3.0);
      }
    }
    return f;
  }();
  return fields;
}

std::string FilePath() {
  // One path for the whole process, with the process ID keeping parallel runs apart. Both
  // benchmarks share the file, and every round trip truncates it first.
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("vyr-bench-" + std::to_string(getpid()) + ".DBD")).string();
  return path;
}

// Writes and reads back the fields through the program's writer and reader.
void ContainerRoundTrip(vyr::ContainerFileWriter& writer, vyr::ContainerFileReader& reader) {
  const Fields& f = SampleFields();
  int fd = ::open(FilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The writer is reused from one round trip to the next, so its buffer is set up anew before the
  // first field.
  writer.BufWriteInit();
  // One cursor for each vector, moved on only when a field of its type comes up.
  std::size_t t = 0, n = 0, d = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    switch (i % 3) {
      case 0: writer.BufWriteString(fd, f.texts[t++]); break;
      case 1: writer.BufWriteInt(fd, f.integers[n++]); break;
      default: writer.BufWriteDouble(fd, f.numbers[d++]);
    }
  }
  // Must come before the descriptor is closed, or fields still in the buffer would not reach the
  // file.
  writer.BufWriteFlush(fd, -1);
  writer.BufWriteClear();
  ::close(fd);

  fd = ::open(FilePath().c_str(), O_RDONLY | O_CLOEXEC);
  // The reader is reused as well; bytes left from an earlier round trip must not be taken for the
  // start of this file.
  reader.BufReadReset(false);
  std::string text;
  std::int32_t integer = 0;
  double number = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    switch (i % 3) {
      case 0: reader.BufReadString(fd, text); break;
      case 1: reader.BufReadBytes(fd, &integer, 4); break;
      default: reader.BufReadBytes(fd, &number, 8);
    }
    benchmark::DoNotOptimize(text);
  }
  benchmark::DoNotOptimize(integer + number);
  ::close(fd);
}

// The baseline: the same bytes field by field through stdio's own buffer.
void PlainRoundTrip() {
  const Fields& f = SampleFields();
  std::FILE* file = std::fopen(FilePath().c_str(), "wb");
  std::size_t t = 0, n = 0, d = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    switch (i % 3) {
      case 0: {
        // A string is stored as a two-byte length and then its characters, so "DDD" takes five
        // bytes and an empty string only two. The sample's longest, 40, is far within the 16-bit
        // range.
        const auto length = static_cast<std::int16_t>(f.texts[t].size());
        std::fwrite(&length, 2, 1, file);
        if (length > 0) std::fwrite(f.texts[t].data(), 1, f.texts[t].size(), file);
        ++t;
        break;
      }
      case 1: std::fwrite(&f.integers[n++], 4, 1, file); break;
      default: std::fwrite(&f.numbers[d++], 8, 1, file);
    }
  }
  // Closing writes out stdio's buffer, so the reopened file holds every field.
  std::fclose(file);

  file = std::fopen(FilePath().c_str(), "rb");
  std::string text;
  std::int32_t integer = 0;
  double number = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    switch (i % 3) {
      case 0: {
        std::int16_t length = 0;
        // A failed read counts as length 0, which leaves the text empty.
        if (std::fread(&length, 2, 1, file) != 1) length = 0;
        // The string gets its full size first because fread fills it in place. The lower bound of
        // 0 keeps a negative length from turning into a huge unsigned size.
        text.assign(static_cast<std::size_t>(std::max<std::int16_t>(length, 0)), ' ');
        if (length > 0 && std::fread(text.data(), 1, text.size(), file) != text.size()) text.clear();
        break;
      }
      case 1:
        if (std::fread(&integer, 4, 1, file) != 1) integer = 0;
        break;
      default:
        if (std::fread(&number, 8, 1, file) != 1) number = 0;
    }
    benchmark::DoNotOptimize(text);
  }
  benchmark::DoNotOptimize(integer + number);
  std::fclose(file);
}

using vyr::bench::BestSeconds;

void ContainerFilePlainStdio(benchmark::State& state) {
  for (auto _ : state) PlainRoundTrip();
  state.SetItemsProcessed(state.iterations() * kFieldCount);
}
BENCHMARK(ContainerFilePlainStdio)->Unit(benchmark::kMillisecond);

// "vs_plain" is the best of five container round trips over the best of five
// plain ones, measured together here.
void ContainerFileBuffered(benchmark::State& state) {
  // Both objects are made outside the loop, so their construction is not timed.
  vyr::ContainerFileWriter writer;
  vyr::ContainerFileReader reader;
  for (auto _ : state) ContainerRoundTrip(writer, reader);
  state.SetItemsProcessed(state.iterations() * kFieldCount);
  // Both sides are timed after the loop and so do not add to the benchmark's own reported time. A
  // ratio below 1 means the container code was the faster.
  const double plain = BestSeconds(PlainRoundTrip);
  const double ours = BestSeconds([&] { ContainerRoundTrip(writer, reader); });
  state.counters["vs_plain"] = ours / plain;
  // Comes last, because both measurements above still rewrite and read the file.
  std::filesystem::remove(FilePath());
}
BENCHMARK(ContainerFileBuffered)->Unit(benchmark::kMillisecond);

}  // namespace
