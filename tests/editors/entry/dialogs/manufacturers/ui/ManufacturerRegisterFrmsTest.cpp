/*
 * Drives the manufacturer register end to end: rows go from the entry windows into the register,
 * come back through the picker, and are changed in the maintenance window that the picker opens.
 * The register, the global rights and the field map hook are shared state, so the fixture sets
 * them up before each test. Answers to questions and actions on modal windows must be queued
 * before the click that needs them, since that click does not return until the dialog is done.
 */
#include "editors/entry/dialogs/manufacturers/ui/ManufacturerRegisterFrms.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "common/Global.h"
#include "common/declaration/ManufacturerRecords.h"
#include "common/messages/XNoMapFields.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/dialogs/manufacturers/ui/ManufacturerFrms.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;

class ManufacturerRegisterFrmsTest : public test::FormulaFixture {
 protected:
  // The hook finds no position for any key, so these tests do not depend on a field map. The
  // register has to exist before a test writes to it; if creating it fails, the fatal assertion in
  // SetUp keeps the test body from running.
  void SetUp() override {
    FormulaFixture::SetUp();
    XNoMapPositionHook() = [](const std::string&, int&, int&) { return false; };
    Global.CanDBase = true;
    ASSERT_TRUE(CreateManufacturerRegister());
  }
  void TearDown() override {
    XNoMapPositionHook() = QueryXNoMapPosition;
    FormulaFixture::TearDown();
  }
  // The zero timer fires inside the event loop that the modal window runs, so act works on the
  // open dialog while the opening call is still waiting. Act has to close the dialog itself, or
  // that call never returns.
  static void OnNextWindow(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(*modal);
    });
  }
  static void Click(QWidget& window, const char* button) { window.findChild<QPushButton*>(button)->click(); }
  // A cell that was never set has no item in a QTableWidget; it reads as empty here instead of
  // being dereferenced.
  static std::string Cell(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? std::string() : Big5FromQt(item->text());
  }
  static void Register(const std::string& customer, int seq, const std::string& ename,
                       const std::string& code) {
    RegisterRecord record{customer, seq, {}};
    record.Row[kMakerCName] = "甲廠"_b5;
    record.Row[kMakerEName] = ename;
    record.Row[kMakerCode] = code;
    record.Row[kMakerMaster] = "Y";
    // With -1 as the second argument the record is added: two calls with different keys leave two
    // records.
    ASSERT_TRUE(WriteRegisterRecord(customer, -1, record));
  }
};

// The manufacturer window exports its rows with their identity types under
// the applicant and picks them back: English only, the "#" code turned into
// identity type 58 while certificates of origin go by NX101 (FI69), kept as
// it is without.
TEST_F(ManufacturerRegisterFrmsTest, TheWindowExportsToTheRegisterAndPicksFromIt) {
  // The FI69 row of this table is the switch the pick depends on. It starts on, and the second
  // half of the test turns it off.
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB2F0"));
  Table codes("CB2F0", Global.WorkMainPath);
  codes.Open();
  test::AppendRow(codes, {{"Code", "FI69"}, {"FieldNo", 0}, {"DoIt", true}});
  Put(15252, "A01");
  EntryWindowRequest request;
  request.Form = "TNX101ManufacturerFrm";
  TNX101ManufacturerFrm window(request, {});
  auto* grid = window.findChild<QTableWidget*>("ManufacturerMKGrid");
  // The row is put straight into the grid, without the navigator, so no question about where it
  // goes uses up the queued answer.
  grid->insertRow(0);
  grid->setItem(0, kMakerCName, new QTableWidgetItem(QtFromBig5("甲廠"_b5)));
  grid->setItem(0, kMakerEName, new QTableWidgetItem("ALPHA"));
  grid->setItem(0, kMakerCode, new QTableWidgetItem("#22099131"));
  grid->setItem(0, kMakerMaster, new QTableWidgetItem("Y"));
  grid->setItem(0, kMakerTypeCode, new QTableWidgetItem("174"));
  // Yes exports under the applicant of field 15252, here A01; No would export for every applicant,
  // with an empty customer.
  ui->Answer(mrYes);
  Click(window, "ExportBitBtn");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("<15252> A01"), std::string::npos);
  ASSERT_EQ(ReadRegisterRecords().size(), 1u);
  EXPECT_EQ(ReadRegisterRecords()[0].Customer, "A01");
  // The first row exported to an empty register gets sequence 10.
  EXPECT_EQ(ReadRegisterRecords()[0].Seq, 10);
  EXPECT_EQ(ReadRegisterRecords()[0].Row[kMakerTypeCode], "174");

  OnNextWindow([](QDialog& picker) {
    EXPECT_EQ(picker.objectName(), "TX101ListFrm");
    Click(picker, "SelAllBtn");
    picker.findChild<QCheckBox*>("ChineseCBox")->setChecked(false);
    Click(picker, "OKBtn");
  });
  Click(window, "LookupTableSBtn");
  ASSERT_EQ(grid->rowCount(), 2);  // other names: a row of its own
  EXPECT_EQ(Cell(grid, 1, kMakerCName), "");
  EXPECT_EQ(Cell(grid, 1, kMakerEName), "ALPHA");
  // The register holds #22099131 with type 174; with FI69 on, the pick drops the # and sets 58 in
  // place of 174.
  EXPECT_EQ(Cell(grid, 1, kMakerCode), "22099131");
  EXPECT_EQ(Cell(grid, 1, kMakerTypeCode), "58");

  codes.First();
  codes.Edit();
  codes.FieldByName("DoIt").SetAsBoolean(false);
  codes.Post();
  // The type is emptied so that a blank afterwards shows that the second pick brought in neither
  // 58 nor the stored 174.
  grid->item(1, kMakerTypeCode)->setText("");
  OnNextWindow([](QDialog& picker) {
    Click(picker, "SelAllBtn");
    picker.findChild<QCheckBox*>("ChineseCBox")->setChecked(false);
    Click(picker, "OKBtn");
  });
  Click(window, "LookupTableSBtn");
  // This pick carries the same names as row 1, an empty Chinese name and ALPHA, so it refills that
  // row and the count stays at 2.
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(Cell(grid, 1, kMakerCode), "#22099131");
  EXPECT_EQ(Cell(grid, 1, kMakerTypeCode), "");
}

TEST_F(ManufacturerRegisterFrmsTest, ExportUnderTheApplicantNeedsOne) {
  EntryWindowRequest request;
  request.Form = "TManufacturerFrm";
  TManufacturerFrm window(request, {});
  auto* grid = window.findChild<QTableWidget*>("ManufacturerMKGrid");
  grid->insertRow(0);
  grid->setItem(0, kMakerEName, new QTableWidgetItem("ALPHA"));
  // The applicant field is blank in this test, so Yes leads to the question and then the refusal.
  ui->Answer(mrYes);
  Click(window, "ExportBitBtn");
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_NE(ui->Texts()[0].find("[空白]"), std::string::npos);
  EXPECT_EQ(ui->Texts()[1], "申請人代碼尚未輸入 !");
  ui->Answer(mrNo);  // for every applicant
  Click(window, "ExportBitBtn");
  // One record in all shows that the refused export wrote nothing.
  ASSERT_EQ(ReadRegisterRecords().size(), 1u);
  EXPECT_EQ(ReadRegisterRecords()[0].Customer, "");
}

// The maintenance window writes a changed row when the cursor leaves it and
// deletes after asking; the picker then lists the row by its new name with
// the tick kept.
TEST_F(ManufacturerRegisterFrmsTest, TheMaintenanceWindowWritesRowsAndThePickerKeepsItsTicks) {
  Register("A01", 10, "ALPHA", "1");
  Register("", 20, "COMMON", "2");
  TX101ListFrm picker("A01");
  auto* list = picker.findChild<QListWidget*>("CodeCLBox");
  // The list does not follow the order of registering: COMMON, with no customer, comes first and
  // A01's row is item 1.
  ASSERT_EQ(list->count(), 2);
  list->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(Big5FromQt(list->item(1)->text()), "10.[A01]"_b5 + "甲廠"_b5);
  OnNextWindow([this](QDialog& maintenance) {
    auto* grid = maintenance.findChild<QTableWidget*>("ManufacturerMKGrid");
    ASSERT_EQ(grid->rowCount(), 2);
    // Four columns in the grid; the fields of the current row in the boxes.
    int shown = 0;
    for (int column = 0; column < grid->columnCount(); ++column)
      shown += grid->isColumnHidden(column) ? 0 : 1;
    EXPECT_EQ(shown, 4);
    // Row 1 is A01's record, as in the picker; the boxes follow the current row.
    grid->setCurrentCell(1, 1);
    auto* code = maintenance.findChild<QLineEdit*>("CodeEdit");
    EXPECT_EQ(code->text(), "1");
    grid->item(1, 1)->setText("15");  // A01's SEQ
    code->setText("7");
    // setText does not emit textEdited, so the signal is sent by hand to make the change count as
    // typed.
    emit code->textEdited("7");
    maintenance.findChild<QToolButton*>("NavPost")->click();
    // The sequence is changed from 10 to 15, yet the old record is replaced, not doubled: the
    // count below is still 2.
    EXPECT_EQ(ReadRegisterRecords()[1].Seq, 15);
    EXPECT_EQ(ReadRegisterRecords()[1].Row[kMakerCode], "7");
    // A new row dropped by cancel is never written.
    maintenance.findChild<QToolButton*>("NavInsert")->click();
    ASSERT_EQ(grid->rowCount(), 3);
    maintenance.findChild<QToolButton*>("NavCancel")->click();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(ReadRegisterRecords().size(), 2u);
    // Moves to COMMON, the row to be deleted, leaving A01's as the only record.
    grid->setCurrentCell(0, 3);
    ui->Answer(mrYes);
    maintenance.findChild<QToolButton*>("NavDelete")->click();
    Click(maintenance, "ExitBtn");
  });
  // Returns once the maintenance window has closed, with the list filled afresh.
  picker.EditRegister();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(Big5FromQt(list->item(0)->text()), "15.[A01]"_b5 + "甲廠"_b5);
  // The tick stays with its record although the sequence went from 10 to 15 and the item moved
  // from index 1 to 0.
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  const std::vector<ManufacturerRow> picked = picker.PickedRows();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0][kMakerEName], "ALPHA");
}

// The register is changed by those who may change any reference table: the
// database right or a supervisor; everyone else only reads it.
TEST_F(ManufacturerRegisterFrmsTest, OnlyTheDatabaseRightOrASupervisorChangesTheRegister) {
  Register("", 10, "COMMON", "2");
  // Either right alone is enough; with neither, the register is read only.
  const struct {
    bool CanDBase, Supervisor, Writable;
  } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
  for (const auto& c : cases) {
    // The rights are set before the windows are built, because the state checked is the one they
    // have straight after construction.
    Global.CanDBase = c.CanDBase;
    Global.Supervisor = c.Supervisor;
    TX101ListFrm picker("");
    EXPECT_EQ(picker.findChild<QPushButton*>("EditBtn")->isEnabled(), c.Writable);
    TX101TWCOFrm maintenance;
    // Without the right the insert and delete buttons are not created at all, while the picker's
    // edit button exists but is disabled.
    EXPECT_EQ(maintenance.findChild<QToolButton*>("NavInsert") != nullptr, c.Writable);
    EXPECT_EQ(maintenance.findChild<QToolButton*>("NavDelete") != nullptr, c.Writable);
    EXPECT_EQ(maintenance.findChild<QLineEdit*>("CNameEdit")->isReadOnly(), !c.Writable);
    EXPECT_EQ(maintenance.findChild<QTableWidget*>("ManufacturerMKGrid")->editTriggers() ==
                  QAbstractItemView::NoEditTriggers,
              !c.Writable);
  }
}

// Insert in the NX101 window leaves the user in the Chinese name box.
TEST_F(ManufacturerRegisterFrmsTest, InsertGoesToTheChineseNameBox) {
  EntryWindowRequest request;
  request.Form = "TNX101ManufacturerFrm";
  TNX101ManufacturerFrm window(request, {});
  // Qt reports a focus widget only for an active window, so the window is shown and activated
  // before the insert.
  window.show();
  QApplication::setActiveWindow(&window);
  ui->Answer(mrOk);
  window.findChild<QAbstractButton*>("NavInsert")->click();
  EXPECT_EQ(QApplication::focusWidget(), window.findChild<QLineEdit*>("CNameDBEdit"));
}

}  // namespace
}  // namespace vyr
