/*
 * Checks the texts that notes marked 加印 add to a printed form, first on hand-built print data and
 * then through a composed page. BlockRows supplies body rows in which an empty F1 continues the
 * item above, and EntriesOf stands for the header entries. ComposeBlock fills a block's
 * placeholders, AddBodyPrintBlocks puts such blocks under each item, AppendEntryPrintItems joins
 * header entries to an entry's lines, and AppendGoodsNameExtraLines adds lines to goods names. The
 * last test follows a note from the entry table to the page texts.
 */
#include "print/composer/AddedPrintBlocks.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"

namespace vyr {
namespace {

using namespace literals;

// Print data with the marker in F1 and the named columns after it; each row
// lists its values in that order.
PrintRows BlockRows(const std::vector<std::string>& columns,
                    const std::vector<std::vector<std::string>>& values) {
  PrintRows rows;
  rows.MarkColumn = "F1";
  rows.Columns = {"F1"};
  rows.Columns.insert(rows.Columns.end(), columns.begin(), columns.end());
  rows.Sizes.assign(rows.Columns.size(), 40);
  for (const auto& line : values) {
    // The row is as wide as the column list, so a shorter value list leaves the last cells at
    // their default; a longer one would write past the end.
    PrintRows::Row row(rows.Columns.size());
    for (std::size_t i = 0; i < line.size(); ++i) row[i] = Variant(line[i]);
    rows.Rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> AddedColumnValues(const PrintRows& rows, const std::string& column) {
  std::vector<std::string> out;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) out.push_back(rows.Text(r, column));
  return out;
}

// Header entries as a reader would give them.
EntryLinesReader EntriesOf(std::map<int, std::vector<std::string>> entries) {
  // The map is captured by copy because the reader is called after EntriesOf has returned. A
  // number that is not found empties lines, so nothing from an earlier call stays in it.
  return [entries](int entryNo, std::vector<std::string>& lines) {
    const auto found = entries.find(entryNo);
    lines = found == entries.end() ? std::vector<std::string>{} : found->second;
  };
}

TEST(AddedPrintBlocksTest, PlaceholdersAreFilledAtTheirColumns) {
  // Item 1 is the first two rows, so F7 gives 10 and 20 and F8 only 12345. The three T rows form
  // the total block, and only 300 among their F3 values is not a rule line.
  const PrintRows rows = BlockRows({"F7", "F8", "F3"}, {{"1", "10", "12345", ""},
                                                        {"", "20", "", ""},
                                                        {"T", "", "", "----"},
                                                        {"T", "", "", "300"},
                                                        {"T", "", "", "vvvv"}});
  struct Case {
    const char* Name;
    std::vector<std::string> Block;
    bool InItem;
    std::vector<std::string> Expected;
  };
  // In the second case [8] starts at column 1 and [7] at column 5. 12345 is two wider than its
  // placeholder, so 10 moves to column 7, while 20 on the next line stays at column 5. In the last
  // case a placeholder without a value still takes its width on the first line, which makes it 14
  // long.
  const std::vector<Case> cases = {
      {"values under the placeholder, its trailing blanks kept as width",
       {"Qty: [7]   pcs"},
       true,
       {"Qty: 10    pcs", "     20    "}},
      // The offset holds for its own line only.
      {"a long value pushes the later placeholders right", {"A[8]B[7]"}, true, {"A12345B10 ", "     20 "}},
      {"a line without placeholders is kept once", {"NO PLACEHOLDER", ""}, true, {"NO PLACEHOLDER", ""}},
      {"outside an item the total block, without its rule lines", {"Sum [3]"}, false, {"Sum 300"}},
      {"a header entry, a missing one and a field nobody has",
       {"<12> <99> [40]"},
       true,
       {"H1            ", "H2   "}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out;
    ComposeBlock(c.Block,
                 BlockSources{&rows, c.InItem ? std::optional<std::size_t>(0) : std::nullopt,
                              EntriesOf({{12, {"H1", "H2"}}})},
                 out);
    EXPECT_EQ(out, c.Expected) << c.Name;
  }
}

TEST(AddedPrintBlocksTest, BodyFieldsGainTheirBlockUnderEveryItem) {
  PrintRows rows = BlockRows({"F2", "F7"}, {{"B", "HEADING", ""},
                                            {"1", "APPLES", "10"},
                                            {"", "", "20"},
                                            {"2", "PEARS", "5"},
                                            {"T", "TOTAL", "35"}});
  std::vector<BodyFieldParam> fields(2);
  fields[0].FieldNo = 2;
  fields[0].AddedPrintNote = "加印{QTY}"_b5;
  fields[1].FieldNo = 7;
  std::string requested;
  // The loader keeps the note it was asked for, to show that the whole text arrives, marker
  // included.
  const BlockLinesLoader loader = [&](const std::string& note, std::vector<std::string>& block) {
    requested = note;
    block = {"Q:[7]"};
  };
  ASSERT_TRUE(AddBodyPrintBlocks(rows, fields, loader, EntriesOf({})));
  EXPECT_EQ(requested, "加印{QTY}"_b5);
  EXPECT_EQ(fields[0].AddedPrintColumn, "LongF2");
  // The first item's two rows hold its name and the first block line; the
  // second block line gets a row of its own right after the item.
  EXPECT_EQ(AddedColumnValues(rows, "LongF2"),
            (std::vector<std::string>{"HEADING", "APPLES", "Q:10 ", "  20 ", "PEARS", "Q:5  ", "TOTAL"}));
  // Inserted rows have an empty F1, so they still count as part of their item, and their F7 is
  // empty too, so no quantity prints twice. The heading and the total gain no rows.
  EXPECT_EQ(AddedColumnValues(rows, "F1"), (std::vector<std::string>{"B", "1", "", "", "2", "", "T"}));
  EXPECT_EQ(AddedColumnValues(rows, "F7"), (std::vector<std::string>{"", "10", "20", "", "5", "", "35"}));
  // A form without notes changes nothing.
  std::vector<BodyFieldParam> plain(1);
  EXPECT_FALSE(AddBodyPrintBlocks(rows, plain, loader, EntriesOf({})));
}

TEST(AddedPrintBlocksTest, HeaderEntriesGoBelowOrBesideTheEntry) {
  const EntryLinesReader entries = EntriesOf({{12, {"ONE", "TWO", "THREE"}}, {13, {"X"}}});
  struct Case {
    const char* Name;
    std::string Note;
    std::vector<std::string> Expected;
  };
  // Beside means one blank after the longest line: ABCD is 4 long, so the entry starts at column
  // 5, and THREE, with no line to its left, gets five blanks. In the second case <13> first adds X
  // as a third line, which THREE then joins. The H may be in either case.
  const std::vector<Case> cases = {
      {"beside", "加印<12.H>"_b5, {"AB   ONE", "ABCD TWO", "     THREE"}},
      {"below by default, then beside", "加印<13> <12.h>"_b5, {"AB   ONE", "ABCD TWO", "X    THREE"}},
      {"numbers not above 0, empty items and missing entries add nothing",
       "加印<0><><x.H><77>"_b5,
       {"AB", "ABCD"}},
      {"no marker", "<12>", {"AB", "ABCD"}},
  };
  for (const Case& c : cases) {
    // Fresh lines for each case, since the call changes them in place.
    std::vector<std::string> lines = {"AB", "ABCD"};
    AppendEntryPrintItems(lines, c.Note, entries);
    EXPECT_EQ(lines, c.Expected) << c.Name;
  }
}

TEST(AddedPrintBlocksTest, GoodsNamesGainOneExtraLinePerFilledRow) {
  struct Case {
    std::string Note;
    bool Found;
  };
  // X0, an X without a number and a number without X all give no result.
  for (const Case& c :
       std::vector<Case>{{"加印[X0]"_b5, false}, {"加印[X]"_b5, false}, {"加印[7]"_b5, false}}) {
    EXPECT_EQ(GoodsNameExtraOf(c.Note).has_value(), c.Found) << c.Note;
  }
  // The text before the marker becomes the prefix and the text after the bracket the suffix, so
  // the value A1 prints as (PO:A1).
  const auto extra = GoodsNameExtraOf("(PO:加印[X9])"_b5);
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->Prefix, "(PO:");
  EXPECT_EQ(extra->Suffix, ")");
  EXPECT_EQ(extra->FieldNo, 9);

  // Item 1 has two values and one blank name row: A1 takes that row, and A2, trimmed, needs a new
  // one. Item 2 has no name, so its extra line uses the item's own row. NUTS has no value and
  // gains nothing, which makes five rows out of four.
  PrintRows rows =
      BlockRows({"F4", "F9"}, {{"1", "BOLTS", "A1"}, {"", "", " A2 "}, {"2", "", "B1"}, {"3", "NUTS", ""}});
  ASSERT_TRUE(AppendGoodsNameExtraLines(rows, *extra));
  EXPECT_EQ(AddedColumnValues(rows, "F4"),
            (std::vector<std::string>{"BOLTS", "(PO:A1)", "(PO:A2)", "(PO:B1)", "NUTS"}));
  EXPECT_EQ(AddedColumnValues(rows, "F1"), (std::vector<std::string>{"1", "", "", "2", "3"}));
}

class AddedPrintCompositionTest : public test::ComposerTest {};

TEST_F(AddedPrintCompositionTest, AnEntryPrintsTheHeaderEntriesItsNoteLists) {
  AddForm(1, "HDR", {{"TitleType", Variant(std::string("1"))}});
  // CR LF separates the lines of an entry, so this one has two and the next three.
  PutEntry(work, 10001, "AB\r\nABCD");
  PutEntry(work, 10002, "ONE\r\nTWO\r\nTHREE");
  AddEntry(1, 10001,
           {{"VPos", Variant(100.0)}, {"LineHeight", Variant(5.0)}, {"Note", Variant("加印<10002.H>"_b5)}});
  auto composer = NewComposer({"HDR"});
  // The note is applied while the pages are composed. The page texts list THREE without the five
  // blanks that AppendEntryPrintItems puts before it.
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(test::ComposerTest::PageTexts(*composer, 1),
            (std::vector<std::string>{"AB   ONE", "ABCD TWO", "THREE"}));
}

}  // namespace
}  // namespace vyr
