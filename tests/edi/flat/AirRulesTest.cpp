/*
 * Runs single numbered rules of the air export and import sets and looks at whether each passes or
 * fails. The rules work together through one EDICheckContext: an earlier rule, or the test itself,
 * leaves a number, type, weight or permit there and a later rule reads it. The order of the calls
 * inside a test is therefore part of what is tested. Code tables that the rules look up are filled
 * with PutCode beforehand.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/LogicCheckEngine.h"
#include "edi/flat/RuleOperations.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Googletest builds a new fixture object for each TEST_F, so the context carries state between
// calls of one test, not between tests.
class AirRulesTest : public test::FlatEDITest {
 protected:
  bool Export(int rule, const std::string& value) { return RunAirExportRule(context, rule, value, value); }
  bool Import(int rule, const std::string& value) { return RunAirImportRule(context, rule, value, value); }
  EDICheckContext context;
};

TEST_F(AirRulesTest, ItemNumbersFollowEachOther) {
  EXPECT_TRUE(Export(18, "1"));
  EXPECT_TRUE(Export(18, "2"));
  // 3 was due after 2, so 4 fails. It is remembered all the same, and 5 passes next as 4 + 1.
  EXPECT_FALSE(Export(18, "4"));
  EXPECT_TRUE(Export(18, "5"));
  EXPECT_FALSE(Export(18, "x"));
  EXPECT_TRUE(Export(18, "0"));
  EXPECT_TRUE(Import(70, "1"));  // the import set's item number is the same rule
}

TEST_F(AirRulesTest, WeightsAndTheFobOfTheHeader) {
  EXPECT_FALSE(Export(24, "50"));
  EXPECT_EQ(context.FailureText, "總毛重不對，所以無法檢查。"_b5);
  EXPECT_FALSE(Export(54, "0"));
  // Stores the gross weight 100, with its unit in the text, for rule 24. After it 50 passes and
  // 150 fails; the first 50 had nothing to compare with.
  EXPECT_TRUE(Import(21, "100 KGS"));
  EXPECT_TRUE(Export(24, "50"));
  EXPECT_FALSE(Export(24, "150"));
  EXPECT_EQ(context.FailureText, "總淨重應小於或等於總毛重。"_b5);

  Global.Roles.EY[0] = 200;
  Global.Roles.EY[1] = 201;
  Global.Roles.EY[9] = 209;
  Global.Roles.EY[10] = 210;
  // Fields 201 and 209 multiply to 30.5 x 100 = 3050. A FOB of 3051 is 1 away and passes, 3052 is
  // 2 away and fails.
  context.HeaderFields = {{200, {"USD"}}, {201, {"30.5"}}, {209, {"100"}}, {210, {"3051"}}};
  EXPECT_TRUE(Export(15, "3051"));
  context.HeaderFields[210] = {"3052"};
  EXPECT_FALSE(Export(15, "3052"));
  EXPECT_TRUE(Export(77, "3052"));
  EXPECT_TRUE(Export(77, "1,000"));
  // Rule 77 adds up what it is given, without the thousands comma: 3052 + 1000 = 4052.
  EXPECT_DOUBLE_EQ(context.ItemFOBTotal, 4052);
}

TEST_F(AirRulesTest, ExportDeclarationNumberAndBroker) {
  PutCode("VYR01", {{"Code", "AA"}});
  context.CurBrokerBox = "123";
  EXPECT_TRUE(Export(58, "AABB1580000012"));  // 800 passes whatever the box
  EXPECT_TRUE(Export(58, "AABB1512300012"));
  EXPECT_TRUE(Export(58, "AABB15123K0012"));
  EXPECT_FALSE(Export(58, "AABB15123M0012"));
  EXPECT_EQ(context.FailureText, "報單號碼內的英文字母不正確(加工出口區轉空運出口)。"_b5);
  EXPECT_EQ(context.CurDeclNo, "AABB15123M0012");  // set also when the rule failed
  EXPECT_FALSE(Export(58, "AAAA1512300012"));
  EXPECT_FALSE(Export(58, "AABB1545600012"));

  TableDef company = *TableCatalogue().Find("Company");
  company.Field("VANID", FieldKind::String, 10);
  db->CreateTable(company);
  PutCode("Company", {{"BrokerBox", "123"}, {"BrokerID", "A1"}, {"VANID", "V1"}});
  Global.CompanyHasVanId = true;
  Global.VANID = "V1";
  EXPECT_TRUE(Export(2, "123"));
  EXPECT_TRUE(Export(3, "A1"));
  EXPECT_FALSE(Export(3, "A1\" OR \"1\"=\"1"));
  // Box 123 is still in the table, but under V1, so with V2 as the current VANID it must not be
  // found.
  Global.VANID = "V2";
  EXPECT_FALSE(Export(2, "123"));
  EXPECT_EQ(context.FailureText, "報關行箱號不在公司基本資料內。"_b5);
  EXPECT_FALSE(Export(2, "12"));
  EXPECT_TRUE(Export(6, ""));
  EXPECT_FALSE(Export(6, "X"));
}

TEST_F(AirRulesTest, BondedWarehouseStatesAndTheEarlierEntry) {
  // Besides passing or failing, these rules leave a state word: "error" for a blank code under D4,
  // "space" for a blank ID under G1. The whole-declaration check in EDIConversionTest starts from
  // such words.
  context.CurDeclType = "D4";
  context.EY58Blank = true;
  EXPECT_FALSE(Export(65, ""));
  EXPECT_EQ(context.FailureText, "報單類別為 D4, D5 則代碼不得為空白。"_b5);
  EXPECT_EQ(context.OutWarehouseCodeState, "error");
  EXPECT_FALSE(Export(78, ""));
  EXPECT_EQ(context.FailureText, "原進倉報單號碼不可為空白。"_b5);
  context.CurDeclType = "G1";
  EXPECT_TRUE(Export(66, ""));
  EXPECT_EQ(context.OutWarehouseIDState, "space");

  context.EY56Blank = context.EY58Blank = true;
  EXPECT_TRUE(Export(50, ""));
  context.EY56Blank = false;
  EXPECT_FALSE(Import(27, ""));
  EXPECT_TRUE(Export(50, "REF"));
  EXPECT_FALSE(Export(49, ""));
  EXPECT_TRUE(Export(49, "12"));
  EXPECT_FALSE(Export(49, "13"));
}

TEST_F(AirRulesTest, TextileVisaPermitsRequireTheirDetails) {
  // The ZA permit is remembered and makes a blank an error in rules 29, 32 and 34. XY1 further
  // down replaces it, and rule 34 accepts a blank again.
  EXPECT_TRUE(Export(26, "ZA123456789012"));
  EXPECT_FALSE(Export(29, ""));
  EXPECT_FALSE(Export(32, ""));
  EXPECT_EQ(context.FailureText, "為紡拓會簽證時，不可為空白。"_b5);
  EXPECT_FALSE(Export(34, ""));
  EXPECT_TRUE(Export(32, "12.5"));
  EXPECT_TRUE(Export(26, "XY1"));
  EXPECT_TRUE(Export(34, ""));
}

TEST_F(AirRulesTest, ImportPaymentOfficeAndTypeRules) {
  PutCode("VYR03", {{"IEType", "I"}, {"Code", "4"}});
  PutCode("VYR03", {{"IEType", "I"}, {"Code", "1"}});
  context.CurDeclNo = "AB  15123";
  EXPECT_FALSE(Import(16, "4"));
  EXPECT_EQ(context.FailureText, "收單關別第 2 碼為 B 或收單關別為 CS，則繳納方式不可為 3, 4, 5."_b5);
  context.CurDeclNo = "AA  15123";
  EXPECT_TRUE(Import(16, "4"));
  EXPECT_FALSE(Import(24, ""));  // payment 4 needs the case number

  context.CurDeclNo = "CSAA15123";
  EXPECT_FALSE(Import(24, "CASE1"));
  EXPECT_TRUE(Import(16, "1"));
  EXPECT_TRUE(Import(24, ""));

  context.CurDeclType = "G2";
  context.CurDeclNo = "AAXX15";
  EXPECT_FALSE(Import(17, "ANY"));

  context.CurDeclType = "B6";
  EXPECT_TRUE(Import(35, "C123"));
  // The digits are checked in the four characters after the first, so CX1234 is reported with
  // X123.
  EXPECT_FALSE(Import(35, "CX1234"));
  EXPECT_EQ(context.FailureText, "監管編號 [CX1234] 的 [X123] 應為數字。"_b5);

  PutCode("VYR07", {{"Code", "98"}});
  PutCode("VYR07", {{"Code", "11"}});
  context.CurDeclType = "D6";
  EXPECT_TRUE(Import(72, "98"));
  context.CurDeclType = "G1";
  EXPECT_TRUE(Import(72, "11"));
  EXPECT_FALSE(Import(72, "98"));
}

TEST_F(AirRulesTest, ImportTypeFailureCarriesTheRuleText) {
  // D7 is a known code, so the two calls below differ in the office part of the number alone: AW
  // passes and AA fails. Item goes into the first message line, Description into an indented
  // second one.
  PutCode("VYR0242", {{"IEType", "I"}, {"Code", "D7"}});
  CreateMainTable("EDIError");
  PutCode("EDIError", {{"Code", "5105A006"}, {"Item", "報單類別"_b5}, {"Description", "關別不符"_b5}});
  context.CurDeclNo = "AWD715";
  RunLogicCheckRule(context, "D7", "D7", "5105A006");
  EXPECT_TRUE(context.AllPassed);
  context.CurDeclNo = "AAD715";
  RunLogicCheckRule(context, "D7", "D7", "5105A006");
  EXPECT_FALSE(context.AllPassed);
  EXPECT_EQ(context.CheckMessages,
            (std::vector<std::string>{"5105A006：[D7] 報單類別錯誤 !"_b5, "          關別不符"_b5}));
}

TEST_F(AirRulesTest, DatesAgainstTodayAndTheDeclarationYear) {
  // Today is 2026-12-13 (ROC 115).
  EXPECT_TRUE(Import(4, "20251231"));
  EXPECT_FALSE(Import(4, "20270105"));
  EXPECT_FALSE(Import(4, "20241231"));
  // Characters 5 and 6 are the year, 15 for ROC 115 or 2026. A date in 2025 is one year off and
  // passes, one in 2024 is two off and fails.
  context.CurDeclNo = "AABB1512345678";
  EXPECT_TRUE(Import(14, "20261201"));
  EXPECT_TRUE(Import(14, "20250101"));
  EXPECT_FALSE(Import(14, "20240101"));
  EXPECT_EQ(context.FailureText, "進口日期年度減報單號碼之年度差的絕對值不可大於 1。"_b5);
  context.VYR10Code = "2";
  EXPECT_TRUE(Import(14, "20270101"));
  EXPECT_TRUE(Export(4, "20270105"));  // the export set allows a year either way
}

}  // namespace
}  // namespace vyr
