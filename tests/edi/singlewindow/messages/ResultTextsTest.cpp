/*
 * Tests how a caret position in a check report is turned into a jump to an item, a header entry or
 * a data file, and how a tariff note brings up its regulation hint. The fixture stores one import
 * regulation, MW0, and replaces the hint window with a hook that records the text and returns a
 * chosen answer. Parse() converts the lines to Big5, runs the parser and leaves the target in
 * jump.
 */
#include "edi/singlewindow/messages/ResultTexts.h"

#include <gtest/gtest.h>

#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;

class ResultTextsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("Product"));
    Table product("Product");
    product.Open();
    product.Append();
    product.FieldByName("IEType").SetAsString("I");
    product.FieldByName("Code").SetAsString("MW0");
    product.FieldByName("Summary").SetAsString("經濟部核准"_b5);
    product.FieldByName("Description").SetAsString("須附許可文件"_b5);
    product.Post();
    hooks.Install(&RegulationHintHooks::ShowHint, [this](const std::string& text, bool jumpAllowed) {
      // The text is recorded and the preset answer returned: 6 lets the parser go on to the
      // finding, 2 stops it.
      shown.push_back(Big5ToUtf8(text));
      EXPECT_TRUE(jumpAllowed);
      return answer;
    });
  }
  int Parse(const std::vector<const char*>& utf8, int caret) {
    std::vector<std::string> lines;
    for (const char* line : utf8) lines.push_back(Utf8ToBig5(line));
    return ParseDXCheckLineAtCaret(lines, caret, jump);
  }

  ScopedHooks hooks;
  std::vector<std::string> shown;
  int answer = 6;
  DXCheckJump jump;
};

TEST_F(ResultTextsTest, LinesLeadToTheirItemEntryOrDataFile) {
  const std::vector<const char*> lines = {
      "處理 A123 </home/broker/data/>",    "    [錯誤] (表頭尾 E15754) 船名", "           資料：ABC",
      "    [錯誤] (表身 I17) 數量",        "           項次：3,5-7",          "           數量錯誤 !",
      "    [警告] (表身第 4 項 X18) 單位", "           資料：(空白)",
  };
  struct Case {
    int Caret;
    int Result;
    int Item;
    int Entry;
    std::string Field;
  };
  const Case cases[] = {
      {2, 1, -1, 15754, ""},
      {5, 1, 3, -1, "I17"},
      {7, 1, 4, -1, "X18"},
      {0, 0, -1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caret);
    EXPECT_EQ(Parse(lines, c.Caret), c.Result);
    EXPECT_EQ(jump.ItemNo, c.Item);
    EXPECT_EQ(jump.EntryNo, c.Entry);
    EXPECT_EQ(jump.FieldRef, c.Field);
    if (c.Result == 1) {
      // The path is built from the heading: its folder, the name A123 and the ending .DBD.
      EXPECT_EQ(jump.DataFile, "/home/broker/data/A123.DBD");
    }
  }
  // Without a heading the finding itself is the answer.
  EXPECT_EQ(Parse({"    [錯誤] (表頭尾 E15754) 船名", "x"}, 1), 6);
  EXPECT_EQ(jump.EntryNo, 15754);
  // The mark in square brackets behind the folder sets the body type to S.
  EXPECT_EQ(Parse({"完成 : B7 <C:/x/> [濃縮表]", "    [警告] (表身第 2 項 I3) 品名"}, 1), 1);
  EXPECT_EQ(jump.BodyType, "S");
  EXPECT_EQ(jump.DataFile, "C:/x/B7.DBD");
  EXPECT_TRUE(shown.empty());
}

TEST_F(ResultTextsTest, TheRegulationHintOfATariffNote) {
  const std::vector<const char*> lines = {"    [錯誤] (表身第 2 項 I17) 稅則", "[進口(MW0)] 經濟部核准"};
  EXPECT_EQ(Parse(lines, 1), 6);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "輸入規定 [代號 MW0]  經濟部核准\r\n\r\n須附許可文件");
  EXPECT_EQ(jump.ItemNo, 2);
  // Leaving the hint ends the double-click without a jump.
  answer = 2;
  EXPECT_EQ(Parse(lines, 1), 0);
  // The earlier call left item 2 in jump, so -1 shows that the target is reset.
  EXPECT_EQ(jump.ItemNo, -1);
  // A code without a description, another kind, or a finding line's own
  // bracket show no hint.
  shown.clear();
  // The code exists, but only for import, so the export note finds no row. The result 6 means that
  // nothing held the caller back.
  EXPECT_EQ(ShowRegulationHint(Utf8ToBig5("[出口(MW0)] x"), true), 6);
  EXPECT_EQ(ShowRegulationHint(Utf8ToBig5("[進口(ZZ9)] x"), true), 6);
  EXPECT_EQ(ShowRegulationHint(Utf8ToBig5("    [錯誤] (表身) [進口(MW0)] x"), true), 6);
  EXPECT_TRUE(shown.empty());
}

TEST(ResultTextHelpersTest, BlanksAndMessageKinds) {
  EXPECT_EQ(BlankText(3), "   ");
  EXPECT_EQ(BlankText(-1), "");
  // The trailing X does not matter to the lookup. An unknown kind comes back as its first four
  // characters, so 12345 gives 1234.
  EXPECT_EQ(Big5ToUtf8(CustomsMessageKindName("5203X")), "出口");
  EXPECT_EQ(CustomsMessageKindName("12345"), "1234");
  EXPECT_EQ(CustomsMessageKindName("5501"), "5501");
}

}  // namespace
}  // namespace vyr::test
