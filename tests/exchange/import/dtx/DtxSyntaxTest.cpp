/*
 * Pins down the small text routines that DTX tables are read and applied with: keywords, field
 * references, operator chains, column slices, replace lists and list items. They are free
 * functions without shared state, so each test is a table of inputs and exact results. Columns
 * count bytes from 1, and many inputs hold Big5 characters whose second byte looks like ASCII
 * punctuation, which a plain byte search would mistake for a delimiter.
 */
#include "exchange/import/dtx/DtxSyntax.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;
namespace {

TEST(DtxSyntax, KeywordsMatchInAnyCase) {
  EXPECT_TRUE(MatchDTXKeyword("::next::", "NEXT"));
  EXPECT_TRUE(MatchDTXKeyword("::Next::rest", "NEXT"));
  EXPECT_FALSE(MatchDTXKeyword(" ::NEXT::", "NEXT"));
  EXPECT_FALSE(MatchDTXKeyword("::NEX", "NEXT"));
  bool on = false;
  EXPECT_TRUE(ReadDTXYesNo("::UTF8::yes", "::UTF8::", on));
  EXPECT_TRUE(on);
  // The blank before NO makes the value unreadable: the call returns false and leaves the switch
  // as it was.
  EXPECT_FALSE(ReadDTXYesNo("::UTF8:: NO", "::UTF8::", on));
  EXPECT_TRUE(on);
}

// After the target come start, length, width, option, two numbers, the replace lists and a column.
// A target in square brackets gives -1. A second item that is no number is kept as a constant
// behind a star, with start 0, while an operator chain loses its outer brackets and gets start -1.
// A missing width is -1, and W gives -2.
TEST(DtxSyntax, FieldReferencesParseTargetsStartsAndItems) {
  struct Case {
    const char* Line;
    bool Valid;
    int Target, Start;
    const char* Source;
    int Length, Width;
    const char* Option;
    int NumberA, NumberB;
    const char* Replace;
    int Column;
  } cases[] = {
      {"<20> name, 5, 10, 3, N, 2, 4, [a][b], 30", true, 20, 5, "", 10, 3, "N", 2, 4, "[a][b]", 30},
      {"[fn], 1, 8", true, -1, 1, "", 8, -1, "", -1, -1, "", 0},
      {"[FNAME]x, 0, 8", true, -1, 0, "", 8, -1, "", -1, -1, "", 0},
      {"<7>ignored,ABC", true, 7, 0, "*ABC", 0, -1, "", -1, -1, "", 0},
      {"<7>,\"ABC\"", true, 7, 0, "*ABC", 0, -1, "", -1, -1, "", 0},
      {"<8>,((1.2).(\"-\").(5.5)),0,W", true, 8, -1, "(1.2).(\"-\").(5.5)", 0, -2, "", -1, -1, "", 0},
      {"<8>,((3.2).(\"-\").E),0,-3", true, 8, -1, "(3.2).(\"-\").E", 0, -3, "", -1, -1, "", 0},
      {"<3>,-4,2", true, 3, 0, "", 2, -1, "", -1, -1, "", 0},
      {"<A>,1,2", false, 0, 0, "", 0, -1, "", -1, -1, "", 0},
      {"no target, 1, 2", false, 0, 0, "", 0, -1, "", -1, -1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    DtxFieldRef ref;
    ASSERT_EQ(ParseDTXFieldRef(c.Line, ref), c.Valid);
    if (!c.Valid) continue;
    EXPECT_EQ(ref.Target, c.Target);
    EXPECT_EQ(ref.Start, c.Start);
    EXPECT_EQ(ref.Source, c.Source);
    EXPECT_EQ(ref.Length, c.Length);
    EXPECT_EQ(ref.Width, c.Width);
    EXPECT_EQ(ref.Option, c.Option);
    EXPECT_EQ(ref.NumberA, c.NumberA);
    EXPECT_EQ(ref.NumberB, c.NumberB);
    EXPECT_EQ(ref.ReplaceLists, c.Replace);
    EXPECT_EQ(ref.Column, c.Column);
  }
}

TEST(DtxSyntax, OperatorChainsSliceJoinMarkAndCompute) {
  // Counted from 1, the digits 12345 fill columns 5 to 9 and 007 fills 11 to 13. So (5.2.M1) takes
  // 12, (8.2.M2) takes 45, and M1*M2+M0 adds 540 with M0 as 0. Dividing by M0 gives an empty
  // result. The part marked ! is used only when the slice marked ? is blank, and E empties a
  // result whose slice was blank.
  const std::string line = "AB  12345 007";
  struct Case {
    const char* Chain;
    bool Numeric;
    const char* Result;
  } cases[] = {
      {"(1.2).(\"-\").(5.5)", false, "AB-12345"},
      {"(5.5.?).(1.2.!)", false, "12345"},
      {"(3.2.?).(1.2.!)", false, "  AB"},
      {"(3.2).(\"-\").E", false, ""},
      {"(1.2).(\"-\").E", false, "AB-"},
      {"(11.3.DLZ)", false, "7"},
      {"(11.3)", true, "7"},
      {"(3.4a).(1.2)", false, "12AB"},
      {"(5.2.M1).(8.2.M2).(\"=\").(M1*M2+M0)", false, "1245=540"},
      {"(5.2.M3)", false, ""},
      {"(1+2)", false, ""},
      {"(M1/M0)", false, ""},
      {"(0.2).(x.2)", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Chain);
    EXPECT_EQ(ApplyDTXValueOps(line, c.Chain, c.Numeric), c.Result);
  }
}

TEST(DtxSyntax, SlicesNeverSplitAChineseCharacter) {
  const std::string line = "A" + "包稅"_b5 + "Z";
  EXPECT_EQ(SliceColumns(line, 2, 2), "包"_b5);
  // Bytes 3 and 4 are the second half of one character and the first half of the next, so each
  // becomes a blank and the width of 2 is kept.
  EXPECT_EQ(SliceColumns(line, 3, 2), "  ");
  EXPECT_EQ(SliceColumns(line, 1, 2), "A ");
  EXPECT_EQ(SliceColumns(line, 6, 5), "Z");
  EXPECT_EQ(SliceColumns(line, 7, 5), "");
}

// Each pair works on the result of the one before: AB becomes BB by A to B, then AA by B to A. A
// star between two characters matches the whole stretch they enclose.
TEST(DtxSyntax, ReplaceListsApplyPairsInOrder) {
  struct Case {
    std::string Text, From, To, Result;
  } cases[] = {
      {"1,234.50", "更換.,"_b5, "", "1.234,50"},
      {"AB", "A||B", "B||A", "AA"},
      {"a(1)b(2),c", "(*)||,", "||", "abc"},
      // A to-text holding the pair's own characters is not replaced again.
      {"x(1)y", "(*)", "[(z)]", "x[(z)]y"},
      // A closing character before the first opening one stops the pair.
      {")a(b)", "(*)", "", ")a(b)"},
      {"abc", "", "x", "abc"},
      // The search never meets the second byte of a character.
      {"包|稅"_b5, "|", "/", "包/稅"_b5},
      {"年~"_b5, "~", "-", "年-"_b5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text + " " + c.From);
    EXPECT_EQ(ApplyDTXReplace(c.Text, c.From, c.To), c.Result);
  }
  // Twenty pairs are cut at "||"; the rests of both lists are the 21st pair whole.
  std::string from, to;
  for (int i = 0; i < 20; ++i) {
    from += std::string(1, static_cast<char>('a' + i)) + "||";
    to += std::string(1, static_cast<char>('A' + i)) + "||";
  }
  from += "u||v";
  to += "U||V";
  EXPECT_EQ(ApplyDTXReplace("abtu||vw", from, to), "ABTU||Vw");
}

TEST(DtxSyntax, BracketTextsAndListItems) {
  std::string first, second;
  ExtractBracketText(" [包](稅) x [a] "_b5, first, second);
  EXPECT_EQ(first, "包"_b5);
  EXPECT_EQ(second, "a");
  // The first text still holds the result of the call above, so this also shows that it is cleared
  // when no bracket pair is found.
  ExtractBracketText("]a[", first, second);
  EXPECT_EQ(first, "");

  // Commas inside quotes or square brackets do not split. Quotes are removed and a doubled quote
  // gives one, but the brackets stay. Items count from 1.
  const std::string line = "a, \"b,c\", [d,e], \"say \"\"hi\"\"\", 包,稅"_b5;
  EXPECT_EQ(GetDTXListItem(line, 1), "a");
  EXPECT_EQ(GetDTXListItem(line, 2), "b,c");
  EXPECT_EQ(GetDTXListItem(line, 3), "[d,e]");
  EXPECT_EQ(GetDTXListItem(line, 4), "say \"hi\"");
  EXPECT_EQ(GetDTXListItem(line, 5), "包"_b5);
  EXPECT_EQ(GetDTXListItem(line, 6), "稅"_b5);
  EXPECT_EQ(GetDTXListItem(line, 7), "");
  EXPECT_EQ(GetDTXListItem("<12>, 3", 1), "12");
  // A bracket or bar as the second byte of a character opens nothing.
  EXPECT_EQ(GetDTXListItem("包,稅,[x,y]"_b5, 3), "[x,y]");
}

TEST(DtxSyntax, Big5AndBlankRoutines) {
  EXPECT_EQ(EmptyIfBig5Text("AB 12"), "AB 12");
  EXPECT_EQ(EmptyIfBig5Text("A許"_b5), "");
  // Both forms keep the four bytes of the input: the blanks stand where the character was, or move
  // to the end.
  EXPECT_EQ(MaskBig5Chars("A許B"_b5, false), "A  B");
  EXPECT_EQ(MaskBig5Chars("A許B"_b5, true), "AB  ");
  // One blank survives between Latin words, none beside a bracket or a Chinese character.
  EXPECT_EQ(SqueezeBlanks("  AB   CD ( 1 )  包  Z  "_b5), "AB CD(1)包Z"_b5);
  EXPECT_EQ(SqueezeBlanks("許 A"_b5), "許A"_b5);
  EXPECT_EQ(ReplaceWideBlanks("　A　B　"_b5), "A  B");
}

}  // namespace
}  // namespace vyr
