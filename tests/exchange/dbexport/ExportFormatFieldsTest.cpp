// The rows of a database export format as the writers take them: SEQ order,
// the Boolean Key and the text DelKey read as one logical form.
#include "exchange/dbexport/ExportFormatFields.h"

#include <gtest/gtest.h>

#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

TEST(ExportFormatFlagTest, TruthValuesIgnoreLetterCase) {
  // Blanks around the value are ignored as well: " T " counts as set.
  for (const char* set : {"T", "t", "TRUE", "true", "Yes", "1", " T "})
    EXPECT_TRUE(ReadFormatFlag(set)) << set;
  // Whatever is not a known true value counts as unset, including the empty text and an unknown
  // letter such as X.
  for (const char* unset : {"F", "false", "FALSE", "", "0", "No", "X"})
    EXPECT_FALSE(ReadFormatFlag(unset)) << unset;
}

class ExportFormatFieldsTest : public MainDatabaseTest {};

TEST_F(ExportFormatFieldsTest, ItemRowsInSeqOrderWithBothFlags) {
  // The tables have to exist before JRWBody can be opened.
  db->CreateCataloguedTables();
  Table table("JRWBody");
  table.Open();
  // The rows go in out of SEQ order and with a B2 row among them, so the order NO, SEQ, AMT and
  // the count of 3 can only come from the loader's own sorting and filtering.
  struct Row {
    const char* Code;
    int Seq;
    const char* Name;
    bool Key;
    const char* DelKey;
  } rows[] = {{"B1", 2, "SEQ", true, "F"},
              {"B1", 1, "NO", true, "T"},
              {"B2", 1, "OTHER", false, ""},
              {"B1", 3, "AMT", false, ""}};
  for (const Row& row : rows) {
    table.Append();
    table.FieldByName("Code").SetAsString(row.Code);
    table.FieldByName("SEQ").SetAsInteger(row.Seq);
    table.FieldByName("FieldName").SetAsString(row.Name);
    table.FieldByName("FieldType").SetAsString("A");
    table.FieldByName("FieldLength").SetAsInteger(5);
    table.FieldByName("Key").SetAsBoolean(row.Key);
    table.FieldByName("DelKey").SetAsString(row.DelKey);
    table.FieldByName("Note").SetAsString("[P2]");
    table.Post();
  }
  std::string error;
  // The flag true selects the item formats, kept in JRWBody; the same code with false finds
  // nothing at the end of this test.
  const std::vector<ExportFormatField> fields = LoadExportFormatFields("B1", true, error);
  ASSERT_EQ(fields.size(), 3u) << error;
  EXPECT_EQ(fields[0].FieldName, "NO");
  EXPECT_EQ(fields[1].FieldName, "SEQ");
  EXPECT_EQ(fields[2].FieldName, "AMT");
  // Both counts stop at the first row without the flag. Key is set for NO and SEQ but not for AMT,
  // which gives 2; DelKey is "T" for NO and "F" for SEQ, which gives 1.
  EXPECT_EQ(LeadingKeyCount(fields), 2);
  EXPECT_EQ(LeadingDelKeyCount(fields), 1);
  EXPECT_EQ(fields[0].FieldLength, 5);
  EXPECT_EQ(fields[0].Note, "[P2]");

  EXPECT_TRUE(LoadExportFormatFields("B1", false, error).empty()) << "header formats are another table";
}

}  // namespace
}  // namespace vyr::test
