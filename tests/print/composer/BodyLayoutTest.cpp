#include <gtest/gtest.h>

#include <map>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/db/WorkTableHelpers.h"
#include "common/printing/PageCounts.h"
#include "common/printing/PrintUnits.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/ComposerService.h"
#include "print/composer/FormComposition.h"

namespace vyr {
namespace {

using namespace literals;
using test::ColumnValues;

class BodyLayoutTest : public test::ComposerTest {
 protected:
  // An item form with its body at 100 mm in five-millimetre lines.
  void ItemForm(const ColumnValues& columns, double bodyTop = 100) {
    ColumnValues values{{"LineHeight", Variant(5.0)}};
    for (const auto& [key, value] : columns) values[key] = value;
    AddForm(1, "INV", values);
    AddEntry(1, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(bodyTop)}});
    AddField(1, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
    AddField(1, 2, {{"HPos", Variant(30.0)}, {"PrintWidth", Variant(0.0)}});
  }
  void Items(int count) {
    for (int i = 1; i <= count; ++i) AddItem(work, {std::to_string(i), "GOODS" + std::to_string(i)});
  }
  // Rows of the page table whose CombineID begins with origin, each as its
  // fields joined by ":".
  std::vector<std::string> RowsOf(FormPageComposer& composer, const std::string& origin,
                                  const std::vector<const char*>& fields) {
    composer.Pages().Close();
    std::vector<std::string> rows;
    Table table("PrevTempView", composer.PageFolder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      if (table.FieldByName("CombineID").AsString().rfind(origin, 0) != 0) continue;
      std::string row;
      for (const char* field : fields) row += (row.empty() ? "" : ":") + table.FieldByName(field).AsString();
      rows.push_back(row);
    }
    return rows;
  }
  // "page:VPos:HPos:data" of the body fields' rows.
  std::vector<std::string> BodyRows(FormPageComposer& composer) {
    return RowsOf(composer, "I", {"PageNo", "VPos", "HPos", "Data"});
  }
  std::vector<std::string> Continued(FormPageComposer& composer) {
    return RowsOf(composer, "Continue", {"PageNo", "Data"});
  }
};

TEST_F(BodyLayoutTest, BodyHeightIsLimitedByThePaperAndTheContinuationLine) {
  struct Case {
    bool Continued;
    double Expected;
  };
  for (const Case& c : {Case{false, 42}, Case{true, 42 - 25.4 / 6}}) {
    AddForm(1, "INV", {{"BodyHeight", Variant(60.0)}, {"Continued", Variant(c.Continued)}});
    AddEntry(1, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(250.0)}});
    auto composer = NewComposer({"INV"});
    ASSERT_TRUE(composer->ComposePages());
    composer->Pages().Close();
    Table table("PrevTempView", composer->PageFolder());
    table.Open();
    table.First();
    // The description row holds the body's bottom in pixels.
    EXPECT_EQ(table.FieldByName("FontStyle").AsInteger(), MMToPixels(250 + c.Expected));
    table.Close();
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
  }
}

TEST_F(BodyLayoutTest, RowsFillTheBodyAndTheLastRowsMayOverrunIt) {
  // 100 + 9 + 1 mm leaves room for lines at 100 and 105 only.
  ItemForm({{"BodyHeight", Variant(9.0)}, {"AddItemLineNo", Variant(static_cast<std::int64_t>(2))}});
  Items(4);
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  // Rows 3 and 4 are the last two: they print below the body of page 1.
  EXPECT_EQ(composer->PageCount(), 1);
  EXPECT_EQ(BodyRows(*composer).size(), 8u);
  AddItem(work, {"5", "GOODS5"});
  auto more = NewComposer({"INV"});
  ASSERT_TRUE(more->ComposePages());
  EXPECT_EQ(more->PageCount(), 2);
}

TEST_F(BodyLayoutTest, AnItemThatWouldRunOffThePageStartsTheNextOne) {
  ItemForm({{"BodyHeight", Variant(9.0)}, {"ToNext", Variant(true)}});
  AddItem(work, {"1", "ONE"});
  AddItem(work, {"2", "TWO"});
  AddItem(work, {"", "TWO MORE"});
  AddItem(work, {"", "TWO LAST"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  // Item 2 does not fit under item 1; at the top of page 2, longer than the
  // body, it is laid out all the same.
  EXPECT_EQ(PageTexts(*composer, 1), (std::vector<std::string>{"1", "ONE"}));
  EXPECT_EQ(PageTexts(*composer, 2), (std::vector<std::string>{"2", "TWO", "TWO MORE"}));
  EXPECT_EQ(PageTexts(*composer, 3), (std::vector<std::string>{"TWO LAST"}));
}

TEST_F(BodyLayoutTest, SpaceLinesAndDittoMarks) {
  ItemForm({{"BodyHeight", Variant(60.0)}, {"SpaceLine", Variant(true)}});
  AddField(1, 12,
           {{"HPos", Variant(80.0)}, {"Attribute", Variant(std::string("S"))}, {"PrintWidth", Variant(0.0)}});
  AddItem(work, {"B", "HEADING"});
  AddItem(work, {"1", "ONE", "SAME"});
  AddItem(work, {"2", "TWO", "SAME"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  const std::vector<std::string> rows = BodyRows(*composer);
  // 100 mm is 378 pixels, a line 19: the heading, no space before item 1,
  // one line between items 1 and 2; item 2's equal value is a ditto mark
  // centred in the amount's ten places.
  EXPECT_EQ(rows,
            (std::vector<std::string>{"1:378:113:HEADING", "1:397:38:1", "1:397:113:ONE", "1:397:302:SAME",
                                      "1:435:38:2", "1:435:113:TWO", "1:435:302:    \"     "}));
}

// Amounts stand right-aligned in their ten places; in a column of 18 mm,
// room for eight, they print with their decimals, the total too.
TEST_F(BodyLayoutTest, AmountsInANarrowColumnKeepTheirDecimals) {
  ItemForm({{"BodyHeight", Variant(60.0)}, {"PrintTotal", Variant(true)}});
  AddField(1, 12,
           {{"HPos", Variant(80.0)},
            {"PrintWidth", Variant(18.0)},
            {"WidthUnit", Variant(static_cast<std::int64_t>(2))}});
  AddItem(work, {"1", "BOLTS", "  2,500.00"});
  AddItem(work, {"2", "NUTS", "    675.00"});
  AddItem(work, {"T", "", "  3,175.00"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  // The amount is field 12 of the fourth form row.
  EXPECT_EQ(RowsOf(*composer, "I124", {"Data"}),
            (std::vector<std::string>{"2,500.00", "  675.00", "3,175.00"}));
}

TEST_F(BodyLayoutTest, TheFirstItemAfterAPageBreakPrintsItsDittoValueInFull) {
  ItemForm({{"BodyHeight", Variant(9.0)}});
  AddField(1, 12,
           {{"HPos", Variant(80.0)}, {"Attribute", Variant(std::string("S"))}, {"PrintWidth", Variant(0.0)}});
  for (const char* item : {"1", "2", "3"}) AddItem(work, {item, std::string("GOODS") + item, "SAME"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  // Item 2 repeats item 1's value as a ditto mark; item 3, first on page 2,
  // prints it in full.
  EXPECT_EQ(BodyRows(*composer),
            (std::vector<std::string>{"1:378:38:1", "1:378:113:GOODS1", "1:378:302:SAME", "1:397:38:2",
                                      "1:397:113:GOODS2", "1:397:302:    \"     ", "2:378:38:3",
                                      "2:378:113:GOODS3", "2:378:302:SAME"}));
}

// A ditto mark stands only for an item whose rows all repeat the item
// before it; its continuation rows are then left blank.
TEST_F(BodyLayoutTest, DittoMarksCompareEveryRowOfAnItem) {
  ItemForm({{"BodyHeight", Variant(60.0)}});
  AddField(1, 12,
           {{"HPos", Variant(80.0)}, {"Attribute", Variant(std::string("S"))}, {"PrintWidth", Variant(0.0)}});
  for (const std::vector<std::string>& row :
       std::vector<std::vector<std::string>>{{"1", "ONE", "COTTON"},
                                             {"", "", "SHIRT"},
                                             {"2", "TWO", "COTTON"},  // same first row, another continuation
                                             {"", "", "PANTS"},
                                             {"3", "THREE", "COTTON"},  // repeats item 2 in full
                                             {"", "", "PANTS"},
                                             {"4", "FOUR", "COTTON"}})  // one row less than item 3
    AddItem(work, row);
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  std::vector<std::string> dittoField;
  for (const std::string& row : BodyRows(*composer))
    if (row.find(":302:") != std::string::npos) dittoField.push_back(row);
  // Item 3's blank continuation row takes no line: item 4 follows it
  // directly.
  EXPECT_EQ(dittoField,
            (std::vector<std::string>{"1:378:302:COTTON", "1:397:302:SHIRT", "1:416:302:COTTON",
                                      "1:435:302:PANTS", "1:454:302:    \"     ", "1:472:302:COTTON"}));
}

TEST_F(BodyLayoutTest, AnEmptyRowWithoutRoomStartsTheNextPage) {
  // Lines at 100 and 105 mm only; nothing may overrun the body.
  ItemForm({{"BodyHeight", Variant(9.0)}});
  AddItem(work, {"1", "ONE"});
  AddItem(work, {"2", "TWO"});
  AddItem(work, {"", ""});
  AddItem(work, {"3", "THREE"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  // The empty row takes the first line of page 2, item 3 the second.
  EXPECT_EQ(BodyRows(*composer),
            (std::vector<std::string>{"1:378:38:1", "1:378:113:ONE", "1:397:38:2", "1:397:113:TWO",
                                      "2:397:38:3", "2:397:113:THREE"}));
}

TEST_F(BodyLayoutTest, TheDeclarationFormsThatAskForItWriteEachItemsPage) {
  // A declaration item fits when it ends above the limit (100 + 10 + 1 mm):
  // two one-line items a page.
  ItemForm({{"FormName", Variant(std::string("N5203T"))},
            {"BodyPrintMode", Variant(std::string("D"))},
            {"BodyHeight", Variant(10.0)}});
  FindDatabase(work)->AddColumns("Item", {{"F134", FieldKind::String, 4, false}});
  for (const char* item : {"   1", "   2", "   3"}) AddItem(work, {item, "GOODS"});
  auto composer = NewComposer({"N5203T"});
  ASSERT_TRUE(composer->ComposePages());
  Table items("Item", work);
  items.Open();
  ASSERT_EQ(items.FieldByName("F134").Size(), 4);
  std::vector<std::string> pages;
  for (items.First(); !items.Eof(); items.Next()) pages.push_back(items.FieldByName("F134").AsString());
  EXPECT_EQ(pages, (std::vector<std::string>{"   1", "   1", "   2"}));
}

TEST_F(BodyLayoutTest, ItemPagesGoIntoTheDataFileAlsoWhenItIsOpenInTheEditors) {
  // The work folder that took the item pages is saved into its data file,
  // which then also holds a header value set in the work folder. A file
  // open in the editors gets the item pages only: the user's other unsaved
  // edits wait for the user's save.
  ItemForm({{"FormName", Variant(std::string("N5203T"))},
            {"BodyPrintMode", Variant(std::string("D"))},
            {"BodyHeight", Variant(10.0)}});
  {
    Table cb22("CB22", master);
    cb22.Open();
    cb22.Append();
    cb22.FieldByName("Type").SetAsString("I");
    cb22.FieldByName("FieldNo").SetAsInteger(134);
    cb22.FieldByName("FieldName").SetAsString("PAGE");
    cb22.FieldByName("FieldLength").SetAsInteger(4);
    cb22.Post();
  }
  constexpr int kNoteEntry = 10200;
  const auto pagesOf = [](const std::string& folder) {
    Table items("Item", folder);
    items.Open();
    std::vector<std::string> pages;
    for (items.First(); !items.Eof(); items.Next()) pages.push_back(items.FieldByName("F134").AsString());
    return pages;
  };
  const std::vector<std::string> expected{"   1", "   1", "   2"};
  const struct {
    const char* what;
    bool open;
    std::string declNoOnDisk;
    std::vector<std::string> pagesOnDisk;
    std::string noteOnDisk;
  } cases[] = {
      {"closed", false, "AA  1234567890", expected, "IN THE WORK FOLDER"},
      {"open", true, "AA  1234567890", expected, ""},
      {"open, now another declaration", true, "BB  1234567890", {"", "", ""}, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = NewWorkingSet("source" + std::to_string(++n));
    PutEntry(source, test::kDeclNoEntry, "AA  1234567890");
    for (const char* item : {"   1", "   2", "   3"}) AddItem(source, {item, "GOODS"});
    const std::string path = Folder() + "FILE" + std::to_string(n) + ".DBD";
    ASSERT_TRUE(WriteDataFile(source, path));
    ASSERT_TRUE(LoadDBDToWorkFolder(path, work));
    if (c.declNoOnDisk != "AA  1234567890") {
      PutEntry(source, test::kDeclNoEntry, c.declNoOnDisk);
      ASSERT_TRUE(WriteDataFile(source, path));
    }
    PutEntry(work, kNoteEntry, "IN THE WORK FOLDER");
    if (c.open) SetCurrentDBDFile(path);
    auto composer = NewComposer({"N5203T"});
    ASSERT_TRUE(composer->ComposePages());
    EXPECT_EQ(pagesOf(work), expected);
    const std::string saved = NewWorkingSet("saved" + std::to_string(n));
    ASSERT_TRUE(ReadDBDToFolder(path, saved, false, false));
    EXPECT_EQ(pagesOf(saved), c.pagesOnDisk);
    EXPECT_EQ(EntryText(saved, kNoteEntry), c.noteOnDisk);
    EXPECT_EQ(EntryText(work, kNoteEntry), "IN THE WORK FOLDER");
  }
  // Forms that write no item pages save nothing.
  const std::string path = Folder() + "PLAIN.DBD";
  ASSERT_TRUE(WriteDataFile(NewWorkingSet("plain"), path));
  ASSERT_TRUE(LoadDBDToWorkFolder(path, work));
  PutEntry(work, kNoteEntry, "IN THE WORK FOLDER");
  AddForm(2, "INV2", {{"LineHeight", Variant(5.0)}});
  ASSERT_TRUE(NewComposer({"INV2"})->ComposePages());
  const std::string saved = NewWorkingSet("plain-saved");
  ASSERT_TRUE(ReadDBDToFolder(path, saved, false, false));
  EXPECT_EQ(EntryText(saved, kNoteEntry), "");
}

TEST_F(BodyLayoutTest, AFixedTextOnANumberPrintsBesideQuantitiesWithUnits) {
  ItemForm({});
  AddField(1, 20,
           {{"HPos", Variant(60.0)},
            {"PrintWidth", Variant(0.0)},
            {"Attribute", Variant(std::string("F"))},
            {"FieldName", Variant(std::string("TXT"))},
            {"Condition", Variant(std::string("4"))},
            {"FixField", Variant(static_cast<std::int64_t>(12))}});
  const std::vector<std::pair<std::string, bool>> cases = {
      {"10", true}, {"10 PCS", true}, {"PCS 5", true}, {"1,000 KGM", true}, {"0 PCS", false}, {"", false}};
  int item = 0;
  for (const auto& [quantity, printed] : cases) AddItem(work, {std::to_string(++item), "GOODS", quantity});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  std::vector<std::string> expected;
  item = 0;
  for (const auto& [quantity, printed] : cases) {
    ++item;
    if (printed) expected.push_back(std::to_string(item));
  }
  std::vector<std::string> withText;
  for (int page = 1; page <= composer->PageCount(); ++page) {
    const std::vector<std::string> texts = PageTexts(*composer, page);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] == "TXT") withText.push_back(texts[i - 2]);
    }
  }
  EXPECT_EQ(withText, expected);
}

// A fixed text that tests a field the print data does not have prints
// nothing; one printed on every row needs no field.
TEST_F(BodyLayoutTest, AFixedTextTestingAMissingFieldPrintsNothing) {
  ItemForm({});
  const std::pair<const char*, const char*> fixed[] = {{"1", "EVERY"}, {"2", "BLANK"}, {"3", "FILLED"}};
  int fieldNo = 20;
  for (const auto& [condition, text] : fixed) {
    AddField(1, fieldNo,
             {{"HPos", Variant(60.0 + 20 * (fieldNo - 20))},
              {"PrintWidth", Variant(0.0)},
              {"Attribute", Variant(std::string("F"))},
              {"FieldName", Variant(std::string(text))},
              {"Condition", Variant(std::string(condition))},
              {"FixField", Variant(static_cast<std::int64_t>(0))}});
    ++fieldNo;
  }
  AddItem(work, {"1", "GOODS", "10"});
  AddItem(work, {"2", "GOODS", ""});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  std::map<std::string, int> printed;
  for (int page = 1; page <= composer->PageCount(); ++page) {
    for (const std::string& text : PageTexts(*composer, page)) {
      if (text == "EVERY" || text == "BLANK" || text == "FILLED") ++printed[text];
    }
  }
  EXPECT_EQ(printed, (std::map<std::string, int>{{"EVERY", 2}}));
}

TEST_F(BodyLayoutTest, HeadersAndFootersFollowTheFormsTitleAndTailerTypes) {
  struct Case {
    std::string TitleType, TailerType;
    int Items;
    std::vector<std::string> Pages;  // "page:HEAD|FOOT" present
  };
  const Case cases[] = {
      {"2", "L", 5, {"1:H", "2:", "3:F"}},
      {"1", "F", 3, {"1:HF", "2:H"}},
      {"1", "", 3, {"1:H", "2:H"}},
      {"1", "", 1, {"1:HF"}},
  };
  for (const Case& c : cases) {
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
    ItemForm({{"BodyHeight", Variant(9.0)},
              {"TitleType", Variant(c.TitleType)},
              {"TailerType", Variant(c.TailerType)}});
    AddEntry(1, 10301, {{"VPos", Variant(10.0)}});
    AddEntry(1, 10302, {{"VPos", Variant(280.0)}, {"Attribute", Variant(std::string("T"))}});
    PutEntry(work, 10301, "HEAD");
    PutEntry(work, 10302, "FOOT");
    Items(c.Items);
    auto composer = NewComposer({"INV"});
    ASSERT_TRUE(composer->ComposePages());
    std::vector<std::string> pages;
    for (int page = 1; page <= composer->PageCount(); ++page) {
      const auto texts = PageTexts(*composer, page);
      const bool head = std::find(texts.begin(), texts.end(), "HEAD") != texts.end();
      const bool foot = std::find(texts.begin(), texts.end(), "FOOT") != texts.end();
      pages.push_back(std::to_string(page) + ":" + (head ? "H" : "") + (foot ? "F" : ""));
    }
    EXPECT_EQ(pages, c.Pages) << c.TitleType << c.TailerType << c.Items;
  }
}

TEST_F(BodyLayoutTest, ABodyTooShortForALineStillTakesARowAPage) {
  ItemForm({{"BodyHeight", Variant(0.5)}, {"FormHeight", Variant(106.0)}});
  Items(3);
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 3);
}

TEST_F(BodyLayoutTest, AVehicleCertificateRunsItsGoodsLinesOverPagesOneCarAfterAnother) {
  // The car number's font line (5.82 mm) sets the step: two lines a page.
  // The first car's three lines take two pages, the second car starts a
  // page of its own; each ends with the blank mark where a line has room.
  ItemForm({{"BodyHeight", Variant(12.0)}, {"BodyPrintMode", Variant(std::string("5"))}});
  Global.Roles.IV[15] = "F12";  // the body numbers
  AddItem(work, {"1", "TOYOTA"});
  AddItem(work, {"", "COROLLA"});
  AddItem(work, {"", "ABC1", "ABC1"});
  AddItem(work, {"2", "XYZ9", "XYZ9"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 3);
  EXPECT_EQ(
      BodyRows(*composer),
      (std::vector<std::string>{"1:0:38:1", "1:378:113:TOYOTA", "1:400:113:COROLLA", "2:0:38:1",
                                "2:378:113:            ABC1", "2:400:113:    *** 以下空白 ***"_b5, "3:0:38:2",
                                "3:378:113:            XYZ9", "3:400:113:    *** 以下空白 ***"_b5}));
}

TEST_F(BodyLayoutTest, AVehicleCertificateWithoutCarsHasNoPages) {
  ItemForm({{"BodyPrintMode", Variant(std::string("5"))}});
  AddItem(work, {"B", "HEADING"});
  auto composer = NewComposer({"INV"});
  EXPECT_FALSE(composer->ComposePages());
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"沒有車輛車身號碼"});
  EXPECT_TRUE(BodyRows(*composer).empty());
}

TEST_F(BodyLayoutTest, TenRowsInThreeColumnsTakeFourFourAndTwo) {
  ItemForm({{"BodyHeight", Variant(60.0)},
            {"BodyPrintMode", Variant(std::string("G"))},
            {"FormWidth", Variant(213.0)}});
  Items(10);
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  std::map<int, int> perColumn;
  for (const std::string& row : BodyRows(*composer)) {
    const int h = std::stoi(row.substr(row.find(':', 2) + 1));
    if (row.find("GOODS") != std::string::npos) ++perColumn[h];
  }
  // Columns 70 mm wide: the names at 30, 100 and 170 mm.
  EXPECT_EQ(perColumn, (std::map<int, int>{{MMToPixels(30), 4}, {MMToPixels(100), 4}, {MMToPixels(170), 2}}));
}

TEST_F(BodyLayoutTest, TheContinuationLineCarriesPageNumbersAndTheTotal) {
  // The body loses a line to the continuation line: two rows a page.
  ItemForm({{"BodyHeight", Variant(13.3)}, {"Continued", Variant(true)}});
  AddEntry(1, test::kContinueEntry,
           {{"Type", Variant(std::string("C"))},
            {"Attribute", Variant(std::string(""))},
            {"Note", Variant(std::string("Total #t pages, page #n (!)"))},
            {"HPos", Variant(20.0)}});
  Items(5);
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(Continued(*composer),
            (std::vector<std::string>{"1:Total 3 pages, page 1 ", "2:Total 3 pages, page 2 ",
                                      "3:Total 3 pages, page 3 "}));
}

TEST_F(BodyLayoutTest, TheDefaultContinuationLineIsCentredBelowTheBody) {
  ItemForm({{"BodyHeight", Variant(13.3)}, {"Continued", Variant(true)}});
  Items(3);
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(Continued(*composer), std::vector<std::string>{"1: Page No : 1  << to be continued >> "});
}

TEST_F(BodyLayoutTest, PageCountsOfOtherSubsystemsComeFromAComposerWithoutAWindow) {
  InstallFormPageComposer(nullptr, nullptr);
  Global.Roles.AF[0] = 1;
  ItemForm({{"BodyHeight", Variant(9.0)}});
  Items(3);
  std::string pages;
  ComputeTotalPages("A", work, Folder() + "A.DBD", 1, pages);
  EXPECT_EQ(pages, "2");
  EXPECT_FALSE(RenderDataFileToPdf(Folder() + "A.DBD", Folder() + "A.pdf", {"INV"}));
  InstallPageComposerFactory(nullptr);
}

}  // namespace
}  // namespace vyr
