// Chosen registry rows' data files exported, sent and batch-exported: the
// outputs read back by the program's own readers, failures said and never
// marked done, and the open data file as before afterwards.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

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
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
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
