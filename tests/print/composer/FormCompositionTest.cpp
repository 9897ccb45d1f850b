#include "print/composer/FormComposition.h"

#include <gtest/gtest.h>

#include "common/CurrentDataFile.h"
#include "common/DataFileHooks.h"
#include "common/Global.h"
#include "common/PageCounts.h"
#include "common/WorkTableHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/ComposerService.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {
namespace {

using namespace literals;
using test::ColumnValues;

constexpr int kNameEntry = 10200;

class FormCompositionTest : public test::ComposerTest {
 protected:
  // An item form: body at 100 mm, five-millimetre lines, the given body
  // height, the item number and name printed.
  void ItemForm(int formNo, const std::string& name, double bodyHeight, const ColumnValues& columns = {}) {
    ColumnValues values{{"BodyHeight", Variant(bodyHeight)}, {"LineHeight", Variant(5.0)}};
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
    const std::string source = NewWorkingSet("source");
    PutEntry(source, test::kDeclNoEntry, declNo);
    if (!pages.empty()) PutEntry(source, test::kTotalPagesEntry, pages);
    Items(source, items);
    const std::string path = Folder() + "A.DBD";
    EXPECT_TRUE(WriteDataFile(source, path));
    EXPECT_TRUE(LoadDBDToWorkFolder(path, work));
    return path;
  }
  std::string StoredPages(const std::string& path) {
    const std::string folder = NewWorkingSet("check");
    EXPECT_TRUE(ReadDBDToFolder(path, folder, false, false));
    return EntryText(folder, test::kTotalPagesEntry);
  }
};

TEST_F(FormCompositionTest, PagesNumberedWithExtraPagesAndTheCountWrittenBack) {
  ItemForm(1, "INV", 9);
  AddEntry(1, test::kPageOfEntry, {{"VPos", Variant(10.0)}});
  AddEntry(1, test::kTotalPagesEntry, {{"VPos", Variant(20.0)}});
  AddEntry(1, test::kExtraPagesEntry, {{"VPos", Variant(30.0)}});
  const std::string path = LoadDataFile("AA  1234567890", 6);
  PutEntry(work, test::kExtraPagesEntry, "2");
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 3);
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
  TableDef asked;
  asked.Name = "ASKPage";
  asked.Field("Code", FieldKind::String, 20);
  FindDatabase("")->CreateTable(asked);
  Table firms("ASKPage");
  firms.Open();
  firms.Append();
  firms.FieldByName("Code").SetAsString("ACME");
  firms.Post();
  firms.Close();
  Global.HasASKPageTable = true;
  ui->Answer(mrNo);
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(ui->Texts(),
            std::vector<std::string>{"新的總頁數為 2 頁，原來頁數為 (空白)。\r\n需要覆寫原資料嗎 ?"});
  EXPECT_EQ(StoredPages(path), "");

  // The file now holds another declaration: only the work folder gets the count.
  Global.HasASKPageTable = false;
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
  Global.Settings.Texts["TotalPageFormNo"] = "7,1";
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(StoredPages(path), "2");
}

TEST_F(FormCompositionTest, WritingThePageCountBackKeepsTheUsersUnsavedEdits) {
  ItemForm(1, "INV", 9);
  AddEntry(1, test::kTotalPagesEntry, {});
  const std::string path = LoadDataFile("AA  1234567890", 3);
  SetCurrentDBDFile(path);
  PutEntry(work, kNameEntry, "edited, not saved");
  ASSERT_TRUE(NewComposer({"INV"})->ComposePages());
  EXPECT_EQ(StoredPages(path), "2");
  const std::string folder = NewWorkingSet("saved");
  ASSERT_TRUE(ReadDBDToFolder(path, folder, false, false));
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
  AddEntry(1, 10001, {{"VPos", Variant(100.0)}, {"LineHeight", Variant(5.0)}});
  AddEntry(1, 10002, {{"VDepend", Variant(true)}, {"LineHeight", Variant(5.0)}});
  AddEntry(1, 10003,
           {{"VDepend", Variant(true)}, {"Adjust", Variant(std::string("D"))}, {"VPos", Variant(3.0)}});
  AddEntry(1, 10004, {{"VPos", Variant(150.0)}});
  AddEntry(1, 10005, {{"VPos", Variant(160.0)}, {"Mask", Variant(std::string("?S::EMPTY::%s"))}});
  // 10006 refers to 10009, which refers back to 10006: the chain stops.
  AddEntry(1, 10006, {{"VPos", Variant(170.0)}, {"RefEntryNo", Variant(static_cast<std::int64_t>(10009))}});
  AddEntry(1, 10009,
           {{"VPos", Variant(175.0)},
            {"RefEntryNo", Variant(static_cast<std::int64_t>(10006))},
            {"Attribute", Variant(std::string("X"))}});
  AddEntry(1, 10010, {{"VPos", Variant(180.0)}, {"RefEntryNo", Variant(static_cast<std::int64_t>(10011))}});
  AddEntry(1, 10011,
           {{"VPos", Variant(185.0)},
            {"RefEntryNo", Variant(static_cast<std::int64_t>(10007))},
            {"Attribute", Variant(std::string("X"))}});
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
  const Case cases[] = {
      {"5", {"1", "", ""}, false},
      // The item is the last block: no marked row follows it, and it is
      // measured all the same.
      {"2", {"1", "", ""}, true},
      {"2", {"1", "", "", "B"}, true},
      {"", {"1", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    const std::string folder = NewWorkingSet("q" + c.Limit + std::to_string(c.Marks.size()));
    for (const std::string& mark : c.Marks) AddItem(folder, {mark, "X"});
    PutEntry(folder, 10854, c.Limit);
    auto composer = NewComposer({});
    composer->SetDataFolder(folder);
    FormComposition form(*composer);
    form.MarkColumn = "F1";
    form.SourceTable = "Item";
    form.CountPrintItems();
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
  EXPECT_FALSE(form.MakePrintDataCopy());  // no body table chosen yet
  form.SourceTable = "Item";
  EXPECT_TRUE(form.MakePrintDataCopy());
  EXPECT_TRUE(FindDatabase(work)->TableExists("PrevFrmTempDB"));
  form.Close();
  EXPECT_FALSE(FindDatabase(work)->TableExists("PrevFrmTempDB"));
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
  FindLineGroups(lines, true, starts);
  EXPECT_EQ(starts, (std::vector<int>{0, 3, 4}));
  FindLineGroups(lines, false, starts);
  EXPECT_TRUE(starts.empty());

  lines = {"GOODS", "MORE"};
  EXPECT_EQ(ApplyAddPrintNote("x加印[NO.]y加印{BLOCK}z"_b5, lines), "xyz");
  EXPECT_EQ(lines.front(), "NO.GOODS");
}

TEST_F(FormCompositionTest, AtMostElevenOverflowEntriesAreLoaded) {
  ItemForm(1, "INV", 60);
  for (int i = 0; i < 12; ++i) {
    AddEntry(1, 10400 + i, {{"Attribute", Variant(std::string("N"))}, {"VPos", Variant(10.0 + i)}});
    PutEntry(work, 10400 + i, "N" + std::to_string(i));
  }
  AddEntry(1, 10500, {{"Attribute", Variant(std::string("M"))}, {"VDepend", Variant(true)}});
  PutEntry(work, 10500, "~MARK1\r\nLINE\r\n~MARK2");
  auto composer = NewComposer({"INV"});
  composer->SetDataFolder(work);
  ASSERT_TRUE(composer->Templates().Resolve("INV", master, "CB20", work));
  ASSERT_TRUE(composer->Templates().ReadParameters("INV", 1, false));
  FormComposition form(*composer);
  form.Entries = std::make_unique<Table>("Entry", work);
  form.Entries->Open();
  form.Writers.SetDefaultFont("細明體"_b5, 11);
  form.LoadBodyAreaEntries();
  EXPECT_EQ(form.OverflowEntries.size(), 11u);
  ASSERT_EQ(form.DetailEntries[1].size(), 1u);
  EXPECT_EQ(form.DetailEntries[1][0].Lines, (std::vector<std::string>{"MARK1", "LINE", "MARK2"}));
  EXPECT_EQ(form.DetailEntries[1][0].GroupStarts, (std::vector<int>{0, 2, 3}));
}

}  // namespace
}  // namespace vyr
