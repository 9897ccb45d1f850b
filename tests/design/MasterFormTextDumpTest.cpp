#include <gtest/gtest.h>

#include "design/MasterFormFixture.h"
#include "design/MasterFormTextDump.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;

class MasterFormTextDumpTest : public test::MasterFormFixture {};

TEST_F(MasterFormTextDumpTest, WritesTheRowsEachViewShowsInItsOrderAndLeavesItOnItsFirstRow) {
  AddRow("CB20", {{"FormNo", 10},
                  {"FormName", "INV"},
                  {"HOffset", 1.5},
                  {"VOffset", 0.0},
                  {"BHOffset", 2.125},
                  {"PrintV", true}});
  AddRow("CB20", {{"FormNo", 20}, {"FormName", "ABC"}});
  AddRow("CB20", {{"FormNo", 88888}, {"FormName", "TMP"}});
  AddRow("CB2F0", {{"Code", "FI12"}, {"Type", "F"}, {"FieldNo", 100}});
  Table forms("CB20", Work());
  forms.SetOnFilterRecord([](DataSet& row) { return row.FieldByName("FormNo").AsInteger() != 88888; });
  forms.SetFiltered(true);
  forms.Open();
  forms.SetIndexName("FormNameKey");
  forms.Last();
  Table codes("CB2F0", Work());
  codes.Open();
  const std::vector<std::string> lines =
      MasterFormTextDumpLines("/forms/A.DBT", {{"CB20", &forms}, {"CB2F0", &codes}});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "/forms/A.DBT");
  // The list by name: ABC before INV; the combined print form left out.
  EXPECT_EQ(lines[1].rfind("表單總表 FormNo(20), FormName(ABC), FormDesc(), "_b5, 0), 0u);
  EXPECT_EQ(lines[2].rfind("表單總表 FormNo(10), FormName(INV), FormDesc(), "_b5, 0), 0u);
  // Floats as their plain text, not the comparison's two decimals.
  for (const char* value : {"HOffset(1.5)", "VOffset(0)", "BHOffset(2.125)"})
    EXPECT_NE(lines[2].find(value), std::string::npos) << value;
  EXPECT_NE(lines[2].find("PrintV(True)"), std::string::npos);
  EXPECT_EQ(lines[3].rfind("參數表 Code(FI12), Type(F)"_b5, 0), 0u);
  EXPECT_EQ(forms.FieldByName("FormNo").AsInteger(), 20);
}

}  // namespace
}  // namespace vyr
