/*
 * Checks how one form is composed from the entries and goods of a work folder, and how the page
 * count found on the way gets back into the data file. Some tests run the whole composer and read
 * the printed texts, the stored file and the questions put to the user. Others open a
 * FormComposition by hand and call single steps, setting the members those steps read. The
 * page-count tests first write a data file and load it into the work folder, because they compare
 * the two afterwards. Global settings and roles steer much of the behaviour and are set before
 * composing.
 */
#include "print/composer/FormComposition.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/db/WorkTableHelpers.h"
#include "common/printing/PageCounts.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/ComposerService.h"
#include "print/composer/FormPageComposer.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::ColumnValues;

// An entry that has nothing to do with the page count, used to carry an edit that must not reach
// the file.
constexpr int kNameEntry = 10200;

// Holds two ways into the code under test: ItemForm with LoadDataFile prepares a complete run, and
// OpenForm prepares a composition whose steps are called one by one.
class FormCompositionTest : public test::ComposerTest {
 protected:
  // An item form: body at 100 mm, five-millimetre lines, the given body
  // height, the item number and name printed.
  void ItemForm(int formNo, const std::string& name, double bodyHeight, const ColumnValues& columns = {}) {
    ColumnValues values{{"BodyHeight", Variant(bodyHeight)}, {"LineHeight", Variant(5.0)}};
    // The caller's columns are applied last and replace the defaults of the same name.
    for (const auto& [key, value] : columns) values[key] = value;
    AddForm(formNo, name, values);
    AddEntry(formNo, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    AddField(formNo, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
    AddField(formNo, 2, {{"HPos", Variant(30.0)}, {"PrintWidth", Variant(0.0)}});
  }
  void Items(const std::string& folder, int count) {
    for (int i = 1; i <= count; ++i) AddItem(folder, {std::to_string(i), "GOODS" + std::to_string(i)});
  }
  // The data file A.DBD written from a working set and read into the work folder.
  std::string LoadDataFile(const std::string& declNo, int items, const std::string& pages = "") {
    // The data is built in a folder of its own and reaches the work folder by way of the file, so
    // both start out with the same content and a later difference comes from the test or the
    // composer.
    const std::string source = NewWorkingSet("source");
    PutEntry(source, test::kDeclNoEntry, declNo);
    // With no page count given the entry is not written at all, which is the blank original count
    // that the question to the user reports.
    if (!pages.empty()) PutEntry(source, test::kTotalPagesEntry, pages);
    Items(source, items);
    const std::string path = Folder() + "A.DBD";
    EXPECT_TRUE(WriteDataFile(source, path));
    EXPECT_TRUE(LoadDBDToWorkFolder(path, work));
    return path;
  }
  // The composition of form INV over the work folder, its entries open.
  std::unique_ptr<FormComposition> OpenForm(FormPageComposer& composer) {
    // The order matters: the template is looked up with the data folder already set, and its
    // parameters are read before the composition is made over the composer. Callers declare the
    // composer before the form, so the form, which was built on a reference to it, is destroyed
    // first.
    composer.SetDataFolder(work);
    EXPECT_TRUE(composer.Templates().Resolve("INV", master, "CB20", work));
    EXPECT_TRUE(composer.Templates().ReadParameters("INV", 1, false));
    auto form = std::make_unique<FormComposition>(composer);
    form->Entries = std::make_unique<Table>("Entry", work);
    form->Entries->Open();
    form->Writers.SetDefaultFont("細明體"_b5, 11);
    return form;
  }
  // The main database's ASKPage table, listing the firm.
  void AskPagesFor(const std::string& firm) {
    // The empty database name stands for the main database, so that one has to be registered as
    // VYR before this is called.
    TableDef asked;
    asked.Name = "ASKPage";
    asked.Field("Code", FieldKind::String, 20);
    FindDatabase("")->CreateTable(asked);
    Table firms("ASKPage");
    firms.Open();
    firms.Append();
    firms.FieldByName("Code").SetAsString(firm);
    firms.Post();
    firms.Close();
    // The table alone is not enough: the flag tells the composer that there is a list of firms to
    // consult. A test that clears it again gets no question.
    Global.HasASKPageTable = true;
  }
  std::string StoredPages(const std::string& path) {
    // The file is unpacked into a separate folder, so the answer is what is stored on disk and not
    // what the work folder holds.
    const std::string folder = NewWorkingSet("check");
    EXPECT_TRUE(ReadDBDToFolder(path, folder, false, false));
    return EntryText(folder, test::kTotalPagesEntry);
  }
};

TEST_F(FormCompositionTest, PagesNumberedWithExtraPagesAndTheCountWrittenBack) {
  // A body of 9 mm takes two lines of 5 mm, so six items make three pages.
  ItemForm(1, "INV", 9);
  AddEntry(1, test::kPageOfEntry, {{"VPos", Variant(10.0)}});
  AddEntry(1, test::kTotalPagesEntry, {{"VPos", Variant(20.0)}});
  AddEntry(1, test::kExtraPagesEntry, {{"VPos", Variant(30.0)}});
  const std::string path = LoadDataFile("AA  1234567890", 6);
  // The two extra pages raise the printed total from 3 to 5. The count stored in the file and in
  // the work folder stays 3, the number of pages actually composed.
  PutEntry(work, test::kExtraPagesEntry, "2");
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 3);
  // Page 2 carries its page-of text, the total with the extra pages, the extra pages themselves,
  // and then items 3 and 4, the second pair.
  EXPECT_EQ(PageTexts(*composer, 2),
            (std::vector<std::string>{"Page 2 of 5", "5", "2", "3", "GOODS3", "4", "GOODS4"}));
  EXPECT_EQ(PageRows(*composer).front(), "1:desc:5-2");
  EXPECT_EQ(StoredPages(path), "3");
  EXPECT_EQ(EntryText(work, test::kTotalPagesEntry), "3");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(FormCompositionTest, ThePageCountIsAskedForListedFirmsAndNeverWrittenIntoAnotherDeclaration) {
  ItemForm(1, "INV", 9);
  AddEntry(1, test::kTotalPagesEntry, {});
  const std::string path = LoadDataFile("AA  1234567890", 3);
  PutEntry(work, test::kFirmEntry, "ACME");
  DatabaseParams main;
  main.Folder = SubFolder("db");
  RegisterDatabase("VYR", main);
  AskPagesFor("ACME");
  // The answer is queued before composing because the question comes up in the middle of
  // ComposePages. A "no" has to leave the file's count blank.
  ui->Answer(mrNo);
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(ui->Texts(),
            std::vector<std::string>{"新的總頁數為 2 頁，原來頁數為 (空白)。\r\n需要覆寫原資料嗎 ?"});
  EXPECT_EQ(StoredPages(path), "");

  // The file now holds another declaration: only the work folder gets the count.
  Global.HasASKPageTable = false;
  // The file is overwritten with a different declaration number while the work folder keeps the
  // one it loaded. Comparing the two numbers is what protects the other declaration from receiving
  // this count.
  const std::string other = NewWorkingSet("other");
  PutEntry(other, test::kDeclNoEntry, "BB  0987654321");
  ASSERT_TRUE(WriteDataFile(other, path));
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(StoredPages(path), "");
  EXPECT_EQ(EntryText(work, test::kTotalPagesEntry), "2");
}

TEST_F(FormCompositionTest, ThePageCountGoesBackOnlyForTheFormsTheSettingLists) {
  ItemForm(1, "INV", 9);
  AddEntry(1, test::kTotalPagesEntry, {});
  const std::string path = LoadDataFile("AA  1234567890", 3);
  // Form 1 is not listed by the 1 of 12.
  Global.Settings.Texts["TotalPageFormNo"] = "7,12";
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(StoredPages(path), "");
  // The entry 1 now stands in the list as a number of its own, at its end and without a comma
  // after it, so the same form writes its count of two pages.
  Global.Settings.Texts["TotalPageFormNo"] = "7,1";
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(StoredPages(path), "2");
}

TEST_F(FormCompositionTest, ADataFileGoneSinceItWasReadIsSavedAnewWithThePageCount) {
  ItemForm(1, "INV", 9);
  AddEntry(1, test::kTotalPagesEntry, {});
  const std::string path = LoadDataFile("AA  1234567890", 3);
  // The file is removed after it was loaded, so the work folder holds the only copy of the data.
  // Composing has to create the file again with the count in it.
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(StoredPages(path), "2");
}

TEST_F(FormCompositionTest, WritingThePageCountBackKeepsTheUsersUnsavedEdits) {
  ItemForm(1, "INV", 9);
  AddEntry(1, test::kTotalPagesEntry, {});
  const std::string path = LoadDataFile("AA  1234567890", 3);
  SetCurrentDBDFile(path);
  // The edit is made after loading, in the work folder alone, while the file is the current one.
  PutEntry(work, kNameEntry, "edited, not saved");
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(StoredPages(path), "2");
  const std::string folder = NewWorkingSet("saved");
  ASSERT_TRUE(ReadDBDToFolder(path, folder, false, false));
  // The file has received the new count and nothing else. Saving the whole work folder to store
  // the count would have put the edited name in the file too.
  EXPECT_EQ(EntryText(folder, kNameEntry), "");
  EXPECT_EQ(EntryText(work, kNameEntry), "edited, not saved");
}

TEST_F(FormCompositionTest, EntriesFollowTheirPlaceReferencesMasksAndBarcodes) {
  AddForm(1, "HDR", {{"TitleType", Variant(std::string("1"))}});
  const std::string line2 = "L1\r\nL2";
  PutEntry(work, 10001, line2);
  PutEntry(work, 10002, "NEXT");
  PutEntry(work, 10003, "BELOW");
  PutEntry(work, 10004, "^_\r\nMASKED");
  PutEntry(work, 10007, "THIRD");
  PutEntry(work, 10008, "CODE");
  // Two lines from 100 mm end at 110 mm. The next entry depends on that place and prints at 416
  // pixels. The third uses its VPos of 3 as a distance: 110 + 5 + 3 = 118 mm, or 446 pixels.
  AddEntry(1, 10001, {{"VPos", Variant(100.0)}, {"LineHeight", Variant(5.0)}});
  AddEntry(1, 10002, {{"VDepend", Variant(true)}, {"LineHeight", Variant(5.0)}});
  AddEntry(1, 10003,
           {{"VDepend", Variant(true)}, {"Adjust", Variant(std::string("D"))}, {"VPos", Variant(3.0)}});
  // The first line of this text, "^_", is not printed and takes up no room, so MASKED stands at
  // the entry's own 150 mm.
  AddEntry(1, 10004, {{"VPos", Variant(150.0)}});
  // No text is stored for this entry. The mask supplies the word EMPTY in its place.
  AddEntry(1, 10005, {{"VPos", Variant(160.0)}, {"Mask", Variant(std::string("?S::EMPTY::%s"))}});
  // 10006 refers to 10009, which refers back to 10006: the chain stops.
  AddEntry(1, 10006, {{"VPos", Variant(170.0)}, {"RefEntryNo", Variant(static_cast<std::int64_t>(10009))}});
  AddEntry(1, 10009,
           {{"VPos", Variant(175.0)},
            {"RefEntryNo", Variant(static_cast<std::int64_t>(10006))},
            {"Attribute", Variant(std::string("X"))}});
  // The reference is followed over two steps, from 10010 by way of 10011 to 10007, and THIRD
  // prints at the first entry's 180 mm. Entry 10011 prints nothing at its own 185 mm.
  AddEntry(1, 10010, {{"VPos", Variant(180.0)}, {"RefEntryNo", Variant(static_cast<std::int64_t>(10011))}});
  AddEntry(1, 10011,
           {{"VPos", Variant(185.0)},
            {"RefEntryNo", Variant(static_cast<std::int64_t>(10007))},
            {"Attribute", Variant(std::string("X"))}});
  // The same entry is placed twice as a barcode, with the options in lower and in upper case. The
  // graphics layer receives them in upper case both times, and each barcode gets a picture file
  // with its own number.
  AddEntry(1, 10008,
           {{"VPos", Variant(190.0)},
            {"Type", Variant(std::string("D"))},
            {"ImageFile", Variant(std::string("code39,no"))}});
  AddEntry(1, 10008,
           {{"VPos", Variant(200.0)},
            {"Type", Variant(std::string("D"))},
            {"ImageFile", Variant(std::string("CODE39,YES"))}});
  auto composer = NewComposer({"HDR"});
  ASSERT_TRUE(composer->ComposePages());
  const FormComposition* none = nullptr;
  (void)none;
  Table rows("PrevTempView", composer->PageFolder());
  composer->Pages().Close();
  rows.Open();
  std::vector<std::string> placed;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // The row describing the page is not a placed text and would disturb the list of positions.
    if (rows.FieldByName("Mode").AsInteger() == kModePageDesc) continue;
    placed.push_back(rows.FieldByName("VPos").AsString() + ":" + rows.FieldByName("Data").AsString());
  }
  // 100 mm is 378 pixels; the dependent entry starts at 110 mm, the "D" one
  // 3 mm below the text before it.
  EXPECT_EQ(placed, (std::vector<std::string>{
                        "378:L1", "397:L2", "416:NEXT", "446:BELOW", "567:MASKED", "605:EMPTY", "680:THIRD",
                        "718:" + Big5ToUtf8(composer->PageFolder()) + "PrevTempBarcode1.BMP",
                        "756:" + Big5ToUtf8(composer->PageFolder()) + "PrevTempBarcode2.BMP"}));
  EXPECT_EQ(graphics.Barcodes, (std::vector<std::string>{"CODE39,NO:CODE", "CODE39,YES:CODE"}));
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST_F(FormCompositionTest, OneQuarantineItemIsMeasuredUpToItsLastRow) {
  struct Case {
    std::string Limit;
    std::vector<std::string> Marks;
    bool TooMany;
  };
  // The item in the first case has three rows against a limit of 5. A limit of 2 is exceeded by
  // the same three rows, a limit of 3 is just met, and an empty limit allows any number. The
  // closing "B" row ends the item without becoming a second one.
  const Case cases[] = {
      {"5", {"1", "", ""}, false},
      // The item is the last block: no marked row follows it, and it is
      // measured all the same.
      {"2", {"1", "", ""}, true},
      {"2", {"1", "", "", "B"}, true},
      // Rows the print data leaves out ("-", and "T" without totals) neither
      // end the item nor count in it.
      {"2", {"1", "", "-", ""}, true},
      {"2", {"1", "", "T", ""}, true},
      {"3", {"1", "", "-", ""}, false},
      {"", {"1", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    const std::string folder = NewWorkingSet("q" + c.Limit + std::to_string(c.Marks.size()));
    for (const std::string& mark : c.Marks) AddItem(folder, {mark, "X"});
    // Entry 10854 supplies the limit that the row count is compared with.
    PutEntry(folder, 10854, c.Limit);
    auto composer = NewComposer({});
    composer->SetDataFolder(folder);
    FormComposition form(*composer);
    // No form is opened here, so the mark column and the table to read are set by hand before the
    // steps that use them.
    form.MarkColumn = "F1";
    form.SourceTable = "Item";
    form.CountPrintItems();
    // In every case there is one item, also where rows marked "B", "-" or "T" stand among its own.
    EXPECT_EQ(form.ItemCount, 1);
    form.CheckSinglePageItem();
    EXPECT_EQ(form.TooManyRows, c.TooMany) << c.Limit << " " << c.Marks.size();
  }
}

TEST_F(FormCompositionTest, OnlyAFormWithABodyMakesAndDropsAPrintDataCopy) {
  ItemForm(1, "INV", 60);
  AddForm(2, "COVER");
  Items(work, 2);
  auto composer = NewComposer({"INV", "COVER"});
  composer->SetDataFolder(work);
  FormComposition form(*composer);
  // Without a source table there is nothing to copy, and the step reports that by returning false.
  EXPECT_FALSE(form.MakePrintDataCopy());  // no body table chosen yet
  form.SourceTable = "Item";
  EXPECT_TRUE(form.MakePrintDataCopy());
  EXPECT_TRUE(FindDatabase(work)->TableExists("PrevFrmTempDB"));
  // Closing the form drops the temporary table from the work folder, so it does not stay among the
  // user's data.
  form.Close();
  EXPECT_FALSE(FindDatabase(work)->TableExists("PrevFrmTempDB"));
  // A complete run over both forms, with and without a body, has to leave no copy behind either.
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_FALSE(FindDatabase(work)->TableExists("PrevFrmTempDB"));
  EXPECT_EQ(PageTexts(*composer, 1, 0, 0), (std::vector<std::string>{"1", "GOODS1", "2", "GOODS2"}));
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST(BodyAreaEntryTextTest, GroupsAndAddedPrintMarkers) {
  std::vector<std::string> lines{"~A", "B", "~C"};
  std::vector<int> starts;
  FindLineGroups(lines, false, starts);
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(starts, (std::vector<int>{0, 2, 3}));
  lines = {"A", "B", "", "C"};
  // With the flag set, a blank line separates the groups. It stays in the list and counts to the
  // group before it, so the second group starts at 3 and the closing value is 4.
  FindLineGroups(lines, true, starts);
  EXPECT_EQ(starts, (std::vector<int>{0, 3, 4}));
  // Without marks and without the flag there are no groups. The vector still holds the earlier
  // result, so an empty one shows that it is cleared.
  FindLineGroups(lines, false, starts);
  EXPECT_TRUE(starts.empty());

  lines = {"GOODS", "MORE"};
  // Both markers are cut out of the note, which leaves the plain letters around them. The text in
  // square brackets goes in front of the first line; where the text in braces goes is not checked
  // here.
  EXPECT_EQ(ApplyAddPrintNote("x加印[NO.]y加印{BLOCK}z"_b5, lines), "xyz");
  EXPECT_EQ(lines.front(), "NO.GOODS");
}

TEST_F(FormCompositionTest, AtMostElevenOverflowEntriesAreLoaded) {
  ItemForm(1, "INV", 60);
  // Twelve entries with attribute "N" are offered, one more than the composition takes.
  for (int i = 0; i < 12; ++i) {
    AddEntry(1, 10400 + i, {{"Attribute", Variant(std::string("N"))}, {"VPos", Variant(10.0 + i)}});
    PutEntry(work, 10400 + i, "N" + std::to_string(i));
  }
  // The dependent entry with attribute "M" is kept apart from the overflow entries, in the detail
  // list with index 1, and has its group marks taken off in the same pass.
  AddEntry(1, 10500, {{"Attribute", Variant(std::string("M"))}, {"VDepend", Variant(true)}});
  PutEntry(work, 10500, "~MARK1\r\nLINE\r\n~MARK2");
  auto composer = NewComposer({"INV"});
  auto opened = OpenForm(*composer);
  FormComposition& form = *opened;
  form.LoadBodyAreaEntries();
  EXPECT_EQ(form.OverflowEntries.size(), 11u);
  ASSERT_EQ(form.DetailEntries[1].size(), 1u);
  EXPECT_EQ(form.DetailEntries[1][0].Lines, (std::vector<std::string>{"MARK1", "LINE", "MARK2"}));
  EXPECT_EQ(form.DetailEntries[1][0].GroupStarts, (std::vector<int>{0, 2, 3}));
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

using namespace literals;

TEST_F(FormCompositionTest, EntryTextsAreComposedFromTheirRoles) {
  Global.DataIEType = "E";
  auto& roles = Global.Roles;
  // The roles tell the composer which entry number plays which part. They have to agree with the
  // numbers in the data list below, since the expected texts follow from these pairs.
  roles.ED[14] = 10300;  // tax
  roles.ED[15] = 10301;  // tax
  roles.ED[11] = 10302;  // deposit
  roles.ED[12] = 10303;  // deposit
  roles.EZ[26] = 10310;
  roles.EZ[64] = 10311;
  roles.EZ[41] = 10312;
  roles.EZ[67] = 10313;
  roles.EZ[63] = 10314;
  roles.EY[90] = 10320;
  roles.EY[59] = 10321;
  roles.EY[57] = 10322;
  roles.EY[58] = 10323;
  roles.EZ[83] = 10324;
  roles.EY[54] = 10325;
  roles.EY[27] = 10326;
  roles.EY[48] = 10340;
  roles.EY[24] = 10341;
  roles.EY[2] = 10342;
  {
    Table codes("CB2F0", master);
    codes.Open();
    codes.Append();
    codes.FieldByName("Code").SetAsString("FI59");
    codes.FieldByName("FieldNo").SetAsInteger(1);
    codes.Post();
  }
  AddForm(1, "F5203", {{"CombineB", Variant(true)}, {"CombineC", Variant(true)}});
  // Amounts of "0" are left out and the deposit is put in brackets. Entry 10340 holds OLD, but
  // what prints at its place is USD 1,000, the text of 10907. The blank lines that end 10325 are
  // dropped.
  const std::vector<std::pair<int, std::string>> data = {
      {10300, "0"},
      {10301, "250"},
      {10302, "1,500"},
      {10303, "0"},
      {10310, "y"},
      {10311, "N"},
      {10312, "ABCU1234567 20 GP X1 SEAL9 OTHER"},
      {10313, "ABCU1234567 20\r\nXYZU7654321 40\r\nABCU1234567 40"},
      {10314, "XYZU7654321 40"},
      {10320, "OWN"},
      {10321, "W01"},
      {10322, "W02"},
      {10323, "X58"},
      {10324, "F01"},
      {10325, "AA11\r\nBB22\r\n\r\n"},
      {10326, "g2"},
      {16112, "REASON"},
      {10330, "A  B C\r\nD E"},
      {10340, "OLD"},
      {10906, "Y"},
      {10341, "FOB"},
      {10342, "12 PCS"},
      {10907, "USD 1,000"}};
  double vpos = 10;
  for (const auto& [entryNo, text] : data) {
    PutEntry(work, entryNo, text);
    // Entries above 10340 are data for other entries to draw on and get no place on the form.
    // Entry 10320 is placed separately, below all the others.
    if (entryNo == 10320 || entryNo > 10340) continue;
    AddEntry(1, entryNo,
             {{"VPos", Variant(vpos)}, {"Note", Variant(std::string(entryNo == 10330 ? "<+/>" : ""))}});
    vpos += 10;
  }
  // The 17 entries placed by the loop reach down to 170 mm, so at 250 mm this one and the lines
  // composed around its own text come last in the list.
  AddEntry(1, 10320, {{"VPos", Variant(250.0)}});
  auto composer = NewComposer({"F5203"});
  ASSERT_TRUE(composer->ComposePages());
  // The first line of 10313 shares the twelve characters "ABCU1234567 " with the fuller text of
  // 10312 and is replaced by it. Its third line begins in the same way but keeps its own text,
  // because the match has been used up.
  EXPECT_EQ(
      PageTexts(*composer, 1),
      (std::vector<std::string>{
          "250", "(1,500)", "y", "N",
          // Compacted, then matched by their first twelve characters, once each.
          "ABCU1234567 20 GP X1OTHER", "ABCU1234567 20 GP X1OTHER", "XYZU7654321 40", "XYZU7654321 40",
          "ABCU1234567 40", "W01", "W02", "X58", "F01", "AA11", "BB22", "g2", "A/B/C", "D/E", "USD 1,000",
          // The other declaration items stand around the entry's own text.
          "進倉保稅倉庫：W02"_b5, "出倉保稅倉庫：W01、X58"_b5, "製造之保稅工廠資料：F01"_b5, "OWN",
          "原進口報單號碼：AA11"_b5, "BB22", "內銷補稅原因：REASON"_b5}));
}

TEST_F(FormCompositionTest, EntryWordsJoinWithSlashesAndTheDeclarationNumberKeepsItsGap) {
  struct Case {
    int entryNo;
    std::vector<std::string> lines, joined;
  };
  // A run of blanks normally becomes one slash. In a declaration number with a gap of three
  // blanks, the first turns into the slash and the other two stay, while a gap of two closes up.
  // The short number without the "^^" line closes up as well. The "^^" line itself is removed.
  const std::vector<Case> cases = {
      {10500, {"A  B C", "D E"}, {"A/B/C", "D/E"}},
      {test::kDeclNoEntry, {"^^", "AB   CD12345678"}, {"AB/  CD12345678"}},
      {test::kDeclNoEntry, {"^^", "AB  CD12345678"}, {"AB/CD12345678"}},
      {test::kDeclNoEntry, {"AB   CD123"}, {"AB/CD123"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    JoinEntryWordsWithSlash(c.entryNo, lines);
    EXPECT_EQ(lines, c.joined) << c.lines.back();
  }
}

TEST_F(FormCompositionTest, ShipMarksAndContainersAreReadOnceForTheForm) {
  ItemForm(1, "INV", 60);
  AddEntry(1, 10600, {{"Attribute", Variant(std::string("S"))}, {"PrintWidth", Variant(0.0)}});
  PutEntry(work, 10600, "!#!\r\n#HIDDEN\r\n~MARK A\r\nLINE 2\r\n~MARK B");
  AddEntry(1, 10601, {{"Attribute", Variant(std::string("c"))}});
  // The blank line gives no container, leading blanks are ignored, and the number is the first
  // eleven characters, so the X after XYZU7654321 is cut off.
  PutEntry(work, 10601, "ABCU1234567 20GP\r\n   \r\n XYZU7654321X 40");
  auto composer = NewComposer({"INV"});
  auto opened = OpenForm(*composer);
  FormComposition& form = *opened;
  form.LoadShipMarkEntry();
  form.LoadContainerEntry();
  EXPECT_EQ(form.ShipMark.EntryNo, 10600);
  EXPECT_EQ(form.ShipMark.Lines, (std::vector<std::string>{"MARK A", "LINE 2", "MARK B"}));
  EXPECT_EQ(form.ShipMark.GroupStarts, (std::vector<int>{0, 2, 3}));
  // Without a width of its own, the ship marks are as wide as their longest
  // line, measured before the group marks leave it.
  EXPECT_NEAR(form.ShipMark.Width, form.Writers.TextWidthMM("~MARK A"), 0.01);
  EXPECT_FALSE(form.Containers.OwnPlace);
  EXPECT_EQ(form.Containers.Numbers, (std::vector<std::string>{"ABCU1234567", "XYZU7654321"}));

  // Over-long entries still to print, by the entry and line being printed.
  EXPECT_FALSE(form.HasPendingOverflowLines());
  // Two entries share the list, and OverlongIndex begins at the first. Finishing its two lines
  // leaves the second entry pending. Once the index is 1 and that entry's single line is done,
  // nothing is left.
  form.DetailEntries[2].resize(2);
  form.DetailEntries[2][0].Lines = {"A1", "A2"};
  form.DetailEntries[2][1].Lines = {"B1"};
  EXPECT_TRUE(form.HasPendingOverflowLines());
  form.DetailEntries[2][0].LinesDone = 2;
  EXPECT_TRUE(form.HasPendingOverflowLines());  // the next entry has not printed
  form.OverlongIndex = 1;
  form.DetailEntries[2][1].LinesDone = 1;
  EXPECT_FALSE(form.HasPendingOverflowLines());
  form.DetailEntries[2][1].LinesDone = 0;
  // Entries before the index no longer count, even though the second one has its line unprinted
  // again. An index equal to the size of the list has to be accepted.
  form.OverlongIndex = 2;
  EXPECT_FALSE(form.HasPendingOverflowLines());  // past the last entry
}

TEST_F(FormCompositionTest, EveryQuantityFieldHasItsRecordAndPrintAllFieldsHaveNone) {
  ItemForm(1, "INV", 60);
  // Part "A" gets no quantity record, while "@", "&" and "Q" do. The ten fields that share "Q"
  // each get one of their own, so there are twelve records in field order.
  AddField(1, 20, {{"Part", Variant(std::string("A"))}});
  AddField(1, 21, {{"Part", Variant(std::string("@"))}});
  AddField(1, 22, {{"Part", Variant(std::string("&"))}});
  for (int fieldNo = 30; fieldNo < 40; ++fieldNo) AddField(1, fieldNo, {{"Part", Variant(std::string("Q"))}});
  auto composer = NewComposer({"INV"});
  auto opened = OpenForm(*composer);
  opened->FillQuantityParts();
  std::vector<int> fields;
  for (const auto& record : opened->QuantityParts) fields.push_back(record.FieldNo);
  EXPECT_EQ(fields, (std::vector<int>{21, 22, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
}

// The firms asked about come from the main database, on either engine.
class AskPageEngineTest : public FormCompositionTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // Leaves a main database registered as VYR, either a local folder or a new database on the test
  // server. On a skip it returns before registering anything, and TearDown still runs.
  void SetUp() override {
    FormCompositionTest::SetUp();
    if (GetParam() == "MariaDB") {
      if (!test::MariaDbTestParams(params_))
        GTEST_SKIP() << "MariaDB half skipped: no test server (VYR_TEST_MARIADB_SOCKET unset)";
      auto server = Database::Open("server", params_);
      // The process number in the name keeps test processes running side by side apart. The drop
      // before the create clears what an interrupted run with the same number may have left.
      own_ = params_.DatabaseName + "_ask_" + std::to_string(::getpid());
      server->Conn().Execute("DROP DATABASE IF EXISTS `" + own_ + "`");
      server->Conn().Execute("CREATE DATABASE `" + own_ + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin");
      // From here on the parameters point at the new database, both for the registration below and
      // for TearDown.
      params_.DatabaseName = own_;
    } else {
      params_.Folder = SubFolder("db");
    }
    RegisterDatabase("VYR", params_);
  }
  // The connections are closed before the database is dropped, and the base fixture is taken down
  // last, in the reverse of the order in SetUp.
  void TearDown() override {
    CloseAllDatabases();
    // An empty name means the local engine or a skipped run, and then there is nothing to drop.
    if (!own_.empty())
      Database::Open("server", params_)->Conn().Execute("DROP DATABASE IF EXISTS `" + own_ + "`");
    UnregisterDatabase("VYR");
    FormCompositionTest::TearDown();
  }
  DatabaseParams params_;
  // Name of the database made for this test on the server. It stays empty otherwise, which is how
  // TearDown knows whether to drop one.
  std::string own_;
};

TEST_P(AskPageEngineTest, AListedFirmIsAskedBeforeItsPageCountChanges) {
  ItemForm(1, "INV", 9);
  AddEntry(1, test::kTotalPagesEntry, {});
  // The file starts with a count of 5, while three items at two a page make 2. The question has to
  // name both numbers.
  const std::string path = LoadDataFile("AA  1234567890", 3, "5");
  PutEntry(work, test::kFirmEntry, "ACME");
  AskPagesFor("ACME");
  ui->Answer(mrYes);
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(ui->Texts(),
            std::vector<std::string>{"新的總頁數為 2 頁，原來頁數為 5 頁。\r\n需要覆寫原資料嗎 ?"});
  // The answer was yes, so the new count replaces the 5 in the file.
  EXPECT_EQ(StoredPages(path), "2");
}

// The same test runs once for each engine, and the parameter is the text SetUp compares to choose
// between them.
INSTANTIATE_TEST_SUITE_P(Engines, AskPageEngineTest, ::testing::Values("Local", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
