/*
 * Runs the rule functions of the sea import, sea export, air transit and sea transit messages
 * directly, without the engine that picks them by code. Each test is a table of steps that go
 * through Run in order against one context, because many rules store a value that a later rule
 * compares with. The step order is therefore part of what is tested. Scenarios start from a new
 * context, filled with the declaration values their rules read.
 */
#include <gtest/gtest.h>

#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/RuleOperations.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using RuleFn = bool (*)(EDICheckContext&, int, const std::string&, const std::string&);

// One rule run in a sequence: the rules of a sequence share one context, as
// the rows of one declaration do. message: the failure text expected (UTF-8),
// nullptr when any.
struct Step {
  RuleFn set;
  int rule;
  // Given to the rule both as the value and as the text to show.
  const char* value;
  bool passes;
  // nullptr skips the comparison, while "" demands that the rule fails or passes without leaving a
  // text.
  const char* message = nullptr;
};

class MessageRuleSetsTest : public test::FlatEDITest {
 protected:
  // Runs the steps without resetting the context, so what an earlier rule stored stays visible.
  // The label and step index in the output tell which table row failed.
  void Run(const std::vector<Step>& steps, const char* label) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      // A rule may leave the text untouched, so the text of the step before would otherwise be
      // taken for its own.
      context.FailureText.clear();
      EXPECT_EQ(s.set(context, s.rule, s.value, s.value), s.passes) << label << " step " << i;
      if (s.message) {
        EXPECT_EQ(context.FailureText, Utf8ToBig5(s.message)) << label << " step " << i;
      }
    }
  }
  EDICheckContext context;
};

constexpr RuleFn I = RunSeaImportRule, E = RunSeaExportRule, TA = RunAirTransitRule, TS = RunSeaTransitRule;

TEST_F(MessageRuleSetsTest, SeaImportRules) {
  // The transport codes on file. In the scenarios, 7 has no row and fails without a text, while 1
  // and 3 exist and depend on the office.
  PutCode("VYR04", {{"Code", "1"}});
  PutCode("VYR04", {{"Code", "3"}});
  struct Scenario {
    const char* label;
    const char* declType;
    // Rules cut parts out of this number. In AABB15123A0001, 15 is ROC year 115 (2026), so import
    // dates in 2025 and 2026 pass and 2024 is two years off. Characters 7 to 10, "123A", are the
    // box 123 and the first letter of office AA, so for a D6 both 123 and 0123 match and 0124 does
    // not.
    const char* declNo;
    // With "2" the import year is compared with today's year instead of the number's. The
    // scenario's number carries year 99, so 20251231 could pass only by way of today, in 2026.
    const char* kind10;
    // "4" means duty is paid after release and makes a blank case number fail; with "2" a blank is
    // accepted.
    const char* payMethod;
    std::vector<Step> steps;
  } const scenarios[] = {
      {"box of a D6",
       "D6",
       "AABB15123A0001",
       "",
       "",
       {{I, 2, "0123", true},
        {I, 2, "123", true},
        {I, 2, "0124", false, "報單號碼第 7 碼至 10 碼應等於報關行箱號加收單關別第 1 碼。"}}},
      {"box of a G1", "G1", "AABB15123A0001", "", "", {{I, 2, "1234", true}, {I, 2, "123", false, ""}}},
      {"import date of ROC year 115",
       "G1",
       "AABB15123A0001",
       "",
       "",
       {{I, 14, "20261201", true},
        {I, 14, "20251201", true},
        {I, 14, "20240101", false, "進口日期年度減報單號碼之年度差的絕對值不可大於 1。"},
        {I, 14, "2026", false, ""}}},
      {"import date equal to the declaration date",
       "B3",
       "AABB15123A0001",
       "",
       "",
       {{I, 4, "20261201", true},
        {I, 14, "20261201", true},
        {I, 14, "20261202", false, "報單類別為 B3, B7, D2, D7, E4，則進口日期應等於報關日期。"}}},
      {"import date of kind 2 against today",
       "G1",
       "AABB99123A0001",
       "2",
       "",
       {{I, 14, "20251231", true},
        {I, 14, "20241231", false, "系統日期之年度減去進口日期之年度應等於 0 或 1。"}}},
      {"case number by payment method",
       "G1",
       "AABB15123A0001",
       "",
       "4",
       {{I, 24, "", false, "繳納方式為 3, 4, 5，則先放後稅核准之案號不得空白。"}, {I, 24, "X1", true}}},
      {"case number without later payment", "G1", "AABB15123A0001", "", "2", {{I, 24, "", true}}},
      {"case number at CS",
       "G1",
       "CSAA15123A0001",
       "",
       "2",
       {{I, 24, "X1", false, "收單關別第 2 碼為 B 或收單關別為 CS，則案號應為空白。"}}},
      {"transport mode at BF",
       "G1",
       "BF  15123A0001",
       "",
       "",
       {{I, 31, "1", false, "關別為BF,CA,CB,CH,CL且報單類別不為D2,D7,B3,B7，則運輸方式應為 3,4。"},
        {I, 31, "3", true},
        {I, 31, "7", false, ""}}},
      {"transport mode elsewhere",
       "G1",
       "AABB15123A0001",
       "",
       "",
       {{I, 31, "3", false, "關別不為BF,CA,CB,CH,CL且報單類別不為D2,D7,B3,B7，則運輸方式應為 1,2。"},
        {I, 31, "1", true}}},
      {"rules the sea set has not", "G1", "AABB15123A0001", "", "", {{I, 114, "", true}, {I, 22, "", true}}},
  };
  for (const Scenario& s : scenarios) {
    // A stored date or mark from one scenario must not reach the next. In the B3 scenario, for
    // example, rule 4 keeps the declaration date that rule 14 then compares with.
    context = EDICheckContext{};
    context.CurDeclType = s.declType;
    context.CurDeclNo = s.declNo;
    context.VYR10Code = s.kind10;
    context.CurPayMethod = s.payMethod;
    Run(s.steps, s.label);
  }
}

TEST_F(MessageRuleSetsTest, SeaImportYesMarkFromAnEarlierRow) {
  // A blank passes rule 26 until rule 110 has seen a yes mark, here in lower case; after that the
  // same blank fails.
  Run({{I, 26, "", true}, {I, 110, "y", true}, {I, 26, "", false}, {I, 26, "X", true}}, "mark");
}

TEST_F(MessageRuleSetsTest, SeaExportRules) {
  // Gives the header roles field numbers. HeaderFields at the end of this test is keyed by the
  // same numbers, so both have to change together.
  Global.Roles.EY[0] = 200;
  Global.Roles.EY[1] = 201;
  Global.Roles.EY[9] = 209;
  Global.Roles.EY[10] = 210;
  // Both ports are on file, so USNYC fails for a B1 because it lies outside Taiwan and not because
  // it is unknown; a G1 accepts it.
  for (const char* port : {"TWKEL", "USNYC"}) PutCode("Port", {{"Code", port}});
  struct Scenario {
    const char* label;
    const char* declType;
    // Order matters here. Item 4 after 2 fails but still counts as the last one, so 5 passes. Net
    // weight cannot be checked until rule 54 has stored the gross weight. The B8's missing
    // original number is refused once and not again on the next call. A visa number given to rule
    // 26 makes the blank that rule 34 accepted before fail.
    std::vector<Step> steps;
  } const scenarios[] = {
      {"supervision numbers",
       "B1",
       {{E, 11, "B1234", true},
        {E, 11, "C9123", true},
        {E, 11, "B12A4", false, "監管編號第一碼為 B, C, D 者, 第三碼至五碼應為數字。"},
        {E, 11, "", false, ""}}},
      {"a port outside Taiwan fails with the rule's own text",
       "B1",
       {{E, 12, "TWKEL", true}, {E, 12, "USNYC", false, ""}, {E, 12, "XXXXX", false, ""}}},
      {"any port of a G1", "G1", {{E, 12, "USNYC", true}}},
      {"item numbers",
       "G1",
       {{E, 18, "1", true}, {E, 18, "2", true}, {E, 18, "4", false}, {E, 18, "5", true}}},
      {"a first item 2", "G1", {{E, 18, "2", false}}},
      {"net weight before and after the gross weight",
       "G1",
       {{E, 24, "50", false, "總毛重不對，所以無法檢查。"},
        {E, 54, "100", true},
        {E, 24, "100", true},
        {E, 24, "100.5", false, "總淨重應小於或等於總毛重。"}}},
      {"original declaration number of a B8",
       "B8",
       {{E, 59, "", false, "報單類別為 B8, E6, G3, P5 時, 原報單號碼不可為空白。"}, {E, 59, "", true}}},
      {"original declaration number of a G1",
       "G1",
       {{E, 59, "AABB1512300001", false, "報單類別非 B8, E6, G3, P5 時, 原報單號碼不可存在。"},
        {E, 59, "", true}}},
      {"out-warehouse operator of a D4",
       "D4",
       {{E, 65, "", false, "報單類別為 D4, D5 則代碼不得為空白。"},
        {E, 78, "", false, "原進倉報單號碼不可為空白。"}}},
      {"original warehouse entry of a G1", "G1", {{E, 78, "", true}}},
      {"message functions and the last rules",
       "G1",
       {{E, 1, "3", true}, {E, 61, "x", false}, {E, 93, "", true}}},
      {"a blank exchange rate", "G1", {{E, 41, "", true}}},
      {"the textile visa's eight characters",
       "G1",
       {{E, 34, "", true},
        {E, 34, "12345678", true},
        {E, 34, "1234567", false},
        {E, 26, "ZA0000000000001", true},
        {E, 34, "", false, "為紡拓會簽證時，不可為空白。"},
        {E, 34, "ABCDEFGH", true}}},
  };
  for (const Scenario& s : scenarios) {
    context = EDICheckContext{};
    context.CurDeclType = s.declType;
    context.CurDeclNo = "AABB15123A0001";
    Run(s.steps, s.label);
  }
  // The header's TWD FOB against the foreign price times the rate.
  context.HeaderFields = {{200, {"USD"}}, {201, {"30.5"}}, {209, {"100"}}, {210, {"3051"}}};
  // 100 x 30.5 = 3050, so 3051 is one off and still passes, and 3052 below is two off and fails.
  Run({{E, 15, "3051", true}}, "fob");
  context.HeaderFields[210] = {"3052"};
  Run({{E, 15, "3052", false, "(外幣離岸價格 x 匯率) 和臺幣離岸價格之差應小於 +1 大於 -1。"}}, "fob");
}

TEST_F(MessageRuleSetsTest, TransitTwins) {
  PutCode("VYR43", {{"Code", "2AA1D01"}});
  // The air set takes the kind first and checks the number against it.
  Run({{TA, 21, "186", true}, {TA, 22, "04595257", true}}, "air 186");
  // Rule 21 has stored 174, but an eight-digit number calls for 186, so the error appears at the
  // number.
  Run({{TA, 21, "174", true}, {TA, 22, "04595257", false, "統一編號辨識碼需為 186 。"}}, "air 174");
  // Too short a number fails without a text; only the longer one gets as far as the check of its
  // first two letters.
  Run({{TA, 22, "1B", false, ""}, {TA, 22, "1B345", false, "護照號碼或其他號碼的前 1, 2 碼，需為英文字母。"}},
      "air other numbers");
  // The sea set takes the kind from the number and checks the given kind after.
  Run({{TS, 13, "A123456789", true}, {TS, 14, "174", true}}, "sea 174");
  // Here the number comes first and sets the expected kind, so the error appears at the kind
  // instead.
  Run({{TS, 13, "A123456789", true}, {TS, 14, "186", false, "統一編號辨識碼需為 174 。"}}, "sea 186");
  Run({{TS, 24, "", true}, {TS, 25, "", true}}, "no container");
  // Rule 24 refuses this container number but still remembers that one was given, so the blank
  // kind fails in rule 25.
  Run({{TS, 24, "TEXU1234567", false}, {TS, 25, "", false, "有貨櫃號碼則貨櫃種類不可為空白。"}}, "container");
  Run({{TA, 11, "2AA1D01", true}, {TA, 11, "2AA1D02", false}}, "place found only among storage places");
  // Three characters are enough for the air box, while the sea box needs four.
  Run({{TA, 19, "123", true}, {TS, 12, "123", false}, {TS, 12, "1234", true}}, "box lengths");
  Run({{TA, 1, "", true}, {TS, 1, "", false}}, "declaration numbers optional in the air only");
  // Blank and zero are both refused in the air set. The sea value is positive but has five
  // decimals.
  Run({{TA, 34, "", false}, {TA, 34, "0", false}, {TA, 34, "12.5", true}, {TS, 23, "1.12345", false}},
      "positive numbers");
  // Item numbers must follow on: 3 after 1 leaves out 2.
  Run({{TA, 33, "1", true}, {TA, 33, "3", false}}, "air item numbers");
}

}  // namespace
}  // namespace vyr
