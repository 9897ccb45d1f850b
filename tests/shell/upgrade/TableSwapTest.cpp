// Whole-table rebuilds keep every row or change nothing, and what a crash
// left half-way is put right at the next start.
#include <gtest/gtest.h>

#include "UpgradeTestSupport.h"
#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "shell/upgrade/RebuildDefinitions.h"
#include "shell/upgrade/StartupUpgrade.h"
#include "shell/upgrade/TableSwap.h"

namespace vyr::test {
namespace {

using K = FieldKind;

// Supplies SayUnits in its old two-column shape. Tests store it under its own name or under a side
// name to lay out the state a crash would leave.
class TableSwapTest : public UpgradeTest {
 protected:
  TableDef Units() {
    TableDef def{"SayUnits", {}, {}};
    def.Field("Unit", K::String, 8, true).Field("FullUnit", K::String, 30).PrimaryKey("Unit");
    return def;
  }
  void MakeUnits() {
    MakeTable(Units(), {{{"Unit", "PCE"}, {"FullUnit", "PIECES"}}, {{"Unit", "SET"}, {"FullUnit", "SETS"}}});
  }
};

TEST_P(TableSwapTest, RebuildKeepsRowsAndOrderOfAKeylessTable) {
  TableDef notes{"Notes", {}, {}};
  notes.Field("Line", K::String, 10);
  // With no key, only the stored order can be compared, and the values are out of alphabetical
  // order so that a copy that sorts them would show.
  MakeTable(notes, {{{"Line", "zulu"}}, {{"Line", "alpha"}}, {{"Line", "mike"}}});
  TableDef wider = notes;
  wider.Fields[0].Size = 40;
  wider.Field("Extra", K::Integer);
  RebuildTableKeepingRows(*db, "Notes", wider);
  EXPECT_EQ(Columns("Notes"), (std::vector<std::string>{"Line 0 40", "Extra 2 0"}));
  Table cursor("Notes");
  cursor.Open();
  std::vector<std::string> lines;
  for (cursor.First(); !cursor.Eof(); cursor.Next()) lines.push_back(cursor.FieldByName("Line").AsString());
  EXPECT_EQ(lines, (std::vector<std::string>{"zulu", "alpha", "mike"}));
  // The pattern finds tables with a dollar sign in their name; no side table may outlive the swap.
  EXPECT_EQ(db->TableNames("*$*").size(), 0u);
}

TEST_P(TableSwapTest, FailedCopyLeavesTheOldTableWhole) {
  MakeUnits();
  TableDef bad = Units();
  // Old rows have no Note: a required Note refuses them.
  bad.Field("Note", K::String, 30, true);
  bad.Fields[0].Name = "Unit";
  // The copy fails on the first row without a Note. The exception must reach the caller, and by
  // then the side table must be gone and the old table untouched, with 2 columns and 2 rows.
  EXPECT_ANY_THROW(RebuildTableKeepingRows(*db, "SayUnits", bad));
  EXPECT_EQ(Columns("SayUnits").size(), 2u);
  EXPECT_EQ(Rows("SayUnits"), 2);
  EXPECT_EQ(db->TableNames("*$*").size(), 0u);
}

TEST_P(TableSwapTest, HalfBuiltSideTableIsDroppedAndTheOldTableKept) {
  MakeUnits();
  // The side table has the shape a real rebuild would give it but no rows. Recovery must not take
  // it for a finished copy, because the two rows are still only in SayUnits.
  TableDef side = MergeWithStored(RebuildDefinition(6, 10), Units());
  side.Name = RebuildNewName("SayUnits");
  db->CreateTable(side);
  // The result counts the tables put right, here one.
  EXPECT_EQ(RecoverInterruptedRebuilds(*db), 1);
  EXPECT_FALSE(db->TableExists(RebuildNewName("SayUnits")));
  EXPECT_EQ(Rows("SayUnits"), 2);
}

TEST_P(TableSwapTest, OldTableBesideItsReplacementGivesBackMissingRows) {
  // The swap finished with one row copied; the crash came before the old
  // table was dropped.
  MakeTable(MergeWithStored(RebuildDefinition(6, 10), Units()), {{{"Unit", "PCE"}, {"FullUnit", "PIECES"}}});
  TableDef old = Units();
  old.Name = RebuildOldName("SayUnits");
  // PCE is in both tables with different texts and SET only in the old one. Recovery must add SET
  // and leave PCE as the replacement has it, which makes 2 rows and keeps PIECES over OLD.
  MakeTable(old, {{{"Unit", "PCE"}, {"FullUnit", "OLD"}}, {{"Unit", "SET"}, {"FullUnit", "SETS"}}});
  EXPECT_EQ(RecoverInterruptedRebuilds(*db), 1);
  EXPECT_FALSE(db->TableExists(RebuildOldName("SayUnits")));
  EXPECT_EQ(Rows("SayUnits"), 2);
  EXPECT_EQ(FieldOf("SayUnits", "FullUnit", "Unit", "PCE"), "PIECES");
  EXPECT_EQ(FieldOf("SayUnits", "FullUnit", "Unit", "SET"), "SETS");
}

TEST_P(TableSwapTest, OldTableLeftAloneGetsItsNameBack) {
  TableDef old = Units();
  old.Name = RebuildOldName("SayUnits");
  // No table is called SayUnits at this point, so the old copy holds the only rows and must be
  // renamed, not dropped.
  MakeTable(old, {{{"Unit", "PCE"}, {"FullUnit", "PIECES"}}});
  EXPECT_EQ(RecoverInterruptedRebuilds(*db), 1);
  EXPECT_EQ(Rows("SayUnits"), 1);
}

TEST_P(TableSwapTest, StartUpRecoversBeforeItChecksTables) {
  TableDef company{"Company", {}, {}};
  company.Field("Name", K::String, 40);
  MakeTable(company, {{{"Name", "Alder"}}});
  MakeUnits();
  TableDef side = Units();
  side.Name = RebuildNewName("SayUnits");
  // The same half-built state as in the direct recovery test, but cleared here by the whole
  // start-up.
  db->CreateTable(side);
  PutLogo();
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_FALSE(db->TableExists(RebuildNewName("SayUnits")));
  EXPECT_EQ(Rows("SayUnits"), 2);
}

// The rebuilds take the catalogue's definitions, which the program's
// services register.
class RebuildDefinitionTest : public ProgramTest {};

TEST_F(RebuildDefinitionTest, MergeKeepsWiderColumnsAndColumnsOnlyTheOldTableHas) {
  TableDef stored{"Company", {}, {}};
  // The stored column differs from the definition in case and width, while Logo and the index
  // exist only in the stored table.
  stored.Field("name", K::String, 80).Field("Logo", K::Memo).Index("ByName", "name");
  const TableDef merged = MergeWithStored(RebuildDefinition(0, 10), stored);
  // 42 columns of the definition plus Logo. The stored "name" is matched to Name without regard to
  // case; counted separately it would make 44.
  EXPECT_EQ(merged.Fields.size(), 43u);
  EXPECT_EQ(merged.FindField("Name")->Size, 80);
  // The stored spelling wins, and the column keeps its place at the front.
  EXPECT_EQ(merged.Fields[0].Name, "name");
  EXPECT_EQ(merged.Fields.back().Name, "Logo");
  EXPECT_NE(merged.FindIndex("ByName"), nullptr);
  // The second argument sets the width of the Customer column.
  EXPECT_EQ(RebuildDefinition(1, 12).FindField("Customer")->Size, 12);
  // The firm table is rebuilt to the catalogue's definition.
  const TableDef firms = RebuildDefinition(2, 10);
  EXPECT_NE(firms.FindField("NX101EDate"), nullptr);
  EXPECT_EQ(firms.FindField("NX101"), nullptr);
}

// Only the TableSwapTest cases run once for each engine; the definition tests above use TEST_F and
// run once.
INSTANTIATE_TEST_SUITE_P(Engines, TableSwapTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
