/*
 * Tests the parts used for turning one source into several data files. Keyword lines are read into
 * MultiFileOptions, WalkSourceGroups cuts the source lines into groups by them, and
 * SafeDataFileName makes a key fit to be a file name. LoadTextFixingLineFeeds is tested on real
 * files, the others on text in memory. The two helpers turn keywords and groups into plain
 * strings, so that a whole walk can be compared at once.
 */
#include "session/openfile/SourceGroups.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "session/openfile/LineFeedFixing.h"
#include "session/openfile/MultiFileOptions.h"
#include "session/openfile/SafeFileNames.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// The groups of the lines, each as its lines joined by " " and its key.
std::vector<std::string> Groups(const std::vector<std::string>& lines, const MultiFileOptions& options,
                                int stopAfter = 100) {
  std::vector<std::string> groups;
  WalkSourceGroups(lines, options, [&](const SourceGroup& group) {
    std::string text;
    for (const std::string& line : group.Lines) text += (text.empty() ? "" : " ") + line;
    // For example "A2 x [A|]@3": the lines, then Key and GroupKey, then the index of the group's
    // first line, counted from 0 in the full list.
    groups.push_back(text + " [" + group.Key + "|" + group.GroupKey + "]@" +
                     std::to_string(group.StartIndex));
    // Returning false ends the walk; with stopAfter 1 that happens at the first group.
    return static_cast<int>(groups.size()) < stopAfter;
  });
  return groups;
}

// A line counts when a "\n" ends it, so text after the last "\n" would be lost and keyword strings
// here have to end with one. READBYVYR goes into Global.ReadByOwnReaders and not into the options
// returned.
MultiFileOptions Options(const std::string& keywords) {
  MultiFileOptions options;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = keywords.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(keywords.substr(start, end - start));
  ReadMultiFileOptions(lines, options);
  return options;
}

TEST(SourceGroupsTest, LeadIdAndKeyModes) {
  const std::vector<std::string> lines = {"A1", "x", "x", "A2", "  ", "x"};
  // The blank line at index 4 is left out of the second group. The key is the lead id itself, not
  // the text of the line.
  EXPECT_EQ(Groups(lines, Options("::TYPE::L\n::LEADID::a\n")),
            (std::vector<std::string>{"A1 x x [A|]@0", "A2 x [A|]@3"}));
  // The lead id is taken in capitals, a line's beginning as it stands.
  EXPECT_EQ(Groups({"A1", "x", "a2", "x"}, Options("::TYPE::L\n::LEADID::a\n")),
            (std::vector<std::string>{"A1 x a2 x [A|]@0"}));
  // Every change of the three characters at position 1 starts a new group.
  EXPECT_EQ(Groups({"AB1x", "AB1y", "AB2z", "AB1w"}, Options("::TYPE::L\n::LEADID::1,3\n")),
            (std::vector<std::string>{"AB1x AB1y [AB1|]@0", "AB2z [AB2|]@2", "AB1w [AB1|]@3"}));
  // Lines before the start line are never looked at.
  EXPECT_EQ(Groups(lines, Options("::TYPE::L\n::LEADID::A\n::MUTIFILESTARTLINE::4\n")),
            (std::vector<std::string>{"A2 x [A|]@3"}));
  // A refused group stops the walk.
  EXPECT_EQ(Groups(lines, Options("::TYPE::L\n::LEADID::A\n"), 1).size(), 1u);
}

// An empty key cell counts as a change of key and makes a group without a key. LEADIDINCLUDESPACE
// turns such a row into a continuation of the group above it.
TEST(SourceGroupsTest, SheetKeysAndContinuationRows) {
  const std::vector<std::string> rows = {"\"a\",\"K1\"", "\"b\",\"\"", "\"c\",\"K2\"", "\"d\",\"\""};
  EXPECT_EQ(Groups(rows, Options("::TYPE::CL\n::LEADID::2\n")),
            (std::vector<std::string>{"\"a\",\"K1\" [K1|K1]@0", "\"b\",\"\" [|]@1", "\"c\",\"K2\" [K2|K2]@2",
                                      "\"d\",\"\" [|]@3"}));
  EXPECT_EQ(
      Groups(rows, Options("::TYPE::CL\n::LEADID::2\n::LEADIDINCLUDESPACE::YES\n")),
      (std::vector<std::string>{"\"a\",\"K1\" \"b\",\"\" [K1|K1]@0", "\"c\",\"K2\" \"d\",\"\" [K2|K2]@2"}));
}

TEST(SourceGroupsTest, SplitLinesAndRememberedNames) {
  // Only the first 50 names are remembered: a 51st name comes again.
  std::vector<std::string> lines = {"before"};
  // Puts H101 to H151 at indexes 1 to 51, so the two repeats below stand at 52 and 53.
  for (int i = 1; i <= 51; ++i) lines.push_back("H" + std::to_string(100 + i));
  lines.push_back("H101");
  lines.push_back("H151");
  const auto groups = Groups(lines, Options("::TYPE::L\n::SPLITID::H,2,3\n::SKIPSAMEFILE::YES\n"));
  // 51 different names and one repeat: H101 is among the first 50 and is skipped, while H151 is
  // the 51st and comes through a second time.
  ASSERT_EQ(groups.size(), 52u);
  EXPECT_EQ(groups.front(), "H101 [|101]@1");
  EXPECT_EQ(groups.back(), "H151 [|151]@53");
}

TEST(MultiFileOptionsTest, Keywords) {
  // Set to false first, so that the true expected below can come from READBYVYR alone.
  Global.ReadByOwnReaders = false;
  // The first line is a comment because of its "*". Keywords and values are read in either case,
  // spaces around the parts of SPLITID are dropped, and a start line that is no number leaves 1.
  // SHEET keeps its leading space and its quotes.
  MultiFileOptions options = Options(
      "* ::TYPE::CL\n::type::  l \n::SplitID::HDR  ,  5,10\n::MUTIFILESTARTLINE::x\n::SHEET:: \"Sheet 2\"\n"
      "::READBYVYR::yes\n  <FNAME> *: comment\n::OVERWRITEDBDFILE::YES\n");
  EXPECT_TRUE(options.LineMode);
  EXPECT_FALSE(options.SheetMode);
  EXPECT_EQ(options.SplitId, "HDR");
  EXPECT_EQ(options.KeyPosition, 5);
  EXPECT_EQ(options.KeyLength, 10);
  EXPECT_EQ(options.StartLine, 1);
  EXPECT_EQ(options.Sheet, " \"Sheet 2\"");
  EXPECT_TRUE(Global.ReadByOwnReaders);
  EXPECT_TRUE(options.NameFromSourceFile);
  EXPECT_TRUE(options.OverwriteDataFiles);
  // The comma makes this a position and a length, not a lead id, so LeadId stays empty; the "x",
  // being no number, gives position -1.
  options = Options("::TYPE::L\n::LEADID::x,3\n::READBYVYR::NO\n");
  EXPECT_EQ(options.KeyPosition, -1);
  EXPECT_EQ(options.KeyLength, 3);
  EXPECT_EQ(options.LeadId, "");
  EXPECT_FALSE(Global.ReadByOwnReaders);
}

TEST(SafeDataFileNameTest, NamesStayInTheirFolder) {
  // Spaces at the ends go, while a dot inside a name stays. A dot at the front, a separator, a tab
  // or a wildcard becomes "_", and ".." alone leaves an empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"INV001", "INV001"},           {" A.1 ", "A.1"},           {"../x", "__x"},        {"..", ""},
      {"/etc/passwd", "_etc_passwd"}, {"C:\\tmp\\a", "C__tmp_a"}, {".hidden", "_hidden"}, {"a\tb*?", "a_b__"},
      {"許功蓋"_b5, "許功蓋"_b5},  // second bytes 0x5C are no separators
      {"許/"_b5, "許_"_b5},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(SafeDataFileName(text), name) << text;
}

class LineFeedFixingTest : public test::ProgramTest {};

// A line feed without a carriage return before it becomes 0x1B, so a cell with a line break stays
// in its row and the file has two rows, not four.
TEST_F(LineFeedFixingTest, LoneLineFeedsStayInTheirRow) {
  const std::string file = WriteFile("rows.csv", "\n\"a\nb\",\"c\"\r\n\"d\"\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextFixingLineFeeds(file, lines));
  // The literal is cut after \x1B because "b" is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(lines, (std::vector<std::string>{"\x1B\"a\x1B"
                                             "b\",\"c\"",
                                             "\"d\""}));
  // The file on disk is changed as well as the lines returned, so whoever reads it afterwards
  // finds the same rows.
  std::string bytes;
  ReadWholeFile(file, bytes);
  EXPECT_EQ(bytes,
            "\x1B\"a\x1B"
            "b\",\"c\"\r\n\"d\"\r\n");
  EXPECT_FALSE(LoadTextFixingLineFeeds(Folder() + "none.csv", lines));
}

}  // namespace
}  // namespace vyr
