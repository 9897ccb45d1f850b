/*
 * Drives a registry row through the same three stages as the grid: the check before the post, the
 * post, and the work on the data file after it. The fixture keeps one row, one file on disk and
 * one open header in step, and a snapshot of the row tells the later stages what was changed.
 * Saves of the data file are caught by a hook that records the target path, so a test can tell
 * whether the open file was written, where, and how often. Questions are answered from a queue
 * filled beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/DataFileHooks.h"
#include "common/dates/DateFormats.h"
#include "common/db/TableRoutines.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/RowPosting.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/OtherFileSystem.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// The fixture assigns this number to role 23, and the date test reads the header entry back under
// it.
constexpr int kAppDateEntry = 10023;

// A registry row of a data file that is open in the editors: its header in
// the work folder, saves of the file counted.
class RowPostingTest : public test::MainDatabaseTest {
 protected:
  // The order matters: the globals, the file and the row are in place before the table is opened,
  // and the snapshot is taken last, from the row the cursor stands on.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.OPName = "ANN";
    Global.Roles.EY[23] = kAppDateEntry;
    files = Folder() + "files/";
    std::filesystem::create_directories(ToFsPath(files));
    Global.WorkDataPath = test::MakeHeaderWorkFolder(Folder());
    path = WriteData("Open1.DBD");
    Global.OpenDataFolder = files;
    Global.OpenDataName = "Open1.DBD";
    Global.OpenDataPath = path;
    // The first line holds the path of the open file. The rename test expects that line to change
    // and the two after it to stay.
    ASSERT_TRUE(WriteFileAtomically(Global.WorkDataPath + "DataName.SYS", path + "\r\nI\r\nmaster\r\n").Ok);
    // Takes the place of the real writer: the target is noted and success reported, so the bytes
    // on disk stay those of WriteData.
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [this](const std::string&, const std::string& target, bool, bool, bool, bool, bool, bool) {
                    saves.push_back(target);
                    return true;
                  });
    // The name is stored without its extension, so the row stands for files + "Open1.DBD", the
    // file written above.
    Query insert(MainDatabaseName());
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`, `Times`, `AppDate`) "
        "Values (:p, 'Open1', 'ANN', 'ACME', 3, :d)");
    insert.ParamByName("p").SetAsString(files);
    insert.ParamByName("d").SetValue(SQLDateText(EncodeDate(2026, 3, 1)));
    insert.ExecSQL();
    // ACME is registered so that edits of other fields raise no question about an unknown
    // customer.
    Query customer(MainDatabaseName());
    customer.SetSQL("Insert Into `Customer` (`Code`) Values ('ACME')");
    customer.ExecSQL();
    rows.Open();
    SnapshotFileMgrRow(rows, snapshot);
  }

  // The content carries the file's own name, which lets a test tell after a move or a refusal
  // whose bytes lie at a path.
  std::string WriteData(const std::string& name) {
    EXPECT_TRUE(WriteFileAtomically(files + name, "data of " + name).Ok);
    return files + name;
  }
  std::string Header(int entryNo) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    return entry.FindKey({Variant(static_cast<std::int64_t>(entryNo))}) ? entry.FieldByName("Data").AsString()
                                                                        : std::string("<none>");
  }
  // Posts an edit as the grid does: the check, the post, the work after it.
  bool PostEdit(const std::function<void()>& edit) {
    rows.Edit();
    edit();
    bool added = false;
    // A refused row is not posted; the window leaves it in edit, here it is
    // let go.
    if (!CheckFileMgrRowBeforePost(rows, snapshot, added)) {
      rows.Cancel();
      return false;
    }
    rows.Post();
    // Runs once the post has succeeded; a refused row returns earlier, so the file and the header
    // are left alone.
    FileToolFileManagerTableAfterPost(rows, snapshot);
    return true;
  }
  static std::string SQLDateText(TDateTime date) { return FormatDateTimeGeneral("yyyy-mm-dd", date); }

  test::ScopedHooks hooks;
  Table rows{"FileMgr"};
  FileMgrRowSnapshot snapshot;
  std::string files, path;
  std::vector<std::string> saves;
};

TEST_F(RowPostingTest, ADateEditClearsTimesAndWritesTheSpacedRocDateIntoTheOpenFile) {
  ASSERT_TRUE(PostEdit([&] { rows.FieldByName("AppDate").SetAsDateTime(EncodeDate(2026, 3, 5)); }));
  EXPECT_EQ(rows.FieldByName("Times").AsInteger(), 0);
  EXPECT_EQ(Header(kAppDateEntry), "^__  ^_  ^_\r\n115  03  05");
  // One edit gives exactly one save, and no message is shown for a plain date change.
  EXPECT_EQ(saves, std::vector<std::string>{path});
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(RowPostingTest, RenamingTheOpenFileMovesItAndRewritesItsPlace) {
  ASSERT_TRUE(PostEdit([&] { rows.FieldByName("FileName").SetAsString("Renamed"); }));
  const std::string renamed = files + "Renamed.DBD";
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(renamed)));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(path)));
  EXPECT_EQ(Global.OpenDataPath, renamed);
  std::string nameFile;
  ASSERT_TRUE(ReadWholeFile(Global.WorkDataPath + "DataName.SYS", nameFile));
  EXPECT_EQ(nameFile, renamed + "\r\nI\r\nmaster\r\n");
  // The save goes to the new path, so the globals must already name the renamed file when the
  // writer is called.
  EXPECT_EQ(saves, std::vector<std::string>{renamed});
}

TEST_F(RowPostingTest, RenamingOntoAnotherFileAsksAndNoKeepsEverything) {
  const std::string taken = WriteData("Taken.DBD");
  ui->Answer(mrNo);
  EXPECT_FALSE(PostEdit([&] { rows.FieldByName("FileName").SetAsString("Taken"); }));
  // PostEdit cancels the refused row, which brings the old name back. Both files keep their places
  // and nothing is saved.
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "Open1");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(taken, bytes));
  EXPECT_EQ(bytes, "data of Taken.DBD");
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(path)));
  EXPECT_TRUE(saves.empty());
}

TEST_F(RowPostingTest, AMoveThatFailsIsReportedAndTheRowKeepsItsPlace) {
  // The new folder holds a folder of the file's name, which nothing replaces.
  const std::string other = Folder() + "other/";
  std::filesystem::create_directories(ToFsPath(other + "Open1.DBD/inside"));
  // The result is not asserted, since what counts here is the state afterwards: the row, the file
  // and the message.
  PostEdit([&] { rows.FieldByName("FilePath").SetAsString(other); });
  EXPECT_EQ(rows.FieldByName("FilePath").AsString(), files);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(path)));
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_NE(ui->Messages().back().Text.find("無法移至"), std::string::npos);
  // A second table reads the stored row, so a path put back in the first cursor's buffer alone
  // would not pass.
  Table stored("FileMgr");
  stored.Open();
  EXPECT_EQ(stored.FieldByName("FilePath").AsString(), files);
}

TEST_F(RowPostingTest, AMoveToAnotherFileSystemReplacesTheAgreedFileOnlyOnceTheFileIsThere) {
  // The folder has to lie on another file system, where a plain rename cannot reach. A machine
  // that offers none skips the test and gives the reason.
  test::OtherFileSystemFolder other(FolderPath());
  if (other.Folder().empty()) GTEST_SKIP() << other.Reason();
  ASSERT_TRUE(WriteFileAtomically(other.Folder() + "Open1.DBD", "the file to replace").Ok);
  ui->Answer(mrYes);
  ASSERT_TRUE(PostEdit([&] { rows.FieldByName("FilePath").SetAsString(other.Folder()); }));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(other.Folder() + "Open1.DBD", bytes));
  // The old content at the target is gone and the moved bytes are there; the source is removed as
  // well, so the file exists once.
  EXPECT_EQ(bytes, "data of Open1.DBD");
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(path)));
  EXPECT_EQ(rows.FieldByName("FilePath").AsString(), other.Folder());
  for (const auto& message : ui->Messages()) EXPECT_EQ(message.Text.find("無法移至"), std::string::npos);
}

TEST_F(RowPostingTest, AnEmptyCustomerIsRefusedAndANewOneAddedOnYesToAll) {
  // Two blanks count as empty. The row is refused and goes back to ACME.
  EXPECT_FALSE(PostEdit([&] { rows.FieldByName("Customer").SetAsString("  "); }));
  EXPECT_EQ(rows.FieldByName("Customer").AsString(), "ACME");
  EXPECT_EQ(ui->Messages().back().Text, "客戶簡稱不可為空白 !");

  ui->Answer(mrYesToAll);
  EXPECT_TRUE(PostEdit([&] { rows.FieldByName("Customer").SetAsString("NEWCO"); }));
  // The count is taken after the first new customer. It must not grow for the second, because Yes
  // to All still holds, and the apostrophe in that name must survive the insert.
  const std::size_t asked = ui->Messages().size();
  EXPECT_TRUE(PostEdit([&] { rows.FieldByName("Customer").SetAsString("O'NEIL"); }));
  EXPECT_EQ(ui->Messages().size(), asked);
  Table customers("Customer");
  customers.Open();
  EXPECT_TRUE(customers.Locate("Code", {Variant(std::string("NEWCO"))}));
  EXPECT_TRUE(customers.Locate("Code", {Variant(std::string("O'NEIL"))}));
}

// A customer the user said No to becomes 未定 and is asked about again the
// next time it is typed; only Yes to All stops the question.
TEST_F(RowPostingTest, ACustomerSaidNoToIsAskedAboutAgain) {
  for (int round = 1; round <= 2; ++round) {
    ui->Answer(mrNo);
    EXPECT_TRUE(PostEdit([&] { rows.FieldByName("Customer").SetAsString("ZED"); }));
    ASSERT_EQ(ui->Messages().size(), static_cast<std::size_t>(round));
    // Searching backwards from position 0 matches only at the start, so this asks whether the
    // message begins with the typed name.
    EXPECT_EQ(ui->Messages().back().Text.rfind("[ZED]", 0), 0u);
    EXPECT_EQ(rows.FieldByName("Customer").AsString(), "未定"_b5);
  }
  Table customers("Customer");
  customers.Open();
  EXPECT_FALSE(customers.Locate("Code", {Variant(std::string("ZED"))}));
}

// The customer's short name (EY93) looks its firm up in the header's
// reference table: typed into the registry row, it brings the firm's name
// into the open data file too.
TEST_F(RowPostingTest, ANewCustomerBringsTheFieldsItLooksUpIntoTheHeader) {
  constexpr int kCustomerEntry = 10001, kFirmNameEntry = 10002;
  Global.Roles.EY[93] = kCustomerEntry;
  // The lookup is described by these master form tables, so they are created in the main work
  // folder before the edit is posted.
  for (const char* name : {"CB20", "CB21", "CB23"}) {
    Table table(name, Global.WorkMainPath);
    table.Definition = MasterFormTableDef(name);
    table.CreateTable();
  }
  Query customer(MainDatabaseName());
  customer.SetSQL("Insert Into `Customer` (`Code`) Values ('BETA')");
  customer.ExecSQL();
  TableDef firms;
  firms.Name = "FIRMS";
  firms.Field("Code", FieldKind::String, 12).Field("CName", FieldKind::String, 40).PrimaryKey("Code");
  FindDatabase("")->CreateTable(firms);
  {
    // The tables of this block are closed at its end, before the post reads them.
    Table table("FIRMS");
    table.Open();
    test::AppendRow(table, {{"Code", "BETA"}, {"CName", "貝塔公司"_b5}});
    // The customer's entry stands on the header form of the master form.
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    test::AppendRow(forms, {{"FormNo", 1}, {"FormName", "Header"}, {"MasterForm", true}});
    Table items("CB23", Global.WorkMainPath);
    items.Open();
    test::AppendRow(
        items,
        {{"FormNo", 1}, {"SEQ", 1}, {"EntryNo", kCustomerEntry}, {"EntryName", "Customer"}, {"Type", "E"}});
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    // The dictionary row ties the steps together: BETA is looked up in FIRMS by Code, and the
    // CName found there goes into entry 10002.
    test::AppendRow(dictionary, {{"EntryNo", kCustomerEntry},
                                 {"LookupMode", "X"},
                                 {"LookupTable", "FIRMS"},
                                 {"LookupField", "Code"},
                                 {"ListField1", "CName"},
                                 {"ListEntryNo1", kFirmNameEntry}});
  }
  ASSERT_TRUE(PostEdit([&] { rows.FieldByName("Customer").SetAsString("BETA"); }));
  EXPECT_EQ(Header(kCustomerEntry), "BETA");
  EXPECT_EQ(Header(kFirmNameEntry), "貝塔公司"_b5);
  // Two header entries were written, yet the file is saved once.
  EXPECT_EQ(saves, std::vector<std::string>{path});
}

}  // namespace
}  // namespace vyr
