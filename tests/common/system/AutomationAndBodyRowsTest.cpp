/*
 * Checks how the program reads its command line, and how it counts file use, looks up single
 * values and cleans up the body rows of a document. The command-line tests need no database and
 * read their results from Global or from the returned values. The others run once on SQLite and
 * once on MariaDB: helpers write rows, the function under test changes them, and a separately
 * opened table reads back what was stored.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "common/Global.h"
#include "common/db/BodyRowCleanup.h"
#include "common/registry/RegistryCounters.h"
#include "common/system/AutomationCommandLine.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using test::EngineName;

class AutomationCommandLineTest : public test::ProgramTest {};

TEST_F(AutomationCommandLineTest, ModeLetters) {
  struct Case {
    const char* argument;
    bool result;
    const char* type;
    int state;
  };
  const Case cases[] = {
      {"-IE", true, "I", 1}, {"-EF", true, "E", 2},  {"-IS", true, "I", 3}, {"-EP", true, "E", 4},
      {"-IU", true, "I", 5}, {"-EX", false, "E", 0}, {"-XE", false, "", 0}, {"IE", false, "", 0},
      {"-ie", false, "", 0}, {"-I", false, "I", 0},  {"", false, "", 0},
  };
  for (const Case& c : cases) {
    // The refused cases expect an empty type and state 0, which values left from the case before
    // would spoil.
    ResetGlobalState();
    EXPECT_EQ(ReadAutomationMode({"/data/A.DBD", c.argument}), c.result) << c.argument;
    EXPECT_EQ(Global.AutomationIEType, c.type) << c.argument;
    EXPECT_EQ(Global.AutomationState, c.state) << c.argument;
    // Both arguments are recorded even when the mode is refused.
    EXPECT_EQ(Global.CommandArg1, "/data/A.DBD");
    EXPECT_EQ(Global.CommandArg2, c.argument);
  }
}

// The near misses stand at the end on purpose: if "-IDX", "-id" or "ID" matched loosely, "no"
// would overwrite "ann". Only the first colon parts key from value, so the password keeps its own,
// and "-CUSTOMER" without a colon leaves ACME in place.
TEST_F(AutomationCommandLineTest, NamedValuesMatchTheirKeysExactly) {
  std::istringstream noInput;
  const CommandLineValues values =
      ParseCommandLineValues({"A.DBD", "x", "-ALIAS:VYR2", "-ID:ann", "-PSW:se:cret", "-CUSTOMER:ACME",
                              "-IE:E", "-DBT:IMP", "-DBD:/d/A.DBD", "-OK:1", "-NO:2", "-MODE:S", "-MGR:Y",
                              "-VYRINI:/etc/vyr.ini", "-IDX:no", "-id:no", "ID:no", "-CUSTOMER"},
                             noInput);
  EXPECT_EQ(values.Alias, "VYR2");
  EXPECT_EQ(values.ID, "ann");
  EXPECT_EQ(values.Password, "se:cret");
  EXPECT_EQ(values.Customer, "ACME");
  EXPECT_EQ(values.IE, "E");
  EXPECT_EQ(values.DBT, "IMP");
  EXPECT_EQ(values.DBD, "/d/A.DBD");
  EXPECT_EQ(values.OK, "1");
  EXPECT_EQ(values.NO, "2");
  EXPECT_EQ(values.Mode, "S");
  EXPECT_EQ(values.Mgr, "Y");
  EXPECT_EQ(values.VYRIni, "/etc/vyr.ini");
}

TEST_F(AutomationCommandLineTest, PasswordFromStandardInputOrAPrivateFile) {
  std::istringstream input("from stdin\r\nnext\n");
  // A lone dash as the password means one line of the given stream, without its carriage return
  // and line feed; the second line is not used.
  EXPECT_EQ(ParseCommandLineValues({"-PSW:-"}, input).Password, "from stdin");

  const std::string file = WriteFile("psw", "from file\nignored\n");
  ::chmod(ToFsPath(file).c_str(), 0600);
  std::istringstream none;
  EXPECT_EQ(ParseCommandLineValues({"-PSWFILE:" + file}, none).Password, "from file");
  EXPECT_TRUE(ui->Messages().empty());

  ::chmod(ToFsPath(file).c_str(), 0644);
  // A file that group and others may read is refused with one message and an empty password,
  // though its contents are the same as before.
  EXPECT_EQ(ParseCommandLineValues({"-PSWFILE:" + file}, none).Password, "");
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ParseCommandLineValues({"-PSWFILE:" + Folder() + "missing"}, none).Password, "");
}

class CountersAndBodyRowsTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns from that function only, so this one has to stop by itself
    // before it uses a database that was not opened.
    if (IsSkipped()) return;
    db->CreateCataloguedTables();
  }

  void AddRegistryRow(const std::string& folder, const std::string& op, int times) {
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString(folder);
    table.FieldByName("FileName").SetAsString("A001");
    table.FieldByName("OPName").SetAsString(op);
    table.FieldByName("Times").SetAsInteger(times);
    table.Post();
  }

  std::string TimesOf(const std::string& folder, const std::string& op) {
    Table table("FileMgr");
    table.Open();
    return table.Locate("FilePath;OPName", {folder, op}) ? table.FieldByName("Times").AsString() : "<none>";
  }

  // A body table of the work folder: F1 the row mark, F2 the name, F3 a value.
  void MakeBody(const std::vector<std::vector<std::string>>& rows) {
    TableDef def;
    def.Name = "Item";
    def.Field("F1", FieldKind::String, 10)
        .Field("F2", FieldKind::String, 20)
        .Field("F3", FieldKind::String, 20);
    // The body table lives in the test's work folder, which is a database of its own beside the
    // main one.
    FindDatabase(Folder())->CreateTable(def);
    Table table("Item", Folder());
    table.Open();
    for (const auto& row : rows) {
      table.Append();
      for (std::size_t i = 0; i < row.size(); ++i) table.Fields(static_cast<int>(i)).SetAsString(row[i]);
      table.Post();
    }
  }

  std::vector<std::string> Body() {
    // A table opened anew reads the stored rows, not those held by the table object under test.
    Table table("Item", Folder());
    table.Open();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next())
      rows.push_back(table.Fields(0).AsString() + "|" + table.Fields(1).AsString() + "|" +
                     table.Fields(2).AsString());
    return rows;
  }
};

TEST_P(CountersAndBodyRowsTest, TimesOfEveryOperatorsRow) {
  AddRegistryRow("/d/", "ANN", 1);
  AddRegistryRow("/d/", "BOB", 10203);
  AddRegistryRow("/other/", "ANN", 5);
  // The name is matched without its extension, as the rows hold "A001". Every operator's row of
  // that folder gains 1, so 10203 becomes 10204, and the other folder keeps its 5.
  INCTimesByFile("/d/", "A001.DBD", 1);
  EXPECT_EQ(TimesOf("/d/", "ANN"), "2");
  EXPECT_EQ(TimesOf("/d/", "BOB"), "10204");
  EXPECT_EQ(TimesOf("/other/", "ANN"), "5");

  // A read-only query's row is counted through a live query on that row.
  Query rows("");
  rows.SetSQL("Select * From `FileMgr` Where `OPName` = :OP");
  rows.ParamByName("OP").SetAsString("BOB");
  rows.Open();
  // Only the query's current row is counted, so BOB goes from 10204 to 10304 while ANN stays at 2.
  INCTimes(rows, 100);
  EXPECT_EQ(TimesOf("/d/", "BOB"), "10304");

  // Adds to both operators' rows again: 2 becomes 102 and 10304 becomes 10404.
  AddTimesByFileUpdate("/d/", "A001.DBD", 100);
  EXPECT_EQ(TimesOf("/d/", "ANN"), "102");
  EXPECT_EQ(TimesOf("/d/", "BOB"), "10404");
  EXPECT_EQ(TimesOf("/other/", "ANN"), "5");
}

TEST_P(CountersAndBodyRowsTest, LookupAndEntryRows) {
  AddRegistryRow("/d/", "ANN", 7);
  std::string result = "unchanged";
  // The table name is accepted with or without its ".DB" ending.
  LookupTableValue("FileMgr.DB", "OPName", "ANN", "Times", result);
  EXPECT_EQ(result, "7");
  LookupTableValue("FileMgr", "OPName", "NOBODY", "Times", result);
  // A search that finds no row empties the result, whereas the refused field name below leaves it
  // untouched.
  EXPECT_EQ(result, "");
  result = "unchanged";
  // The backtick would end the quoted field name and let the rest act as a condition of the SQL.
  // Such a name is not looked up at all.
  LookupTableValue("FileMgr", "OPName` = 1 or `OPName", "x", "Times", result);
  EXPECT_EQ(result, "unchanged");
}

TEST_P(CountersAndBodyRowsTest, DeleteItemsByNumber) {
  MakeBody({{" 1", "SHOES", "12.50 KGS"},
            {"", "cont", ""},
            {" 2", "HATS", "3 KGS"},
            {"", "cont", ""},
            {" 3", "BAGS", "12.5"}});
  Table table("Item", Folder());
  table.Open();
  // Items 1 to 3 are compared by number: "12.50 KGS" and "12.5" both equal 12.5, while "3 KGS"
  // does not. Items 1 and 3 go, and the continuation row under item 1 goes with it.
  DeleteItemRowsByValue(table, 1, 3, 12.5, true, "", false);
  table.Close();
  EXPECT_EQ(Body(), (std::vector<std::string>{" 2|HATS|3 KGS", "|cont|"}));
}

TEST_P(CountersAndBodyRowsTest, TrimBlankRowsKeepsTheTotalBlockUnlessFull) {
  const std::vector<std::vector<std::string>> rows = {
      {"", "", ""},     {"B", "Heading 1", ""}, {"1", "", "x"},
      {"", "cont", ""}, {"B", "Heading 2", ""}, {"2", "KEPT", ""},
      {"", "more", ""}, {"B", "Trailing", ""},  {"T", "Total", ""}};
  MakeBody(rows);
  Table table("Item", Folder());
  table.Open();
  // Item 1 has no name, so it goes in spite of the "x" in F3, along with its continuation row and
  // Heading 1, which has no item left under it.
  EXPECT_EQ(TrimBodyBlankRows(table, "F1", "I2", false), 1);
  // A continuation row before any item goes too; the trailing heading is
  // cleaned up above the total block.
  EXPECT_EQ(Body(), (std::vector<std::string>{"B|Heading 2|", "2|KEPT|", "|more|", "T|Total|"}));

  // The first pass has already removed rows, so the table is built again from the same nine.
  FindDatabase(Folder())->DeleteTable("Item");
  MakeBody(rows);
  table.Open();
  // With true the total block is removed as well, and the table is left closed.
  EXPECT_EQ(TrimBodyBlankRows(table, "F1", "I2", true), 1);
  EXPECT_FALSE(table.Active());
  EXPECT_EQ(Body(), (std::vector<std::string>{"B|Heading 2|", "2|KEPT|", "|more|"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CountersAndBodyRowsTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

}  // namespace
}  // namespace vyr
