#include <gtest/gtest.h>

#include "design/MasterFormFixture.h"
#include "design/MasterFormTextDump.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class MasterFormTextDumpTest : public test::MasterFormFixture {};

TEST_F(MasterFormTextDumpTest, EveryRowIsALineOfNamedValuesWithoutTheCombinedForm) {
  AddRow("CB20", {{"FormNo", 10}, {"FormName", "INV"}, {"HOffset", 1.5}, {"PrintV", true}});
  AddRow("CB20", {{"FormNo", 88888}, {"FormName", "TMP"}});
  AddRow("CB2F0", {{"Code", "FI12"}, {"Type", "F"}, {"FieldNo", 100}});
  const std::vector<std::string> lines = MasterFormTextDumpLines(Work(), "/forms/A.DBT");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "/forms/A.DBT");
  EXPECT_EQ(lines[1].rfind("表單總表 FormNo(10), FormName(INV), FormDesc(), "_b5, 0), 0u);
  EXPECT_NE(lines[1].find("HOffset(1.50)"), std::string::npos);
  EXPECT_NE(lines[1].find("PrintV(True)"), std::string::npos);
  EXPECT_EQ(lines[2].rfind("參數表 Code(FI12), Type(F)"_b5, 0), 0u);
}

}  // namespace
}  // namespace vyr
