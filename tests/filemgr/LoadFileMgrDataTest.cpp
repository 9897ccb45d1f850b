// The registry's fill-in run: rows of each scope read again from their data
// files, values moved into EDIBase and copied back into the data files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DataFileBytes.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/LoadFileMgrData.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "filemgr/ui/LoadFileMgrDataFrm.h"
#include "formats/datafile/WorkTables.h"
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
using test::DataFileBytes;

constexpr int kCustomerEntry = 10093, kOrderNoEntry = 10161;

class LoadFileMgrDataTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.Roles.EY[93] = kCustomerEntry;
    Global.Roles.EZ[61] = kOrderNoEntry;
    Global.OPName = "ANN";
    files = Folder() + "files/";
    std::filesystem::create_directories(ToFsPath(files));
  }
  void TearDown() override {
    test::ResetDataFileServices();
    MainDatabaseTest::TearDown();
  }

  // A registry row; with a customer for its file, the file is written
  // holding that customer and two items.
  void AddRow(const std::string& name, const std::string& ieType, const std::string& fileCustomer) {
    if (!fileCustomer.empty()) {
      DataFileBytes file(ieType);
      file.Entries({{kCustomerEntry, fileCustomer}}).Table("Item.DB", {"F1"}, {{"1"}, {"2"}});
      WriteFile("files/" + name + ".DBD", file.bytes);
    }
    Query insert(MainDatabaseName());
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`, `IEType`, `AppNo`) "
        "Values (:p, :n, 'ANN', 'OLD', :t, 'AA  0000000001')");
    insert.ParamByName("p").SetAsString(files);
    insert.ParamByName("n").SetAsString(name);
    insert.ParamByName("t").SetAsString(ieType);
    insert.ExecSQL();
  }
  // The names of the rows whose customer was read from their file.
  std::string Reread() {
    Table rows("FileMgr");
    rows.SetIndexName("");
    rows.Open();
    std::string names;
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.FieldByName("Customer").AsString() == "NEW") names += rows.FieldByName("FileName").AsString();
    return names;
  }
  void ResetCustomers() {
    Query reset(MainDatabaseName());
    reset.SetSQL("Update `FileMgr` Set `Customer` = 'OLD'");
    reset.ExecSQL();
  }

  std::string files;
};

TEST_F(LoadFileMgrDataTest, EachScopeReadsItsRowsAgain) {
  for (const char* name : {"A", "C"}) AddRow(name, "I", "NEW");
  for (const char* name : {"B", "D"}) AddRow(name, "E", "NEW");
  // The caller lists A and B, stands on B and has chosen C and D.
  Table listed("FileMgr");
  listed.SetIndexName("");
  listed.SetFilter("[FileName] < 'C'");
  listed.SetFiltered(true);
  listed.Open();
  Table all("FileMgr");
  all.SetIndexName("");
  all.Open();
  std::vector<std::string> chosen;
  for (all.First(); !all.Eof(); all.Next())
    if (all.FieldByName("FileName").AsString() >= "C") chosen.push_back(all.GetBookmark());
  const struct {
    LoadScope Scope;
    const char* Done;
  } cases[] = {{LoadScope::All, "ABCD"},  {LoadScope::Exports, "BD"}, {LoadScope::Imports, "AC"},
               {LoadScope::Listed, "AB"}, {LoadScope::Current, "B"},  {LoadScope::Selected, "CD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Scope));
    ResetCustomers();
    listed.Refresh();
    listed.Last();
    all.Refresh();
    LoadFileMgrDataRun run;
    run.Scope = c.Scope;
    DataSet& rows = c.Scope == LoadScope::Selected ? static_cast<DataSet&>(all) : listed;
    EXPECT_EQ(RunLoadFileMgrData(rows, false, chosen, run, {}), static_cast<int>(std::string(c.Done).size()));
    EXPECT_EQ(Reread(), c.Done);
  }
  Table check("FileMgr");
  check.Open();
  ASSERT_TRUE(check.Locate("FileName", {Variant("A")}));
  EXPECT_EQ(check.FieldByName("ItemNo").AsInteger(), 2);
  EXPECT_EQ(check.FieldByName("FileSize").AsInteger(),
            static_cast<std::int64_t>(std::filesystem::file_size(ToFsPath(files + "A.DBD"))));
}

TEST_F(LoadFileMgrDataTest, RunsFromTheLastRowAndStopsWhenAsked) {
  for (const char* name : {"A", "B", "C"}) AddRow(name, "I", "NEW");
  Table listed("FileMgr");
  listed.SetIndexName("");
  listed.Open();
  std::vector<std::string> seen;
  LoadFileMgrDataRun run;
  const int done = RunLoadFileMgrData(listed, true, {}, run, [&](const std::string& path) {
    seen.push_back(path);
    return seen.size() == 3;
  });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{files + "C.DBD", files + "B.DBD", files + "A.DBD"}));
  EXPECT_EQ(Reread(), "BC");
}

TEST_F(LoadFileMgrDataTest, DeletingFirstLeavesABareRowWhenTheFileIsMissing) {
  AddRow("Gone", "T", "");
  Query mark(MainDatabaseName());
  mark.SetSQL("Update `FileMgr` Set `SeaAir` = 'A', `Note` = 'old note', `FileSize` = 99");
  mark.ExecSQL();
  Table listed("FileMgr");
  listed.Open();
  LoadFileMgrDataRun run;
  run.Scope = LoadScope::Current;
  run.DeleteFirst = true;
  EXPECT_EQ(RunLoadFileMgrData(listed, false, {}, run, {}), 1);
  Table check("FileMgr");
  check.Open();
  ASSERT_EQ(check.RecordCount(), 1);
  EXPECT_EQ(check.FieldByName("FilePath").AsString(), files);
  EXPECT_EQ(check.FieldByName("OPName").AsString(), "ANN");
  EXPECT_EQ(check.FieldByName("Customer").AsString(), "OLD");
  EXPECT_EQ(check.FieldByName("IEType").AsString(), "T");
  EXPECT_EQ(check.FieldByName("SeaAir").AsString(), "A");
  EXPECT_TRUE(check.FieldByName("Note").IsNull());
  EXPECT_TRUE(check.FieldByName("AppNo").IsNull());
  EXPECT_TRUE(check.FieldByName("FileSize").IsNull());
}

TEST_F(LoadFileMgrDataTest, ChosenColumnsMoveIntoTheSendLogOfTheDeclaration) {
  AddRow("A", "I", "");
  AddRow("B", "I", "");
  Query values(MainDatabaseName());
  values.SetSQL("Update `FileMgr` Set `AppType` = 'G1', `OrderNo` = 'O''1', `CustomNo` = 'C9'");
  values.ExecSQL();
  Query blank(MainDatabaseName());
  blank.SetSQL("Update `FileMgr` Set `AppNo` = '' Where (`FileName` = 'B')");
  blank.ExecSQL();
  Query log(MainDatabaseName());
  log.SetSQL(
      "Insert Into `EDIBase` (`DeclNo`, `DeclType`, `CustomNo`) Values ('AA  0000000001', 'G1', 'KEEP')");
  log.ExecSQL();
  Table listed("FileMgr");
  listed.Open();
  LoadFileMgrDataRun run;
  run.Target = LoadTarget::EDIBase;
  EXPECT_EQ(EDIBaseUpdateSQL(run), "");
  EXPECT_EQ(RunLoadFileMgrData(listed, false, {}, run, {}), 0);
  run.OrderNo = true;
  EXPECT_EQ(RunLoadFileMgrData(listed, false, {}, run, {}), 2);
  Table check("EDIBase");
  check.Open();
  ASSERT_EQ(check.RecordCount(), 1);
  EXPECT_EQ(check.FieldByName("OrderNo").AsString(), "O'1");
  EXPECT_EQ(check.FieldByName("CustomNo").AsString(), "KEEP");
}

// Registry values go into a data file written by the program's own saver,
// by each rule.
TEST_F(LoadFileMgrDataTest, RegistryValuesAreCopiedIntoTheDataFileByRule) {
  const std::string work = Folder() + "work/";
  test::MakeDataFileWorkFolders(Folder());
  const std::string path = files + "Copy.DBD";
  const auto writeFile = [&] {
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    {
      Table entry("Entry", work);
      entry.Open();
      ASSERT_TRUE(WriteEntryField(entry, kCustomerEntry, "ACME"));
    }
    // Written over what the last round left, as one who read it.
    RememberDataFileStamp(work, path);
    ASSERT_TRUE(datasave::WriteDBDFile(work, path, false, false, false, false, false, false));
  };
  AddRow("Copy", "I", "");
  Query values(MainDatabaseName());
  values.SetSQL("Update `FileMgr` Set `Customer` = 'OTHER', `OrderNo` = 'ORD1'");
  values.ExecSQL();
  const struct {
    CopyToDBDRule Rule;
    const char *Customer, *OrderNo;
  } cases[] = {{CopyToDBDRule::WhenFileEmpty, "ACME", "ORD1"},
               {CopyToDBDRule::WhenRowHasValue, "OTHER", "ORD1"},
               {CopyToDBDRule::Always, "OTHER", "ORD1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Rule));
    writeFile();
    Table listed("FileMgr");
    listed.Open();
    ASSERT_TRUE(CopyFileMgrRowToDBD(listed, c.Rule));
    const std::string back = Folder() + "back/";
    std::filesystem::create_directories(ToFsPath(back));
    ASSERT_TRUE(MakeWorkTables(back, false, false));
    ASSERT_TRUE(ReadDBDToFolder(path, back, false, false));
    EXPECT_EQ(ReadEntryFieldIn(back, kCustomerEntry), c.Customer);
    EXPECT_EQ(ReadEntryFieldIn(back, kOrderNoEntry), c.OrderNo);
  }
  Query gone(MainDatabaseName());
  gone.SetSQL("Update `FileMgr` Set `FileName` = 'Missing'");
  gone.ExecSQL();
  Table listed("FileMgr");
  listed.Open();
  EXPECT_FALSE(CopyFileMgrRowToDBD(listed, CopyToDBDRule::Always));
}

// The file manager's command opens the window on the listed rows; the run
// remembers its choice and the list shows what was read.
TEST_F(LoadFileMgrDataTest, TheFileManagersCommandRunsTheWindowOnTheListedRows) {
  Global.DatabaseMode = 2;
  Global.CanAgent = true;
  for (const char* name : {"A", "B"}) AddRow(name, "I", "NEW");
  TFileManagerFrm form(0);
  form.RefreshFileList();
  bool listedChosen = false;
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<TLoadFileMgrDataFrm*>(QApplication::activeModalWidget());
    if (!window) return;
    listedChosen = window->findChild<QRadioButton*>("SelectAllRBtn")->isChecked();
    window->findChild<QCheckBox*>("DefaultCBox")->setChecked(true);
    window->findChild<QPushButton*>("ExecBtn")->click();
  });
  form.findChild<QAction*>("LoadMgrItem")->trigger();
  EXPECT_TRUE(listedChosen);
  EXPECT_EQ(Reread(), "AB");
  EXPECT_EQ(Global.Settings.Number("LoadManagerDefault"), 4);
  DataSet& rows = form.Rows();
  rows.First();
  EXPECT_EQ(rows.FieldByName("Customer").AsString(), "NEW");
  // The next opening takes the remembered choice over the caller's.
  TLoadFileMgrDataFrm next(rows, {}, LoadScope::Selected, false);
  EXPECT_TRUE(next.findChild<QRadioButton*>("SelectAllRBtn")->isChecked());
  EXPECT_TRUE(next.findChild<QCheckBox*>("DefaultCBox")->isChecked());
  next.findChild<QCheckBox*>("DelFirstCBox")->setChecked(true);
  EXPECT_EQ(next.RunOfControls().Scope, LoadScope::Current);
  next.findChild<QPushButton*>("MoveDataSBtn")->click();
  EXPECT_EQ(next.RunOfControls().Target, LoadTarget::EDIBase);
  next.findChild<QPushButton*>("ExecBtn")->click();
  EXPECT_EQ(ui->Messages().size(), 1u);
  Global.Settings.Numbers.erase("LoadManagerDefault");
}

}  // namespace
}  // namespace vyr
