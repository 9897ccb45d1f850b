// Printing the data files of chosen registry rows: the dialog sees the row's
// file as the current data file, read by the program's own reader, and the
// open data file is as before afterwards.
#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/tables/RegistryTables.h"
#include "editors/StarterWork.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/PrintFiles.h"
#include "filemgr/RegistryFilesFixture.h"
#include "filemgr/SumTotalFiles.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

constexpr int kPrintCustomerEntry = test::RegistryFilesTest::kCustomerEntry;

class PrintFilesTest : public test::RegistryFilesTest {
 protected:
  void SetUp() override {
    RegistryFilesTest::SetUp();
    hooks.Install(&FileMgrHooks::PrintForms, [this] {
      printed.push_back(Global.OpenDataFolder + Global.OpenDataName + " " + Global.WorkDataPath + " " +
                        ReadEntryFieldIn(Global.WorkDataPath, kPrintCustomerEntry));
    });
    hooks.Install(&FileMgrHooks::BatchPrintForms,
                  [this](const std::vector<std::string>& paths) { batch.push_back(paths); });
  }

  test::ScopedHooks hooks;
  std::vector<std::string> printed;
  std::vector<std::vector<std::string>> batch;
};

// Of two chosen rows one has no file: the other is read into the work
// folder Source and printed as the current data file, then put away.
TEST_F(PrintFilesTest, OneFileLeftIsReadAndPrintedAsTheCurrentFile) {
  AddRow("Gone", "");
  AddRow("A", "ACME");
  StandOnOpenFile();
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> selected = Marks(rows, {"A", "Gone"});
  const std::string a = selected.front();
  PrintSelectedDataFiles(rows, selected);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], files + "A.DBD " + Global.WorkSourcePath + " ACME");
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(selected, std::vector<std::string>{a});
  ExpectOpenFileKept();
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Global.WorkSourcePath + "Entry.DB")));
}

// The open data file prints from its own work folder, matched without
// regard to case and read from nowhere (its saved file here is unreadable).
TEST_F(PrintFilesTest, TheOpenFilePrintsInPlace) {
  AddRow("OPEN", "");
  WriteFile("files/OPEN.DBD", "not a data file");
  StandOnOpenFile();
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> none;
  PrintSelectedDataFiles(rows, none);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].rfind(files + "Open.DBD " + work, 0), 0u);
  EXPECT_TRUE(ui->Messages().empty());
  ExpectOpenFileKept();
}

TEST_F(PrintFilesTest, FailuresAreSaidAndChangeNothing) {
  AddRow("Bad", "");
  WriteFile("files/Bad.DBD", "not a data file");
  AddRow("Gone1", "");
  AddRow("Gone2", "");
  StandOnOpenFile();
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> bad = Marks(rows, {"Bad"});
  PrintSelectedDataFiles(rows, bad);
  // The reader says what it found wrong first.
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages().back().Text, files + "Bad.DBD\r\n" + "讀檔時發生錯誤 !");
  const std::size_t said = ui->Messages().size();
  std::vector<std::string> gone = Marks(rows, {"Gone1", "Gone2"});
  PrintSelectedDataFiles(rows, gone);
  ASSERT_EQ(ui->Messages().size(), said + 1);
  EXPECT_EQ(ui->Messages().back().Text, "找不到所選擇的資料檔 !");
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(batch.empty());
  ExpectOpenFileKept();
}

// Several files go to the batch-print dialog in the order chosen, without
// the missing one and without one another user holds read-only.
TEST_F(PrintFilesTest, SeveralFilesGoToTheBatchDialog) {
  for (const char* name : {"A", "B", "Locked"}) AddRow(name, "ACME");
  AddRow("Gone", "");
  std::filesystem::permissions(ToFsPath(files + "Locked.DBD"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  Global.CanntGetReadOnly = true;
  StandOnOpenFile();
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> selected = Marks(rows, {"B", "Gone", "Locked", "A"});
  PrintSelectedDataFiles(rows, selected);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0], (std::vector<std::string>{files + "B.DBD", files + "A.DBD"}));
  EXPECT_EQ(ui->Messages().size(), 1u);  // the read-only file
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(selected.size(), 1u);
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "A");
}

// Each file is output by its own list as the current data file, read from
// disk; a file without lines or unreadable is said, a missing one passed
// over, and a stopped output ends the run.
TEST_F(PrintFilesTest, BatchPrintOutputsEachFileByItsListUntilStopped) {
  AddRow("A", "ACME", "F1\r\nF2");
  AddRow("NoList", "ACME");
  AddRow("Gone", "", "F1");
  AddRow("Bad", "", "F1");
  WriteFile("files/Bad.DBD", "not a data file");
  AddRow("B", "BETA", "F3");
  AddRow("C", "CITY", "F1");
  StandOnOpenFile();
  std::vector<std::string> outputs;
  hooks.Install(&FileMgrHooks::BatchPrintOneFile,
                [&](const std::string& path, const std::vector<std::string>& lines) {
                  std::string line = path + " " + Global.WorkDataPath + " " +
                                     ReadEntryFieldIn(Global.WorkDataPath, kPrintCustomerEntry) + " " +
                                     Global.WorkFileSlots[0].Customer;
                  for (const std::string& form : lines) line += " " + form;
                  outputs.push_back(line);
                  return lines == std::vector<std::string>{"F3"};  // the user stops at B
                });
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> selected = Marks(rows, {"A", "NoList", "Gone", "Bad", "B", "C"});
  EXPECT_EQ(BatchPrintSelectedFiles(rows, selected), 2);
  const std::string source = Global.WorkSourcePath;
  EXPECT_EQ(outputs, (std::vector<std::string>{files + "A.DBD " + source + " ACME ACME F1 F2",
                                               files + "B.DBD " + source + " BETA BETA F3"}));
  std::vector<std::string> said;
  for (const auto& message : ui->Messages()) said.push_back(message.Text);
  ASSERT_GE(said.size(), 2u);  // the reader may say what it found wrong first
  EXPECT_EQ(said.front(), files + "NoList.DBD\r\n沒有設定批次列印 !");
  EXPECT_EQ(said.back(), files + "Bad.DBD\r\n讀檔沒有成功 !");
  ExpectOpenFileKept();
  EXPECT_EQ(Global.WorkFileSlots[0].Customer, "");
}

TEST_F(PrintFilesTest, BatchPrintOfTheOpenFileUsesItsWorkFolder) {
  AddRow("Open", "", "F1");
  WriteFile("files/Open.DBD", "not a data file");
  StandOnOpenFile();
  std::vector<std::string> outputs;
  hooks.Install(&FileMgrHooks::BatchPrintOneFile,
                [&](const std::string& path, const std::vector<std::string>&) {
                  outputs.push_back(path + " " + Global.WorkDataPath);
                  return false;
                });
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> none;
  EXPECT_EQ(BatchPrintSelectedFiles(rows, none), 1);
  EXPECT_EQ(outputs, std::vector<std::string>{files + "Open.DBD " + work});
  EXPECT_TRUE(ui->Messages().empty());
  ExpectOpenFileKept();
}

// The window's print button hands its chosen rows over and keeps one
// chosen afterwards.
TEST_F(PrintFilesTest, ThePrintButtonPrintsTheChosenRows) {
  for (const char* name : {"A", "B"}) AddRow(name, "ACME");
  StandOnOpenFile();
  ForgetFileMgrFilters();
  DetectRegistryColumns();
  Global.DatabaseMode = 2;
  Global.CanAgent = true;
  Global.OPName = "ANN";
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerFrm form(0);
  form.RefreshFileList();
  form.Grid()->SelectAllRows();
  form.findChild<QPushButton*>("PrintBBtn")->click();
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0], (std::vector<std::string>{files + "A.DBD", files + "B.DBD"}));
  EXPECT_EQ(form.Grid()->SelectedRows().size(), 1u);
}

// The sum total over chosen files: a stand-in sum marks each file's
// header with the passes and the file it ran as, so the files on disk show
// what was summed and saved.
class SumTotalFilesTest : public PrintFilesTest {
 protected:
  // The sums are saved by a user who may change data.
  void SetUp() override {
    PrintFilesTest::SetUp();
    Global.CanUpdate = true;
  }
  FolderItemSum MarkingSum() {
    return [this](const std::string& folder, int passes) {
      Table entry("Entry", folder);
      entry.Open();
      WriteEntryField(entry, kPrintCustomerEntry,
                      ReadEntryFieldIn(folder, kPrintCustomerEntry) + "+" + std::to_string(passes) + "@" +
                          Global.OpenDataName);
      ++sums;
    };
  }
  std::string SavedCustomer(const std::string& name) {
    const std::string folder = Folder() + "check/";
    std::filesystem::create_directories(ToFsPath(folder));
    ClearWorkFolder(folder);
    if (!MakeWorkTables(folder, false, false) ||
        !ReadDBDToFolder(files + name + ".DBD", folder, false, false))
      return "unreadable";
    return ReadEntryFieldIn(folder, kPrintCustomerEntry);
  }
  // The open file read into its work folder and edited there, not saved.
  void OpenWithEdits() {
    AddRow("Open", "OPEN");
    StandOnOpenFile();
    Global.DataFileReadOnly = false;
    Global.WorkFileSlots[0].ReadOnlySetting = false;
    Global.CanUpdate = true;
    std::filesystem::create_directories(ToFsPath(work));
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    ASSERT_TRUE(ReadDBDToFolder(files + "Open.DBD", work, false, false));
    Table entry("Entry", work);
    entry.Open();
    WriteEntryField(entry, kPrintCustomerEntry, "EDITED");
  }
  int sums = 0;
};

TEST_F(SumTotalFilesTest, EachFileIsSummedAndSavedAsTheCurrentFile) {
  AddRow("A", "ACME");
  AddRow("Gone", "");
  AddRow("Bad", "");
  WriteFile("files/Bad.DBD", "not a data file");
  AddRow("B", "BETA");
  StandOnOpenFile();
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> selected = Marks(rows, {"B", "Gone", "Bad", "A"});
  ui->Answer(mrOk);  // two passes
  EXPECT_EQ(FileToolSumTotalForm(rows, selected, MarkingSum()), 2);
  ExpectOpenFileKept();
  EXPECT_EQ(SavedCustomer("A"), "ACME+2@A.DBD");
  EXPECT_EQ(SavedCustomer("B"), "BETA+2@B.DBD");
  // The unreadable file stays as it was; the open one is not touched.
  std::ifstream bad(ToFsPath(files + "Bad.DBD"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), "not a data file");
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Global.WorkSourcePath + "Entry.DB")));

  ui->Answer(mrCancel);
  EXPECT_EQ(FileToolSumTotalForm(rows, selected, MarkingSum()), 0);
  EXPECT_EQ(sums, 2);
}

// The open file's unsaved edits are never dropped: the user saves them
// first, passes over the file, or stops.
TEST_F(SumTotalFilesTest, TheOpenFileWithUnsavedEditsAsks) {
  OpenWithEdits();
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> selected = Marks(rows, {"Open"});

  for (const int answer : {mrCancel, mrNo}) {
    ui->Answer(mrYes);  // one pass
    ui->Answer(answer);
    EXPECT_EQ(FileToolSumTotalForm(rows, selected, MarkingSum()), 0);
    EXPECT_EQ(ReadEntryFieldIn(work, kPrintCustomerEntry), "EDITED");
    EXPECT_EQ(SavedCustomer("Open"), "OPEN");
    EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  }

  ui->Answer(mrYes);
  ui->Answer(mrYes);  // save first
  EXPECT_EQ(FileToolSumTotalForm(rows, selected, MarkingSum()), 1);
  EXPECT_EQ(SavedCustomer("Open"), "EDITED+1@Open.DBD");
  // The work folder holds the summed file, which holds the edits.
  EXPECT_EQ(ReadEntryFieldIn(work, kPrintCustomerEntry), "EDITED+1@Open.DBD");
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_EQ(Global.WorkDataPath, work);
  EXPECT_EQ(Global.OpenDataName, "Open.DBD");
}

// Through the line-item editor's own headless sum on the starter master
// form: the file read from disk is summed and saved whole.
TEST_F(SumTotalFilesTest, TheItemSumRunsOnTheFileReadFromDisk) {
  test::BuildStarterImportWork(Folder() + "starter/");
  ASSERT_FALSE(HasFatalFailure());
  // Items with a description: rows holding only their numbers are not saved.
  test::AddStarterItems({"1", "2"}, "GOODS");
  ASSERT_TRUE(
      datasave::WriteDBDFile(Global.WorkDataPath, files + "S.DBD", false, false, false, false, false, false));
  AddRow("S", "");
  const auto itemRows = [this] {
    const std::string folder = Folder() + "check/";
    std::filesystem::create_directories(ToFsPath(folder));
    ClearWorkFolder(folder);
    EXPECT_TRUE(MakeWorkTables(folder, false, false));
    EXPECT_TRUE(ReadDBDToFolder(files + "S.DBD", folder, false, false));
    Table item("Item", folder);
    item.Open();
    return item.RecordCount();
  };
  const int before = itemRows();
  ASSERT_GE(before, 2);
  StandOnOpenFile();
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> selected = Marks(rows, {"S"});
  ui->Answer(mrYes);
  EXPECT_EQ(FileToolSumTotalForm(rows, selected), 1);
  ExpectOpenFileKept();
  // Summed and saved without a question, the items kept.
  EXPECT_EQ(itemRows(), before);
}

}  // namespace
}  // namespace vyr
