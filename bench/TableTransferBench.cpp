// The advanced table transfer of a 100,000-line CSV into a four-column table
// against raw prepared inserts of the same rows in one transaction, in the
// same run; the ratio is what the transfer's rules and cursor cost.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "BenchFolders.h"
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

const std::vector<std::string>& CsvLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> made;
    for (int r = 0; r < kTransferRows; ++r)
      made.push_back("\"G" + std::to_string(r) + "\",\"Goods " + std::to_string(r) + "\",\"" +
                     std::to_string(r % 1000) + "\",\"" + std::to_string(r % 97) + ".5\"");
    return made;
  }();
  return lines;
}

void TransferRaw(benchmark::State& state) {
  const std::vector<std::string>& lines = CsvLines();
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* raw = nullptr;
    sqlite3_open((vyr::bench::FreshScratchFolder("transfer-raw") / vyr::kFolderDatabaseFile).c_str(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    for (const std::string& sql : vyr::SqliteDialect().CreateTableSql(TransferTargetDef()))
      sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    state.ResumeTiming();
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
    state.PauseTiming();
    sqlite3_close(raw);
    state.ResumeTiming();
  }
}
BENCHMARK(TransferRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

void TransferCsvRun(benchmark::State& state) {
  const std::vector<std::string>& lines = CsvLines();
  vyr::TableTransferOptions options;
  options.FieldPairs = {"Code(1)-->Code", "Name(2)-->Name", "Qty(3)-->Qty", "Price(4)-->Price"};
  for (auto _ : state) {
    state.PauseTiming();
    vyr::DatabaseParams params;
    params.Folder = vyr::bench::FreshScratchFolder("transfer-run").string() + "/";
    vyr::CloseAllDatabases();
    vyr::RegisterDatabase("BENCHTX", params);
    vyr::FindDatabase("BENCHTX")->CreateTable(TransferTargetDef());
    state.ResumeTiming();
    const vyr::TableTransferResult result = vyr::TransferCSVLines(lines, "Goods", "BENCHTX", options);
    if (result.Written != kTransferRows) state.SkipWithError("rows missing");
  }
  vyr::CloseAllDatabases();
}
BENCHMARK(TransferCsvRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
