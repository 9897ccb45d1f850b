#include "print/office/ExcelEntryReference.h"

#include <gtest/gtest.h>

#include "common/printing/PrintPatterns.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

using ExcelEntryReferenceTest = test::ProgramTest;

ExcelEntryValue Shape(const std::string& reference, const std::string& text, bool underlined = false) {
  ExcelEntryReference parsed;
  ParseExcelEntryReference(reference, parsed);
  ExcelEntryValue value;
  ShapeExcelEntryValue(parsed, 12, text, underlined, value);
  return value;
}

TEST_F(ExcelEntryReferenceTest, ReferencesReadTheirEntryNumberAndModifier) {
  struct Case {
    std::string text;
    int result;
    std::string entryNo;
  } cases[] = {
      {"12", -1, "12"},   {"12.", -1, "12."},  // a dot without a token is no reference
      {"abc", -1, "abc"}, {"12.Deee/mm/dd", 2, "12"}, {" 12 .H2", 2, "12"}, {"12..L3", 2, "12"},
  };
  for (const Case& c : cases) {
    ExcelEntryReference reference;
    EXPECT_EQ(ParseExcelEntryReference(c.text, reference), c.result) << c.text;
    EXPECT_EQ(reference.EntryNoText, c.entryNo) << c.text;
  }
  ExcelEntryReference reference;
  ParseExcelEntryReference("12.Deee/mm/dd", reference);
  EXPECT_TRUE(reference.Date);
  EXPECT_EQ(reference.DatePattern, "eee/mm/dd");
  EXPECT_FALSE(reference.KeepAsText);
  ParseExcelEntryReference("35.W40.H2.S3w4", reference);
  EXPECT_TRUE(reference.Join);
  EXPECT_EQ(reference.WrapWidth, 40);
  EXPECT_EQ(reference.HeadCount, 2);
  EXPECT_EQ(reference.SubStart, 3);
  EXPECT_EQ(reference.SubLength, 4);
  // The pattern follows a token; right after the number "F" is a token of
  // no effect.
  ParseExcelEntryReference("12.C.F%V.x", reference);
  EXPECT_EQ(reference.FormatPattern, "%V.x");
  ParseExcelEntryReference("12.F%V", reference);
  EXPECT_EQ(reference.FormatPattern, "");
  // A token whose argument is no number sets its switch and keeps its number.
  ParseExcelEntryReference("12.HX.Sab", reference);
  EXPECT_TRUE(reference.Head);
  EXPECT_EQ(reference.HeadCount, 0);
  EXPECT_EQ(reference.SubStart, 0);
}

TEST_F(ExcelEntryReferenceTest, ModifiersPickCutAndConvertThePrintedLines) {
  const std::string three = "FIRST\r\n\r\nTHIRD LINE\r\n";
  struct Case {
    std::string reference, text;
    std::vector<std::string> lines;
  } cases[] = {
      {"12", three, {"FIRST", "", "THIRD LINE"}},
      {"12.H2", three, {"FIRST", ""}},
      {"12.L3", three, {"THIRD LINE"}},
      {"12.L5", three, {}},
      {"12.C", three, {"FIRST THIRD LINE"}},
      // Joined Chinese lines keep one blank between them.
      {"12.C", "甲乙\r\n 丙丁 "_b5, {"甲乙 丙丁"_b5}},
      {"12.W8", three, {"FIRST", "THIRD", "LINE"}},
      {"12.w8", "AB CD\r\nEFGH IJKL", {"AB CD", "EFGH", "IJKL"}},
      {"12.V", "1,234.50 KGS", {"1234.5"}},
      {"12.V", "KGS", {"0"}},
      {"12.V0", "", {"0"}},
      {"12.D", "113/05/01", {"2024/05/01"}},
      {"12.Dyyyy-mm-dd", "2024-05-01", {"2024/05/01"}},
      {"12.D", "NOT A DATE", {"NOT A DATE"}},
      {"12.K", "AB 1234567890", {"AB  1234567890"}},
      {"12.k", "AB 1234567890", {"AB1234567890"}},
      {"12.S3W4", "ABCDEFGH\r\n12", {"CDEF", ""}},
      {"12.S3", "ABCDEFGH", {"CDEFGH"}},
      // A cut through a Chinese character leaves no half of it.
      {"12.S2W3", "A" + "中文"_b5, {"中"_b5}},
      {"12.S3W3", "A" + "中文"_b5, {" " + "文"_b5}},
      // A mask line is never a value, and "~" at a line's start is dropped.
      {"12.C", "^^^^\r\nA\r\n~B", {"A ~B"}},
      {"12", "^^^^\r\nA\r\n~B", {"A", "B"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shape(c.reference, c.text).Lines, c.lines) << c.reference << " on " << c.text;
  EXPECT_TRUE(Shape("12.K", "A").KeepAsText);
  EXPECT_FALSE(Shape("12.V", "1").KeepAsText);
}

TEST_F(ExcelEntryReferenceTest, UnderlinesFollowTheLinesTheyMark) {
  // The markup of an underlined entry leaves the line and marks its place.
  ExcelEntryValue value = Shape("12", "NO _ABC_ X\r\nPLAIN\r\n_ALL_", true);
  EXPECT_EQ(value.Lines, (std::vector<std::string>{"NO ABC X", "PLAIN", "ALL"}));
  EXPECT_EQ(value.Masks, (std::vector<std::string>{"   ___  ", "", "___"}));
  value = Shape("12.L3", "NO _ABC_ X\r\nPLAIN\r\n_ALL_", true);
  EXPECT_EQ(value.Masks, (std::vector<std::string>{"___"}));
  value = Shape("12.S4W3", "NO _ABC_ X", true);
  EXPECT_EQ(value.Lines, (std::vector<std::string>{"ABC"}));
  EXPECT_EQ(value.Masks, (std::vector<std::string>{"___"}));
  // Not underlined on the form: the markers stay as text.
  EXPECT_EQ(Shape("12", "_ABC_").Lines, (std::vector<std::string>{"_ABC_"}));
}

TEST_F(ExcelEntryReferenceTest, AFormatPatternAppliesAfterJoining) {
  std::string expected;
  FormatFieldByPattern("A 12 B", "[%v]", expected);
  ASSERT_NE(expected, "A 12 B");
  EXPECT_EQ(Shape("12.C.F[%v]", "A 12\r\nB").Lines, std::vector<std::string>{expected});
  EXPECT_EQ(Shape("12.F[%v]", "A 12\r\nB").Lines, (std::vector<std::string>{"A 12", "B"}));
}

}  // namespace
}  // namespace vyr
