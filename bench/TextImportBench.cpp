// The generic text import of a generated 20,000-line source through an item
// section of six rules (one wrapped description, one quantity) against
// inserting the rows it made with one prepared statement in one transaction
// ("vs_raw_insert", aim <= 3), in the same run: the medians of five runs of
// each. With VYR_BENCH_SCALE set it also runs at 4 and 16 times the lines.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "exchange/import/readers/NLReader.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace {

// Each run makes a fresh work folder with the tables the reader needs, writes the source and its
// rule file there, and times only the reader's three calls. The rows are then read back from the
// Item table and become the input of the raw insert, so the baseline writes the rows the import
// really made, however many that is. The import's databases are closed before the raw one is
// opened. The wall and processor times of both halves go in pairs into the medians, and from there
// into the printed ratio and the counters.
constexpr int kLines = 20000;
constexpr int kColumns = 7;

vyr::TableDef ImportItemDef() {
  vyr::TableDef def;
  def.Name = "Item";
  def.Field("F1", vyr::FieldKind::String, 5).Field("F2", vyr::FieldKind::String, 40);
  for (int i = 3; i <= kColumns; ++i) def.Field("F" + std::to_string(i), vyr::FieldKind::String, 12);
  def.Field("F999", vyr::FieldKind::String, 5);
  return def;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reader opens it. Binary mode keeps the "\r\n" ends and the Chinese bytes as
  // they are.
  std::ofstream(file, std::ios::binary) << text;
}

// A line: "I1", a 60-byte description with Chinese text, a quantity and four codes.
std::string SourceLine(int n) {
  std::string description =
      "STEEL BOLT \xBF\xF7\xB9\xCE M" + std::to_string(n % 97) + " GALVANISED FOR MACHINE PART";
  // The text is at most 47 bytes long, so this pads and cuts nothing. The fixed width puts the
  // quantity at byte 64, where rule <3> reads it.
  description.resize(60, ' ');
  std::string quantity = std::to_string(100 + n % 900);
  // The quantity runs from 100 to 999, so three zeros go in front: n = 5 gives 105 and then
  // "000105". A number of more than six digits would make the unsigned difference wrap.
  quantity.insert(0, 6 - quantity.size(), '0');
  return "I1 " + description + quantity + "AA" + std::to_string(n % 1000 + 100) + "BB" +
         std::to_string(n % 1000 + 100) + "CC" + std::to_string(n % 1000 + 100) + "DD" +
         std::to_string(n % 1000 + 100) + "\r\n";
}

struct ImportRun {
  vyr::bench::Timing Imported;  // the import
  vyr::bench::Timing Inserted;  // the raw inserts of its rows
  std::size_t Rows = 0;
};

ImportRun ImportOnce(int lines) {
  const auto root = vyr::bench::FreshScratchFolder("text-import");
  const std::string work = vyr::FromFsPath(root) + vyr::kPathDelim;
  auto db = vyr::FindDatabase(work);
  db->CreateTable(vyr::datafile::CB22DDefinition());
  db->CreateTable(vyr::datafile::EntryDefinition());
  db->CreateTable(ImportItemDef());
  {
    vyr::Table cb22d("CB22D", work);
    cb22d.Open();
    for (int no = 1; no <= kColumns; ++no) {
      cb22d.Append();
      cb22d.FieldByName("Type").SetAsString("I");
      cb22d.FieldByName("FieldNo").SetAsInteger(no);
      // These lengths repeat the widths of F1, F2 and the later columns in ImportItemDef; a change
      // to one belongs in the other too.
      cb22d.FieldByName("FieldLength").SetAsInteger(no == 1 ? 5 : no == 2 ? 40 : 12);
      cb22d.FieldByName("Decimal").SetAsInteger(no == 3 ? 2 : 0);
      cb22d.Post();
    }
  }
  std::string source;
  for (int n = 0; n < lines; ++n) source += SourceLine(n);
  WriteText(root / "IN.TXT", source);
  // The first two numbers of a rule are a start byte, counted from 1, and a length: "I1 " fills
  // bytes 1 to 3, the description 4 to 63 and the quantity 64 to 69. A change to SourceLine has to
  // be carried over here.
  WriteText(root / "IN.DTX",
            "::ITEM::\r\n<2>,4,60,,W\r\n<3>,64,6,2,N\r\n<4>,70,5\r\n<5>,75,5\r\n<6>,80,5\r\n<7>,85,5\r\n::"
            "END::\r\n");

  vyr::ImportContext context = vyr::HeadlessImportContext(work);
  const vyr::bench::Timing imported = vyr::bench::Seconds([&] {
    vyr::NLReader reader(context);
    reader.BeginReadNL();
    reader.RunReadNL(work + "IN.TXT", work + "IN.DTX");
    reader.EndReadNL();
  });

  std::vector<std::vector<std::string>> rows;
  {
    vyr::Table item("Item", work);
    item.Open();
    for (item.First(); !item.Eof(); item.Next()) {
      rows.emplace_back();
      // Only F1 to F7 are copied; F999, the eighth field, is left out of the baseline's rows.
      for (int c = 0; c < kColumns; ++c) rows.back().push_back(item.Fields(c).AsString());
    }
  }
  vyr::CloseAllDatabases();
  sqlite3* raw = bench::RawScratchDatabase("text-import-raw", ImportItemDef());
  const vyr::bench::Timing inserted = vyr::bench::Seconds([&] {
    bench::RawInsertItemRows(raw, static_cast<int>(rows.size()), kColumns, [&](int row, int column) {
      return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    });
  });
  sqlite3_close(raw);
  return {imported, inserted, rows.size()};
}

void TextImport(benchmark::State& state) {
  for (auto _ : state) {
    for (int scale : vyr::bench::ScaleFactors()) {
      std::vector<vyr::bench::Timing> imports, inserts;
      std::size_t rows = 0;
      // Iterations(1) runs the outer loop once, so the repeats are made here: five at the base
      // size, three at the larger ones.
      for (int run = 0; run < (scale == 1 ? 5 : 3); ++run) {
        const ImportRun once = ImportOnce(kLines * scale);
        imports.push_back(once.Imported);
        inserts.push_back(once.Inserted);
        rows = once.Rows;
      }
      const vyr::bench::MedianPair pair{vyr::bench::MedianTiming(imports), vyr::bench::MedianTiming(inserts)};
      const std::string what =
          "text import x" + std::to_string(scale) + " (" + std::to_string(rows) + " rows)";
      vyr::bench::PrintRatio(what.c_str(), pair, 3);
      // The larger sizes are only printed; the counters hold the base size alone.
      if (scale != 1) continue;
      state.counters["rows"] = static_cast<double>(rows);
      state.counters["import_s"] = pair.Ours.Wall;
      state.counters["raw_insert_s"] = pair.Base.Wall;
      state.counters["vs_raw_insert"] = pair.Ratio();
    }
  }
}
BENCHMARK(TextImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
