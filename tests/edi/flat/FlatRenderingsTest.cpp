/*
 * Checks the functions that turn one value into the text of a flat EDI field: numbers, text, parts
 * of a value, dates and times. They are called directly with value, attribute and length, so most
 * cases need no database or user interface. The exception is the reading of a typed time, which
 * reports an impossible one to the user and therefore runs in a program fixture.
 */
#include "edi/flat/FlatRenderings.h"

#include <gtest/gtest.h>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

struct NumberCase {
  const char* value;
  // Integer and decimal digits, as in 4.2; empty means that the value's own digits are used.
  const char* descriptor;
  char attribute;
  int length;
  const char* expected;
  // True when digits had to be cut to fit, in which case the text in expected is incomplete.
  bool overflow;
};

// N fills with zeros on the left, n with blanks, and l puts the number on the left. The attributes
// 1, 2 and L leave a zero blank where N writes 0000. An overflow loses the leading digits on the
// right-aligned side, 123456 to 3456, and the trailing ones for l, 1234.
TEST(FlatRenderingsTest, NumbersFollowAttributeAndDescriptor) {
  const NumberCase cases[] = {
      {"12.5", "4.2", 'N', 7, "0012.50", false},
      {"12.5", "4.2", 'n', 7, "  12.50", false},
      {"12.5", "4.2", 'l', 7, "12.5   ", false},
      {"12.5", "", 'N', 5, "012.5", false},
      {"1.005", "4.2", 'N', 7, "0001.00", false},  // cut, no carry
      {"15%", "", 'n', 6, "  0.15", false},
      {"1,234 KGS", "", 'N', 6, "001234", false},
      {"0", "", '1', 4, "    ", false},
      {"abc", "", '2', 4, "    ", false},
      {"0", "", 'L', 3, "   ", false},
      {"0", "", 'N', 4, "0000", false},
      {"abc", "", 'N', 3, "000", false},
      {"7", "3", 'N', 5, "00007", false},
      {"12", ".2", 'N', 6, "012.00", false},  // no integer width: the value's own digits
      {"12345.6", "4.2", 'N', 7, "2345.60", true},
      {"123456", "", 'N', 4, "3456", true},
      {"123456", "", 'l', 4, "1234", true},
      {"99.5", "2.1", 'n', 4, "99.5", false},
  };
  for (const NumberCase& c : cases) {
    bool overflow = false;
    EXPECT_EQ(FormatFlatNumberField(c.value, c.descriptor, c.attribute, c.length, &overflow), c.expected)
        << c.value << " " << c.descriptor << " " << c.attribute;
    EXPECT_EQ(overflow, c.overflow) << c.value << " " << c.descriptor;
  }
}

// A cut may not split a Big5 character: at length 8 the lone lead byte is replaced by a blank. The
// fixed text is a choice for some attributes: YN gives Y for a filled value and N for an empty
// one, and [1][Y] turns 1 into Y but lets 2 through. Length 0 means no cut and no filling.
TEST(FlatRenderingsTest, TextAttributesAndBig5Fitting) {
  const std::string chinese = "abcdefg"_b5 + "中"_b5;  // 9 bytes, the 8th a lead byte
  struct Case {
    std::string value;
    char attribute;
    std::string fix;
    int length;
    std::string expected;
  } const cases[] = {
      {chinese, 'A', "", 8, "abcdefg "},
      {"a_b_c", '_', "", 6, "a b c "},
      {"  xy ", 'a', "", 4, "xy  "},
      {"  ", 'S', "NIL", 4, "NIL "},
      {"filled", 's', "YN", 1, "Y"},
      {"", 's', "YN", 1, "N"},
      {"y", 'Y', "OKNO", 2, "OK"},
      {"x", 'Y', "OKNO", 2, "NO"},
      {"12 KGS", 'G', "HAS", 4, "HAS "},
      {"0", 'G', "HAS", 4, "    "},
      {"1", 'A', "[1][Y]", 2, "Y "},
      {"2", 'A', "[1][Y]", 2, "2 "},
      {"long text", 'A', "", 0, "long text"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFlatTextField(c.value, c.attribute, c.fix, c.length), c.expected)
        << c.value << c.attribute;
}

TEST(FlatRenderingsTest, PartTransformations) {
  EXPECT_EQ(FormatDeclNoForEDI("AB 12 345 6789"), "AB  123456789");
  EXPECT_EQ(FormatDeclNoForEDI("AB12345678901"), "AB12345678901");
  EXPECT_EQ(FlatUnitOf("12 PCS", true), "PCS");
  EXPECT_EQ(FlatUnitOf("NO.12", true), "NO");
  EXPECT_EQ(FlatUnitOf("NO.12", false), "");
  EXPECT_EQ(FlatTariffCode("8471.30-00"), "84713000");
  // The start counts from 1, so 3 and 2 give CD; a start behind the end gives an empty text.
  EXPECT_EQ(FlatPiece("ABCDEFG", 3, 2), "CD");
  EXPECT_EQ(FlatPiece("ABC", 5, 2), "");
  EXPECT_EQ(FlatFixedText("A$0D$0AB$0AC"), "A\r\nB\nC");
}

// Lower-case d counts years from 1911 in three digits: 2024 gives 113 and 2010 gives 099.
// Upper-case D knows the lengths 6 and 8 and answers others with blanks, as it does a zero date.
TEST(FlatRenderingsTest, DatesTimesAndSendDates) {
  const TDateTime jan5 = EncodeDate(2024, 1, 5);
  EXPECT_EQ(FormatFlatDate('d', jan5, 7), "1130105");
  EXPECT_EQ(FormatFlatDate('d', EncodeDate(2010, 12, 31), 7), "0991231");
  EXPECT_EQ(FormatFlatDate('D', jan5, 6), "240105");
  EXPECT_EQ(FormatFlatDate('D', jan5, 8), "20240105");
  EXPECT_EQ(FormatFlatDate('D', jan5, 5), "     ");
  EXPECT_EQ(FormatFlatDate('D', 0, 6), "      ");
  const TDateTime at = jan5 + EncodeTime(13, 4, 5, 0);
  EXPECT_EQ(FormatFlatTime(at, 4, ""), "1304");
  EXPECT_EQ(FormatFlatTime(at, 6, ""), "130405");
  EXPECT_EQ(FormatFlatTime(jan5, 4, ""), "    ");  // 00:00:00 is no time
  EXPECT_EQ(FormatFlatTime(at, 7, "13:04"), "13:04  ");
  // M and m at the same length of 12 differ: M spends it on a four-digit year and stops at the
  // minutes, m has a two-digit year and goes on to the seconds.
  EXPECT_EQ(FormatFlatDateTime('M', at, 12), "202401051304");
  EXPECT_EQ(FormatFlatDateTime('B', at, 14), "20240105130405");
  EXPECT_EQ(FormatFlatDateTime('b', at, 10), "2401051304");
  EXPECT_EQ(FormatFlatDateTime('m', at, 12), "240105130405");
  EXPECT_EQ(FormatFlatSendDate('4', at, 6), "240105");
  EXPECT_EQ(FormatFlatSendDate('5', at, 8), "01130105");
  EXPECT_EQ(FormatFlatSendDate('6', at, 6), "130405");
  EXPECT_EQ(FormatFlatSendDate('4', 0, 3), "   ");
  EXPECT_EQ(FlatInterchangeCode(at), "EX240105130405");
}

class EDITimeTextTest : public test::ProgramTest {};

TEST_F(EDITimeTextTest, ReadsDigitsAndReportsImpossibleTimes) {
  EXPECT_DOUBLE_EQ(EDITimeTextValue("13:45"), EncodeTime(13, 45, 0, 0));
  EXPECT_DOUBLE_EQ(EDITimeTextValue("134507"), EncodeTime(13, 45, 7, 0));
  EXPECT_DOUBLE_EQ(EDITimeTextValue("ab"), 0);
  // Checked before the impossible time, so that the one message counted below belongs to 2575; a
  // text without digits gives 0 silently.
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_DOUBLE_EQ(EDITimeTextValue("2575"), 0);
  ASSERT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
