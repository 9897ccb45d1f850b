// The flat EDI writer with its checks over a declaration of 1,000 items of
// five rows each through a 40-field item block, against reading the same
// cells with one raw statement and rendering them with the same routines,
// in the same run ("vs_raw", the best of five runs of each; the printed
// ratio is the median of five runs taken in turn, aim <= 3). VYR_BENCH_SIZE
// multiplies the items.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "common/Global.h"
#include "common/tables/CommonTables.h"
#include "edi/flat/FlatEDIWriter.h"
#include "edi/flat/FlatRenderings.h"
#include "edi/flat/LogicCheckEngine.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"

namespace {

constexpr int kItemsAtSize1 = 1000;
// Known only at run time, since the size factor comes from a function. At factor 1 there are 1,000
// items, so 5,000 rows and 40,000 rendered fields a run.
const int kItems = kItemsAtSize1 * vyr::bench::BenchSizeFactor();
constexpr int kRowsPerItem = 5;
constexpr int kColumns = 11;  // F1 the item number, F2 ... F11 the values
constexpr int kFields = 40;

// Row and column count from 0, so column 0 is F1. The item number stands only on the first of an
// item's five rows: rows 0 and 5 give "1" and "2", rows 1 to 4 an empty text. Even columns from 2
// hold numbers (row 7 gives "91.7"), odd ones Big5 text ending in row and column. Shape relies on
// this parity.
std::string CellValue(int row, int column) {
  if (column == 0) return row % kRowsPerItem == 0 ? std::to_string(row / kRowsPerItem + 1) : std::string();
  if (column % 2 == 0) return std::to_string(row * 13 % 100000) + "." + std::to_string(row % 100);
  return "\xB3\xF8\xC3\xF6" + std::to_string(row) + "-" + std::to_string(column);
}

struct FieldShape {
  int FieldNo, LineNo;
  bool Number;
};

FieldShape Shape(int k) { return {k % 10 + 2, k / 10 % kRowsPerItem + 1, (k % 10 + 2) % 2 == 1}; }

// Builds 42 rows: the block start with its fixed "IT", the 40 fields and the block end.
std::vector<vyr::EDIAppRec> Layout() {
  std::vector<vyr::EDIAppRec> rows;
  vyr::EDIAppRec start;
  start.Attribute = "R";
  start.Type = "I";
  start.FixString = "IT";
  start.Length = 2;
  start.Width = 1;
  rows.push_back(start);
  for (int k = 0; k < kFields; ++k) {
    const FieldShape shape = Shape(k);
    vyr::EDIAppRec field;
    field.Type = "I";
    field.FieldNo = shape.FieldNo;
    field.LineNo = shape.LineNo;
    field.Attribute = shape.Number ? "N" : "A";
    // These lengths and the "7.2" format are repeated by hand in RawWrite; change both together,
    // or the two sides no longer render the same fields.
    field.Length = shape.Number ? 10 : 12;
    field.FixString = shape.Number ? "7.2" : "";
    field.LogicalCheck = shape.Number ? "00000210" : "00000901";
    rows.push_back(field);
  }
  vyr::EDIAppRec end;
  end.Attribute = "E";
  rows.push_back(end);
  return rows;
}

// The static initializer runs once per process, so both benchmarks read the same rows. The process
// id in the path keeps concurrent runs apart.
const std::string& WorkFolder() {
  static const std::string folder = [] {
    const auto base =
        std::filesystem::temp_directory_path() / ("vyr-bench-" + std::to_string(::getpid())) / "flat";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    const std::string f = base.string() + "/";
    vyr::RegisterCommonTables();
    vyr::TableDef item;
    item.Name = "Item";
    for (int c = 1; c <= kColumns; ++c) item.Field("F" + std::to_string(c), vyr::FieldKind::String, 30);
    vyr::FindDatabase(f)->CreateTable(item);
    vyr::TableDef entry;
    entry.Name = "Entry";
    entry.Field("EntryNo", vyr::FieldKind::Integer).Field("Data", vyr::FieldKind::Memo).PrimaryKey("EntryNo");
    vyr::FindDatabase(f)->CreateTable(entry);
    // The layer lets go of its connections before a second one, opened through the C interface,
    // writes to the same file.
    vyr::CloseAllDatabases();
    sqlite3* raw = nullptr;
    sqlite3_open((f + vyr::kFolderDatabaseFile).c_str(), &raw);
    bench::RawInsertItemRows(raw, kItems * kRowsPerItem, kColumns, CellValue);
    sqlite3_close(raw);
    *vyr::Global.Roles.TextRole("IV00") = "F1";
    return f;
  }();
  return folder;
}

std::size_t WriteChecked(const std::vector<vyr::EDIAppRec>& layout) {
  // A fresh context for each run, declared before the writer because the check callback holds a
  // reference to it.
  vyr::EDICheckContext context;
  vyr::FlatEDIWriter writer(context);
  writer.FieldCheck = [&context](const std::string& value, const std::string& shown,
                                 const std::string& rule) {
    vyr::RunLogicCheckRule(context, value, shown, rule);
  };
  writer.WriteFlatEDIRecords(layout, WorkFolder());
  return writer.Output.size();
}

// The baseline: every cell read with one statement, the 40 fields of each
// item rendered from the rows of that item.
std::size_t RawWrite() {
  sqlite3* raw = nullptr;
  sqlite3_open((WorkFolder() + vyr::kFolderDatabaseFile).c_str(), &raw);
  sqlite3_stmt* select = nullptr;
  std::string sql = "SELECT F1";
  for (int c = 2; c <= kColumns; ++c) sql += ", F" + std::to_string(c);
  // The rows are grouped by position alone, five at a time, so they must come back in the order
  // they were inserted.
  sql += " FROM Item ORDER BY VyrOrder";
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &select, nullptr);
  std::string cells[kRowsPerItem][kColumns];
  std::vector<std::string> lines;
  int row = 0;
  while (sqlite3_step(select) == SQLITE_ROW) {
    for (int c = 0; c < kColumns; ++c) {
      // The text is fetched before its byte count, so that the count is that of the UTF-8 form. A
      // NULL cell becomes an empty string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      cells[row][c] = text ? vyr::Utf8ToBig5(std::string_view(text, sqlite3_column_bytes(select, c))) : "";
    }
    // Nothing is rendered until all five rows of the item are in the buffer, which the next item
    // then overwrites.
    if (++row < kRowsPerItem) continue;
    row = 0;
    std::string line = "IT";
    for (int k = 0; k < kFields; ++k) {
      const FieldShape shape = Shape(k);
      const std::string& value = cells[shape.LineNo - 1][shape.FieldNo - 1];
      line += shape.Number ? vyr::FormatFlatNumberField(value, "7.2", 'N', 10)
                           : vyr::FormatFlatTextField(value, 'A', "", 12);
    }
    lines.push_back(line);
  }
  sqlite3_finalize(select);
  sqlite3_close(raw);
  return lines.size();
}

using vyr::bench::BestSeconds;

void FlatEDIRaw(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RawWrite());
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(FlatEDIRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

void FlatEDIWriteAndCheck(benchmark::State& state) {
  const std::vector<vyr::EDIAppRec> layout = Layout();
  for (auto _ : state) {
    // The writer's output has one entry per item, so a different count means that the timing is
    // not of the full job.
    if (WriteChecked(layout) != static_cast<std::size_t>(kItems))
      state.SkipWithError("the writer did not write every item");
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  // By now the loop above has prepared the work folder, so neither side of the ratio pays for
  // filling it.
  const double raw = BestSeconds([&] { RawWrite(); });
  const double ours = BestSeconds([&] { WriteChecked(layout); });
  state.counters["vs_raw"] = ours / raw;
  const auto pair = vyr::bench::MedianOfTurns(
      5, [&] { return vyr::bench::Seconds([&] { WriteChecked(layout); }); },
      [] { return vyr::bench::Seconds([] { RawWrite(); }); });
  const std::string what = "flat EDI write and check (" + std::to_string(kItems) + " items)";
  vyr::bench::PrintRatio(what.c_str(), pair, 3);
}
// With a fixed iteration count the library makes no trial calls to find one, so the costly ratio
// runs after the loop are not repeated for them.
BENCHMARK(FlatEDIWriteAndCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
