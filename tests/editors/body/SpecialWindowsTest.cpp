#include "editors/body/SpecialWindows.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditButton.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using Texts = std::vector<std::string>;

// What a window was handed when it showed; the editor releases the window
// itself afterwards.
struct HandedOver {
  std::vector<FieldTableRow> FieldTable;
  Texts BodyNumbers;
  bool CopyCarNo10830 = false;
  std::string BlockName10860;
  int BodyNoSize = 0;
};

// Windows that answer as the line-item tools' windows do: the field table
// laid out for the block, what they were handed noted, and the texts the
// user typed given back on OK.
struct AnsweringWindow : FieldTableWindow {
  int Result = 1;
  std::vector<FieldTableRow> Typed;
  HandedOver* Handed = nullptr;
  int ShowModal() override {
    Handed->FieldTable = FieldTable;
    if (Result == 1) FieldTable = Typed;
    return Result;
  }
};

struct AnsweringCarWindow : CarDataWindow {
  std::vector<FieldTableRow> Typed;
  Texts Bodies, Engines;
  bool Copy = true;
  std::string Block;
  HandedOver* Handed = nullptr;
  int ShowModal() override {
    if (Handed != nullptr) *Handed = {FieldTable, BodyNumbers, CopyCarNo10830, BlockName10860, BodyNoSize};
    FieldTable = Typed;
    BodyNumbers = Bodies;
    EngineNumbers = Engines;
    CopyCarNo10830 = Copy;
    BlockName10860 = Block;
    return 1;
  }
};

class SpecialWindowsTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    const std::pair<const char*, const char*> roles[] = {
        {"IV00", "F1"}, {"IV03", "F2"}, {"IV09", "F3"}, {"IV15", "F5"}, {"IV88", "F6"}};
    for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
    Global.WorkMainPath = Folder();
    FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB25"));
  }
  void AddBlock(const std::string& name, const std::string& memo) {
    Table cb25("CB25", Folder());
    cb25.Open();
    cb25.Append();
    cb25.FieldByName("BlockName").SetAsString(name);
    cb25.FieldByName("Memo").SetAsString(memo);
    cb25.Post();
  }
  // Each row as F1|F2|F3|F5|F6 (trimmed).
  Texts Rows() {
    if (item->State() != DataSetState::Browse) item->Post();
    Texts rows;
    for (int row = 1; row <= item->RecordCount(); ++row) {
      std::string line;
      for (int f : {1, 2, 3, 5, 6}) line += (f == 1 ? "" : "|") + Trim(At(row, f));
      rows.push_back(line);
    }
    return rows;
  }

  test::ScopedHooks hooks;
};

// The window number and block of a "#200" formula; a formula without a
// block clears the one named before, one that names no window leaves it.
TEST_F(SpecialWindowsTest, FormulasNameTheWindowAndItsBlock) {
  const std::string trailBrace = "A\xa4\x7d";  // a character whose trail byte is "}"
  struct Case {
    std::string formula;
    int window;
    std::string block;
  } cases[] = {
      {"#200(2.{MyCars})", 2, "MyCars"},
      {"#200(1)", 1, ""},
      {"[3]=[2]; #200( 90.{" + trailBrace + "} )", 90, trailBrace},
      {"#200)(1)", -1, trailBrace},
      {"#200(2.{Open)", -1, ""},
      {"#200(7)", 7, ""},
      {"#200(x)", -1, ""},
      {"#20(1)", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(SpecialWindowOfFormula(c.formula), c.window);
    EXPECT_EQ(Global.SpecialWindowBlockName, c.block);
  }
}

// The button of a field without a usable lookup opens the window its
// formula names (a lookup table that cannot be opened is reported first);
// not while the sum runs, nor for a window number nobody knows.
TEST_F(SpecialWindowsTest, TheButtonOpensTheWindowOfTheFormula) {
  DefineField(4, "X", 10, 0, 0, {}, "#200(1)");
  DefineField(7, "X", 10, 0, 0, {}, "#200(2.{MyCars})");
  DefineField(8, "X", 10, 0, 0, {}, "#200(7)");
  DefineField(9, "X", 10, 0, 0, {}, "#200(90)");
  DefineField(10, "X", 10, 0, 0, {}, "#200(1)");
  ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(10)}));
  cb22->Edit();
  cb22->FieldByName("LookupMode").SetAsString("X");
  cb22->FieldByName("LookupTable").SetAsString("NOTHERE");
  cb22->FieldByName("LookupField").SetAsString("Code");
  cb22->Post();
  AddRows({{"1", "CAR", "1"}});
  Texts opened;
  hooks.Install(&SpecialWindowHooks::ImportTaxWindow, [&](BodyEditor&) { opened.push_back("taxes"); });
  hooks.Install(&SpecialWindowHooks::CarDataWindowOf, [&](const std::string& block) {
    opened.push_back("cars " + block);
    return std::unique_ptr<CarDataWindow>();
  });
  hooks.Install(&SpecialWindowHooks::BodyDataWindow, [&](const std::string& block) {
    opened.push_back("row " + block);
    return std::unique_ptr<FieldTableWindow>();
  });
  for (const char* field : {"F4", "F7", "F8", "F9", "F10"})
    DataMKGridEditButtonClick(*editor, field, "", false);
  Global.SumPassRunning = true;
  DataMKGridEditButtonClick(*editor, "F4", "", false);
  EXPECT_EQ(opened, (Texts{"taxes", "cars MyCars", "row ", "taxes"}));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_TRUE(ui->Texts()[0].starts_with("在開啟參考資料庫時發生錯誤 !")) << ui->Texts()[0];
}

// The one-row window works on the item's first row: it is handed that
// row's texts, and its trimmed texts go back there; field numbers the body
// lacks are skipped both ways, and Cancel writes nothing.
TEST_F(SpecialWindowsTest, OneRowWindowEditsTheItemsFirstRow) {
  AddRows({{"N", "NOTE"}, {"1", "BOLT", "5"}, {"", "M8"}});
  HandedOver handed;
  int result = 1;
  hooks.Install(&SpecialWindowHooks::BodyDataWindow, [&](const std::string&) {
    auto window = std::make_unique<AnsweringWindow>();
    window->FieldTable = {{2, ""}, {3, ""}, {40, "kept"}};
    window->Typed = {{2, " NUT "}, {3, "6"}, {40, "X"}};
    window->Result = result;
    window->Handed = &handed;
    return std::unique_ptr<FieldTableWindow>(std::move(window));
  });
  item->SetRecNo(3);
  OpenOneRowInputWindow(*editor);
  ASSERT_EQ(handed.FieldTable.size(), 3u);
  EXPECT_EQ(handed.FieldTable[0].Data, "BOLT");
  EXPECT_EQ(handed.FieldTable[1].Data, "5");
  EXPECT_EQ(handed.FieldTable[2].Data, "kept");
  EXPECT_EQ(item->State(), DataSetState::Edit) << "posted by the editor itself";
  EXPECT_EQ(Rows(), (Texts{"N|NOTE|||", "1|NUT|6||", "|M8|||"}));

  result = 2;
  item->SetRecNo(1);
  OpenOneRowInputWindow(*editor);
  EXPECT_EQ(handed.FieldTable[0].Data, "NOTE") << "no item above: the row itself";
  EXPECT_EQ(Rows(), (Texts{"N|NOTE|||", "1|NUT|6||", "|M8|||"}));
}

// The vehicle data window over a quantity group: the row's fields, the
// numbers (the group grows to them), the block's goods-name lines with
// their marks replaced, and the two header entries. A role without a field
// is warned of and the rest goes on.
TEST_F(SpecialWindowsTest, VehicleDataFillsTheItemAndItsGoodsLines) {
  *Global.Roles.TextRole("IV88") = "";
  AddRows(
      {{"1", "CAR", "2", "", "A1", "", "", "", "", "", "OLD"}, {"", "", "", "", "A2"}, {"2", "VAN", "1"}});
  SetEntry(10830, "N");
  SetEntry(10860, "MyCars");
  AddBlock("MyCars", "  MODEL [11] CC [12]\r\nBODY [5] [99] [x]\r\n");
  HandedOver handed;
  std::string layout;
  hooks.Install(&SpecialWindowHooks::CarDataWindowOf, [&](const std::string& block) {
    layout = block;
    auto made = std::make_unique<AnsweringCarWindow>();
    made->FieldTable = {{11, ""}, {12, ""}};
    made->Typed = {{11, " X5 "}, {12, "[11]"}};
    made->Bodies = {"B1", "B2", "B3"};
    made->Block = "Other";
    made->Handed = &handed;
    return std::unique_ptr<CarDataWindow>(std::move(made));
  });
  item->SetRecNo(2);
  ASSERT_TRUE(EditCarData(*editor));
  EXPECT_EQ(layout, "CarEditor");
  EXPECT_EQ(handed.BodyNumbers, (Texts{"A1", "A2"}));
  EXPECT_EQ(handed.FieldTable[0].Data, "OLD") << "the group's first row";
  EXPECT_FALSE(handed.CopyCarNo10830);
  EXPECT_EQ(handed.BlockName10860, "MyCars");
  EXPECT_EQ(handed.BodyNoSize, 20);
  EXPECT_EQ(At(1, 11), "X5");
  EXPECT_EQ(Trim(At(1, 12)), "[11]");
  EXPECT_EQ(Rows(), (Texts{"1|MODEL X5 CC [11]|2|B1|", "|BODY B1||B2|", "|||B3|", "2|VAN|1||"}));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "參數 IV88.車輛引擎號碼 沒有定義欄位號碼 !");
  EXPECT_EQ(ReadEntryFieldLine(*entryTable, 10830, 0), "Y");
  EXPECT_EQ(ReadEntryField(*entryTable, 10860), "Other");
}

// Without the block named in the header the goods-name lines stay; a
// vehicle window nobody installed opens nothing.
TEST_F(SpecialWindowsTest, MissingBlockOrWindowLeavesTheItem) {
  AddRows({{"1", "CAR", "1", "", "A1"}});
  SetEntry(10860, "Gone");
  EXPECT_FALSE(EditCarData(*editor));
  hooks.Install(&SpecialWindowHooks::CarDataWindowOf, [](const std::string&) {
    auto made = std::make_unique<AnsweringCarWindow>();
    made->Bodies = {"B9"};
    made->Block = "Gone";
    return std::unique_ptr<CarDataWindow>(std::move(made));
  });
  ASSERT_TRUE(EditCarData(*editor));
  EXPECT_EQ(Rows(), (Texts{"1|CAR|1|B9|"}));
}

// The quiet post stores the row while the form's post and scroll gates are
// off, and puts them back; a row not being edited is left alone.
TEST_F(SpecialWindowsTest, PostRowQuietlyPostsWithTheGatesOff) {
  AddRows({{"1", "A"}});
  std::vector<bool> gates;
  item->Events.BeforePost = [&](DataSet&) {
    gates.push_back(editor->ExitOnPost);
    gates.push_back(editor->EnterOnScroll);
  };
  item->Edit();
  item->FieldByName("F2").SetAsString("B");
  PostRowQuietly(*editor);
  PostRowQuietly(*editor);
  EXPECT_EQ(gates, (std::vector<bool>{false, false}));
  EXPECT_EQ(item->State(), DataSetState::Browse);
  EXPECT_EQ(At(1, 2), "B");
  EXPECT_TRUE(editor->ExitOnPost && editor->EnterOnScroll);
}

TEST_F(SpecialWindowsTest, FormatFieldValueUsesTheFieldsAttributes) {
  DefineField(5, "R", 14, 4, 2, "PCS");
  AddRows({{"1"}});
  EXPECT_EQ(FormatFieldValue(*editor, 5, "12.5"), "     12.50PCS ");
  EXPECT_EQ(FormatFieldValue(*editor, 4, "ab"), "ab");
}

}  // namespace
}  // namespace vyr
