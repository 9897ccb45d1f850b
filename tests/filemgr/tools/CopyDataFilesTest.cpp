// Copies of real data files: the header entries a copy takes, the registry
// columns it keeps or starts again, and its read-only state.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/SaveDialog.h"
#include "filemgr/CopyFiles.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/tools/FileToolsFixture.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class CopyDataFilesTest : public test::FileToolsTest {
 protected:
  static constexpr int kLocationEntry = 10110, kBillEntry = 10111;

  void SetUp() override {
    FileToolsTest::SetUp();
    Global.Roles.EZ[96] = kLocationEntry;
    Global.Roles.EZ[61] = kBillEntry;
    Global.WorkSourcePath = Folder() + "source/";
    source = MakeFile("SRC", {{kOperatorEntry, "BOB"}, {kFileNameEntry, "SRC"}}, {"1"});
    Register("SRC");
    Query extra(MainDatabaseName());
    extra.SetSQL(
        "Update `FileMgr` Set `IEDate` = :d, `AppWay` = 'C1', `Status` = 'OK', `ToDoList` = 'OLD' "
        "Where `FileName` = 'SRC'");
    extra.ParamByName("d").SetAsDate(40001);
    extra.ExecSQL();
    Query customer(MainDatabaseName());
    customer.SetSQL("Insert Into `Customer` (`Code`, `ToDoList`) Values ('C1', 'PLAN')");
    customer.ExecSQL();
    // The source is held read-only; its copies must not be.
    std::filesystem::permissions(ToFsPath(source), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }
  void TearDown() override {
    InstallSaveDialog(nullptr);
    Global.Settings.Switches.clear();
    FileToolsTest::TearDown();
  }
  void SwitchFI61(int bits) {
    Table codes("CB2F0", Global.WorkMainPath);
    codes.Open();
    codes.Append();
    codes.FieldByName("Code").SetAsString("FI61");
    codes.FieldByName("FieldNo").SetAsInteger(bits);
    codes.FieldByName("DoIt").SetAsBoolean(true);
    codes.Post();
  }
  static std::string Column(const std::string& name, const std::string& column) {
    Query row(MainDatabaseName());
    row.SetSQL("Select * From `FileMgr` Where `FileName` = :n");
    row.ParamByName("n").SetAsString(name);
    row.Open();
    if (row.IsEmpty()) return "<no row>";
    Field& field = row.FieldByName(column);
    return field.IsNull() ? "<null>" : field.AsString();
  }
  static bool Writable(const std::string& path) {
    return (std::filesystem::status(ToFsPath(path)).permissions() & std::filesystem::perms::owner_write) !=
           std::filesystem::perms::none;
  }
  // The copy dialog answers with the target in the files folder.
  void AnswerCopyDialog(const std::string& name) {
    InstallSaveDialog([this, name](const SaveDialogRequest&) { return SaveDialogAnswer{files + name, 1}; });
  }

  std::string source;
};

TEST_F(CopyDataFilesTest, NumberedCopiesTakeTheirOwnLocationAndKeepTheSourceRowsState) {
  SwitchFI61(1 | 2 | 4 | 8);
  Table rows("FileMgr");
  rows.Open();
  ASSERT_TRUE(rows.Locate("FileName", {Variant("SRC")}));
  ASSERT_EQ(MultiCopyDataFile(rows, 2), 2);
  for (const std::string name : {"SRC-2", "SRC-3"}) {
    SCOPED_TRACE(name);
    const std::string path = files + name + ".DBD";
    EXPECT_TRUE(Writable(path));
    const std::string back = ReadBack(path);
    EXPECT_EQ(Entry(back, kLocationEntry), path);
    EXPECT_EQ(Entry(back, kFileNameEntry), name);
    EXPECT_EQ(Entry(back, kBillEntry), name);
    EXPECT_EQ(Entry(back, kOperatorEntry), "BOB");  // the operator is written by a single copy only
    EXPECT_EQ(Column(name, "Times"), "0");
    EXPECT_NE(Column(name, "OKDate"), "<null>");
    EXPECT_NE(Column(name, "IEDate"), "<null>");
    EXPECT_EQ(Column(name, "AppWay"), "C1");
    EXPECT_EQ(Column(name, "Status"), "OK");
    EXPECT_EQ(Column(name, "ToDoList"), "OLD");
  }
  // Without FI61 the header stays the source's.
  Query off(MainDatabaseName());
  off.SetSQL("Delete From `FileMgr` Where `FileName` <> 'SRC'");
  off.ExecSQL();
  Table codes("CB2F0", Global.WorkMainPath);
  codes.Open();
  codes.First();
  codes.Delete();
  ASSERT_TRUE(rows.Locate("FileName", {Variant("SRC")}));
  ui->Answer(mrYesToAll);
  ASSERT_EQ(MultiCopyDataFile(rows, 2), 2);
  EXPECT_EQ(Entry(ReadBack(files + "SRC-2.DBD"), kFileNameEntry), "SRC");
}

TEST_F(CopyDataFilesTest, ASingleCopyStartsAsANewDeclarationOfItsCustomer) {
  SwitchFI61(2 | 8);
  Table rows("FileMgr");
  rows.Open();
  ASSERT_TRUE(rows.Locate("FileName", {Variant("SRC")}));
  AnswerCopyDialog("NEW.DBD");
  std::string folder, name;
  ASSERT_TRUE(FileToolCopyFile2Methods(rows, false, folder, name));
  const std::string path = files + "NEW.DBD";
  EXPECT_TRUE(Writable(path));
  const std::string back = ReadBack(path);
  EXPECT_EQ(Entry(back, kFileNameEntry), "NEW");
  EXPECT_EQ(Entry(back, kOperatorEntry), "ANN");
  EXPECT_EQ(Entry(back, kLocationEntry), "<none>");  // bit 1 not asked for
  EXPECT_EQ(Column("NEW", "Customer"), "C1");
  EXPECT_EQ(Column("NEW", "ToDoList"), "OLD");  // the row's own work plan stays
  for (const char* column : {"OKDate", "IEDate", "AppWay", "Status"})
    EXPECT_EQ(Column("NEW", column), "<null>");
}

// A copy keeps the source row's work plan; only a row without one takes its
// customer's, and a customer without one leaves the row's as it was.
TEST_F(CopyDataFilesTest, ACopyTakesTheCustomersWorkPlanOnlyWhenItHasNone) {
  struct Case {
    const char* rowPlan;
    const char* customer;
    const char* expected;
  } cases[] = {{"OLD", "C1", "OLD"}, {"", "C1", "PLAN"}, {"MYPLAN", "C2", "MYPLAN"}, {"", "C2", ""}};
  Query noPlan(MainDatabaseName());
  noPlan.SetSQL("Insert Into `Customer` (`Code`, `ToDoList`) Values ('C2', '')");
  noPlan.ExecSQL();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rowPlan) + "/" + c.customer);
    Query row(MainDatabaseName());
    row.SetSQL("Update `FileMgr` Set `ToDoList` = :t, `Customer` = :c Where `FileName` = 'SRC'");
    row.ParamByName("t").SetAsString(c.rowPlan);
    row.ParamByName("c").SetAsString(c.customer);
    row.ExecSQL();
    Table rows("FileMgr");
    rows.Open();
    ASSERT_TRUE(rows.Locate("FileName", {Variant("SRC")}));
    const std::string copy = "NEW" + std::to_string(++n);
    AnswerCopyDialog(copy + ".DBD");
    std::string folder, name;
    ASSERT_TRUE(FileToolCopyFile2Methods(rows, false, folder, name));
    const std::string plan = Column(copy, "ToDoList");
    EXPECT_EQ(plan == "<null>" ? std::string() : plan, c.expected);
  }
}

// The copy formulas that name the open data file name the copy while they
// run; the open file keeps its own names afterwards.
TEST_F(CopyDataFilesTest, CopyFormulasNameTheCopyNotTheOpenFile) {
  Global.Settings.Switches["CopyExecFormular"] = true;
  Table dictionary("CB21", Global.WorkMainPath);
  dictionary.Open();
  for (const auto& [no, formula] :
       {std::pair{kPlainEntry, "//G<檔案名稱>"_b5}, {kBillEntry, "//G<檔案位置>"_b5}}) {
    dictionary.Append();
    dictionary.FieldByName("EntryNo").SetAsInteger(no);
    dictionary.FieldByName("Formular").SetAsString(formula);
    dictionary.FieldByName("CopyDo").SetAsBoolean(true);
    dictionary.Post();
  }
  dictionary.Close();
  Global.OpenDataFolder = "/elsewhere/";
  Global.OpenDataName = "OPENED.DBD";
  Global.OpenDataPath = "/elsewhere/OPENED.DBD";
  Global.OpenDataBareName = "OPENED";
  Table rows("FileMgr");
  rows.Open();
  ASSERT_TRUE(rows.Locate("FileName", {Variant("SRC")}));
  AnswerCopyDialog("COPY1.DBD");
  std::string folder, name;
  ASSERT_TRUE(FileToolCopyFile2Methods(rows, false, folder, name));
  const std::string back = ReadBack(files + "COPY1.DBD");
  EXPECT_EQ(Entry(back, kPlainEntry), "COPY1\r\n");
  EXPECT_EQ(Entry(back, kBillEntry), files + "COPY1.DBD\r\n");
  EXPECT_EQ(Global.OpenDataName, "OPENED.DBD");
  EXPECT_EQ(Global.OpenDataFolder, "/elsewhere/");
  EXPECT_EQ(Global.OpenDataPath, "/elsewhere/OPENED.DBD");
  EXPECT_EQ(Global.OpenDataBareName, "OPENED");
}

// With the copy formulas run on a plain copy, the row is refreshed from the
// copy's header while the declaration-number check is off, and then starts
// again as a new declaration.
TEST_F(CopyDataFilesTest, APlainCopyWithFormulasIsResetAfterItsRowIsRefreshed) {
  Global.Settings.Switches["CopyExecFormular"] = true;
  Global.CheckSaveDeclNo = true;
  std::vector<bool> checkDuringRefresh;
  test::ScopedHooks hooks;
  hooks.Install(&FileMgrHooks::UpdateFileMgrRowFromDBD, [&](DataSet& row, const std::string&, std::string&) {
    checkDuringRefresh.push_back(Global.CheckSaveDeclNo);
    // The header of the copy still holds the source's release and send.
    row.Edit();
    row.FieldByName("OKDate").SetAsDateTime(40000);
    row.FieldByName("AppWay").SetAsString("C1");
    row.FieldByName("Times").SetAsInteger(4);
    row.Post();
    return true;
  });
  Table rows("FileMgr");
  rows.Open();
  ASSERT_TRUE(rows.Locate("FileName", {Variant("SRC")}));
  AnswerCopyDialog("NEW.DBD");
  std::string folder, name;
  ASSERT_TRUE(FileToolCopyFile2Methods(rows, false, folder, name));
  EXPECT_EQ(checkDuringRefresh, std::vector<bool>{false});
  EXPECT_TRUE(Global.CheckSaveDeclNo);
  EXPECT_EQ(Column("NEW", "OKDate"), "<null>");
  EXPECT_EQ(Column("NEW", "AppWay"), "<null>");
  EXPECT_EQ(Column("NEW", "Times"), "0");
  Global.CheckSaveDeclNo = false;
}

}  // namespace
}  // namespace vyr
