// Chosen registry rows' data files exported, sent and batch-exported: the
// outputs read back by the program's own readers, failures said and never
// marked done, and the open data file as before afterwards.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/printing/PageCounts.h"
#include "filemgr/BatchExport.h"
#include "filemgr/ExportFiles.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/RegistryFilesFixture.h"
#include "filemgr/SendFiles.h"
#include "filemgr/ui/ExportOneFormDataFrm.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/exchange/VYRText.h"
#include "formats/exchange/VYRXml.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/FormPickerGrids.h"
#include "print/office/ExcelExport.h"
#include "print/office/ExcelTemplateSheets.h"
#include "print/office/OfficeParts.h"
#include "support/BiffWorkbook.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

std::string Bytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

class ExportFilesTest : public test::RegistryFilesTest {
 protected:
  void SetUp() override {
    RegistryFilesTest::SetUp();
    for (const char* folder : {"sender/", "receiver/", "back/"})
      std::filesystem::create_directories(FolderPath() / folder);
    Global.WorkSenderPath = Folder() + "sender/";
    Global.WorkReceiverPath = Folder() + "receiver/";
  }
  void TearDown() override {
    InstallSaveDialog(nullptr);
    InstallPageComposerFactory(nullptr);
    RegistryFilesTest::TearDown();
  }

  // The customer of a data file, read by the program's reader.
  std::string CustomerOf(const std::string& path) {
    const std::string folder = Folder() + "check/";
    std::filesystem::create_directories(ToFsPath(folder));
    ClearWorkFolder(folder);
    EXPECT_TRUE(MakeWorkTables(folder, false, false));
    EXPECT_TRUE(ReadDBDToFolder(path, folder, false, false)) << path;
    return ReadEntryFieldIn(folder, kCustomerEntry);
  }
  // The last message as the program wrote it (Big5).
  std::string LastMessage() const {
    return ui->Messages().empty() ? "" : Utf8ToBig5(ui->Messages().back().Text);
  }
};

// Two files into one exchange file through the save dialog, read back by the
// program's readers into two data files; a missing third one is left out.
TEST_F(ExportFilesTest, SeveralFilesGoIntoOneExchangeFileThatReadsBack) {
  AddRow("A", "ACME");
  AddRow("B", "BOLT");
  AddRow("Gone", "");
  StandOnOpenFile();
  std::string proposed;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    proposed = request.FileName;
    return Folder() + "out/all.dat";
  });
  std::filesystem::create_directories(FolderPath() / "out");
  Table rows("FileMgr");
  rows.Open();
  for (const bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "VYRXML" : "VYRText");
    const std::string file = ExportSelectedAsExchangeFile(rows, Marks(rows, {"B", "Gone", "A"}), xml);
    EXPECT_EQ(proposed, xml ? "B.XML" : "B.TXT");
    ASSERT_EQ(file, Folder() + (xml ? "out/all.XML" : "out/all.TXT"));
    EXPECT_EQ(LastMessage(), "已成功匯出至：\r\n"_b5 + file);
    ExpectOpenFileKept();
    const std::string back = Folder() + (xml ? "xmlback/" : "textback/");
    std::filesystem::create_directories(ToFsPath(back));
    const bool read = xml ? exchange::ReadVYRXMLFile(file, "", false, false, back)
                          : exchange::ReadVYRTextFile(file, "", false, false, back);
    ASSERT_TRUE(read);
    EXPECT_EQ(CustomerOf(back + "A.DBD"), "ACME");
    EXPECT_EQ(CustomerOf(back + "B.DBD"), "BOLT");
    EXPECT_FALSE(std::filesystem::exists(ToFsPath(back + "Gone.DBD")));
    // The reader opens what it reads.
    StandOnOpenFile();
  }
  // The XML file is UTF-8 with one root closed at its end.
  const std::string xml = Bytes(Folder() + "out/all.XML");
  EXPECT_EQ(xml.find("<VYRDBDFiles>"), xml.rfind("<VYRDBDFiles>"));
  EXPECT_NE(xml.find("</VYRDBDFiles>"), std::string::npos);
}

// One row needs no dialog: beside its data file, or in the folder setting;
// nothing written (missing files, a cancelled dialog) says so.
TEST_F(ExportFilesTest, OneRowGoesBesideItsFileAndNothingWrittenIsSaid) {
  AddRow("A", "ACME");
  AddRow("Gone1", "");
  AddRow("Gone2", "");
  StandOnOpenFile();
  Table rows("FileMgr");
  rows.Open();
  EXPECT_EQ(ExportSelectedAsExchangeFile(rows, Marks(rows, {"A"}), false), files + "A.TXT");
  Global.Settings.Texts["VYRXMLFilePath"] = Folder() + "back/";
  EXPECT_EQ(ExportSelectedAsExchangeFile(rows, Marks(rows, {"A"}), true), Folder() + "back/A.XML");
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "back/A.XML")));

  InstallSaveDialog([&](const SaveDialogRequest&) { return Folder() + "out/none.TXT"; });
  EXPECT_EQ(ExportSelectedAsExchangeFile(rows, Marks(rows, {"Gone1", "Gone2"}), false), "");
  EXPECT_EQ(LastMessage(), "沒有匯出檔案 !"_b5);
  InstallSaveDialog(nullptr);
  EXPECT_EQ(ExportSelectedAsExchangeFile(rows, Marks(rows, {"A", "Gone1"}), false), "");
  EXPECT_EQ(LastMessage(), "沒有匯出檔案 !"_b5);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "out/none.TXT")));
  ExpectOpenFileKept();
}

// A save that fails is said, not reported as done.
TEST_F(ExportFilesTest, AFailedSaveIsSaid) {
  AddRow("A", "ACME");
  Table rows("FileMgr");
  rows.Open();
  Global.Settings.Texts["VYRTextFilePath"] = Folder() + "no/such/folder/";
  EXPECT_EQ(ExportSelectedAsExchangeFile(rows, Marks(rows, {"A"}), false), "");
  EXPECT_EQ(LastMessage().rfind("儲存 "_b5 + Folder() + "no/such/folder/A.TXT 時失敗 !"_b5, 0), 0u);
}

// The sender sees the row's file as the current data file in the work folder
// Sender; a place picked there hands the file back, and the open file is as
// before in every case.
TEST_F(ExportFilesTest, SendingStandsTheRowsFileInForTheOpenOne) {
  AddRow("A", "ACME");
  AddRow("B", "BOLT");
  AddRow("Gone", "");
  StandOnOpenFile();
  Global.XNoMap2Found = true;
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> seen;
  SenderPlace answer;
  const FileSenderFn sender = [&](const std::string& caption) {
    seen.push_back(caption + "|" + Global.OpenDataName + "|" +
                   ReadEntryFieldIn(Global.WorkDataPath, kCustomerEntry));
    EXPECT_EQ(Global.WorkDataPath, Global.WorkSenderPath);
    return answer;
  };
  const std::vector<std::string> marks = Marks(rows, {"A", "B"});
  rows.GotoBookmark(marks[1]);
  // Of two rows only the current one goes, once the user agrees.
  ui->Answer(mrCancel);
  EXPECT_TRUE(SendCurrentFileMessage(1, rows, marks, sender).File.empty());
  EXPECT_TRUE(seen.empty());
  ui->Answer(mrOk);
  EXPECT_TRUE(SendCurrentFileMessage(1, rows, marks, sender).File.empty());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "目前處理 [BOLT] 的 B 資料|B.DBD|BOLT"_b5);
  ExpectOpenFileKept();

  answer = {true, 0, 3, "F5", "X"};
  const SendOutcome picked = SendCurrentFileMessage(1, rows, {}, sender);
  EXPECT_EQ(picked.File, files + "B.DBD");
  EXPECT_EQ(picked.Place.ItemNo, 3);
  ExpectOpenFileKept();
  // A place-less close keeps nothing to go to.
  answer = {true, 0, 0, "", ""};
  EXPECT_TRUE(SendCurrentFileMessage(1, rows, {}, sender).File.empty());

  ASSERT_TRUE(rows.Locate("FileName", {Variant("Gone")}));
  EXPECT_TRUE(SendCurrentFileMessage(1, rows, {}, sender).File.empty());
  EXPECT_EQ(LastMessage(), "找不到資料檔 !\r\n"_b5 + files + "Gone.DBD");
  // A file the reader refuses never reaches the sender.
  WriteFile("files/Gone.DBD", "not a data file");
  const std::size_t before = seen.size();
  SendCurrentFileMessage(1, rows, {}, sender);
  EXPECT_EQ(seen.size(), before);
  ExpectOpenFileKept();
  // Without the field map nothing is sent at all.
  Global.XNoMap2Found = false;
  ASSERT_TRUE(rows.Locate("FileName", {Variant("A")}));
  SendCurrentFileMessage(1, rows, {}, sender);
  EXPECT_EQ(seen.size(), before);
}

TEST(BatchExportNames, PatternValuesCannotLeaveTheFolder) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"A1150001", "A1150001"}, {"../x", "x"},  {"a/b\\c", "abc"}, {"a*?<>|b", "ab"},
      {"..\\..\\etc", "etc"},   {"x..y", "xy"}, {"a.b", "a.b"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeExportFileName(c.name), c.safe) << c.name;
  // A Chinese character whose trail byte is "\" or "|" stays whole.
  EXPECT_EQ(SafeExportFileName("許功蓋"_b5), "許功蓋"_b5);
  EXPECT_EQ(FileTypeIndex("vyrxml"), kBatchExportVYRXML);
  EXPECT_EQ(FileTypeIndex("pdf"), kBatchExportPdf);
  EXPECT_EQ(FileTypeIndex("Word"), -1);
  // Two files whose pattern gives one name do not overwrite each other.
  std::set<std::string> taken{"/out/NONE.PDF", "/out/NONE-2.PDF"};
  EXPECT_EQ(OutputNameNotTaken("/out/A.PDF", taken), "/out/A.PDF");
  EXPECT_EQ(OutputNameNotTaken("/out/NONE.PDF", taken), "/out/NONE-3.PDF");
}

// A composer that writes its output kind into the file, or fails.
class FakeComposer : public PageComposer {
 public:
  explicit FakeComposer(bool works) : works_(works) {}
  bool ComposePages() override { return works_; }
  int PageCount() const override { return 1; }
  bool ExportPagesToFile(const std::string& file, int kind) override {
    return WriteFileAtomically(file, std::to_string(kind)).Ok;
  }

 private:
  bool works_;
};

// One output per data file and group row, named by each row's pattern;
// failures say why and give no output.
TEST_F(ExportFilesTest, BatchExportWritesOneFilePerRowByItsPattern) {
  AddRow("A", "ACME");
  AddRow("B", "BOLT");
  StandOnOpenFile();
  std::vector<PageComposerRequest> composed;
  InstallPageComposerFactory([&](const PageComposerRequest& request) {
    composed.push_back(request);
    return std::make_unique<FakeComposer>(request.FormNames.front() != "BROKEN");
  });
  const std::string out = Folder() + "out/";
  std::filesystem::create_directories(ToFsPath(out));
  ASSERT_TRUE(SaveFileSpecRow({"XML", "[檔案名稱]_X"_b5, out, "VYRXML", "", "0", "", "", "G1"}));
  ASSERT_TRUE(SaveFileSpecRow({"PDF", "[檔案名稱]_P"_b5, out, "PDF", "", "0", "", "", "G1"}));
  ASSERT_TRUE(SaveFileSpecRow({"TXT", "", out, "VYRTXT", "", "0", "", "", ""}));
  const std::vector<FileSpecRow> rows = ReadFileSpecRows();
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<FileSpecRow> group = RowsToExport(rows, "PDF");
  ASSERT_EQ(group.size(), 2u);
  EXPECT_EQ(group[0].Code, "PDF");  // key order
  BatchExportChoices choices;
  choices.FormName = "F1";
  choices.FolderMode = 0;
  for (const char* name : {"A", "B"})
    for (const FileSpecRow& row : group) {
      const BatchExportOutput output = ExportOneDataFile(files + name + ".DBD", row, choices);
      EXPECT_FALSE(output.File.empty()) << name << " " << row.Code;
    }
  for (const char* name : {"A_X.XML", "B_X.XML", "A_P.PDF", "B_P.PDF"})
    EXPECT_TRUE(std::filesystem::exists(ToFsPath(out + name))) << name;
  ASSERT_EQ(composed.size(), 2u);
  EXPECT_EQ(composed[0].DataFilePath, files + "A.DBD");
  EXPECT_EQ(Bytes(out + "A_P.PDF"), "8");
  ASSERT_TRUE(exchange::ReadVYRXMLFile(out + "B_X.XML", "", false, false, Folder() + "back/"));
  EXPECT_EQ(CustomerOf(Folder() + "back/B.DBD"), "BOLT");
  StandOnOpenFile();
  // Without a pattern the output takes the data file's name.
  ASSERT_EQ(rows[1].Code, "TXT");
  EXPECT_EQ(ExportOneDataFile(files + "A.DBD", rows[1], choices).File, out + "A.TXT");
  ExpectOpenFileKept();
  EXPECT_TRUE(ui->Messages().empty());

  const struct {
    const char* what;
    std::string dataFile;
    FileSpecRow row;
    std::string form;
    std::string said;
  } failures[] = {
      {"missing", files + "Gone.DBD", rows[2], "F1", "找不到 DBD 資料檔 ["_b5 + files + "Gone.DBD]。"_b5},
      {"dot-dot",
       files + "A.DBD",
       {"UP", "../[檔案名稱]"_b5, out, "VYRXML", "", "", "", "", ""},
       "F1",
       files + "A.DBD"},
      {"compose",
       files + "A.DBD",
       {"P2", "", out, "PDF", "", "", "", "", ""},
       "BROKEN",
       files + "A.DBD\r\n儲存 "_b5},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.what);
    choices.FormName = failure.form;
    const BatchExportOutput output = ExportOneDataFile(failure.dataFile, failure.row, choices);
    EXPECT_TRUE(output.File.empty());
    EXPECT_EQ(LastMessage().rfind(failure.said, 0), 0u) << Big5ToUtf8(LastMessage());
  }
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "A.XML")));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(files + "A.XML")));
  ExpectOpenFileKept();
}

// The window marks a line " - Ok" only when its output was written; the
// exchange kinds need no form.
TEST_F(ExportFilesTest, TheWindowMarksOnlyWrittenFilesDone) {
  AddRow("A", "ACME");
  StandOnOpenFile();
  const std::string out = Folder() + "out/";
  std::filesystem::create_directories(ToFsPath(out));
  ASSERT_TRUE(SaveFileSpecRow({"XML", "[檔案名稱]_X"_b5, out, "VYRXML", "", "0", "", "", ""}));
  TExportOneFormDataFrm form({files + "A.DBD", files + "Gone.DBD"});
  form.FileNameSpecCBox->setCurrentIndex(form.FileNameSpecCBox->findText("XML"));
  form.FileNameSpecCBoxClick();
  EXPECT_FALSE(form.FormNameCBox->isEnabled());
  EXPECT_TRUE(form.FixDirRBtn->isChecked());
  form.OkBtnClick();
  EXPECT_EQ(form.Lines(), (std::vector<std::string>{out + "A_X.XML - Ok", files + "Gone.DBD"}));
  EXPECT_EQ(LastMessage(), "找不到 DBD 資料檔 ["_b5 + files + "Gone.DBD]。"_b5);
  EXPECT_FALSE(form.OkBtn->isEnabled());
  ExpectOpenFileKept();
  // A composed kind without a form name runs nothing.
  TExportOneFormDataFrm composed({files + "A.DBD"});
  composed.FileTypeCBox->setCurrentIndex(kBatchExportPdf);
  composed.FileTypeCBoxClick();
  composed.FormNameCBox->setEditText({});
  composed.OkBtnClick();
  EXPECT_EQ(LastMessage(), "沒有設定表單名稱 !"_b5);
  EXPECT_EQ(composed.Lines(), std::vector<std::string>{files + "A.DBD"});
}

// A data file with body rows in Item: F1 the item marker, F2 and F3 texts.
void WriteItemsDataFile(const std::string& root, const std::string& path, const std::string& customer,
                        const std::vector<std::vector<std::string>>& rows) {
  {
    Table cb22("CB22", Global.WorkMainPath);
    cb22.Open();
    for (const auto& [number, length] : {std::pair{1, 4}, {2, 40}, {3, 20}}) {
      if (cb22.Locate("Type;FieldNo", {Variant("I"), Variant(number)})) continue;
      cb22.Append();
      cb22.FieldByName("Type").SetAsString("I");
      cb22.FieldByName("FieldNo").SetAsInteger(number);
      cb22.FieldByName("FieldName").SetAsString("F" + std::to_string(number));
      cb22.FieldByName("FieldLength").SetAsInteger(length);
      cb22.Post();
    }
  }
  const std::string folder = root + "items/";
  std::filesystem::create_directories(ToFsPath(folder));
  ClearWorkFolder(folder);
  ASSERT_TRUE(MakeWorkTables(folder, false, false));
  {
    Table entry("Entry", folder);
    entry.Open();
    ASSERT_TRUE(WriteEntryField(entry, test::RegistryFilesTest::kCustomerEntry, customer));
    Table item("Item", folder);
    item.Open();
    for (const auto& row : rows) {
      item.Append();
      for (std::size_t i = 0; i < row.size(); ++i)
        item.FieldByName("F" + std::to_string(i + 1)).SetAsString(row[i]);
      item.Post();
    }
  }
  ASSERT_TRUE(datasave::WriteDBDFile(folder, path, false, false, false, false, false, false));
}

// The Excel template kind fills a copy of the template's sheet: the token
// row once per item, the later items written directly below with the
// template's look over what the template has there, other sheets of the
// output kept.
TEST_F(ExportFilesTest, ExcelTemplateRowsRepeatPerItemWithTheTemplatesLook) {
  WriteItemsDataFile(
      Folder(), files + "A.DBD", "ACME",
      {{"1", "apple", "1234.5"}, {"", "red"}, {"S", "skip me"}, {"2", "pear", "7"}, {"T"}, {"3", "never"}});
  StandOnOpenFile();
  ExcelCellFormat boxed;
  boxed.BorderBottom = "thin";
  boxed.Pattern = "solid";
  boxed.FillColor = 0xCCFFCC;
  ExcelCellFormat bold;
  bold.Bold = true;
  ExcelSheet inv;
  inv.Name = "INV";
  inv.Rows[1][1] = {"Invoice", false, 0, false, {}, bold, {}, {}};
  inv.Rows[2][1] = {"[2]", false, 0, false, {}, boxed, {}, {}};
  inv.Rows[2][2] = {"[3.VCOMMA.2]", false, 0, false, {}, boxed, {}, {}};
  inv.Rows[2][3].Text = "<DETAILNO>";
  inv.Rows[2][4].Text = "<" + std::to_string(kCustomerEntry) + ">";
  inv.Rows[2][5].Format = boxed;  // a look without a value
  inv.Rows[3][1].Text = "Total";
  inv.LastRow = 3;
  inv.LastColumn = 5;
  inv.Merges = {{1, 1, 1, 4}, {3, 1, 3, 2}};
  inv.ColumnWidths[1] = 25;
  // A logo above the item block and a signature below it stay where they
  // are; the second item is written over the total row.
  const ExcelPicture logo{1, 5, 4, 2, 60, 30, test::PngImage(30, 15, Qt::red), "logo"};
  const ExcelPicture signature{3, 3, 0, 0, 40, 20, test::PngImage(40, 20, Qt::blue), "sign"};
  inv.Pictures = {logo, signature};
  ExcelSheet other;
  other.Name = "PACK";
  other.Rows[1][1].Text = "[2]";
  ASSERT_TRUE(WriteExcelSheets(Global.DatabasePath + "TPL.XLSX", {other, inv}));
  const std::string out = Folder() + "out/";
  std::filesystem::create_directories(ToFsPath(out));
  ExcelSheet notes;
  notes.Name = "NOTES";
  notes.Rows[1][1].Text = "kept";
  ASSERT_TRUE(WriteExcelSheets(out + "A.XLSX", {notes}));

  const FileSpecRow row{"XL", "", out, "ExcelDB", "", "0", "", "tpl / inv", ""};
  BatchExportChoices choices;
  choices.FolderMode = 0;
  const BatchExportOutput output = ExportOneDataFile(files + "A.DBD", row, choices);
  EXPECT_TRUE(ui->Messages().empty()) << Big5ToUtf8(LastMessage());
  ASSERT_EQ(output.File, out + "A.XLSX");
  ExpectOpenFileKept();
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(output.File, written));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].Name, "NOTES");
  const ExcelSheet& sheet = written[1];
  const auto text = [&](int r, int c) {
    const ExcelCell* cell = sheet.Find(r, c);
    return !cell ? std::string("(none)") : cell->IsNumber ? "n" + std::to_string(cell->Number) : cell->Text;
  };
  EXPECT_EQ(text(1, 1), "Invoice");
  EXPECT_EQ(std::vector<std::string>({text(2, 1), text(2, 2), text(2, 3), text(2, 4)}),
            std::vector<std::string>({"APPLE\nRED", "1,234.50", "1", "ACME"}));
  EXPECT_EQ(std::vector<std::string>({text(3, 1), text(3, 2), text(3, 3), text(3, 4)}),
            std::vector<std::string>({"PEAR", "7.00", "2", "ACME"}));
  EXPECT_EQ(text(4, 1), "(none)");
  for (int r : {2, 3}) {
    SCOPED_TRACE(r);
    ExcelCellFormat expected = boxed;
    expected.Vertical = "top";
    EXPECT_EQ(sheet.Find(r, 2)->Format, expected);
    ASSERT_NE(sheet.Find(r, 5), nullptr);
    EXPECT_EQ(sheet.Find(r, 5)->Format, expected);
  }
  EXPECT_TRUE(sheet.Find(2, 1)->Format.Wrap);
  EXPECT_TRUE(sheet.Find(1, 1)->Format.Bold);
  EXPECT_EQ(sheet.Merges, (std::vector<ExcelMerge>{{1, 1, 1, 4}, {3, 1, 3, 2}}));
  EXPECT_NEAR(sheet.ColumnWidths.at(1), 25, 0.01);
  EXPECT_EQ(sheet.Pictures, (std::vector<ExcelPicture>{logo, signature}));

  // A template text without "/" writes nothing and says nothing; a missing
  // template is named.
  EXPECT_TRUE(ExportOneDataFile(files + "A.DBD",
                                {"XL", "[檔案名稱]_2"_b5, out, "ExcelDB", "", "0", "", "TPL", ""}, choices)
                  .File.empty());
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_TRUE(
      ExportOneDataFile(files + "A.DBD", {"XL", "", out, "ExcelDB", "", "0", "", "GONE/INV", ""}, choices)
          .File.empty());
  EXPECT_EQ(LastMessage(), "找不到 "_b5 + Global.DatabasePath + "GONE.XLS");
  ExpectOpenFileKept();
}

// A group run from the window: the Excel database rows that give one output
// name fill the sheets of one workbook, and a composed row prints the
// background as the window's box says, whatever its own flag.
TEST_F(ExportFilesTest, AGroupRunFillsOneWorkbookAndFollowsTheBackgroundBox) {
  WriteItemsDataFile(Folder(), files + "A.DBD", "ACME", {{"1", "apple", "1"}});
  StandOnOpenFile();
  ExcelSheet inv;
  inv.Name = "INV";
  inv.Rows[1][1].Text = "[2]";
  inv.LastRow = inv.LastColumn = 1;
  ExcelSheet pack = inv;
  pack.Name = "PACK";
  ASSERT_TRUE(WriteExcelSheets(Global.DatabasePath + "TPL.XLSX", {inv, pack}));
  std::vector<PageComposerRequest> composed;
  InstallPageComposerFactory([&](const PageComposerRequest& request) {
    composed.push_back(request);
    return std::make_unique<FakeComposer>(true);
  });
  const std::string out = Folder() + "out/";
  std::filesystem::create_directories(ToFsPath(out));
  ASSERT_TRUE(SaveFileSpecRow({"P1", "", out, "PDF", "", "0", "N", "", "G"}));
  ASSERT_TRUE(SaveFileSpecRow({"X1", "", out, "ExcelDB", "", "0", "", "TPL/INV", "G"}));
  ASSERT_TRUE(SaveFileSpecRow({"X2", "", out, "ExcelDB", "", "0", "", "TPL/PACK", "G"}));
  TExportOneFormDataFrm form({files + "A.DBD"});
  form.FileNameSpecCBox->setCurrentIndex(form.FileNameSpecCBox->findText("X1"));
  form.FileNameSpecCBoxClick();
  form.BackgroundCBox->setChecked(true);
  form.OkBtnClick();
  ASSERT_EQ(composed.size(), 1u);
  EXPECT_TRUE(composed[0].BackgroundPicture);
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(out + "A.XLSX", written));
  std::vector<std::string> names;
  for (const ExcelSheet& sheet : written) names.push_back(sheet.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"INV", "PACK"}));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(out + "A-2.XLSX")));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(out + "A.PDF")));
}

// The template sheet's print area, its view and the formats of whole
// columns and rows come with it into the output; the copy replaces a sheet
// of its name among others and comes last.
TEST_F(ExportFilesTest, AnExcelTemplateKeepsItsPrintAreaViewAndColumnFormats) {
  WriteItemsDataFile(Folder(), files + "A.DBD", "ACME", {{"1", "apple", "1"}, {"2", "pear", "2"}});
  StandOnOpenFile();
  ExcelCellFormat bold;
  bold.Bold = true;
  ExcelCellFormat filled;
  filled.Pattern = "solid";
  filled.FillColor = 0xFFFF00;
  ExcelSheet inv;
  inv.Name = "INV";
  inv.Rows[1][1].Text = "Title";
  inv.Rows[2][1].Text = "[2]";
  inv.Rows[2][2].Text = "[3]";
  inv.Rows[3][1].Text = "Total";
  inv.LastRow = 3;
  inv.LastColumn = 2;
  inv.PageSetup.Present = true;
  inv.PageSetup.PrintAreas = {{1, 1, 3, 2}, {5, 1, 6, 2}};
  inv.View.Zoom = 85;
  inv.View.HideGridlines = true;
  inv.View.FrozenRows = 1;
  inv.ColumnFormats[2] = bold;
  inv.RowFormats[3] = filled;
  ASSERT_TRUE(WriteExcelSheets(Global.DatabasePath + "TPL.XLSX", {inv}));
  const std::string out = Folder() + "out/";
  std::filesystem::create_directories(ToFsPath(out));
  ExcelSheet old, notes;
  old.Name = "INV";
  notes.Name = "NOTES";
  ASSERT_TRUE(WriteExcelSheets(out + "A.XLSX", {old, notes}));
  BatchExportChoices choices;
  choices.FolderMode = 0;
  const BatchExportOutput output =
      ExportOneDataFile(files + "A.DBD", {"XL", "", out, "ExcelDB", "", "0", "", "TPL/INV", ""}, choices);
  ASSERT_EQ(output.File, out + "A.XLSX");
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(output.File, written));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].Name, "NOTES");
  const ExcelSheet& sheet = written[1];
  EXPECT_EQ(sheet.Name, "INV");
  // Two items, the second over the total row: every print area, the rows'
  // formats where they were.
  EXPECT_EQ(sheet.PageSetup.PrintAreas, inv.PageSetup.PrintAreas);
  EXPECT_EQ(sheet.View, inv.View);
  ASSERT_TRUE(sheet.ColumnFormats.contains(2));
  EXPECT_TRUE(sheet.ColumnFormats.at(2).Bold);
  ASSERT_TRUE(sheet.RowFormats.contains(3));
  EXPECT_EQ(sheet.RowFormats.at(3).FillColor, 0xFFFF00);
}

// An old .XLS template gives the output its look too: fonts, borders and
// fills of its cells, merged ranges, column widths, row heights and how the
// sheet prints.
TEST_F(ExportFilesTest, AnOldXlsTemplateKeepsItsLook) {
  WriteItemsDataFile(Folder(), files + "A.DBD", "ACME", {{"1", "apple", "1234.5"}, {"2", "pear", "7"}});
  StandOnOpenFile();
  const auto word = [](unsigned value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
  };
  const auto dword = [&word](std::uint32_t value) { return word(value & 0xFFFF) + word(value >> 16); };
  const auto real = [](double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
  };
  // A bold font (the sixth written, number 6), and two cell formats: 17 with
  // it, 18 with a thin bottom border and a solid light green fill.
  std::string font = word(240) + word(0) + word(0x7FFF) + word(700) + word(0) + std::string(4, '\0');
  font += std::string{5, '\0'} + "Arial";
  const auto xf = [&](unsigned fontNo, std::uint32_t lines, std::uint32_t more, unsigned fill) {
    return word(fontNo) + word(0) + word(0x0001) + std::string{'\x20', '\0', '\0', '\0'} + dword(lines) +
           dword(more) + word(fill);
  };
  // The sheet's built-in names: two print areas (A1:B3 and D5:E6) and its
  // first row printed on every page.
  const auto area = [&](unsigned r1, unsigned r2, unsigned c1, unsigned c2) {
    return std::string(1, '\x3B') + word(0) + word(r1) + word(r2) + word(c1) + word(c2);
  };
  const auto name = [&](char code, const std::string& formula) {
    return test::BiffRecord(0x0018, word(0x0020) + std::string{'\0', '\1'} + word(formula.size()) + word(0) +
                                        word(1) + std::string(4, '\0') + std::string{'\0', code} + formula);
  };
  const std::string areas = area(0, 2, 0, 1) + area(4, 5, 3, 4) + '\x10';
  const std::string globals =
      test::BiffRecord(0x0031, font) + test::BiffRecord(0x00E0, xf(6, 0, 0, 0)) +
      test::BiffRecord(0x00E0, xf(0, 0x1000, 0x04000000u | (8u << 7), 42 | (65 << 7))) +
      name('\x06', '\x29' + word(areas.size()) + areas) + name('\x07', area(0, 0, 0, 255));
  // Column B and row 6 formatted as wholes; no gridlines, the first row
  // frozen, shown at 3/2.
  std::string records =
      test::BiffRecord(0x007D, word(0) + word(0) + word(25 * 256) + word(15) + word(0) + word(0));
  records += test::BiffRecord(0x007D, word(1) + word(1) + word(12 * 256) + word(18) + word(0) + word(0));
  records += test::BiffRecord(
      0x0208, word(0) + word(0) + word(4) + word(30 * 20) + word(0) + word(0) + word(0x40) + word(15));
  records += test::BiffRecord(
      0x0208, word(5) + word(0) + word(4) + word(255) + word(0) + word(0) + word(0x80) + word(17));
  records += test::BiffRecord(0x023E, word(0x0008 | 0x0010 | 0x0004) + std::string(16, '\0'));
  records += test::BiffRecord(0x00A0, word(3) + word(2));
  records += test::BiffRecord(0x0041, word(0) + word(1) + word(1) + word(0) + word(2));
  records += test::BiffRecord(0x00A1, word(9) + word(100) + word(1) + word(1) + word(1) + word(0) +
                                          word(600) + word(600) + real(0.4) + real(0.5) + word(1));
  records += test::BiffRecord(0x0026, real(1.0));
  records += test::BiffRecord(0x00E5, word(1) + word(0) + word(0) + word(0) + word(3));
  using test::BiffCell;
  test::BiffSheet inv{u"INV",
                      {{0, 0, BiffCell::Text, u"Invoice", 0, 17},
                       {1, 0, BiffCell::Text, u"[2]", 0, 18},
                       {1, 1, BiffCell::Text, u"[3.VCOMMA.2]", 0, 18},
                       {2, 0, BiffCell::Text, u"Total", 0}},
                      records};
  std::filesystem::copy_file(ToFsPath(WriteFile("TPL.XLS", test::BuildBiffWorkbook({inv}, globals))),
                             ToFsPath(Global.DatabasePath + "TPL.XLS"));
  // The template as read: its row height too, which the export then lets
  // follow what the rows hold.
  std::vector<ExcelSheet> read;
  std::string found;
  bool legacy = false;
  ASSERT_TRUE(ReadExcelTemplate(Global.DatabasePath + "TPL.XLS", read, found, legacy));
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0].RowHeights.count(1), 1u);
  EXPECT_NEAR(read[0].RowHeights.at(1), 30, 0.01);
  EXPECT_EQ(read[0].Find(2, 1)->Format.Horizontal, "");
  EXPECT_TRUE(read[0].PageSetup.Present);
  const std::string out = Folder() + "out/";
  std::filesystem::create_directories(ToFsPath(out));
  BatchExportChoices choices;
  choices.FolderMode = 0;
  const BatchExportOutput output =
      ExportOneDataFile(files + "A.DBD", {"XL", "", out, "ExcelDB", "", "0", "", "tpl/INV", ""}, choices);
  EXPECT_TRUE(ui->Messages().empty()) << Big5ToUtf8(LastMessage());
  ASSERT_FALSE(output.File.empty());
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(output.File, written));
  ASSERT_EQ(written.size(), 1u);
  const ExcelSheet& sheet = written[0];
  ASSERT_NE(sheet.Find(1, 1), nullptr);
  EXPECT_EQ(sheet.Find(1, 1)->Text, "Invoice");
  EXPECT_TRUE(sheet.Find(1, 1)->Format.Bold);
  EXPECT_EQ(sheet.Find(1, 1)->Format.FontSize, 12);
  for (int r : {2, 3}) {
    SCOPED_TRACE(r);
    ASSERT_NE(sheet.Find(r, 2), nullptr);
    EXPECT_EQ(sheet.Find(r, 2)->Format.BorderBottom, "thin");
    EXPECT_EQ(sheet.Find(r, 2)->Format.Pattern, "solid");
    EXPECT_EQ(sheet.Find(r, 2)->Format.FillColor, 0xCCFFCC);
  }
  EXPECT_EQ(sheet.Find(3, 2)->Text, "7.00");
  EXPECT_EQ(sheet.Merges, (std::vector<ExcelMerge>{{1, 1, 1, 4}}));
  ASSERT_EQ(sheet.ColumnWidths.count(1), 1u);
  EXPECT_NEAR(sheet.ColumnWidths.at(1), 25, 0.01);
  EXPECT_TRUE(sheet.PageSetup.Landscape);
  EXPECT_EQ(sheet.PageSetup.PaperSize, 9);
  EXPECT_NEAR(sheet.PageSetup.Left, 1.0, 0.001);
  EXPECT_EQ(sheet.PageSetup.PrintAreas, (std::vector<ExcelMerge>{{1, 1, 3, 2}, {5, 4, 6, 5}}));
  EXPECT_EQ(std::pair(sheet.PageSetup.TitleFirstRow, sheet.PageSetup.TitleLastRow), std::pair(1, 1));
  ASSERT_TRUE(sheet.ColumnFormats.contains(2));
  EXPECT_EQ(sheet.ColumnFormats.at(2).FillColor, 0xCCFFCC);
  ASSERT_TRUE(sheet.RowFormats.contains(6));
  EXPECT_TRUE(sheet.RowFormats.at(6).Bold);
  EXPECT_EQ(sheet.View, (ExcelSheetView{150, true, false, false, 1, 0}));
  ExpectOpenFileKept();
}

// The form picker of the window puts the picked master form, or a sub-form
// of its library, into the form box with its description.
TEST_F(ExportFilesTest, TheFormPickerFillsTheFormBoxWithAFormOrSubForm) {
  Global.MasterFormFolder = Folder() + "main/";
  Global.WorkLibraryPath = Folder() + "libwork/";
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    for (const auto& [no, name, library] : {std::tuple{1, "INV", ""}, std::tuple{2, "PACK", "EXTRA"}}) {
      forms.Append();
      forms.FieldByName("FormNo").SetAsInteger(no);
      forms.FieldByName("FormName").SetAsString(name);
      forms.FieldByName("FormDesc").SetAsString("發票"_b5 + name);
      forms.FieldByName("LibraryName").SetAsString(library);
      forms.FieldByName("PrintForm").SetAsBoolean(true);
      forms.Post();
    }
  }
  const std::string library = Folder() + "library/";
  std::filesystem::create_directories(ToFsPath(library));
  CreateDBLTables(library);
  {
    Table subForms("CB20L", library);
    subForms.Open();
    subForms.Append();
    subForms.FieldByName("FormName").SetAsString("PL1");
    subForms.FieldByName("FormNo").SetAsInteger(1);
    subForms.FieldByName("FormDesc").SetAsString("裝箱"_b5);
    subForms.FieldByName("PrintForm").SetAsBoolean(true);
    subForms.Post();
  }
  Global.LibraryFileDate = Global.LibraryFormatDate;
  ASSERT_TRUE(SaveDBLFile(library, Global.MasterFormFolder + "EXTRA.DBL"));
  Global.WorkFormNo = 1;

  TExportOneFormDataFrm form({files + "A.DBD"});
  form.show();
  form.SelectFormSBtnClick();
  ASSERT_TRUE(form.TablePanel->isVisible());
  emit form.TablePanel->FormDBGrid->cellDoubleClicked(0, 0);
  EXPECT_EQ(Big5FromQt(form.FormNameCBox->currentText()), "INV 發票INV"_b5);
  EXPECT_FALSE(form.TablePanel->isVisible());
  // PACK draws on its library: its sub-form is picked from the lower grid.
  form.SelectFormSBtnClick();
  form.TablePanel->FormDBGrid->setCurrentCell(1, 0);
  ASSERT_TRUE(form.TablePanel->SubFormDBGrid->isVisible());
  form.TablePanel->SetSource(true);
  form.PickForm();
  EXPECT_EQ(Big5FromQt(form.FormNameCBox->currentText()), "PACK.PL1 裝箱"_b5);
  // The exchange kinds take no form: the picker closes and cannot open.
  form.SelectFormSBtnClick();
  form.FileTypeCBox->setCurrentIndex(kBatchExportVYRXML);
  form.FileTypeCBoxClick();
  EXPECT_FALSE(form.TablePanel->isVisible());
  EXPECT_FALSE(form.SelectFormSBtn->isEnabled());
}

// The name-format editor's navigator: moves between rows, adds one,
// stores the rows, and drops what was typed since the last store.
TEST_F(ExportFilesTest, TheNameFormatEditorsNavigatorStoresOrDropsTheRows) {
  ASSERT_TRUE(EnsureFileSpecTable());
  ASSERT_TRUE(SaveFileSpecRow({"A", "", "", "PDF", "", "0", "Y", "", ""}));
  ASSERT_TRUE(SaveFileSpecRow({"B", "", "", "VYRXML", "", "1", "N", "", ""}));
  TSetFileSpecFrm form;
  QTableWidget* grid = form.FileSpecGrid;
  const auto press = [&form](const char* name) { form.findChild<QToolButton*>(name)->click(); };
  press("NavLast");
  EXPECT_EQ(grid->currentRow(), 1);
  press("NavFirst");
  EXPECT_EQ(grid->currentRow(), 0);
  grid->item(0, 1)->setText("[檔案名稱]");
  press("NavCancel");
  EXPECT_EQ(grid->item(0, 1)->text(), "");
  EXPECT_EQ(ReadFileSpecRows()[0].Pattern, "");
  grid->item(0, 1)->setText("[檔案名稱]");
  press("NavPost");
  EXPECT_EQ(ReadFileSpecRows()[0].Pattern, "[檔案名稱]"_b5);
  press("NavInsert");
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(form.findChild<QToolButton*>("NavLast")->toolTip(), QString::fromUtf8("至尾筆"));
  // A code added here prints its background until the user says otherwise.
  grid->item(2, 0)->setText("C");
  press("NavPost");
  ASSERT_EQ(ReadFileSpecRows().size(), 3u);
  EXPECT_EQ(ReadFileSpecRows()[2].IncludeImage, "T");
}

class FileSpecTableTest : public test::DbEngineTest {};

// The table is made on either engine where it is missing, and keeps rows.
TEST_P(FileSpecTableTest, IsMadeWhereMissingAndKeepsRows) {
  ASSERT_FALSE(db->TableExists("FileSpec"));
  ASSERT_TRUE(EnsureFileSpecTable());
  ASSERT_TRUE(SaveFileSpecRow({"B", "[報單號碼]"_b5, "/tmp/", "PDF", "F1 表單"_b5, "0", "Y", "", "G"}));
  ASSERT_TRUE(SaveFileSpecRow({"A", "", "", "VYRXML", "", "1", "N", "", ""}));
  ASSERT_TRUE(SaveFileSpecRow({"B", "x", "/tmp/", "PDF", "", "2", "N", "", ""}));
  const std::vector<FileSpecRow> rows = ReadFileSpecRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Code, "A");
  EXPECT_EQ(rows[1].Pattern, "x");
  EXPECT_EQ(rows[1].Mode, "2");
  EXPECT_TRUE(DeleteFileSpecRow("A"));
  EXPECT_EQ(ReadFileSpecRows().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, FileSpecTableTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
