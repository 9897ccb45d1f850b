// The table cursor against raw sqlite3 prepared statements doing the same
// work in the same run: (a) appending 100,000 rows of 30 text columns
// (aim <= 1.3), (b) walking them reading one field per row. Each pair prints
// the ratio of the medians of runs taken in turn; with VYR_BENCH_SCALE set
// the append also runs at 4 and 16 times the rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 30;

vyr::TableDef BodyDef() {
  vyr::TableDef def;
  def.Name = "Item";
  for (int i = 1; i <= kColumns; ++i)
    def.Field(std::string(1, 'F') + std::to_string(i), vyr::FieldKind::String, 20);
  return def;
}

// A Big5 value per row and column, as the body tables hold.
std::string Value(int row, int column) {
  std::string value = "\xB3\xF8\xC3\xF6";
  value += std::to_string(row);
  value += '-';
  value += std::to_string(column);
  return value;
}

std::shared_ptr<vyr::Database> CursorDatabase(const char* name) {
  vyr::DatabaseParams params;
  params.Folder = vyr::bench::FreshScratchFolder(name).string() + "/";
  auto db = vyr::Database::Open(name, params);
  db->CreateTable(BodyDef());
  return db;
}

void FillWithCursor(vyr::Database& created, int rows = kRows) {
  vyr::RegisterDatabase("BENCH", created.Params());
  vyr::Database& db = *vyr::FindDatabase("BENCH");
  vyr::Table table("Item", "BENCH");
  table.Open();
  db.StartTransaction();
  std::vector<vyr::Field*> fields;
  for (int c = 0; c < kColumns; ++c) fields.push_back(&table.Fields(c));
  for (int r = 0; r < rows; ++r) {
    table.Append();
    for (int c = 0; c < kColumns; ++c) fields[c]->SetAsString(Value(r, c));
    table.Post();
  }
  db.Commit();
}

// Raw: the same table shape (with the order column the cursor keeps), one
// prepared insert, the text converted to UTF-8 as the cursor must.
sqlite3* RawDatabase(const char* name) { return bench::RawScratchDatabase(name, BodyDef()); }

void FillRaw(sqlite3* raw, int rows = kRows) { bench::RawInsertItemRows(raw, rows, kColumns, Value); }

void AppendRaw(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* raw = RawDatabase("append-raw");
    state.ResumeTiming();
    FillRaw(raw);
    state.PauseTiming();
    sqlite3_close(raw);
    state.ResumeTiming();
  }
}
BENCHMARK(AppendRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

void AppendCursor(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto db = CursorDatabase("append-cursor");
    state.ResumeTiming();
    FillWithCursor(*db);
  }
  vyr::CloseAllDatabases();
}
BENCHMARK(AppendCursor)->Unit(benchmark::kMillisecond)->Iterations(3);

// "vs_raw": the median of five cursor appends over the median of five raw
// ones, taken in turn (at each scale when VYR_BENCH_SCALE is set).
void AppendRatio(benchmark::State& state) {
  for (auto _ : state) {
    for (int scale : vyr::bench::ScaleFactors()) {
      const int rows = kRows * scale;
      const auto pair = vyr::bench::MedianOfTurns(
          scale == 1 ? 5 : 3,
          [rows] {
            auto db = CursorDatabase("append-cursor");
            const vyr::bench::Timing seconds = vyr::bench::Seconds([&] { FillWithCursor(*db, rows); });
            db.reset();
            vyr::CloseAllDatabases();
            return seconds;
          },
          [rows] {
            sqlite3* raw = RawDatabase("append-raw");
            const vyr::bench::Timing seconds = vyr::bench::Seconds([&] { FillRaw(raw, rows); });
            sqlite3_close(raw);
            return seconds;
          });
      const std::string what =
          "cursor append x" + std::to_string(scale) + " (" + std::to_string(rows) + " rows)";
      vyr::bench::PrintRatio(what.c_str(), pair, 1.3);
      if (scale == 1) state.counters["vs_raw"] = pair.Ratio();
    }
  }
}
BENCHMARK(AppendRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

// One walk of the raw statement, reading one text per row as the cursor does.
void WalkRawOnce(sqlite3_stmt* select) {
  std::size_t total = 0;
  while (sqlite3_step(select) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 7));
    total += vyr::Utf8ToBig5(std::string_view(text, sqlite3_column_bytes(select, 7))).size();
  }
  sqlite3_reset(select);
  benchmark::DoNotOptimize(total);
}

void WalkCursorOnce() {
  vyr::Table table("Item", "BENCH");
  table.Open();
  vyr::Field& field = table.FieldByName("F6");
  std::size_t total = 0;
  for (table.First(); !table.Eof(); table.Next()) total += field.AsString().size();
  benchmark::DoNotOptimize(total);
}

sqlite3_stmt* RawWalkStatement(sqlite3* raw) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(raw, "SELECT rowid, * FROM Item ORDER BY VyrOrder", -1, &select, nullptr);
  return select;
}

void WalkRaw(benchmark::State& state) {
  sqlite3* raw = RawDatabase("walk-raw");
  FillRaw(raw);
  sqlite3_stmt* select = RawWalkStatement(raw);
  for (auto _ : state) WalkRawOnce(select);
  sqlite3_finalize(select);
  sqlite3_close(raw);
}
BENCHMARK(WalkRaw)->Unit(benchmark::kMillisecond)->Iterations(5);

void WalkCursor(benchmark::State& state) {
  auto db = CursorDatabase("walk-cursor");
  FillWithCursor(*db);
  for (auto _ : state) WalkCursorOnce();
  vyr::CloseAllDatabases();
}
BENCHMARK(WalkCursor)->Unit(benchmark::kMillisecond)->Iterations(5);

// "vs_raw": the median of five cursor walks over the median of five raw ones.
void WalkRatio(benchmark::State& state) {
  auto db = CursorDatabase("walk-ratio");
  FillWithCursor(*db);
  sqlite3* raw = RawDatabase("walk-ratio-raw");
  FillRaw(raw);
  sqlite3_stmt* select = RawWalkStatement(raw);
  for (auto _ : state) {
    const auto pair = vyr::bench::MedianOfTurns(
        5, [] { return vyr::bench::Seconds(WalkCursorOnce); },
        [select] { return vyr::bench::Seconds([select] { WalkRawOnce(select); }); });
    vyr::bench::PrintRatio("cursor walk (100000 rows)", pair, 1.3);
    state.counters["vs_raw"] = pair.Ratio();
  }
  sqlite3_finalize(select);
  sqlite3_close(raw);
  vyr::CloseAllDatabases();
}
BENCHMARK(WalkRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
