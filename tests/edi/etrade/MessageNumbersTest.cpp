/*
 * Exercises the check a message number passes before a send: keep it, renew it from the counter,
 * or stop. The fixture's header, send log and counter table are set up first, any answers to
 * questions are queued, and then CheckMessageNo runs on a SendKeys. The outcome is read from its
 * return value, from keys.MsgID, from the texts shown and from the saves counted by the fixture's
 * WriteDBDFile hook. The tests run on both database engines.
 */
#include "edi/etrade/MessageNumbers.h"

#include <gtest/gtest.h>

#include <vector>

#include "edi/etrade/SendLogFixture.h"

namespace vyr::test {
namespace {

// The number the counter gives first on the test's day.
constexpr const char* kFreshNumber = "1234567800261213A001";
// Same sender and day as kFreshNumber but another tail, so a kept number and a renewed one can't
// be confused.
constexpr const char* kTodayNumber = "1234567800261213A500";

class MessageNumbersTest : public SendFixture {};

// Runs the decision table. A false Accepted means the send stops with the number unchanged, and
// Renewed means the number became kFreshNumber and was saved once.
TEST_P(MessageNumbersTest, CheckMessageNoCases) {
  struct Case {
    const char* Name;
    const char* Message;
    const char* Number;
    const char* Kind;
    // True puts the number in X000Base first, which is what makes it count as already sent.
    bool Logged;
    std::vector<int> Answers;
    int HVMRMode;
    bool Accepted;
    bool Renewed;
    int Questions;
  };
  // The date sits after the ten-character sender part: 261213 is today, 261212 yesterday, and
  // 261232 has the right length but is no calendar day, so it is renewed like an old one.
  const Case cases[] = {
      {"wrong length renews silently", "X301", "12345", "9", false, {}, 0, true, true, 0},
      {"unsent today is kept", "X301", kTodayNumber, "9", false, {}, 0, true, false, 0},
      {"unsent yesterday is renewed", "X301", "1234567800261212A007", "9", false, {}, 0, true, true, 0},
      {"a day that does not exist is renewed",
       "X301",
       "1234567800261232A007",
       "9",
       false,
       {},
       0,
       true,
       true,
       0},
      {"sent new application, Yes renews", "X101", kTodayNumber, "9", true, {mrYes}, 0, true, true, 1},
      {"sent new application, No stops", "X101", kTodayNumber, "9", true, {mrNo}, 0, false, false, 1},
      {"sent amendment renews silently", "X301", kTodayNumber, "5", true, {}, 0, true, true, 0},
      {"sent insurance amendment asks, Yes keeps",
       "XSEA",
       kTodayNumber,
       "5",
       true,
       {mrYes},
       0,
       true,
       false,
       1},
      {"sent insurance amendment asks, No stops",
       "XSEA",
       kTodayNumber,
       "5",
       true,
       {mrNo},
       0,
       false,
       false,
       1},
      {"sent insurance kind 3 is kept", "XSEA", kTodayNumber, "3", true, {}, 0, true, false, 0},
      {"sent Halvar amendment asks and renews", "HVMR", kTodayNumber, "5", true, {mrYes}, 1, true, true, 1},
      {"unsent insurance cancellation asks", "XSEA", kTodayNumber, "1", false, {mrYes}, 0, true, false, 1},
      {"unsent insurance cancellation, No stops",
       "XSEA",
       kTodayNumber,
       "1",
       false,
       {mrNo},
       0,
       false,
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case needs an empty log and a restarted counter. Otherwise kTodayNumber would still be
    // logged from an earlier case, and a second renewal would not give A001.
    db->EmptyTable("X000Base");
    db->EmptyTable(kETradeNoTable);
    saves = 0;
    // The list of shown messages grows over the whole test, so only the difference belongs to this
    // case.
    const std::size_t shown = ui->Messages().size();
    SetHeader(kNumberField, c.Number);
    if (c.Logged) LogMessage(c.Number);
    // Answers must be queued before the call, because the question is asked inside it.
    for (int answer : c.Answers) ui->Answer(answer);
    context.HVMRMode = c.HVMRMode;
    SendKeys keys;
    keys.Message = c.Message;
    keys.MsgID = c.Number;
    keys.ChangeKind = c.Kind;
    EXPECT_EQ(CheckMessageNo(context, keys), c.Accepted);
    const std::string expected = c.Renewed ? kFreshNumber : c.Number;
    EXPECT_EQ(keys.MsgID, expected);
    EXPECT_EQ(saves, c.Renewed ? 1 : 0);
    EXPECT_EQ(ui->Messages().size() - shown, static_cast<std::size_t>(c.Questions));
    // HVMR has no number field mapped to kNumberField in the fixture, so its renewed number isn't
    // expected there.
    if (c.Message != std::string("HVMR")) {
      EXPECT_EQ(Header(kNumberField), expected);
    }
  }
}

// The same number is used twice: unsent with kind 1 it brings the first question, and once logged
// it brings the second, where No stops the send.
TEST_P(MessageNumbersTest, QuestionsNameTheNumberAndTheKind) {
  SendKeys keys{"XSEA", "00", kTodayNumber, "1", "", ""};
  ui->Answer(mrYes);
  EXPECT_TRUE(CheckMessageNo(context, keys));
  LogMessage(kTodayNumber);
  keys = {"X201", "01", kTodayNumber, "9", "", ""};
  ui->Answer(mrNo);
  EXPECT_FALSE(CheckMessageNo(context, keys));
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[0], std::string("訊息編號：") + kTodayNumber +
                                "\r\n此訊息編號沒有傳輸過，但異動別為 1. 取消\r\n確定要繼續傳輸嗎 ?");
  EXPECT_EQ(ui->Texts()[1], std::string(kTodayNumber) +
                                "\r\nX201(01) 訊息編號錯誤 !\r\n此訊息編號已傳輸過 !\r\n\r\n"
                                "若要繼續傳送，系統會自動用新的編號。");
}

// A counter that cannot give a number stops the message with the counter's
// own warning, once: no loop asking for numbers that never come.
TEST_P(MessageNumbersTest, AnUnwritableCounterStops) {
  db->DeleteTable(kETradeNoTable);
  SendKeys keys{"X301", "00", "short", "9", "", ""};
  EXPECT_FALSE(CheckMessageNo(context, keys));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("這個資料庫不存在"), std::string::npos);
  // On failure the caller's key keeps its old value and nothing is saved.
  EXPECT_EQ(keys.MsgID, "short");
  EXPECT_EQ(saves, 0);
}

// The new number is in the log's data file or the send does not go on.
TEST_P(MessageNumbersTest, ARenewalThatCannotBeSavedStops) {
  saveSucceeds = false;
  SendKeys keys{"X301", "00", "short", "9", "", ""};
  EXPECT_FALSE(CheckMessageNo(context, keys));
  EXPECT_EQ(keys.MsgID, "short");
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("無法存入資料檔"), std::string::npos);
}

// The sender part loses its dot and is filled with zeros to ten characters: AB.CD gives
// ABCD000000, then 261213 and A001 follow. The empty number has the wrong length, so it is renewed
// without a question.
TEST_P(MessageNumbersTest, InsuranceNumbersTakeTheirOwnSenderId) {
  SetHeader(kInsuranceSenderField, "AB.CD");
  SendKeys keys{"XSEA", "00", "", "9", "", ""};
  EXPECT_TRUE(CheckMessageNo(context, keys));
  EXPECT_EQ(keys.MsgID, "ABCD000000261213A001");
}

INSTANTIATE_TEST_SUITE_P(Engines, MessageNumbersTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
