/*
 * Tests single field references without a template or an output file. Format parses a reference,
 * hands it to FormatByType together with the value lines and returns the text as UTF-8. The
 * complete result stays in last, so a test can look at the notes, the repeat count or the
 * collected values right after a call.
 */
#include "formats/xmlmessage/XmlTypeFormats.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "formats/xmlmessage/XmlTemplateReader.h"
#include "formats/xmlmessage/XmlWriterState.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// A reference, the value lines and the text expected (UTF-8).
struct Case {
  // The parts between commas are field, type, option, start, length, text to delete, prefix,
  // suffix, lookup table and pattern.
  std::string Reference;
  std::vector<std::string> Lines;
  std::string Expected;
};

class XmlTypeFormatsTest : public ProgramTest {
 protected:
  // The text of a reference (UTF-8) for value lines (UTF-8), as UTF-8.
  std::string Format(const std::string& reference, std::vector<std::string> lines, int repeat = -1,
                     bool showChecks = false) {
    // A fresh run for each call keeps template errors of one reference from showing up under
    // another.
    DTXXMLRun run;
    const TDTXFormatRec format = ParseXMLFieldRef(Utf8ToBig5(reference), run);
    EXPECT_TRUE(run.TemplateErrors.empty()) << reference;
    XmlFormatInput input;
    // Converted in place first, because the three kinds of input below are all taken from these
    // lines.
    for (std::string& line : lines) line = Utf8ToBig5(line);
    input.Lines = lines;
    // Numbers are read from the first line that is not empty, containers from the first line even
    // if it is empty.
    input.NumberLine.clear();
    for (const std::string& line : lines)
      if (input.NumberLine.empty() && !line.empty()) input.NumberLine = line;
    input.ContainerLine = lines.empty() ? std::string() : lines[0];
    input.RepeatIndex = repeat;
    input.ShowChecks = showChecks;
    input.DatePattern = "yyyy/mm/dd";
    input.PlainNumbers = plainNumbers;
    last = FormatByType(format, input);
    return Big5ToUtf8(last.Text);
  }
  // Overwritten by each call, so check it before calling Format again.
  XmlFormatResult last;
  bool plainNumbers = false;
};

TEST_F(XmlTypeFormatsTest, TextTypes) {
  // Start counts from 1: with start 2 and length 3, W cuts each line, so XABCD gives ABC and YEFGH
  // gives EFG, while w joins the lines first and cuts once. For L the start is a line number, and
  // for LM the length is a count of lines, with 0 meaning up to the last.
  const std::vector<Case> cases = {
      {"I2,A", {"APPLE ", " GREEN", "", "RED"}, "APPLE GREEN RED"},
      {"I2,A", {"APPLE", "蘋果"}, "APPLE蘋果"},  // no blank before a Chinese line
      {"I2,A,,,,FRESH", {"fresh apple"}, "apple"},
      {"I2,A", {"!#!", "#hidden", "_shown_"}, "shown"},
      {"I2,AU", {"apple"}, "apple"},  // upper-casing is the reader's step
      {"I2,E,,,,,,,,NONE", {""}, "NONE"},
      {"I2,F,,,5", {"AB"}, "AB   "},
      {"I2,a", {""}, " "},
      {"I2,W,,2,3", {"XABCD", "YEFGH"}, "ABC\r\nEFG"},
      {"I2,w,,2,3", {"XABCD", "MORE"}, "ABC"},  // joined, then cut to the length
      {"I2,Z", {"~ABC", "  ~DEF"}, "ABC\r\n  ~DEF"},
      {"I2,z", {""}, "　"},
      {"I2,C", {"8708.70 20-00"}, "8708702000"},
      {"I2,c,,1,4", {"87.08-70"}, "8708"},
      {"I2,0", {"", "NO. 123 AND 456"}, "123"},
      {"I2,K", {"AA BB 12345678"}, "AA  BB12345678"},
      {"I2,K", {"AB123"}, "AB123"},
      {"I2,L,,2", {"ONE", "TWO", "THREE"}, "TWO"},
      {"I2,L,,4", {"ONE"}, ""},
      {"I2,LM,,2,0", {"ONE", "TWO", "THREE"}, "TWO\r\nTHREE"},
      {"I2,LM,,1,2", {"ONE", "TWO", "THREE"}, "ONE\r\nTWO"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.Reference, c.Lines), c.Expected) << c.Reference;
}

TEST_F(XmlTypeFormatsTest, NumbersAndUnits) {
  // A percentage is divided by 100, so "5%" gives 0.050. A zero is empty under N but written as 0
  // under n. Lines of v marks are kept but shortened, as vvvv to vv under 9.
  const std::vector<Case> cases = {
      {"I3,N", {"1,234.5 KGS"}, "1234.5"},
      {"I3,N,,,,,,,,%.2f", {"1,234.5 KGS"}, "1234.50"},
      {"I3,U", {"1,234.5 KGS"}, "KGS"},
      {"I3,%,,,,,,,,%.3f", {"5%"}, "0.050"},
      {"I3,%,,,,,,,,%.1f", {""}, "0.0"},
      {"I3,N", {"0 KGS"}, ""},
      {"I3,n", {"NONE"}, "0"},
      {"I3,U", {"SET OF TOOLS"}, "OF TOOLS"},
      {"I3,U,,,2", {"12 PIECES"}, "PI"},
      {"I3,1", {"12.5 KGS"}, "12.5"},
      {"I3,1", {"NO NUMBER"}, "NO"},
      {"I3,9", {"10 KGS", "vvvv", "2 PCS", ""}, "10\r\nvv\r\n2"},
      {"I3,u", {"10 KGS", "vvvvvv", "EACH"}, "KGS\r\nvvv\r\nEACH"},
      {"I3,u", {"vvvvvv"}, "vv"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.Reference, c.Lines), c.Expected) << c.Reference;
}

// With the plain-number switch a number is written as typed, and the number
// part of a text that is no number in plain decimal, pattern or not.
TEST_F(XmlTypeFormatsTest, PlainNumbersIgnoreThePattern) {
  // With the switch on, "1.5 X 2" gives 1.5 where the pattern would give 1.50.
  plainNumbers = true;
  EXPECT_EQ(Format("I3,N,,,,,,,,%.2f", {"1,234.50"}), "1234.50");
  EXPECT_EQ(Format("I3,N,,,,,,,,%.2f", {"1.5 X 2"}), "1.5");
  EXPECT_EQ(Format("I3,n,,,,,,,,%.2f", {"NONE"}), "0");
}

TEST_F(XmlTypeFormatsTest, ContainersDatesAndRepeats) {
  // The code A takes the four letters, O the six digits after them and C the last character.
  EXPECT_EQ(Format("E1,P,,,,A", {"ABCU1234567"}), "ABCU");
  EXPECT_EQ(Format("E1,P,,,,C", {"ABCU1234567"}), "7");
  EXPECT_EQ(Format("E1,P,,,,O", {"ABCU1234567"}), "123456");
  EXPECT_EQ(Format("E1,PF,,,8", {"ABC"}), "ABC     ");
  // A letter in the place of the check digit is still written, and only the note reports it.
  EXPECT_EQ(Format("E1,P,,,,C", {"ABCU123456X"}), "X");
  EXPECT_TRUE(last.Notes.BadCheckDigit);
  // Only the collected list matters here: each line is cut to characters 1 to 4 and the empty line
  // adds nothing.
  Format("E1,P,C,1,4", {"ABCU1", "", "XYZU2"});
  EXPECT_EQ(last.Collected, (std::vector<std::string>{"ABCU", "XYZU"}));

  EXPECT_EQ(Format("E1,D,,,,,,,,yyyymmdd", {"2026/12/01"}), "20261201");
  // The pattern eee gives the year of the Republic of China calendar: 2026 less 1911 is 115.
  EXPECT_EQ(Format("E1,D,,,,,,,,eee/mm/dd", {"2026/12/01"}), "115/12/01");
  // A text that is no date is passed on as it is, whereas an unreadable time below gives an empty
  // text.
  EXPECT_EQ(Format("E1,D", {"NOT A DATE"}), "NOT A DATE");
  EXPECT_EQ(Format("E1,T,,,,,,,,hhnn", {"09:30"}), "0930");
  EXPECT_EQ(Format("E1,T", {"LATE"}), "");

  // The repeat index counts from 0. Cut at 5, the pieces are ABCDE, FGH and IJ, so index 1 gives
  // FGH and the count is 3.
  EXPECT_EQ(Format("E1,M,,,5", {"ABCDEFGH", "~", "", "IJ"}, 1), "FGH");
  EXPECT_EQ(last.RepeatCount, 3);
  // M2 allows two lines, so index 2 is the first beyond the limit.
  EXPECT_EQ(Format("E1,M2", {"A", "B", "C"}, 2, true), "");
  EXPECT_TRUE(last.Notes.OverLimit);
  EXPECT_EQ(Format("E1,M2", {"A", "B", "C"}, 2, false), "C");  // without checks the line is written
  EXPECT_EQ(Format("E1,S", {"ONE  TWO THREE"}, 1), "TWO");
  EXPECT_EQ(last.RepeatCount, 3);

  // These characters take two bytes each in Big5, so a length of 5 has room for two and leaves the
  // odd byte unused.
  EXPECT_EQ(Format("I2,A,,,5", {"蘋果汁好喝"}), "蘋果");  // cut on a character boundary
  EXPECT_TRUE(last.Notes.Cut);
}

TEST_F(XmlTypeFormatsTest, ReferenceGrammar) {
  // One run serves the whole test, so the errors gathered at the end come from all references
  // parsed before.
  DTXXMLRun run;
  TDTXFormatRec format = ParseXMLFieldRef("Total,A", run);
  EXPECT_TRUE(format.IsConstant());
  // The pattern is the last part and keeps its own commas.
  format = ParseXMLFieldRef("I6,N,,,,,,,,%.2f,%d", run);
  EXPECT_EQ(format.Body, "I");
  EXPECT_EQ(format.FieldNo, 6);
  EXPECT_EQ(format.Pattern, "%.2f,%d");
  format = ParseXMLFieldRef("E16004,AU,M,3,4,X,<,>,CTY", run);
  EXPECT_EQ(format.TypeCode, "A");
  EXPECT_TRUE(format.UpperCase);
  EXPECT_EQ(format.Option, "M");
  EXPECT_EQ(format.Start, 3);
  EXPECT_EQ(format.Length, 4);
  EXPECT_EQ(format.DeleteText + format.Prefix + format.Suffix + format.LookupTable, "X<>CTY");
  format = ParseXMLFieldRef("E1,M12", run);
  EXPECT_EQ(format.TypeCode, "M");
  EXPECT_EQ(format.LineLimit, 12);
  // A limit that is no number falls back to 1 and is not reported as an error.
  EXPECT_EQ(ParseXMLFieldRef("E1,Mx", run).LineLimit, 1);
  EXPECT_EQ(ParseXMLFieldRef("E1,zK", run).TypeCode, "zK");
  EXPECT_TRUE(run.TemplateErrors.empty());
  // The mark U is accepted after A but not after D, and an empty type is a fault too.
  for (const char* faulty : {"E1,AX", "E1,Q", "E1,", "E1,DU"}) ParseXMLFieldRef(faulty, run);
  EXPECT_EQ(run.TemplateErrors, (std::vector<std::string>{"E1,AX", "E1,Q", "E1,", "E1,DU"}));
  ParseXMLFieldRef("E1,AX", run);
  EXPECT_EQ(run.TemplateErrors.size(), 4u);  // each once
}

}  // namespace
}  // namespace vyr::test
