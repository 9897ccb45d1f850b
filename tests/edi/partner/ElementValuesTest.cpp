/*
 * Checks how one element record becomes text appended to the lines of an outgoing segment.
 * RunElement builds a context from plain maps, calls AppendElementValue on lines that already read
 * "SEG", and hands back the lines and the messages, so a case needs a record, its fields and the
 * expected result. Two table tests use it for the values and for the complaints; others cover
 * dates, text fitting, folding and code choices. The folding test builds its own context, because
 * its second element runs on the state left by the first.
 */
#include "edi/partner/ElementValues.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Members not set here keep the defaults of TReadDataRec until a test changes them. The default
// width of 35 is wide enough that no value in these tests is cut unless its case lowers MaxLen.
TReadDataRec Element(const char* shape, const char* mode, int entryNo = 0, int minLen = 0, int maxLen = 35) {
  TReadDataRec row;
  row.Mark = "N1";
  row.Shape = shape;
  row.Mode = mode;
  row.EntryNo = entryNo;
  row.MinLen = minLen;
  row.MaxLen = maxLen;
  row.Description = "DESC";
  return row;
}

struct ElementRun {
  std::vector<std::string> Lines;
  std::vector<std::string> Messages;
};

// One element over fields held in the test; segment of lineCount lines.
ElementRun RunElement(const TReadDataRec& row, const std::map<int, std::vector<std::string>>& fields,
                      std::size_t lineCount = 1, EDIValueOptions options = {},
                      std::map<std::string, std::string> lookup = {}) {
  EDIValueContext context;
  context.Options = options;
  // A field absent from the map reads as no lines at all, which is how the cases with {} stand for
  // missing data. The lambda holds references to the arguments, so the context must not outlive
  // this call.
  context.FieldLines = [&](int entryNo) {
    const auto found = fields.find(entryNo);
    return found == fields.end() ? std::vector<std::string>{} : found->second;
  };
  context.HeaderLines = context.FieldLines;
  // PORTS is the one table that exists here; another name sets TableMissing, and a value not in
  // the map leaves Found false. The two unnamed arguments are ignored, so these tests do not check
  // what is passed there.
  context.Lookup = [&](const std::string& table, const std::string&, const std::string&,
                       const std::string& value) {
    EDILookupResult result;
    result.TableMissing = table != "PORTS";
    const auto found = lookup.find(value);
    result.Found = !result.TableMissing && found != lookup.end();
    if (result.Found) result.Value = found->second;
    return result;
  };
  // Three different numbers, so the result shows which counter was read: 7 gives "0007", 1234 at
  // three digits gives "234", and 4 gives "5" because one more line is counted in.
  context.DailySerial = 7;
  context.RunningSerial = 1234;
  context.LinesSinceST = 4;
  std::vector<std::string> lines(lineCount, "SEG");
  AppendElementValue(context, row, lines);
  return {lines, context.Messages};
}

// MaxLen cuts text on the right ("*AB" at 2 becomes "*A") but the O counter on the left (1234 at 3
// becomes 234), and MinLen pads with blanks on the right. An optional element with neither data
// nor FixStr adds nothing even when MinLen is 5.
TEST(EDIElementValuesTest, ShapesAppendTheirValuesCutAndPadded) {
  struct Case {
    const char* name;
    TReadDataRec row;
    std::map<int, std::vector<std::string>> fields;
    std::size_t lineCount;
    std::vector<std::string> lines;
  };
  // The record comes in by value, so a change stays within its own case.
  auto with = [](TReadDataRec row, auto change) {
    change(row);
    return row;
  };
  const Case cases[] = {
      {"F whole",
       with(Element("F", "M", 0, 0, 3), [](auto& r) { r.FixStr = "*AB"; }),
       {},
       2,
       {"SEG*AB", "SEG*AB"}},
      {"F cut", with(Element("F", "M", 0, 0, 2), [](auto& r) { r.FixStr = "*AB"; }), {}, 1, {"SEG*A"}},
      {"F padded", with(Element("F", "M", 0, 5, 9), [](auto& r) { r.FixStr = "*AB"; }), {}, 1, {"SEG*AB  "}},
      {"optional F blank", with(Element("F", "O", 0, 5, 9), [](auto&) {}), {}, 1, {"SEG"}},
      {"M zero-padded", Element("M", "M", 0, 0, 4), {}, 1, {"SEG0007"}},
      {"O keeps last digits", Element("O", "M", 0, 0, 3), {}, 1, {"SEG234"}},
      {"E counts from ST", Element("E", "M", 0, 0, 6), {}, 1, {"SEG5"}},
      {"1 per line", Element("1", "M", 0, 2, 2), {}, 3, {"SEG1 ", "SEG2 ", "SEG3 "}},
      {"A with FixStr",
       with(Element("A", "M", 10), [](auto& r) { r.FixStr = "*"; }),
       {{10, {"ACME ", " CORP"}}},
       1,
       {"SEG*ACME CORP"}},
      {"optional A keeps FixStr",
       with(Element("A", "O", 10), [](auto& r) { r.FixStr = "*"; }),
       {},
       1,
       {"SEG*"}},
      {"optional A nothing", Element("A", "O", 10, 5), {}, 1, {"SEG"}},
      {"A window",
       with(Element("A", "M", 10), [](auto& r) { r.ReadSPos = 3, r.ReadLen = 4; }),
       {{10, {"ABCDEFGHI"}}},
       1,
       {"SEGCDEF"}},
      {"A line by line", Element("A", "M", 10), {{10, {"ONE", "TWO"}}}, 2, {"SEGONE", "SEGTWO"}},
      {"G tilde alone", Element("G", "M", 10), {{10, {"~"}}}, 1, {"SEG "}},
      {"G leading tilde", Element("G", "M", 10), {{10, {"~X1"}}}, 1, {"SEGX1"}},
      {"W fixed width",
       with(Element("W", "M", 10, 0, 20), [](auto& r) { r.IntLen = 4; }),
       {{10, {"ABCDEF", "GH"}}},
       1,
       {"SEGABCDEF  GH  "}},
      {"I shortest", Element("I", "M", 10), {{10, {"QTY 1,234.50 PCS"}}}, 1, {"SEG1234.5"}},
      {"I decimals",
       with(Element("I", "M", 10), [](auto& r) { r.IntLen = 5, r.DecLen = 3; }),
       {{10, {"12.5"}}},
       1,
       {"SEG12.500"}},
      {"I integer part",
       with(Element("I", "M", 10), [](auto& r) { r.IntLen = 5; }),
       {{10, {"12.9"}}},
       1,
       {"SEG12"}},
      {"U unit in front", Element("U", "M", 10), {{10, {"KGS 12.5"}}}, 1, {"SEGKGS"}},
      {"U unit after", Element("U", "M", 10), {{10, {"12.5 CTNS"}}}, 1, {"SEGCTNS"}},
      {"V joins lines",
       with(Element("V", "M", 10), [](auto& r) { r.IntLen = 2, r.DecLen = 2; }),
       {{10, {"A", "B", "", "C"}}},
       1,
       {"SEGB"}},
      {"C by function", Element("C", "M"), {}, 1, {"SEG9"}},
      {"L movement",
       with(Element("L", "M"), [](auto& r) { r.IntLen = 1, r.DecLen = 2, r.ReadSPos = 3, r.ReadLen = 4; }),
       {{1, {"TPE"}}, {2, {"KHH"}}, {3, {"LAX"}}, {4, {"LAX"}}},
       1,
       {"SEG28"}},
      {"P prepaid any case", Element("P", "M", 10), {{10, {"freight Prepaid"}}}, 1, {"SEGP"}},
      {"P collect", Element("P", "M", 10), {{10, {"FREIGHT COLLECT"}}}, 1, {"SEGC"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunElement(c.row, c.fields, c.lineCount).Lines, c.lines) << c.name;
}

TEST(EDIElementValuesTest, ChecksNameTheFieldTheLineAndTheDescription) {
  struct Case {
    const char* name;
    TReadDataRec row;
    std::map<int, std::vector<std::string>> fields;
    std::size_t lineCount;
    const char* message;  // UTF-8
    const char* line;     // what the first line reads afterwards
  };
  auto with = [](TReadDataRec row, auto change) {
    change(row);
    return row;
  };
  // The message names a line, as in [第2行], when the segment has more than one; a window shows as
  // (3,7), the start and the start plus the length 4. Text over MaxLen is reported yet still
  // appended, cut to fit: "ABCDE" at 3 leaves "SEGABC". An unknown payment text is reported even
  // in mode "O" and puts two blanks on the line.
  const Case cases[] = {
      {"required", Element("A", "M", 12), {}, 1, "12 欄位資料為必填！(DESC)", "SEG"},
      {"required window",
       with(Element("A", "M", 12), [](auto& r) { r.ReadSPos = 3, r.ReadLen = 4; }),
       {},
       1,
       "12 欄位(3,7)]資料為必填！(DESC)",
       "SEG"},
      {"required line",
       Element("A", "M", 12),
       {{12, {"X", ""}}},
       2,
       "12 欄位[第2行]資料為必填！(DESC)",
       "SEGX"},
      {"too long line",
       with(Element("A", "M", 12), [](auto& r) { r.MaxLen = 3; }),
       {{12, {"ABCDE", "X"}}},
       2,
       "12 欄位[第1行]資料超長！(DESC)",
       "SEGABC"},
      {"zero", Element("Z", "M", 12), {{12, {"0.00"}}}, 1, "12 欄位資料不可為零！(DESC)", "SEG"},
      {"zero on a line",
       Element("Z", "M", 12),
       {{12, {"1", "0"}}},
       2,
       "12 欄位[第2行]資料不可為零！(DESC)",
       "SEG1"},
      {"payment unknown", Element("P", "O", 12), {{12, {"CASH"}}}, 1, "12 欄位資料為必填！(DESC)", "SEG  "},
      {"bad date",
       Element("D", "M", 12),
       {{12, {"SOON"}}},
       1,
       "12 欄位的沒有資料或輸入的日期時間格式錯誤！ ",
       "SEG"},
      {"lookup table missing",
       with(Element("A", "M", 12), [](auto& r) { r.LookupDB = "NOPE"; }),
       {{12, {"TPE"}}},
       1,
       "資料表 [NOPE] 不存在 !",
       "SEG"},
      {"lookup row missing",
       with(Element("A", "M", 12), [](auto& r) { r.LookupDB = "PORTS"; }),
       {{12, {"XXX"}}},
       1,
       "欄位 12 的資料 XXX ，在 PORTS 資料庫中不存在！",
       "SEG"},
  };
  for (const Case& c : cases) {
    const ElementRun run = RunElement(c.row, c.fields, c.lineCount, {}, {{"TPE", "TWTPE"}});
    ASSERT_FALSE(run.Messages.empty()) << c.name;
    // Messages are kept in Big5 while the expected text is UTF-8, so it is converted before
    // comparing. Later messages of a case are not looked at.
    EXPECT_EQ(run.Messages.front(), Utf8ToBig5(c.message)) << c.name;
    EXPECT_EQ(run.Lines.front(), c.line) << c.name;
  }
  // A found value replaces the text; a unit keeps itself after a failed lookup.
  TReadDataRec port = Element("A", "M", 12);
  port.LookupDB = "PORTS";
  EXPECT_EQ(RunElement(port, {{12, {"TPE"}}}, 1, {}, {{"TPE", "TWTPE"}}).Lines.front(), "SEGTWTPE");
  TReadDataRec unit = Element("U", "M", 12);
  unit.LookupDB = "PORTS";
  // No lookup map is passed, so BAGS cannot be found: one message is recorded and the unit is
  // written all the same.
  const ElementRun kept = RunElement(unit, {{12, {"5 BAGS"}}});
  EXPECT_EQ(kept.Lines.front(), "SEGBAGS");
  EXPECT_EQ(kept.Messages.size(), 1u);
}

TEST(EDIElementValuesTest, DatesTakeTheFieldOrTheCallersMoment) {
  TReadDataRec date = Element("D", "M", 12);
  date.Format = "yyyymmdd";
  date.FixStr = "*";
  EXPECT_EQ(RunElement(date, {{12, {"2026/03/05"}}}).Lines.front(), "SEG*20260305");
  // This record names no field, so its value comes from Options.Moment: 09:41 under "hhnn", where
  // nn means minutes, is "0941". The second line stays "SEG" because the moment goes on the first
  // one alone.
  TReadDataRec moment = Element("T", "M");
  moment.Format = "hhnn";
  EDIValueOptions options;
  options.Moment = EncodeDate(2026, 12, 13) + EncodeTime(9, 41, 0, 0);
  EXPECT_EQ(RunElement(moment, {}, 2, options).Lines, (std::vector<std::string>{"SEG0941", "SEG"}));
}

TEST(EDIElementValuesTest, ChineseCountsAsThreeBytesWhenAllowed) {
  const std::string four = "臺北港區"_b5;
  // A Chinese character takes 2 bytes in Big5, so four count 8, or 12 when each counts as 3. A
  // limit of 9 therefore holds three characters under the second count and all four under the
  // first.
  EXPECT_EQ(EDICountedLength(four, false), 8);
  EXPECT_EQ(EDICountedLength(four, true), 12);
  EXPECT_EQ(EDIFitText(four, 0, 9, true), "臺北港"_b5);
  EXPECT_EQ(EDIFitText(four, 0, 9, false), four);
  EXPECT_EQ(EDIFitText(four, 0, 7, false), "臺北港"_b5);  // never half a character
  EXPECT_EQ(EDIFitText("AB||CD", 0, 5, false), "AB");     // "||" forces the break
}

TEST(EDIElementValuesTest, FoldedTextOverflowsWithStarsIntoTheXSegment) {
  TReadDataRec fold = Element("Y", "M", 20, 0, 12);
  fold.IntLen = 6;
  fold.DecLen = 2;
  EDIValueContext context;
  const std::map<int, std::vector<std::string>> fields = {{20, {"AAA BB", "CCCCCC", "DDDDDD"}}};
  // at() throws for a number other than 20, so reading the wrong field fails the test.
  context.FieldLines = [&](int entryNo) { return fields.at(entryNo); };
  std::vector<std::string> lines(3, "");
  // The call may remove lines as well as fill them: three go in and one of exactly 12 characters,
  // the MaxLen, comes out.
  AppendElementValue(context, fold, lines);
  ASSERT_EQ(context.OverflowLists.count({20, 2}), 1u);
  const std::vector<std::string>& overflow = context.OverflowLists.at({20, 2});
  ASSERT_FALSE(overflow.empty());
  EXPECT_EQ(overflow.back(), "DDDDDD");
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 12u);
  EXPECT_NE(lines[0].find("**"), std::string::npos) << lines[0];

  TReadDataRec rest = Element("2", "M", 20, 0, 12);
  rest.IntLen = 6;
  rest.DecLen = 2;
  std::vector<std::string> restLines(3, "");
  // The same context goes in again, still holding the overflow stored above. ".**BB" and "CCCCCC"
  // make 11 characters and get one blank, "DDDDDD" gets six, so both lines are 12 wide.
  AppendElementValue(context, rest, restLines);
  EXPECT_EQ(restLines, (std::vector<std::string>{".**BBCCCCCC ", "DDDDDD      "}));
}

TEST(EDIElementValuesTest, MovementAndPaymentCodes) {
  // The code depends on whether the first two places differ and whether the last two do: both
  // pairs differ 27, only the first 28, only the second 29, neither 30.
  EXPECT_EQ(EDIMovementCode("A", "B", "C", "D"), "27");
  EXPECT_EQ(EDIMovementCode("A", "B", "C", "C"), "28");
  EXPECT_EQ(EDIMovementCode("A", "A", "C", "D"), "29");
  EXPECT_EQ(EDIMovementCode("A", "A", "C", "C"), "30");
  EXPECT_EQ(EDIPaymentCode("payable elsewhere"), "A");
  // The text also contains COLLECT, so the third-party wording has to win over the plain collect
  // code.
  EXPECT_EQ(EDIPaymentCode("THIRD PARTY TO PAY / COLLECT"), "B");
  EXPECT_EQ(EDIPaymentCode(""), "  ");
}

}  // namespace
}  // namespace vyr
