// The export service over a small data file and catalogue: formats run by
// code (any case, the stored options ignored or applied), an unknown code,
// the old output deleted first, a group run, the catalogue upkeep and the
// output filtered by a workbook list.
#include "exchange/export/ExportService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/WorkTables.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "exchange/export/ExportListFilter.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/BiffWorkbook.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Drives the export service from stored formats to the files it writes. SetUp builds a work folder
// with one header entry, an output folder and a catalogue of two formats, SOTXT with stored
// options and PLAIN without. Most tests first call OpenExpMsg, which loads the format list, then
// either name a format by its code or set Kind, format and FileName on the service before
// ExportCommand. Results are checked in the bytes on disk, in what the service reports about its
// last run and in the messages collected by ui. The remaining tests cover catalogue changes and
// the filtering of a finished file by a list.
class ExportServiceTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder() + "work/";
    // The bare name and ExportPath below together give the proposed output name, out/A123.TXT,
    // that several tests expect.
    Global.OpenDataBareName = "A123";
    Global.Settings.Texts["ExportPath"] = Folder() + "out/";
    // Both folders have to exist before anything is created in them; CreateEntry puts its table
    // into the first one.
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    std::filesystem::create_directories(ToFsPath(Folder() + "out/"));
    CreateEntry(Global.WorkDataPath);
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant("ACME CO")}});
    db->CreateTable(*TableCatalogue().Find("ExpMsg"));
    db->CreateTable(*TableCatalogue().Find("ExpApp"));
    AddFormat("SOTXT", "TABText,UTF-8", "");
    AddFormat("PLAIN", "", "");
  }
  // A format of one record: "HDR" and header field 12 in ten characters.
  void AddFormat(const std::string& code, const std::string& options, const std::string& group) {
    Table formats("ExpMsg");
    formats.Open();
    AppendRow(formats, {{"Code", Variant(code)},
                        {"CName", Variant("format " + code)},
                        {"Kind", Variant(group)},
                        {"DTXName", Variant(options)}});
    Table fields("ExpApp");
    fields.Open();
    // The counter is raised inside the braces of the row. Braced lists are evaluated from left to
    // right, so CName already sees the new value: SEQ 10 goes with F10.
    int seq = 0;
    // The three rows are the fixed text, the header field and the end row that completes the
    // record. Only the first has a fixed text, so it alone gets a Width of 3.
    for (const auto& [attribute, type, number, length, fix] :
         {std::tuple{"X", " ", 0, 3, "HDR"}, std::tuple{"A", "E", 12, 10, ""},
          std::tuple{"E", " ", 0, 0, ""}})
      AppendRow(fields, {{"Code", Variant(code)},
                         {"SEQ", Variant(seq += 10)},
                         {"CName", Variant("F" + std::to_string(seq))},
                         {"Length", Variant(length)},
                         {"Attribute", Variant(std::string(attribute))},
                         {"FixString", Variant(std::string(fix))},
                         {"Type", Variant(std::string(type))},
                         {"FieldNo", Variant(number)},
                         {"Width", Variant(fix[0] ? 3 : 0)}});
  }
  std::string Bytes(const std::string& file) {
    std::string bytes;
    ReadWholeFile(file, bytes);
    return bytes;
  }
  // The code is bound as a parameter, so a code with a quote in it, such as PL'2, can be counted
  // as well.
  int FieldRows(const std::string& code) {
    Query query;
    query.SetSQL("SELECT COUNT(*) AS `N` FROM `ExpApp` WHERE `Code` = :code");
    query.ParamByName("code").SetAsString(code);
    query.Open();
    return static_cast<int>(query.FieldByName("N").AsInteger());
  }
  ExportService service;
};

TEST_F(ExportServiceTest, ExportByCodeWritesPlainTextWhateverTheFormatStores) {
  const std::string target = Folder() + "out/SO A123.TXT";
  WriteFile("out/SO A123.TXT", "stale output of an earlier run");
  service.OpenExpMsg(0);
  // The code matches any case; the old file goes without a question.
  ASSERT_TRUE(service.ExportByCode(false, false, false, false, false, "", target, "", "sotxt"));
  EXPECT_EQ(service.LastOutputFile(), target);
  // SOTXT stores TABText, yet there is no tab here: HDR is followed by ACME CO filled up to ten
  // characters. This call ignores the stored options.
  EXPECT_EQ(Bytes(target), "HDRACME CO   \r\n");
  // The page composer's call after an "SO" form printed runs the same way.
  const std::string printed = Folder() + "out/printed.TXT";
  EXPECT_TRUE(ExportFormatByCode("SOTXT", printed));
  EXPECT_EQ(Bytes(printed), "HDRACME CO   \r\n");
  EXPECT_FALSE(ExportFormatByCode("NOSUCH", Folder() + "out/none.TXT"));
  EXPECT_FALSE(LocalFileExists(Folder() + "out/none.TXT"));
  // This covers the unknown code above as well: it is reported by the return value alone, without
  // a message.
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(ExportServiceTest, AnUnknownCodeRunsNothingAndHandsNoFileBack) {
  service.OpenExpMsg(0);
  // An existing file is set as the current name, so a run that fell back to the selected format
  // would overwrite it and be noticed.
  service.FileName = WriteFile("out/old.TXT", "old");
  // The copy keeps the later check independent of what the calls do to service.FileName.
  const std::string name = service.FileName;
  EXPECT_FALSE(service.ExportByCode(false, false, false, false, false, "", "", "", "NOSUCH"));
  EXPECT_TRUE(service.LastOutputFile().empty());
  EXPECT_FALSE(service.RunExportCommandByCode(name, "NOSUCH"));
  EXPECT_TRUE(service.LastOutputFile().empty());
  EXPECT_EQ(Bytes(name), "old");
}

TEST_F(ExportServiceTest, AStaleOutputUnderTheProposedNameIsNeverHandedBack) {
  // The format names a conversion table that is gone: the run writes nothing.
  AddFormat("GONE", Folder() + "no such table.DTX", "");
  const std::string stale = WriteFile("out/A123.TXT", "an earlier run's output");
  service.OpenExpMsg(0);
  // With an empty file name the run uses the proposed one, out/A123.TXT, which is exactly where
  // the old file lies.
  EXPECT_FALSE(service.RunExportCommandByCode("", "GONE"));
  EXPECT_TRUE(service.LastOutputFile().empty());
  // The old file is removed even though the run then writes nothing, so nobody can take it for the
  // new output.
  EXPECT_FALSE(LocalFileExists(stale));
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], "沒有適當的匯出格式可以使用 !");
}

TEST_F(ExportServiceTest, ACommandByCodeRunsTheFormatByItsOwnKindAndOptions) {
  // A service nobody showed has no kind chosen: the format's own kind runs,
  // with its stored options (TAB and UTF-8).
  service.OpenExpMsg(0);
  const std::string target = Folder() + "out/tab.TXT";
  ASSERT_TRUE(service.RunExportCommandByCode(target, "SOTXT"));
  // Here the stored options do apply: a tab separates the fields and ACME CO is no longer filled
  // up to ten characters.
  EXPECT_EQ(Bytes(target), "HDR\tACME CO\r\n");
  // The run remembers the format and the folder.
  EXPECT_EQ(Global.Settings.Text("ExpAppStr"), "SOTXT");
}

TEST_F(ExportServiceTest, AGroupRunsEveryFormatOfItIntoItsOwnFile) {
  Query group;
  // There is no WHERE, so both formats join group G1. FileSpec takes the code, which gives each
  // format a file of its own; with one shared name the second would meet the first one's output.
  group.SetSQL("UPDATE `ExpMsg` SET `Kind` = 'G1', `FilePath` = :path, `FileSpec` = `Code`");
  group.ParamByName("path").SetAsString(Folder() + "out/");
  group.ExecSQL();
  service.OpenExpMsg(0);
  service.Kind = ExportKindChoice::Text;
  service.ChooseFormat(service.FindFormat("PLAIN"));
  const std::string first = service.FileName;
  service.ExportCommand(true);
  EXPECT_EQ(service.FilesExported(), 2);
  // The group run works through other file names, but the name shown for the chosen format must be
  // the same afterwards.
  EXPECT_EQ(service.FileName, first);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "共匯出 2 個檔案。");
}

TEST_F(ExportServiceTest, TheCatalogueKeepsCodesBoundAndFieldsWithTheirFormat) {
  ExportFormatRow row{"PL'2", "renamed", "", "", "", ""};
  // The second argument is the code the row had before. Changing the code has to take the three
  // field rows along, otherwise they would belong to no format.
  ASSERT_EQ(SaveExportFormatRow(row, "PLAIN"), FormatSaveResult::Saved);
  EXPECT_EQ(FieldRows("PLAIN"), 0);
  EXPECT_EQ(FieldRows("PL'2"), 3);
  row.Code = "SOTXT";
  // SOTXT already exists, so the rename is refused. PL'2 keeps its rows and can still be deleted
  // below.
  EXPECT_EQ(SaveExportFormatRow(row, "PL'2"), FormatSaveResult::DuplicateCode);
  // A row without a code is passed over with a result of its own, distinct from a duplicate.
  EXPECT_EQ(SaveExportFormatRow({"", "", "", "", "", ""}, ""), FormatSaveResult::Skipped);
  DeleteExportFormat("PL'2");
  EXPECT_EQ(FieldRows("PL'2"), 0);
  service.OpenExpMsg(0);
  // One entry is left: the deleted format is gone, and neither the refused nor the skipped save
  // has added anything.
  EXPECT_EQ(service.Items(), (std::vector<std::string>{"SOTXT  format SOTXT"}));
}

TEST_F(ExportServiceTest, TheRememberedFormatOrTheLastIsSelected) {
  service.OpenExpMsg(0);
  // With no format remembered the choice falls on SOTXT, which sorts after PLAIN although it was
  // added first.
  EXPECT_EQ(service.Current()->Code, "SOTXT");
  // The remembered code is written in small letters on purpose: it still finds PLAIN.
  Global.Settings.Texts["ExpAppStr"] = "plain";
  service.OpenExpMsg(0);
  EXPECT_EQ(service.Current()->Code, "PLAIN");
  // Without FilePath and FileSpec the name is the data file's in ExportPath.
  EXPECT_EQ(service.FileName, Folder() + "out/A123.TXT");
}

TEST(ExportListFilterTest, LinesStayWhenTheirKeysAreListed) {
  const std::vector<std::string> keys =
      ExportListKeys({"\"INV001\",\"2\"", "\"INV002\",\"0\"", "\"INV003\",\"x\"", "\"\",\"1\"",
                      "\"" + std::string(31, 'L') + "\",\"1\""});
  // A first column longer than 30 characters gives a key that never matches.
  ASSERT_EQ(keys.size(), 2u);
  // A key is the first column filled to 30 characters, followed by the number: 6 + 24 + 1 = 31
  // characters. The entries with number 0, with x and with an empty first column give no key.
  EXPECT_EQ(keys[0], "INV001" + std::string(24, ' ') + "2");
  const std::vector<std::string> lines = {"INV001    2     rest", "INV001    3     rest",
                                          "INV002    0     rest", "  INV001      2 padded"};
  // The second line has the right code but number 3, and the third has no key. The last one
  // matches although its 2 is the 15th character and not the 11th, so blanks around the values do
  // not count.
  EXPECT_EQ(FilterExportLines(lines, keys), (std::vector<std::string>{lines[0], lines[3]}));
}

TEST_F(ExportServiceTest, TheOutputIsFilteredByAWorkbookList) {
  std::filesystem::create_directories(ToFsPath(Folder() + "lists/"));
  const std::string output = WriteFile("out/refund.TXT", "INV001    2     keep\r\nINV009    1     drop\r\n");
  BiffSheet sheet{u"Sheet1", {}};
  // The list starts in the first row of the sheet, which shows that no heading row is skipped.
  sheet.Cells.push_back({0, 0, BiffCell::Text, u"INV001", 0});
  sheet.Cells.push_back({0, 1, BiffCell::Number, u"", 2});
  const std::string list = WriteFile("lists/refund list.xls", BuildBiffWorkbook({sheet}));
  ASSERT_TRUE(FilterExportByList(output, list));
  EXPECT_EQ(Bytes(output), "INV001    2     keep\r\n");
  EXPECT_EQ(Global.Settings.Text("TaxRefundExportPath"), Folder() + "lists/");
  // No converted copy of the workbook may stay behind in the user's folder.
  EXPECT_FALSE(LocalFileExists(Folder() + "lists/refund list.csv"));
  EXPECT_FALSE(FilterExportByList(output, WriteFile("lists/list.txt")));
  EXPECT_EQ(ui->Texts().back(), Big5ToUtf8(Folder()) + "lists/list.txt\r\n資料檔不是 Excel 檔 !");
}

// Saying No to the overwrite question is a stop: the old file keeps every
// byte, the workbook filter does not rewrite it, and the user hears that
// nothing was exported.
TEST_F(ExportServiceTest, ADeclinedOverwriteLeavesTheOldFileAndSaysNothingWasExported) {
  std::filesystem::create_directories(ToFsPath(Folder() + "lists/"));
  const std::string old = "INV001    2     first\r\nINV009    1     second\r\n";
  const std::string output = WriteFile("out/refund.TXT", old);
  BiffSheet sheet{u"Sheet1", {}};
  sheet.Cells.push_back({0, 0, BiffCell::Text, u"INV001", 0});
  sheet.Cells.push_back({0, 1, BiffCell::Number, u"", 2});
  const std::string list = WriteFile("lists/refund.xls", BuildBiffWorkbook({sheet}));
  // This setting makes PLAIN the format whose output goes on to the workbook filter, so the test
  // can show that the filter is not reached.
  Global.Settings.Texts["TaxRefundExportName"] = "PLAIN";
  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer(list); });
  service.OpenExpMsg(0);
  service.Kind = ExportKindChoice::Text;
  service.ChooseFormat(service.FindFormat("PLAIN"));
  // Choosing a format proposes a file name, so the test's own name is set after it.
  service.FileName = output;
  ui->Answer(mrNo);
  EXPECT_FALSE(service.ExportCommand(true));
  // The lambda holds list by reference and must be removed before list goes out of scope. The
  // check before this line is an EXPECT, which lets the test carry on to it after a failure.
  InstallOpenDialog(nullptr);
  // Had the filter run, the INV009 line would be missing, since the workbook lists only INV001.
  EXPECT_EQ(Bytes(output), old);
  // The overwrite question counts as the first text, and the notice that nothing was exported is
  // the second.
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], Big5ToUtf8(output) + "\r\n沒有產生要匯出的文字檔 !");
  EXPECT_EQ(service.FilesExported(), 0);
}

TEST_F(ExportServiceTest, TheCommandWithoutAFormatSaysToChooseOne) {
  // The table is emptied before OpenExpMsg, so the list it loads has no format that could be
  // selected.
  db->EmptyTable("ExpMsg");
  service.OpenExpMsg(0);
  service.Kind = ExportKindChoice::Text;
  EXPECT_FALSE(service.ExportCommand(true));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "請先在 [匯出格式] 選擇一個格式 !");
}

}  // namespace
}  // namespace vyr::test
