/*
 * Drives the functions that keep the FileMgr registry row of an open data file up to date, against
 * a real table on each engine. A test seeds rows through AddRow, calls an update function and
 * reads the stored value back through Column. The field and date updates name no file: they find
 * their row through OpenDataFolder and OpenDataName in Global, which SetUp points at the row
 * AddRow usually creates. Other tests cover replacing a row on registration, copying it to EDIBase
 * and recovering when it is absent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/tables/RegistryTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using test::EngineName;

TEST(NormaliseDeclNoTest, Forms) {
  // Blanks are dropped, two letters followed by digits get two blanks behind them, and the result
  // is cut to 14 characters. AA1234567890 becomes 2 + 2 + 10 = 14 characters, while CX15123000012
  // has eleven digits and loses the last. A number that already has this form must come out
  // unchanged, so normalising twice does no harm.
  const std::pair<const char*, const char*> cases[] = {
      {"AA1234567890", "AA  1234567890"},
      {"AB CD12 3456789", "ABCD123456789"},
      {"AA12345678901234", "AA  1234567890"},
      {"CX15123000012", "CX  1512300001"},
      {"AA/15/123/45678", "AA/15/123/4567"},
      {"AA  1234567890", "AA  1234567890"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(NormaliseDeclNo(text), expected) << text;
}

class FileRegistryTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so without this check the rest
    // would still run for a skipped engine.
    if (IsSkipped()) return;
    db->CreateCataloguedTables();
    // Has to follow the table creation, because the flags describe the columns the real tables
    // have.
    DetectRegistryColumns();
    Global.FileManager = true;
    Global.OPName = "ANN";
    Global.OpenDataFolder = "/data/Imports/";
    Global.OpenDataName = "A001.DBD";
    Global.WorkDataPath = Folder();
  }
  void AddRow(const std::string& folder, const std::string& name, const std::string& op,
              const std::string& customer = {}) {
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString(folder);
    table.FieldByName("FileName").SetAsString(name);
    table.FieldByName("OPName").SetAsString(op);
    table.FieldByName("Customer").SetAsString(customer);
    // Times and AppDate start with known values so that a test can tell a reset or replaced row
    // from one left alone.
    table.FieldByName("Times").SetAsInteger(3);
    table.FieldByName("AppDate").SetAsDateTime(EncodeDate(2026, 3, 1));
    table.Post();
  }

  // Column of the row of folder/name/op as text ("<none>" without the row).
  std::string Column(const std::string& column, const std::string& op = "ANN",
                     const std::string& folder = "/data/Imports/", const std::string& name = "A001") {
    Table table("FileMgr");
    table.Open();
    // Keeps a missing row apart from an empty column, which reads as an empty string. The
    // registration tests depend on that difference.
    if (!table.Locate("FilePath;FileName;OPName", {folder, name, op})) return "<none>";
    return table.FieldByName(column).AsString();
  }
};

TEST_P(FileRegistryTest, OptionalColumnFlagsFollowTheRealTable) {
  EXPECT_TRUE(Global.FileMgrHas.SeaAir);
  EXPECT_TRUE(Global.FileMgrHas.Note[4]);
  EXPECT_TRUE(Global.EDIBaseHas.HAWBNo);
  // An older registry without the sea/air column, with a too narrow invoice column.
  db->DeleteTable("FileMgr");
  TableDef old;
  old.Name = "FileMgr";
  old.Field("FilePath", FieldKind::String, 64).Field("FileName", FieldKind::String, 30);
  // InvoiceNo exists here with only 10 characters, yet its flag must come out false: the flag
  // stands for a column that is wide enough, not merely present.
  old.Field("OPName", FieldKind::String, 8).Field("InvoiceNo", FieldKind::String, 10);
  old.Field("Status", FieldKind::String, 2);
  db->CreateTable(old);
  // The table was replaced under the same name, so what is known of its columns is dropped before
  // they are detected again.
  db->ForgetSchema();
  DetectRegistryColumns();
  EXPECT_FALSE(Global.FileMgrHas.SeaAir);
  EXPECT_FALSE(Global.FileMgrHas.InvoiceNo);
  EXPECT_TRUE(Global.FileMgrHas.Status);
}

TEST_P(FileRegistryTest, RowLocationFallsBackToCapitalsAndToTheOnlyRowOfTheName) {
  AddRow("/DATA/imports/", "a001", "ANN");
  Query rows("");
  // The stored folder and name differ from the request in case, and the request carries an
  // extension the registry does not store. The row must still be found, and through a query that
  // can modify it, since callers edit the row they locate.
  ASSERT_TRUE(OpenFileMgrRowQuery(rows, "/data/Imports/", "A001.DBD", "AppNo"));
  EXPECT_TRUE(rows.CanModify());
  EXPECT_EQ(rows.FieldByName("FilePath").AsString(), "/DATA/imports/");
  rows.Close();

  // Moved to another folder: found as the only row of that name...
  ASSERT_TRUE(OpenFileMgrRowQuery(rows, "/elsewhere/", "A001", "AppNo"));
  EXPECT_TRUE(rows.CanModify());
  rows.Close();
  // ... but not when two folders hold a file of that name.
  AddRow("/other/", "A001", "ANN");
  EXPECT_FALSE(OpenFileMgrRowQuery(rows, "/elsewhere/", "A001", "AppNo"));
  // A failed location leaves the query closed, so no row of some other file is left open for
  // editing.
  EXPECT_FALSE(rows.Active());
}

TEST_P(FileRegistryTest, CustomerQuestionIsAskedOncePerPair) {
  AddRow("/data/Imports/", "A001", "ANN", "C");
  AddRow("/data/Imports/", "A001", "BOB", "C");
  ui->Answer(mrNo);
  // The last argument is the customer the caller believes is stored. The rows hold C and not A, so
  // the user is asked, and one No covers the rows of both operators.
  UpdateFileMgrField("Customer", "B", "A");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "要將檔案管理員內此筆資料的客戶簡稱由 (C) 改成 (B) 嗎 ?");
  EXPECT_EQ(Column("Customer"), "C");
  EXPECT_EQ(Column("Customer", "BOB"), "C");
  // The same pair again while the header editor stays open: no question.
  UpdateFileMgrField("Customer", "B", "A");
  EXPECT_EQ(ui->Messages().size(), 1u);

  // A row holding the expected customer is changed without asking, and the
  // new customer's batch-print list goes with it (no Customer table: empty).
  UpdateFileMgrField("Customer", "D", "C");
  EXPECT_EQ(Column("Customer"), "D");
  EXPECT_EQ(Column("Customer", "BOB"), "D");
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST_P(FileRegistryTest, YesChangesEveryRowOfTheCall) {
  AddRow("/data/Imports/", "A001", "ANN", "C");
  AddRow("/data/Imports/", "A001", "BOB", "C");
  ui->Answer(mrYes);
  // An empty expected customer does not match C either, so the question comes up. The single Yes
  // then applies to both rows.
  UpdateFileMgrField("Customer", "B", "");
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(Column("Customer"), "B");
  EXPECT_EQ(Column("Customer", "BOB"), "B");
}

TEST_P(FileRegistryTest, NoteDescriptionAndNumbers) {
  AddRow("/data/Imports/", "A001", "ANN");
  {
    Table table("FileMgr");
    table.Open();
    table.Edit();
    table.FieldByName("Note").SetAsString("abc[old]def");
    table.FieldByName("Description").SetAsString("SHOES");
    table.Post();
  }
  // The bracketed part is replaced as a unit: [old] is cut out of the middle, the text around it
  // closes up to abcdef, and the new part goes to the end. The second call shows that such parts
  // do not pile up.
  UpdateFileMgrField("Note", "[X]", "");
  EXPECT_EQ(Column("Note"), "abcdef[X]");
  UpdateFileMgrField("Note", "[Y]", "");
  EXPECT_EQ(Column("Note"), "abcdef[Y]");
  // With this marker as the expected value, a description that is already filled in is kept.
  UpdateFileMgrField("Description", "HATS", "!Description!");
  EXPECT_EQ(Column("Description"), "SHOES");
  // Text is converted to suit the column: a quantity loses its fraction without rounding, so 12.7
  // gives 12 and not 13, and a weight loses its thousands comma and unit.
  UpdateFileMgrField("TotalQTY", "12.7", "");
  EXPECT_EQ(Column("TotalQTY"), "12");
  UpdateFileMgrField("GrossWeight", "1,234.5 KGM", "");
  EXPECT_EQ(Column("GrossWeight"), "1234.5");
  // Without its blanks the text is C2A01"XY", nine characters, of which the first seven are kept.
  UpdateFileMgrField("Stock", "C2 A 0 1 \"X Y\"", "");
  EXPECT_EQ(Column("Stock"), "C2A01\"X");
  // Taxes are not kept for export declarations.
  Global.IEType = "E";
  UpdateFileMgrField("TaxAmount", "100", "");
  EXPECT_EQ(Column("TaxAmount"), "");
}

TEST_P(FileRegistryTest, MissingRowIsRepairedBySavingAndRegistering) {
  std::vector<std::string> calls;
  test::ScopedHooks hooks;
  // No row was added, so the update has to save the data file first and register it afterwards.
  // The hooks only record their calls, and the comparison below checks the order as well as the
  // paths.
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string& folder, const std::string& path, bool, bool, bool, bool, bool, bool) {
                  calls.push_back("write " + folder + " " + path);
                  return true;
                });
  hooks.Install(&DataFileHooks::RegisterDBDFile, [&](const std::string& path) {
    calls.push_back("register " + path);
    return true;
  });
  UpdateFileMgrField("AppNo", "AA  1234567890", "");
  EXPECT_EQ(calls, (std::vector<std::string>{"write " + Folder() + " /data/Imports/A001.DBD",
                                             "register /data/Imports/A001.DBD"}));
  // The file manager adding a new file registers it itself.
  calls.clear();
  Global.CreatingDataFile = true;
  UpdateFileMgrField("AppNo", "AA  1234567890", "");
  EXPECT_TRUE(calls.empty());
}

TEST_P(FileRegistryTest, DatesResetTheTransmissionCountOnlyWhenChanged) {
  AddRow("/data/Imports/", "A001", "ANN");
  // Only the day counts as a change. The row holds the same day at midnight, so the added 10:20
  // leaves Times at 3, while the 15th sets it back to 0.
  UpdateFileMgrDate("AppDate", "2026/03/01 10:20");
  EXPECT_EQ(Column("Times"), "3");
  UpdateFileMgrDate("AppDate", "2026/03/15 10:20");
  EXPECT_EQ(Column("Times"), "0");
  EXPECT_EQ(Column("AppDate").substr(0, 10), "2026/03/15");
  // Text that cannot be read as a date leaves the stored date alone instead of clearing it.
  UpdateFileMgrDate("AppDate", "no date");
  EXPECT_EQ(Column("AppDate").substr(0, 10), "2026/03/15");
}

TEST_P(FileRegistryTest, StatusNeedsAFullDeclarationNumber) {
  AddRow("/data/Imports/", "A001", "ANN");
  // A typed number too long for the registry is cut to its 14 characters,
  // without a word to the user.
  UpdateFileMgrAppNo("", "AA12345678901234");
  EXPECT_EQ(Column("AppNo"), "AA  1234567890");
  EXPECT_TRUE(ui->Messages().empty());
  UpdateFileMgrAppNo("", "AA1234567890");
  EXPECT_EQ(Column("AppNo"), "AA  1234567890");
  // This number has one blank instead of two, 13 characters in all, so it is not a full
  // declaration number and the status stays empty.
  UpdateFileMgrStatus("AA 1234567890", "", "CT", "", "");
  EXPECT_EQ(Column("Status"), "");
  UpdateFileMgrStatus("AA  1234567890", "A001", "CS", "", "S");
  EXPECT_EQ(Column("Status"), "");  // SeaAir of the row is empty
  // An empty last argument puts no demand on the row's SeaAir, so the call that failed with S now
  // succeeds.
  UpdateFileMgrStatus("AA  1234567890", "A001", "CS", "", "");
  EXPECT_EQ(Column("Status"), "CS");
  // No argument carries a date, so SendDate is filled in by the update itself from the current day
  // the test runs under.
  EXPECT_EQ(Column("SendDate").substr(0, 10), "2026/12/13");
}

TEST_P(FileRegistryTest, RegistrationReplacesTheUsersRowInOneStep) {
  Global.DataIEType = "E";
  AddRow("/DATA/IMPORTS/", "A001", "ANN", "OLD");
  AddRow("/DATA/IMPORTS/", "A001", "BOB", "OLD");
  // The old row is found although its folder differs in case, and it is replaced by one with the
  // folder as given. The customer is stored without its surrounding blanks.
  EXPECT_TRUE(RegisterDataFileInFileMgr("/data/Imports/A001.DBD", " NEW "));
  EXPECT_EQ(Column("Customer"), "NEW");
  EXPECT_EQ(Column("IEType"), "E");
  EXPECT_EQ(Column("SeaAir"), "S");
  // An empty count shows that a new row was written: the old one, edited in place, would still
  // hold 3.
  EXPECT_EQ(Column("Times"), "");
  EXPECT_EQ(Column("Customer", "ANN", "/DATA/IMPORTS/"), "<none>");
  // Rows of other operators for the same file are not part of the replacement.
  EXPECT_EQ(Column("Customer", "BOB", "/DATA/IMPORTS/"), "OLD");
}

// Another workstation in the middle of registering its own file holds only
// that row: this one's registration neither waits for it nor fails.
TEST_P(FileRegistryTest, RegistrationPassesAnotherWorkstationsOpenRegistration) {
  if (!Shared()) GTEST_SKIP() << "the local database takes one writer at a time";
  AddRow("/DATA/IMPORTS/", "a001", "ANN", "OLD");
  AddRow("/data/Imports/", "A002", "BOB", "OLD");
  auto other = SecondConnection();
  other->StartTransaction();
  // Neither statement is committed, so the row of A002 and the new A003 stay locked. Both are in
  // the folder being registered, next to A001, so a registration that locked more than its own
  // keys would have to wait here.
  other->Conn().Execute(
      "DELETE FROM `FileMgr` WHERE `FilePath` = '/data/Imports/' AND `FileName` = 'A002' AND `OPName` = "
      "'BOB'");
  other->Conn().Execute(
      "INSERT INTO `FileMgr` (`FilePath`, `FileName`, `OPName`) VALUES ('/data/Imports/', 'A003', 'BOB')");
  EXPECT_TRUE(RegisterDataFileInFileMgr("/data/Imports/A001.DBD", "NEW"));
  // Undoing the other transaction brings A002 back, which the last check relies on.
  other->Rollback();
  EXPECT_EQ(Column("Customer"), "NEW");
  EXPECT_EQ(Column("Customer", "ANN", "/DATA/IMPORTS/", "a001"), "<none>");
  EXPECT_EQ(Column("Customer", "BOB", "/data/Imports/", "A002"), "OLD");
}

TEST_P(FileRegistryTest, FailedRegistrationKeepsTheOldRow) {
  // A registry that demands a column the registration does not fill.
  db->DeleteTable("FileMgr");
  // A copy, so that the stricter column stays out of the shared catalogue used by other tests.
  TableDef strict = *TableCatalogue().Find("FileMgr");
  for (FieldDef& field : strict.Fields)
    if (field.Name == "Description") field.Required = true;
  db->CreateTable(strict);
  db->ForgetSchema();
  {
    // AddRow cannot be used here, as it leaves the now required Description empty.
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString("/data/Imports/");
    table.FieldByName("FileName").SetAsString("A001");
    table.FieldByName("OPName").SetAsString("ANN");
    table.FieldByName("Customer").SetAsString("OLD");
    table.FieldByName("Description").SetAsString("SHOES");
    table.Post();
  }
  // The new row is refused for want of a Description. Removal of the old row and insertion of the
  // new one must therefore succeed or fail together, or the file would lose its registration.
  EXPECT_FALSE(RegisterDataFileInFileMgr("/data/Imports/A001.DBD", "NEW"));
  EXPECT_EQ(Column("Customer"), "OLD");
}

TEST_P(FileRegistryTest, EDIBaseRowOfATransitDeclaration) {
  AddRow("/data/Imports/", "A001", "ANN", "C");
  {
    Table table("FileMgr");
    table.Open();
    table.Edit();
    table.FieldByName("IEType").SetAsString("T");
    table.FieldByName("AppNo").SetAsString("AA  1234567890");
    table.FieldByName("BrokerBox").SetAsString("B12");
    table.Post();
    // AddToEDIBase reads the table's current row, so the edits are posted first and the table is
    // still on that row.
    ASSERT_TRUE(AddToEDIBase(table));
  }
  Table base("EDIBase");
  base.Open();
  ASSERT_EQ(base.RecordCount(), 1);
  EXPECT_EQ(base.FieldByName("EDIType").AsString(), "5301S");
  EXPECT_EQ(base.FieldByName("SubBrokerID").AsString(), "2");
  EXPECT_EQ(base.FieldByName("Status").AsString(), "XX");
  EXPECT_EQ(base.FieldByName("DBDFileName").AsString(), "A001");
  // The declaration date is the AppDate that AddRow stored.
  EXPECT_EQ(base.FieldByName("DeclDate").AsDateTime(), EncodeDate(2026, 3, 1));
}

TEST_P(FileRegistryTest, CountsAndSize) {
  AddRow("/data/Imports/", "A001", "ANN");
  AddRow("/data/Imports/", "A001", "BOB");
  // A count of 0 leaves an empty column as it is; a count reaches every
  // operator's row of the file.
  SetFileMgrItemNo("/data/Imports/A001.DBD", 0);
  EXPECT_EQ(Column("ItemNo"), "");
  SetFileMgrItemNo("/data/Imports/A001.DBD", 7);
  EXPECT_EQ(Column("ItemNo"), "7");
  EXPECT_EQ(Column("ItemNo", "BOB"), "7");
  // Once a count is stored, 0 does overwrite it, unlike in the first call.
  SetFileMgrItemNo("/data/Imports/A001.DBD", 0);
  EXPECT_EQ(Column("ItemNo", "BOB"), "0");
  // A folder short enough for the registry's path column.
  const auto shortFolder = std::filesystem::temp_directory_path() / ("vyrreg" + std::to_string(::getpid()));
  // The process id in the name keeps test runs that overlap from sharing the folder.
  std::filesystem::create_directories(shortFolder);
  const std::string folder = FromFsPath(shortFolder) + "/";
  std::ofstream(shortFolder / "A001.DBD") << std::string(1536, 'x');
  AddRow(folder, "A001", "ANN");
  UpdateFileMgrFileSize(folder + "A001.DBD");
  EXPECT_EQ(Column("FileSize", "ANN", folder), "1536");
  std::filesystem::remove_all(shortFolder);
}

// TEST_P bodies run only through this line, once for each engine name.
INSTANTIATE_TEST_SUITE_P(Engines, FileRegistryTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr
