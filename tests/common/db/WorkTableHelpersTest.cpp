/*
 * Checks the helpers that rearrange rows and columns of work tables, read print blocks and load a
 * data file into a folder. The row tests refill one small body table, run a helper and compare the
 * whole table as a single string, so a moved, added or lost row shows up at once. In those rows F1
 * holds the mark that starts a block, and F2 and F3 hold paired description columns. The column
 * tests compare names, sizes and order, since altering a column can move it to the end.
 */
#include "common/db/WorkTableHelpers.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/DataFileHooks.h"
#include "common/db/WorkTableColumns.h"
#include "platform/db/DbError.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Keeps one Table object for the body table Item; the helpers get it closed, and Refill and Rows
// each open and close it themselves.
class WorkTableHelpersTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // F2 is the first paired description column, F3 its partner.
    Global.ETradeFields.Names = {{"X401265", "F2"}, {"X401270", "F3"}};
    test::CreateBody(Folder(), "Item", 3);
    // The Table member is constructed before SetUp runs, so its folder is assigned here.
    item.SetDatabaseName(Folder());
  }
  // Empties the table and fills it with the rows.
  void Refill(const std::vector<std::vector<std::string>>& rows) {
    item.Open();
    item.EmptyTable();
    // Each row must have three values, in the order mark, F2, F3.
    for (const auto& row : rows) test::AppendRow(item, {{"F1", row[0]}, {"F2", row[1]}, {"F3", row[2]}});
    item.Close();
  }
  // Gives every row as F1|F2|F3 followed by a semicolon, so a blank row reads "||;". The table
  // must be closed on entry and is closed again afterwards.
  std::string Rows() {
    item.Open();
    std::string text;
    for (item.First(); !item.Eof(); item.Next()) {
      text += item.FieldByName("F1").AsString() + "|" + item.FieldByName("F2").AsString() + "|" +
              item.FieldByName("F3").AsString() + ";";
    }
    item.Close();
    return text;
  }
  Table item{"Item"};
};

// Within each block the values of the given field are added below the last value of its partner,
// and the field itself keeps its values.
TEST_F(WorkTableHelpersTest, PairedFieldJoinsOntoItsPartnerBlockByBlock) {
  struct Case {
    const char* Name;
    std::vector<std::vector<std::string>> Rows;
    std::string Field;
    std::string Expected;
  };
  // In the first case F2 holds b and c and F3 holds a, so F3 becomes a, b, c and fills the blank
  // third row. In the second case the block has only two rows, so c needs a new row, which goes in
  // before mark 2.
  const Case cases[] = {
      {"fits the block", {{"1", "b", "a"}, {"", "c", ""}, {"", "", ""}}, "F2", "1|b|a;|c|b;||c;"},
      {"new row after the block",
       {{"1", "b", "a"}, {"", "c", ""}, {"2", "x", "y"}},
       "F2",
       "1|b|a;|c|b;||c;2|x|y;||x;"},
      {"new rows at the end", {{"1", "c", "a"}, {"", "d", "b"}}, "F2", "1|c|a;|d|b;||c;||d;"},
      {"the other way round", {{"1", "a", "b"}, {"", "", "c"}}, "F3", "1|a|b;|b|c;|c|;"},
      {"rows before the first mark and after T stay",
       {{"", "p", "q"}, {"1", "b", "a"}, {"T", "t", ""}, {"", "z", ""}},
       "F2",
       "|p|q;1|b|a;||b;T|t|;|z|;"},
      {"not a paired field", {{"1", "b", "a"}}, "F1", "1|b|a;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Refill(c.Rows);
    MergePairedFieldInBlocks(item, "F1", c.Field);
    // Closed so that Rows starts from a fresh open.
    item.Close();
    EXPECT_EQ(Rows(), c.Expected);
  }
}

TEST_F(WorkTableHelpersTest, MergeKeepsNothingWhenThePairIsUnknown) {
  // SetUp registered the pair, so it is removed here; without a partner for F2 the rows must stay
  // untouched.
  Global.ETradeFields.Names.clear();
  Refill({{"1", "", "a"}, {"", "b", ""}});
  MergePairedFieldInBlocks(item, "F1", "F2");
  item.Close();
  EXPECT_EQ(Rows(), "1||a;|b|;");
}

// A heading block is merged with the item that follows it, and values move up into empty fields of
// earlier rows.
TEST_F(WorkTableHelpersTest, HeadingBlocksGatherIntoTheirFirstRow) {
  struct Case {
    const char* Name;
    std::vector<std::vector<std::string>> Rows;
    bool DeleteTrailing;
    std::string Expected;
  };
  // In the first case the heading's empty F3 takes H2 and its mark becomes 1. The second row, now
  // blank, takes x1, and the item's own row is left with i1 alone. Item 2 has no heading and stays
  // as it was.
  const Case cases[] = {
      // The heading takes the next values of its empty fields and the item's mark.
      {"heading before items",
       {{"B", "H1", ""}, {"", "", "H2"}, {"1", "i1", "x1"}, {"2", "i2", "x2"}},
       false,
       "1|H1|H2;||x1;|i1|;2|i2|x2;"},
      {"trailing heading deleted", {{"1", "a", ""}, {"B", "h", ""}, {"", "h2", ""}}, true, "1|a|;"},
      {"trailing heading kept", {{"1", "a", ""}, {"B", "h", "g"}}, false, "1|a|;|h|g;"},
      {"neither heading nor item", {{"", "x", ""}, {"S", "y", ""}}, true, ""},
      {"total block ends the walk", {{"1", "a", ""}, {"T", "t", ""}}, true, "1|a|;T|t|;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Refill(c.Rows);
    AlignBodyBlocksToTop(item, "F1", c.DeleteTrailing);
    // Unlike the merge above, this helper leaves the table closed.
    EXPECT_FALSE(item.Active());
    EXPECT_EQ(Rows(), c.Expected);
  }
}

// A text may start with a mode prefix and may then name a block in table CB25, whose memo supplies
// the lines to print.
TEST_F(WorkTableHelpersTest, PrintItemBlocks) {
  Global.WorkMainPath = Folder();
  TableDef def;
  def.Name = "CB25";
  def.Field("BlockName", FieldKind::String, 15).Field("Memo", FieldKind::Memo).PrimaryKey("BlockName");
  test::CreateWorkTable(Folder(), def);
  Table blocks("CB25", Folder());
  blocks.Open();
  // The last memo line holds only spaces and is dropped, while the indent of L2 is kept. The
  // second block has nothing but blank lines and yields no lines at all.
  test::AppendRow(blocks, {{"BlockName", "BLK"}, {"Memo", "L1\r\n  L2\r\n  \r\n"}});
  test::AppendRow(blocks, {{"BlockName", "BLANK"}, {"Memo", " \r\n\r\n"}});
  blocks.Close();

  struct Case {
    std::string Text;
    int Mode;
    std::string After;
    std::vector<std::string> Lines;
  };
  // The prefix {} gives mode 0, {-} gives 1, {v} gives 2, and a text without a prefix gives 3. The
  // prefix is cut from the text. A name that is not in the table is printed as it stands, and
  // trailing spaces are removed from the line but not from the text.
  const Case cases[] = {
      {"{v}{BLK}", 2, "{BLK}", {"L1", "  L2"}},
      {"{v}{ NONE }", 2, "{ NONE }", {"{ NONE }"}},
      {"{}{BLANK}", 0, "{BLANK}", {}},
      {"{-}Total  ", 1, "Total  ", {"Total"}},
      {"{}", 0, "", {}},
      {"Plain {BLK", 3, "Plain {BLK", {"Plain {BLK"}},
      {"} BLK {", 3, "} BLK {", {"} BLK {"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string text = c.Text;
    // Starts with an old entry to show that the list is replaced, even when the result is empty.
    std::vector<std::string> lines{"old"};
    EXPECT_EQ(LoadCB25Block(text, lines), c.Mode);
    EXPECT_EQ(text, c.After);
    EXPECT_EQ(lines, c.Lines);
  }
}

TEST_F(WorkTableHelpersTest, LoadingADataFileIntoAFolderOfItsOwn) {
  std::vector<std::string> calls;
  // Declared after calls and therefore destroyed before it, so the hooks never outlive the list
  // they write to.
  test::ScopedHooks hooks;
  hooks.Install(&DataFileHooks::MakeWorkTables,
                [&](const std::string& folder, bool headerOnly, bool noBodies) {
                  calls.push_back("make " + folder + (headerOnly || noBodies ? " partial" : ""));
                  return true;
                });
  hooks.Install(&DataFileHooks::ReadDBDToFolder,
                [&](const std::string& path, const std::string& folder, bool headerOnly, bool) {
                  calls.push_back("read " + path + " " + folder + (headerOnly ? " header" : ""));
                  // Only good.DBD can be read, which lets the second load fail at this step.
                  return path == "good.DBD";
                });
  // A DataName.SYS left in the folder must be gone after a load.
  WriteFile("DataName.SYS");
  EXPECT_TRUE(LoadDBDToWorkFolder("good.DBD", Folder()));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "DataName.SYS"));
  EXPECT_FALSE(LoadDBDToWorkFolder("bad.DBD", Folder()));
  // The work tables are made anew before each read, also for the file that then fails, and both
  // calls ask for the full set.
  EXPECT_EQ(calls, (std::vector<std::string>{"make " + Folder(), "read good.DBD " + Folder(),
                                             "make " + Folder(), "read bad.DBD " + Folder()}));
}

class WorkTableColumnsTest : public test::ProgramTest {
 protected:
  // Lists the columns in their stored order as name(size), so that one comparison covers order and
  // width.
  std::vector<std::string> Columns(const std::string& table) {
    std::vector<std::string> names;
    for (const FieldDef& field : FindDatabase(Folder())->Describe(table).Fields)
      names.push_back(field.Name + "(" + std::to_string(field.Size) + ")");
    return names;
  }
};

TEST_F(WorkTableColumnsTest, OnlyAFullTableLosesItsHousekeepingColumns) {
  // The loop adds fields - 1 text columns plus F999 and FA, which makes fields + 1 in all: 252 and
  // 253.
  for (const int fields : {251, 252}) {
    SCOPED_TRACE(fields);
    const std::string name = "Wide" + std::to_string(fields);
    TableDef def;
    def.Name = name;
    for (int i = 1; i <= fields - 1; ++i) def.Field("F" + std::to_string(i), FieldKind::String, 4);
    def.Field("F999", FieldKind::String, 5).Field("FA", FieldKind::Boolean);
    test::CreateWorkTable(Folder(), def);
    TrimWorkTableFields(Folder(), name);
    const std::vector<std::string> columns = Columns(name);
    // A table of 252 columns is left alone. At 253 both F999 and FA go, which leaves 251, that is
    // fields - 1.
    const bool kept = fields + 1 <= 252;
    EXPECT_EQ(columns.size(), kept ? fields + 1u : fields - 1u);
    EXPECT_EQ(columns.back() == "FA(0)", kept);
  }
  TrimWorkTableFields(Folder(), "Missing");  // ignored
}

TEST_F(WorkTableColumnsTest, WideningKeepsTheValues) {
  test::CreateBody(Folder(), "PrevTempView", 3);
  Table view("PrevTempView", Folder());
  view.Open();
  test::AppendRow(view, {{"F1", "a"}, {"F2", "b"}, {"F3", "c"}});
  test::AppendRow(view, {{"F1", "d"}, {"F3", "f"}});
  view.Close();

  // Without a column name nothing is done and the result is false.
  EXPECT_FALSE(AlterWorkTableColumn("PrevTempView", Folder(), "", 10, 10, "F2"));
  // The second number is the size of the named column and the first that of the companion: F2
  // becomes 50 and F1 becomes 60. Both are rebuilt and so end up behind F3.
  EXPECT_TRUE(AlterWorkTableColumn("PrevTempView", Folder(), "F2", 60, 50, "F1"));
  EXPECT_EQ(Columns("PrevTempView"), (std::vector<std::string>{"F3(30)", "F2(50)", "F1(60)"}));
  // A column that does not exist yet is added with the second number as its size.
  EXPECT_TRUE(AlterWorkTableColumn("PrevTempView", Folder(), "F9", 0, 8));
  EXPECT_EQ(Columns("PrevTempView").back(), "F9(8)");

  // Fits the new width of 60 but is longer than the 30 that F3 still shows.
  const std::string wide(55, 'w');
  view.Open();
  EXPECT_EQ(view.FieldByName("F1").AsString() + view.FieldByName("F2").AsString() +
                view.FieldByName("F3").AsString(),
            "abc");
  view.Next();
  // The second row never had a value in F2, and the rebuilt column must leave it blank.
  EXPECT_EQ(view.FieldByName("F1").AsString() + "|" + view.FieldByName("F2").AsString(), "d|");
  view.Edit();
  view.FieldByName("F1").SetAsString(wide);
  view.Post();
  view.Close();
  // Reopened so that the value is read from the stored table and not from the edited row.
  view.Open();
  view.Last();
  EXPECT_EQ(view.FieldByName("F1").AsString(), wide);
}

TEST_F(WorkTableColumnsTest, AFailedWideningLeavesTheTableAsItWas) {
  TableDef def;
  def.Name = "Keyed";
  def.Field("F1", FieldKind::String, 5).Field("F2", FieldKind::String, 5).PrimaryKey("F1");
  test::CreateWorkTable(Folder(), def);
  Table keyed("Keyed", Folder());
  keyed.Open();
  test::AppendRow(keyed, {{"F1", "k"}, {"F2", "v"}});
  keyed.Close();

  // The key column cannot be dropped: the step fails after F2 was dropped.
  EXPECT_THROW(AlterWorkTableColumn("Keyed", Folder(), "F2", 20, 20, "F1"), DbError);
  // A completed change would have moved F2 behind the other columns with size 20; the old order
  // and sizes show that the partial step was undone.
  EXPECT_EQ(Columns("Keyed"), (std::vector<std::string>{"F1(5)", "F2(5)"}));
  keyed.Open();
  EXPECT_EQ(keyed.FieldByName("F1").AsString() + keyed.FieldByName("F2").AsString(), "kv");
}

}  // namespace
}  // namespace vyr
