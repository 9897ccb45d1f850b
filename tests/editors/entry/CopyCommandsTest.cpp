/*
 * Runs the copy commands written into entry text (//C, //CN, //CI, //CD, //CT, //H and their
 * relatives) and checks the text that takes their place. A test fills numbered entries, item rows,
 * blocks or files through the fixture's helpers and then evaluates a formula against them. EvalOne
 * gives the result as one string with \n between lines, Eval gives a list of lines, and
 * RunEntryFormularLine works on a caller's lines in place, which is needed where a command also
 * changes or reads a neighbouring line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "editors/entry/EntryWindows.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/HeaderFormulas.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using test::FormulaFixture;

class CopyCommandsTest : public FormulaFixture {};

TEST_F(CopyCommandsTest, EntryCopiesOverlayInsertCutWrapAndSlice) {
  Put(16004, "AB12345");
  Put(15676, "LINE1 abc\r\nLINE2 defgh\r\nLINE3\r\nLINE4\r\n");
  Put(10001, "THE QUICK BROWN FOX");
  struct Case {
    std::string Formula;
    std::string Expected;
  };
  // Text set apart from the command by blanks keeps its column: Y is in column 18 before and
  // after, though the 10-character command became 7 characters. Text touching the command follows
  // the value directly. A number after the entry sets the width, so .10 pads AB12345 with three
  // blanks and .3 cuts it to AB1, while W10 breaks between words. In the longer forms the first
  // number picks the line and 0 takes them all.
  const Case cases[] = {
      {"X //C<16004>", "X AB12345"},
      {"X //C<16004>     Y", "X AB12345        Y"},
      {"//C<10001>      Y", "THE QUICK BROWN FOXY"},  // the overlay pushes text it meets to the right
      {"X //C<16004>Y", "X AB12345Y"},
      {"//C<16004.10>|", "AB12345   \n"},
      {"//C<16004.3>", "AB1"},
      {"//C<10001.W10>", "THE QUICK\nBROWN FOX"},
      {"//C<15676.2.1.5.0.0>", "LINE2"},
      {"//C<15676.0.1.5.2.2>", "LINE1  LINE2\nLINE3  LINE4"},
      {"//C<15676.3.0.0>", "LINE3"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalOne(c.Formula), c.Expected) << c.Formula;
}

// The ?S form gives its first text when the entry is empty, and ?Z when the value is 0; otherwise
// the last part formats the value, so 5 becomes (5). Without a format an empty entry leaves
// nothing, and A and B close up.
TEST_F(CopyCommandsTest, ConditionalFormatsOnAnEmptyEntry) {
  EXPECT_EQ(EvalOne("//C<10009.0.0.0[[?S::NIL::%V]]>"), "NIL");
  Put(10008, "0");
  EXPECT_EQ(EvalOne("//C<10008.0.0.0[[?Z::NONE::(%s)]]>"), "NONE");
  Put(10008, "5");
  EXPECT_EQ(EvalOne("//C<10008.0.0.0[[?Z::NONE::(%s)]]>"), "(5)");
  EXPECT_EQ(EvalOne("A//C<10009>B"), "AB");
}

// The command stands in column 3, so TWO is set into column 3 of the next line and pushes keep
// from column 4 to column 6. //CN makes a new line for TWO instead, and the line with keep stays
// as it was.
TEST_F(CopyCommandsTest, SeveralLinesGoBelowTheCommandColumn) {
  Put(15676, "ONE\r\nTWO\r\n");
  std::vector<std::string> lines{"  //C<15676>", "   keep"};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"  ONE", "  TWOkeep"}));

  lines = {"  //CN<15676>", "   keep"};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"  ONE", "  TWO", "   keep"}));

  // With the line break character the copied lines stand alone and the rest
  // of the text follows the last of them.
  EXPECT_EQ(Eval("//C<15676>|END"), (std::vector<std::string>{"ONE", "TWO", "END"}));
}

TEST_F(CopyCommandsTest, ReferenceChainsAreFollowedAndCyclesEnd) {
  Put(10002, "FROM B");
  Reference(10001, 10002);
  EXPECT_EQ(EvalOne("//C<10001>"), "FROM B");
  // 10003 and 10004 refer to each other. Reading 10004 leads to 10003, whose reference points back
  // to an entry already passed, so the value of 10003 itself is taken.
  Reference(10003, 10004);
  Reference(10004, 10003);
  Put(10003, "C");
  EXPECT_EQ(EvalOne("//C<10004>"), "C") << "the chain stops at the entry it passed";
}

TEST_F(CopyCommandsTest, BodyColumnsByItemRowAndHeadingGroup) {
  // A row with an empty number continues the item above it: I1R2 is the second row of item 1, and
  // item 2 has a blank second row. Adjoining B rows form one heading group, so HEAD2 and HEAD2b
  // are both group 2.
  ItemRow("B", {{"F12", "HEAD1"}});
  ItemRow("1", {{"F12", "I1R1"}});
  ItemRow("", {{"F12", "I1R2"}});
  ItemRow("2", {{"F12", "I2R1"}});
  ItemRow("", {{"F12", ""}});
  ItemRow("3", {{"F12", "I3R1"}});
  ItemRow("B", {{"F12", "HEAD2"}});
  ItemRow("B", {{"F12", "HEAD2b"}});
  ItemRow("4", {{"F12", "I4R1"}});
  ItemRow("5", {{"F12", "I5R1"}});
  struct Case {
    std::string Formula;
    std::string Expected;
  };
  // The brackets hold the column, the items and the row within the item. //CI leaves out the blank
  // second row of item 2 where //Ci keeps it as an empty line; items without a second row add
  // nothing to either. An open range such as 4- runs to the last item, and an item that does not
  // exist leaves only the surrounding text.
  const Case cases[] = {
      {"//CI[12,2-3]|", "I2R1\nI3R1\n"},
      {"//CI[12,,2]|", "I1R2\n"},
      {"//Ci[12,,2]|", "I1R2\n\n"},
      {"//CI[12,B-2]|", "HEAD2\nHEAD2b\n"},
      {"//CI[12,4-]|", "I4R1\nI5R1\n"},
      {"//C[12,1]", "I1R1\nI1R2"},
      {"//CI[12,9]x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalOne(c.Formula), c.Expected) << c.Formula;
}

// //CA splits the 14 characters into groups of 2, 2, 2, 4 and 4, //CB into 2, 2, 2, 3 and 5. The
// line of ^ marks above the number is passed over. A number of 12 characters gets a blank second
// group, which keeps the later groups in their places.
TEST_F(CopyCommandsTest, DatesAndDeclarationNumbers) {
  Put(16020, "110 05 06");
  Put(16004, "AA  BB/CC\r\n");
  Put(16005, "^^^^\r\nAB12C34567890X");
  EXPECT_EQ(EvalOne("//CD<16020>"), "110/05/06");
  EXPECT_EQ(EvalOne("//CA<16005>"), "AB/12/C3/4567/890X");
  EXPECT_EQ(EvalOne("//CB<16005>"), "AB/12/C3/456/7890X");
  Put(16006, "123456789012");
  EXPECT_EQ(EvalOne("//CA<16006>"), "12/  /34/5678/9012");
  EXPECT_EQ(EvalOne("x//CD<16999>"), "x");
}

TEST_F(CopyCommandsTest, TabStopsMoveValuesToTheTargetColumns) {
  // The ^ marks in the entry's first line give the source columns 1, 6 and 11, those in the line
  // above the command the target columns 1, 4 and 7. B therefore moves from 6 to 4 and C from 11
  // to 7.
  Put(10001, "^    ^    ^\r\nA    B    C\r\n");
  std::vector<std::string> lines{"^  ^  ^", "//CT<10001>"};
  RunEntryFormularLine(1, 0, lines);
  EXPECT_EQ(lines[1], "A  B  C");
}

TEST_F(CopyCommandsTest, BlocksInsertRunAndDropBlankLines) {
  Put(16004, "NO123");
  // Commands inside the block run too, so //C<16004> becomes NO123. //DeleteSpaceLine removes the
  // blank line and leaves no line of its own.
  Block("Remarks", "R1 //C<16004>\r\n\r\nR3\r\n//DeleteSpaceLine");
  std::vector<std::string> lines{"//H{Remarks}"};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"R1 NO123", "R3"}));
  // A missing block removes the command.
  EXPECT_EQ(EvalOne("a//C{Nope}b"), "ab");
}

// A block file is named by its full path, or lies in the user's block folder
// or the program's; any other path finds only its file name there.
TEST_F(CopyCommandsTest, BlockFilesByTheirPathOrInTheBlockFolders) {
  // The environment belongs to the whole process, so the old value is put back at the end. It is
  // copied into a string first because setenv may invalidate the pointer getenv returned.
  const char* savedHome = std::getenv("XDG_DATA_HOME");
  const std::string keptHome = savedHome != nullptr ? savedHome : "";
  setenv("XDG_DATA_HOME", (FolderPath() / "data").c_str(), 1);
  std::filesystem::create_directories(ToFsPath(Global.ProgramPath + "BlockDir"));
  std::filesystem::create_directories(ToFsPath(UserDataFolder() + "BlockDir"));
  std::ofstream(ToFsPath(Global.ProgramPath + "BlockDir/remarks.txt")) << "FROM FILE\r\n";
  std::ofstream(ToFsPath(UserDataFolder() + "BlockDir/Mine.txt")) << "MY BLOCK\r\n";
  std::ofstream(ToFsPath(Folder() + "given.txt")) << "GIVEN\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {"//C<remarks.txt>", "FROM FILE"},
      {"//C<REMARKS.TXT>", "FROM FILE"},
      {"//H<C:\\Forms\\BlockDir\\remarks.txt>", "FROM FILE"},
      {"//H</old/vyr/BlockDir/remarks.txt>", "FROM FILE"},
      {"//H<mine.txt>", "MY BLOCK"},
      {"//H{" + Folder() + "given.txt}", "GIVEN"},
      {"x//H<../given.txt>", "x"},
      {"x//H<../../given.txt>", "x"},
  };
  for (const auto& [formula, value] : cases) EXPECT_EQ(EvalOne(formula), value) << formula;
  if (savedHome != nullptr)
    setenv("XDG_DATA_HOME", keptHome.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST_F(CopyCommandsTest, TheBlockPickerChoosesTheBlock) {
  Block("Chosen", "PICKED");
  test::ScopedHooks hooks;
  std::string offered;
  // The text after the question mark reaches the hook as the starting name. The hook overwrites it
  // through the reference, and returning true makes the command use that name.
  hooks.Install(&EntryWindowHooks::PickBlockName, [&offered](std::string& name) {
    offered = name;
    name = "Chosen";
    return true;
  });
  EXPECT_EQ(EvalOne("//C{?Ch}"), "PICKED");
  EXPECT_EQ(offered, "Ch");
}

}  // namespace
}  // namespace vyr
