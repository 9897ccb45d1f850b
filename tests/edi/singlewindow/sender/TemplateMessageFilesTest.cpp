/*
 * Checks two rules of the template sender that need no window and no database: how a message's
 * file name is built, and what the ID check decides before a send. Both tests run a table of cases
 * through one free function. The time of making and today's date are passed in, so the results do
 * not hang on the clock.
 */
#include "edi/singlewindow/sender/TemplateMessageFiles.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {
using namespace literals;

TEST(TemplateMessageFilesTest, EachKindNamesItsFile) {
  // X101 and X401 names take the time to the minute and the ID's last four characters: 2403051030
  // and A012. The other dated names keep the seconds, 20240305103007, after the whole ID.
  const TDateTime made = EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 7, 0);
  const std::string id = "AB1234567890CDEFA012";
  struct Case {
    const char* kind;
    // Only HVMR changes with the mode: 0, 1 and 2 give the prefixes TI, SD and HV.
    int hvmrMode;
    std::string expected;
  } cases[] = {
      {"X101", 0, "X101-X.A401_02_2403051030A012.xml"},
      {"X401", 0, "X401-X.A401_02_2403051030A012.xml"},
      {"XSEA", 0, id + "_20240305103007.xml"},
      {"KOVA", 0, id + "_20240305103007.xml"},
      {"XSVT", 0, "SVT_" + id + ".xml"},
      {"HVMR", 0, "TI" + id + ".xml"},
      {"HVMR", 1, "SD" + id + ".xml"},
      {"HVMR", 2, "HV" + id + ".xml"},
      {"N5105", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageFileName(id, "A401", "02", c.kind, made, c.hvmrMode), c.expected)
        << c.kind << c.hvmrMode;
  // An ID shorter than four characters goes into the name whole.
  EXPECT_EQ(MessageFileName("A1", "A401", "00", "X101", made, 0), "X101-X.A401_00_2403051030A1.xml");
}

// The ID check as a table: a bad or stale ID is renewed without a word, a
// sent ID of a new message asks to renew, amendments ask for their change
// type, and other kinds renew a sent ID at once.
TEST(TemplateMessageFilesTest, TheMessageIdCheckDecidesByKindAndChangeType) {
  using D = TemplateIdDecision;
  const TDateTime today = EncodeDate(2026, 12, 13);
  const std::string fresh = "SENDER0001261213A001";  // characters 11-16: 26 12 13
  struct Case {
    const char* kind;
    std::string id, change;
    bool sent;
    int hvmrMode;
    D::Action step;
    std::string questionPart;
    // True only where a yes to the question must also bring a new ID, as for a sent HVMR of mode 2
    // with change type 5.
    bool renewAfterYes;
  } cases[] = {
      {"X101", "SHORT", "9", false, 0, D::Renew, "", false},
      {"X101", "SENDER0001261212A001", "9", false, 0, D::Renew, "", false},  // not today
      {"X101", "SENDER000100XX13A001", "9", false, 0, D::Renew, "", false},  // not a date
      {"X101", fresh, "9", false, 0, D::GoOn, "", false},
      {"XSEA", fresh, "1", false, 0, D::AskGoOn, "此訊息編號沒有傳輸過，但異動別為 1. 取消", false},
      {"XSEA", fresh, "5", false, 0, D::AskGoOn, "異動別為 5. 替換", false},
      {"XSEA", fresh, "9", false, 0, D::GoOn, "", false},
      {"XSVT", fresh, "9", true, 0, D::AskRenew, "Sovett裝貨單  訊息編號錯誤 !\r\n此訊息編號已傳輸過 !",
       false},
      {"X101", fresh, "9", true, 0, D::AskRenew, "X101 訊息編號錯誤 !", false},
      {"XSEA", fresh, "5", true, 0, D::AskGoOn, "確定此次傳輸的異動別為 5. 修改 嗎 ?", false},
      {"HVMR", fresh, "1", true, 1, D::AskGoOn, "1. 查詢", false},
      {"HVMR", fresh, "1", true, 0, D::AskGoOn, "1. 取消", false},
      {"HVMR", fresh, "5", true, 2, D::AskGoOn, "5. 修改", true},
      {"XSEA", fresh, "3", true, 0, D::GoOn, "", false},
      {"XSVT", fresh, "1", true, 0, D::RenewAndGoOn, "", false},
  };
  for (const Case& c : cases) {
    const TemplateIdDecision decision =
        CheckTemplateMessageID({c.kind, "00", c.id, c.change, "", c.sent, today, c.hvmrMode});
    EXPECT_EQ(decision.Step, c.step) << c.kind << " " << c.id << " " << c.change;
    // The question is kept in Big5, so it is converted before the UTF-8 part is looked for.
    EXPECT_NE(Big5ToUtf8(decision.Question).find(c.questionPart), std::string::npos) << c.kind << c.change;
    EXPECT_EQ(decision.RenewAfterYes, c.renewAfterYes) << c.kind << c.change;
  }
}

}  // namespace
}  // namespace vyr
