// Exporting a table to workbooks: the settings of two files, the checks before
// anything is written, and a dBase table written to one workbook per value
// through the file manager's exporter.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "dbadmin/excel/TableToExcel.h"
#include "formats/spreadsheet/XlsxWorkbook.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/DbaseFixture.h"

namespace vyr {
namespace {

using namespace literals;

// SetUp leaves in choices a complete set that passes the check, and the tests work from it or from
// copies with one thing changed. Settings, check and export can therefore be tested apart, yet all
// start from the same small dBase table.
class TableToExcelTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    out = Folder() + "out/";
    std::filesystem::create_directories(ToFsPath(out));
    std::filesystem::create_directories(ToFsPath(Folder() + "legacy/"));
    const std::vector<test::DbfColumn> columns{{"PORT", 'C', 6}, {"QTY", 'N', 5}};
    // A dBase record starts with its deletion mark, blank for a live row. Then come the columns at
    // full width: 1 + 6 + 5 makes the 12 characters of each string here.
    WriteFile("legacy/SHIP.DBF",
              test::DbfBytes(0x03, columns, {" TPE       1", " KHH       2", " TPE       3"}));
    choices.DatabaseFolder = Folder() + "legacy/";
    // Lower case on purpose of the test data: the file is SHIP.DBF, so the table must be found
    // whatever the case of its name.
    choices.TableName = "ship";
    choices.UseTemplate = false;
    choices.OutputFile = out;
    // With this switch on, OutputFile names a folder that receives one workbook per value of
    // DataField. With it off, it names a single file.
    choices.ByField = true;
    choices.DataField = "PORT";
  }

  TableToExcelChoices choices;
  std::string out;
};

TEST_F(TableToExcelTest, TheSharedSettingsFileGivesItsTextsAndDecidesEverySwitch) {
  // The table name is followed by a remark after a semicolon, which must not become part of the
  // value. "Yes" and "yes" must both switch on.
  SaveSettingsText(SystemINIPath(),
                   "[DBaseToExcel]\r\nDBaseMode=2\r\nDBaseTable=FIRMS ; the firms\r\nExcelSheet=S1\r\n"
                   "DBaseByField=Yes\r\nExcelOutHead=yes\r\nExcelUseTemp=No\r\n");
  TableToExcelChoices read;
  LoadTableToExcelSettings(read, false);
  EXPECT_TRUE(read.FolderTable);  // "2" only in the shared mode
  EXPECT_EQ(read.TableName, "FIRMS");
  EXPECT_TRUE(read.ByField);
  EXPECT_TRUE(read.WriteFieldNames);
  EXPECT_FALSE(read.UseTemplate);

  // The shared file holds nothing but a sheet name, so each value read next shows where a missing
  // entry is taken from.
  SaveSettingsText(Global.DatabasePath + "VYRNet.INI", "[DBaseToExcel]\r\nExcelSheet=S2\r\n");
  TableToExcelChoices shared;
  LoadTableToExcelSettings(shared, true);
  EXPECT_FALSE(shared.FolderTable);
  // Texts missing from the shared file fall back to the system one, while S2 replaces S1.
  EXPECT_EQ(shared.TableName, "FIRMS");
  EXPECT_EQ(shared.SheetName, "S2");
  // Switches do not fall back: the system file says Yes here, but the shared file is silent, so
  // the switch is off. UseTemplate likewise returns to true in spite of the No.
  EXPECT_FALSE(shared.ByField);
  EXPECT_FALSE(shared.WriteFieldNames);
  EXPECT_TRUE(shared.UseTemplate);

  SaveTableToExcelSettings(choices);
  EXPECT_EQ(ReadINIValue(SystemINIPath(), "DBaseToExcel", "ExcelUseTemp"), "No");
  EXPECT_EQ(ReadINIValue(SystemINIPath(), "DBaseToExcel", "DBaseTable"), "ship");
  // Saving writes to the system file only and leaves the shared one without a table name.
  EXPECT_EQ(ReadINIValue(Global.DatabasePath + "VYRNet.INI", "DBaseToExcel", "DBaseTable"), "");
}

TEST_F(TableToExcelTest, EachFaultyChoiceNamesItsControl) {
  // Change spoils a valid set in one respect; Message and Control are what the check must then
  // answer, Control being the name of the field at fault.
  struct Case {
    std::function<void(TableToExcelChoices&)> Change;
    std::string Message, Control;
  };
  // An existing file, used once as a valid template and once where a folder is required.
  const std::string file = WriteFile("out.txt");
  const Case cases[] = {
      {[](auto& c) { c.DatabaseFolder = ""; }, "資料庫的資料夾沒有定義 !"_b5, "DatabaseEdit"},
      {[&](auto& c) { c.DatabaseFolder = Folder() + "none/"; },
       "資料庫的資料夾 ["_b5 + Folder() + "none/] 不存在 !"_b5, "DatabaseEdit"},
      {[](auto& c) { c.TableName = "OTHER"; }, "資料表 [OTHER] 不存在 !"_b5, "TableNameEdit"},
      {[](auto& c) { c.UseTemplate = true; }, "Excel 樣本檔名稱沒有定義 !"_b5, "ExcelTempEdit"},
      {[&](auto& c) { c.UseTemplate = true, c.TemplateFile = file; }, "Excel 工作表名稱沒有定義 !"_b5,
       "SheetEdit"},
      {[&](auto& c) { c.OutputFile = file; }, "Excel 匯出資料夾 ["_b5 + file + "] 不存在 !"_b5,
       "OutExcelEdit"},
      {[&](auto& c) { c.ByField = false, c.OutputFile = out + ".XLS"; },
       "Excel 匯出檔名稱 ["_b5 + out + ".XLS] 沒有定義 !"_b5, "OutExcelEdit"},
      {[](auto&) {}, "", ""},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps one fault from hiding the next. The last case changes nothing
    // and must give no message, which proves that the starting set is valid.
    TableToExcelChoices changed = choices;
    c.Change(changed);
    const TableToExcelProblem problem = CheckTableToExcel(changed);
    EXPECT_EQ(problem.Message, c.Message);
    EXPECT_EQ(problem.Control, c.Control);
  }
}

TEST_F(TableToExcelTest, ADBaseTableGoesToOneWorkbookPerValue) {
  DBToExcelExport request;
  std::string error;
  ASSERT_TRUE(PrepareTableToExcelExport(choices, Folder() + "staging/", request, error)) << error;
  request.ExportToExcel();
  EXPECT_TRUE(request.Succeeded) << request.Title();
  // The workbooks are named by the field's value without the blanks that pad it to six characters.
  for (const char* name : {"TPE.xlsx", "KHH.xlsx"}) {
    spreadsheet::XlsxWorkbook workbook;
    ASSERT_TRUE(workbook.Open(out + name)) << name;
    std::vector<spreadsheet::XlsxRow> rows;
    ASSERT_TRUE(workbook.ReadSheet(0, rows));
    // TPE stands in two records and KHH in one. The counts equal the records, so no heading row
    // was written.
    EXPECT_EQ(rows.size(), std::string(name) == "TPE.xlsx" ? 2u : 1u) << name;
  }
}

}  // namespace
}  // namespace vyr
