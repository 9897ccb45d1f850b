#include "editors/entry/dialogs/lists/FixedListLines.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/dates/Dates.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

class FixedListLinesTest : public test::ProgramTest {};

// Each layout reads the lines it wrote and writes them again byte for byte.
TEST_F(FixedListLinesTest, LinesSurviveLoadAndSave) {
  const std::string big5Name = "檢附"_b5;
  const std::string docLine = "01 A1 " + std::string("DOC-1") + std::string(45, ' ') + " " + big5Name +
                              std::string(56, ' ') + " PDF   " + "02 " + "/tmp/a.pdf" +
                              std::string(190, ' ') + " 7";
  struct Case {
    const char* Name;
    Lines Entry;
    std::function<Lines(const Lines&)> RoundTrip;
  };
  const std::vector<Case> cases = {
      {"examination",
       {"1 113 AB  00000001 00000099 ", "2 114 C   12345678 87654321 "},
       [](const Lines& lines) { return ExaminationLines(ReadExaminationLines(lines)); }},
      {"shipping",
       {"115/03/05 LOT-1234567890123456", std::string(9, ' ') + "LOT-2" + std::string(15, ' ')},
       [](const Lines& lines) { return ShippingLines(ReadShippingLines(lines)); }},
      {"documents",
       {"INV 12345" + std::string(20, ' '), "LC  L/C-88" + std::string(19, ' ')},
       [](const Lines& lines) { return DocumentLines(ReadDocumentLines(lines, 3, 25), 3, 25); }},
      {"single-window documents",
       {docLine, std::string(328, ' ') + "100", std::string(328, ' ') + "123"},
       [](const Lines& lines) { return SingleWindowDocLines(ReadSingleWindowDocLines(lines)); }},
      {"copies",
       {"^     ^", "A     2   ", "B1    10  "},
       [](const Lines& lines) { return CopyLines(ReadCopyLines(lines)); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.RoundTrip(c.Entry), c.Entry) << c.Name;
}

TEST_F(FixedListLinesTest, FieldsComeFromTheirColumns) {
  EXPECT_EQ(ReadExaminationLines({"1 113 AB  00000001 00000099 "})[0],
            (ListCells{"1", "113", "AB", "00000001", "00000099"}));

  // The type is read only when a blank follows its columns.
  EXPECT_EQ(ReadDocumentLines({"INV 5", "LC  7", "INVOICE-5", "AB"}, 3, 25),
            (std::vector<ListCells>{{"INV", "5"}, {"LC", "7"}, {"", "INVOICE-5"}, {"AB", ""}}));

  // Item numbers of three digits come back whole; no item is no number.
  const auto docs =
      ReadSingleWindowDocLines({std::string(328, ' ') + "123", "01", std::string(328, ' ') + "x"});
  const auto item = static_cast<std::size_t>(SingleWindowDocField::ItemNo);
  EXPECT_EQ(docs[0][item], "123");
  EXPECT_EQ(docs[1][0], "01");
  EXPECT_EQ(docs[2][item], "");
  // A row holding only its item number is a line of its own.
  ListCells onlyItem(8);
  onlyItem[item] = "5";
  EXPECT_EQ(SingleWindowDocLines({onlyItem, ListCells(8)}), Lines{std::string(328, ' ') + "5"});

  // A lot number of 20 characters after a ROC date, and one without date.
  const auto marks = ReadShippingLines({"115/03/05 ABCDEFGHIJKLMNOPQRST", "         LOT-9"});
  TDateTime date = 0;
  ASSERT_TRUE(ParseDateText("115/03/05", date));
  EXPECT_EQ(marks[0].Date, date);
  EXPECT_EQ(marks[0].Lot, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(marks[1].Date, 0);
  EXPECT_EQ(marks[1].Lot, "LOT-9");

  // Copies: the caret line, a line without blank and short lines are passed;
  // a count that is no number reads as 0 and is not written.
  const auto copies = ReadCopyLines({"^     ^", "AB", "ABC", "A  x", "B  3"});
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].Count, 0);
  EXPECT_EQ(CopyLines(copies), (Lines{"^     ^", "B     3   "}));
  EXPECT_TRUE(CopyLines({{"A", 0}, {"", 3}}).empty());
  // The kind holds three bytes, read or typed; a Chinese character goes whole.
  EXPECT_EQ(ReadCopyLines({"ABCD 2"})[0].Kind, "ABC");
  EXPECT_EQ(CopyLines({{"ABCD", 2}, {"AB正"_b5, 1}}), (Lines{"^     ^", "ABC   2   ", "AB    1   "}));
}

// A value longer than its field is cut on a character boundary, so the next
// field keeps its columns and no half character is written.
TEST_F(FixedListLinesTest, ABig5ValueAtAColumnEdgeIsCutWhole) {
  const Lines lines = ExaminationLines({{"1", "113", "AB" + "檢"_b5, "1234567", "2"}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "1 113 AB  1234567  2        ");
  EXPECT_EQ(lines[0].size(), 28u);
  EXPECT_EQ(DocumentLines({{"AB", "檢附文件"_b5}}, 1, 7), (Lines{"A " + "檢附文"_b5 + " "}));
  // Rows of empty cells are not written.
  EXPECT_TRUE(ExaminationLines({ListCells(5), {" ", "", "", "", ""}}).empty());
}

}  // namespace
}  // namespace vyr
