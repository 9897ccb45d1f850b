/*
 * Checks how the master form tables are created in a folder, emptied by a later call and filled
 * with records. CreateDBTTables comes before any table is opened, and the tests then look at the
 * result through FindDatabase or a Table on the same folder. The format date and the site flag are
 * global state that the call sets or reads, so a test gives them their values beforehand.
 */
#include "formats/masterform/MasterFormTables.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "formats/masterform/MasterFormLayout.h"
#include "formats/masterform/MasterFormRecords.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class MasterFormTablesTest : public test::ProgramTest {
 protected:
  // Posts a row with only its key filled. A key that is already there makes this throw, and the
  // caller then has to Cancel the unfinished row before adding another.
  static void AddBodyField(Table& cb22, const std::string& type, int fieldNo) {
    cb22.Append();
    cb22.FieldByName("Type").SetAsString(type);
    cb22.FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb22.Post();
  }
};

TEST_F(MasterFormTablesTest, MakesSevenEmptyTablesWithTheirKeys) {
  // An older date is put in first, so the check below shows that the call replaces it.
  Global.MasterFormFormatDate = "0900709";
  EXPECT_TRUE(CreateDBTTables(Folder()));
  EXPECT_EQ(Global.MasterFormFormatDate, "1060615");
  auto db = FindDatabase(Folder());
  for (const std::string& name : MasterFormTableNames()) EXPECT_TRUE(db->TableExists(name)) << name;

  const TableInfo& cb22 = db->Describe("CB22.DB");
  // Type and FieldNo form the key together: a second I/4 is refused further down, while P/4 goes
  // in beside I/4 and makes two rows.
  EXPECT_EQ(cb22.KeyFields, (std::vector<std::string>{"Type", "FieldNo"}));
  ASSERT_EQ(cb22.Indexes.size(), 2u);
  EXPECT_EQ(cb22.Fields.back().Name, "Note");
  // The third and ninth receiving columns keep their old spelling.
  EXPECT_GE(cb22.FieldIndex("ListfieldNo3"), 0);
  EXPECT_EQ(db->Describe("CB2F0").FieldIndex("Note"), -1);
  EXPECT_EQ(db->Describe("CB23").Indexes.size(), 2u);

  Table table("CB22", Folder());
  table.Open();
  AddBodyField(table, "I", 4);
  EXPECT_THROW(AddBodyField(table, "I", 4), DbError);
  table.Cancel();
  AddBodyField(table, "P", 4);
  EXPECT_EQ(table.RecordCount(), 2);
  // Closed before the next call, so that this test covers tables nobody holds; the held one has
  // its own test below.
  table.Close();

  // A second call empties a filled master form.
  CreateDBTTables(Folder());
  table.Open();
  EXPECT_EQ(table.RecordCount(), 0);
}

TEST_F(MasterFormTablesTest, ATableHeldOpenIsEmptiedInstead) {
  CreateDBTTables(Folder());
  Table held("CB23", Folder());
  held.Open();
  for (int seq : {10, 20}) {
    held.Append();
    held.FieldByName("FormNo").SetAsInteger(100);
    held.FieldByName("SEQ").SetAsInteger(seq);
    held.Post();
  }
  Global.MasterFormFormatDate = "0950203";
  CreateDBTTables(Folder());
  EXPECT_EQ(Global.MasterFormFormatDate, "1060615");
  // Opened anew so that the count comes from the table as it now stands and not from what was read
  // before.
  held.Close();
  held.Open();
  EXPECT_EQ(held.RecordCount(), 0);
}

// Entry and body-field formulas are stored whole, however long; a table of an
// older build that could only be emptied refuses a formula it would cut.
TEST_F(MasterFormTablesTest, FormulasAreStoredWholeOrRefused) {
  // Grows by 6 bytes a turn from 12 to 402, well over the 80 of the old column. The Big5 character
  // in it has the backslash code as its second byte, which must come back unchanged.
  std::string formula = "IF([A] > 0) ";
  while (formula.size() < 400) formula += "\xa5\x5c[B]+";
  const struct {
    const char* Table;
    const char* KeyColumn;
  } cases[] = {{"CB21", "EntryNo"}, {"CB22", "FieldNo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Table);
    CreateDBTTables(Folder());
    DbtRecord record;
    record.Set("Type", Variant(std::string("I")));
    record.Set(c.KeyColumn, Variant(std::int64_t{7}));
    record.Set("Formular", Variant(formula));
    {
      Table table(c.Table, Folder());
      table.Open();
      ASSERT_TRUE(AppendRecord(table, record));
      table.First();
      EXPECT_EQ(table.FieldByName("Formular").AsString(), formula);
    }

    // Puts back a table whose Formular column holds 80 bytes and keeps it open, so CreateDBTTables
    // can only empty it and the narrow column stays.
    TableDef old = MasterFormTableDef(c.Table);
    for (FieldDef& field : old.Fields)
      if (field.Name == "Formular") field = {"Formular", FieldKind::String, 80, false};
    FindDatabase(Folder())->CreateTable(old);
    Table held(c.Table, Folder());
    held.Open();
    CreateDBTTables(Folder());
    // Counted beforehand, so the check below proves that the refusal shows exactly one message.
    const std::size_t shown = ui->Messages().size();
    EXPECT_FALSE(AppendRecord(held, record));
    EXPECT_EQ(held.RecordCount(), 0);
    ASSERT_EQ(ui->Messages().size(), shown + 1);
    EXPECT_NE(ui->Texts().back().find("Formular"), std::string::npos);
  }
}

TEST_F(MasterFormTablesTest, DesignerSitesGetTheExtraIndexes) {
  // Must be set before the tables are made. It gives CB23 a third index beside the usual two.
  Global.MakerSite = true;
  CreateDBTTables(Folder());
  auto db = FindDatabase(Folder());
  EXPECT_EQ(db->Describe("CB23").Indexes.size(), 3u);
  const TableInfo& cb24 = db->Describe("CB24");
  ASSERT_EQ(cb24.Indexes.size(), 2u);
  // The order of the indexes is not fixed, so either place will do.
  EXPECT_TRUE(cb24.Indexes[0].Name == "ByFieldNo" || cb24.Indexes[1].Name == "ByFieldNo");
}

}  // namespace
}  // namespace vyr
