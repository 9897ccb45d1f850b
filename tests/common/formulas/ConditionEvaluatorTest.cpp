/*
 * Checks how formula and condition texts are split, read and decided. The first two tests need no
 * data: one cuts an IF statement into its parts, the other joins quoted texts. The rest work on
 * two open tables, where [5] reads field F5 of the body's current row and <16002> reads an entry
 * of the header. Header values go through a cache that outlives a single call, so it is cleared
 * before each of these tests. Global.SumPassRunning keeps invalid conditions from showing
 * messages.
 */
#include "common/formulas/ConditionEvaluator.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

TEST(SplitIfThenElseTest, Statements) {
  struct Case {
    std::string Statement;
    bool Valid;
    std::string Condition, Then, Else;
  };
  // Keywords count in upper or lower case, after leading blanks and after an @ or $, but not
  // inside quotes. An inner IF takes the first ELSE, so the nested case has IF Y THEN A ELSE B as
  // its Then part and leaves C for the outer IF. An empty Then or Else part makes the statement
  // invalid; a missing ELSE does not.
  const Case cases[] = {
      {"IF [5] > 0 THEN A ELSE B", true, "[5] > 0", "A", "B"},
      {"@IF [5] > 0 THEN A ELSE B", true, "[5] > 0", "A", "B"},
      {"  $if [5] > 0 then A else B", true, "[5] > 0", "A", "B"},
      {"IF X THEN IF Y THEN A ELSE B ELSE C", true, "X", "IF Y THEN A ELSE B", "C"},
      {"IF [1] == \" THEN \" THEN \"A ELSE B\"", true, "[1] == \" THEN \"", "\"A ELSE B\"", ""},
      {"IF X THEN A", true, "X", "A", ""},
      {"IF X THEN", false, "X", "", ""},
      {"IF X THEN A ELSE", false, "X", "A", ""},
      {"IF X THEN ELSE B", false, "X", "", "B"},
      {"IFX THEN A", false, "", "", ""},
      {"IF X", false, "", "", ""},
  };
  for (const Case& c : cases) {
    std::string condition, thenPart, elsePart;
    EXPECT_EQ(SplitIfThenElse(c.Statement, condition, thenPart, elsePart), c.Valid) << c.Statement;
    // For a refused statement only the return value is checked; the parts listed for it in the
    // table are not compared.
    if (!c.Valid) continue;
    EXPECT_EQ(condition, c.Condition) << c.Statement;
    EXPECT_EQ(thenPart, c.Then) << c.Statement;
    EXPECT_EQ(elsePart, c.Else) << c.Statement;
  }
}

TEST(EvalTextConcatTest, Expressions) {
  struct Case {
    std::string Expression;
    std::string Expected;
    bool Valid;
  };
  // The delimiter x is needed because an expression such as TRIM("A)") contains )" itself, which
  // would end a plain raw string. A quoted bracket does not close TRIM, and || becomes a line
  // break. TRIM works on the joined text: " A " and "B " give " A B ", which is trimmed to "A B".
  const Case cases[] = {
      {R"x(TRIM(" A "+"B "))x", "A B", true},
      {R"x(trim(" A ") + "B")x", "AB", true},
      {R"x("AB" + "CD")x", "ABCD", true},
      {R"x("AB" + "CD" + "EF")x", "ABCDEF", true},
      {R"x("A||B")x", "A\r\nB", true},
      {R"x("say ""hi""" + "!")x", "say \"hi\"!", true},
      // A quoted text that is itself in quotes loses both layers.
      {R"x("""AB""")x", "AB", true},
      {R"x(1 + "A")x", "1+\"A\"", true},
      {R"x(TRIM("A")x", "", false},
      {R"x(TRIM("A)"))x", "A)", true},
      {R"x(TRIM("A)")x", "", false},
      {R"x(TRIM(TRIM(TRIM("x)x", "", false},
  };
  for (const Case& c : cases) {
    bool valid = false;
    EXPECT_EQ(EvalTextConcat(c.Expression, &valid), c.Expected) << c.Expression;
    EXPECT_EQ(valid, c.Valid) << c.Expression;
  }
}

class ConditionEvaluatorTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::CreateEntry(Folder());
    test::CreateBody(Folder(), "Item", 6);
    entry.SetDatabaseName(Folder());
    item.SetDatabaseName(Folder());
    entry.Open();
    item.Open();
    // The cache is not a member of the fixture, so without this a header value read by an earlier
    // test could still be returned.
    ClearHeaderValueCache();
  }
  // One row of the body: item number in F1, value in F5.
  void AddRow(const std::string& itemNo, const std::string& f5, const std::string& f6 = {}) {
    test::AppendRow(item, {{"F1", itemNo}, {"F5", f5}, {"F6", f6}});
  }
  // The condition's truth; "invalid" when it is not valid.
  std::string Decide(const std::string& condition) {
    bool result = false;
    if (!EvalConditionText(condition, "F1", &entry, result, &item)) return "invalid";
    return result ? "TRUE" : "FALSE";
  }
  Table entry{"Entry"};
  Table item{"Item"};
};

TEST_F(ConditionEvaluatorTest, ConditionsAsATable) {
  // Field 5 holds a number and a unit: comparisons with numbers see 12, while the UNIT and LEAD
  // parts give KGS.
  AddRow("1", "12 KGS", "abc");
  // Only 16002 is written; 16001 has no value here and counts as 0 in the cases below.
  WriteEntryField(entry, 16002, "7");
  Global.SumPassRunning = true;  // the invalid ones stay silent here
  struct Case {
    std::string Condition;
    std::string Expected;
  };
  // With equal rank, 1 = 1 OR [5] > 0 AND 1 = 2 is worked as (TRUE OR TRUE) AND FALSE, which is
  // FALSE; binding AND first would give TRUE. The upper-casing touches the condition and not the
  // field, so "abc" becomes "ABC" and no longer equals the stored abc.
  const Case cases[] = {
      {"[5] > 10", "TRUE"},
      {"[5] > 12", "FALSE"},
      {"[5] >= 12", "TRUE"},
      {"[5]<=12", "TRUE"},
      {"[5] <> 12", "FALSE"},
      {"[5] = 12", "TRUE"},
      {"[5.UNIT] == \"KGS\"", "TRUE"},
      {"[5.lead] == \"KGS\"", "TRUE"},
      // A single comparison is decided upper-cased, a part of a chain as written.
      {"[6] == \"abc\"", "FALSE"},
      {"[6] == \"abc\" AND 1 = 1", "TRUE"},
      {"[6] != \"ABC\"", "TRUE"},
      // Left to right, AND and OR of equal rank.
      {"[5] > 0 AND [5] > 100 OR 1 = 1", "TRUE"},
      {"1 = 1 OR [5] > 0 AND 1 = 2", "FALSE"},
      {"1 = 2 AND 1 = 1 OR 1 = 1 AND 2 = 2", "TRUE"},
      {"(TRUE)", "TRUE"},
      {"((1 = 1))", "TRUE"},
      {"(1 = 1) AND (1 = 2 OR 2 = 2)", "TRUE"},
      {"NOT", "invalid"},
      {"TRUE AND", "invalid"},
      {"<16001> = 0", "TRUE"},
      {"<16002> = 7", "TRUE"},
      {"<16x> = 7", "invalid"},
      {"[5 > 1", "invalid"},
      {"(1 = 1", "invalid"},
      {"1 = 1)", "invalid"},
      {")1 = 1(", "invalid"},
      {"\"A(\" == \"A(\"", "TRUE"},
      // ORIGIN hides the OR after it: the rest is one comparison.
      {"[6] == ORIGIN OR 1 = 1", "FALSE"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decide(c.Condition), c.Expected) << c.Condition;
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(ConditionEvaluatorTest, NumbersCompareWithoutSign) {
  // The sign is lost in the comparison, not when the field is read: BodyOperands expects -12 for
  // the text -12. Here -3 counts as 3, which is not below 0 and equals 3.
  AddRow("1", "-3");
  EXPECT_EQ(Decide("[5] < 0"), "FALSE");
  EXPECT_EQ(Decide("[5] = 3"), "TRUE");
}

TEST_F(ConditionEvaluatorTest, InvalidConditionsShowTheirMessages) {
  AddRow("1", "1");
  // Starts as true, so that the check after the call proves an invalid condition sets it to false.
  bool result = true;
  EXPECT_FALSE(EvalConditionText("(1 = 1", "F1", &entry, result, &item));
  EXPECT_FALSE(result);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "(1 = 1\r\n指令不合語法 !\r\n左右小括弧 \"(\" 及 \")\" 的個數不相等 !");
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);

  // Adds two messages to the first one: one quotes the faulty reference in upper case, the next
  // quotes the whole condition as it was typed.
  EXPECT_FALSE(EvalConditionText("<12a> = 1", "F1", &entry, result, &item));
  ASSERT_EQ(ui->Messages().size(), 3u);
  EXPECT_EQ(ui->Messages()[1].Text, "<12A>\r\n不合語法或無此資料 !");
  EXPECT_EQ(ui->Messages()[2].Text, "<12a> = 1\r\n指令不合語法 !");
}

TEST_F(ConditionEvaluatorTest, RowReferencesWithinTheItem) {
  AddRow("1", "10");
  AddRow("", "20");
  AddRow("", "30");
  AddRow("2", "40");
  // Rows 1 to 3 form item 1, as a blank F1 continues the item above, and row 4 starts item 2. A
  // plain number names a row, a signed one counts from the current row, here row 2. Row 4, meant
  // by both [5,4] and [5,+2], lies outside the item and reads as empty, not as 40.
  item.SetRecNo(2);
  EXPECT_EQ(Decide("[5,1] = 10"), "TRUE");
  EXPECT_EQ(Decide("[5,+1] = 30"), "TRUE");
  EXPECT_EQ(Decide("[5,-1] = 10"), "TRUE");
  EXPECT_EQ(Decide("[5,4] == \"\""), "TRUE");
  EXPECT_EQ(Decide("[5,+2] == \"\""), "TRUE");
  EXPECT_EQ(Decide("[5,0] == \"\""), "TRUE");
  // [n,row.part] reads no row.
  EXPECT_EQ(Decide("[5,1.LEAD] == \"\""), "TRUE");
  EXPECT_EQ(item.RecNo(), 2);

  // A mark row (B) ends the item above it and is an item of its own.
  int first = 0, last = 0;
  item.SetRecNo(4);
  FindItemRows(item, "F1", first, last);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 4);
  item.SetRecNo(3);
  FindItemRows(item, "F1", first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(item.RecNo(), 3);
}

TEST_F(ConditionEvaluatorTest, RowMovesKeepTheEditedRow) {
  AddRow("1", "10");
  AddRow("", "20");
  item.SetRecNo(2);
  item.Edit();
  item.FieldByName("F5").SetAsString("25");
  bool scrolled = false;
  // Reading another row must not look like a move to the outside: no scroll event, no posted edit,
  // and the same record and state afterwards.
  item.Events.AfterScroll = [&](DataSet&) { scrolled = true; };
  std::string text;
  bool noNumber = false;
  // Asks for row 1 and gets its 10, while row 2 still holds the unposted 25.
  EXPECT_EQ(EvalFormulaOperand(&item, &entry, kOperandBodyField, "F1", 5, "", "1", text, noNumber), 10);
  EXPECT_EQ(item.RecNo(), 2);
  EXPECT_EQ(item.State(), DataSetState::Edit);
  EXPECT_EQ(item.FieldByName("F5").AsString(), "25");
  EXPECT_FALSE(scrolled);
  item.Cancel();
}

TEST_F(ConditionEvaluatorTest, BodyOperands) {
  struct Case {
    std::string Field;
    std::string Dot;
    double Value;
    std::string Text;
    bool NoNumber;
  };
  // Needed for the DOZ case, where the decimals count pieces of a dozen: 5.06 DOZ is 5 + 6 / 12 =
  // 5.5.
  Global.UseDOZ = true;
  // A number after the dot stands in for a field that has none: empty text with .1 gives 1, and
  // NoNumber still reports that the field itself held no number.
  const Case cases[] = {
      {"USD 100", "LEAD", 100, "USD", false},
      {"USD 100", "UNIT", 100, "USD", false},
      {"100 KGS", "LEAD", 100, "KGS", false},
      {"100 KGS", "UNIT", 100, "KGS", false},
      {"", "1", 1, "1", true},
      {"KGS", "", 0, "KGS", true},
      {"5.06 DOZ", "", 5.5, "5.06 DOZ", false},
      {"5%", "", 0.05, "5%", false},
      {"-12", "", -12, "-12", false},
      {"-0.5", "", 0.5, "-0.5", false},
  };
  for (const Case& c : cases) {
    // Each case starts from an emptied table, so that the appended row is the only one and no
    // earlier text can be read.
    item.Close();
    item.EmptyTable();
    item.Open();
    AddRow("1", c.Field);
    std::string text;
    bool noNumber = false;
    EXPECT_DOUBLE_EQ(EvalFormulaOperand(&item, &entry, kOperandBodyField, "F1", 5, c.Dot, "", text, noNumber),
                     c.Value)
        << c.Field;
    EXPECT_EQ(text, c.Text) << c.Field;
    EXPECT_EQ(noNumber, c.NoNumber) << c.Field;
  }
  std::string text = "kept";
  bool noNumber = false;
  // Without a body table the value is 0 and text is left untouched, so a caller cannot rely on
  // text having been set.
  EXPECT_EQ(EvalFormulaOperand(nullptr, &entry, kOperandBodyField, "F1", 5, "", "", text, noNumber), 0);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(EvalFormulaOperand(nullptr, nullptr, kOperandNumber, "F1", 2.50, "", "", text, noNumber), 2.5);
  EXPECT_EQ(text, "2.5");
  // A mode that is none of the operand kinds gives 0.
  EXPECT_EQ(EvalFormulaOperand(nullptr, nullptr, 9, "F1", 2.5, "", "", text, noNumber), 0);
}

TEST_F(ConditionEvaluatorTest, HeaderValuesAreCachedPerRun) {
  for (int n = 1; n <= 23; ++n) WriteEntryField(entry, n, std::to_string(n) + " KGS");
  WriteEntryField(entry, 30, "0");
  std::string text;
  bool noNumber = false;
  auto header = [&](int n, const std::string& dot = {}) {
    // Cleared because a call may leave text as it was.
    text.clear();
    return EvalFormulaOperand(nullptr, &entry, kOperandHeaderField, "F1", n, dot, "", text, noNumber);
  };
  for (int n = 1; n <= 22; ++n) EXPECT_EQ(header(n), n);
  // Twenty-two fields were read but only 21 are held, so field 22 is fetched anew each time. That
  // is why it shows its changed value 200 below, while field 1 still gives its cached 1.
  EXPECT_EQ(HeaderValueCache().Count, 21);
  EXPECT_EQ(header(30), 0);
  EXPECT_EQ(header(30, "9"), 9);
  EXPECT_EQ(text, "9");
  EXPECT_EQ(header(99), 0);

  // A changed field keeps its first value until the next run.
  WriteEntryField(entry, 1, "100");
  WriteEntryField(entry, 22, "200");
  EXPECT_EQ(header(1), 1);
  EXPECT_EQ(text, "1 KGS");
  EXPECT_EQ(header(22), 200);
  ClearHeaderValueCache();
  EXPECT_EQ(header(1), 100);
}

TEST_F(ConditionEvaluatorTest, FieldNumbersNoFieldCanHaveAreRefused) {
  AddRow("1", "10");
  Global.SumPassRunning = true;
  struct Case {
    std::string Condition;
    std::string Expected;
  };
  // 2147483648 is one above the largest int. 184467440737095516160000 is 2 to the 64th times
  // 10000, which would wrap to 0 in unsigned 64-bit arithmetic and so pass a range check made too
  // late. Leading zeros do no harm, since the value counts and not the number of digits.
  const Case cases[] = {
      {"[99999999999,1] = 0", "invalid"},
      {"[99999999999.LEAD] == \"\"", "invalid"},
      {"[2147483648,+1] = 0", "invalid"},
      {"[184467440737095516160000,1] = 0", "invalid"},
      // The largest number an int holds names a field that is not there.
      {"[2147483647,1] == \"\"", "TRUE"},
      {"[0000000000005,1] = 10", "TRUE"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decide(c.Condition), c.Expected) << c.Condition;

  // Called directly, a number out of range names no field and no entry.
  for (const double number : {1e11, -1e11, 2147483648.0, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
    // Converting a double outside the int range to int is undefined in C++, so the range has to be
    // checked first. NaN fails every ordered comparison, so that check must accept what lies
    // inside the range; one that only rejects what lies outside would let NaN through.
    for (const int mode : {kOperandBodyField, kOperandHeaderField}) {
      std::string text;
      bool noNumber = false;
      EXPECT_EQ(EvalFormulaOperand(&item, &entry, mode, "F1", number, "", "1", text, noNumber), 0) << number;
      EXPECT_EQ(text, "") << number;
    }
  }
}

}  // namespace
}  // namespace vyr
