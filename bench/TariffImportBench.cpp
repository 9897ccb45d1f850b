// The tariff text import of a generated file of 30,000 data lines (parsed,
// checked and put in place in CCCode in one transaction; on SQLite straight
// into the table, on the server through a staging table) against inserting
// the same parsed records with one prepared statement in one transaction
// ("vs_raw_insert", aim <= 3: the import also reads the file, which the
// baseline does outside its time), in the same run: the medians of five runs
// of each. With VYR_BENCH_SCALE set it also runs at 4 and 16 times the lines.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "common/tables/CommonTables.h"
#include "common/text/CodeTexts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "refdata/TariffImports.h"
#include "refdata/TariffRecords.h"

namespace {

constexpr int kTariffLines = 30000;

// A data line: a code of its own, an open period, rates, units and controls.
std::string TariffTextLine(int n) {
  std::string ten = std::to_string(1000000000 + n * 7);
  ten[0] = '0';
  std::string line(220, ' ');
  auto put = [&line](std::size_t column, const std::string& text) {
    line.replace(column - 1, text.size(), text);
  };
  put(1, ten + vyr::CCCCodeCheckDigit(ten));
  put(13, "1150101");
  put(21, "999/99/99");
  put(39, std::to_string(n % 30) + "%");
  put(58, std::to_string(n % 15));
  put(68, "KGM");
  put(128, "KGM");
  put(135, "KGM");
  put(141, "*  A");
  put(154, "B01");
  put(195, "441");
  return line;
}

struct TariffRun {
  vyr::bench::Timing Imported, Inserted;
  double Parsed = 0;  // seconds
  int Rows = 0, RawRows = 0;
};

TariffRun TariffImportOnce(const std::vector<std::string>& lines) {
  const vyr::TDateTime today = vyr::EncodeDate(2026, 12, 13);
  const vyr::TableDef& def = *vyr::TableCatalogue().Find("CCCode");
  const auto root = vyr::bench::FreshScratchFolder("tariff-import");
  const std::string work = vyr::FromFsPath(root) + vyr::kPathDelim;
  auto db = vyr::FindDatabase(work);
  db->CreateTable(def);
  vyr::TariffImportReport report;
  const vyr::bench::Timing imported =
      vyr::bench::Seconds([&] { report = vyr::ImportTariffTextFile(db, lines, today); });
  db.reset();
  vyr::CloseAllDatabases();

  // The baseline: the same records parsed, then inserted raw.
  sqlite3* raw = nullptr;
  sqlite3_open((vyr::bench::FreshScratchFolder("tariff-import-raw") / vyr::kFolderDatabaseFile).c_str(),
               &raw);
  sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  for (const std::string& sql : vyr::SqliteDialect().CreateTableSql(def))
    sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
  // Reading the file alone, to tell it from writing the rows.
  const auto parseStart = std::chrono::steady_clock::now();
  std::vector<vyr::TariffRecord> records;
  records.reserve(lines.size());
  for (std::size_t i = 2; i < lines.size(); ++i)
    if (vyr::TariffRecord record; vyr::ParseTariffTextLine(lines[i], record))
      records.push_back(std::move(record));
  const double parsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - parseStart).count();
  std::string sql =
      "INSERT INTO CCCode (CCCode, StartDate, EndDate, FloatStartDate, FloatEndDate, QUnit, SQUnit, "
      "SWUnit, Mode";
  std::string marks = "?, ?, ?, ?, ?, ?, ?, ?, ?";
  for (const char* rate : vyr::kTariffRateFields) {
    sql += std::string(", ") + rate;
    marks += ", ?";
  }
  for (const char* side : {"Import", "Export"})
    for (int i = 1; i <= 6; ++i) {
      sql += std::string(", ") + side + "Control" + std::to_string(i);
      marks += ", ?";
    }
  sql += ") VALUES (" + marks + ")";
  const double rawCpu = vyr::bench::ProcessCpuSeconds();
  const auto rawStart = std::chrono::steady_clock::now();
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &insert, nullptr);
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  int rows = 0;
  for (const vyr::TariffRecord& record : records) {
    int index = 0;
    auto text = [insert, &index](const std::string& value) {
      ++index;
      if (value.empty())
        sqlite3_bind_null(insert, index);
      else
        sqlite3_bind_text(insert, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    text(record.CCCode);
    text("2026-01-01");
    text({});
    text({});
    text({});
    text(record.QUnit);
    text(record.SQUnit);
    text(record.SWUnit);
    text(record.Mode);
    for (double rate : record.Rates) {
      ++index;
      if (rate == -1)
        sqlite3_bind_null(insert, index);
      else
        sqlite3_bind_double(insert, index, rate);
    }
    for (const std::string& control : record.ImportControls) text(control);
    for (const std::string& control : record.ExportControls) text(control);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    ++rows;
  }
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  const vyr::bench::Timing inserted{
      std::chrono::duration<double>(std::chrono::steady_clock::now() - rawStart).count(),
      vyr::bench::ProcessCpuSeconds() - rawCpu};
  sqlite3_finalize(insert);
  sqlite3_close(raw);
  return {imported, inserted, parsed, report.Rows, rows};
}

void TariffTextImport(benchmark::State& state) {
  vyr::RegisterCommonTables();
  for (auto _ : state) {
    for (int scale : vyr::bench::ScaleFactors()) {
      std::vector<std::string> lines{"HEADING", "==========="};
      for (int n = 0; n < kTariffLines * scale; ++n) lines.push_back(TariffTextLine(n));
      std::vector<vyr::bench::Timing> imports, inserts;
      std::vector<double> parses;
      TariffRun once;
      for (int run = 0; run < (scale == 1 ? 5 : 3); ++run) {
        once = TariffImportOnce(lines);
        imports.push_back(once.Imported);
        parses.push_back(once.Parsed);
        inserts.push_back(once.Inserted);
      }
      const vyr::bench::MedianPair pair{vyr::bench::MedianTiming(imports), vyr::bench::MedianTiming(inserts)};
      const std::string what =
          "tariff import x" + std::to_string(scale) + " (" + std::to_string(once.Rows) + " rows)";
      vyr::bench::PrintRatio(what.c_str(), pair, 3);
      if (scale != 1) continue;
      state.counters["rows"] = once.Rows;
      state.counters["raw_rows"] = once.RawRows;
      state.counters["import_s"] = pair.Ours.Wall;
      state.counters["parse_s"] = vyr::bench::Median(parses);
      state.counters["raw_insert_s"] = pair.Base.Wall;
      state.counters["vs_raw_insert"] = pair.Ratio();
    }
  }
}
BENCHMARK(TariffTextImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
