/*
 * Checks how a field's text is laid out for display and turned back for editing, by comparing
 * padded strings exactly. FormatFieldText takes the layout from a TCellParam and what depends on
 * the row from a FieldFormatContext. KeepTypedDecimals then works on the formatted result, and the
 * total row functions decide how rule lines appear.
 */
#include "editors/formula/FieldFormat.h"

#include <gtest/gtest.h>

#include "support/TestServices.h"

namespace vyr {
namespace {

using test::ProgramTest;

// The number gets the width less the unit length: with 14 and 4, 12.50 is right-aligned in ten
// places and PCS is padded to four.
TCellParam Attr(const std::string& letter, int width, int unitLength = 4, int decimals = 2,
                const std::string& defaultUnit = {}) {
  TCellParam p;
  p.FieldName = "F5";
  p.Attribute = letter;
  p.FieldLength = width;
  p.UnitLength = unitLength;
  p.Decimal = decimals;
  p.DefaultUnit = defaultUnit;
  return p;
}

TCellParam UnitAt(TCellParam p, const std::string& position) {
  p.UnitPosition = position;
  return p;
}

class FieldFormatTest : public ProgramTest {};

TEST_F(FieldFormatTest, FormatsByAttribute) {
  struct Case {
    const char* text;
    TCellParam attr;
    const char* expected;
  };
  // Attribute R leaves a negative text as typed, while r formats it. UnitPosition L or X gives the
  // unit only the room it needs, so -5.00KGS gets four blanks in front to fill twelve places. A
  // number too wide for its part becomes nil: 12,345.00 needs nine places where 10 less 4 leaves
  // six.
  const Case cases[] = {
      {"12.5", Attr("R", 14, 4, 2, "PCS"), "     12.50PCS "},
      {"1234.5", Attr("R", 14, 4, 2, "PCS"), "  1,234.50PCS "},
      {"1234.5", Attr("m", 14, 4, 2, "PCS"), "   1234.50PCS "},
      {"12.5 kgm", Attr("R", 14, 4, 2, "PCS"), "     12.50KGM "},
      {"-5", Attr("R", 14), "-5"},
      {"-5", Attr("r", 12), "   -5.00    "},
      {"-5", UnitAt(Attr("r", 12), "L"), "       -5.00"},
      {"-5 KGS", UnitAt(Attr("r", 12), "X"), "    -5.00KGS"},
      {"-5", Attr("r", 12, 4, 2, "PCS"), "   -5.00PCS "},
      {"@5 KGS", UnitAt(Attr("r", 12), "L"), "    @5.00KGS"},
      {"@5 KGS", Attr("r", 12), "    5.00KGS "},
      {"0", Attr("R", 10), "  0.00    "},
      {"", Attr("R", 10), ""},
      {"@5", Attr("R", 12, 4, 0, "PCS"), "      @5PCS "},
      {"X5", Attr("R", 12), "X5"},
      {"AB", Attr("C", 10), "    AB    "},
      {"AB", Attr("A", 6), "    AB"},
      {" AB", Attr("L", 6), "AB"},
      {"2025/08/20", Attr("D", 9), "114/08/20"},
      {"1925/03/05", Attr("d", 10), "2014/03/05"},
      {"123456789012", Attr("R", 10, 0, 2), "       nil"},
      {"12345", Attr("R", 10, 4, 2, "PCS"), "   nilPCS "},
      {"as typed", Attr("X", 4), "as typed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFieldText(c.text, c.attr, {}), c.expected) << c.text << " in " << c.attr.Attribute;
  }
}

TEST_F(FieldFormatTest, RowMarkColumnIsOnlyAligned) {
  FieldFormatContext onMark;
  // On the row mark field T, B, S and - must come back unpadded; elsewhere attribute A pushes the
  // same T to the right edge.
  onMark.OnRowMarkField = true;
  EXPECT_EQ(FormatFieldText("12", Attr("R", 5), onMark), "   12");
  for (const char* mark : {"T", "B", "S", "-"}) EXPECT_EQ(FormatFieldText(mark, Attr("A", 5), onMark), mark);
  EXPECT_EQ(FormatFieldText("T", Attr("A", 5), {}), "    T");
}

TEST_F(FieldFormatTest, UnitComesFromAboveBeforeTheDefaultAndTurnsPlural) {
  FieldFormatContext context;
  context.UnitFromAbove = [] { return std::string("SET"); };
  EXPECT_EQ(FormatFieldText("3", Attr("R", 12, 4, 0, "PCS"), context), "       3SET ");
  // The flag is true for a quantity of 1. SETS fills the four unit places exactly, so the number
  // does not shift.
  context.PluralUnit = [](const std::string& unit, bool singular) {
    return unit == "SET" ? std::string(singular ? "SET" : "SETS") : unit;
  };
  EXPECT_EQ(FormatFieldText("3", Attr("R", 12, 4, 0, "PCS"), context), "       3SETS");
  EXPECT_EQ(FormatFieldText("1", Attr("R", 12, 4, 0, "PCS"), context), "       1SET ");
  // Signed fields always take the singular.
  EXPECT_EQ(FormatFieldText("3", Attr("r", 12, 4, 0, "PCS"), context), "       3SET ");
}

TEST_F(FieldFormatTest, EditingTypedDecimalsAndRuleLines) {
  EXPECT_EQ(TextForEditing("  1,234.50PCS ", "R"), "1234.50PCS");
  EXPECT_EQ(TextForEditing(" A,B ", "X"), " A,B ");
  struct Case {
    int code;
    const char* formatted;
    const char* typed;
    const char* expected;
  };
  // Extra typed decimals are kept under code 108 but not under 2, and only when they fit: 12.500
  // uses up a leading blank, whereas 12.00000000 has eleven characters for four places.
  const Case cases[] = {{108, "     12.50PCS ", "12.500", "    12.500PCS "},
                        {108, "     12.50PCS ", "12.5", "     12.50PCS "},
                        {108, "     12.50PCS ", "12.40", "     12.50PCS "},
                        {108, "  12PCS ", "12.00000000", "  12PCS "},
                        {2, "     12.50PCS ", "12.500", "     12.50PCS "}};
  for (const Case& c : cases)
    EXPECT_EQ(KeepTypedDecimals(c.code, 4, "R", c.formatted, c.typed), c.expected) << c.typed;
  // A rule is blanked on a T or S row only if it fills the whole width, here six, and the last
  // argument is true.
  EXPECT_EQ(TotalRowDisplayText("------", "T", 6, true), "");
  EXPECT_EQ(TotalRowDisplayText("vvvvvv", " S", 6, true), "");
  EXPECT_EQ(TotalRowDisplayText("------", "T", 6, false), "------");
  EXPECT_EQ(TotalRowDisplayText("------", "1", 6, true), "------");
  EXPECT_EQ(TotalRowDisplayText("----", "T", 6, true), "----");
  EXPECT_TRUE(UsesTotalRowDisplay("I", 45, true, "S"));
  EXPECT_FALSE(UsesTotalRowDisplay("I", 13, true, "S"));
  EXPECT_TRUE(UsesTotalRowDisplay("E", 13, true, ""));
  EXPECT_FALSE(UsesTotalRowDisplay("E", 13, true, "X"));
  EXPECT_FALSE(UsesTotalRowDisplay("I", 45, false, "S"));
}

}  // namespace
}  // namespace vyr
