#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/FormComposition.h"

namespace vyr {
namespace {

using test::ColumnValues;
using namespace literals;

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\r\n" : "") + ("L" + std::to_string(i));
  return text;
}

class BodyTextEntriesTest : public test::ComposerTest {
 protected:
  // An item form, its body at 100 mm in five-millimetre lines.
  void ItemForm(double bodyHeight, const ColumnValues& columns = {}) {
    ColumnValues values{{"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(bodyHeight)}};
    for (const auto& [key, value] : columns) values[key] = value;
    AddForm(1, "INV", values);
    AddEntry(1, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    AddField(1, 2, {{"HPos", Variant(30.0)}});
  }
  enum class Rows { Texts, Placed, Underlined };
  // The rows of an entry ("E" and its number) on each page, by page: the
  // texts of all its rows; or its text rows as "VPos:HPos:Data" (pixels);
  // or all its rows with "/u" after a text its font underlines.
  std::map<int, std::vector<std::string>> EntryRows(FormPageComposer& composer, int entryNo,
                                                    Rows kind = Rows::Texts) {
    composer.Pages().Close();
    std::map<int, std::vector<std::string>> pages;
    Table table("PrevTempView", composer.PageFolder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      if (table.FieldByName("CombineID").AsString() != "E" + std::to_string(entryNo)) continue;
      const bool underline = table.FieldByName("Type").AsString() == "_";
      if (kind == Rows::Placed && underline) continue;
      std::string row = table.FieldByName("Data").AsString();
      if (kind == Rows::Placed)
        row = table.FieldByName("VPos").AsString() + ":" + table.FieldByName("HPos").AsString() + ":" + row;
      if (kind == Rows::Underlined && (table.FieldByName("FontStyle").AsInteger() & 4)) row += "/u";
      pages[static_cast<int>(table.FieldByName("PageNo").AsInteger())].push_back(row);
    }
    return pages;
  }
};

TEST_F(BodyTextEntriesTest, AnOverflowEntryGoesOnInItsBoxOnTheNextPages) {
  ItemForm(60);
  AddEntry(1, 10301,
           {{"Attribute", Variant(std::string("N"))},
            {"VPos", Variant(20.0)},
            {"HPos", Variant(10.0)},
            {"PrintHeight", Variant(50.0)},
            {"LineHeight", Variant(5.0)},
            {"Note", Variant(std::string("CONTINUED"))}});
  PutEntry(work, 10301, NumberedLines(25));
  AddItem(work, {"1", "ONE"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  const auto pages = EntryRows(*composer, 10301);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages.at(1).size(), 10u);
  EXPECT_EQ(pages.at(2).size(), 10u);  // the note and nine lines
  EXPECT_EQ(pages.at(2).front(), "CONTINUED");
  EXPECT_EQ(pages.at(2).back(), "L19");
  EXPECT_EQ(pages.at(3).size(), 6u);
  EXPECT_EQ(composer->PageCount(), 3);
}

// A page with a next form reads that form's entries; the entries already
// on their way, the ship-mark lines and the containers go on as they began.
TEST_F(BodyTextEntriesTest, EntriesGoOnUnchangedWhenTheNextPageUsesANextForm) {
  ItemForm(60, {{"NextFormName", Variant(std::string("NXT"))}});
  AddEntry(1, 10301,
           {{"Attribute", Variant(std::string("N"))},
            {"VPos", Variant(20.0)},
            {"HPos", Variant(10.0)},
            {"PrintHeight", Variant(50.0)},
            {"LineHeight", Variant(5.0)},
            {"Note", Variant(std::string("CONTINUED"))}});
  AddEntry(1, 10305,
           {{"Attribute", Variant(std::string("S"))}, {"VPos", Variant(100.0)}, {"HPos", Variant(120.0)}});
  AddEntry(1, 10306, {{"Attribute", Variant(std::string("c"))}});
  PutEntry(work, 10301, NumberedLines(25));
  PutEntry(work, 10305, NumberedLines(30));
  PutEntry(work, 10306, "ABCU1234567\r\nXYZU7654321");
  for (int item = 1; item <= 20; ++item) AddItem(work, {std::to_string(item), "ITEM"});
  // The next form holds many more entries, so its list is built anew.
  AddForm(2, "NXT", {{"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(60.0)}});
  AddEntry(2, 1,
           {{"Attribute", Variant(std::string("B"))},
            {"Type", Variant(std::string("I"))},
            {"VPos", Variant(100.0)}});
  AddField(2, 2, {{"HPos", Variant(30.0)}});
  for (int entry = 0; entry < 40; ++entry)
    AddEntry(2, 20000 + entry, {{"VPos", Variant(250.0)}, {"LineHeight", Variant(1.0)}});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  ASSERT_GE(composer->PageCount(), 3);
  const auto overflow = EntryRows(*composer, 10301);
  ASSERT_EQ(overflow.size(), 3u);
  EXPECT_EQ(overflow.at(1).size(), 10u);
  EXPECT_EQ(overflow.at(2).front(), "CONTINUED");
  EXPECT_EQ(overflow.at(2).back(), "L19");
  EXPECT_EQ(overflow.at(3).back(), "L25");
  // Every ship-mark line prints once, in its column rows.
  std::vector<std::string> marks;
  Table table("PrevTempView", composer->PageFolder());
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    if (table.FieldByName("CombineID").AsString().rfind("E10305", 0) == 0)
      marks.push_back(table.FieldByName("Data").AsString());
  }
  std::sort(marks.begin(), marks.end());
  std::vector<std::string> expected;
  for (int line = 1; line <= 30; ++line) expected.push_back("L" + std::to_string(line));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(marks, expected);
}

// The ship marks start at the place of the form a page is made on: the
// first form's row on page 1, the next form's row on the pages after it,
// and the first form's place again where the next form has no marks.
class ShipMarkNextFormTest : public BodyTextEntriesTest, public testing::WithParamInterface<bool> {};

TEST_P(ShipMarkNextFormTest, MarksStartAtTheRowOfTheFormAPageIsMadeOn) {
  const bool nextHasMarks = GetParam();
  const auto form = [&](int no, const char* name, const ColumnValues& extra) {
    ColumnValues values{{"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(60.0)}};
    for (const auto& [key, value] : extra) values[key] = value;
    AddForm(no, name, values);
    AddEntry(no, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    AddField(no, 2, {{"HPos", Variant(30.0)}});
  };
  const auto marks = [&](int no, double top, double left) {
    AddEntry(no, 10305,
             {{"Attribute", Variant(std::string("S"))},
              {"VPos", Variant(top)},
              {"HPos", Variant(left)},
              {"PrintWidth", Variant(20.0)}});
  };
  form(1, "INV", {{"NextFormName", Variant(std::string("NXT"))}});
  marks(1, 100, 120);
  form(2, "NXT", {});
  if (nextHasMarks) marks(2, 110, 60);
  PutEntry(work, 10305, NumberedLines(30));
  for (int item = 1; item <= 40; ++item) AddItem(work, {std::to_string(item), "ITEM"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  // The first mark line of each page, as "VPos:HPos" in pixels.
  composer->Pages().Close();
  std::map<int, std::string> first;
  Table table("PrevTempView", composer->PageFolder());
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    if (table.FieldByName("CombineID").AsString() != "E10305-1" ||
        table.FieldByName("Type").AsString() != "A")
      continue;
    first.emplace(static_cast<int>(table.FieldByName("PageNo").AsInteger()),
                  table.FieldByName("VPos").AsString() + ":" + table.FieldByName("HPos").AsString());
  }
  ASSERT_TRUE(first.count(1) && first.count(2));
  // Pixels: 100 mm = 378, 110 mm = 416, 120 mm = 454, 60 mm = 227.
  EXPECT_EQ(first.at(1), "378:454");
  EXPECT_EQ(first.at(2), nextHasMarks ? "416:227" : "378:454");
}

INSTANTIATE_TEST_SUITE_P(NextFormWithAndWithoutMarks, ShipMarkNextFormTest, testing::Bool());

// The pages made on a next form place the entries continued in their box
// and those below the items by that form's rows; an entry the next form
// lacks is passed over.
TEST_F(BodyTextEntriesTest, EntriesTakeTheirPlacesFromTheNextFormsRows) {
  ItemForm(60, {{"NextFormName", Variant(std::string("NXT"))}});
  const auto overflow = [this](int form, double vpos, double hpos, double height) {
    AddEntry(form, 10301,
             {{"Attribute", Variant(std::string("N"))},
              {"VPos", Variant(vpos)},
              {"HPos", Variant(hpos)},
              {"PrintHeight", Variant(height)},
              {"LineHeight", Variant(5.0)}});
  };
  const auto following = [this](int form, int entryNo, const char* attribute, double hpos) {
    AddEntry(form, entryNo,
             {{"Attribute", Variant(std::string(attribute))},
              {"VDepend", Variant(true)},
              {"HPos", Variant(hpos)},
              {"LineHeight", Variant(5.0)}});
  };
  overflow(1, 20, 10, 10);
  following(1, 10302, "D", 10);
  following(1, 10303, "L", 10);
  PutEntry(work, 10301, NumberedLines(6));
  PutEntry(work, 10302, NumberedLines(15));
  PutEntry(work, 10303, NumberedLines(3));
  AddItem(work, {"1", "ONE"});
  AddForm(2, "NXT", {{"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(60.0)}});
  AddEntry(2, 1,
           {{"Attribute", Variant(std::string("B"))},
            {"Type", Variant(std::string("I"))},
            {"VPos", Variant(100.0)}});
  AddField(2, 2, {{"HPos", Variant(30.0)}});
  overflow(2, 40, 60, 15);
  following(2, 10302, "D", 50);
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 3);
  // 20 mm is 76 pixels, 40 mm 151, 10 mm 38, 50 mm 189, 60 mm 227.
  EXPECT_EQ(EntryRows(*composer, 10301, Rows::Placed),
            (std::map<int, std::vector<std::string>>{{1, {"76:38:L1", "94:38:L2"}},
                                                     {2, {"151:227:L3", "170:227:L4", "189:227:L5"}},
                                                     {3, {"151:227:L6"}}}));
  const auto below = EntryRows(*composer, 10302, Rows::Placed);
  ASSERT_EQ(below.size(), 2u);
  EXPECT_EQ(below.at(1).size(), 11u);
  EXPECT_EQ(below.at(2),
            (std::vector<std::string>{"378:189:L12", "397:189:L13", "416:189:L14", "435:189:L15"}));
  EXPECT_TRUE(EntryRows(*composer, 10303).empty());
}

// An underlined span that runs over a page break goes on underlined on the
// next page and ends at its closing marker.
TEST_F(BodyTextEntriesTest, AnUnderlinedSpanGoesOnOverThePageBreak) {
  const bool printUnderline = Global.PrintUnderLine;
  Global.PrintUnderLine = true;
  ItemForm(54);
  AddEntry(1, 10302,
           {{"Attribute", Variant(std::string("D"))},
            {"VDepend", Variant(true)},
            {"HPos", Variant(10.0)},
            {"LineHeight", Variant(5.0)},
            {"Underline", Variant(true)}});
  PutEntry(work, 10302, NumberedLines(8) + "\r\nL9 _OPEN\r\nL10\r\nL11\r\nEND_ L12\r\nL13");
  AddItem(work, {"1", "ONE"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  Global.PrintUnderLine = printUnderline;
  // A line underlined whole takes the underline of its font.
  auto pages = EntryRows(*composer, 10302, Rows::Underlined);
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_GE(pages.at(1).size(), 3u);
  EXPECT_EQ(std::vector<std::string>(pages.at(1).end() - 3, pages.at(1).end()),
            (std::vector<std::string>{"L9 OPEN", "   ____", "L10/u"}));
  EXPECT_EQ(pages.at(2), (std::vector<std::string>{"L11/u", "END L12", "___    ", "L13"}));
}

TEST_F(BodyTextEntriesTest, EntriesBelowTheItemsKeepTheirGroupsTogether) {
  struct Case {
    int AddBodyLineNo;
    std::vector<std::size_t> LinesPerPage;
  };
  // Room for ten lines below the item: two whole groups of four, the third
  // on the next page; two extra lines let all twelve stay.
  for (const Case& c : {Case{0, {8, 4}}, Case{2, {12}}}) {
    ItemForm(54, {{"AddBodyLineNo", Variant(static_cast<std::int64_t>(c.AddBodyLineNo))}});
    AddEntry(1, 10302,
             {{"Attribute", Variant(std::string("D"))},
              {"VDepend", Variant(true)},
              {"HPos", Variant(10.0)},
              {"LineHeight", Variant(5.0)}});
    std::string text;
    for (int group = 0; group < 3; ++group)
      for (int line = 1; line <= 4; ++line)
        text += std::string(text.empty() ? "" : "\r\n") + (line == 1 ? "~" : "") + "G" +
                std::to_string(group) + "-" + std::to_string(line);
    PutEntry(work, 10302, text);
    AddItem(work, {"1", "ONE"});
    auto composer = NewComposer({"INV"});
    ASSERT_TRUE(composer->ComposePages());
    std::vector<std::size_t> perPage;
    for (const auto& [page, rows] : EntryRows(*composer, 10302)) perPage.push_back(rows.size());
    EXPECT_EQ(perPage, c.LinesPerPage) << c.AddBodyLineNo;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

TEST_F(BodyTextEntriesTest, AnEntryInABodyShorterThanALineStillEnds) {
  ItemForm(0.5);
  AddEntry(1, 10302,
           {{"Attribute", Variant(std::string("D"))}, {"VDepend", Variant(true)}, {"HPos", Variant(10.0)}});
  PutEntry(work, 10302, NumberedLines(3));
  AddItem(work, {"1", "ONE"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_LE(composer->PageCount(), 4);
  std::size_t printed = 0;
  for (const auto& [page, rows] : EntryRows(*composer, 10302)) printed += rows.size();
  EXPECT_EQ(printed, 3u);
}

TEST_F(BodyTextEntriesTest, EntriesAfterTheBodyFollowTheEntriesBelowTheItems) {
  ItemForm(60);
  AddEntry(1, 10302,
           {{"Attribute", Variant(std::string("D"))},
            {"VDepend", Variant(true)},
            {"HPos", Variant(10.0)},
            {"LineHeight", Variant(5.0)}});
  AddEntry(1, 10303,
           {{"Attribute", Variant(std::string("L"))},
            {"VDepend", Variant(true)},
            {"HPos", Variant(10.0)},
            {"LineHeight", Variant(5.0)}});
  PutEntry(work, 10302, NumberedLines(2));
  PutEntry(work, 10303, NumberedLines(15));
  AddItem(work, {"1", "ONE"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  // Twelve body lines: the item, the two lines below it, nine lines after
  // them; the other six on the next page.
  EXPECT_EQ(EntryRows(*composer, 10302).at(1).size(), 2u);
  const auto after = EntryRows(*composer, 10303);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after.at(1).size(), 9u);
  EXPECT_EQ(after.at(1).front(), "L1");
  EXPECT_EQ(after.at(2).size(), 6u);
  EXPECT_EQ(after.at(2).front(), "L10");
  EXPECT_EQ(composer->PageCount(), 2);
}

TEST_F(BodyTextEntriesTest, MarksAfterTheBodyFillColumns) {
  struct Case {
    const char* Attribute;
    std::map<std::string, std::size_t> Expected;  // "page:column" to lines
  };
  // Twenty lines in groups of four, room for eleven lines below the item,
  // four columns across the free width. "M": two whole groups a column
  // (three would leave the last column too short); "m": rows one group
  // high across the columns.
  const std::vector<Case> cases = {
      {"M", {{"1:E10304-1", 8}, {"1:E10304-2", 8}, {"1:E10304-3", 4}}},
      {"m", {{"1:E10304-1", 8}, {"1:E10304-2", 4}, {"1:E10304-3", 4}, {"1:E10304-4", 4}}},
  };
  for (const Case& c : cases) {
    ItemForm(60);
    AddEntry(1, 10304,
             {{"Attribute", Variant(std::string(c.Attribute))},
              {"VDepend", Variant(true)},
              {"HPos", Variant(150.0)},
              {"LineHeight", Variant(5.0)}});
    std::string text;
    for (int i = 1; i <= 20; ++i)
      text += std::string(i > 1 ? "\r\n" : "") + (i % 4 == 1 ? "~" : "") + "MARK" + std::to_string(i % 10);
    PutEntry(work, 10304, text);
    AddItem(work, {"1", "ONE"});
    auto composer = NewComposer({"INV"});
    ASSERT_TRUE(composer->ComposePages());
    composer->Pages().Close();
    std::map<std::string, std::size_t> placed;
    Table table("PrevTempView", composer->PageFolder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      const std::string origin = table.FieldByName("CombineID").AsString();
      if (origin.rfind("E10304", 0) == 0) ++placed[table.FieldByName("PageNo").AsString() + ":" + origin];
    }
    table.Close();
    EXPECT_EQ(placed, c.Expected) << c.Attribute;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

TEST_F(BodyTextEntriesTest, EntriesAfterTheBodyRoundTheirFreeLines) {
  // Eleven and a half lines of room below the one item: each kind takes
  // twelve lines on page 1 (the marks in one column).
  for (const char* attribute : {"D", "M"}) {
    ItemForm(62.5);
    const bool marks = std::string(attribute) == "M";
    AddEntry(1, 10304,
             {{"Attribute", Variant(std::string(attribute))},
              {"VDepend", Variant(true)},
              {"HPos", Variant(150.0)},
              {"PrintWidth", Variant(marks ? 1.0 : 0.0)},
              {"LineHeight", Variant(5.0)}});
    PutEntry(work, 10304, NumberedLines(20));
    AddItem(work, {"1", "ONE"});
    auto composer = NewComposer({"INV"});
    ASSERT_TRUE(composer->ComposePages());
    composer->Pages().Close();
    std::size_t firstPage = 0;
    Table table("PrevTempView", composer->PageFolder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      if (table.FieldByName("CombineID").AsString().rfind("E10304", 0) == 0 &&
          table.FieldByName("PageNo").AsInteger() == 1)
        ++firstPage;
    }
    table.Close();
    EXPECT_EQ(firstPage, 12u) << attribute;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

// The rows of an entry's columns ("E", its number and "-column") by page
// and column, with the first line of each.
std::map<std::string, std::pair<std::size_t, std::string>> EntryColumns(FormPageComposer& composer,
                                                                        int entryNo) {
  composer.Pages().Close();
  std::map<std::string, std::pair<std::size_t, std::string>> placed;
  Table table("PrevTempView", composer.PageFolder());
  table.Open();
  const std::string prefix = "E" + std::to_string(entryNo);
  for (table.First(); !table.Eof(); table.Next()) {
    const std::string origin = table.FieldByName("CombineID").AsString();
    if (origin.rfind(prefix, 0) != 0) continue;
    auto& [count, first] =
        placed[table.FieldByName("PageNo").AsString() + ":" + origin.substr(prefix.size())];
    if (count++ == 0) first = table.FieldByName("Data").AsString();
  }
  return placed;
}

TEST_F(BodyTextEntriesTest, ShipMarksSpreadIntoColumnsBelowAFinishedBody) {
  struct Case {
    const char* Attribute;
    std::map<std::string, std::pair<std::size_t, std::string>> Expected;
  };
  // Thirty marks at the body top beside the one item, the body's bottom
  // twelve lines down. "S" (four columns across the free width): the first
  // column down to the bottom, the others from a line below the item; "s"
  // (three columns, the group markers measured as wrapped): the two lines
  // beside the item, then five rows of two-line groups across the columns.
  const std::vector<Case> cases = {
      {"S", {{"1:-1", {12, "MARK01"}}, {"1:-2", {10, "MARK13"}}, {"1:-3", {8, "MARK23"}}}},
      {"s", {{"1:-1", {12, "MARK01"}}, {"1:-2", {10, "MARK05"}}, {"1:-3", {8, "MARK07"}}}},
  };
  for (const Case& c : cases) {
    ItemForm(60);
    AddEntry(1, 10305,
             {{"Attribute", Variant(std::string(c.Attribute))},
              {"VPos", Variant(100.0)},
              {"HPos", Variant(150.0)},
              {"PrintWidth", Variant(0.0)},
              {"LineHeight", Variant(5.0)}});
    std::string text;
    const bool grouped = std::string(c.Attribute) == "s";
    for (int i = 1; i <= 30; ++i)
      text += std::string(i > 1 ? "\r\n" : "") + (grouped && i % 2 == 1 ? "~" : "") +
              (i < 10 ? "MARK0" : "MARK") + std::to_string(i);
    PutEntry(work, 10305, text);
    AddItem(work, {"1", "ONE"});
    auto composer = NewComposer({"INV"});
    ASSERT_TRUE(composer->ComposePages());
    EXPECT_EQ(EntryColumns(*composer, 10305), c.Expected) << c.Attribute;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

TEST_F(BodyTextEntriesTest, OverLongEntriesFillTheirBoxOrFollowTheBody) {
  struct Case {
    const char* Attribute;
    std::map<std::string, std::pair<std::size_t, std::string>> Expected;
  };
  // Twelve long lines, a box of four: "P" fills the box and prints the rest
  // after the body, "p" not before page 2; "A" leaves the hint in the box
  // and prints all after the body, "a" from page 2 on. After the body the
  // note without its hint heads the entry.
  const std::vector<Case> cases = {
      {"P", {{"1:-1", {12, "LINE01"}}, {"1:", {1, "ATTACHED"}}}},
      {"p", {{"1:-1", {4, "LINE01"}}, {"2:", {1, "ATTACHED"}}, {"2:-1", {8, "LINE05"}}}},
      {"A", {{"1:-1", {13, "SEE BELOW"}}, {"1:", {1, "ATTACHED"}}}},
      {"a", {{"1:-1", {1, "SEE BELOW"}}, {"2:", {1, "ATTACHED"}}, {"2:-1", {12, "LINE01"}}}},
  };
  for (const Case& c : cases) {
    ItemForm(80);
    AddEntry(1, 10306,
             {{"Attribute", Variant(std::string(c.Attribute))},
              {"VPos", Variant(20.0)},
              {"HPos", Variant(120.0)},
              {"PrintWidth", Variant(150.0)},
              {"PrintHeight", Variant(20.0)},
              {"LineHeight", Variant(5.0)},
              {"Note", Variant("提示[SEE BELOW]ATTACHED"_b5)}});
    std::string text;
    for (int i = 1; i <= 12; ++i)
      text += std::string(i > 1 ? "\r\n" : "") + (i < 10 ? "LINE0" : "LINE") + std::to_string(i) +
              std::string(34, 'X');
    PutEntry(work, 10306, text);
    AddItem(work, {"1", "ONE"});
    auto composer = NewComposer({"INV"});
    ASSERT_TRUE(composer->ComposePages());
    auto placed = EntryColumns(*composer, 10306);
    for (auto& [key, rows] : placed) rows.second = rows.second.substr(0, rows.second.find('X'));
    EXPECT_EQ(placed, c.Expected) << c.Attribute;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

TEST_F(BodyTextEntriesTest, OverLongContainerAndOtherItemEntriesPrintTheirBuiltLines) {
  struct Case {
    const char* Name;
    int EntryNo;
    std::string Text;
    std::vector<std::string> Expected;
  };
  Global.Roles.EZ[26] = 10310;
  Global.Roles.EZ[64] = 10311;
  Global.Roles.EZ[41] = 10312;
  Global.Roles.EY[90] = 10320;
  Global.Roles.EY[27] = 10326;
  PutEntry(work, 10310, "Y");
  PutEntry(work, 10311, "N");
  PutEntry(work, 10326, "G2");
  PutEntry(work, 16112, "REASON");
  const std::vector<Case> cases = {
      {"containers", 10312, "ABCU1234567 20 GP X1 SEAL9 OTHER", {"ABCU1234567 20 GP X1OTHER"}},
      {"other items", 10320, "OTHER", {"OTHER", "內銷補稅原因：REASON"_b5}},
  };
  for (const Case& c : cases) {
    ItemForm(80);
    AddEntry(1, c.EntryNo,
             {{"Attribute", Variant(std::string("P"))},
              {"VPos", Variant(20.0)},
              {"HPos", Variant(120.0)},
              {"PrintWidth", Variant(150.0)},
              {"PrintHeight", Variant(20.0)},
              {"LineHeight", Variant(5.0)}});
    PutEntry(work, c.EntryNo, c.Text);
    AddItem(work, {"1", "ONE"});
    auto composer = NewComposer({"INV"});
    ASSERT_TRUE(composer->ComposePages());
    composer->Pages().Close();
    std::vector<std::string> printed;
    Table table("PrevTempView", composer->PageFolder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      if (table.FieldByName("CombineID").AsString().rfind("E" + std::to_string(c.EntryNo), 0) == 0)
        printed.push_back(table.FieldByName("Data").AsString());
    }
    table.Close();
    EXPECT_EQ(printed, c.Expected) << c.Name;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

TEST_F(BodyTextEntriesTest, MarksAndEntriesAfterTheBodyWaitForShipMarksAndOverLongEntries) {
  ItemForm(60);
  const auto entry = [](const char* attribute, double vpos, double printHeight) {
    return ColumnValues{{"Attribute", Variant(std::string(attribute))},
                        {"VDepend", Variant(true)},
                        {"VPos", Variant(vpos)},
                        {"HPos", Variant(150.0)},
                        {"PrintWidth", Variant(0.0)},
                        {"PrintHeight", Variant(printHeight)},
                        {"LineHeight", Variant(5.0)}};
  };
  AddEntry(1, 10305, entry("S", 100, 0));
  AddEntry(1, 10304, entry("M", 0, 0));
  AddEntry(1, 10306, entry("P", 20, 10));
  AddEntry(1, 10303, entry("L", 0, 0));
  PutEntry(work, 10305, NumberedLines(3));
  PutEntry(work, 10304, NumberedLines(2));
  PutEntry(work, 10306, NumberedLines(5));
  PutEntry(work, 10303, NumberedLines(2));
  AddItem(work, {"1", "ONE"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  std::map<int, std::size_t> printed;
  for (int entryNo : {10303, 10304, 10305, 10306})
    for (const auto& [key, rows] : EntryColumns(*composer, entryNo)) printed[entryNo] += rows.first;
  const std::map<int, std::size_t> expected{{10303, 2}, {10304, 2}, {10305, 3}, {10306, 5}};
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(composer->PageCount(), 1);
}

TEST_F(BodyTextEntriesTest, ShipMarksPlacedBelowTheBodyStartAtTheBodyTop) {
  // The entry's place lies below the body's last line: the marks start at
  // the body top beside the item, and the marks after them follow on the
  // same page.
  ItemForm(60);
  AddEntry(
      1, 10305,
      {{"Attribute", Variant(std::string("S"))}, {"VPos", Variant(170.0)}, {"LineHeight", Variant(5.0)}});
  AddEntry(1, 10304,
           {{"Attribute", Variant(std::string("M"))}, {"VDepend", Variant(true)}, {"HPos", Variant(10.0)}});
  PutEntry(work, 10305, NumberedLines(3));
  PutEntry(work, 10304, NumberedLines(2));
  AddItem(work, {"1", "ONE"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 1);
  composer->Pages().Close();
  std::vector<std::string> shipMarks;
  Table table("PrevTempView", composer->PageFolder());
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    if (table.FieldByName("CombineID").AsString().rfind("E10305", 0) == 0)
      shipMarks.push_back(table.FieldByName("VPos").AsString() + ":" + table.FieldByName("Data").AsString());
  }
  table.Close();
  // 100 mm is 378 pixels, five millimetres 19.
  EXPECT_EQ(shipMarks, (std::vector<std::string>{"378:L1", "397:L2", "416:L3"}));
  std::size_t marks = 0;
  for (const auto& [key, rows] : EntryColumns(*composer, 10304)) marks += rows.first;
  EXPECT_EQ(marks, 2u);
}

}  // namespace
}  // namespace vyr
