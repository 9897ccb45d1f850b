/*
 * Checks the caret label and caption lines of the memo editor, the messages and filter of the
 * company pages, and the loading of the program's own company. The first three tests compare plain
 * functions with literal Big5 results. The last one fills the Company table and reads the outcome
 * from Global and OwnCompany(), state that outlives a test.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/CompanyProfile.h"
#include "refdata/MemoText.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// Line breaks are not counted: "ab\r\ncd" has 2 lines and 4 bytes, and a break at the end adds no
// line. Two Chinese characters are 4 Big5 bytes, so with "x" they give 5.
TEST(MemoCaretLabel, LinesAndBytesWithoutBreaks) {
  const struct {
    std::string Text;
    std::string Label;
  } cases[] = {
      {"", "(1:1) INS [共 0行 0字]"_b5},
      {"ab\r\ncd", "(1:1) INS [共 2行 4字]"_b5},
      {"ab\r\ncd\r\n", "(1:1) INS [共 2行 4字]"_b5},
      {"報關\nx"_b5, "(1:1) INS [共 2行 5字]"_b5},
  };
  for (const auto& c : cases) EXPECT_EQ(MemoCaretLabel(1, 1, true, c.Text), c.Label) << c.Text;
  EXPECT_EQ(MemoCaretLabel(3, 7, false, "a"), "(3:7) OVR [共 1行 1字]"_b5);
}

TEST(MemoFieldList, GivenCaptionsThenOtherFields) {
  // Names are compared with their case, so "code" is not taken for the captioned "Code" and is
  // listed without a caption.
  EXPECT_EQ(FieldCaptionLines({"代碼"_b5, "名稱"_b5}, {"Code", "CName"}, {"Code", "CName", "Note", "code"}),
            (std::vector<std::string>{"代碼::Code"_b5, "名稱::CName"_b5, "::Note", "::code"}));
}

TEST(CompanyRules, SaveDeleteAndFilters) {
  const std::string missing = "報關行箱號或報關專責人代號不可為空白 !"_b5;
  EXPECT_EQ(CompanyRowSaveMessage(true, "A123", ""), missing);
  EXPECT_EQ(CompanyRowSaveMessage(true, "", "B1"), missing);
  EXPECT_EQ(CompanyRowSaveMessage(true, "A123", "B1"), "");
  EXPECT_EQ(CompanyRowSaveMessage(false, "", ""), "");  // the basic page needs neither
  EXPECT_EQ(CompanyFirstRowDeleteMessage(), "本資料庫的第一筆資料不可被刪除 !"_b5);
  const BoundFilter basic = CompanyFilterOf(true, true, "V1' or '1'='1");
  EXPECT_EQ(basic.Text, "([Name] <> '') and ([VANID] = :VanId)");
  EXPECT_EQ(basic.Params.at("VanId"), Variant("V1' or '1'='1"));
  EXPECT_EQ(CompanyFilterOf(false, false, "V1").Text, "");
}

class OwnCompanyTest : public MainDatabaseTest {};

TEST_F(OwnCompanyTest, ProfileRowGivesTheProgramWideValues) {
  CreateCatalogued(*db, {"Company"});
  Table company("Company");
  company.Open();
  // The row with the blank name comes first and the expected name is that of the second row, so
  // loading must pass over unnamed rows and stop at the first named one.
  for (const char* name : {"", "報關行甲", "報關行乙"}) {
    company.Append();
    company.FieldByName("Name").SetAsString(Utf8ToBig5(name));
    company.FieldByName("ShortName").SetAsString("S");
    company.FieldByName("BusinessID").SetAsString("12345678");
    company.FieldByName("BrokerBox").SetAsString("AB12");
    company.Post();
  }
  company.Close();
  LoadOwnCompanyValues();
  EXPECT_EQ(Global.OwnCompanyName, "報關行甲"_b5);
  EXPECT_EQ(OwnCompany().ShortName, "S");
  EXPECT_EQ(OwnCompany().BusinessID, "12345678");
  OwnCompany() = {};
}

}  // namespace
}  // namespace vyr::test
