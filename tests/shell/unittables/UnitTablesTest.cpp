// The unit-table editors on a real main database: duplicate keys, the
// ratios' rules and their cache hook, confirmed deletes and the read-only
// rule.
#include "shell/unittables/UnitTables.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "shell/unittables/ui/UnitTableFrm.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// A unit made of blanks counts as empty, so a single blank beside KGM is accepted.
TEST(RatioRowRefusalTest, OnlyARowWithBothUnitsIsRefused) {
  EXPECT_FALSE(RatioRowRefusal("PCS", "KGM").empty());
  for (const auto& [qty, nw] :
       {std::pair{"PCS", ""}, std::pair{"", "KGM"}, std::pair{"", ""}, std::pair{" ", "KGM"}})
    EXPECT_TRUE(RatioRowRefusal(qty, nw).empty()) << qty << "/" << nw;
}

// Gives the forms the tables they edit and the right to change them, and counts how often the hook
// for changed ratios is called.
class UnitTableFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.Supervisor = true;
    // The definition comes from the program's own catalogue, so the test meets the same key that
    // makes a second row with the same unit a duplicate.
    db->CreateTable(*TableCatalogue().Find("Qty2NetW"));
    // The ratios arrive with the code-table updates; the test makes its own.
    TableDef ratios{"CCCRatio", {}, {}};
    ratios.Field("CCCode", FieldKind::String, 8)
        .Field("QTY", FieldKind::String, 8)
        .Field("NW", FieldKind::String, 8)
        .Field("Rate", FieldKind::Float)
        .Field("Note", FieldKind::String, 30);
    db->CreateTable(ratios);
    // The count stands for the cache reset: one call means one reset.
    hooks.Install(&UnitTableHooks::RatiosChanged, [this] { ++ratioResets; });
  }
  // Holds the installed hook as a member, since the hook counts into this fixture.
  ScopedHooks hooks;
  int ratioResets = 0;
};

TEST_F(UnitTableFrmTest, ADuplicateUnitShowsTheTablesMessageAndStaysInEdit) {
  TQty2NetWeightFrm form;
  // The first round stores PCS; the second fills in the same unit and leaves the row pending for
  // the check below.
  for (int i = 0; i < 2; ++i) {
    form.Rows().Append();
    form.Rows().FieldByName("QtyUnit").SetAsString("PCS");
    form.Rows().FieldByName("Weight").SetAsFloat(0.25);
    if (i == 0) {
      ASSERT_TRUE(form.PostPending());
    }
  }
  EXPECT_FALSE(form.PostPending());
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "這個數量單位已經存在 !");
  // The refused row is not thrown away, so the user can correct the unit.
  EXPECT_NE(form.Rows().State(), DataSetState::Browse);
}

// Enter while a cell is typed stores the row and closes the form.
TEST_F(UnitTableFrmTest, EnterInACellStoresTheRowAndCloses) {
  TQty2NetWeightFrm form;
  form.show();
  form.Rows().Append();
  // The row was appended through the table and not through the grid, so the grid is told before a
  // cell is opened.
  form.Grid->DataChanged();
  form.Grid->SetSelectedIndex(0);
  // The keys have to go to the editor inside the cell, which exists once editing has begun.
  form.Grid->edit(form.Grid->currentIndex());
  ASSERT_NE(form.Grid->InplaceEditor(), nullptr);
  QTest::keyClicks(form.Grid->InplaceEditor(), "PCS");
  QTest::keyClick(form.Grid->InplaceEditor(), Qt::Key_Return);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Read through a table of its own, so the row must really be stored and not just be held by the
  // form.
  Table rows("Qty2NetW");
  rows.Open();
  ASSERT_EQ(rows.RecordCount(), 1);
  EXPECT_EQ(rows.FieldByName("QtyUnit").AsString(), "PCS");
}

TEST_F(UnitTableFrmTest, RatioRowsStartEmptyRefuseBothUnitsAndResetTheCache) {
  TSetCCCodeRatioFrm form;
  form.Rows().Insert();
  // The unit fields must be empty texts from the start, since a new row is filled in one field at
  // a time.
  for (const char* unit : {"CCCode", "QTY", "NW"})
    EXPECT_EQ(form.Rows().FieldByName(unit).AsString(), "") << unit;
  form.Rows().FieldByName("CCCode").SetAsString("KGM");
  form.Rows().FieldByName("QTY").SetAsString("PCS");
  // With both QTY and NW filled the row breaks the rule, so the post fails with a message.
  form.Rows().FieldByName("NW").SetAsString("KGM");
  EXPECT_FALSE(form.PostPending());
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_TRUE(ui->Messages()[0].Text.starts_with("數量單位及淨重單位不能同時有值。"));
  // A refused row has changed nothing in the table, so the cache must not be reset.
  EXPECT_EQ(ratioResets, 0);
  // Clearing one of the two units is enough to make the same pending row acceptable.
  form.Rows().FieldByName("NW").SetAsString("");
  form.Rows().FieldByName("Rate").SetAsFloat(2);
  EXPECT_TRUE(form.PostPending());
  EXPECT_EQ(ratioResets, 1);
  Table stored("CCCRatio");
  stored.Open();
  EXPECT_EQ(stored.RecordCount(), 1);
  EXPECT_EQ(stored.FieldByName("NW").AsString(), "");
}

// Leaving a refused row in the grid or by the navigator gives the form's own
// message, as its post button does, and keeps the row in editing.
TEST_F(UnitTableFrmTest, LeavingARefusedRowGivesTheFormsMessage) {
  struct Case {
    // Chooses the form: true for the ratios, false for the weights per unit.
    bool ratios;
    const char* leave;  // "Up" or a navigator button
    const char* message;
    int type;
  };
  for (const Case& c : {Case{false, "Up", "這個數量單位已經存在 !", mtError},
                        Case{false, "NavFirst", "這個數量單位已經存在 !", mtError},
                        Case{true, "Up", "數量單位及淨重單位不能同時有值。", mtWarning},
                        Case{true, "NavFirst", "數量單位及淨重單位不能同時有值。", mtWarning}}) {
    SCOPED_TRACE(std::string(c.leave) + (c.ratios ? " ratios" : " units"));
    std::unique_ptr<TUnitTableFrm> form;
    if (c.ratios)
      form = std::make_unique<TSetCCCodeRatioFrm>();
    else
      form = std::make_unique<TQty2NetWeightFrm>();
    form->show();
    Table& rows = form->Rows();
    rows.Append();
    rows.FieldByName(c.ratios ? "CCCode" : "QtyUnit").SetAsString("PCS");
    // A stored first row is needed in both forms: it gives Up somewhere to go, and for the weights
    // it is the row that the next one duplicates.
    ASSERT_TRUE(form->PostPending());
    rows.Append();
    if (c.ratios) {
      // The two forms refuse for different reasons: here both units are filled, below the unit PCS
      // exists already.
      rows.FieldByName("CCCode").SetAsString("KGM");
      rows.FieldByName("QTY").SetAsString("PCS");
      rows.FieldByName("NW").SetAsString("KGM");
    } else {
      rows.FieldByName("QtyUnit").SetAsString("PCS");
    }
    form->Grid->DataChanged();
    // Messages pile up over the four cases, so the check is for exactly one more and not for a
    // total.
    const std::size_t before = ui->Messages().size();
    // The two ways of leaving take different paths, a key press in the grid and a click on a
    // navigator button, but must end in the same message.
    if (std::string(c.leave) == "Up") {
      form->Grid->setFocus();
      QTest::keyClick(form->Grid, Qt::Key_Up);
    } else {
      form->findChild<QAbstractButton*>(c.leave)->click();
    }
    ASSERT_EQ(ui->Messages().size(), before + 1);
    EXPECT_TRUE(ui->Messages().back().Text.starts_with(c.message)) << ui->Messages().back().Text;
    EXPECT_EQ(ui->Messages().back().DialogType, c.type);
    // Still in Insert means that the move was stopped and the typed values are kept.
    EXPECT_EQ(rows.State(), DataSetState::Insert);
    // Drops the refused row and deletes the stored one, so the next case starts with an empty
    // table; a remaining PCS would make its first post a duplicate.
    rows.Cancel();
    rows.First();
    rows.Delete();
  }
}

TEST_F(UnitTableFrmTest, DeletingAsksFirstAndReadOnlyWithoutTheRight) {
  Table rows("Qty2NetW");
  rows.Open();
  rows.Append();
  rows.FieldByName("QtyUnit").SetAsString("SET");
  rows.Post();
  {
    TQty2NetWeightFrm form;
    // The reply is set before the call because DeleteRow asks its question at once. With No the
    // row stays, with Yes it goes.
    ui->Answer(mrNo);
    form.DeleteRow();
    EXPECT_EQ(form.Rows().RecordCount(), 1);
    ui->Answer(mrYes);
    form.DeleteRow();
    EXPECT_EQ(form.Rows().RecordCount(), 0);
  }
  // Without the right the rows can be walked but not changed: the
  // navigator's change buttons are off.
  Global.Supervisor = Global.CanDBase = false;
  // A new form is opened after the right is withdrawn, since the first one was built while it was
  // still given.
  TQty2NetWeightFrm form;
  EXPECT_FALSE(form.Rows().CanModify());
  for (const char* name : {"NavInsert", "NavEdit", "NavDelete", "NavPost", "NavCancel"}) {
    auto* button = form.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->isEnabled()) << name;
  }
  EXPECT_TRUE(form.findChild<QAbstractButton*>("NavNext")->isEnabled());
}

}  // namespace
}  // namespace vyr::test
