// A 2,000-row item block exported to Excel from its definition sheet,
// against libxlsxwriter writing the same cells in the same run
// ("vs_libxlsxwriter", aim <= 3).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "print/office/ExcelExport.h"

#include "BenchTiming.h"

namespace {

// Writes a one-sheet definition workbook, exports it with item values computed on demand by
// ItemBlockValues, and reports how long that takes relative to WriteBareWorkbook, which puts the
// same values into a file cell by cell. Both sides take their text from ItemText, so a change
// there alters both workloads alike. The definition has to be on disk before the first export,
// because the request names it by path.
constexpr int kItemRows = 2000;
constexpr int kItemFields = 5;

// The item values: a number, a name, and three amounts.
class ItemBlockValues : public vyr::ExcelFormValues {
 public:
  bool EntryLines(const std::string&, vyr::ExcelEntryValue&) override { return false; }
  bool HasBody() override { return true; }
  bool IsBodyField(int fieldNo) override { return fieldNo >= 1 && fieldNo <= kItemFields; }
  int BodyRowCount() override { return kItemRows; }
  std::string BodyText(int row, int fieldNo) override { return ItemText(row, fieldNo); }
  int MarkerField() override { return 1; }
  vyr::ExcelFieldUnit FieldUnit(int) override { return {}; }

  // The row is zero-based and the field one-based. Row 100 gives "101", "GOODS NAME 3" (100 % 97)
  // and, for field 3, "300.25"; names repeat after 97 rows.
  static std::string ItemText(int row, int fieldNo) {
    if (fieldNo == 1) return std::to_string(row + 1);
    if (fieldNo == 2) return "GOODS NAME " + std::to_string(row % 97);
    return std::to_string((row * fieldNo) % 1000) + ".25";
  }
};

void WriteBareWorkbook(const std::string& file) {
  lxw_workbook* workbook = workbook_new(file.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "INV");
  worksheet_write_string(sheet, 0, 0, "ITEMS", nullptr);
  for (int row = 0; row < kItemRows; ++row)
    for (int field = 1; field <= kItemFields; ++field) {
      // Row 0 holds the title, so item rows move down by one, while one-based fields move left by
      // one.
      const std::string text = ItemBlockValues::ItemText(row, field);
      // Field 2 is the only text that is not a number, and std::stod would throw on it.
      if (field == 2)
        worksheet_write_string(sheet, static_cast<lxw_row_t>(row + 1), field - 1, text.c_str(), nullptr);
      else
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row + 1), field - 1, std::stod(text), nullptr);
    }
  // Closing is what writes the file and frees the workbook, so it belongs to the timed work.
  workbook_close(workbook);
}

void ExportItemBlockToExcel(benchmark::State& state) {
  vyr::ResetGlobalState();
  vyr::InstallCommonServices();
  // The process id keeps the files of two benches running at once apart.
  const auto root =
      std::filesystem::temp_directory_path() / ("vyr-bench-excel-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  vyr::ExcelSheet definition;
  definition.Name = "INV";
  // Definition cells are addressed from 1: the title in row 1, then "[1]" to "[5]" in row 2, the
  // same numbers that IsBodyField accepts.
  definition.Rows[1][1].Text = "ITEMS";
  for (int field = 1; field <= kItemFields; ++field)
    definition.Rows[2][field].Text = "[" + std::to_string(field) + "]";
  definition.LastRow = 2;
  definition.LastColumn = kItemFields;
  vyr::ExcelExportRequest request;
  request.DefinitionPath = vyr::FromFsPath(root / "FORMS.XLSX");
  request.SheetName = "INV";
  request.OutputFile = vyr::FromFsPath(root / "own.xlsx");
  const std::string bare = (root / "bare.xlsx").string();
  if (!vyr::WriteExcelSheets(request.DefinitionPath, {definition})) {
    state.SkipWithError("the definition was not written");
    return;
  }
  // The previous output is removed first, so no run finds an older file in its place; removing a
  // missing file is not an error.
  const auto exportOnce = [&request] {
    std::filesystem::remove(vyr::ToFsPath(request.OutputFile));
    ItemBlockValues values;
    return vyr::ExportFormToExcel(request, values);
  };
  bool written = false;
  for (auto _ : state) written = exportOnce();
  if (!written) state.SkipWithError("the export failed");
  const double own = vyr::bench::BestSeconds(exportOnce);
  const double raw = vyr::bench::BestSeconds([&bare] { WriteBareWorkbook(bare); });
  state.counters["rows"] = kItemRows;
  // A zero baseline time yields 0 instead of a division by zero.
  state.counters["vs_libxlsxwriter"] = raw > 0 ? own / raw : 0;
  std::filesystem::remove_all(root);
}
BENCHMARK(ExportItemBlockToExcel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
