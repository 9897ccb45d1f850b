// The vehicle data window and the import tax window offscreen: what they
// list, what they give back, and how a changed tax field is written into
// the item row.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/ui/CarDataFrm.h"
#include "editors/bodytools/ui/ImportTaxFrm.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Supplies a CarEditor block in CB25 whose memo adds fields to the window's fixed ones. Its three
// lines cover a usable field, a line without a field and a field whose bracket holds no number.
class CarDataFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB25"));
    Table cb25("CB25", Folder());
    cb25.Open();
    cb25.Append();
    cb25.FieldByName("BlockName").SetAsString("CarEditor");
    // Only the first line yields a field, named 顏色 with number 60. The other two are passed over
    // without stopping the reading.
    cb25.FieldByName("Memo").SetAsString("顏色::[60]\r\nno field here\r\n里程::[x]"_b5);
    cb25.Post();
  }
};

// The fixed fields come first, then the block's; the vehicle rows and the
// typed data come back on OK, rows empty in both numbers dropped.
TEST_F(CarDataFrmTest, ListsTheFixedAndTheBlocksFieldsAndGivesBackWhatWasTyped) {
  TCarDataFrm form("");
  // Ten fixed fields starting at 46, plus the one field from the memo, make eleven. Field 60
  // therefore stands last, at grid row 10.
  ASSERT_EQ(form.FieldTable.size(), 11u);
  EXPECT_EQ(form.FieldTable.front().FNo, 46);
  EXPECT_EQ(form.FieldTable.back().FNo, 60);
  form.SetFieldData(47, "SEDAN");
  form.BodyNumbers = {"WDB1", "WDB2"};
  form.EngineNumbers = {"E1", "E2", "E3"};
  form.BlockName10860 = "CARNAME";
  // Copies the values set above into the grids and edits, so it has to follow them.
  form.ShowValues();
  form.show();
  auto* cars = form.findChild<QTableWidget*>("DataDBGrid");
  auto* fields = form.findChild<QTableWidget*>("FieldDBGrid");
  // The longer list decides the row count: two body numbers and three engine numbers give three
  // rows, the last with an empty body number.
  ASSERT_EQ(cars->rowCount(), 3);
  EXPECT_EQ(fields->item(1, 2)->text(), "SEDAN");
  EXPECT_EQ(fields->item(10, 1)->text(), QStringLiteral("顏色"));
  // The name in column 1 is locked, while the data in column 2 is what the user types.
  EXPECT_FALSE(fields->item(10, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(form.findChild<QLineEdit*>("BlockName10860Edit")->text(), "CARNAME");

  // Emptying both cells makes row 1 a dropped row. Row 2 lacks only its body number and must
  // survive.
  cars->item(1, 0)->setText("");
  cars->item(1, 1)->setText("");
  fields->item(10, 2)->setText("RED");
  form.findChild<QCheckBox*>("CopyCarNo10830CBox")->setChecked(true);
  // Changed: Cancel asks, and No keeps the window.
  ui->Answer(mrNo);
  form.CancelBtnClick();
  EXPECT_EQ(ui->Texts().back(), "您尚未存檔，確定要取消嗎 ?");
  EXPECT_TRUE(form.isVisible());
  // The refused Cancel must have left the edits in place, since OK now has to return them.
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The rows WDB1/E1, empty/empty and empty/E3 come back as two pairs. The empty body number is
  // kept so that E3 still shares its index with its own vehicle.
  EXPECT_EQ(form.BodyNumbers, (std::vector<std::string>{"WDB1", ""}));
  EXPECT_EQ(form.EngineNumbers, (std::vector<std::string>{"E1", "E3"}));
  EXPECT_EQ(form.FieldTable.back().Data, "RED");
  EXPECT_EQ(form.FieldTable[1].Data, "SEDAN");
  EXPECT_TRUE(form.CopyCarNo10830);
}

// Sets a BodyEditor over a small item table with one row, and defines field 57 as eight characters
// wide with two decimals. The tax window works through that editor, so the tests can compare its
// edits with the row itself.
class ImportTaxFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    tables = test::CreateSmallWorkTables(Folder(), "Item", 102);
    editor = std::make_unique<BodyEditor>(*tables.body, "I", "F1");
    // The editor is given a plain pointer to a table that the fixture owns, so the tables must
    // outlive it.
    editor->FieldDefs = tables.cb22.get();
    tables.cb22->Append();
    tables.cb22->FieldByName("Type").SetAsString("I");
    tables.cb22->FieldByName("FieldNo").SetAsInteger(57);
    tables.cb22->FieldByName("FieldLength").SetAsInteger(8);
    tables.cb22->FieldByName("Decimal").SetAsInteger(2);
    tables.cb22->FieldByName("Attribute").SetAsString("R");
    tables.cb22->FieldByName("FormularMode").SetAsString("X");
    tables.cb22->Post();
    tables.body->Append();
    tables.body->FieldByName("F1").SetAsString("1");
    // The stored rate is padded on the left, unlike the formatted result "7.50    " further down.
    // Reformatting it needlessly would therefore show as a change.
    tables.body->FieldByName("F57").SetAsString("    5.00");
    tables.body->Post();
  }
  void TearDown() override {
    // The editor goes before the tables it refers to, and both go before the base fixture is torn
    // down.
    editor.reset();
    tables = {};
    ProgramTest::TearDown();
  }
  test::SmallWorkTables tables;
  std::unique_ptr<BodyEditor> editor;
};

// A rate left unchanged writes nothing; a changed one is formatted by its
// field's definition; a note goes in as typed.
TEST_F(ImportTaxFrmTest, AChangedTaxFieldIsFormattedIntoTheRow) {
  TImportTaxFrm form(*editor);
  form.show();
  QLineEdit* rate = form.EditOf(57);
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->text(), "    5.00");
  form.EditExit(rate);
  // Browse state shows that leaving an untouched edit did not even put the row into edit mode.
  EXPECT_EQ(tables.body->State(), DataSetState::Browse);

  rate->setText("7.5");
  form.EditExit(rate);
  // With length 8 and two decimals, "7.5" becomes "7.50" followed by four blanks. The edit is then
  // refreshed with the same text.
  EXPECT_EQ(tables.body->FieldByName("F57").AsString(), "7.50    ");
  EXPECT_EQ(rate->text(), "7.50    ");
  QLineEdit* note = form.EditOf(102);
  ASSERT_NE(note, nullptr);
  note->setText("T");
  form.EditExit(note);
  EXPECT_EQ(tables.body->FieldByName("F102").AsString(), "T");
  // A field number without an edit in this window gives null, so callers have to test the result.
  EXPECT_EQ(form.EditOf(60), nullptr);
  form.findChild<QPushButton*>("CloseTaxBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The air edition leaves out the anti-dumping duty row.
TEST_F(ImportTaxFrmTest, TheAirEditionLeavesOutTheAntiDumpingDuty) {
  for (const bool air : {false, true}) {
    SCOPED_TRACE(air);
    // Set before the form is built, and each pass builds a new form, so both layouts are tried.
    Global.AirEdition = air;
    TImportTaxFrm form(*editor);
    form.show();
    bool captioned = false;
    for (const QLabel* label : form.findChildren<QLabel*>())
      captioned = captioned || label->text() == QString::fromUtf8("反傾銷稅");
    EXPECT_EQ(captioned, !air);
    // The edits of fields 97 and 98 go together with the caption, while the rate in field 57 stays
    // in both editions.
    EXPECT_EQ(form.EditOf(97) != nullptr, !air);
    EXPECT_EQ(form.EditOf(98) != nullptr, !air);
    EXPECT_NE(form.EditOf(57), nullptr);
    form.close();
  }
}

}  // namespace
}  // namespace vyr
