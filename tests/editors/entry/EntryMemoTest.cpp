#include "editors/entry/EntryMemo.h"

#include <gtest/gtest.h>

#include "editors/entry/EntryLeaving.h"
#include "editors/entry/FormulaFixture.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

EntryMemo MemoAt(Lines lines, int row, int col) {
  EntryMemo memo;
  memo.Lines = std::move(lines);
  memo.Caret = {row, col};
  return memo;
}

TEST(EntryMemoTest, OnlyALineOfCaretsUnderscoresAndBlanksIsAMaskKeptOutOfSight) {
  const std::pair<Lines, std::string> cases[] = {
      {{"^__  ^_  ^_", "115  03  12"}, "^__  ^_  ^_"},
      {{"^_    ^_    ^_     ^__     ^____", ""}, "^_    ^_    ^_     ^__     ^____"},
      // A value that holds a caret, or underscores without one, is shown.
      {{"A^B", "C"}, ""},
      {{"__ __", "x"}, ""},
      // 乞 is A4 5E: its trail byte is no caret.
      {{"乞"_b5, "x"}, ""},
      {{}, ""},
  };
  for (const auto& [lines, mask] : cases) EXPECT_EQ(MemoMaskLine(MemoAt(lines, 0, 0)), mask) << lines.size();
}

TEST(EntryMemoTest, TabStopsAndMaskFields) {
  struct Case {
    int From;
    bool Next;
    int To;
  };
  // Without a mask line the stops stand every 8 columns, counted from 0.
  for (const Case& c :
       {Case{6, true, 8}, Case{7, true, 16}, Case{10, false, 8}, Case{8, false, 0}, Case{0, false, 0}}) {
    EntryMemo memo = MemoAt({std::string(12, 'x')}, 0, c.From);
    c.Next ? CaretToNextMaskField(memo) : CaretToPriorMaskField(memo);
    EXPECT_EQ(memo.Caret.Col, c.To) << c.From << (c.Next ? " next" : " prior");
  }
  // A short line is padded to reach the stop.
  EntryMemo shortLine = MemoAt({"ab"}, 0, 2);
  CaretToNextMaskField(shortLine);
  EXPECT_EQ(shortLine.Lines[0], "ab      ");
  EXPECT_EQ(shortLine.Caret.Col, 8);

  // With a mask the caret goes from "^" to "^", and wraps to the first.
  EntryMemo masked = MemoAt({"^__  ^_  ^_", "115"}, 1, 3);
  CaretToNextMaskField(masked);
  EXPECT_EQ(masked.Caret.Col, 5);
  EXPECT_EQ(masked.Lines[1], "115  ");
  CaretToNextMaskField(masked);
  EXPECT_EQ(masked.Caret.Col, 9);
  CaretToPriorMaskField(masked);
  EXPECT_EQ(masked.Caret.Col, 5);
}

TEST(EntryMemoTest, LineCommands) {
  EntryMemo memo = MemoAt({"abcdef", "gh"}, 0, 2);
  SplitMemoLine(memo);
  EXPECT_EQ(memo.Lines, (Lines{"ab", "cdef", "gh"}));
  EXPECT_TRUE(memo.Changed);
  memo.Caret = {1, 1};
  EraseAfterCursor(memo);
  EXPECT_EQ(memo.Lines, (Lines{"ab", "c", "gh"}));
  InsertBlankLines(memo, 500);
  EXPECT_EQ(memo.Lines.size(), 103u);
  InsertBlankLines(memo, 0);
  EXPECT_EQ(memo.Lines.size(), 103u);
  DeleteLines(memo, 100);
  EXPECT_EQ(memo.Lines, (Lines{"ab", "c", "gh"}));
  memo.Caret = {2, 0};
  AppendLineAtEnd(memo);
  EXPECT_EQ(memo.Lines.size(), 4u);
  memo.Caret = {0, 2};
  InsertTextAtCaret(memo, "12", true);
  EXPECT_EQ(memo.Lines[0], "ab 12");
}

TEST(EntryMemoTest, OverwriteReplacesOneCharacterOrTheLineBreak) {
  EntryMemo chinese = MemoAt({"中文b"_b5}, 0, 0);
  OverwriteKeyPress(chinese, "A");
  EXPECT_EQ(chinese.Lines[0], "A文b"_b5);
  EXPECT_EQ(chinese.Caret.Col, 1);
  // A Chinese character typed over a letter takes its place whole.
  OverwriteKeyPress(chinese, "字"_b5);
  EXPECT_EQ(chinese.Lines[0], "A字b"_b5);
  // At the end of a line the key takes the place of the line break.
  EntryMemo lines = MemoAt({"ab", "cd"}, 0, 2);
  OverwriteKeyPress(lines, "X");
  EXPECT_EQ(lines.Lines, (Lines{"abXcd"}));
  OverwriteKeyPress(lines, "\t");
  EXPECT_EQ(lines.Lines, (Lines{"abXcd"}));
}

class EntryLeavingTest : public test::FormulaFixture {};

TEST_F(EntryLeavingTest, TidyingTheValue) {
  struct Case {
    Lines Typed;
    Lines Stored;
  };
  const Case cases[] = {
      {{"  ", "", " "}, {}},
      {{"a\tb"}, {"a       b"}},
      {{"1234567\tb  "}, {"1234567 b"}},
      {{"中\tb"_b5}, {"中      b"_b5}},
      {{"^_  ^_  ^_  ^_  ^_", "100 1 2 10 30"}, {"^__  ^_  ^_  ^_  ^_", "100  01  02  10  30"}},
      // After 2010-12-31 0:00 the mask takes three-digit years.
      {{"^_  ^_  ^_  ^_  ^_", "99/12/31 8:05"}, {"^__  ^_  ^_  ^_  ^_", "99  12  31  08  05"}},
      {{"^__  ^_  ^_  ^_  ^_", "99/12/30 23:59"}, {"^_  ^_  ^_  ^_  ^_", "99  12  30  23  59"}},
      {{"^_  ^_  ^_  ^_  ^_", "not a date"}, {"^_  ^_  ^_  ^_  ^_", "not a date"}},
  };
  for (const Case& c : cases) {
    Lines lines = c.Typed;
    TidyEntryLines(lines, 10001);
    EXPECT_EQ(lines, c.Stored) << c.Typed[0];
  }
  // A date typed under a date mask of four blanks is laid into it.
  Lines dated{"^__  ^_  ^_", "1150312"};
  TidyEntryLines(dated, 10001);
  EXPECT_EQ(dated, (Lines{"^__  ^_  ^_", "115  03  12"}));

  EXPECT_EQ(GrossWeightLine("1234.500"), "1234.5KGM");
  EXPECT_EQ(GrossWeightLine("1,234.5 KGS"), "1234.5KGS");
  EXPECT_EQ(GrossWeightLine("0.1234567"), "0.123457KGM");
  EXPECT_EQ(GrossWeightLine("0"), "0");
  EXPECT_EQ(JoinDeclarationNo("AA", "1", "12", "3456"), "AA1 123456");
  EXPECT_EQ(JoinDeclarationNo("AA", "BCD", "", ""), "AABC");
}

TEST_F(EntryLeavingTest, OneWarningOfTheInputLimits) {
  const Lines three{"a", "b", "c"};
  EXPECT_EQ(EntryLimitWarning(10001, three, 10, 2),
            "項次號碼：10001\r\n資料的行數已超過可輸入的行數 (2行)。"_b5);
  EXPECT_EQ(
      EntryLimitWarning(10001, {"a", "b", "12345678901"}, 10, 2),
      "項次號碼：10001\r\n資料的字數已超過可輸入的字數 (10字)。\r\n資料的行數已超過可輸入的行數 (2行)。"_b5);
  EXPECT_EQ(EntryLimitWarning(10001, three, 10, 3), "");
  EXPECT_EQ(EntryLimitWarning(10001, {"12345678901"}, 0, 0), "");
  // A print mask in the first line counts as a line and by its width.
  EXPECT_EQ(EntryLimitWarning(10001, {"^_  ^_  ^_", "113/01/02"}, 0, 1),
            "項次號碼：10001\r\n資料的行數已超過可輸入的行數 (1行)。"_b5);
  EXPECT_EQ(EntryLimitWarning(10001, {"^__  ^_  ^_", "113"}, 10, 0),
            "項次號碼：10001\r\n資料的字數已超過可輸入的字數 (10字)。"_b5);
  EXPECT_EQ(EntryLimitWarning(10001, {"^_  ^_  ^_", "113/01/02"}, 10, 2), "");
}

}  // namespace
}  // namespace vyr
