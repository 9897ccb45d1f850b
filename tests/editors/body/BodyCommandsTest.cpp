/*
 * Tests editor commands that combine the body rows with outside input: vehicle numbers entered in
 * a dialog, reference lookups on a column, and the report on required fields. The dialog and the
 * memo window are replaced through BodyToolHooks and questions are answered in advance through ui,
 * so a test can check both what a command showed and what it left in the rows.
 */
#include "editors/body/BodyCommands.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using Texts = std::vector<std::string>;

class BodyCommandsTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    const std::pair<const char*, const char*> roles[] = {
        {"IV00", "F1"}, {"IV09", "F3"}, {"IV15", "F5"}, {"IV88", "F6"}};
    // The commands find their columns through these roles, which is why body numbers land in F5
    // and engine numbers in F6.
    for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
  }
  Texts Rows() {
    Texts rows;
    for (int row = 1; row <= item->RecordCount(); ++row)
      rows.push_back(Trim(At(row, 1)) + "|" + Trim(At(row, 5)) + "|" + Trim(At(row, 6)));
    return rows;
  }

  test::ScopedHooks hooks;
};

// Five body numbers for an item of two rows add three rows to the item;
// one number then leaves the item a single row.
TEST_F(BodyCommandsTest, VehicleNumbersGrowAndShrinkTheQuantityGroup) {
  AddRows({{"1", "CAR", "2", "", "A1"}, {"", ""}, {"2", "VAN", "1"}});
  Texts bodies = {"B1", "B2", "B3", "B4", "B5"}, engines = {"E1", "E2"};
  std::vector<VehicleNumbersDialog> shown;
  hooks.Install(&BodyToolHooks::VehicleNumbers, [&](VehicleNumbersDialog& d) {
    // The copy is taken before the lists are overwritten, so shown keeps what the command passed
    // in. The lists bodies and engines are captured by reference, and changing them later changes
    // the next answer.
    shown.push_back(d);
    d.BodyNumbers = bodies;
    d.EngineNumbers = engines;
    d.CopyToDescription = true;
    return kDialogOK;
  });
  ASSERT_TRUE(InputVehicleNumbers(*editor));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].BodyNumbers, (Texts{"A1", ""}));
  EXPECT_EQ(shown[0].BodyNoSize, 20);
  EXPECT_EQ(Rows(), (Texts{"1|B1|E1", "|B2|E2", "|B3|", "|B4|", "|B5|", "2||"}));
  EXPECT_EQ(ReadEntryFieldLine(*entryTable, 10830, 0), "Y");

  bodies = {"C1"};
  engines = {};
  // Row 3 lies inside item 1, which now spans rows 1 to 5. One body number and no engine number
  // leave rows 2 to 5 blank, and they go.
  item->SetRecNo(3);
  ASSERT_TRUE(InputVehicleNumbers(*editor));
  EXPECT_EQ(Rows(), (Texts{"1|C1|", "2||"}));

  hooks.Install(&BodyToolHooks::VehicleNumbers, nullptr);
  EXPECT_FALSE(InputVehicleNumbers(*editor)) << "cancelled";
  EXPECT_EQ(Rows(), (Texts{"1|C1|", "2||"}));
}

// The column lookup runs on every row with a value; Ignore at the first
// value not found silences the rest of the column.
TEST_F(BodyCommandsTest, LookupsOverTheRowAndTheColumn) {
  DefineField(2, "X", 10, 0, 0);
  ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(2)}));
  cb22->Edit();
  cb22->FieldByName("LookupMode").SetAsString("a");
  cb22->Post();
  DefineField(4, "X", 10, 0, 0);
  AddRows({{"1", "P1"}, {"2", "NONE"}, {"3", ""}, {"4", "NADA"}, {"5", "P2"}});
  Texts looked;
  const FieldLookup lookup = [&](const std::string& field, bool overwrite) {
    // The lookup is given a field but no row, so the command must have moved the table to the row
    // in question before calling it.
    const std::string value = Trim(editor->GetFieldText(field));
    looked.push_back(value + (overwrite ? "!" : ""));
    return value.starts_with("P");
  };
  editor->CurFieldName = "F2";
  item->SetRecNo(3);
  ui->Answer(mrIgnore);
  LookupFieldOnAllRows(*editor, lookup, true);
  // Row 3 is empty and is skipped. NADA is still looked up after the Ignore, but its miss asks
  // nothing, hence one message for two misses.
  EXPECT_EQ(looked, (Texts{"P1!", "NONE!", "NADA!", "P2!"}));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "項次：2，[NONE] 找不到參考資料 !");
  EXPECT_EQ(item->RecNo(), 3);

  looked.clear();
  item->SetRecNo(5);
  LookupFieldOnRow(*editor, lookup, false);
  EXPECT_EQ(looked, (Texts{"P2"}));
  editor->CurFieldName = "F4";
  LookupFieldOnRow(*editor, lookup, false);
  editor->CurFieldName = "F2";
  editor->ReadOnlyData = true;
  LookupFieldOnAllRows(*editor, lookup, false);
  EXPECT_EQ(looked, (Texts{"P2"})) << "no lookup mode, or a read-only file";
}

TEST_F(BodyCommandsTest, RequiredFieldProblemsByTheirNumber) {
  std::vector<MemoViewer> memos;
  hooks.Install(&BodyToolHooks::ShowMemo, [&memos](const MemoViewer& m) { memos.push_back(m); });
  ShowRequiredFieldProblems({});
  ShowRequiredFieldProblems({"A", "B"});
  // Two problems fit a message box, while thirteen go to the memo viewer.
  ShowRequiredFieldProblems(Texts(13, "X"));
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Texts()[0], "檢查完畢，必要欄位沒有問題。");
  EXPECT_EQ(ui->Texts()[1], "A\r\nB");
  ASSERT_EQ(memos.size(), 1u);
  EXPECT_EQ(memos[0].Lines.size(), 13u);
  EXPECT_EQ(memos[0].Width, 440);
  EXPECT_EQ(memos[0].Height, 540);
  EXPECT_EQ(memos[0].Title, "有問題的必要欄位"_b5);
}

}  // namespace
}  // namespace vyr
