// The sheet (CSV) import of a generated 20,000-line file through an item
// section of seven rules (a description wrapped over rows, a quantity with
// its unit, a carton range) against the same cells read with GetCSVField and
// inserted with one prepared statement in one transaction ("vs_raw_insert",
// aim <= 3), in the same run: the medians of five turns of each, taken in
// turn, with the ratio of processor times. The databases, their tables and
// the files are made outside the timed parts on both sides. The import
// writes 22,000 rows (every tenth description takes two), the baseline
// 20,000. With VYR_BENCH_SCALE set it also runs at 4 and 16 times the lines;
// the table names the section's lines, as a section reads its first 100,000
// lines only unless told more (at 16 times the import stopped there while
// the baseline inserted all 320,000).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "common/Global.h"
#include "exchange/import/sheet/CsvSource.h"
#include "exchange/import/sheet/SheetReader.h"
#include "formats/datafile/WorkTables.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace {

constexpr int kSheetLines = 20000;
constexpr int kSheetColumns = 7;

vyr::TableDef SheetItemDef() {
  vyr::TableDef def;
  def.Name = "Item";
  def.Field("F1", vyr::FieldKind::String, 5).Field("F2", vyr::FieldKind::String, 10);
  def.Field("F3", vyr::FieldKind::String, 40);
  for (int i = 4; i <= kSheetColumns; ++i) def.Field("F" + std::to_string(i), vyr::FieldKind::String, 14);
  return def;
}

// A line: part number, a quoted description with Chinese text (every tenth
// one too long for one row), a quantity with its unit, cartons and two codes.
std::string SheetLine(int n) {
  std::string description = "STEEL BOLT \xBF\xF7\xB9\xCE M" + std::to_string(n % 97) + ", GALVANISED";
  if (n % 10 == 0) description += " FOR MACHINE PARTS OF PRESSES";
  return "P" + std::to_string(n) + ",\"" + description + "\",\"" + std::to_string(1000 + n % 900) +
         " PCS\"," + std::to_string(n + 1) + "-" + std::to_string(n + 2) + ",AA" + std::to_string(n % 1000) +
         ",BB" + std::to_string(n % 777) + "\r\n";
}

// The source and the conversion table, written once for the turns of a size.
void WriteSheetSource(const std::filesystem::path& folder, int lines) {
  std::string source;
  for (int n = 0; n < lines; ++n) source += SheetLine(n);
  std::ofstream(folder / "IN.CSV", std::ios::binary) << source;
  std::ofstream(folder / "IN.DTX", std::ios::binary)
      << "::TYPE::C\r\n::ITEM::\r\n::LINE::1-" + std::to_string(lines) +
             "\r\n2,1,F\r\n3,2,A\r\n4,3,N\r\n5,4,C\r\n6,5,A\r\n7,6,A\r\n::END::\r\n";
}

// One import into a fresh work folder with its field definitions; only the
// import is timed. rows: the rows it wrote.
vyr::bench::Timing ImportSheetOnce(const std::filesystem::path& source, int& rows) {
  const auto root = vyr::bench::FreshScratchFolder("sheet-import");
  const std::string work = vyr::FromFsPath(root) + vyr::kPathDelim;
  auto db = vyr::FindDatabase(work);
  db->CreateTable(vyr::datafile::CB22DDefinition());
  db->CreateTable(vyr::datafile::EntryDefinition());
  db->CreateTable(SheetItemDef());
  {
    vyr::Table cb22d("CB22D", work);
    cb22d.Open();
    for (int no = 1; no <= kSheetColumns; ++no) {
      cb22d.Append();
      cb22d.FieldByName("Type").SetAsString("I");
      cb22d.FieldByName("FieldNo").SetAsInteger(no);
      cb22d.FieldByName("FieldLength").SetAsInteger(no == 1 ? 5 : no == 2 ? 10 : no == 3 ? 40 : 14);
      cb22d.FieldByName("UnitLength").SetAsInteger(no == 4 ? 3 : 0);
      cb22d.FieldByName("UnitPosition").SetAsString(no == 4 ? "R" : "");
      cb22d.Post();
    }
  }
  vyr::Global.Roles.IV[0] = "F1";
  vyr::Global.Roles.IV[1] = "F2";
  vyr::Global.Roles.IV[3] = "F3";
  const std::string from = vyr::FromFsPath(source) + vyr::kPathDelim;
  vyr::ImportContext context = vyr::HeadlessImportContext(work);
  const vyr::bench::Timing timing = vyr::bench::Seconds([&] {
    vyr::SheetReader reader(context);
    reader.RunReadXLS(from + "IN.CSV", from + "IN.DTX", 0, true, "");
  });
  {
    vyr::Table item("Item", work);
    item.Open();
    rows = item.RecordCount();
  }
  db.reset();
  vyr::CloseAllDatabases();
  return timing;
}

// The baseline: the source loaded, its cells read with GetCSVField and the
// rows inserted raw into a fresh database made beforehand.
vyr::bench::Timing InsertSheetRawOnce(const std::filesystem::path& source) {
  sqlite3* raw = bench::RawScratchDatabase("sheet-import-raw", SheetItemDef());
  const std::string file = vyr::FromFsPath(source / "IN.CSV");
  const vyr::bench::Timing timing = vyr::bench::Seconds([&] {
    std::vector<std::string> lines;
    vyr::LoadSourceCSV(file, lines, false);
    bench::RawInsertItemRows(raw, static_cast<int>(lines.size()), kSheetColumns, [&](int row, int column) {
      return column == 0 ? std::to_string(row + 1)
                         : vyr::GetCSVField(lines[static_cast<std::size_t>(row)], column);
    });
  });
  sqlite3_close(raw);
  return timing;
}

void SheetImport(benchmark::State& state) {
  for (auto _ : state) {
    for (int scale : vyr::bench::ScaleFactors()) {
      const auto source = vyr::bench::FreshScratchFolder("sheet-import-source");
      WriteSheetSource(source, kSheetLines * scale);
      int rows = 0;
      const vyr::bench::MedianPair pair = vyr::bench::MedianOfTurns(
          scale == 1 ? 5 : 3, [&] { return ImportSheetOnce(source, rows); },
          [&] { return InsertSheetRawOnce(source); });
      const std::string what =
          "sheet import x" + std::to_string(scale) + " (" + std::to_string(rows) + " rows)";
      vyr::bench::PrintRatio(what.c_str(), pair, 3);
      if (scale != 1) continue;
      state.counters["vs_raw_insert"] = pair.Ratio();
      state.counters["cpu_ratio"] = pair.CpuRatio();
      state.counters["rows"] = rows;
      state.counters["import_s"] = pair.Ours.Wall;
      state.counters["raw_insert_s"] = pair.Base.Wall;
    }
  }
}
BENCHMARK(SheetImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
