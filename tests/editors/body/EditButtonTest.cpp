#include "editors/body/EditButton.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RefLookup.h"
#include "editors/body/RefTableSetup.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using Keys = std::vector<std::pair<std::string, std::string>>;

// An item body of eight text fields in a work folder with its field
// definitions, and a parts table and a tariff table in the main database of
// either engine; each test runs on the local mode's cursors and on the
// shared mode's queries.
class EditButtonTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    const std::string work = Folder() + "Work/";
    std::filesystem::create_directories(ToFsPath(work));
    TableDef body;
    body.Name = "Item";
    for (int i = 1; i <= 7; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 20);
    body.Field("F8", FieldKind::String, 250);
    FindDatabase(work)->CreateTable(body);
    FindDatabase(work)->CreateTable(MasterFormTableDef("CB22"));
    item = std::make_unique<Table>("Item", work);
    item->Open();
    cb22 = std::make_unique<Table>("CB22", work);
    cb22->Open();
    TableDef header;
    header.Name = "Entry";
    header.Field("EntryNo", FieldKind::Integer).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
    FindDatabase(work)->CreateTable(header);
    entry = std::make_unique<Table>("Entry", work);
    entry->Open();
    for (int n = 1; n <= 8; ++n)
      test::AppendRow(
          *cb22,
          {{"Type", "I"}, {"FieldNo", n}, {"FieldLength", 20}, {"Attribute", "X"}, {"LookupMode", "N"}});
    Global.IEType = "I";

    TableDef parts;
    parts.Name = "PARTS";
    parts.Field("Code", FieldKind::String, 12)
        .Field("CName", FieldKind::String, 20)
        .Field("Spec", FieldKind::String, 20)
        .PrimaryKey("Code");
    db->CreateTable(parts);
    TableDef tariff;
    tariff.Name = "CCCode";
    tariff.Field("CCCode", FieldKind::String, 11)
        .Field("StartDate", FieldKind::Date)
        .Field("CName", FieldKind::String, 20)
        .PrimaryKey("CCCode;StartDate");
    db->CreateTable(tariff);
    TableDef goods;
    goods.Name = "GOODS_FELMAR";
    goods.Field("Customer", FieldKind::String, 10).Field("ItemCode", FieldKind::String, 12);
    db->CreateTable(goods);
    Table rows("PARTS");
    rows.Open();
    test::AppendRow(rows, {{"Code", "P1"}, {"CName", "WHEEL"}, {"Spec", "17IN"}});
    test::AppendRow(rows, {{"Code", "AB"}, {"CName", "AXLE"}});
    Table codes("CCCode");
    codes.Open();
    test::AppendRow(codes, {{"CCCode", "8708702000"},
                            {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                            {"CName", "OLD WHEEL"}});
    test::AppendRow(codes, {{"CCCode", "8708702000"},
                            {"StartDate", Variant::Date(EncodeDate(2026, 1, 1))},
                            {"CName", "NEW WHEEL"}});
  }
  void TearDown() override {
    editor.reset();
    item.reset();
    cb22.reset();
    entry.reset();
    DbEngineTest::TearDown();
  }

  void DefineLookup(int fieldNo, const std::string& table, const std::string& key,
                    const std::vector<std::pair<std::string, int>>& pairs, const std::string& formula = {}) {
    test::SetLookup(*cb22, fieldNo, table, key, pairs, table.empty() ? "N" : "X", formula);
  }
  // One body row of F1.. texts, and a fresh editor over it.
  void SetRow(const std::vector<std::string>& row) {
    item->EmptyTable();
    item->Close();
    item->Open();
    item->Append();
    for (std::size_t i = 0; i < row.size(); ++i) item->Fields(static_cast<int>(i)).SetAsString(row[i]);
    item->Post();
    item->First();
    editor = std::make_unique<BodyEditor>(*item, "I", "F1");
    editor->FieldDefs = cb22.get();
    editor->EntryTable = entry.get();
    LookupSessionOf(*editor).ImportDate = EncodeDate(2026, 6, 1);
  }
  std::string At(int fieldNo) {
    if (item->State() != DataSetState::Browse) item->Post();
    item->First();
    return Trim(item->FieldByName("F" + std::to_string(fieldNo)).AsString());
  }
  template <class Body>
  void OnBothPaths(Body body) {
    for (const int mode : {2, 1}) {
      SCOPED_TRACE(mode == 1 ? "query path" : "cursor path");
      Global.DatabaseMode = mode;
      body();
    }
  }
  void ChooseRow(const Keys& keys) {
    hooks.Install(&EditButtonHooks::ChooseReferenceRow, [this, keys](ReferenceRowChoice& choice) {
      shown.push_back(choice);
      choice.Keys = keys;
      return true;
    });
  }

  std::unique_ptr<Table> item, cb22, entry;
  std::unique_ptr<BodyEditor> editor;
  std::vector<ReferenceRowChoice> shown;
  test::ScopedHooks hooks;
};

// A chosen row that differs from the field's value overwrites the row's
// fields; the row the field already holds fills only the empty ones, unless
// LookupTableForce is on or the user lets it overwrite.
TEST_P(EditButtonTest, ChosenRowFillsTheRowByTheOverwriteRules) {
  DefineLookup(3, "PARTS", "Code", {{"CName", 4}, {"Spec", 5}});
  ChooseRow({{"Code", "P1"}, {"", "ignored"}});
  struct Case {
    std::string current, force, confirm;
    int answer;
    std::string name, spec;
    bool asked;
  } cases[] = {
      {"", "", "", 0, "WHEEL", "17IN", false},    {"P1", "", "", 0, "OLD", "17IN", false},
      {"P1", "Y", "", 0, "WHEEL", "17IN", false}, {"P1", "", "Y", mrYes, "WHEEL", "17IN", true},
      {"P1", "", "Y", mrNo, "OLD", "17IN", true},
  };
  OnBothPaths([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.current + c.force + c.confirm);
      Global.Settings.Switches["LookupTableForce"] = c.force == "Y";
      Global.Settings.Switches["LookupTableConfirm"] = c.confirm == "Y";
      SetRow({"1", "", c.current, "OLD"});
      if (c.answer != 0) ui->Answer(c.answer);
      const std::size_t before = ui->Messages().size();
      shown.clear();
      DataMKGridEditButtonClick(*editor, "F3", "p", false);
      EXPECT_EQ(At(3), "P1");
      EXPECT_EQ(At(4), c.name);
      EXPECT_EQ(At(5), c.spec);
      ASSERT_EQ(ui->Messages().size(), before + (c.asked ? 1 : 0));
      if (c.asked) {
        EXPECT_EQ(ui->Texts().back(), "叫用相同一筆資料。\r\n要覆寫原資料嗎 ?");
      }
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].Table, "PARTS");
      EXPECT_EQ(shown[0].KeyField, "Code");
      EXPECT_EQ(shown[0].Key, "p") << "the text typed in the cell";
      EXPECT_FALSE(shown[0].CustomerKey);
    }
  });
}

// The key column's marks join the chosen key with the text already there;
// an empty field takes the key alone.
TEST_P(EditButtonTest, KeyModesJoinTheKeyWithTheCurrentText) {
  ChooseRow({{"Code", "AB"}});
  struct Case {
    std::string key, current, written;
  } cases[] = {{"Code", "01", "AB"},       {"+Code", "01", "AB01"},  {"Code+", "01", "01AB"},
               {"+Code+", "01", "AB01AB"}, {"@Code", "3PCS", "3AB"}, {"@Code", "PCS", "AB"},
               {"+Code", "", "AB"}};
  OnBothPaths([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key + " " + c.current);
      DefineLookup(3, "PARTS", "Code", {{"CName", 4}});
      cb22->Locate("Type;FieldNo", {Variant("I"), Variant(3)});
      cb22->Edit();
      cb22->FieldByName("LookupField").SetAsString(c.key);
      cb22->Post();
      SetRow({"1", "", c.current});
      DataMKGridEditButtonClick(*editor, "F3", c.current, false);
      EXPECT_EQ(At(3), c.written);
      EXPECT_EQ(At(4), "AXLE");
    }
  });
}

// The tariff database gets the code without punctuation and the import
// date; the row chosen is found again by its code and start date, and the
// code goes in with its dots.
TEST_P(EditButtonTest, TariffRowIsFoundAgainByCodeAndStartDate) {
  DefineLookup(2, "CCCode", "CCCode", {{"CName", 4}});
  std::vector<TariffRowChoice> asked;
  hooks.Install(&EditButtonHooks::ChooseTariffRow, [&](TariffRowChoice& choice) {
    asked.push_back(choice);
    choice.ChosenCode = "8708702000";
    choice.StartDate = EncodeDate(2020, 1, 1);
    return true;
  });
  OnBothPaths([&] {
    asked.clear();
    SetRow({"1", "8708.70.20 00-0"});
    DataMKGridEditButtonClick(*editor, "F2", "8708.70.20 00-0", false);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Code, "87087020000");
    EXPECT_EQ(asked[0].Date, EncodeDate(2026, 6, 1));
    EXPECT_EQ(At(2), "8708.70.20.00-0");
    EXPECT_EQ(At(4), "OLD WHEEL") << "the row of the start date chosen, not the first of the code";
  });
}

// Cancel and a missing dialog change nothing; a chosen row that cannot be
// read back is reported and writes nothing. Goods tables hand over the
// customer, the Taiwan branch's shared one also as the row filter.
TEST_P(EditButtonTest, CancelAndRowsThatCannotBeReadBack) {
  DefineLookup(3, "PARTS", "Code", {{"CName", 4}});
  DefineLookup(6, "GOODS_FELMAR", "ItemCode", {{"Customer", 7}});
  *Global.Roles.NumberRole("EY93") = 10093;
  test::AppendRow(*entry, {{"EntryNo", 10093}, {"Data", "C01"}});
  Global.Settings.Switches["IsZVNTaiwan"] = true;
  OnBothPaths([&] {
    SetRow({"1", "", "X", "OLD"});
    const std::size_t before = ui->Messages().size();
    DataMKGridEditButtonClick(*editor, "F3", "X", false);
    hooks.Install(&EditButtonHooks::ChooseReferenceRow, [](ReferenceRowChoice&) { return false; });
    DataMKGridEditButtonClick(*editor, "F3", "X", false);
    EXPECT_EQ(At(3) + At(4), "XOLD");
    EXPECT_EQ(ui->Messages().size(), before);

    for (const Keys& keys : {Keys{{"Code", "GONE"}}, Keys{{"NoSuchColumn", "P1"}}}) {
      ChooseRow(keys);
      DataMKGridEditButtonClick(*editor, "F3", "X", false);
      EXPECT_EQ(At(3) + At(4), "XOLD");
      ASSERT_GT(ui->Messages().size(), before);
      EXPECT_EQ(ui->Texts().back(), "參考資料庫欄位名稱錯誤 !");
    }
    shown.clear();
    ChooseRow({});
    DataMKGridEditButtonClick(*editor, "F6", "", false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].CustomerKey);
    EXPECT_TRUE(shown[0].CustomerFilter);
    EXPECT_EQ(shown[0].Customer, "C01");
    hooks.Reset();
  });
}

// A picture in the picture folder itself is stored by its name; one in a
// sub-folder, in a folder differing by case or elsewhere keeps its whole
// path; a file that does not exist writes nothing.
TEST_P(EditButtonTest, PictureColumnStoresTheFileChosen) {
  const std::string pictures = Folder() + "Image/";
  Global.UserImagePath = pictures;
  for (const char* folder : {"Image/cars", "image"})
    std::filesystem::create_directories(FolderPath() / folder);
  const std::string inside = WriteFile("Image/front view.jpg", "JPEG");
  const std::string deeper = WriteFile("Image/cars/side.jpg", "JPEG");
  const std::string other = WriteFile("image/back.jpg", "JPEG");
  std::string chosen;
  std::vector<std::string> folders;
  hooks.Install(&EditButtonHooks::ChoosePicture, [&](PictureFileChoice& choice) {
    folders.push_back(choice.InitialFolder);
    choice.FileName = chosen;
    return true;
  });
  SetRow({"1", "", "", "", "", "", "", "OLD"});
  const std::pair<std::string, std::string> cases[] = {
      {inside, "front view.jpg"}, {deeper, deeper}, {other, other}, {pictures + "gone.jpg", other}};
  for (const auto& [file, stored] : cases) {
    chosen = file;
    DataMKGridEditButtonClick(*editor, "F8", "", true);
    EXPECT_EQ(At(8), stored);
  }
  EXPECT_EQ(folders.front(), pictures);
}

INSTANTIATE_TEST_SUITE_P(Engines, EditButtonTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
