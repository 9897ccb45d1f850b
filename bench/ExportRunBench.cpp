// A text export of a twelve-field item record over 5,000 items of three rows
// each, against reading the same values with one raw prepared statement and
// writing them with fprintf, in the same run ("vs_raw").
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "common/Global.h"
#include "common/tables/CommonTables.h"
#include "exchange/export/ExportRun.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace {

// Times a configured text export against RawExport, a hand-written SQLite loop over the same Item
// table. TheFixture builds that table and the stored "BENCH" format once per process, and both
// benchmarks fetch it before their timing loops so that setup is not measured. The column pattern
// is repeated in Value, Format and RawExport: widths, kinds and the row each column is read from
// have to be changed together.
constexpr int kItems = 5000;
constexpr int kRowsPerItem = 3;
constexpr int kColumns = 12;

struct Fixture {
  std::string WorkFolder;
  std::string MainFolder;
  std::string Target;
  std::string RawTarget;
};

// Item numbers in F1 on the first row of each item; texts and numbers in the rest.
std::string Value(int row, int column) {
  // Rows 0, 1 and 2 form item 1, and only row 0 carries "1"; row 3 starts item 2. The empty text
  // marks a row that continues its item.
  if (column == 0) return row % kRowsPerItem == 0 ? std::to_string(row / kRowsPerItem + 1) : std::string();
  // Zero-based columns 3, 6 and 9 are numeric: row 1234 gives "8638.34", from 1234 * 7 and 1234 %
  // 100.
  if (column % 3 == 0) return std::to_string(row * 7 % 100000) + "." + std::to_string(row % 100);
  return "\xB3\xF8\xC3\xF6" + std::to_string(row) + "-" + std::to_string(column);
}

// Yields fourteen rows: a start row with the fixed text, one row per column, and an end row.
std::vector<vyr::ExportFieldRow> Format() {
  std::vector<vyr::ExportFieldRow> rows;
  vyr::ExportFieldRow start;
  start.Attribute = 'R';
  start.Type = 'T';
  start.FixString = "ITM";
  start.Length = 3;
  start.Width = 3;
  rows.push_back(start);
  for (int column = 1; column <= kColumns; ++column) {
    vyr::ExportFieldRow field;
    field.Type = 'T';
    field.FieldNo = column;
    field.LineNo = (column - 1) % kRowsPerItem + 1;
    // Column 1 is tested first because it would also pass the numeric test. Columns 4, 7 and 10
    // become 'N', the one-based form of the numeric columns in Value.
    field.Attribute = column == 1 ? 'r' : (column - 1) % 3 == 0 ? 'N' : 'A';
    // These widths, and the two decimals below, mirror the 12.2 and 16 formats that RawExport
    // prints with.
    field.Length = field.Attribute == 'N' ? 12 : 16;
    field.Dec = field.Attribute == 'N' ? 2 : -1;
    rows.push_back(field);
  }
  vyr::ExportFieldRow end;
  end.Attribute = 'E';
  rows.push_back(end);
  return rows;
}

const Fixture& TheFixture() {
  // A function-local static runs the setup on the first call only, so both benchmarks read the
  // same files.
  static const Fixture fixture = [] {
    const auto base =
        std::filesystem::temp_directory_path() / ("vyr-bench-" + std::to_string(::getpid())) / "export";
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "work");
    std::filesystem::create_directories(base / "main");
    // Folders keep a trailing slash because the database file name is appended to them directly.
    Fixture f{(base / "work").string() + "/", (base / "main").string() + "/", (base / "out.txt").string(),
              (base / "raw.txt").string()};
    vyr::TableDef item;
    item.Name = "Item";
    for (int c = 1; c <= kColumns; ++c) item.Field("F" + std::to_string(c), vyr::FieldKind::String, 30);
    vyr::FindDatabase(f.WorkFolder)->CreateTable(item);
    // The layer lets go of the file here, before the separate SQLite handle below opens it to fill
    // the table.
    vyr::CloseAllDatabases();
    sqlite3* raw = nullptr;
    sqlite3_open((f.WorkFolder + vyr::kFolderDatabaseFile).c_str(), &raw);
    // Inserts 15,000 rows, with Value supplying the text of each cell.
    bench::RawInsertItemRows(raw, kItems * kRowsPerItem, kColumns, Value);
    sqlite3_close(raw);
    vyr::DatabaseParams main;
    main.Folder = f.MainFolder;
    vyr::RegisterDatabase("VYR", main);
    *vyr::Global.Roles.TextRole("IV00") = "F1";
    vyr::RegisterCommonTables();
    vyr::FindDatabase("VYR")->CreateTable(*vyr::TableCatalogue().Find("ExpApp"));
    vyr::Table fields("ExpApp", "VYR");
    fields.Open();
    int seq = 0;
    for (const vyr::ExportFieldRow& row : Format()) {
      // Steps of ten put the start row at 10, the fields at 20 to 130 and the end row at 140, and
      // also give each row a distinct CName.
      seq += 10;
      fields.Append();
      fields.FieldByName("Code").SetAsString("BENCH");
      fields.FieldByName("RecName").SetAsString("A");
      fields.FieldByName("SEQ").SetAsInteger(seq);
      fields.FieldByName("CName").SetAsString("F" + std::to_string(seq));
      fields.FieldByName("Length").SetAsInteger(row.Length);
      fields.FieldByName("Attribute").SetAsString(std::string(1, row.Attribute));
      fields.FieldByName("FixString").SetAsString(row.FixString);
      fields.FieldByName("Type").SetAsString(row.Type == ' ' ? "" : std::string(1, row.Type));
      fields.FieldByName("FieldNo").SetAsInteger(row.FieldNo);
      fields.FieldByName("LineNo").SetAsInteger(row.LineNo);
      fields.FieldByName("Width").SetAsInteger(row.Width);
      fields.FieldByName("Dec").SetAsInteger(row.Dec);
      fields.Post();
    }
    return f;
  }();
  return fixture;
}

bool RunExport(const Fixture& f) {
  vyr::ExportRunRequest request;
  // Has to equal the Code stored with the format rows in TheFixture.
  request.FormatCode = "BENCH";
  request.WorkFolder = f.WorkFolder;
  request.TargetFile = f.Target;
  // From the second run on the target already exists, so confirmation is turned off for an
  // unattended run.
  request.ConfirmOverwrite = false;
  return vyr::ExportRun(request).Run();
}

// The baseline: the numbered row of each item and the two rows after it read
// with one prepared statement, each value written in its width by fprintf.
void RawExport(const Fixture& f) {
  sqlite3* raw = nullptr;
  sqlite3_open((f.WorkFolder + vyr::kFolderDatabaseFile).c_str(), &raw);
  sqlite3_stmt* select = nullptr;
  std::string sql = "SELECT F1";
  for (int c = 2; c <= kColumns; ++c) sql += ", F" + std::to_string(c);
  // The order matters: the loop below groups rows purely by position, three at a time.
  sql += " FROM Item ORDER BY VyrOrder";
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &select, nullptr);
  std::FILE* out = std::fopen(f.RawTarget.c_str(), "wb");
  std::string cells[kRowsPerItem][kColumns];
  int row = 0;
  while (sqlite3_step(select) == SQLITE_ROW) {
    for (int c = 0; c < kColumns; ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      // SQLite returns a null pointer for NULL, which becomes an empty cell. The byte count is
      // asked for after the text, so it describes the text form.
      cells[row][c] = text ? vyr::Utf8ToBig5(std::string_view(text, sqlite3_column_bytes(select, c))) : "";
    }
    // Nothing is printed until the third row of an item is in; then the counter restarts and the
    // cells are overwritten by the next item.
    if (++row < kRowsPerItem) continue;
    row = 0;
    std::fprintf(out, "ITM");
    for (int c = 0; c < kColumns; ++c) {
      // Each column has its value in just one of the three rows, for example c = 4 in row 1 and c
      // = 5 in row 2.
      const std::string& value = cells[c % kRowsPerItem][c];
      // Column 0 would also satisfy c % 3 == 0, so it is taken out first. Texts in the last branch
      // are both padded and cut to 16 bytes.
      if (c == 0)
        std::fprintf(out, "%16s", value.c_str());
      else if (c % 3 == 0)
        std::fprintf(out, "%12.2f", std::atof(value.c_str()));
      else
        std::fprintf(out, "%-16.16s", value.c_str());
    }
    // A line is 3 + 16 + 3 * 12 + 8 * 16 = 183 bytes before the line end.
    std::fprintf(out, "\r\n");
  }
  std::fclose(out);
  sqlite3_finalize(select);
  sqlite3_close(raw);
}

using vyr::bench::BestSeconds;

void ExportRunRaw(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) RawExport(f);
  // Counts items, not table rows: 5,000 for each iteration.
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(ExportRunRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

// "vs_raw": best of five exports over best of five raw read-and-print runs.
void ExportRunItems(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    if (!RunExport(f)) state.SkipWithError("the export failed");
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  const double raw = BestSeconds([&] { RawExport(f); });
  const double ours = BestSeconds([&] { RunExport(f); });
  // Above 1 the export is slower than the raw loop; 30 ms against 20 ms gives 1.5.
  state.counters["vs_raw"] = ours / raw;
}
BENCHMARK(ExportRunItems)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
