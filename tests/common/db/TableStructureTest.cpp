/*
 * Checks how tables of the SQL database are created and adjusted after the structure of Paradox
 * files. The fixture writes empty Paradox tables into a source folder, runs the routine against
 * the database, and compares the described columns and surviving rows. Every test runs on both
 * engines, and where the shared server and the local database behave differently, Shared() selects
 * the expected result.
 */
#include "common/db/TableStructure.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ParadoxFixture.h"

namespace vyr::test {
namespace {

using namespace literals;

// An empty Paradox table of these fields; keyFields leading fields form its
// primary key.
void WriteParadoxStructure(const std::string& path, const std::vector<PxColumn>& columns, int keyFields) {
  // The empty lists leave the table without rows; only the structure matters to these tests.
  WriteParadoxTable(path, columns, {}, {}, keyFields);
}

// Covers one field of each type the tests care about. Duty and Serial have no counterpart in the
// database, so ten fields become eight columns.
const std::vector<PxColumn> kTariffFields = {
    {"CCCode", pxfAlpha, 11}, {"CName", pxfAlpha, 30},    {"Note", pxfMemoBLOb, 15},
    {"Rate", pxfNumber, 8},   {"Unit", pxfShort, 2},      {"Taxed", pxfLogical, 1},
    {"Duty", pxfBCD, 17},     {"Stamp", pxfTimestamp, 8}, {"Serial", pxfAutoInc, 4},
    {"Mark", pxfBytes, 4},
};

class TableStructureTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base class ends only the base SetUp, so it has to be tested here before the
    // rest runs.
    if (IsSkipped()) return;
    // The mode has to agree with the engine under test, because the alignment takes a different
    // path for each.
    Global.DatabaseMode = Shared() ? 1 : 2;
    source = Folder() + "source/";
    std::filesystem::create_directories(ToFsPath(source));
  }
  std::string source;
};

TEST_P(TableStructureTest, CreatesTheTableAfterTheParadoxDefinition) {
  // The file is written as ccCode.db but asked for as CCCode.DB, so the source must be found
  // regardless of case.
  WriteParadoxStructure(source + "ccCode.db", kTariffFields, 1);
  ASSERT_TRUE(CreateMySQLTableFromParadox(source, "CCCode.DB"));
  const TableInfo& info = db->Describe("CCCode");
  ASSERT_EQ(info.KeyFields, std::vector<std::string>{"CCCode"});
  // A Size of 0 means that the size is not compared, as for numbers and memos.
  struct Expected {
    const char* Name;
    FieldKind Kind;
    int Size;
  } const expected[] = {
      {"CCCode", FieldKind::String, 11}, {"CName", FieldKind::String, 30}, {"Note", FieldKind::Memo, 0},
      {"Rate", FieldKind::Float, 0},     {"Unit", FieldKind::SmallInt, 0}, {"Taxed", FieldKind::Boolean, 0},
      {"Stamp", FieldKind::DateTime, 0}, {"Mark", FieldKind::Bytes, 4},
  };
  // An assertion, because the loop below indexes both lists by the same position.
  ASSERT_EQ(info.Fields.size(), std::size(expected));  // no BCD and no auto-increment column
  for (std::size_t i = 0; i < info.Fields.size(); ++i) {
    EXPECT_EQ(info.Fields[i].Name, expected[i].Name);
    EXPECT_EQ(info.Fields[i].Kind, expected[i].Kind) << expected[i].Name;
    if (expected[i].Size) {
      EXPECT_EQ(info.Fields[i].Size, expected[i].Size) << expected[i].Name;
    }
  }

  // An existing table stays as it is; a missing source gives false.
  Table table("CCCode");
  table.Open();
  table.Append();
  // This row is the witness: had the second call created the table anew, the record count below
  // would be 0.
  table.FieldByName("CCCode").SetAsString("01012100");
  table.Post();
  table.Close();
  EXPECT_TRUE(CreateMySQLTableFromParadox(source, "CCCode"));
  EXPECT_EQ(db->Describe("CCCode").Fields.size(), std::size(expected));
  table.Open();
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_FALSE(CreateMySQLTableFromParadox(source, "NoSuch"));

  // A key that includes a field without a column gives no key at all.
  WriteParadoxStructure(source + "Log.DB",
                        {{"Serial", pxfAutoInc, 4}, {"Day", pxfDate, 4}, {"Text", pxfAlpha, 5}}, 2);
  ASSERT_TRUE(CreateMySQLTableFromParadox(source, "Log"));
  // The key would be Serial and Day. Serial gets no column, and Day alone might not be unique, so
  // the table is left without a key.
  EXPECT_TRUE(db->Describe("Log").KeyFields.empty());
  EXPECT_EQ(db->Describe("Log").Fields.size(), 2u);
  // Texts of ten bytes or fewer get a fixed-width column.
  EXPECT_TRUE(db->Describe("Log").Fields[1].Fixed);
  // CCCode is eleven bytes long, one over the limit for a fixed width.
  EXPECT_FALSE(db->Describe("CCCode").Fields[0].Fixed);
}

TEST_P(TableStructureTest, WidensNarrowTextsAndAddsMissingFieldsOnTheServer) {
  WriteParadoxStructure(source + "CCCode.DB",
                        {{"CCCode", pxfAlpha, 8}, {"CName", pxfAlpha, 30}, {"Rate", pxfNumber, 8}}, 1);
  // Against the Paradox definition, this table has CName at 10 instead of 30 and no Rate column.
  TableDef def;
  def.Name = "CCCode";
  def.Field("CCCode", FieldKind::String, 8, true).Field("CName", FieldKind::String, 10).PrimaryKey("CCCode");
  db->CreateTable(def);
  Table table("CCCode");
  table.Open();
  table.Append();
  table.FieldByName("CCCode").SetAsString("01012100");
  table.FieldByName("CName").SetAsString("馬"_b5);
  table.Post();
  table.Close();

  bool changed = false;
  // Both engines widen CName and report a change, but only the server also gains Rate and returns
  // true; the local call returns false with the field still missing.
  EXPECT_EQ(AlignTableStructure(source, "CCCode.DB", changed), Shared());
  EXPECT_TRUE(changed);
  const TableInfo& info = db->Describe("CCCode");
  EXPECT_EQ(info.Fields[1].Size, 30);
  EXPECT_EQ(info.FieldIndex("Rate") >= 0, Shared());  // the local mode replaces the whole table instead
  table.Open();
  // Widening must keep the row that was stored before it.
  EXPECT_EQ(table.FieldByName("CName").AsString(), "馬"_b5);

  table.Close();
  // Once the local table has every field, the walk completes.
  if (!Shared()) db->AddColumns("CCCode", {FieldDef{"Rate", FieldKind::Float, 0, false}});
  EXPECT_TRUE(AlignTableStructure(source, "CCCode", changed));
  // The flag was still true from the first call, so a run with nothing to do must reset it.
  EXPECT_FALSE(changed);
}

TEST_P(TableStructureTest, FieldSizeChangesNeedTheTableToThemselves) {
  TableDef def;
  def.Name = "Unit";
  def.Field("Code", FieldKind::String, 3, true).Field("Name", FieldKind::String, 10).PrimaryKey("Code");
  db->CreateTable(def);
  Table table("Unit");
  // Turns the outcome into text, so that the two refusals can be told apart by their messages.
  auto errorOf = [&] {
    try {
      RestructureField(table, "Name", FieldChange{{}, 20});
    } catch (const DbError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  // The table object exists but has not been opened, which is refused before exclusiveness is
  // looked at.
  EXPECT_EQ(errorOf(), "Table must be opened to restructure");
  table.Open();
  EXPECT_EQ(errorOf(), "Table must be opened exclusively to restructure");
  // Another cursor holds the table open: it cannot be opened exclusively.
  EXPECT_THROW(AlterTableFieldSize("", "Unit", "Name", 20), DbError);
  table.Close();
  EXPECT_THROW(AlterTableFieldSize("", "Unit", "NAME", 20), DbError);  // the spelling must match
  // With no other cursor open, the call can take the table exclusively. The .DB ending is
  // accepted, and the key survives the change.
  AlterTableFieldSize("", "Unit.DB", "Name", 20);
  EXPECT_EQ(db->Describe("Unit").Fields[1].Size, 20);
  EXPECT_EQ(db->Describe("Unit").KeyFields, std::vector<std::string>{"Code"});
}

// Runs each TEST_P above once per engine; EngineName supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Engines, TableStructureTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
