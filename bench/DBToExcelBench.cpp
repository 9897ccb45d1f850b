// A 100,000-row registry query written to a workbook through the plain
// export writer, against libxlsxwriter writing the same cells (read into
// memory beforehand) in the same run ("vs_libxlsxwriter", aim <= 2).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "BenchTiming.h"
#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/reports/DBToExcelExport.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/system/FileSystem.h"

namespace {

constexpr int kQueryRows = 100000;
// ReadCells selects the same seven columns in the same order. Change the two together, or the
// baseline no longer writes the same cells.
const char* const kRegistryQuery =
    "SELECT `FilePath`, `FileName`, `OPName`, `Customer`, `Times`, `AppDate`, `AppNo` FROM `FileMgr`";

// The registry rows made by the engine itself: names, operators, customers
// with Chinese text, counters and dates.
void FillRegistryRows(const std::string& file) {
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  // The recursion starts at 0 and stops at kQueryRows - 1, giving exactly 100,000 rows. Row i = 1
  // gets the name F1, the operator BOB (three characters from position 4), the counter 1 and the
  // date 2026-02-02. Days stay within 1 to 28, so each date is valid in any month.
  const std::string sql =
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kQueryRows - 1) +
      ") INSERT INTO FileMgr (FilePath, FileName, OPName, Customer, Times, AppDate, AppNo) "
      "SELECT '/data/registry/', 'F' || i, substr('AM BOBCAT', 1 + (i % 3) * 3, 3), "
      "'\xE5\xA0\xB1\xE9\x97\x9C' || (i % 50), i % 300, "
      "printf('2026-%02d-%02d', 1 + i % 12, 1 + i % 28), 'AA  ' || (1000000000 + i) FROM n";
  sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(raw);
}

using CellValue = std::variant<std::monostate, std::string, double>;

// The cells of the query as UTF-8 texts and numbers (dates as day counts).
std::vector<std::vector<CellValue>> ReadCells(const std::string& file) {
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  sqlite3_stmt* select = nullptr;
  // Counting days from 1899-12-30 gives the serial numbers spreadsheets use for dates: 2026-02-02
  // becomes 46055.
  sqlite3_prepare_v2(raw,
                     "SELECT FilePath, FileName, OPName, Customer, Times, "
                     "julianday(AppDate) - julianday('1899-12-30'), AppNo FROM FileMgr",
                     -1, &select, nullptr);
  std::vector<std::vector<CellValue>> rows;
  while (sqlite3_step(select) == SQLITE_ROW) {
    std::vector<CellValue>& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
      // NULL is tested first because sqlite3_column_text returns a null pointer for it, from which
      // no std::string may be built. Columns 4 and 5, the counter and the day count, become
      // numbers. Texts are copied, as SQLite's pointer lasts only until the next step.
      if (sqlite3_column_type(select, c) == SQLITE_NULL)
        row.emplace_back();
      else if (c == 4 || c == 5)
        row.emplace_back(sqlite3_column_double(select, c));
      else
        row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, c))));
    }
  }
  // The statement has to be finalized first; sqlite3_close refuses a connection that still has
  // one.
  sqlite3_finalize(select);
  sqlite3_close(raw);
  return rows;
}

void WriteCellsDirectly(const std::string& file, const std::vector<std::vector<CellValue>>& rows) {
  lxw_workbook* workbook = workbook_new(file.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "FileMgr");
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // The row index stays below 100,000, well inside a worksheet's limit of 1,048,576 rows.
      const auto row = static_cast<lxw_row_t>(r);
      const auto column = static_cast<lxw_col_t>(c);
      // get_if gives null for another alternative, so a cell holding monostate matches neither
      // branch and is left unwritten.
      if (const auto* text = std::get_if<std::string>(&rows[r][c]))
        worksheet_write_string(sheet, row, column, text->c_str(), nullptr);
      else if (const auto* number = std::get_if<double>(&rows[r][c]))
        worksheet_write_number(sheet, row, column, *number, nullptr);
    }
  // libxlsxwriter assembles and saves the file here and frees the workbook, so this call carries a
  // good part of the baseline's time.
  workbook_close(workbook);
}

void QueryToExcelPlainSheet(benchmark::State& state) {
  vyr::ResetGlobalState();
  vyr::InstallCommonServices();
  const auto root =
      std::filesystem::temp_directory_path() / ("vyr-bench-dbtoexcel-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  // The catalogue has to be filled before Find looks up FileMgr below, and the database registered
  // before its table is created.
  vyr::RegisterRegistryTables(vyr::TableCatalogue());
  vyr::DatabaseParams params;
  params.Folder = root.string() + "/";
  vyr::RegisterDatabase("VYR", params);
  vyr::FindDatabase("")->CreateTable(*vyr::TableCatalogue().Find("FileMgr"));
  // The program's connections are closed before FillRegistryRows opens the same file directly
  // through SQLite.
  vyr::CloseAllDatabases();
  const std::string file = (root / vyr::kFolderDatabaseFile).string();
  FillRegistryRows(file);
  // Read once, ahead of any timing, so the baseline is charged for writing cells but not for
  // querying them.
  const auto cells = ReadCells(file);
  const std::string bare = (root / "bare.xlsx").string();
  const auto exportOnce = [&root] {
    vyr::DBToExcelExport request;
    request.SourceKind = 2;
    request.SourceName = "FileMgr";
    request.TransferSQL = kRegistryQuery;
    request.UseTemplate = false;
    request.OutputFile = vyr::FromFsPath(root / "own.xlsx");
    // The last run's workbook is removed, so every export starts without an output file; removing
    // a missing one is no error.
    std::filesystem::remove(root / "own.xlsx");
    request.ExportToExcel();
    return request.Succeeded;
  };
  bool written = false;
  for (auto _ : state) written = exportOnce();
  // The cell count also checks the filling: a failed insert would leave fewer than 100,000 rows,
  // and the ratio would compare unequal work.
  if (!written || cells.size() != static_cast<std::size_t>(kQueryRows)) {
    state.SkipWithError("the export failed");
    return;
  }
  const double own = vyr::bench::BestSeconds(exportOnce);
  const double raw = vyr::bench::BestSeconds([&] { WriteCellsDirectly(bare, cells); });
  state.counters["rows"] = kQueryRows;
  // Best time over best time: 1.2 s against 0.8 s gives 1.5. A baseline of zero yields 0 instead
  // of a division by zero.
  state.counters["vs_libxlsxwriter"] = raw > 0 ? own / raw : 0;
  // Databases are closed before the folder that holds their file is deleted.
  vyr::CloseAllDatabases();
  std::filesystem::remove_all(root);
}
BENCHMARK(QueryToExcelPlainSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
