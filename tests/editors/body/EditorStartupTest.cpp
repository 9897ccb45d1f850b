/*
 * Checks how clipboard text is classed and how reference lists are read from a database folder.
 * The second test reads once while the tables are missing, then creates and fills them and reads
 * again for "I" and for "E". The fixture's folder is the shared state, so the order of these steps
 * matters.
 */
#include "editors/body/EditorStartup.h"

#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class EditorStartupTest : public test::ProgramTest {};

TEST_F(EditorStartupTest, ClipboardKinds) {
  struct Case {
    const char* text;
    bool hasText;
    int last, expected;
  };
  // The cases hold bare pointers into these two strings, so both must outlive the loop. With last
  // at 2, 201 characters give 1 where "one" gives 2; 200 characters are still classed like a short
  // line.
  const std::string longLine(201, 'x');
  const std::string fullLine(200, 'x');
  const Case cases[] = {
      {"", false, 2, 0},       {"a\tb", true, 2, 3},          {longLine.c_str(), true, 2, 1},
      {"one", true, 1, 1},     {"one\r\ntwo", true, 4, 3},    {"one", true, 2, 2},
      {"one\r\n", true, 0, 4}, {fullLine.c_str(), true, 0, 4}};
  for (const Case& c : cases) EXPECT_EQ(ClipboardKindOf(c.text, c.hasText, c.last), c.expected) << c.text;
}

TEST_F(EditorStartupTest, ReferenceListsOfTheMainDatabase) {
  EXPECT_FALSE(ReadEditorReferenceLists(Folder(), "I").HsMapTables);
  auto db = FindDatabase(Folder());
  TableDef business;
  business.Name = "Business";
  business.Field("CCCode", FieldKind::String, 11);
  db->CreateTable(business);
  TableDef taxFree;
  taxFree.Name = "TaxFree";
  taxFree.Field("CCCode", FieldKind::String, 11)
      .Field("Mode", FieldKind::String, 4)
      .Field("StartDate", FieldKind::Date)
      .Field("EndDate", FieldKind::Date);
  db->CreateTable(taxFree);
  for (const char* name : {"HS02To07", "HS02Map7"}) {
    TableDef def;
    def.Name = name;
    def.Field("Code", FieldKind::String, 11);
    db->CreateTable(def);
  }
  {
    // Both Table objects end with this block, before the lists are read.
    Table table("Business", Folder());
    table.Open();
    for (const char* code : {"8703", "8704", "0101", ""}) {
      table.Append();
      table.FieldByName("CCCode").SetAsString(code);
      table.Post();
    }
    Table free("TaxFree", Folder());
    free.Open();
    free.Append();
    free.FieldByName("CCCode").SetAsString("0101");
    free.FieldByName("Mode").SetAsString("A");
    free.FieldByName("StartDate").SetAsDateTime(EncodeDate(2020, 1, 1));
    free.Post();
  }
  const EditorReferenceLists imports = ReadEditorReferenceLists(Folder(), "I");
  // Prefixes are the first two characters, each listed once: 8703 and 8704 share "87".
  EXPECT_EQ(imports.BusinessPrefixes, (std::vector<std::string>{"87", "01", ""}));
  EXPECT_FALSE(imports.BusinessError);
  ASSERT_EQ(imports.TaxFreeRows.size(), 1u);
  EXPECT_EQ(imports.TaxFreeRows[0].Mode, "A");
  EXPECT_EQ(imports.TaxFreeRows[0].StartDate, EncodeDate(2020, 1, 1));
  // EndDate was never set on the posted row and reads as 0.
  EXPECT_EQ(imports.TaxFreeRows[0].EndDate, 0);
  EXPECT_TRUE(imports.HsMapTables);
  const EditorReferenceLists exports = ReadEditorReferenceLists(Folder(), "E");
  EXPECT_TRUE(exports.BusinessPrefixes.empty());
  EXPECT_TRUE(exports.TaxFreeRows.empty());
}

}  // namespace
}  // namespace vyr
