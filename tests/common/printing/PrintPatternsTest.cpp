/*
 * Runs field values through print patterns and compares the text that would be printed. Rows of
 * pattern, value and expected text go through one helper, which hands them over in Big5 and turns
 * the result back into UTF-8 to match the literals. A second test calls the lower formatting
 * routine directly with typed arguments.
 */
#include "common/printing/PrintPatterns.h"

#include <gtest/gtest.h>

#include "common/text/FormatText.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class PrintPatternsTest : public test::ProgramTest {};

// The result starts as "unset", so a call that leaves it untouched fails the comparison; the
// return value is not looked at.
std::string Printed(const std::string& value, const std::string& pattern) {
  std::string result = "unset";
  FormatFieldByPattern(Utf8ToBig5(value), Utf8ToBig5(pattern), result);
  return Big5ToUtf8(result);
}

TEST_F(PrintPatternsTest, PatternTable) {
  struct Case {
    const char* Pattern;
    const char* Value;
    const char* Printed;
  };
  // %eee counts years from 1911, so 2000 prints as 89. SUBSTR counts from 1, and a start of 0
  // gives back the whole value. The part after a semicolon serves negative values and gets them
  // without their sign.
  const Case cases[] = {
      {"?S::無::%s", "   ", "無"},
      {"?S::無::%s", "ABC", "ABC"},
      {"?Z::-::%8.2f", "0", "-"},
      {"?Z::::%8.2f", "0", "0"},
      {"?Z::-::%8.2f", "12", "   12.00"},
      {"?Z:-", "5", "?Z:-"},
      {"SUBSTR(3,4)", "AB123456", "1234"},
      {"SUBSTR(0,4)", "AB123456", "AB123456"},
      {"substr(3,4)[%s]", "AB123456", "[1234]"},
      {"SUBCCCODE(1,6)", "8471.30.00-00", "847130"},
      {"%eee/%MM/%DD", "2000/01/05", "89/01/05"},
      {"%yyyy-%mm-%dd", "2000/01/05", "2000-1-5"},
      {"%eee/%MM/%DD", "ABC", "%eee/%MM/%DD"},
      {"%ls%8.2f%ts", "USD1,234.5", "USD 1234.50"},
      {"%ls%8.2n%ts", "USD1,234.5 KGS", "USD1,234.50KGS"},
      {"%lsn8.2f%", "USD0", "USD"},
      {"%lsn8.2f%", "USD12", "USD   12.00"},
      {"%8.2nts%", "12 PCS", "   12.00PCS"},
      {"%8.2nts%", "PCS", "PCS"},
      {"%8.2f;(%7.2f)", "-12", "  (12.00)"},
      {"%8.2f;(%7.2f)", "12", "   12.00"},
      {"%8.2f", "-12", "  -12.00"},
      {"%d %s", "3.7 CTN", "3 CTN"},
      {"%5.0f%%", "45", "   45%"},
      {"%Ls[%V]", "NIL", "[NIL]"},
      {"%Ls[%v]%Ts", "NIL", "[]"},
      {"[%v]", "USD 12 KGS", "[12]"},
      {"N/A", "anything", "N/A"},
      {"", "anything", "anything"},
      {"%d", "ABC", "0"},
      {"%s %s %s %s", "A 1 B", "A 1 B"},
      {"%DeclNo%s %s %s %s %s", "AA BB CC 123 45678", "AA BB CC 123 45678"},
      {"%DeclNo%s %s %s %s %s", "AA BB 123 45678", "AA    BB 123 45678"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Printed(c.Value, c.Pattern), c.Printed) << c.Pattern << " | " << c.Value;
}

TEST_F(PrintPatternsTest, FormatRoutineRefusesMismatches) {
  std::string out = "kept";
  // An integer is not converted for %f nor a double for %d; a missing argument or an unfinished
  // specifier fails too, and the output keeps its old text.
  EXPECT_FALSE(TryFormatText("%d", {FormatArg(1.5)}, out));
  EXPECT_FALSE(TryFormatText("%f", {FormatArg(std::int64_t{2})}, out));
  EXPECT_FALSE(TryFormatText("%s %s", {FormatArg(std::string("a"))}, out));
  EXPECT_FALSE(TryFormatText("%8.2", {FormatArg(1.0)}, out));
  EXPECT_EQ(out, "kept");
  ASSERT_TRUE(TryFormatText("%-5s|%.3d|%u", {std::string("ab"), std::int64_t{7}, std::int64_t{-1}}, out));
  // %u takes the low 32 bits: -1 becomes 2^32 - 1.
  EXPECT_EQ(out, "ab   |007|4294967295");
  ASSERT_TRUE(TryFormatText("%.1n %m %g", {FormatArg(1234567.25), FormatArg(3.0), FormatArg(0.5)}, out));
  // 1234567.25 lies exactly halfway and goes up to .3, where rounding to even would give .2.
  EXPECT_EQ(out, "1,234,567.3 3.00 0.5");
}

}  // namespace
}  // namespace vyr
