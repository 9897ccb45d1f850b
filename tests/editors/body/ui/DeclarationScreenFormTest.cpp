// The line-item editor's declaration-style screens offscreen over the
// starter master forms: the switch and its setting, the edits bound to the
// current item, the command buttons and the jump into a field.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <set>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/system/SettingsFiles.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditButton.h"
#include "editors/body/RefTableSetup.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/ui/CalculatorFrms.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/FormSEQUpgrade.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DeclarationScreenFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    test::AddStarterItems({"1", "", "2"}, "BOLTS");
    Global.WorkFileSlots[0].Modified = false;
  }
  void TearDown() override {
    Global.WorkFileSlots[0].Modified = false;
    ProgramTest::TearDown();
  }
  // The editor opened on the declaration-style screen by Shift+F7.
  TMKGrid* OpenOnDeclarationScreen(TEditBodyFrm& form, const char* gridName = "ISEditMKGrid") {
    TMKGrid* grid = test::OpenActiveEditor(form);
    if (grid == nullptr) return nullptr;
    QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
    auto* special = form.findChild<TMKGrid*>(gridName);
    EXPECT_TRUE(special->isVisible());
    return special;
  }
  std::string BodyText(TEditBodyFrm& form, int row, const char* field) {
    Table* body = form.Tables().Body();
    body->SetRecNo(row);
    return Trim(body->FieldByName(field).AsString());
  }
};

// Shift+F7 shows the declaration form on the import screen, its grid on
// the body, and back; the choice is kept for the next editor of the run,
// while the setting that gave the first screen stays as it was.
TEST_F(DeclarationScreenFormTest, ShiftF7SwitchesTheScreenAndTheChoiceIsKept) {
  Global.StartupComplete = Global.MainWindowReady = true;
  {
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    // The screens are made when first shown.
    EXPECT_EQ(form.findChild<QWidget*>("SpecialMainPanel"), nullptr);
    QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
    auto* special = form.findChild<QWidget*>("SpecialMainPanel");
    auto* importGrid = form.findChild<TMKGrid*>("ISEditMKGrid");
    ASSERT_NE(special, nullptr);
    ASSERT_NE(importGrid, nullptr);
    EXPECT_TRUE(Global.EditBodyFixForm);
    EXPECT_TRUE(form.DeclarationScreen);
    EXPECT_TRUE(special->isVisible());
    EXPECT_TRUE(form.findChild<QWidget*>("ISpecialEditPanel")->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>("ESpecialEditPanel")->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>("TSEditMKGrid")->isVisible());
    // The window keeps room for the one panel in use: both shown at once
    // had stretched it to twice the panel's height.
    EXPECT_LT(form.height(), 2 * form.findChild<QWidget*>("ISpecialEditPanel")->height());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(form.Tables().CurrentForm().FormNo, Global.Roles.AF[0]);
    EXPECT_EQ(importGrid->GetDataSet(), form.Tables().Body());
    EXPECT_EQ(form.findChild<QAction*>("DoShowAndHideForm")->text().toStdString(), "切換至裝箱單畫面");

    QTest::keyClick(importGrid, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_FALSE(Global.EditBodyFixForm);
    EXPECT_FALSE(special->isVisible());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(importGrid->GetDataSet(), nullptr);
    QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(Global.EditBodyFixForm);
    EXPECT_FALSE(Global.Settings.On("EditBodyFixForm"));
    EXPECT_EQ(ReadSystemINI("System", "EditBodyFixForm"), "");
    form.close();
  }
  TEditBodyFrm next;
  ASSERT_NE(test::OpenActiveEditor(next), nullptr);
  EXPECT_TRUE(next.findChild<QWidget*>("SpecialMainPanel")->isVisible());
  next.close();
}

// The form list of the grid screen is hidden at first with EditBodyFullSize
// and stays as F7 leaves it, also across Shift+F7 there and back and in the
// next editor of the run.
TEST_F(DeclarationScreenFormTest, TheFormListFollowsEditBodyFullSizeAndF7) {
  Global.Settings.Switches["EditBodyFullSize"] = true;
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  auto* list = form.findChild<QWidget*>("BodyDBGridPanel");
  EXPECT_FALSE(list->isVisible());
  QTest::keyClick(grid, Qt::Key_F7);
  EXPECT_TRUE(list->isVisible());
  QTest::keyClick(grid, Qt::Key_F7);
  EXPECT_FALSE(list->isVisible());
  QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  QTest::keyClick(form.findChild<TMKGrid*>("ISEditMKGrid"), Qt::Key_F7, Qt::ShiftModifier);
  ASSERT_TRUE(grid->isVisible());
  EXPECT_FALSE(list->isVisible());
  QTest::keyClick(grid, Qt::Key_F7);
  form.close();
  TEditBodyFrm next;
  ASSERT_NE(test::OpenActiveEditor(next), nullptr);
  EXPECT_TRUE(next.findChild<QWidget*>("BodyDBGridPanel")->isVisible());
  next.close();
}

// Insert is one mode for the whole editor: pressed in the screen's grid it
// shows in the status line and holds in the edits and the other grids.
TEST_F(DeclarationScreenFormTest, InsertInTheScreensGridIsTheEditorsMode) {
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  auto* data = form.findChild<TMKGrid*>("DataMKGrid");
  auto* status = form.findChild<QLabel*>("MessageLabel");
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    grid->setFocus();
    const bool before = grid->EditMode();
    const QString statusBefore = status->text();
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_NE(grid->EditMode(), before);
    EXPECT_EQ(data->EditMode(), grid->EditMode());
    EXPECT_EQ(form.findChild<TMKGrid*>("ESEditMKGrid")->EditMode(), grid->EditMode());
    EXPECT_NE(status->text(), statusBefore);
  }
  form.close();
}

// The editing font reaches the screens' grids and edits, at most 12 points;
// the grids show the body's data colours.
TEST_F(DeclarationScreenFormTest, TheEditingFontAndTheDataColoursReachTheScreensGrids) {
  Global.BodyDataGridColor = 0x00FF00;  // platform colour numbers: blue, green, red bytes reversed
  Global.BodyDataTitleColor = 0x0000FF;
  Global.Settings.Texts["CustomerEditorFont"] = "DejaVu Sans Mono";
  Global.Settings.Numbers["CustomerEditorSize"] = 14;
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(Qt::green));
  EXPECT_EQ(grid->horizontalHeader()->palette().color(QPalette::Button), QColor(Qt::red));
  for (const QWidget* control : {static_cast<QWidget*>(grid), form.findChild<QWidget*>("ESEditMKGrid"),
                                 form.findChild<QWidget*>("F8_11"), form.findChild<QWidget*>("F15_28E")}) {
    ASSERT_NE(control, nullptr);
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_EQ(control->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(control->font().pointSize(), 12);
  }
  form.close();
}

// The import screen's item panel has the edits of fields 14 and 58, each
// with its second label after it; "車 單" shows and hides the car panel with
// the vehicle field and the button of the vehicle window.
TEST_F(DeclarationScreenFormTest, TheItemPanelsFurtherEditsAndTheCarPanel) {
  TEditBodyFrm form;
  ASSERT_NE(OpenOnDeclarationScreen(form), nullptr);
  auto* items = form.findChild<QWidget*>("IBody3Panel");
  for (const auto& [edit, second] :
       {std::pair{"F14_15", "IF014BLabel"}, std::pair{"F58_15", "IF058BLabel"}}) {
    SCOPED_TRACE(edit);
    auto* field = items->findChild<QLineEdit*>(edit);
    ASSERT_NE(field, nullptr);
    auto* label = items->findChild<QLabel*>(second);
    ASSERT_NE(label, nullptr);
    // The starter body has neither field: both are greyed alike.
    EXPECT_EQ(label->isEnabled(), field->isEnabled());
    EXPECT_EQ(label->property("Tag").toInt(), std::stoi(edit + 1));
  }
  auto* car = form.findChild<QWidget*>("ICarDataPanel");
  ASSERT_NE(car, nullptr);
  EXPECT_NE(car->findChild<QLineEdit*>("F56_18"), nullptr);
  EXPECT_NE(car->findChild<QPushButton*>("InputCarDataSBtn"), nullptr);
  EXPECT_FALSE(car->isVisible());
  form.findChild<QPushButton*>("ICarSBtn")->click();
  EXPECT_TRUE(car->isVisible());
  form.findChild<QPushButton*>("ICarSBtn")->click();
  EXPECT_FALSE(car->isVisible());
  form.close();
}

// F3 that changes the currency retitles the screen's price columns.
TEST_F(DeclarationScreenFormTest, F3CarriesANewCurrencyIntoThePriceTitles) {
  ASSERT_TRUE(WriteWorkEntryField(Global.Roles.EntryField("EY00"), "USD"));
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::DeclarationParameters, [] {
    WriteWorkEntryField(Global.Roles.EntryField("EY00"), "EUR");
    return 1;
  });
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  ASSERT_GE(grid->Columns().size(), 7u);
  EXPECT_EQ(Big5ToUtf8(grid->Columns()[5].Title), "單價(USD)");
  form.findChild<QAction*>("DoParameter")->trigger();
  EXPECT_EQ(Big5ToUtf8(grid->Columns()[5].Title), "單價(EUR)");
  EXPECT_EQ(Big5ToUtf8(grid->Columns()[6].Title), "外幣總金額(EUR)");
  EXPECT_TRUE(grid->isVisible());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The screen's own controls: a label click opens its field's parameters,
// the navigator steps between items, Insert switches to overwriting, the
// net-weight options write the header (a total still typed is stored before
// the sum button sums), and the print buttons open the print forms.
TEST_F(DeclarationScreenFormTest, TheScreensOwnControls) {
  Global.Roles.EY[82] = 19982;
  Global.Roles.EY[21] = 19921;
  test::ScopedHooks hooks;
  std::vector<int> parameterFields;
  hooks.Install(&BodyToolHooks::EditBodyParam, [&parameterFields](EditBodyParamDialog& dialog) {
    parameterFields.push_back(dialog.FieldNo);
    return kDialogCancel;
  });
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  QTest::mouseClick(form.findChild<QLabel*>("IF008Label"), Qt::LeftButton);
  EXPECT_EQ(parameterFields, std::vector<int>{8});

  Table* body = form.Tables().Body();
  auto* navigator = form.findChild<QWidget*>("IEditDBNavigator");
  navigator->findChild<QPushButton*>("NavNext")->click();
  EXPECT_EQ(body->RecNo(), 3) << "over the continuation row to the next item";
  navigator->findChild<QPushButton*>("NavPrior")->click();
  EXPECT_EQ(body->RecNo(), 1);

  auto* edit = form.findChild<QLineEdit*>("F8_11");
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClicks(edit, "125");
  edit->setCursorPosition(0);
  QTest::keyClick(edit, Qt::Key_Insert);
  if (form.findChild<TMKGrid*>("DataMKGrid")->EditMode()) QTest::keyClick(edit, Qt::Key_Insert);
  QTest::keyClicks(edit, "3");
  EXPECT_EQ(edit->text(), "325") << "overwriting replaces the character after the caret";
  // The status line names the typing mode; the screen shows no field counts.
  const auto status = [&form] { return form.findChild<QLabel*>("MessageLabel")->text().toStdString(); };
  EXPECT_NE(status().find(" 行) OVR"), std::string::npos) << status();
  EXPECT_EQ(status().find("個欄位"), std::string::npos) << status();
  QTest::keyClick(edit, Qt::Key_Insert);
  EXPECT_TRUE(form.findChild<TMKGrid*>("DataMKGrid")->EditMode());
  EXPECT_NE(status().find(" 行) INS"), std::string::npos) << status();
  QTest::keyClicks(edit, "4");
  EXPECT_EQ(edit->text(), "3425");

  // The item screen names the total in two labels, the export screen in one.
  EXPECT_EQ(form.findChild<QLabel*>("INetWeightLabel1")->text().toStdString(), "分配用");
  EXPECT_EQ(form.findChild<QLabel*>("INetWeightLabel2")->text().toStdString(), "總淨重");
  EXPECT_EQ(form.findChild<QLabel*>("ENetWeightLabel1")->text().toStdString(), "分配用總淨重");
  EXPECT_EQ(form.findChild<QLabel*>("ENetWeightLabel2"), nullptr);
  auto* apportion = form.findChild<QCheckBox*>("ICalNetWeightCBox");
  ASSERT_NE(apportion, nullptr);
  apportion->click();
  EXPECT_EQ(ReadWorkEntryField(19982), "Y");
  auto* total = form.findChild<QLineEdit*>("INetWeightEdit");
  total->setFocus();
  QTest::keyClicks(total, "1500.50KGM");
  form.findChild<QPushButton*>("ISumTotalSBtn")->click();
  EXPECT_EQ(ReadWorkEntryField(19921), "1,500.5KGM");
  EXPECT_EQ(total->text(), "1,500.5KGM");

  // Unchanged, the print asks nothing before it opens.
  Global.WorkFileSlots[0].Modified = false;
  for (const char* button : {"IEditPrintSBtn", "IPrintSBtn"}) {
    int opened = 0;
    QTimer::singleShot(0, [&opened] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        ++opened;
        dialog->close();
      }
    });
    form.findChild<QPushButton*>(button)->click();
    EXPECT_EQ(opened, 1) << button;
  }
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The four navigators, two on each screen, speak Chinese. The one at the
// foot of the import screen steps from item to item, puts a blank row before
// the current one, deletes only after a Yes, takes back what was typed with
// Cancel and stores it with Post; a read-only file greys what changes rows.
TEST_F(DeclarationScreenFormTest, TheNavigatorsStepAndChangeRows) {
  TEditBodyFrm form;
  ASSERT_NE(OpenOnDeclarationScreen(form), nullptr);
  const std::vector<std::string> captions = {"第一筆", "上一筆", "下一筆", "最後一筆",
                                             "新增",   "刪除",   "存入",   "取消"};
  for (const char* name : {"IEditDBNavigator", "DBNavigator1", "DBNavigator2", "DBNavigator3"}) {
    auto* bar = form.findChild<QWidget*>(name);
    ASSERT_NE(bar, nullptr) << name;
    std::vector<std::string> shown;
    for (QPushButton* button : bar->findChildren<QPushButton*>())
      shown.push_back(button->text().toStdString());
    EXPECT_EQ(shown, captions) << name;
  }
  auto* foot = form.findChild<QWidget*>("DBNavigator2");
  EXPECT_TRUE(foot->isVisible());
  EXPECT_FALSE(form.findChild<QWidget*>("DBNavigator3")->isVisible()) << "the export screen's";
  const auto press = [foot](const char* button) { foot->findChild<QPushButton*>(button)->click(); };
  Table* body = form.Tables().Body();
  press("NavNext");
  EXPECT_EQ(body->RecNo(), 3);
  press("NavPrior");
  EXPECT_EQ(body->RecNo(), 1);
  press("NavLast");
  EXPECT_EQ(body->RecNo(), 3);

  press("NavInsert");
  EXPECT_EQ(body->RecordCount(), 4);
  EXPECT_EQ(body->RecNo(), 3);
  EXPECT_EQ(Trim(body->FieldByName("F1").AsString()), "");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  ui->Answer(mrNo);
  press("NavDelete");
  EXPECT_EQ(body->RecordCount(), 4);
  ui->Answer(mrYes);
  press("NavDelete");
  EXPECT_EQ(body->RecordCount(), 3);
  EXPECT_EQ(Trim(body->FieldByName("F1").AsString()), "2");

  press("NavFirst");
  auto* weight = form.findChild<QLineEdit*>("F8_11");
  weight->setFocus();
  QTest::keyClicks(weight, "7");
  press("NavCancel");
  EXPECT_EQ(weight->text(), "");
  EXPECT_EQ(Trim(body->FieldByName("F8").AsString()), "");
  QTest::keyClicks(weight, "7");
  press("NavPost");
  EXPECT_EQ(body->State(), DataSetState::Browse);
  EXPECT_DOUBLE_EQ(std::stod(BodyText(form, 1, "F8")), 7);

  form.ReadOnlyData = true;
  form.ApplyReadOnlyState();
  for (const char* button : {"NavInsert", "NavDelete", "NavPost", "NavCancel"}) {
    EXPECT_FALSE(foot->findChild<QPushButton*>(button)->isEnabled()) << button;
    EXPECT_FALSE(foot->findChild<QPushButton*>(button)->isVisible()) << "only the moves show: " << button;
  }
  EXPECT_TRUE(foot->findChild<QPushButton*>("NavNext")->isEnabled());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// On the grid screen Alt+H shows every column again.
TEST_F(DeclarationScreenFormTest, AltHShowsAllColumnsOnTheGridScreen) {
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  int runs = 0;
  QObject::connect(form.findChild<QAction*>("ShowAllField"), &QAction::triggered, [&runs] { ++runs; });
  QTest::keyClick(grid, Qt::Key_H, Qt::AltModifier);
  EXPECT_EQ(runs, 1);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

TEST_F(DeclarationScreenFormTest, WithoutTheDeclarationFormTheGridScreenStays) {
  Global.Roles.AF[0] = 99999;
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "進入報單式編輯畫面時，\n發現沒有定義 [99999] 表單 !");
  EXPECT_FALSE(Global.EditBodyFixForm);
  const auto* special = form.findChild<QWidget*>("SpecialMainPanel");
  EXPECT_TRUE(special == nullptr || !special->isVisible());
  EXPECT_TRUE(grid->isVisible());
  form.close();
}

// Typing into an edit writes the current item's field and marks the file
// changed; Ctrl+Z swaps with the text on entry and back; Up and Down go
// from item to item, Up on the first staying there.
TEST_F(DeclarationScreenFormTest, TheEditsWriteTheCurrentItem) {
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  auto* weight = form.findChild<QLineEdit*>("F8_11");
  ASSERT_NE(weight, nullptr);
  ASSERT_TRUE(weight->isEnabled());
  EXPECT_FALSE(form.findChild<QLineEdit*>("F94_13")->isEnabled()) << "the starter body has no F94";
  EXPECT_FALSE(form.findChild<QLineEdit*>("F94_13")->isVisible());
  EXPECT_FALSE(form.findChild<QLabel*>("IF094Label")->isVisible());
  grid->SetSelectedIndex(2);
  grid->edit(grid->currentIndex());
  QTest::keyClicks(QApplication::focusWidget(), "NUTS");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), weight);
  QTest::keyClicks(weight, "12.5");
  QTest::keyClick(weight, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(weight->text(), "");
  QTest::keyClick(weight, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(weight->text(), "12.5");
  // Tab goes on to the next edit, leaving the cell edited in the grid closed.
  QTest::keyClick(weight, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.findChild<QLineEdit*>("F9_15"));
  EXPECT_EQ(BodyText(form, 1, "F4"), "NUTS");
  weight->setFocus();
  QTest::keyClick(weight, Qt::Key_Down);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
  EXPECT_EQ(weight->text(), "");
  QTest::keyClick(weight, Qt::Key_Up);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
  EXPECT_TRUE(weight->text().startsWith("12.5")) << weight->text().toStdString();
  QTest::keyClick(weight, Qt::Key_Up);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
  QTest::keyClick(weight, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
  EXPECT_DOUBLE_EQ(std::stod(BodyText(form, 1, "F8")), 12.5);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// An item started in the grid takes the edit's value; storing it on the way
// to the next edit leaves the focus there, not in the grid.
TEST_F(DeclarationScreenFormTest, ANewItemStartedInTheGridKeepsTheFocusInTheEdits) {
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  form.Tables().Body()->Last();
  grid->DataChanged();
  grid->SetSelectedIndex(0);
  QTest::keyClick(grid, Qt::Key_Down);
  ASSERT_GE(form.Tables().Body()->InsertRow(), 0);
  // The item number opens the item panel of the new row.
  QTest::keyClicks(QApplication::focusWidget(), "3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "NUTS");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
  auto* weight = form.findChild<QLineEdit*>("F8_11");
  ASSERT_EQ(QApplication::focusWidget(), weight);
  QTest::keyClicks(weight, "5");
  QTest::keyClick(weight, Qt::Key_Tab);
  grid->repaint();
  QApplication::processEvents();
  auto* tariff = form.findChild<QLineEdit*>("F9_15");
  EXPECT_EQ(QApplication::focusWidget(), tariff);
  QTest::keyClicks(tariff, "7318");
  QTest::keyClick(tariff, Qt::Key_Up, Qt::ControlModifier);
  grid->repaint();
  QApplication::processEvents();
  EXPECT_EQ(form.Tables().Body()->RecordCount(), 4);
  EXPECT_EQ(BodyText(form, 4, "F9"), "7318");
  EXPECT_EQ(BodyText(form, 4, "F1"), "3");
  EXPECT_EQ(BodyText(form, 4, "F4"), "NUTS");
  EXPECT_DOUBLE_EQ(std::stod(BodyText(form, 4, "F8")), 5);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The first item of an empty body, typed in the grid and finished in the
// edits, stays one item.
TEST_F(DeclarationScreenFormTest, TheFirstItemOfAnEmptyBodyTakesTheEditsValues) {
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    while (!item.IsEmpty()) item.Delete();
  }
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  grid->setFocus();
  QTest::keyClicks(grid, "1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "BOLTS");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
  auto* weight = form.findChild<QLineEdit*>("F8_11");
  ASSERT_EQ(QApplication::focusWidget(), weight);
  QTest::keyClicks(weight, "100");
  QTest::keyClick(weight, Qt::Key_Tab);
  grid->repaint();
  QApplication::processEvents();
  EXPECT_EQ(form.Tables().Body()->RecordCount(), 1);
  EXPECT_EQ(BodyText(form, 1, "F4"), "BOLTS");
  EXPECT_DOUBLE_EQ(std::stod(BodyText(form, 1, "F8")), 100);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The buttons run the editor's commands; those that change the file (and the
// symbol picker, which only types into it) not on
// a read-only one; a command not in this build greys its button.
TEST_F(DeclarationScreenFormTest, TheCommandButtonsRunTheirCommands) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::DeclarationParameters, [] { return 0; });
  {
    test::ScopedHooks operations;
    operations.Install(&BodyToolHooks::FieldOperator, [](FieldOperatorDialog&) { return kDialogCancel; });
    operations.Install(&BodyToolHooks::SumDescription, [](auto&, bool) { return kDialogCancel; });
    operations.Install(&BodyToolHooks::BodySortAndSearch, [](auto&) { return kDialogCancel; });
    TEditBodyFrm form;
    ASSERT_NE(OpenOnDeclarationScreen(form), nullptr);
    struct Case {
      const char* button;
      const char* command;
      bool changesFile;
    } cases[] = {
        {"ISumTotalSBtn", "DoSumTotal", true},     {"IEditAltCSBtn", "DoSubTotal", true},
        {"AltRSBtn", "RenumberNo", true},          {"IF3SBtn", "DoParameter", false},
        {"ISymbolSBtn", "SelectPhrase", true},     {"ICalculatorSBtn", "Field4Operator", true},
        {"IEditAltOSBtn", "SumDescription", true}, {"IEditAltSSBtn", "SortOrSearchField", true},
    };
    for (const bool readOnly : {false, true}) {
      form.ReadOnlyData = readOnly;
      form.ApplyReadOnlyState();
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (readOnly ? " read-only" : ""));
        auto* button = form.findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), !(readOnly && c.changesFile));
        int runs = 0;
        const auto counter =
            QObject::connect(form.findChild<QAction*>(c.command), &QAction::triggered, [&runs] { ++runs; });
        button->click();
        QObject::disconnect(counter);
        EXPECT_EQ(runs, readOnly && c.changesFile ? 0 : 1);
      }
    }
    form.ReadOnlyData = false;
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
  // Without the four-operations window its button greys and says why.
  Global.Settings.Switches["EditBodyFixForm"] = Global.EditBodyFixForm = false;
  TEditBodyFrm form;
  ASSERT_NE(OpenOnDeclarationScreen(form), nullptr);
  auto* operations = form.findChild<QPushButton*>("ICalculatorSBtn");
  EXPECT_FALSE(operations->isEnabled());
  EXPECT_TRUE(IsCommandUnbuilt(operations));
  form.close();
}

// The calculator's result goes into the current field of the row.
TEST_F(DeclarationScreenFormTest, TheCalculatorButtonPastesIntoTheCurrentField) {
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(form.FocusDeclarationField("F6"));
  QTimer::singleShot(0, [] {
    auto* calculator = qobject_cast<TSCalculatorFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->ReturnEnabled);
    calculator->Result = 3.5;
    calculator->accept();
  });
  form.findChild<QPushButton*>("IEditCalculatorSBtn")->click();
  EXPECT_DOUBLE_EQ(std::stod(BodyText(form, 1, "F6")), 3.5);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A reported field is focused in its edit, else in the screen's grid; a
// field the screen lacks, or the grid screen, says no.
TEST_F(DeclarationScreenFormTest, FocusDeclarationFieldFindsTheEditOrTheColumn) {
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(form.FocusDeclarationField("F8"));
  EXPECT_EQ(QApplication::focusWidget(), form.findChild<QLineEdit*>("F8_11"));
  ASSERT_TRUE(form.FocusDeclarationField("F4"));
  EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
  EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName, "F4");
  EXPECT_FALSE(form.FocusDeclarationField("F94"));
  EXPECT_FALSE(form.FocusDeclarationField("F36"));
  QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_FALSE(form.FocusDeclarationField("F4"));
  form.close();
}

// A place the customs check reports goes to the item's row and to the edit
// bound to the field, else to its column in the screen's grid.
TEST_F(DeclarationScreenFormTest, AReportedPlaceIsFocusedOnTheScreen) {
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  DXSenderOutcome outcome;
  outcome.ModalResult = 6;
  outcome.JumpItemNo = 2;
  outcome.JumpFieldRef = "I8";
  outcome.JumpMode = "XEDI";
  form.FollowSenderOutcome(outcome);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
  EXPECT_EQ(QApplication::focusWidget(), form.findChild<QLineEdit*>("F8_11"));
  outcome.JumpItemNo = 1;
  outcome.JumpFieldRef = "I4";
  form.FollowSenderOutcome(outcome);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
  EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName, "F4");
  // The cells and edits entered and left had their entries and exits,
  // which may store the rows.
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A class chosen before that lacks the declaration form: the declaration
// screen still lists that form (and shows it as the list's current row); the
// grid screen lists the class alone.
TEST_F(DeclarationScreenFormTest, TheDeclarationScreenKeepsTheDeclarationFormListed) {
  const int declarationForm = Global.Roles.AF[0];
  const int otherForm = 16010;
  test::AddListedForm(otherForm, "ITEM LIST", "I");
  {
    // The declaration form in a class of its own, every other form in "OTHER".
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    for (forms.First(); !forms.Eof(); forms.Next()) {
      const bool declaration = forms.FieldByName("FormNo").AsInteger() == declarationForm;
      forms.Edit();
      forms.FieldByName("Class").SetAsString(declaration ? "DECL" : "OTHER");
      forms.Post();
    }
  }
  FormClassFilter() = "OTHER";
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
  const auto listed = [list](int formNo) {
    for (int row = 0; row < list->rowCount(); ++row)
      if (list->item(row, 1)->data(Qt::UserRole).toInt() == formNo) return row;
    return -1;
  };
  ASSERT_EQ(form.findChild<QComboBox*>("ClassCBox")->currentText().toStdString(), "OTHER");
  EXPECT_LT(listed(declarationForm), 0);
  QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  ASSERT_TRUE(form.DeclarationScreen);
  EXPECT_GE(listed(declarationForm), 0);
  EXPECT_EQ(list->currentRow(), listed(declarationForm));
  EXPECT_GE(listed(otherForm), 0);
  QTest::keyClick(form.findChild<TMKGrid*>("ISEditMKGrid"), Qt::Key_F7, Qt::ShiftModifier);
  ASSERT_FALSE(form.DeclarationScreen);
  EXPECT_LT(listed(declarationForm), 0);
  FormClassFilter().clear();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A customs-check place whose field the screen does not show leaves the
// declaration screen on the declaration form and its row, though another
// item form holds the field.
TEST_F(DeclarationScreenFormTest, AnUnshownReportedFieldLeavesTheScreenOnItsForm) {
  const int declarationForm = Global.Roles.AF[0];
  std::set<int> onDeclaration;
  {
    Table cb24("CB24", Global.WorkMainPath);
    cb24.Open();
    for (cb24.First(); !cb24.Eof(); cb24.Next())
      if (cb24.FieldByName("FormNo").AsInteger() == declarationForm &&
          Trim(cb24.FieldByName("Type").AsString()) == "I")
        onDeclaration.insert(static_cast<int>(cb24.FieldByName("FieldNo").AsInteger()));
  }
  std::string other;
  {
    Table items("Item", Global.WorkDataPath);
    items.Open();
    for (int i = 0; i < items.FieldCount() && other.empty(); ++i) {
      const std::string name = items.Fields(i).FieldName();
      const int no = name.size() > 1 && name[0] == 'F' ? std::atoi(name.c_str() + 1) : 0;
      if (no > 0 && onDeclaration.count(no) == 0) other = name;
    }
  }
  ASSERT_FALSE(other.empty());
  test::AddListedForm(16900, "OTHER", "I");
  {
    Table cb24("CB24", Global.WorkMainPath);
    cb24.Open();
    cb24.Append();
    cb24.FieldByName("FormNo").SetAsInteger(16900);
    cb24.FieldByName("Type").SetAsString("I");
    cb24.FieldByName("FieldNo").SetAsInteger(std::atoi(other.c_str() + 1));
    cb24.Post();
  }
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  ASSERT_FALSE(form.FocusDeclarationField(other));
  form.Tables().Body()->SetRecNo(1);
  DXSenderOutcome outcome;
  outcome.ModalResult = 6;
  outcome.JumpItemNo = 2;
  outcome.JumpFieldRef = "I" + other.substr(1);
  outcome.JumpMode = "XEDI";
  form.FollowSenderOutcome(outcome);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 1) << "the row stays where the field was not found";
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, declarationForm);
  EXPECT_TRUE(form.DeclarationScreen);
  EXPECT_TRUE(grid->isVisible());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The user's column order is kept per kind of screen: the IE type on the
// grid screen, its lower case on a declaration-style screen and "f" while
// the FOC prices show; a declaration-style screen keeps its own grid's order.
TEST_F(DeclarationScreenFormTest, ColumnOrdersAreKeptPerKindOfScreen) {
  UpgradeFormSEQTable();
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::AddBodyField, [](auto&) { return kDialogOK; });
  const struct {
    bool exportFile, declarationScreen, foc;
    const char* kind;
  } cases[] = {
      {false, false, false, "I"},
      {false, true, false, "i"},
      {true, true, false, "e"},
      {true, true, true, "f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    if (c.exportFile && Global.IEType != "E") {
      test::BuildStarterWork(Folder() + "export/", "E");
      ASSERT_FALSE(HasFatalFailure());
      test::AddStarterItems({"1"});
    }
    Global.Settings.Switches["EditBodyFixForm"] = Global.EditBodyFixForm = false;
    Global.Settings.Switches["DefaultShowFOC"] = Global.DefaultShowFOC = c.foc;
    TEditBodyFrm form;
    TMKGrid* grid = c.declarationScreen
                        ? OpenOnDeclarationScreen(form, c.exportFile ? "ESEditMKGrid" : "ISEditMKGrid")
                        : test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    form.findChild<QAction*>("AddFormBodyField")->trigger();
    std::vector<std::string> kinds;
    std::string order;
    {
      Table seq("FormSEQ2", FormSEQFolder());
      seq.Open();
      for (seq.First(); !seq.Eof(); seq.Next()) {
        kinds.push_back(seq.FieldByName("Type").AsString());
        order = seq.FieldByName("FieldNo1").AsString();
      }
      seq.EmptyTable();
    }
    EXPECT_EQ(kinds, std::vector<std::string>{c.kind});
    if (c.declarationScreen) {
      EXPECT_EQ(order.substr(0, 11), "1,2,4,5,17,") << order;
    }
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
  Global.Settings.Switches["DefaultShowFOC"] = Global.DefaultShowFOC = false;
}

// An export work file takes the export screen and its edits.
TEST_F(DeclarationScreenFormTest, AnExportFileTakesTheExportScreen) {
  test::BuildStarterWork(Folder() + "export/", "E");
  ASSERT_FALSE(HasFatalFailure());
  test::AddStarterItems({"1"});
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form, "ESEditMKGrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetDataSet(), form.Tables().Body());
  EXPECT_FALSE(form.findChild<QWidget*>("ISpecialEditPanel")->isVisible());
  auto* weight = form.findChild<QLineEdit*>("F8_11E");
  weight->setFocus();
  QTest::keyClicks(weight, "3");
  grid->setFocus();
  EXPECT_DOUBLE_EQ(std::stod(BodyText(form, 1, "F8")), 3);
  // The screen's own buttons of the same-description sum and of the sort.
  for (const char* button : {"EEditAltOSBtn", "EEditAltSSBtn"}) {
    auto* shown = form.findChild<QWidget*>("ESpecialEditPanel")->findChild<QPushButton*>(button);
    ASSERT_NE(shown, nullptr) << button;
    EXPECT_TRUE(shown->isVisible()) << button;
  }
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The air-freight edition hides the export screen's Y/G edit and its label
// and binds the edit to nothing.
TEST_F(DeclarationScreenFormTest, TheAirEditionHidesTheYGField) {
  test::BuildStarterWork(Folder() + "export/", "E");
  ASSERT_FALSE(HasFatalFailure());
  test::AddStarterItems({"1"});
  for (const bool air : {false, true}) {
    SCOPED_TRACE(air);
    Global.AirEdition = air;
    Global.EditBodyFixForm = false;  // each editor comes up on the grid screen
    TEditBodyFrm form;
    ASSERT_NE(OpenOnDeclarationScreen(form, "ESEditMKGrid"), nullptr);
    auto* yg = form.findChild<TBodyFieldEdit*>("F101_6E");
    ASSERT_NE(yg, nullptr);
    EXPECT_EQ(yg->isVisible(), !air);
    EXPECT_EQ(form.findChild<QLabel*>("EF101Label")->isVisible(), !air);
    if (air) {
      EXPECT_FALSE(yg->Bound());
    }
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
}

// The tariff button runs the field's lookup on the edit's text and writes
// the chosen row into the item; Ctrl+A in the edit and the database button
// run the same lookup. The starter body has no field after the tariff
// code, so the focus stays on its edit.
TEST_F(DeclarationScreenFormTest, TheLookupButtonsChooseARow) {
  test::UseWheelTariffLookup(Folder());
  Global.CanDBase = true;
  std::vector<std::string> asked;
  test::ScopedHooks hooks;
  hooks.Install(&EditButtonHooks::ChooseTariffRow, [&asked](TariffRowChoice& choice) {
    asked.push_back(choice.Code);
    choice.ChosenCode = "8708702000";
    choice.StartDate = EncodeDate(2020, 1, 1);
    return true;
  });
  TEditBodyFrm form;
  ASSERT_NE(OpenOnDeclarationScreen(form), nullptr);
  auto* code = form.findChild<QLineEdit*>("F9_15");
  ASSERT_TRUE(code != nullptr && code->isEnabled());
  code->setFocus();
  QTest::keyClicks(code, "8708");
  form.findChild<QPushButton*>("F9SBtn")->click();
  ASSERT_EQ(asked, std::vector<std::string>{"8708"});
  EXPECT_EQ(BodyText(form, 1, "F4"), "WHEEL");
  EXPECT_TRUE(code->text().startsWith("8708.70.20")) << code->text().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), code);
  QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(asked.size(), 2u) << "Ctrl+A";
  form.findChild<QPushButton*>("IDataBaseSBtn")->click();
  EXPECT_EQ(asked.size(), 3u) << "the database button";
  // Off a coded edit the database button looks nothing up.
  form.findChild<QLineEdit*>("F8_11")->setFocus();
  form.findChild<QPushButton*>("IDataBaseSBtn")->click();
  EXPECT_EQ(asked.size(), 3u);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The car button shows and hides the car panel; with the item-number box
// ticked the item panels take no input on a row without an item number.
TEST_F(DeclarationScreenFormTest, TheCarPanelAndTheItemNumberLock) {
  TEditBodyFrm form;
  TMKGrid* grid = OpenOnDeclarationScreen(form);
  ASSERT_NE(grid, nullptr);
  auto* car = form.findChild<QWidget*>("ICarDataPanel");
  auto* items = form.findChild<QWidget*>("IBody3Panel");
  auto* box = form.findChild<QCheckBox*>("IIsItemNoCBox");
  ASSERT_TRUE(car != nullptr && items != nullptr && box != nullptr);
  EXPECT_FALSE(car->isVisible());
  form.findChild<QPushButton*>("ICarSBtn")->click();
  EXPECT_TRUE(car->isVisible());
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(items->isEnabled());
  grid->setCurrentIndex(grid->model()->index(1, grid->currentIndex().column()));
  ASSERT_EQ(form.Tables().Body()->RecNo(), 2);
  EXPECT_FALSE(items->isEnabled());
  EXPECT_FALSE(car->isEnabled());
  box->setChecked(false);
  EXPECT_TRUE(items->isEnabled());
  EXPECT_TRUE(car->isEnabled());
  box->setChecked(true);
  grid->setCurrentIndex(grid->model()->index(0, grid->currentIndex().column()));
  EXPECT_TRUE(items->isEnabled());
  form.findChild<QPushButton*>("ICarSBtn")->click();
  EXPECT_FALSE(car->isVisible());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The special goods tax edit of the import screen shows only where the
// master form's item body defines its field (119, the field of IY04).
TEST_F(DeclarationScreenFormTest, TheSpecialGoodsTaxEditShowsWhereTheFieldIsDefined) {
  for (const bool defined : {false, true}) {
    if (defined) {
      Table definitions("CB22", Global.WorkMainPath);
      definitions.Open();
      definitions.Append();
      definitions.FieldByName("Type").SetAsString("I");
      definitions.FieldByName("FieldNo").SetAsInteger(119);
      definitions.FieldByName("FieldName").SetAsString("TAX");
      definitions.Post();
    }
    // Each editor opens on the grid screen and Shift+F7 switches.
    Global.EditBodyFixForm = false;
    Global.Settings.Switches["EditBodyFixForm"] = false;
    TEditBodyFrm form;
    ASSERT_NE(OpenOnDeclarationScreen(form), nullptr);
    auto* edit = form.findChild<QLineEdit*>("F119_1");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->isVisible(), defined);
    EXPECT_EQ(form.findChild<QLabel*>("IF119Label")->isVisible(), defined);
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
}

}  // namespace
}  // namespace vyr
