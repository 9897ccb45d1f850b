/*
 * Checks how a FileMgr row is filled from the header and item table of a data file. DataFileBytes
 * builds such a file in memory, WriteFile puts it on disk, and the reading functions fill the row
 * from it. The fixture's Read covers a new, unposted row; later tests go through registering,
 * through an import and through updating a row that is already posted. The entry numbers read from
 * the header come from Global.Roles, so the fixture sets them before any file is read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/db/TableRoutines.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DataFileBytes.h"
#include "filemgr/RegistryRowFromDBD.h"
#include "formats/exchange/ExchangeImport.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using test::DataFileBytes;

TEST(RegistryRowTextsTest, DeclarationNumbersAndItemValues) {
  EXPECT_EQ(RegistryDeclNo({"AA  1234567890 "}), "AA  1234567890");
  EXPECT_EQ(RegistryDeclNo({"AA1234567890"}), "AA1234567890");
  // A value made of position markers only holds no number, so the next value in the list is tried.
  // With none left the result is empty.
  EXPECT_EQ(RegistryDeclNo({"^_    ^_"}), "");
  EXPECT_EQ(RegistryDeclNo({"^_    ^_", "BB12"}), "BB12");
  EXPECT_EQ(RegistryDeclNo({}), "");
  // Whole values are compared, so a shorter one inside a longer one counts.
  EXPECT_EQ(AddF10Value(AddF10Value("", "A12"), "A1"), "A12/A1");
  // A12 is already one of the values between the slashes, so the list stays as it is.
  EXPECT_EQ(AddF10Value("A1/A12", "A12"), "A1/A12");
}

class RegistryRowFromDBDTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    // Which header entry feeds which column: 39 the declaration number, 23 the date, 27 the code
    // that can turn an import into an export, 93 the customer. The tests write their entries under
    // these same numbers.
    Global.Roles.EY[39] = 10039;
    Global.Roles.EY[23] = 10023;
    Global.Roles.EY[27] = 10027;
    Global.Roles.EY[93] = 10093;
    // The table object exists before SetUp runs, but it can be opened only now that FileMgr has
    // been created.
    rows.Open();
  }
  // A new registry row filled from the bytes of a data file.
  FileMgrRowRead Read(const DataFileBytes& file, const std::string& type = "I") {
    const std::string path = WriteFile("file.DBD", file.bytes);
    // A row left in insert or edit by an earlier read is dropped, so each read starts from an
    // empty new row.
    if (rows.State() != DataSetState::Browse) rows.Cancel();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString("file");
    rows.FieldByName("OPName").SetAsString("ANN");
    // The type is set before the read because the file may overrule it; with nothing in the file
    // to do so, it stays.
    rows.FieldByName("IEType").SetAsString(type);
    return ReadFileMgrRowFromDBD(rows, path, false);
  }
  std::string Text(const char* column) { return rows.FieldByName(column).AsString(); }

  Table rows{"FileMgr"};
};

TEST_F(RegistryRowFromDBDTest, HeaderFieldsFillTheRowByTheirRules) {
  DataFileBytes file("I", {{"I", 1}, {"I", 10}});
  file.Entries({{10039, "^_    ^_    ^_     ^__     ^____\r\nAA  1234567890 "},
                {10023, "2026/03/05 10:11:12"},
                {10027, "G5"},
                {10093, " 客戶甲 "_b5}})
      .Table("Item.DB", {"F1", "F10"}, {{"1", "A12"}, {"", "A1"}, {"2", "A12"}, {"X", ""}});
  const FileMgrRowRead read = Read(file);
  ASSERT_TRUE(read.Read);
  EXPECT_EQ(Text("AppNo"), "AA  1234567890");
  // The time of day in the entry is dropped; only the date reaches the row.
  EXPECT_EQ(rows.FieldByName("AppDate").AsDateTime(), EncodeDate(2026, 3, 5));
  // An import file declared as G5 is an export.
  EXPECT_EQ(Text("IEType"), "E");
  EXPECT_EQ(read.IEType, "E");
  EXPECT_EQ(Text("Customer"), "客戶甲"_b5);
  // The four item rows hold A12, A1, A12 and nothing: the repeat and the empty value are left out,
  // and A1 counts although A12 contains it.
  EXPECT_EQ(Text("F10Value"), "A12/A1");
  // Of the item numbers 1, blank, 2 and X only the numeric ones count, and the last of them is 2.
  EXPECT_EQ(read.LastItemNo, 2);
}

// The goods name of the first item (or, in modes 1 and 2, of a B row before
// it) goes into Description by the master form's switch FI50. The item table
// is laid out as the starter forms lay it out: the goods name is field 4,
// the second column, and the fourth column holds the unit price.
TEST_F(RegistryRowFromDBDTest, GoodsNameModesChooseTheRowAndWhetherAnOldNameStays) {
  *Global.Roles.TextRole("IV00") = "F1";
  *Global.Roles.TextRole("IV03") = "F4";
  // The master form's switches are kept in CB2F0 in this folder, so the path is set and the table
  // made before any file is read.
  Global.WorkMainPath = Folder() + "main/";
  std::filesystem::create_directories(Global.WorkMainPath);
  test::CreateCB2F0(Global.WorkMainPath);
  Table codes("CB2F0", Global.WorkMainPath);
  codes.Open();
  codes.Append();
  // One FI50 row serves all cases: the loop rewrites its FieldNo, the mode, and its DoIt, whether
  // the switch is on.
  codes.FieldByName("Code").SetAsString("FI50");
  codes.Post();
  DataFileBytes file("I");
  file.Entries({}).Table("Item.DB", {"F1", "F4", "F5", "F6"},
                         {{"", "no mark", "", "1"},
                          {"B", "B row", "", "2"},
                          {"1", "貨品甲"_b5, "10PCS", "440.5"},
                          {"2", "later", "", "10"}});
  // Modes 1 and 2 take the B row, 3 and 4 the row numbered 1. Modes 1 and 3 fill only an empty
  // Description, 2 and 4 replace an old one. Mode 5, or the switch turned off, leaves the old
  // text. The first item row, with neither B nor a number, is never chosen.
  struct Case {
    int mode;
    bool on;
    std::string old, expected;
  } cases[] = {
      {1, false, "old", "old"},      {1, true, "old", "old"}, {1, true, "", "B row"},
      {2, true, "old", "B row"},     {3, true, "old", "old"}, {3, true, "", "貨品甲"_b5},
      {4, true, "old", "貨品甲"_b5}, {5, true, "old", "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.on ? " on, " : " off, ") + c.old);
    codes.First();
    codes.Edit();
    codes.FieldByName("FieldNo").SetAsInteger(c.mode);
    codes.FieldByName("DoIt").SetAsBoolean(c.on);
    // Posted before the file is read, so that the mode of this case is in the table by then.
    codes.Post();
    const std::string path = WriteFile("file.DBD", file.bytes);
    if (rows.State() != DataSetState::Browse) rows.Cancel();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString("file");
    // The old text has to be in the row before the read, which is why the steps of Read are
    // repeated here instead of calling it.
    rows.FieldByName("Description").SetAsString(c.old);
    ASSERT_TRUE(ReadFileMgrRowFromDBD(rows, path, false).Read);
    EXPECT_EQ(Text("Description"), c.expected);
  }
}

TEST_F(RegistryRowFromDBDTest, AFileWithoutCustomerGetsTheUndecidedOneAndForeignFilesChangeNothing) {
  DataFileBytes file;
  file.Entries({{10023, "abc"}}).Table("Item.DB", {}, {});
  // Leaves a row in insert on purpose, so Read has to cancel it first.
  rows.Append();
  ASSERT_TRUE(Read(file, "T").Read);
  EXPECT_EQ(Text("Customer"), "未定"_b5);
  // The entry "abc" is no date: the column stays null and the read still succeeds.
  EXPECT_TRUE(rows.FieldByName("AppDate").IsNull());
  EXPECT_EQ(Text("IEType"), "T");

  DataFileBytes other;
  // Ten bytes replace ten, so only the mark at the start of the file differs and the rest keeps
  // its place.
  other.bytes.replace(2, 10, "MORVEKUTF8");
  EXPECT_FALSE(Read(other).Read);
  // For a refused file not even the undecided customer is filled in.
  EXPECT_EQ(Text("Customer"), "");
}

TEST_F(RegistryRowFromDBDTest, RegisteringAFileAddsOneRowAndNoneForAFileOfAnotherKind) {
  DataFileBytes file("E");
  file.Entries({{10093, "ACME"}}).Table("Item.DB", {}, {});
  const std::string path = WriteFile("new one.DBD", file.bytes);
  ASSERT_TRUE(RegisterDBDFileFromHeader(path));
  // The second call finds the row of the first and still reports success.
  ASSERT_TRUE(RegisterDBDFileFromHeader(path));
  Table all("FileMgr");
  all.Open();
  ASSERT_EQ(all.RecordCount(), 1);
  EXPECT_EQ(all.FieldByName("FileName").AsString(), "new one");
  // This test sets no operator and expects 管理員 as the owner, whereas the import below runs with
  // ANN set and expects ANN.
  EXPECT_EQ(all.FieldByName("OPName").AsString(), "管理員"_b5);
  EXPECT_EQ(all.FieldByName("Customer").AsString(), "ACME");
  EXPECT_EQ(all.FieldByName("IEType").AsString(), "E");

  EXPECT_FALSE(RegisterDBDFileFromHeader(WriteFile("text.DBD", "not a data file")));
  // The table was opened before the last call, so it is read again; otherwise a row added by that
  // call could go unnoticed.
  all.Refresh();
  EXPECT_EQ(all.RecordCount(), 1);
}

// A data file saved by an import is registered and the rest of its row read
// from the file.
TEST_F(RegistryRowFromDBDTest, AnImportedFileGetsItsRegistryRowFilled) {
  test::ScopedHooks hooks;
  // The import reaches the filling routine only through this hook. It is installed before the
  // import is registered, and the scoped object holds it for the length of this test.
  hooks.Install(&exchange::ExchangeImportHooks::FillFileMgrRow, FillImportedFileMgrRow);
  Global.OPName = "ANN";
  Global.IEType = "I";
  DataFileBytes file("I");
  file.Entries({{10093, "ACME"}, {10027, "G5"}}).Table("Item.DB", {}, {});
  const std::string path = WriteFile("imported.DBD", file.bytes);
  exchange::RegisterImportedDataFile(Folder(), "imported", path);
  Table all("FileMgr");
  all.Open();
  ASSERT_EQ(all.RecordCount(), 1);
  EXPECT_EQ(all.FieldByName("OPName").AsString(), "ANN");
  EXPECT_EQ(all.FieldByName("Customer").AsString(), "ACME");
  // Global.IEType is I, but the G5 in the file's header wins and the row becomes an export.
  EXPECT_EQ(all.FieldByName("IEType").AsString(), "E");
}

// A row someone else changed while the window had it in edit is read again
// and filled once more, not lost.
TEST_F(RegistryRowFromDBDTest, ARowChangedMeanwhileIsReadAgainAndFilled) {
  DataFileBytes file("I");
  file.Entries({{10093, "ACME"}}).Table("Item.DB", {}, {});
  const std::string path = WriteFile("shared.DBD", file.bytes);
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("shared");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.Post();
  // The order matters: the row enters edit first and the other query changes it afterwards, so the
  // copy held by rows is out of date when it is saved.
  rows.Edit();
  Query other(MainDatabaseName());
  other.SetSQL("Update `FileMgr` Set `Note` = 'BY BOB' Where (`FileName` = 'shared')");
  other.ExecSQL();
  std::string ieType;
  ASSERT_TRUE(UpdateFileMgrRowFromDBD(rows, path, ieType));
  Table all("FileMgr");
  all.Open();
  ASSERT_EQ(all.RecordCount(), 1);
  EXPECT_EQ(all.FieldByName("Customer").AsString(), "ACME");
  // Both changes have to survive: the customer from the file and the note written by the other
  // query. Saving the outdated copy over the row would lose the note.
  EXPECT_EQ(all.FieldByName("Note").AsString(), "BY BOB");
  EXPECT_EQ(ieType, "I");
}

}  // namespace
}  // namespace vyr
