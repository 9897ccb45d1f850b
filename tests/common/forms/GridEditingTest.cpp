/*
 * Exercises the text rules behind typing into a grid cell, where carets and limits are counted in
 * bytes of Big5 text. A Chinese character takes two bytes and must not be halved, so several cases
 * put one right across a limit or a caret. SplitAtLimit chooses the place to cut, TypeIntoCell
 * edits one cell, the tab stop functions work out caret positions, and FlowTyping combines typing
 * with a cut and says what to do with the following row.
 */
#include "common/forms/GridEditing.h"

#include <gtest/gtest.h>

#include "support/Big5Samples.h"

namespace vyr {
namespace {

using test::kZhong;
const std::string kCaret5E = "\xA5\x5E";  // a character whose trail byte is "^"

TEST(GridEditingTest, SplitAtLimitNeverCutsACharacter) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string kept;
  };
  // In the first case 11 bytes meet a limit of 10: the cut goes back to just after the blank, so 5
  // bytes stay and "efghij" is carried. Where the limit falls inside 中, only the 9 bytes before it
  // stay.
  const Case cases[] = {
      {"abcd efghij", 10, "abcd "},                          // the word across the limit moves on
      {"abcdefghijk", 10, "abcdefghij"},                     // one long word is cut at the limit
      {"abcdefghi" + kZhong, 10, "abcdefghi"},               // a character across the limit moves on whole
      {"abcdefgh" + kZhong + "x", 10, "abcdefgh" + kZhong},  // a character ending at the limit stays
      {"ab" + kZhong + "efghijk", 10, "ab" + kZhong},        // back to the last Chinese character
      {"abcdefghi xyz", 10, "abcdefghi "},                   // a blank at the limit stays
      {"abc", 10, "abc"},                                    // short texts stay whole
  };
  for (const Case& c : cases) {
    const SplitText split = SplitAtLimit(c.text, c.limit);
    EXPECT_EQ(split.Kept, c.kept) << c.text;
    // The two parts joined give the text again, so the blank at the cut is neither dropped nor
    // doubled.
    EXPECT_EQ(split.Kept + split.Carry, c.text) << c.text;
  }
  // One byte over kLongestFlowText and the text comes back unsplit, although it is far over the
  // limit; at exactly that length it is still cut.
  const std::string longText(kLongestFlowText + 1, 'a');
  EXPECT_EQ(SplitAtLimit(longText, 10).Kept, longText);
  EXPECT_EQ(SplitAtLimit(std::string(kLongestFlowText, 'a'), 10).Kept.size(), 10u);
}

TEST(GridEditingTest, TypingReplacesWholeCharactersAndKeepsTheLimit) {
  struct Case {
    std::string text;
    std::size_t caret;
    std::string key;
    bool overwrite;
    std::size_t limit;
    bool accepted;
    std::string result;
    std::size_t resultCaret;
  };
  // What counts is the length after the edit: 中 over the last byte of a full ten-byte cell would
  // give 9 + 2 = 11 and is refused, while x over 中 shortens 11 bytes to 10.
  const Case cases[] = {
      {"a" + kZhong + "b", 1, "x", true, 10, true, "axb", 2},            // both bytes of 中 replaced
      {"a\r\nb", 1, "x", true, 10, true, "axb", 2},                      // the line break as one
      {"ab", 1, kZhong, true, 10, true, "a" + kZhong, 3},                // 中 over one byte
      {"ab", 2, "x", true, 10, true, "abx", 3},                          // nothing to replace at the end
      {"ab", 1, "x", false, 10, true, "axb", 2},                         // insert mode
      {"abcdefghij", 3, "x", false, 10, false, "abcdefghij", 3},         // full: refused
      {"abcdefghi" + kZhong, 9, "x", true, 11, true, "abcdefghix", 10},  // overwrite frees a byte
      {"abcdefghij", 9, kZhong, true, 10, false, "abcdefghij", 9},       // 中 over one byte of a full cell
      {"abc", 1, "x", false, 0, true, "axbc", 2},                        // no limit
  };
  for (const Case& c : cases) {
    CellEdit edit{c.text, c.caret, c.caret, 0};
    EXPECT_EQ(TypeIntoCell(edit, c.key, c.limit, c.overwrite), c.accepted) << c.text;
    EXPECT_EQ(edit.Text, c.result) << c.text;
    EXPECT_EQ(edit.Caret, c.resultCaret) << c.text;
  }
  // Three bytes from offset 1 are selected. The key replaces just "bcd"; overwrite mode does not
  // take the e as well.
  CellEdit selected{"abcdef", 1, 1, 3};
  ASSERT_TRUE(TypeIntoCell(selected, "x", 10, true));
  EXPECT_EQ(selected.Text, "axef");
}

TEST(GridEditingTest, TabStopsComeFromTheTitle) {
  // A stop is the offset just after a "^" in the title. The trail byte of kCaret5E is at offset 9
  // and must be passed over, or there would be a false stop at 10.
  const std::string title = "No ^Name" + kCaret5E + " ^Unit";  // stops at 4 and 12
  EXPECT_EQ(PreviousTabStop(title, 0), 0u);
  EXPECT_EQ(PreviousTabStop(title, 4), 4u);
  EXPECT_EQ(PreviousTabStop(title, 3), 0u);
  EXPECT_EQ(PreviousTabStop(title, 20), 12u);
  EXPECT_EQ(NextTabStop(title, 0), 4u);
  EXPECT_EQ(NextTabStop(title, 3), 12u);  // the stop right of the caret is skipped
  EXPECT_EQ(NextTabStop(title, 11), 0u);
  EXPECT_EQ(NextTabStop("plain", 0), 0u);

  // The caret lands one before the stop number, at 5 for stop 6, and a shorter text is filled with
  // blanks up to there.
  const CellEdit padded = GoToTabStop("ab  ", 6);
  EXPECT_EQ(padded.Text, "ab   ");
  EXPECT_EQ(padded.Caret, 5u);
  const CellEdit longer = GoToTabStop("abcdefgh", 4);
  EXPECT_EQ(longer.Text, "abcdefgh");
  EXPECT_EQ(longer.Caret, 3u);
  // A stop inside a Chinese character puts the caret before it.
  EXPECT_EQ(GoToTabStop("a" + kZhong + "b", 3).Caret, 1u);
}

TEST(GridEditingTest, FlowOnOfATenByteField) {
  struct Case {
    const char* name;
    FlowInput in;
    bool flows;
    std::string kept;
    FlowNextRow action;
    std::string next;
    bool caretInNext;
    std::size_t caret;
  };
  auto input = [](std::string text, std::size_t caret, std::string key, bool hasNext, std::string next = {},
                  bool locked = false) {
    return FlowInput{std::move(text), caret, 10, std::move(key), hasNext, std::move(next), locked};
  };
  // Key j makes 11 bytes: "abcd " stays, and the caret goes from 11 to 11 - 5 = 6 in the next row.
  // Joining "xy" with a blank takes 6 + 1 + 2 = 9 bytes and fits; "uvwx" would take 11, so a new
  // row is inserted.
  const Case cases[] = {
      {"end of the last row", input("abcd efghi", 10, "j", false), true, "abcd ", FlowNextRow::Append,
       "efghij", true, 6},
      {"joins an empty next row", input("abcd efghi", 10, "j", true), true, "abcd ", FlowNextRow::Join,
       "efghij", true, 6},
      {"joins with a blank", input("abcd efghi", 10, "j", true, "xy"), true, "abcd ", FlowNextRow::Join,
       "efghij xy", true, 6},
      {"locked next row", input("abcd efghi", 10, "j", true, "xy", true), true, "abcd ", FlowNextRow::Insert,
       "efghij", true, 6},
      {"next row too full", input("abcd efghi", 10, "j", true, "uvwx"), true, "abcd ", FlowNextRow::Insert,
       "efghij", true, 6},
      {"next row begins Chinese", input("abcd efghi", 10, "j", true, kZhong), true, "abcd ",
       FlowNextRow::Join, "efghij" + kZhong, true, 6},
      {"caret stays in the row", input("abcd efghi", 2, "X", true, "xy"), true, "abXcd ", FlowNextRow::Join,
       "efghi xy", false, 3},
      {"inserted key moves on", input("abcd efghi", 7, "X", false), true, "abcd ", FlowNextRow::Append,
       "efXghi", true, 3},
      {"blank at the end moves on", input("abcd efghi", 10, " ", true, "xy"), true, "abcd efghi",
       FlowNextRow::Join, "xy", true, 0},
      {"Chinese with one byte left", input("abcdefghi", 9, kZhong, true, "xy"), true, "abcdefghi",
       FlowNextRow::Join, kZhong + "xy", true, 2},
      {"Chinese into a full row stays out", input("abcdefghij", 9, kZhong, true, "xy"), false, "",
       FlowNextRow::Join, "", false, 0},
      {"room left: typed normally", input("abcd", 4, "x", true), false, "", FlowNextRow::Join, "", false, 0},
      {"inserted Chinese", input("abcd efghi", 1, kZhong, false), true, "a" + kZhong + "bcd ",
       FlowNextRow::Append, "efghi", false, 3},
  };
  for (const Case& c : cases) {
    const FlowResult result = FlowTyping(c.in);
    ASSERT_EQ(result.Flows, c.flows) << c.name;
    if (!c.flows) continue;
    EXPECT_EQ(result.Kept, c.kept) << c.name;
    EXPECT_EQ(result.NextAction, c.action) << c.name;
    EXPECT_EQ(result.NextText, c.next) << c.name;
    EXPECT_EQ(result.CaretInNext, c.caretInNext) << c.name;
    EXPECT_EQ(result.Caret, c.caret) << c.name;
  }
}

TEST(GridEditingTest, LongTextsNeverFlow) {
  // The limit equals the text length, so the x no longer fits; the text is still left alone
  // because it is longer than kLongestFlowText.
  FlowInput in{std::string(kLongestFlowText + 1, 'a'), 5, kLongestFlowText + 1, "x", true, {}, false};
  EXPECT_FALSE(FlowTyping(in).Flows);
}

}  // namespace
}  // namespace vyr
