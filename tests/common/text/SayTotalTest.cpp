#include "common/text/SayTotal.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SayTotalTest : public test::ProgramTest {};

TEST_F(SayTotalTest, EnglishWordsByCodeAndPrefix) {
  struct Case {
    const char* Prefix;
    int Code;
    double Amount;
    const char* Unit;
    const char* Text;
  };
  const Case cases[] = {
      {"*", 2, 1234.5, "", "SAY TOTAL US DOLLARS ONE THOUSAND TWO HUNDRED THIRTY FOUR AND CENTS FIFTY ONLY."},
      {"-", 1, 20, "", "NT DOLLARS TWENTY."},
      {"*", 52, 10.05, "", "SAY TOTAL TEN (10- 5/12) DOZEN AND FIVE PCS ONLY."},
      {"*", 98, 3.25, "KGS", "SAY TOTAL THREE POINT TWO FIVE (3.25) KGS ONLY."},
      {"*", 97, 3.25, "KGS", "SAY TOTAL THREE POINT TWENTY FIVE (3.25) KGS"},
      {"-", 98, 1200, "", "ONE THOUSAND TWO HUNDRED (1,200)."},
      {"", 2, 1000000, "", "US DOLLARS ONE MILLION ONLY."},
      {"", 1, 2000000000000, "", "NT DOLLARS TWO MILLION MILLION ONLY."},
      {"*", 1, 0, "", "SAY TOTAL NT DOLLARS ZERO ONLY."},
      {"*", 1, 0.05, "", "SAY TOTAL NT DOLLARS AND CENTS FIVE ONLY."},
      {"*", 98, 0.5, "", "SAY TOTAL POINT FIVE (0.5) ONLY."},
      {"*", 5, 7.123, "", "SAY TOTAL DEUTSCHE MARK SEVEN AND PFENNIGS ONE TWO THREE ONLY."},
      {"*", 51, 115, "", "SAY TOTAL ONE HUNDRED FIFTEEN POUNDS ONLY."},
      {"TOTAL:", 7, 19.99, "", "TOTAL: SWISS FRANC NINETEEN AND CENTIMES NINETY NINE ONLY."},
      {"*", 9, 1001010, "", "SAY TOTAL A DOLLARS ONE MILLION ONE THOUSAND TEN ONLY."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SayTotalText(c.Prefix, c.Code, "", c.Amount, c.Unit), c.Text) << c.Amount;
}

TEST_F(SayTotalTest, CurrencyFromTableFallsBackToPlainNumber) {
  // Without a matching currency row the amount is written as code 98 does.
  EXPECT_EQ(SayTotalText("-", 99, "ZZZ", 12.5, ""), "TWELVE POINT FIVE (12.5).");
  // A unit text makes code 99 a plain number with its unit.
  EXPECT_EQ(SayTotalText("*", 99, "", 2, "PCS"), "SAY TOTAL TWO (2) PCS ONLY.");
}

TEST_F(SayTotalTest, DozenText) {
  EXPECT_EQ(DozenText(10.05), "10- 5/12");
  EXPECT_EQ(DozenText(1200), "1,200");
  EXPECT_EQ(DozenText(3.11), "3-11/12");
}

TEST_F(SayTotalTest, ChineseAmountModesAndRanges) {
  struct Case {
    int Mode;
    double Amount;
    const char* Text;
  };
  const Case cases[] = {
      // A zero digit between two others is read as one 零; cents as 角 and 分.
      {2, 1005, "壹仟零伍元整"},
      {2, 4405, "肆仟肆佰零伍元整"},
      {2, 10010, "壹萬零壹拾元整"},
      {2, 100000.5, "壹拾萬元伍角"},
      {2, 10.05, "壹拾元零伍分"},
      {2, 3.456, "參元肆角陸分"},
      {2, 0.7, "柒角"},
      {2, -0.25, "退貳角伍分"},
      {2, 99.999, "壹佰元整"},
      {2, 120000, "壹拾貳萬元整"},
      {2, -300, "退參佰元整"},
      {2, 1000000000, "數值太大"},
      {2, -1000000000, "數值太小"},
      {2, 100000000, "壹億元整"},
      {2, 300000500, "參億零伍佰元整"},
      {2, 1005000, "壹佰萬零伍仟元整"},
      {2, 1050000, "壹佰零伍萬元整"},
      {2, 101000000, "壹億零壹佰萬元整"},
      {2, 999999999, "玖億玖仟玖佰玖拾玖萬玖仟玖佰玖拾玖元整"},
      {4, 1234567, "壹佰貳拾參萬肆仟伍佰陸拾柒元整"},
      {4, 5, "零佰零拾零萬零仟零佰零拾伍元整"},
      // The boxes end at 元: an amount with cents is refused, never written
      // as a whole amount with 整; a rest below half a cent is no cent.
      {4, 0.7, "數值有小數"},
      {4, 12.5, "數值有小數"},
      {4, -0.25, "數值有小數"},
      {3, 12.05, "數值有小數"},
      {4, 12.004, "零佰零拾零萬零仟零佰壹拾貳元整"},
      {4, 11.996, "零佰零拾零萬零仟零佰壹拾貳元整"},
      {4, 12345678, "數值太大"},
      {4, -12345678, "數值太小"},
      {4, -5, "退零佰零拾零萬零仟零佰零拾伍元整"},
      {1, 100, "新臺幣壹佰元整"},
      {1, 1e10, "數值太大"},
      {3, 0, "新臺幣零元整"},
      {3, 20, "新臺幣零佰零拾零萬零仟零佰貳拾零元整"},
  };
  for (const Case& c : cases) EXPECT_EQ(Big5ToUtf8(ChineseAmountText(c.Mode, c.Amount)), c.Text) << c.Amount;
}

}  // namespace
}  // namespace vyr
