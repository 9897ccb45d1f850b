// The keys and pop-up entries of the line-item editor that work on the grid
// screen and on the declaration-style screens alike, offscreen over the
// starter import master form, writable and read-only: Ctrl+Tab,
// "移至本項的下一欄", Enter and Right move on the grid of the screen shown,
// the clipboard, block and jumper keys take its column, Ctrl+Down and Tab
// go on to the import screen's edits, the statistical quantity entries,
// Alt+D, Alt+F beside a label made from a field name with "&", and the
// header's net-weight options beside the import screen's edits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditButton.h"
#include "editors/body/RefTableSetup.h"
#include "editors/body/SpecialWindows.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/Table.h"
#include "platform/interaction/SystemClipboard.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ScreenKeysFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    // Item 1 of two rows, item 2 of one.
    test::AddStarterItems({"1", "", "2"}, "BOLTS");
    Global.WorkFileSlots[0].Modified = false;
  }
  void TearDown() override {
    Global.WorkFileSlots[0].Modified = false;
    Global.EditBodyFixForm = false;
    Global.Settings.Switches["EditBodyFixForm"] = false;
    Global.Settings.Switches["JumpWithEnterKey"] = false;
    Global.Settings.Switches["QWXPanelOrder"] = false;
    Global.ItemJumper.clear();
    ProgramTest::TearDown();
  }
  // The editor opened on the screen asked for, the focus in its grid.
  TMKGrid* Open(TEditBodyFrm& form, bool declaration, bool readOnly) {
    Global.EditBodyFixForm = declaration;
    Global.Settings.Switches["EditBodyFixForm"] = declaration;
    if (test::OpenActiveEditor(form) == nullptr) return nullptr;
    form.ReadOnlyData = readOnly;
    form.ApplyReadOnlyState();
    auto* grid = form.findChild<TMKGrid*>(declaration ? "ISEditMKGrid" : "DataMKGrid");
    EXPECT_TRUE(grid->isVisible());
    grid->setFocus();
    return grid;
  }
  static void GoTo(TEditBodyFrm& form, TMKGrid* grid, int row, const std::string& field) {
    form.Tables().Body()->SetRecNo(row);
    grid->DataChanged();
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) grid->SetSelectedIndex(static_cast<int>(i));
  }
  static void GoToColumn(TEditBodyFrm& form, TMKGrid* grid, int row, int column) {
    form.Tables().Body()->SetRecNo(row);
    grid->DataChanged();
    grid->SetSelectedIndex(column);
  }
  // The grid's first visible column after the fixed ones, and its last.
  static int FirstColumn(TMKGrid* grid) {
    const auto& columns = grid->Columns();
    for (int i = grid->FixedCol(); i < static_cast<int>(columns.size()); ++i)
      if (columns[static_cast<std::size_t>(i)].Visible) return i;
    return -1;
  }
  static int LastColumn(TMKGrid* grid) {
    const auto& columns = grid->Columns();
    int last = static_cast<int>(columns.size()) - 1;
    while (last >= 0 && !columns[static_cast<std::size_t>(last)].Visible) --last;
    return last;
  }
  static std::string NextVisibleField(TMKGrid* grid, const std::string& field) {
    const auto& columns = grid->Columns();
    bool past = false;
    for (const TMKGridColumn& column : columns) {
      if (past && column.Visible) return column.FieldName;
      if (column.FieldName == field) past = true;
    }
    return {};
  }
  static std::string FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName().toStdString() : std::string();
  }
  static std::string SelectedField(TMKGrid* grid) {
    return grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName;
  }
  // The entry of the grid's pop-up menu with this caption.
  static QAction* Entry(TMKGrid* grid, const char* caption) {
    for (QAction* action : grid->actions())
      if (action->text() == QString::fromUtf8(caption)) return action;
    ADD_FAILURE() << "no entry " << caption;
    return nullptr;
  }
  static void SetText(int row, const char* field, const char* text) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.SetRecNo(row);
    item.Edit();
    item.FieldByName(field).SetAsString(text);
    item.Post();
  }
  static std::string Text(TEditBodyFrm& form, int row, const char* field) {
    Table* body = form.Tables().Body();
    body->SetRecNo(row);
    return Trim(body->FieldByName(field).AsString());
  }
  static const char* Trace(bool declaration, bool readOnly) {
    if (declaration) return readOnly ? "declaration screen, read-only" : "declaration screen";
    return readOnly ? "grid screen, read-only" : "grid screen";
  }
};

// From the continuation row of item 1, Ctrl+Tab and "移至本項的下一欄" go to
// the item's first row and the next visible column of the screen's own
// grid; moving changes nothing, so a read-only file moves too.
TEST_F(ScreenKeysFormTest, TheNextColumnOfTheItemIsOnTheScreensGrid) {
  for (const bool declaration : {false, true})
    for (const bool readOnly : {false, true})
      for (const bool byKey : {true, false}) {
        SCOPED_TRACE(std::string(Trace(declaration, readOnly)) + (byKey ? ", Ctrl+Tab" : ", pop-up entry"));
        TEditBodyFrm form;
        TMKGrid* grid = Open(form, declaration, readOnly);
        ASSERT_NE(grid, nullptr);
        GoTo(form, grid, 2, "F1");
        if (byKey)
          QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        else if (QAction* entry = Entry(grid, "移至本項的下一欄"))
          entry->trigger();
        EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
        EXPECT_EQ(SelectedField(grid), "F4");
        EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
        EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
        form.close();
      }
}

// Ctrl+Enter goes to the same column of the next item, Ctrl+Shift+Enter
// back, on the grid of the screen shown.
TEST_F(ScreenKeysFormTest, TheSameColumnOfTheNextItemIsOnTheScreensGrid) {
  for (const bool declaration : {false, true}) {
    SCOPED_TRACE(Trace(declaration, false));
    TEditBodyFrm form;
    TMKGrid* grid = Open(form, declaration, false);
    ASSERT_NE(grid, nullptr);
    GoTo(form, grid, 1, "F4");
    QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
    EXPECT_EQ(SelectedField(grid), "F4");
    QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
    EXPECT_EQ(SelectedField(grid), "F4");
    form.close();
  }
}

// "拷貝數量至統計數量" turns 27 PCE into dozens, "拷貝淨重至統計數量" 1500 KGM
// into tons, on either screen; a read-only file keeps its statistical
// quantity.
TEST_F(ScreenKeysFormTest, TheStatisticalQuantityEntries) {
  *Global.Roles.TextRole("IV27") = "F36";
  for (const bool declaration : {false, true})
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(Trace(declaration, readOnly));
      SetText(1, "F5", "27 PCE");
      SetText(1, "F36", "DZN");
      SetText(3, "F8", "1500 KGM");
      SetText(3, "F36", "TNE");
      TEditBodyFrm form;
      TMKGrid* grid = Open(form, declaration, readOnly);
      ASSERT_NE(grid, nullptr);
      GoTo(form, grid, 1, "F4");
      if (QAction* entry = Entry(grid, "拷貝數量至統計數量")) entry->trigger();
      GoTo(form, grid, 3, "F4");
      if (QAction* entry = Entry(grid, "拷貝淨重至統計數量")) entry->trigger();
      EXPECT_EQ(Text(form, 1, "F36"), readOnly ? "DZN" : "2.25DZN");
      EXPECT_EQ(Text(form, 3, "F36"), readOnly ? "TNE" : "1.5TNE");
      Global.WorkFileSlots[0].Modified = false;
      form.close();
    }
}

// Alt+D: on the grid screen the column lookup that fills empty cells, not
// on a read-only file; on the import screen the lookup of the focused
// edit, as its button "資料庫&D" does.
TEST_F(ScreenKeysFormTest, AltDLooksUpTheColumnOrTheFocusedEdit) {
  test::UseWheelTariffLookup(Folder());
  Global.CanDBase = true;
  int chosen = 0, columnLookups = 0;
  test::ScopedHooks hooks;
  hooks.Install(&EditButtonHooks::ChooseTariffRow, [&chosen](TariffRowChoice& choice) {
    ++chosen;
    choice.ChosenCode = "8708702000";
    choice.StartDate = EncodeDate(2020, 1, 1);
    return true;
  });
  hooks.Install(&BodyToolHooks::LookupRefDB, [&columnLookups](BodyEditor&, const std::string&, bool) {
    ++columnLookups;
    return true;
  });
  for (const bool declaration : {false, true})
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(Trace(declaration, readOnly));
      SetText(1, "F4", "BOLTS");
      SetText(1, "F9", "8708");
      chosen = columnLookups = 0;
      TEditBodyFrm form;
      TMKGrid* grid = Open(form, declaration, readOnly);
      ASSERT_NE(grid, nullptr);
      GoTo(form, grid, 1, "F9");
      QWidget* focus = grid;
      if (declaration) {
        focus = form.findChild<QLineEdit*>("F9_15");
        focus->setFocus();
      }
      QTest::keyClick(focus, Qt::Key_D, Qt::AltModifier);
      // The edit's lookup writes nothing into a read-only file (it runs,
      // below); the column lookup does not run there at all.
      EXPECT_EQ(columnLookups, !declaration && !readOnly ? 1 : 0);
      EXPECT_EQ(chosen, declaration && !readOnly ? 1 : 0);
      EXPECT_EQ(Text(form, 1, "F4"), declaration && !readOnly ? "WHEEL" : "BOLTS");
      Global.WorkFileSlots[0].Modified = false;
      form.close();
    }
}

// On a read-only file Alt+D still runs the focused edit's button on the
// import screen: a field whose button opens a window of its own opens it.
TEST_F(ScreenKeysFormTest, OnAReadOnlyFileAltDStillRunsTheEditsButton) {
  {
    Table defs("CB22", Global.WorkMainPath);
    defs.Open();
    test::SetLookup(defs, 9, "", "", {}, "N", "#200(1)");
  }
  int taxWindows = 0;
  test::ScopedHooks hooks;
  hooks.Install(&SpecialWindowHooks::ImportTaxWindow, [&taxWindows](BodyEditor&) { ++taxWindows; });
  TEditBodyFrm form;
  ASSERT_NE(Open(form, true, true), nullptr);
  auto* code = form.findChild<QLineEdit*>("F9_15");
  code->setFocus();
  QTest::keyClick(code, Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(taxWindows, 1);
  form.close();
}

// With JumpWithEnterKey, Enter across and Right on the last column of the
// screen's grid begin the next row at its first column, a new row at the
// end of a writable table only; Enter down keeps the column; Right within
// a cell's text moves the caret.
TEST_F(ScreenKeysFormTest, EnterAndRightOnTheLastColumnBeginTheNextRow) {
  Global.Settings.Switches["JumpWithEnterKey"] = true;
  for (const bool declaration : {false, true})
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(Trace(declaration, readOnly));
      TEditBodyFrm form;
      TMKGrid* grid = Open(form, declaration, readOnly);
      ASSERT_NE(grid, nullptr);
      DataSet& body = *form.Tables().Body();
      const int first = FirstColumn(grid), last = LastColumn(grid);
      ASSERT_GT(last, first);
      GoToColumn(form, grid, 1, last);
      QTest::keyClick(grid, Qt::Key_Right);
      EXPECT_EQ(body.RecNo(), 2);
      EXPECT_EQ(grid->SelectedIndex(), first);
      GoToColumn(form, grid, 2, last);
      QTest::keyClick(grid, Qt::Key_Return);
      EXPECT_EQ(body.RecNo(), 3);
      EXPECT_EQ(grid->SelectedIndex(), first);
      form.EnterMovesAcross = false;
      GoToColumn(form, grid, 1, last);
      QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
      EXPECT_EQ(body.RecNo(), 2);
      EXPECT_EQ(grid->SelectedIndex(), last);
      form.EnterMovesAcross = true;
      GoToColumn(form, grid, 3, last);
      QTest::keyClick(grid, Qt::Key_Return);
      EXPECT_EQ(body.State() == DataSetState::Insert, !readOnly);
      EXPECT_EQ(grid->SelectedIndex(), first);
      if (body.State() == DataSetState::Insert) body.Cancel();
      if (!readOnly) {
        GoToColumn(form, grid, 1, last);
        grid->edit(grid->currentIndex());
        ASSERT_NE(grid->InplaceEditor(), nullptr);
        grid->InplaceEditor()->setText("12");
        grid->InplaceEditor()->setCursorPosition(1);
        grid->InplaceEditor()->setModified(true);
        QTest::keyClick(grid->InplaceEditor(), Qt::Key_Right);
        EXPECT_EQ(body.RecNo(), 1);
        EXPECT_EQ(grid->SelectedIndex(), last);
        QTest::keyClick(grid->InplaceEditor(), Qt::Key_Right);
        EXPECT_EQ(body.RecNo(), 2);
        EXPECT_EQ(grid->SelectedIndex(), first);
      }
      Global.WorkFileSlots[0].Modified = false;
      form.close();
    }
}

// Ctrl+O pastes two cells from the column selected on the screen's grid
// into it and its next visible column; Alt+B twice marks a field block
// over the screen's columns; Alt+6 marks the description's jumper at the
// caret and its ruler shows in the title.
TEST_F(ScreenKeysFormTest, ClipboardBlockAndJumperKeysTakeTheScreensColumn) {
  for (const bool declaration : {false, true})
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(Trace(declaration, readOnly));
      Global.ItemJumper.clear();
      SetText(3, "F4", "");
      TEditBodyFrm form;
      TMKGrid* grid = Open(form, declaration, readOnly);
      ASSERT_NE(grid, nullptr);
      const std::string next = NextVisibleField(grid, "F4");
      ASSERT_FALSE(next.empty());
      const std::string before = Text(form, 3, next.c_str());
      CurrentClipboard().SetText("X1\tX2\r\n");
      GoTo(form, grid, 3, "F4");
      QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
      EXPECT_EQ(Text(form, 3, "F4"), readOnly ? "" : "X1");
      EXPECT_EQ(Text(form, 3, next.c_str()), readOnly ? before : "X2");

      GoTo(form, grid, 1, "F4");
      QTest::keyClick(grid, Qt::Key_B, Qt::AltModifier);
      GoTo(form, grid, 2, next);
      QTest::keyClick(grid, Qt::Key_B, Qt::AltModifier);
      EXPECT_EQ(form.Tables().Editor()->BlockFields, (std::vector<std::string>{"F4", next}));
      QTest::keyClick(grid, Qt::Key_U, Qt::AltModifier);

      GoTo(form, grid, 1, "F4");
      QTest::keyClick(grid, Qt::Key_6, Qt::AltModifier);
      EXPECT_EQ(SelectedField(grid), "F4");
      EXPECT_EQ(Trim(Global.ItemJumper), readOnly ? "" : "^");
      if (!readOnly) {
        EXPECT_EQ(Trim(grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].Title), "^");
      }
      Global.WorkFileSlots[0].Modified = false;
      form.close();
    }
}

// On the import screen Ctrl+Down goes to the net weight's edit F8_11,
// from the grid or from another edit, whether or not the condition panel
// sits below the grid; Tab from the grid's last column goes to the
// condition panel's first edit when it does, else to F8_11; the "下欄TAB"
// button goes to F8_11.
TEST_F(ScreenKeysFormTest, CtrlDownGoesToTheNetWeightTabFollowsThePanelOrder) {
  for (const bool panelOrder : {false, true})
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(std::string(Trace(true, readOnly)) + (panelOrder ? ", panel below the grid" : ""));
      Global.Settings.Switches["QWXPanelOrder"] = panelOrder;
      TEditBodyFrm form;
      TMKGrid* grid = Open(form, true, readOnly);
      ASSERT_NE(grid, nullptr);
      GoTo(form, grid, 1, "F4");
      QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
      EXPECT_EQ(FocusName(), "F8_11");
      auto* tariff = form.findChild<QLineEdit*>("F9_15");
      tariff->setFocus();
      QTest::keyClick(tariff, Qt::Key_Down, Qt::ControlModifier);
      EXPECT_EQ(FocusName(), "F8_11");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier);
      EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
      GoToColumn(form, grid, 1, LastColumn(grid));
      QTest::keyClick(grid, Qt::Key_Tab);
      // F16_3, or the condition panel's next edit where the body lacks F16.
      if (panelOrder)
        EXPECT_TRUE(form.findChild<QWidget*>("IBody1Panel")->isAncestorOf(QApplication::focusWidget()))
            << FocusName();
      else
        EXPECT_EQ(FocusName(), "F8_11");
      grid->setFocus();
      GoToColumn(form, grid, 1, LastColumn(grid));
      form.findChild<QPushButton*>("ITABSBtn")->click();
      EXPECT_EQ(FocusName(), "F8_11");
      Global.WorkFileSlots[0].Modified = false;
      form.close();
    }
}

// A field named from a trade term with "&" labels its edit as it reads:
// the label marks no window key, so Alt+F still fills the column.
TEST_F(ScreenKeysFormTest, AFieldNameWithAnAmpersandTakesNoWindowKey) {
  {
    Table names("CB22D", Global.WorkDataPath);
    names.Open();
    ASSERT_TRUE(names.Locate("Type;FieldNo", {Variant(std::string("I")), Variant(std::int64_t{9})}));
    names.Edit();
    names.FieldByName("FieldName").SetAsString("C&F");
    names.Post();
  }
  int fills = 0;
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::FillString, [&fills](FillStringDialog&) {
    ++fills;
    return kDialogCancel;
  });
  TEditBodyFrm form;
  TMKGrid* grid = Open(form, true, false);
  ASSERT_NE(grid, nullptr);
  auto* label = form.findChild<QLabel*>("IF009Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("C&&F"));
  GoTo(form, grid, 1, "F4");
  QTest::keyClick(grid, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(fills, 1);
  form.close();
}

// "跳至某個欄位" shows the chosen field on the screen shown: its column of
// the grid, or on a declaration-style screen its edit; a field the screen
// lacks is reported.
TEST_F(ScreenKeysFormTest, TheJumpToAFieldIsOnTheScreenShown) {
  std::vector<int> chosen;
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::JumpToOneField, [&chosen](JumpToOneFieldDialog& dialog) {
    dialog.ChosenFieldNo = chosen.front();
    chosen.erase(chosen.begin());
    return kDialogOK;
  });
  for (const bool declaration : {false, true}) {
    SCOPED_TRACE(Trace(declaration, true));
    TEditBodyFrm form;
    TMKGrid* grid = Open(form, declaration, true);
    ASSERT_NE(grid, nullptr);
    GoTo(form, grid, 1, "F1");
    QAction* jump = form.findChild<QAction*>("JumpToFieldMenuItem");
    chosen = {4, 9, 999};
    jump->trigger();
    EXPECT_EQ(SelectedField(grid), "F4");
    EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
    jump->trigger();
    if (declaration) {
      EXPECT_EQ(FocusName(), "F9_15");
    } else {
      EXPECT_EQ(SelectedField(grid), "F9");
    }
    ui->Answer(mrOk);  // 在本表單內找不到 F999 這個欄位 !
    jump->trigger();
    form.close();
  }
}

// Every key of the grids' table reaches its command on each of the four
// grids (the grid screen's and the import, export and other types'
// screens'); on a read-only file those that change the file change
// nothing, and Ctrl+H and Ctrl+F9 hide nothing on a declaration screen.
TEST_F(ScreenKeysFormTest, EveryGridKeyReachesItsCommandOnEveryGrid) {
  struct GridKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Owner;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
  const GridKey keys[] = {
      {Qt::Key_2, ctrl, "InsertFieldMenuItem"},
      {Qt::Key_5, alt, "FourOperationsKey"},
      {Qt::Key_6, ctrl, "DeleteFieldMenuItem"},
      {Qt::Key_D, alt | shift, "LookupKeyAltShiftD"},
      {Qt::Key_D, ctrl, "LookupKeyCtrlD"},
      {Qt::Key_D, ctrl | shift, "LookupKeyCtrlShiftD"},
      {Qt::Key_E, ctrl, "EraseKeyCtrlE"},
      {Qt::Key_F, alt, "FillColumnKey"},
      {Qt::Key_I, alt, "ReplaceKeyAltI"},
      {Qt::Key_J, alt, "CopyItemKey"},
      {Qt::Key_J, ctrl, "CopyLineKeyCtrlJ"},
      {Qt::Key_M, ctrl, "CopyFieldKey"},
      {Qt::Key_N, ctrl, "InsertRowMenuItem"},
      {Qt::Key_N, alt, "FillSEQKey"},
      {Qt::Key_O, ctrl, "OverlayKeyCtrlO"},
      {Qt::Key_O, ctrl | shift, "SpaceOverlayKey"},
      {Qt::Key_P, alt, "AltPKey"},
      {Qt::Key_Q, ctrl, "StatQuantityKeyCtrlQ"},
      {Qt::Key_Q, alt, "FourOperationsKey"},
      {Qt::Key_S, alt, "SortOrSearchKeyAltS"},
      {Qt::Key_V, ctrl, "PasteKeyCtrlV"},
      {Qt::Key_V, alt, "MoveBlockKeyAltV"},
      {Qt::Key_V, ctrl | shift, "SpaceLinePasteKey"},
      {Qt::Key_W, ctrl, "StatQuantityKeyCtrlW"},
      {Qt::Key_X, ctrl, "CutKeyCtrlX"},
      {Qt::Key_Y, alt, "CutKeyAltY"},
      {Qt::Key_Y, ctrl, "DeleteRowMenuItem"},
      {Qt::Key_Equal, alt, "InsertItemKey"},
      {Qt::Key_Minus, alt, "DeleteItemKey"},
      {Qt::Key_F9, Qt::NoModifier, "FillColumnKey"},
      {Qt::Key_L, alt, "SMSetLineMark"},
      {Qt::Key_B, alt, "SelBlockMark"},
      {Qt::Key_Down, shift, "SMEnlargeLineMark"},
      {Qt::Key_Up, shift, "SMReduceLineMark"},
      {Qt::Key_Down, alt, "SMMoveLineMarkDown"},
      {Qt::Key_Up, alt, "SMMoveLineMarkUp"},
      {Qt::Key_U, alt, "SMCancelMark"},
      {Qt::Key_6, alt, "JumperKey"},
      {Qt::Key_Return, ctrl, "MoveToNextField"},
      {Qt::Key_Return, ctrl | shift, "MoveToPriorField"},
      // Last: on the grid screen they hide the column.
      {Qt::Key_H, ctrl, "HideColumnKey"},
      {Qt::Key_F9, ctrl, "HideColumnKey"},
  };
  const std::string ieType = Global.IEType;
  const std::pair<const char*, const char*> grids[] = {
      {"I", "DataMKGrid"}, {"I", "ISEditMKGrid"}, {"E", "ESEditMKGrid"}, {"T", "TSEditMKGrid"}};
  for (const auto& [type, name] : grids) {
    SCOPED_TRACE(name);
    Global.IEType = type;
    const bool declaration = std::string(name) != "DataMKGrid";
    Global.EditBodyFixForm = declaration;
    Global.Settings.Switches["EditBodyFixForm"] = declaration;
    TEditBodyFrm form;
    ASSERT_NE(test::OpenActiveEditor(form), nullptr);
    form.ReadOnlyData = true;
    form.ApplyReadOnlyState();
    auto* grid = form.findChild<TMKGrid*>(name);
    ASSERT_TRUE(grid != nullptr && grid->isVisible());
    for (const GridKey& key : keys) {
      SCOPED_TRACE(key.Owner);
      auto* owner = form.findChild<QAction*>(key.Owner);
      ASSERT_NE(owner, nullptr);
      int runs = 0;
      const auto counted = QObject::connect(owner, &QAction::triggered, [&runs] { ++runs; });
      grid->setFocus();
      GoTo(form, grid, 1, "F4");
      QTest::keyClick(grid, key.Key, key.Modifiers);
      QObject::disconnect(counted);
      EXPECT_EQ(runs, 1);
      // Hiding a column of the grid screen keeps it hidden in the file's
      // field definitions; the declaration-style screens hide none.
      if (declaration || std::string(key.Owner) != "HideColumnKey") {
        EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
      }
    }
    EXPECT_EQ(form.Tables().Body()->RecordCount(), 3);
    EXPECT_EQ(Text(form, 1, "F4"), "BOLTS");
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
  Global.IEType = ieType;
}

// The header's apportioning box and total net weight beside the import
// screen's edits are read only on a read-only file, as the edits are; a
// total typed and not yet left is stored when Alt+A asks for the sum.
TEST_F(ScreenKeysFormTest, TheNetWeightOptionsOfTheImportScreen) {
  *Global.Roles.NumberRole("EY21") = 10021;
  {
    TEditBodyFrm form;
    ASSERT_NE(Open(form, true, true), nullptr);
    auto* weight = form.findChild<QLineEdit*>("INetWeightEdit");
    auto* apportion = form.findChild<QCheckBox*>("ICalNetWeightCBox");
    ASSERT_TRUE(weight != nullptr && apportion != nullptr);
    EXPECT_TRUE(weight->isReadOnly());
    EXPECT_FALSE(apportion->isEnabled());
    weight->setFocus();
    QTest::keyClicks(weight, "123.5");
    QTest::keyClick(weight, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(weight->text(), QString());
    EXPECT_EQ(Trim(HeaderText(form.Tables().Entry(), "EY21")), "");
    form.close();
  }
  TEditBodyFrm form;
  ASSERT_NE(Open(form, true, false), nullptr);
  auto* weight = form.findChild<QLineEdit*>("INetWeightEdit");
  EXPECT_FALSE(weight->isReadOnly());
  EXPECT_TRUE(form.findChild<QCheckBox*>("ICalNetWeightCBox")->isEnabled());
  weight->setFocus();
  QTest::keyClicks(weight, "123.5");
  QTest::keyClick(weight, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Trim(HeaderText(form.Tables().Entry(), "EY21")), "123.5");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

}  // namespace
}  // namespace vyr
