// The advanced table transfer of a 100,000-line CSV into a four-column table
// against raw prepared inserts of the same rows in one transaction, in the
// same run; the ratio is what the transfer's rules and cursor cost.
// TransferRatio prints it as the median of three runs taken in turn with the
// baseline (aim <= 3), at 4 and 16 times the lines too when VYR_BENCH_SCALE
// is set. The codes arrive out of their key's order ("G10" before "G2"), so
// most rows are put among the rows the cursor holds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "dbadmin/transfer/TransferRun.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"

namespace {

constexpr int kTransferRows = 100000;

vyr::TableDef TransferTargetDef() {
  vyr::TableDef def;
  def.Name = "Goods";
  def.Field("Code", vyr::FieldKind::String, 12)
      .Field("Name", vyr::FieldKind::String, 40)
      .Field("Qty", vyr::FieldKind::Integer)
      .Field("Price", vyr::FieldKind::Float)
      .PrimaryKey("Code");
  return def;
}

std::vector<std::string> MakeCsvLines(int rows) {
  std::vector<std::string> made;
  for (int r = 0; r < rows; ++r)
    made.push_back("\"G" + std::to_string(r) + "\",\"Goods " + std::to_string(r) + "\",\"" +
                   std::to_string(r % 1000) + "\",\"" + std::to_string(r % 97) + ".5\"");
  return made;
}

const std::vector<std::string>& CsvLines() {
  static const std::vector<std::string> lines = MakeCsvLines(kTransferRows);
  return lines;
}

// The raw inserts of the lines into a fresh database; the seconds of the
// inserts alone.
vyr::bench::Timing RawTransfer(const std::vector<std::string>& lines) {
  sqlite3* raw = bench::RawScratchDatabase("transfer-raw", TransferTargetDef());
  const vyr::bench::Timing timing = vyr::bench::Seconds([&] {
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO Goods (Code, Name, Qty, Price) VALUES (?, ?, ?, ?)", -1, &insert,
                       nullptr);
    for (const std::string& line : lines) {
      const std::string code = vyr::GetCSVField(line, 1), name = vyr::GetCSVField(line, 2);
      sqlite3_bind_text(insert, 1, code.c_str(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 3, std::stoll(vyr::GetCSVField(line, 3)));
      sqlite3_bind_double(insert, 4, std::stod(vyr::GetCSVField(line, 4)));
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  });
  sqlite3_close(raw);
  return timing;
}

// The transfer of the lines into a fresh database; the seconds of the run
// alone.
vyr::bench::Timing CursorTransfer(const std::vector<std::string>& lines, bool* complete = nullptr) {
  vyr::TableTransferOptions options;
  options.FieldPairs = {"Code(1)-->Code", "Name(2)-->Name", "Qty(3)-->Qty", "Price(4)-->Price"};
  vyr::DatabaseParams params;
  params.Folder = vyr::bench::FreshScratchFolder("transfer-run").string() + "/";
  vyr::CloseAllDatabases();
  vyr::RegisterDatabase("BENCHTX", params);
  vyr::FindDatabase("BENCHTX")->CreateTable(TransferTargetDef());
  vyr::TableTransferResult result;
  const vyr::bench::Timing timing =
      vyr::bench::Seconds([&] { result = vyr::TransferCSVLines(lines, "Goods", "BENCHTX", options); });
  if (complete != nullptr) *complete = result.Written == static_cast<long long>(lines.size());
  vyr::CloseAllDatabases();
  return timing;
}

void TransferRaw(benchmark::State& state) {
  const std::vector<std::string>& lines = CsvLines();
  for (auto _ : state) state.SetIterationTime(RawTransfer(lines).Wall);
}
BENCHMARK(TransferRaw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void TransferCsvRun(benchmark::State& state) {
  const std::vector<std::string>& lines = CsvLines();
  for (auto _ : state) {
    bool complete = false;
    state.SetIterationTime(CursorTransfer(lines, &complete).Wall);
    if (!complete) state.SkipWithError("rows missing");
  }
}
BENCHMARK(TransferCsvRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void TransferRatio(benchmark::State& state) {
  for (auto _ : state) {
    for (int scale : vyr::bench::ScaleFactors()) {
      const std::vector<std::string> lines = MakeCsvLines(kTransferRows * scale);
      const auto pair = vyr::bench::MedianOfTurns(
          3, [&lines] { return CursorTransfer(lines); }, [&lines] { return RawTransfer(lines); });
      const std::string what =
          "table transfer x" + std::to_string(scale) + " (" + std::to_string(lines.size()) + " lines)";
      vyr::bench::PrintRatio(what.c_str(), pair, 3);
      if (scale == 1) state.counters["vs_raw"] = pair.Ratio();
    }
  }
}
BENCHMARK(TransferRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
