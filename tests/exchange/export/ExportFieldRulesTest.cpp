// The rules by which one export field turns a value into its text, as one
// table of cases per rule.
#include "exchange/export/ExportFieldRules.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// Tests the steps that turn one export value into its written text. Rules for attributes and names
// change the value, formatters for numbers, texts and dates bring it to the field's length, and
// fitting and separating finish it according to the file's options. The option strings that choose
// between fixed width, tab, CSV and separator are parsed and built as well. The functions get all
// they need as arguments, so most cases are plain tables of input and expected text.
class ExportFieldRulesTest : public ProgramTest {};

TEST_F(ExportFieldRulesTest, AttributeRules) {
  // Stands in for looking up other entries: reference <5> is empty and any other gives "set". So
  // "{?<5>N/A}" yields "N/A", while "{?[2]N/A}" keeps the value "abc".
  const FieldReference entry = [](char kind, int number) {
    return kind == '<' && number == 5 ? std::string() : std::string("set");
  };
  // Braces around the fixed text decide what happens when its condition fails: "{NONE}" keeps the
  // value "abc", plain "NONE" empties it. Attribute '0' takes the first three characters for yes
  // and the next three for no, padded, so "ABCDE" gives "ABC" or "DE ". Attribute 'r' aligns right
  // and keeps the end of a value that is too long.
  struct Case {
    char Attribute;
    std::string Value;
    int Length;
    std::string FixString;
    std::string Expected;
  };
  const Case cases[] = {
      {'a', "1,234,5", 0, "", "12345"},
      {'S', "", 0, "NONE", "NONE"},
      {'S', "abc", 0, "NONE", ""},
      {'S', " ", 0, "{NONE}", "NONE"},
      {'S', "abc", 0, "{NONE}", "abc"},
      {'S', "abc", 0, "{?<5>N/A}", "N/A"},
      {'S', "abc", 0, "{?[2]N/A}", "abc"},
      {'G', "3 PCS", 0, "POS", "POS"},
      {'G', "0", 0, "POS", ""},
      {'G', "7", 0, "{POS}", "POS"},
      {'G', "0", 0, "{POS}", "0"},
      {'g', "0", 0, "ZERO", "ZERO"},
      {'g', "2", 0, "ZERO", ""},
      {'g', "2", 0, "{ZERO}", "2"},
      {'0', "y", 0, "YESNO ", "YES"},
      {'0', "1", 0, "YESNO ", "YES"},
      {'0', "N", 0, "YESNO ", "NO "},
      {'0', "Y", 0, "ABCDE", "ABC"},
      {'0', "N", 0, "ABCDE", "DE "},
      {'0', "Y", 0, "", " "},
      {'r', "AB", 4, "", "  AB"},
      {'r', "ABCDEF", 4, "", "CDEF"},
      {'A', "123", 0, "前加[NO.]"_b5, "NO.123"},
      {'A', "123", 0, "後加[ KG]"_b5, "123 KG"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyAttributeRule(c.Attribute, c.Value, c.Length, c.FixString, entry), c.Expected)
        << c.Attribute << " [" << c.Value << "] " << c.FixString;
}

TEST_F(ExportFieldRulesTest, NameRulesReplacementPairsAndControlNames) {
  // Each bracket holds a search text and its replacement between slashes. Here "-" becomes "_" and
  // a blank becomes nothing, so "A-B C-D" turns into "A_BC_D".
  EXPECT_EQ(ApplyNameRules("Marks[/-/_/][/ //]", "A-B C-D"), "A_BC_D");
  EXPECT_EQ(ApplyNameRules("Plain", "A-B"), "A-B");
  // A Big5 character whose trail byte is "/" is no rule separator.
  EXPECT_EQ(ApplyNameRules("[/功/X/]"_b5, "功能"_b5), "X能"_b5);
  // Brackets are read two at a time, and the unpaired [E] at the end is dropped. The E of "ACE"
  // therefore stays as it is.
  const auto pairs = ReadReplacementPairs("[A][B] [C][D][E]");
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(ApplyReplacementPairs("ACE", pairs), "BDE");
  EXPECT_EQ(DecodeControlNames("A$09B$20$0D$0A$1B"), "A\tB \r\n\x1b");
}

TEST_F(ExportFieldRulesTest, FittingAndSeparating) {
  ExportOptions fixed;
  ExportOptions csv;
  csv.Csv = true;
  ExportOptions tab;
  tab.Tab = true;
  ExportOptions separator;
  separator.Separator = true;
  separator.SeparatorText = ";";
  ExportOptions partner;
  partner.Partner = true;
  // A value too long for its field is cut at the last word that fits.
  EXPECT_EQ(FitFieldValue("HELLO WORLD", 8, "", fixed), "HELLO   ");
  // With a tab, a separator or the partner option the field is not padded to its length of 4. The
  // partner form adds no separator either.
  EXPECT_EQ(FitFieldValue("AB", 4, "", tab), "AB\t");
  EXPECT_EQ(FitFieldValue("AB", 4, "", separator), "AB;");
  EXPECT_EQ(FitFieldValue("AB", 4, "", partner), "AB");
  // A blank value with a braced fixed text comes back as it is, without the tab that other values
  // get.
  EXPECT_EQ(FitFieldValue("  ", 4, "{X}", tab), "  ");
  // The trailing blank is dropped, the inner quotes are doubled and the whole is quoted because it
  // contains a comma and quotes. The plain value below stays unquoted.
  EXPECT_EQ(SeparateField("a,\"b\" ", csv), "\"a,\"\"b\"\"\",");
  EXPECT_EQ(SeparateField("plain", csv), "plain,");
  // Control characters inside a fixed text are written; those at its end go.
  EXPECT_EQ(FitFieldValue(DecodeControlNames("A$09B$0D$0A"), 5, "", fixed), "A\tB  ");
}

TEST_F(ExportFieldRulesTest, NumbersByAttribute) {
  bool overflow = false;
  struct Case {
    std::string Value;
    char Attribute;
    int Length;
    int Dec;
    std::string Expected;
  };
  // For 1234.5 with two decimals, 'N' groups the thousands and 'C' does not. '4' fills with zeros,
  // '5' leaves out the decimal point and gives 123450, and 'c' does that with leading zeros. From
  // "12 PCS" only the number is used.
  const Case header[] = {
      {"1234.5", 'N', 10, 2, "  1,234.50"}, {"1234.5", 'C', 8, 2, " 1234.50"},
      {"1234.5", '4', 8, 2, "01234.50"},    {"1234.5", '5', 8, 2, "  123450"},
      {"1234.5", 'c', 8, 2, "00123450"},    {"12 PCS", 'N', 6, 0, "    12"},
  };
  for (const Case& c : header) {
    EXPECT_EQ(FormatEntryNumber(c.Value, ' ', c.Length, c.Dec, c.Attribute, "", &overflow), c.Expected)
        << c.Attribute << " " << c.Value;
  }
  EXPECT_FALSE(overflow);
  // Part 'u' puts the unit before the number. The overflow pointer may be null when the caller
  // does not need the mark.
  EXPECT_EQ(FormatEntryNumber("12 PCS", 'u', 6, 0, 'N', "", nullptr), "PCS12");
  // A number too wide for its field is marked, never cut, at header level and in records alike.
  EXPECT_EQ(FormatEntryNumber("1234567", ' ', 5, 0, 'C', "", &overflow), "  nil");
  EXPECT_TRUE(overflow);
  for (const char attribute : {'C', '4', '5', 'c'}) {
    // Reset for each attribute, so that every one of them has to raise the flag itself.
    overflow = false;
    BodyNumberCell cell;
    cell.Value = "1234567";
    EXPECT_EQ(FormatBodyNumber(cell, 5, 0, attribute, ' ', "", &overflow), "  nil") << attribute;
    EXPECT_TRUE(overflow) << attribute;
  }
}

TEST_F(ExportFieldRulesTest, BodyNumbersRulesZerosAndPackingRows) {
  // Fixes the length at 6 and the decimals at 0, so the cases below differ only in cell, attribute
  // and part.
  const auto number = [](BodyNumberCell cell, char attribute, char part = ' ') {
    return FormatBodyNumber(cell, 6, 0, attribute, part, "", nullptr);
  };
  BodyNumberCell dashes;
  dashes.Value = "---";
  // A value of dashes is drawn out to the full length, except under '@', which leaves the field
  // blank.
  EXPECT_EQ(number(dashes, 'N'), "------");
  EXPECT_EQ(number(dashes, '@'), "      ");
  BodyNumberCell zero;
  zero.Value = "0";
  zero.Stored = "NIL";
  // A zero is written in several ways: '4' fills the field with zeros, '5' writes a single 0 and
  // '&' leaves blanks. 'N' writes the stored text "NIL" instead, unless part 'n' asks for the
  // number.
  EXPECT_EQ(number(zero, '4'), "000000");
  EXPECT_EQ(number(zero, '5'), "     0");
  EXPECT_EQ(number(zero, '&'), "      ");
  EXPECT_EQ(number(zero, 'N'), "NIL   ");
  EXPECT_EQ(number(zero, 'N', 'n'), "     0");
  BodyNumberCell total;
  total.Value = "40";
  total.RowMark = "T";
  // In a row marked "T" the '@' column stays blank, while 'N' still writes the total.
  EXPECT_EQ(number(total, '@'), "      ");
  EXPECT_EQ(number(total, 'N'), "    40");
  // A packing row whose value starts with "@" writes the row below's number.
  BodyNumberCell carried;
  carried.PackingTable = true;
  carried.Value = "@ 3";
  carried.HasNext = true;
  carried.Next = "12";
  EXPECT_EQ(number(carried, '&'), "    12");
  // A next row that holds only "@" has no number to take over, so the field is blank.
  carried.Next = "@";
  EXPECT_EQ(number(carried, '&'), "      ");
  // In row mode a row after an "@" row writes nothing for @ and &.
  BodyNumberCell after;
  after.RowMode = true;
  after.Value = "5";
  after.HasPrevious = true;
  after.Previous = "@ 3";
  // The result is an empty text, not six blanks as in the blank cases above.
  EXPECT_EQ(number(after, '@'), "");
  // A sign takes the first column; "+" none in the net-weight column.
  for (const auto& [value, netWeight, expected] :
       std::vector<std::tuple<std::string, bool, std::string>>{{"-123", false, "-  123"},
                                                               {"+123", false, "+  123"},
                                                               {"+123", true, "   123"},
                                                               {"-123", true, "-  123"}}) {
    BodyNumberCell sign;
    sign.Value = value;
    sign.NetWeightColumn = netWeight;
    EXPECT_EQ(number(sign, 'N'), expected) << value << netWeight;
  }
  BodyNumberCell percent;
  percent.Value = "50 %";
  // A percent sign divides by 100: "50 %" becomes 0.50 with two decimals.
  EXPECT_EQ(FormatBodyNumber(percent, 6, 2, 'N', ' ', "", nullptr), "  0.50");
}

TEST_F(ExportFieldRulesTest, BodyTexts) {
  EXPECT_EQ(FormatBodyText("--", false, 'A', ' ', 4, ""), "----");
  // Part 'S' removes the dots and dashes of the code before padding. 'U' keeps only the unit of
  // "12 PCS", and 'u' puts the unit before the number.
  EXPECT_EQ(FormatBodyText("0101.20-00", false, 'A', 'S', 10, ""), "01012000  ");
  EXPECT_EQ(FormatBodyText("12 PCS", false, 'A', 'U', 5, ""), "PCS  ");
  EXPECT_EQ(FormatBodyText("12 PCS", false, 'A', 'u', 6, ""), "PCS12 ");
  // The same value and part as two lines above, but with true as second argument nothing is
  // written.
  EXPECT_EQ(FormatBodyText("12 PCS", true, 'A', 'U', 5, ""), "");
  // The cut here is at the exact length, unlike FitFieldValue, which goes back to the last word
  // that fits.
  EXPECT_EQ(FormatBodyText("LONGTEXT", false, 'A', ' ', 4, ""), "LONG");
}

TEST_F(ExportFieldRulesTest, DatesByLengthAndDataCode) {
  const TDateTime day = EncodeDate(2026, 3, 5) + EncodeTime(13, 45, 30, 0);
  struct Case {
    char Attribute;
    int Length;
    std::string Expected;
  };
  // The length picks the layout within an attribute. '2' and 'd' count years from 1911, so 2026 is
  // 115; at length 6 'd' drops the first digit and gives "150305".
  const Case cases[] = {
      {'1', 8, "26/03/05"},
      {'1', 10, "2026/03/05"},
      {'2', 9, "115/03/05"},
      {'D', 6, "260305"},
      {'D', 8, "20260305"},
      {'d', 7, "1150305"},
      {'d', 6, "150305"},
      {'3', 4, "1345"},
      {'3', 5, "13:45"},
      {'3', 6, "134530"},
      {'3', 8, "13:45:30"},
      {'t', 19, "2026/03/05 13:45:30"},
      {'t', 17, "26/03/05 13:45:30"},
      {'t', 15, "20260305 134530"},
      {'t', 12, "260305134530"},
      {'t', 14, "20260305134530"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDateValue(day, c.Length, c.Attribute), c.Expected) << c.Attribute << c.Length;
  // A date of 0 means no date and must give an empty text, not the day on which TDateTime starts
  // counting.
  EXPECT_EQ(FormatDateValue(0, 8, 'D'), "");
  // The nine-character code has one character for the month, then two for the day and six for the
  // time. November needs a letter to fit and becomes "B".
  EXPECT_EQ(MakeDataCode(9, day), "305134530");
  EXPECT_EQ(MakeDataCode(9, EncodeDate(2026, 11, 5)), "B05000000");
  // At 14 characters the code is "EX" followed by a two-digit year, month, day and time.
  EXPECT_EQ(MakeDataCode(14, day), "EX260305134530");
  // Text before the time is passed over. Times are fractions of a day in floating point, hence the
  // tolerance; a text without a time gives 0.
  EXPECT_NEAR(ParseExportTime("ETA 13:45"), EncodeTime(13, 45, 0, 0), 1e-9);
  EXPECT_EQ(ParseExportTime("late"), 0);
}

TEST_F(ExportFieldRulesTest, OptionStrings) {
  const ExportOptions tab = ParseExportOptions("TABText,UTF-8");
  EXPECT_TRUE(tab.Tab && tab.Utf8 && !tab.Csv && !tab.Separator);
  const ExportOptions bare = ParseExportOptions("Separator");
  EXPECT_TRUE(bare.Separator);
  // Without parentheses the separator falls back to "|". Inside them a control name is decoded, so
  // "$09" becomes a tab.
  EXPECT_EQ(bare.SeparatorText, "|");
  EXPECT_EQ(ParseExportOptions("Separator($09)").SeparatorText, "\t");
  // The separator option is not recognised after another word; it has to open the string.
  EXPECT_FALSE(ParseExportOptions("X,Separator(;)").Separator);
  EXPECT_TRUE(ParseExportOptions("VELDRAN").Partner);
  EXPECT_EQ(StoredSeparatorChars("Separator(;),UTF-8"), ";");
  // Both CSV and separator are asked for here, and CSV wins. UTF-8 is added only to a text mode,
  // so on its own it gives an empty string in the last case.
  EXPECT_EQ(ExportOptionString(false, true, false, true, true, ";"), "CSVText,UTF-8");
  EXPECT_EQ(ExportOptionString(false, false, false, true, false, ";"), "Separator(;)");
  EXPECT_EQ(ExportOptionString(false, false, false, false, true, ""), "");
}

}  // namespace
}  // namespace vyr::test
