/*
 * Checks the formula commands that turn amounts into text: //T for the totals under the item rows,
 * //M for arithmetic, and //S for amounts in words. The fixture stores two item rows and their
 * total rows in the Item table; the tests evaluate a formula against them, or against entries they
 * put themselves, and compare the resulting text. Column positions count in many results, so
 * blanks in the expected lines are part of the check.
 */
#include <gtest/gtest.h>

#include "editors/entry/FormulaFixture.h"
#include "formats/datafile/WorkTables.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;
using test::FormulaFixture;

// Right-aligns in the 30 columns of a stored value. The value must not be longer than 30
// characters, as the unsigned subtraction would wrap round.
std::string Right(const std::string& value) { return std::string(30 - value.size(), ' ') + value; }

class TotalCommandsTest : public FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    ItemRow("1", {{"F5", Right("1,000.00")}});
    ItemRow("2", {{"F5", Right("500.00")}});
    // The T rows hold the total block from top to bottom: first amount, added amount, a rule of
    // dashes, the sum and a closing rule of v.
    ItemRow("T", {{"F5", Right("1,000.00")}});
    // One blank is cut off so that the plus sign takes the first column and the width stays 30.
    ItemRow("T", {{"F5", "+" + Right("500.00").substr(1)}});
    ItemRow("T", {{"F5", std::string(30, '-')}});
    ItemRow("T", {{"F5", Right("1,500.00")}});
    ItemRow("T", {{"F5", std::string(30, 'v')}});
  }
};

TEST_F(TotalCommandsTest, TotalsJoinedAsLinesAndFromTheLastRule) {
  EXPECT_EQ(EvalOne("//TI[5]"), "1,000.00&+500.00&Total :1,500.00");
  // The plus sign and the rule are drawn in to the widest value: 1,500.00 has 8 characters, so
  // both start after 22 blanks. The closing v rule is not returned.
  EXPECT_EQ(Eval("//Ti[5]"),
            (std::vector<std::string>{Right("1,000.00"), Right("+ 500.00"),
                                      std::string(22, ' ') + std::string(8, '-'), Right("1,500.00")}));
  EXPECT_EQ(EvalOne("//TA[5]"), "1,500.00");
  // A letter that is no known form, or field number 0, leaves the command in the text as it
  // stands.
  EXPECT_EQ(EvalOne("x//To[5]"), "x//To[5]");
  EXPECT_EQ(EvalOne("x//TI[0]"), "x//TI[0]");
  EXPECT_FALSE(Global.ETradeTotalCopied);
  EXPECT_EQ(EvalOne("x//TX[5]"), "x") << "no trade-facilitation table: the command goes";
  EXPECT_TRUE(Global.ETradeTotalCopied);
}

TEST_F(TotalCommandsTest, ValuesStoredAsTypedKeepTheirSignInFront) {
  // Removes the padded rows from SetUp, so that only values stored without padding are totalled.
  FindDatabase(Global.WorkDataPath)->EmptyTable("Item");
  ItemRow("1", {{"F5", "1,000.00"}});
  ItemRow("T", {{"F5", "1,000.00"}});
  ItemRow("T", {{"F5", "+500.00"}});
  ItemRow("T", {{"F5", std::string(30, '-')}});
  ItemRow("T", {{"F5", "1,500.00"}});
  EXPECT_EQ(EvalOne("//TI[5]"), "1,000.00&+500.00&Total :1,500.00");
  EXPECT_EQ(Eval("//Ti[5]"), (std::vector<std::string>{"1,000.00", "+500.00", "--------", "1,500.00"}));
}

TEST_F(TotalCommandsTest, FormatsRewriteEveryValue) {
  EXPECT_EQ(EvalOne("//TI[5.0]"), "1,000&+500&Total :1,500");
  // All the amounts are whole, so rounding up gives the same as no decimals.
  EXPECT_EQ(EvalOne("//TI[5.全進]"_b5), "1,000&+500&Total :1,500");
}

TEST_F(TotalCommandsTest, ArithmeticOverEntriesAndBodyTotals) {
  Put(10001, "USD 12.5");
  Put(10002, "3");
  Put(10003, "");
  Put(10004, "ABC");
  struct Case {
    std::string Formula;
    std::string Expected;
  };
  // 12.5 / 3 is 4.17 and is rounded up to 5. The .7 after an entry number stands in for an empty
  // entry only: 10003 gives 7 + 1, while ABC in 10004 counts as 0. [I5] is the body total 1,500,
  // and a formula with an open bracket stays as text.
  const Case cases[] = {
      {"//M2(<10001>*<10002>)", "37.50"},
      {"//M.全進(<10001>/3)"_b5, "5"},
      {"A //M2(<UNIT+10001>*2)", "A USD 25.00"},
      {"//M0(<10003.7>+1)", "8"},
      {"//M(<10001>*(2)", "//M(<10001>*(2)"},
      {"//M2([I5]/3)", "500.00"},
      {"//M0(<10004.7>+1)", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalOne(c.Formula), c.Expected) << c.Formula;
}

TEST_F(TotalCommandsTest, AmountsInWords) {
  Put(10504, "USD 1,234.50");
  const std::string said = EvalOne("//S<10504>");
  EXPECT_EQ(said.rfind("SAY TOTAL", 0), 0u) << said;
  EXPECT_NE(said.find("ONE THOUSAND TWO HUNDRED"), std::string::npos) << said;
  const std::string plain = EvalOne("//sA<10504>");
  EXPECT_EQ(plain.find("SAY TOTAL"), std::string::npos) << plain;
  Put(10505, " ");
  EXPECT_EQ(EvalOne("a//S<10505>"), "a");
  // A blank entry makes the command vanish, but an entry that was never stored leaves the command
  // in the text.
  EXPECT_EQ(EvalOne("a//S<10506>"), "a//S<10506>");

  // Several amounts: the text after the reference up to "/" follows the head
  // of the words, the rest closes the line.
  Put(10507, "USD100 USD20");
  const std::string both = EvalOne("//S<10507>(PI)/END");
  EXPECT_EQ(both.rfind("SAY TOTAL (PI)ONE HUNDRED", 0), 0u) << both;
  EXPECT_NE(both.find(" AND "), std::string::npos) << both;
  EXPECT_EQ(both.substr(both.size() - 4), "/END") << both;
}

TEST_F(TotalCommandsTest, UnitsAndFormatsOfTheTotalLines) {
  FindDatabase(Global.WorkDataPath)->CreateTable(datafile::CB22DDefinition());
  {
    Table fields("CB22D", Global.WorkDataPath);
    fields.Open();
    test::AppendRow(fields, {{"Type", "I"}, {"FieldNo", 5}, {"UnitPosition", "L"}, {"DefaultUnit", "USD"}});
  }
  EXPECT_EQ(EvalOne("//TIu[5]"), "1,000.00&+500.00&Total :USD1,500.00");
  // The unit stands left of the value column; the sign and the rule move there too.
  const std::string lead(19, ' ');
  // USD1,500.00 has 11 characters, so the block starts after 19 blanks, and "+    500.00" and the
  // rule fill the same 11 columns.
  EXPECT_EQ(Eval("//Tiu[5]"), (std::vector<std::string>{Right("1,000.00"), lead + "+    500.00",
                                                        lead + std::string(11, '-'), lead + "USD1,500.00"}));
  const std::string narrow(22, ' ');
  EXPECT_EQ(Eval("//Ti[5.2]"), (std::vector<std::string>{Right("1,000.00"), narrow + "+ 500.00",
                                                         narrow + std::string(8, '-'), Right("1,500.00")}));
}

TEST_F(TotalCommandsTest, WordsOfTwoAmountsAndInChinese) {
  Put(10504, "USD 1,234.50");
  Put(10505, "USD 20");
  Put(10506, "-1,234");
  const std::string first = "SAY TOTAL ONE THOUSAND TWO HUNDRED THIRTY FOUR POINT FIFTY (1,234.5)";
  // S2 drops the text after the second reference and closes with "ONLY."; S3 closes with that text
  // instead.
  EXPECT_EQ(EvalOne("//S2<10504> PLUS <10505> left"), first + " PLUS SAY TOTAL TWENTY (20 ONLY.");
  EXPECT_EQ(EvalOne("//S3<10504> PLUS <10505> END"), first + " PLUS SAY TOTAL TWENTY (20 END");
  struct Case {
    std::string Formula;
    std::string Expected;
  };
  // 退 marks a negative amount. The St form writes seven places, padded with zeros: 1,234 becomes
  // 0, 0, 0, 1, 2, 3, 4. A result in Chinese words, or the refusal, replaces the whole formula, so
  // a leading x is lost.
  const Case cases[] = {
      {"x//SS<10506>", "退新臺幣壹仟貳佰參拾肆元整"},
      // The free form writes the cents; the fixed seven places have none, so
      // an amount with cents is refused there, and a whole one written.
      {"//Ss<10504>", "壹仟貳佰參拾肆元伍角"},
      {"//ST<10504>", "數值有小數"},
      {"//St<10504>", "數值有小數"},
      {"//St<10506>", "退零佰零拾零萬壹仟貳佰參拾肆元整"},
      {"x//ST<10504>", "數值有小數"},
  };
  // The formulas are written in UTF-8 but evaluated in Big5; the result is converted back for
  // comparison.
  for (const Case& c : cases) EXPECT_EQ(Big5ToUtf8(EvalOne(Utf8ToBig5(c.Formula))), c.Expected) << c.Formula;
}

TEST_F(TotalCommandsTest, UnitFormatKeepsOnlyTheUnits) {
  {
    Table items("Item", Global.WorkDataPath);
    items.Open();
    // One value for each of the seven rows from SetUp, in the same order; a row added there needs
    // a value here, or the index runs past the end.
    const char* values[] = {"10.00 KGS", "5.00 KGS", "10.00 KGS", "5.00 KGS", "-----", "15.00 KGS", "vvvvv"};
    int row = 0;
    for (items.First(); !items.Eof(); items.Next()) {
      items.Edit();
      items.FieldByName("F6").SetAsString(values[row++]);
      items.Post();
    }
  }
  const std::vector<std::string> lines = Eval("//Ti[6.U]");
  ASSERT_FALSE(lines.empty());
  // Amounts and the rule are blanked out, leaving each line either empty or with the unit alone.
  for (const std::string& line : lines)
    EXPECT_TRUE(line.empty() || Trim(line) == "KGS") << "[" << line << "]";
  EXPECT_EQ(Trim(lines.back()), "KGS");
}

}  // namespace
}  // namespace vyr
