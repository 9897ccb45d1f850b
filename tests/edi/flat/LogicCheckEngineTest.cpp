/*
 * Checks how a field value is tested against a rule code and how failures are worded.
 * RunLogicCheckRule picks the message set from the first five characters of the code and the rule
 * from the next three, then adds lines to CheckMessages and turns AllPassed off when the rule
 * fails. Other tests call the single checks directly and read their result and FailureText. All of
 * them work on one context, whose state stays from call to call, so tests clear what they look at.
 */
#include "edi/flat/LogicCheckEngine.h"

#include <gtest/gtest.h>

#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/RuleOperations.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class LogicCheckEngineTest : public test::FlatEDITest {
 protected:
  // GoogleTest builds a new fixture for each test, so this carries over between calls but not
  // between tests.
  EDICheckContext context;
};

TEST_F(LogicCheckEngineTest, FailureLinesNameThePositionAndTheRuleText) {
  // No EDIError table at all: the lines are worded without it.
  context.CurrentFieldNo = 12;
  // Each of these failures adds two lines, a heading and an explanation, so the second run starts
  // at index 2. The heading names the field number while no item number is set, and the item
  // number once there is one.
  RunLogicCheckRule(context, "  ", "", "00000901");
  context.CurrentItemNo = 3;
  RunLogicCheckRule(context, " ", " shown ", "00000901");
  ASSERT_EQ(context.CheckMessages.size(), 4u);
  EXPECT_EQ(context.CheckMessages[2], "00000901：項次：[3] [shown(空白)] 資料錯誤 !"_b5);
  EXPECT_EQ(context.CheckMessages[0], "00000901：<12> [空白] 資料錯誤 !"_b5);
  EXPECT_EQ(context.CheckMessages[1], "          此項資料不能為空白。"_b5);
  EXPECT_FALSE(context.AllPassed);

  CreateMainTable("EDIError");
  PutCode("EDIError", {{"Code", "00000201"}, {"Item", "匯率"_b5}, {"Description", "小數太多"_b5}});
  // Only the messages are cleared; AllPassed stays false from the runs above and is not looked at
  // again here.
  context.CheckMessages.clear();
  context.CurrentItemNo = 0;
  context.CurrentFieldNo = 0;
  // The shown text differs from the value, so the value follows in brackets. Item from the
  // EDIError row replaces the general word in the heading, and Description becomes the second
  // line.
  RunLogicCheckRule(context, "1.23456", "1.23456 X", "00000201");
  ASSERT_EQ(context.CheckMessages.size(), 2u);
  EXPECT_EQ(context.CheckMessages[0], "00000201：[1.23456 X(1.23456)] 匯率錯誤 !"_b5);
  EXPECT_EQ(context.CheckMessages[1], "          小數太多"_b5);
  // A rule without text of its own and no row: a single line.
  context.CheckMessages.clear();
  // The code has nine characters; the heading carries the first eight.
  RunLogicCheckRule(context, "1234.5", "1234.5", "00000202X");
  EXPECT_EQ(context.CheckMessages, (std::vector<std::string>{"00000202：[1234.5] 資料錯誤 !"_b5}));
}

TEST_F(LogicCheckEngineTest, ShortCodesUnknownSetsAndOddNumbersPass) {
  // In turn: seven characters, no code, an unknown set, a rule part that is not a number, and a
  // number that fails nothing in its set. An unusable code must not block a declaration.
  for (const char* code : {"0000090", "", "9999A901", "000000A1", "5203A999"})
    RunLogicCheckRule(context, "", "", code);
  EXPECT_TRUE(context.AllPassed);
  EXPECT_TRUE(context.CheckMessages.empty());
  // The last three characters are read as the number: "0A1" is none and gives -1, "017" gives 17.
  EXPECT_EQ(RuleNumberOf("000000A1"), -1);
  EXPECT_EQ(RuleNumberOf("5105A017"), 17);
}

TEST_F(LogicCheckEngineTest, EachMessageSetIsDispatchedByItsCode) {
  // A blank value on rule 901 fails in every set that has it; 5167S has no
  // rule 901 and passes, its rule 6 fails whatever the value.
  struct Case {
    const char* code;
    const char* value;
    bool passes;
  } const cases[] = {{"5105S901", "", false},         {"5203S901", "", false}, {"5301S901", "", false},
                     {"5301A901", "", false},         {"5205A901", "", false}, {"5167S901", "", true},
                     {"5167S006", "anything", false}, {"5205A0A1", "", true},  {"5205A   ", "", true},
                     {"5999S901", "", true}};
  for (const Case& c : cases) {
    // Without the reset, AllPassed would stay false after the first failing case and the passing
    // cases further down could not be told apart.
    ResetCheckContext(context);
    context.CheckMessages.clear();
    RunLogicCheckRule(context, c.value, c.value, c.code);
    EXPECT_EQ(context.AllPassed, c.passes) << c.code;
    EXPECT_EQ(context.CheckMessages.empty(), c.passes) << c.code;
  }
}

TEST_F(LogicCheckEngineTest, NumberFormats) {
  // digits limits the part before the point and decimals the part after it: 12345.6 fits 5 and 1,
  // while 1.25 fails on its second decimal. Thousands commas and a trailing unit are ignored, a
  // blank passes, and a text without a number fails.
  struct Case {
    const char* value;
    int digits, decimals;
    bool passes;
  } const cases[] = {{"12345.6", 5, 1, true}, {"123456", 5, 0, false},   {"1.25", 3, 1, false},
                     {"", 3, 0, true},        {"1,234 KGS", 4, 0, true}, {"99999", 4, 0, false},
                     {"0.1234", 1, 4, true},  {"abc", 3, 0, false},      {"123456789012345", 15, 0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(CheckNumberFormat(c.value, c.digits, c.decimals), c.passes) << c.value;
  // "3.1" allows three digits and one decimal, so 12.34 fails on its decimals and 123.4 fits.
  context.FieldFormat = "3.1";
  EXPECT_FALSE(CheckNumberByFormatText(context, "12.34", context.FieldFormat));
  EXPECT_EQ(context.FailureText, "應該用 3 位數字及 1 位小數以內的數值。"_b5);
  EXPECT_TRUE(RunGenericRule(context, 900, "123.4", ""));
}

TEST_F(LogicCheckEngineTest, DocumentNumbersAndPartyKinds) {
  PutCode("VYR28", {{"Code", "297"}, {"IATA", "CI"}});
  PutCode("VYR47", {{"Code", "AG"}});
  PutCode("VYR01", {{"Code", "AA"}});
  PutCode("VYR01", {{"Code", "CS"}});
  PutCode("VYR43", {{"Code", "2AA1D01"}, {"BrokerCode", "AA"}});
  EXPECT_TRUE(CheckMasterAWBNo(context, "nil"));
  // The last digit is the remainder of the seven before it divided by 7: 1234567 mod 7 = 5. The
  // airline prefix must have a row too, which is why 999 fails with the same valid digits.
  EXPECT_TRUE(CheckMasterAWBNo(context, "297-12345675"));
  EXPECT_FALSE(CheckMasterAWBNo(context, "297-12345676"));
  EXPECT_EQ(context.FailureText, "主提單號碼 (MAWB No.) 不對。"_b5);
  EXPECT_FALSE(CheckMasterAWBNo(context, "999-12345675"));
  EXPECT_FALSE(CheckMasterAWBNo(context, ""));
  EXPECT_EQ(context.FailureText, "主提單號碼不可為空白。"_b5);

  // Weights 13 ... 1 over A G 1 ... 1 (A = 1, G = 7): 13 + 84 + 66 = 163, mod 13 = 7.
  EXPECT_TRUE(CheckPrefixedCheckDigitNo(context, "AG111111111117"));
  // Refused in turn: a check digit of 8 where 7 is due, a letter among the digits, and a prefix
  // without a code row.
  EXPECT_FALSE(CheckPrefixedCheckDigitNo(context, "AG111111111118"));
  EXPECT_FALSE(CheckPrefixedCheckDigitNo(context, "AG1111111111a7"));
  EXPECT_FALSE(CheckPrefixedCheckDigitNo(context, "ZZ111111111117"));

  // Starts filled so that the blank after the JP call proves the function cleared it. Outside TW
  // this number gets no kind and is accepted as it is.
  std::string kind = "x";
  EXPECT_TRUE(IdentifyPartyID(context, kind, "JP", "買方"_b5, "anything"));
  EXPECT_EQ(kind, "");
  // For TW the form of the number decides the kind: two letters and eight digits give 187, one
  // letter and nine digits 174, eight digits 186.
  EXPECT_TRUE(IdentifyPartyID(context, kind, "TW", "買方"_b5, "AB12345678"));
  EXPECT_EQ(kind, "187");
  EXPECT_TRUE(IdentifyPartyID(context, kind, "TW", "買方"_b5, "A123456789"));
  EXPECT_EQ(kind, "174");
  EXPECT_TRUE(IdentifyPartyID(context, kind, "TW", "買方"_b5, "04595257"));
  EXPECT_EQ(kind, "186");
  EXPECT_FALSE(IdentifyPartyID(context, kind, "TW", "買方"_b5, "1B123"));
  // CA is the only state on file, so the NY in places 7 and 8 is not found.
  PutCode("VYR34", {{"Code", "CA"}});
  EXPECT_FALSE(IdentifyPartyID(context, kind, "US", "買方"_b5, "123456NY"));
  EXPECT_EQ(context.FailureText, "買方國別代號等於 US，則統一編號第 7, 8 碼應為美國州別代碼。"_b5);
}

TEST_F(LogicCheckEngineTest, AnUnfilledCodeTableIsNamedOnceAndTheValueIsNotBadData) {
  // The code tables of a new database are there but empty (VYR06), or not
  // there at all in a database made before them (VYR27).
  CreateMainTable("VYR06");
  // Two values meet the same empty table but leave one line between them; the missing VYR27 adds
  // the second. Neither counts as a failure, as AllPassed shows.
  for (const char* value : {"PCE", "KGM"}) RunLogicCheckRule(context, value, value, "00000106");
  RunLogicCheckRule(context, "TWD", "TWD", "5105A053");
  EXPECT_TRUE(context.AllPassed);
  ASSERT_EQ(context.CheckMessages.size(), 2u);
  EXPECT_NE(context.CheckMessages[0].find("代碼表 [VYR06] 沒有資料"_b5), std::string::npos);
  EXPECT_NE(context.CheckMessages[0].find("更新通關代碼"_b5), std::string::npos);
  EXPECT_NE(context.CheckMessages[1].find("資料庫沒有代碼表 [VYR27]"_b5), std::string::npos);
  EXPECT_NE(context.CheckMessages[1].find("iso-codes"), std::string::npos);
  // Once the table has codes, a code it lacks is bad data again.
  PutCode("VYR06", {{"Code", "PCE"}});
  context.CheckMessages.clear();
  RunLogicCheckRule(context, "PCE", "PCE", "00000106");
  EXPECT_TRUE(context.AllPassed);
  RunLogicCheckRule(context, "XYZ", "XYZ", "00000106");
  EXPECT_FALSE(context.AllPassed);
  EXPECT_EQ(context.CheckMessages, (std::vector<std::string>{"00000106：[XYZ] 資料錯誤 !"_b5}));
}

TEST_F(LogicCheckEngineTest, DeclarationNumbersOfThisAndLastRocYear) {
  PutCode("VYR01", {{"Code", "AA"}});
  PutCode("VYR01", {{"Code", "CS"}});
  PutCode("VYR43", {{"Code", "2AA1D01"}, {"BrokerCode", "AA"}});
  // Today is 2026-12-13, ROC year 115: the numbers carry 15 or 14.
  struct Case {
    const char* number;
    bool passes;
  } const cases[] = {{"AABB1512345678", true},  {"AABB1412345678", true},  {"AABB1312345678", false},
                     {"AABB1612345678", false}, {"ZZBB1512345678", false}, {"AABB15123456", false}};
  // Characters 5 and 6 hold the last two digits of the ROC year, 2026 - 1911 = 115. So 13 is too
  // old, 16 lies ahead, ZZ is no known office, and the last number has 12 characters instead of
  // 14.
  for (const Case& c : cases) EXPECT_EQ(CheckFlatDeclNo(context, c.number), c.passes) << c.number;
  // CS is a known office and its number is well formed; it fails only because this storage place
  // belongs to AA.
  context.CurStoragePlace = "2AA1D01";
  EXPECT_FALSE(CheckFlatDeclNo(context, "CSBB1512345678"));
  EXPECT_EQ(context.FailureText, "收單關別(CS)和貨物貯存所的管轄關別(AA)不同。"_b5);
  EXPECT_EQ(ParseEDIDate("20240229"), EncodeDate(2024, 2, 29));
  // A six-digit date is read in the 2000s. 2023 has no 29 February, so the result is 0 and not a
  // neighbouring day.
  EXPECT_EQ(ParseEDIDate("240229"), EncodeDate(2024, 2, 29));
  EXPECT_EQ(ParseEDIDate("20230229"), 0);
}

TEST_F(LogicCheckEngineTest, GenericPairRulesUseTheTypeOfTheDeclaration) {
  PutCode("VYR0242", {{"IEType", "I"}, {"Code", "G1"}});
  context.PairIEType = "I";
  EXPECT_TRUE(RunGenericRule(context, 102, "G1", ""));
  context.PairIEType = "E";
  EXPECT_FALSE(RunGenericRule(context, 102, "G1", ""));
  CreateMainTable("CCCode");
  Table tariff("CCCode");
  tariff.Open();
  tariff.Append();
  tariff.FieldByName("CCCode").SetAsString("84713000001");
  tariff.FieldByName("StartDate").SetAsDateTime(EncodeDate(2020, 1, 1));
  tariff.FieldByName("SQUnit").SetAsString("SET");
  tariff.Post();
  // A hit leaves the tariff row's unit in the context and a miss blanks it, so that a later rule
  // does not see the unit of an earlier item.
  EXPECT_TRUE(LookupCodeTable(context, "CCCode", "84713000001", "CCCode"));
  EXPECT_EQ(context.CurStatUnit, "SET");
  EXPECT_FALSE(LookupCodeTable(context, "CCCode", "9999", "CCCode"));
  EXPECT_EQ(context.CurStatUnit, "");
  // A value with a quote is looked up as it stands.
  EXPECT_FALSE(LookupCodeTable(context, "VYR0242", "x\" OR \"1\"=\"1", "Code"));
}

}  // namespace
}  // namespace vyr
