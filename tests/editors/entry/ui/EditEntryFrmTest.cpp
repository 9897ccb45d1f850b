// The header/footer editor offscreen over the starter import master form and
// a working set built from it: typing a date, leaving, saving, the switch to
// the line items and back, and the main window's U and B commands.
#include "editors/entry/ui/EditEntryFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/declaration/TariffNotes.h"
#include "common/forms/GridEditing.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditorTables.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/ui/ToDateFrm.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "refdata/MemoText.h"
#include "session/workfiles/WorkFileHooks.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// The one-line cell being typed in the grid, nullptr when none is open.
QLineEdit* OpenCell(QTableWidget* grid) {
  for (QLineEdit* cell : grid->viewport()->findChildren<QLineEdit*>())
    if (!cell->isHidden()) return cell;
  return nullptr;
}

// Goes to the first plain entry (no formula, no lookup, no value yet) and
// gives its number, 0 when there is none.
int JumpToPlainEntry(TEditEntryFrm& form) {
  for (const EntryListRow& row : form.Editor().Entries) {
    if (!form.Editor().JumpToEntryNo(row.EntryNo, false, false)) continue;
    if (form.Editor().EntryFormular.empty() && form.Editor().Memo.Lines.empty() &&
        (form.Editor().EntryLookupMode.empty() || form.Editor().EntryLookupMode == "N"))
      return form.Editor().CurrentEntryNo;
  }
  return 0;
}

// The first plain entries of the form shown, at most count of them.
std::vector<int> PlainEntries(TEditEntryFrm& form, std::size_t count) {
  std::vector<int> found;
  const std::vector<EntryListRow> rows = form.Editor().Entries;
  for (const EntryListRow& row : rows) {
    if (found.size() == count) break;
    if (!form.Editor().JumpToEntryNo(row.EntryNo, false, false)) continue;
    if (form.Editor().EntryFormular.empty() && form.Editor().Memo.Lines.empty() &&
        (form.Editor().EntryLookupMode.empty() || form.Editor().EntryLookupMode == "N"))
      found.push_back(row.EntryNo);
  }
  return found;
}

// An entry's value as the work folder holds it.
std::string StoredValue(int entryNo) {
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  return entry.Locate("EntryNo", {entryNo}) ? entry.FieldByName("Data").AsString() : "<none>";
}

// Gives an entry a lookup in table FIRMS by keyColumn that fills target
// through one pair.
void SetFirmLookup(int entryNo, const std::string& mode, const std::string& keyColumn,
                   const std::string& column, int target) {
  Table dictionary("CB21", Global.WorkMainPath);
  dictionary.Open();
  ASSERT_TRUE(dictionary.Locate("EntryNo", {entryNo}));
  dictionary.Edit();
  dictionary.FieldByName("LookupMode").SetAsString(mode);
  dictionary.FieldByName("LookupTable").SetAsString("FIRMS");
  dictionary.FieldByName("LookupField").SetAsString(keyColumn);
  dictionary.FieldByName("ListField1").SetAsString(column);
  dictionary.FieldByName("ListEntryNo1").SetAsInteger(target);
  dictionary.Post();
}

class EditEntryFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    dateEntry = Global.Roles.EY[23];
    ASSERT_GT(dateEntry, 0);
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [this](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                    ++saves;
                    return true;
                  });
  }

  // Runs act on the next modal window of that name once it shows.
  static void OnNextWindow(const char* name, std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [name, act = std::move(act)] {
      QWidget* window = QApplication::activeModalWidget();
      if (window != nullptr && window->objectName() == name) act(*window);
    });
  }

  test::ScopedHooks hooks;
  int dateEntry = 0;
  int saves = 0;
};

TEST_F(EditEntryFrmTest, ATypedDateIsStoredSavedAndShownAgainAfterTheLineItems) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  ASSERT_FALSE(form.Editor().Forms.empty());
  ASSERT_TRUE(form.Editor().JumpToEntryNo(dateEntry, false, true));
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  ASSERT_TRUE(memo->isEnabled());
  memo->setFocus();
  memo->selectAll();
  QTest::keyClicks(memo, "1150312");
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_NE(form.Editor().CurrentEntryNo, dateEntry);
  // The row left shows the value stored, not what it showed before.
  auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
  ASSERT_NE(grid, nullptr);
  int dateRow = -1;
  for (int row = 0; row < grid->rowCount(); ++row)
    if (grid->item(row, 0)->text() == QString::number(dateEntry)) dateRow = row;
  ASSERT_GE(dateRow, 0);
  EXPECT_EQ(grid->item(dateRow, 3)->text(), QStringLiteral("115/03/12"));
  EXPECT_EQ(grid->item(dateRow, 2)->text(), QStringLiteral("1"));
  // Stored under the date mask, as the date fitting lays it.
  const std::vector<std::string> stored{"^__  ^_  ^_", "115  03  12"};
  EXPECT_EQ(ReadWorkEntryField(dateEntry), "115/03/12");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);

  // The button saves without a word; the menu entry confirms the save.
  const auto confirmations = [this] {
    return std::count_if(ui->Messages().begin(), ui->Messages().end(), [](const auto& message) {
      return message.Text.find(" 已正確存檔。") != std::string::npos;
    });
  };
  ui->Answer(mrYes);
  form.findChild<QPushButton*>("SaveSBtn")->click();
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_EQ(confirmations(), 0);
  Global.WorkFileSlots[0].Modified = true;
  ui->Answer(mrYes);
  form.findChild<QAction*>("PMSaveData")->trigger();
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(confirmations(), 1);

  // The line items left for the main menu close both editors.
  bool bodyShown = false;
  OnNextWindow("EditBodyFrm", [&bodyShown](QWidget& body) {
    bodyShown = true;
    static_cast<TEditBodyFrm&>(body).ExitSBtnClick();
  });
  form.findChild<QPushButton*>("EditBodySBtn")->click();
  EXPECT_TRUE(bodyShown);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.ExitCode(), 1);

  TEditEntryFrm again;
  ASSERT_TRUE(again.LoadEditorData());
  ASSERT_TRUE(again.Editor().JumpToEntryNo(dateEntry, false, true));
  EXPECT_EQ(again.Editor().Memo.Lines, stored);
}

// Tab goes on in the order the entries are typed, not the one they print
// in: from the rate to the invoice total. Ctrl+A goes back a tab stop and,
// at the first one, selects the input's text.
// A caption worded at run time follows the mainland mode as the forms'
// fixed captions do: in simplified characters.
TEST_F(EditEntryFrmTest, OpeningTheEditorAsksTheRegistryCustomerQuestionAfresh) {
  Global.AskedRegistryCustomer = "C1";
  Global.AskedNewCustomer = "B1";
  TEditEntryFrm form;
  EXPECT_TRUE(Global.AskedRegistryCustomer.empty());
  EXPECT_TRUE(Global.AskedNewCustomer.empty());
}

TEST_F(EditEntryFrmTest, TheFileCaptionIsShownInSimplifiedCharactersInMainlandMode) {
  Global.LocaleCountryCode = "86";
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  EXPECT_TRUE(form.windowTitle().startsWith(QString::fromUtf8("编辑表头尾资料")))
      << form.windowTitle().toStdString();
}

// Typing over the entry replaces the character after the caret, or the
// chosen text when there is some.
TEST_F(EditEntryFrmTest, TypingOverwritesTheNextCharacterOrTheChosenText) {
  GridInsertMode() = false;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  ASSERT_TRUE(form.Editor().JumpToEntryNo(16230, false, true));
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  memo->setFocus();
  QTest::keyClicks(memo, "USD4405");
  QTest::keyClick(memo, Qt::Key_Home);
  QTest::keyClicks(memo, "N");
  EXPECT_EQ(memo->textCursor().block().text(), "NSD4405");
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(cursor.block().position() + 3);
  cursor.setPosition(cursor.block().position() + 6, QTextCursor::KeepAnchor);
  memo->setTextCursor(cursor);
  QTest::keyClicks(memo, "9");
  EXPECT_EQ(memo->textCursor().block().text(), "NSD95");
  GridInsertMode() = true;
}

TEST_F(EditEntryFrmTest, TabFollowsTheTypingOrderAndCtrlAGoesToThePriorTabStop) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  ASSERT_TRUE(form.Editor().JumpToEntryNo(10000, false, true));
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(form.Editor().CurrentEntryNo, 16230) << "發票總金額";
  QTest::keyClicks(memo, "USD4405");
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(memo->textCursor().position(), 0);
  EXPECT_FALSE(memo->textCursor().hasSelection());
  // At the first stop already the caret stays: Ctrl+A selects nothing here.
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(memo->textCursor().position(), 0);
  EXPECT_FALSE(memo->textCursor().hasSelection());
}

TEST_F(EditEntryFrmTest, TheInputOpensAtAUsableHeightAndKeepsTheHeightTheUserGaveIt) {
  const auto memoHeight = [](TEditEntryFrm& form) {
    return form.findChild<QSplitter*>("HSplitter")->sizes().value(1);
  };
  int given = 0;
  {
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    QApplication::processEvents();
    auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
    EXPECT_GE(memo->height(), 4 * memo->fontMetrics().lineSpacing()) << memoHeight(form);
    // The user drags the handle up: the input grows by what it was dragged.
    auto* splitter = form.findChild<QSplitter*>("HSplitter");
    QSplitterHandle* handle = splitter->handle(1);
    const int before = memoHeight(form);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(0, 60));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 60));
    given = memoHeight(form);
    EXPECT_EQ(given, before + 60);
    // A taller window, a move to another entry and another form leave it so.
    form.resize(form.width(), form.height() + 120);
    QApplication::processEvents();
    form.Editor().ShowEntryAt(1);
    form.ShowEntry();
    EXPECT_EQ(memoHeight(form), given);
    form.Editor().ClosingConfirmed = true;
  }
  // The next opening keeps it too.
  TEditEntryFrm again;
  ASSERT_TRUE(again.LoadEditorData());
  again.show();
  QApplication::processEvents();
  EXPECT_EQ(memoHeight(again), given);
  again.Editor().ClosingConfirmed = true;
}

TEST_F(EditEntryFrmTest, ClickingOrTypingOnAnEntrysRowPutsTheCaretInItsInput) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  QApplication::processEvents();
  auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  ASSERT_GE(grid->rowCount(), 4);
  const auto rowCentre = [grid](int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); };
  grid->setFocus();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(2));
  EXPECT_EQ(form.Editor().CurrentRow, 2);
  EXPECT_EQ(form.focusWidget(), memo);
  // A double click as the window system sends it: press, release, the
  // double click and its release.
  grid->setFocus();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(3));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(3));
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, rowCentre(3));
  EXPECT_EQ(form.Editor().CurrentRow, 3);
  EXPECT_EQ(form.focusWidget(), memo);
  // A click on the row already shown comes back to its input as well.
  grid->setFocus();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(3));
  EXPECT_EQ(form.focusWidget(), memo);
  // What is typed on a row lands in its input, not lost on the grid.
  grid->setFocus();
  QTest::keyClicks(grid, "AB");
  EXPECT_EQ(form.focusWidget(), memo);
  EXPECT_TRUE(memo->toPlainText().endsWith("AB")) << memo->toPlainText().toStdString();
  EXPECT_TRUE(form.Editor().Memo.Changed);
  form.Editor().Memo.Changed = false;
  form.Editor().ClosingConfirmed = true;
}

TEST_F(EditEntryFrmTest, ADateReopensAsItsValueUnderANameLabelAndItsMaskStillGuidesTyping) {
  ASSERT_TRUE(WriteWorkEntryField(dateEntry, "^__  ^_  ^_\r\n115  03  12"));
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  ASSERT_TRUE(form.Editor().JumpToEntryNo(dateEntry, false, true));
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  EXPECT_EQ(memo->toPlainText(), "115  03  12");
  EXPECT_EQ(form.findChild<QLabel*>("EntryInfoLabel")->text(),
            "<" + QString::number(dateEntry) + QStringLiteral(" 報關日期> //G<報關日期>"));
  // Ctrl+F goes to the mask's next field of the value line.
  memo->setFocus();
  memo->moveCursor(QTextCursor::Start);
  QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(memo->textCursor().blockNumber(), 0);
  EXPECT_EQ(memo->textCursor().positionInBlock(), 5);
  // A new date typed over the value is laid under the mask again; the mask
  // counts among the lines of a height limit.
  memo->selectAll();
  QTest::keyClicks(memo, "1150401");
  form.Editor().EntryInputHeight = 1;
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(ReadWorkEntryField(dateEntry), "115/04/01");
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0],
            "項次號碼：" + std::to_string(dateEntry) + "\r\n資料的行數已超過可輸入的行數 (1行)。");
  ASSERT_TRUE(form.Editor().JumpToEntryNo(dateEntry, false, true));
  form.ShowEntry();
  EXPECT_EQ(form.Editor().Memo.Lines, (std::vector<std::string>{"^__  ^_  ^_", "115  04  01"}));
  EXPECT_EQ(memo->toPlainText(), "115  04  01");
  form.Editor().ClosingConfirmed = true;
}

TEST_F(EditEntryFrmTest, OneLineModeStoresATypedDateUnderItsMaskInTheDataColumn) {
  Global.Settings.Switches["EntryOneLineEdit"] = true;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  ASSERT_TRUE(form.Editor().JumpToEntryNo(dateEntry, false, true));
  form.ShowEntry();
  auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
  const int row = form.Editor().CurrentRow;
  const int rows = grid->rowCount();
  EXPECT_EQ(grid->currentColumn(), 3);
  EXPECT_FALSE(grid->item(row, 1)->flags() & Qt::ItemIsEditable);
  grid->item(row, 3)->setText("1150312");
  EXPECT_EQ(ReadWorkEntryField(dateEntry), "115/03/12");
  EXPECT_EQ(grid->item(row, 3)->text(), "115/03/12");
  EXPECT_EQ(grid->rowCount(), rows);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  ui->Answer(mrYes);
  form.findChild<QPushButton*>("SaveSBtn")->click();
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);

  TEditEntryFrm again;
  ASSERT_TRUE(again.LoadEditorData());
  ASSERT_TRUE(again.Editor().JumpToEntryNo(dateEntry, false, true));
  EXPECT_EQ(again.Editor().Memo.Lines, (std::vector<std::string>{"^__  ^_  ^_", "115  03  12"}));
}

// With UpperCaseOn the letters typed in a one-line value go in upper case,
// the key that opens the cell included.
TEST_F(EditEntryFrmTest, OneLineModeTypesLettersInUpperCase) {
  Global.Settings.Switches["EntryOneLineEdit"] = true;
  Global.UpperCaseOn = true;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const int entryNo = JumpToPlainEntry(form);
  ASSERT_GT(entryNo, 0);
  form.ShowEntry();
  auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
  const int row = form.Editor().CurrentRow;
  grid->setCurrentCell(row, 3);
  QTest::keyClick(grid, Qt::Key_A, Qt::NoModifier);
  auto* cell = grid->findChild<QLineEdit*>();
  ASSERT_NE(cell, nullptr);
  QTest::keyClicks(cell, "b1c");
  EXPECT_EQ(cell->text(), "AB1C");
  Global.UpperCaseOn = false;
  form.Editor().ClosingConfirmed = true;
}

TEST_F(EditEntryFrmTest, AFailedSaveKeepsTheEditorOpenAndTheFileChanged) {
  hooks.Install(&DataFileHooks::WriteDBDFile, [](const std::string&, const std::string&, bool, bool, bool,
                                                 bool, bool, bool) { return false; });
  TariffNotes().OnSaveQuery = false;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  form.Editor().Memo.Lines = {"X"};
  form.Editor().Memo.Changed = true;
  form.ShowEntry();
  form.ExitSBtnClick();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_EQ(ui->Messages().size(), 1u);
  TariffNotes().OnSaveQuery = true;
  ui->Answer(mrNo);
  hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
  hooks.Install(&DataFileHooks::ReadDBDToFolder,
                [](const std::string&, const std::string&, bool, bool) { return true; });
  form.close();
  EXPECT_FALSE(form.isVisible());
}

// The calculator hands its value back only while the entry's text has the
// focus; from the entry list it is for looking only.
TEST_F(EditEntryFrmTest, TheCalculatorsResultGoesInAtTheCaret) {
  std::vector<bool> offered;
  hooks.Install(&EntryToolHooks::Calculator, [&offered](double& result, bool returnEnabled) {
    offered.push_back(returnEnabled);
    result = 12.5;
    return true;
  });
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_FALSE(form.findChild<QPushButton*>("SayTotalSBtn")->isEnabled());
  form.Editor().Memo.Lines = {"ab"};
  form.Editor().Memo.Caret = {0, 2};
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  auto* calculator = form.findChild<QPushButton*>("CalculatorSBtn");
  ASSERT_TRUE(calculator->isEnabled());
  form.findChild<QWidget*>("FormNoDBGrid")->setFocus();
  calculator->click();
  EXPECT_EQ(memo->toPlainText(), "ab");
  memo->setFocus();
  calculator->click();
  EXPECT_EQ(offered, (std::vector<bool>{false, true}));
  EXPECT_EQ(memo->toPlainText(), "ab 12.5");
  EXPECT_TRUE(form.Editor().Memo.Changed);
  form.Editor().Memo.Changed = false;
  form.Editor().ClosingConfirmed = true;
}

// Opened again, the editor stands on the form and entry it was left at in
// the data file, not on the form's first entry.
TEST_F(EditEntryFrmTest, TheEditorOpensAgainWhereItWasLeft) {
  int formNo = 0;
  int entryNo = 0;
  {
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    const std::vector<EntryListRow>& entries = form.Editor().Entries;
    const auto plain = std::find_if(entries.begin() + 1, entries.end(),
                                    [](const EntryListRow& row) { return row.RefEntryNo == 0; });
    ASSERT_NE(plain, entries.end());
    form.findChild<QTableWidget*>("EntryDataMKGrid")
        ->setCurrentCell(static_cast<int>(plain - entries.begin()), 0);
    formNo = form.Editor().CurrentFormNo;
    entryNo = form.Editor().CurrentEntryNo;
    ASSERT_EQ(entryNo, plain->EntryNo);
    form.ExitSBtnClick();
    ASSERT_FALSE(form.isVisible());
  }
  TEditEntryFrm again;
  ASSERT_TRUE(again.LoadEditorData());
  EXPECT_EQ(again.Editor().CurrentFormNo, formNo);
  EXPECT_EQ(again.Editor().CurrentEntryNo, entryNo);
  auto* grid = again.findChild<QTableWidget*>("EntryDataMKGrid");
  EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QString::number(entryNo));
  again.Editor().ClosingConfirmed = true;
}

// The navigator moves through the entries; in one-line mode its Post and
// Cancel store or drop the value being typed.
TEST_F(EditEntryFrmTest, TheEntryNavigatorMovesAndPostsOrCancelsTheOneLineValue) {
  for (const bool oneLine : {false, true}) {
    SCOPED_TRACE(oneLine);
    Global.Settings.Switches["EntryOneLineEdit"] = oneLine;
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    const auto press = [&form](const char* name) { form.findChild<QToolButton*>(name)->click(); };
    const int last = static_cast<int>(form.Editor().Entries.size()) - 1;
    ASSERT_GT(last, 1);
    press("NavLast");
    EXPECT_EQ(form.Editor().CurrentRow, last);
    press("NavPrior");
    EXPECT_EQ(form.Editor().CurrentRow, last - 1);
    press("NavFirst");
    EXPECT_EQ(form.Editor().CurrentRow, 0);
    press("NavNext");
    EXPECT_EQ(form.Editor().CurrentRow, 1);
    EXPECT_EQ(form.findChild<QToolButton*>("NavPost")->isVisible(), oneLine);
    EXPECT_EQ(form.findChild<QToolButton*>("NavCancel")->isVisible(), oneLine);
    form.Editor().ClosingConfirmed = true;
  }
  Global.Settings.Switches["EntryOneLineEdit"] = true;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const int entryNo = dateEntry;
  ASSERT_TRUE(form.Editor().JumpToEntryNo(entryNo, false, true));
  form.ShowEntry();
  auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
  const int row = form.Editor().CurrentRow;
  const auto type = [grid, row](Qt::Key first, const char* rest) {
    grid->setCurrentCell(row, 3);
    QTest::keyClick(grid, first);
    QLineEdit* cell = OpenCell(grid);
    ASSERT_NE(cell, nullptr);
    QTest::keyClicks(cell, rest);
  };
  type(Qt::Key_1, "150101");
  form.findChild<QToolButton*>("NavCancel")->click();
  EXPECT_EQ(OpenCell(grid), nullptr);
  EXPECT_EQ(ReadWorkEntryField(entryNo), "");
  EXPECT_EQ(grid->item(row, 3)->text(), "");
  type(Qt::Key_1, "150312");
  form.findChild<QToolButton*>("NavPost")->click();
  EXPECT_EQ(OpenCell(grid), nullptr);
  EXPECT_EQ(ReadWorkEntryField(entryNo), "115/03/12");
  EXPECT_EQ(grid->item(row, 3)->text(), "115/03/12");
  form.Editor().ClosingConfirmed = true;
}

// In one-line mode with the list focused, the calculator's and the amount
// in words' texts become the row's value, typed until the row is posted.
TEST_F(EditEntryFrmTest, OneLineModeTakesAToolsTextAsTheRowsValue) {
  Global.Settings.Switches["EntryOneLineEdit"] = true;
  std::vector<bool> offered;
  hooks.Install(&EntryToolHooks::Calculator, [&offered](double& result, bool returnEnabled) {
    offered.push_back(returnEnabled);
    result = 1150312;
    return true;
  });
  hooks.Install(&EntryToolHooks::SayTotalWizard, [] { return std::string("1150401"); });
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const int entryNo = dateEntry;
  ASSERT_TRUE(form.Editor().JumpToEntryNo(entryNo, false, true));
  form.ShowEntry();
  auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  const int row = form.Editor().CurrentRow;
  grid->setFocus();
  grid->setCurrentCell(row, 3);
  form.findChild<QPushButton*>("CalculatorSBtn")->click();
  EXPECT_EQ(offered, std::vector<bool>{true});
  form.findChild<QToolButton*>("NavPost")->click();
  EXPECT_EQ(ReadWorkEntryField(entryNo), "115/03/12");
  grid->setFocus();
  form.findChild<QPushButton*>("SayTotalSBtn")->click();
  QLineEdit* cell = OpenCell(grid);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(), "1150401");
  EXPECT_EQ(memo->toPlainText(), "1150401");
  form.findChild<QToolButton*>("NavPost")->click();
  EXPECT_EQ(ReadWorkEntryField(entryNo), "115/04/01");
  form.Editor().ClosingConfirmed = true;
}

// The one-line cell types by the program's insert mode; its Insert key
// switches the mode and the status line shows it.
TEST_F(EditEntryFrmTest, OneLineCellInsertsOrOverwritesByTheInsertMode) {
  Global.Settings.Switches["EntryOneLineEdit"] = true;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const int entryNo = JumpToPlainEntry(form);
  ASSERT_GT(entryNo, 0);
  form.ShowEntry();
  auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
  auto* status = form.findChild<QLabel*>("ESCCmdLabel");
  const int row = form.Editor().CurrentRow;
  grid->item(row, 3)->setText("abc");
  grid->setCurrentCell(row, 3);
  grid->editItem(grid->item(row, 3));
  QLineEdit* cell = OpenCell(grid);
  ASSERT_NE(cell, nullptr);
  cell->deselect();
  cell->setCursorPosition(0);
  QTest::keyClick(cell, Qt::Key_Insert);
  EXPECT_FALSE(GridInsertMode());
  EXPECT_TRUE(status->text().contains("OVR")) << status->text().toStdString();
  QTest::keyClicks(cell, "X");
  EXPECT_EQ(cell->text(), "Xbc");
  QTest::keyClick(cell, Qt::Key_Insert);
  EXPECT_TRUE(GridInsertMode());
  EXPECT_TRUE(status->text().contains("INS")) << status->text().toStdString();
  QTest::keyClicks(cell, "Y");
  EXPECT_EQ(cell->text(), "XYbc");
  // Switched elsewhere (another grid of the program), the cell follows.
  GridInsertMode() = false;
  cell->setCursorPosition(0);
  QTest::keyClicks(cell, "Z");
  EXPECT_EQ(cell->text(), "ZYbc");
  GridInsertMode() = true;
  form.Editor().ClosingConfirmed = true;
}

TEST_F(EditEntryFrmTest, TheNumberOrderOfEntriesAndTypeAheadInTheFormList) {
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(99);
    forms.FieldByName("FormName").SetAsString("ZZFORM");
    forms.FieldByName("MasterForm").SetAsBoolean(true);
    forms.Post();
  }
  // The declaration form, where the editor was left.
  Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  EXPECT_EQ(form.Editor().CurrentFormNo, Global.Roles.AF[0]);
  auto* entries = form.findChild<QTableWidget*>("EntryDataMKGrid");
  entries->horizontalHeader()->sectionClicked(0);
  EXPECT_TRUE(form.Editor().EntriesByNumber);
  ASSERT_GE(form.Editor().Entries.size(), 2u);
  for (std::size_t row = 1; row < form.Editor().Entries.size(); ++row)
    EXPECT_LE(form.Editor().Entries[row - 1].EntryNo, form.Editor().Entries[row].EntryNo);
  entries->horizontalHeader()->sectionClicked(0);
  EXPECT_FALSE(form.Editor().EntriesByNumber);
  // The name title orders by name, and a second click returns to the
  // form's own order.
  const auto numbers = [&form] {
    std::vector<int> listed;
    for (const EntryListRow& row : form.Editor().Entries) listed.push_back(row.EntryNo);
    return listed;
  };
  const std::vector<EntryListRow> held = form.Editor().Entries;
  entries->horizontalHeader()->sectionClicked(1);
  EXPECT_TRUE(form.Editor().EntriesByName);
  std::vector<int> byName = numbers();
  std::vector<int> heldNumbers;
  for (const EntryListRow& row : held) heldNumbers.push_back(row.EntryNo);
  EXPECT_NE(byName, heldNumbers);
  std::sort(byName.begin(), byName.end());
  std::vector<int> sortedHeld = heldNumbers;
  std::sort(sortedHeld.begin(), sortedHeld.end());
  EXPECT_EQ(byName, sortedHeld);
  entries->horizontalHeader()->sectionClicked(1);
  EXPECT_FALSE(form.Editor().EntriesByName);
  ASSERT_EQ(form.Editor().Entries.size(), held.size());
  for (std::size_t row = 0; row < held.size(); ++row)
    EXPECT_EQ(form.Editor().Entries[row].EntryNo, held[row].EntryNo);

  auto* forms = form.findChild<QTableWidget*>("FormNoDBGrid");
  ASSERT_GE(forms->rowCount(), 2);
  // A title click lists the forms by number, the number first; another by name.
  forms->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(forms->horizontalHeader()->visualIndex(1), 0);
  for (std::size_t row = 1; row < form.Editor().Forms.size(); ++row)
    EXPECT_LT(form.Editor().Forms[row - 1].FormNo, form.Editor().Forms[row].FormNo);
  EXPECT_EQ(form.Editor().CurrentFormNo, Global.Roles.AF[0]);
  forms->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(forms->horizontalHeader()->visualIndex(1), 1);
  forms->setFocus();
  QTest::keyClicks(forms, "zz");
  EXPECT_EQ(forms->item(forms->currentRow(), 0)->text(), "ZZFORM");
  EXPECT_EQ(form.Editor().CurrentFormNo, 99);
  form.Editor().ClosingConfirmed = true;
}

// The editor opens maximised. Alt with an arrow moves the focus between
// the form list, the entry list and the input wherever the focus is; the
// lists, which would take the keys as moves of their own, keep their rows.
TEST_F(EditEntryFrmTest, AltArrowsMoveTheFocusAndLeaveTheListsRows) {
  {
    // Forms numbered before and after the declaration form, so that a list
    // moving its row in either direction shows.
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    for (const auto& [number, name] : {std::pair{1, "FIRST"}, std::pair{99999, "LAST"}}) {
      forms.Append();
      forms.FieldByName("FormNo").SetAsInteger(number);
      forms.FieldByName("FormName").SetAsString(name);
      forms.FieldByName("MasterForm").SetAsBoolean(true);
      forms.Post();
    }
  }
  Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* forms = form.findChild<QTableWidget*>("FormNoDBGrid");
  auto* entries = form.findChild<QTableWidget*>("EntryDataMKGrid");
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  // Listed by number, the declaration form lies between the two.
  forms->horizontalHeader()->sectionClicked(0);
  ASSERT_EQ(forms->rowCount(), 3);
  ASSERT_EQ(forms->currentRow(), 1);
  ASSERT_EQ(form.Editor().CurrentFormNo, Global.Roles.AF[0]);
  ASSERT_GE(entries->rowCount(), 3);
  entries->setCurrentCell(1, 0);
  const int formNo = form.Editor().CurrentFormNo;
  const int entryNo = form.Editor().CurrentEntryNo;
  const std::tuple<QWidget*, Qt::Key, QWidget*> moves[] = {
      {forms, Qt::Key_Up, entries},   {entries, Qt::Key_Down, memo}, {forms, Qt::Key_Down, memo},
      {entries, Qt::Key_Right, memo}, {forms, Qt::Key_Right, memo},  {memo, Qt::Key_Left, forms},
      {entries, Qt::Key_Left, forms}, {memo, Qt::Key_Up, entries}};
  for (const auto& [from, key, to] : moves) {
    from->setFocus();
    QTest::keyClick(from, key, Qt::AltModifier);
    EXPECT_TRUE(to->hasFocus()) << from->objectName().toStdString() << " " << key;
    EXPECT_EQ(forms->currentRow(), 1) << from->objectName().toStdString() << " " << key;
    EXPECT_EQ(entries->currentRow(), 1) << from->objectName().toStdString() << " " << key;
  }
  EXPECT_EQ(form.Editor().CurrentFormNo, formNo);
  EXPECT_EQ(form.Editor().CurrentEntryNo, entryNo);
  form.Editor().ClosingConfirmed = true;
}

// Back from the line items the editor shows the form the user moved to
// there; when the line items stayed on the editor's form, the editor is
// back on its form and entry.
TEST_F(EditEntryFrmTest, BackFromTheLineItemsOnTheFormTheyWereLeftOn) {
  const int itemForm = 16010;
  test::AddListedForm(itemForm, "ITEM LIST", "I");
  for (const bool moveThere : {true, false}) {
    SCOPED_TRACE(moveThere);
    Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    ASSERT_EQ(form.Editor().CurrentFormNo, Global.Roles.AF[0]);
    const int entryNo = JumpToPlainEntry(form);
    ASSERT_GT(entryNo, 0);
    form.ShowEntry();
    bool bodyShown = false;
    OnNextWindow("EditBodyFrm", [&bodyShown, moveThere, itemForm](QWidget& window) {
      bodyShown = true;
      auto& body = static_cast<TEditBodyFrm&>(window);
      auto* list = body.findChild<QTableWidget*>("FormNoDBGrid");
      for (int row = 0; moveThere && row < list->rowCount(); ++row)
        if (list->item(row, 1)->data(Qt::UserRole).toInt() == itemForm) list->setCurrentCell(row, 0);
      EXPECT_EQ(body.Tables().CurrentForm().FormNo, moveThere ? itemForm : Global.Roles.AF[0]);
      body.findChild<QPushButton*>("EditEntrySBtn")->click();
    });
    form.findChild<QPushButton*>("EditBodySBtn")->click();
    ASSERT_TRUE(bodyShown);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.Editor().CurrentFormNo, moveThere ? itemForm : Global.Roles.AF[0]);
    auto* forms = form.findChild<QTableWidget*>("FormNoDBGrid");
    EXPECT_EQ(forms->item(forms->currentRow(), 1)->data(Qt::UserRole).toInt(), form.Editor().CurrentFormNo);
    if (!moveThere) {
      EXPECT_EQ(form.Editor().CurrentEntryNo, entryNo);
    }
    Global.WorkFileSlots[0].Modified = false;
    form.Editor().ClosingConfirmed = true;
  }
}

// Each save of the editor names its command in the save logs: the save
// command and its button, leaving the editor, and the files still changed
// when it closes.
TEST_F(EditEntryFrmTest, TheSavesNameTheEditorsCommandInTheLogs) {
  std::vector<std::string> tags;
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&tags](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  tags.push_back(Global.SaveOriginTag);
                  return true;
                });
  // Changed and the save question answered Yes.
  const auto change = [this] {
    Global.WorkFileSlots[0].Modified = true;
    ui->Answer(mrYes);
  };
  {
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    change();
    form.findChild<QAction*>("PMSaveData")->trigger();
    change();
    form.findChild<QPushButton*>("SaveSBtn")->click();
    change();
    form.ExitSBtnClick();
    ASSERT_FALSE(form.isVisible());
  }
  {
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    Global.WorkFileSlots[0].Modified = true;
    form.Editor().ClosingConfirmed = true;
    form.close();
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"EditEry.PMSaveDataClick", "EditEry.PMSaveDataClick",
                                            "EditEry.CloseOneEntryEdit", "EditEry.SaveAllFilesToDisk"}));
}

TEST_F(EditEntryFrmTest, ButtonsUAndBOpenTheEditors) {
  hooks.Install(&WorkFileHooks::OpenEntryEditor, [](int entryNo) { RunEditEntryForm(entryNo); });
  hooks.Install(&WorkFileHooks::OpenDataEditors, [] { RunEditDataForms(); });
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  Global.OpenDataBareName = "A1";
  Global.LoggedIn = true;
  window.DrawState();
  std::vector<std::string> shown;
  const auto closeWhenShown = [&shown] {
    QTimer::singleShot(0, [&shown] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      shown.push_back(dialog->objectName().toStdString());
      dialog->close();
    });
  };
  for (const char* button : {"U_Btn", "B_Btn"}) {
    auto* tool = window.findChild<QToolButton*>(button);
    ASSERT_TRUE(tool->isEnabled()) << button;
    closeWhenShown();
    QTest::mouseClick(tool, Qt::LeftButton);
  }
  closeWhenShown();
  window.MenuEntry("MenuEditEntry")->trigger();
  EXPECT_EQ(shown, (std::vector<std::string>{"EditEntryFrm", "EditBodyFrm", "EditEntryFrm"}));
}

TEST_F(EditEntryFrmTest, TheFileManagerAndThePrintDialogTakeOverAndGiveBack) {
  Global.FileManager = true;
  Global.Settings.Switches["DataEditFileMgr"] = true;
  Global.CommandLine.Mgr = "Yes";
  int calls = 0;
  int keptForm = 0;
  FileManagerResult answer{true, 1, dateEntry, -1};
  hooks.Install(&EntryToolHooks::FileManager, [&] {
    ++calls;
    keptForm = Global.WorkFileSlots[0].FormNo;
    return answer;
  });
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  auto* loadData = form.findChild<QPushButton*>("LoadDataSBtn");
  auto* preview = form.findChild<QPushButton*>("PreviewSBtn");
  EXPECT_EQ(preview->text(), QStringLiteral("列  印"));
  EXPECT_EQ(preview->width(), 57);
  // Started for the file manager: it opens over the editor on the first
  // showing only, and its search hit is where the editor goes.
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(loadData->isVisible());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Global.CommandLine.Mgr.empty());
  EXPECT_EQ(form.Editor().CurrentEntryNo, dateEntry);
  EXPECT_EQ(keptForm, form.Editor().CurrentFormNo);
  form.hide();
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(calls, 1);

  bool printShown = false;
  OnNextWindow("PrintForm", [&printShown](QWidget& dialog) {
    printShown = true;
    dialog.close();
  });
  preview->click();
  EXPECT_TRUE(printShown);
  EXPECT_EQ(Global.WorkFormNo, form.Editor().CurrentFormNo);
  EXPECT_TRUE(form.isVisible());

  // A window of the file manager pointed at a line item: the editor goes to
  // the entry and is left, and the item waits for the line items.
  answer = {};
  hooks.Install(&EntryToolHooks::FileManager, [&] {
    ++calls;
    Global.EditorSwitchToEntry = dateEntry;
    Global.EditorSwitchToBody = 3;
    return answer;
  });
  QTest::keyClick(&form, Qt::Key_F10);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Global.EditorSwitchToEntry, -1);
  EXPECT_EQ(Global.EditorSwitchToBody, 3);
}

TEST_F(EditEntryFrmTest, ThePrintButtonOpensTheDepositFormForKestraneOrTheSimpleDialog) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const int current = form.Editor().CurrentFormNo;
  Global.Roles.AF[0] = current;
  Global.Roles.AF[15] = current + 1;
  Global.OwnCompanyName = "Kestrane";
  WriteEntryField(*form.Editor().EntryTable(), 10053, "100");
  auto* preview = form.findChild<QPushButton*>("PreviewSBtn");
  int printedForm = 0;
  OnNextWindow("PrintForm", [&printedForm](QWidget& dialog) {
    printedForm = Global.WorkFormNo;
    dialog.close();
  });
  preview->click();
  EXPECT_EQ(printedForm, current + 1);
  EXPECT_EQ(Global.WorkFormNo, current);

  // With UseNormalPrevFrm the simple dialog serves instead.
  Global.UseNormalPrevFrm = true;
  int simple = 0;
  hooks.Install(&EntryToolHooks::SimplePrintDialog, [&simple] { ++simple; });
  bool printShown = false;
  OnNextWindow("PrintForm", [&printShown](QWidget& dialog) {
    printShown = true;
    dialog.close();
  });
  preview->click();
  EXPECT_EQ(simple, 1);
  EXPECT_FALSE(printShown);
  QApplication::processEvents();
}

TEST_F(EditEntryFrmTest, F5SavesTheFileBeforeTheCustomsCommandAndCancelStays) {
  int checks = 0;
  hooks.Install(&EntryToolHooks::LogicCheck, [&checks] { ++checks; });
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  auto* command = form.findChild<QAction*>("PMLogicCheckA");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->isEnabled());
  EXPECT_EQ(command->shortcut(), QKeySequence(Qt::Key_F5));
  TariffNotes().OnSaveQuery = true;
  struct Case {
    int Answer;
    int Saves, Checks;
  };
  for (const Case& c : {Case{mrCancel, 0, 0}, Case{mrYes, 1, 1}}) {
    saves = checks = 0;
    Global.WorkFileSlots[0].Modified = true;
    ui->Answer(c.Answer);
    QTest::keyClick(&form, Qt::Key_F5);
    EXPECT_EQ(saves, c.Saves);
    EXPECT_EQ(checks, c.Checks);
    EXPECT_TRUE(form.isVisible());
  }
}

TEST_F(EditEntryFrmTest, ListModesColoursInsertModeAndTheMemosEditMenu) {
  Global.EntryDataMemoColor = 0x0000FF;  // platform colour numbers: blue, green, red bytes reversed
  Global.EntryBaseColor = 0x00FF00;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(Qt::red));
  EXPECT_EQ(form.findChild<QWidget*>("RightTopPanel")->palette().color(QPalette::Window), QColor(Qt::green));

  // Alt+S, "by name": numbers and names in the list box instead of the grid.
  OnNextWindow("EntrySortAndSearchModeFrm",
               [](QWidget& dialog) { dialog.findChild<QRadioButton*>("SW4RBtn")->click(); });
  QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(form.Editor().ListMode, 3);
  auto* list = form.findChild<QListWidget*>("EntryLBox");
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(form.findChild<QTableWidget*>("EntryDataMKGrid")->isVisible());
  ASSERT_EQ(list->count(), static_cast<int>(form.Editor().Entries.size()));
  EXPECT_EQ(list->currentRow(), form.Editor().CurrentRow);
  list->setCurrentRow(1);
  EXPECT_EQ(form.Editor().CurrentEntryNo, form.Editor().Entries[1].EntryNo);

  // Insert switches to overwriting for the rest of the run, until pressed again.
  ASSERT_TRUE(memo->isEnabled());
  memo->setFocus();
  memo->setPlainText("abc");
  memo->moveCursor(QTextCursor::Start);
  QTest::keyClick(memo, Qt::Key_Insert);
  EXPECT_FALSE(GridInsertMode());
  EXPECT_TRUE(memo->overwriteMode());
  QTest::keyClicks(memo, "X");
  QTest::keyClick(memo, Qt::Key_Insert);
  EXPECT_TRUE(GridInsertMode());
  EXPECT_EQ(memo->toPlainText(), "Xbc");

  // The edit menu copies and pastes in the memo.
  memo->selectAll();
  form.findChild<QAction*>("PMCopyMenu")->trigger();
  memo->moveCursor(QTextCursor::End);
  form.findChild<QAction*>("PMPasteMenu")->trigger();
  EXPECT_EQ(memo->toPlainText(), "XbcXbc");
  form.findChild<QAction*>("PMUndoMenu")->trigger();
  EXPECT_EQ(memo->toPlainText(), "Xbc");
  form.Editor().Memo.Changed = false;
  form.Editor().ClosingConfirmed = true;
}

TEST_F(EditEntryFrmTest, TheDateHelperConvertsTheValueLine) {
  Global.Settings.Texts["InDateFormat"] = "eee/mm/dd";
  TToDateFrm form;
  form.InputText = "1151231";
  OnNextWindow("ToDateFrm", [](QWidget& dialog) { static_cast<TToDateFrm&>(dialog).OKSBtnClick(); });
  ASSERT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(form.OutputText, "Dec 31, 2026");
  // Nothing readable: today's date, and the label says so.
  TToDateFrm again;
  again.InputText = "zz";
  OnNextWindow("ToDateFrm", [](QWidget& dialog) { static_cast<TToDateFrm&>(dialog).OKSBtnClick(); });
  ASSERT_EQ(again.exec(), QDialog::Accepted);
  EXPECT_EQ(again.OutputText, "Dec 13, 2026");
  EXPECT_FALSE(again.findChild<QLabel*>("InDateLabel")->text().isEmpty());
}

// F3 opens the parameters dialog of the declaration: import, export or the
// combined one; OK marks the data file changed, Cancel leaves it. Either way
// the editor stays on the form and entry the user was at, not on the ones
// the editor was opened on.
TEST_F(EditEntryFrmTest, F3OpensTheDeclarationsParameterDialog) {
  test::AddFormCopy(16020, "COPY FORM", Global.Roles.AF[0]);
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  auto* forms = form.findChild<QTableWidget*>("FormNoDBGrid");
  ASSERT_GE(forms->rowCount(), 2);
  Global.WorkFileSlots[0].FormNo = forms->item(0, 1)->data(Qt::UserRole).toInt();
  forms->setCurrentCell(1, 0);
  const int formNo = form.Editor().CurrentFormNo;
  ASSERT_NE(formNo, Global.WorkFileSlots[0].FormNo);
  ASSERT_GE(form.Editor().Entries.size(), 3u);
  for (int step = 0; step < 2; ++step) form.findChild<QToolButton*>("NavNext")->click();
  const int entryNo = form.Editor().CurrentEntryNo;
  auto* entries = form.findChild<QTableWidget*>("EntryDataMKGrid");
  auto* command = form.findChild<QAction*>("PMParameterA");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->isEnabled());
  struct Case {
    const char* IEType;
    const char* DeclType;
    const char* Dialog;
    const char* Button;
  };
  for (const Case& c : {Case{"I", "G1", "SetImportParameterFrm", "OKBtn"},
                        Case{"E", "G5", "SetExportParameterFrm", "CancelBtn"},
                        Case{"I", "TA", "SetImportExportFrm", "OKBtn"}}) {
    Global.IEType = c.IEType;
    WriteWorkEntryField(Global.Roles.EntryField("EY27"), c.DeclType);
    Global.WorkFileSlots[0].Modified = false;
    QString opened;
    OnNextWindow(c.Dialog, [&opened, &c](QWidget& dialog) {
      opened = dialog.objectName();
      dialog.findChild<QPushButton*>(c.Button)->click();
    });
    QTest::keyClick(&form, Qt::Key_F3);
    EXPECT_EQ(opened, c.Dialog);
    EXPECT_EQ(Global.WorkFileSlots[0].Modified, std::string(c.Button) == "OKBtn") << c.Dialog;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Editor().CurrentFormNo, formNo) << c.Dialog;
    EXPECT_EQ(forms->currentRow(), 1) << c.Dialog;
    EXPECT_EQ(form.Editor().CurrentEntryNo, entryNo) << c.Dialog;
    EXPECT_EQ(form.Editor().CurrentRow, 2) << c.Dialog;
    EXPECT_EQ(entries->currentRow(), 2) << c.Dialog;
  }
}

// The class chosen in the class box is applied at the next opening of the
// editor; a class that lists no form is forgotten, and "全部" lists all.
TEST_F(EditEntryFrmTest, TheClassChosenLastIsAppliedAtTheNextOpening) {
  test::AddFormCopy(16020, "COPY FORM", Global.Roles.AF[0]);
  int others = 0;
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    bool first = true;
    for (forms.First(); !forms.Eof(); forms.Next()) {
      if (!forms.FieldByName("MasterForm").AsBoolean()) continue;
      forms.Edit();
      forms.FieldByName("Class").SetAsString(first ? "DECL" : "OTHER");
      forms.Post();
      others += first ? 0 : 1;
      first = false;
    }
  }
  ASSERT_GE(others, 1);
  const auto open = [](const std::function<void(TEditEntryFrm&)>& act) {
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    act(form);
    form.Editor().ClosingConfirmed = true;
  };
  const auto listed = [](TEditEntryFrm& form) {
    return form.findChild<QTableWidget*>("FormNoDBGrid")->rowCount();
  };
  int all = 0;
  open([&](TEditEntryFrm& form) {
    auto* classes = form.findChild<QComboBox*>("ClassCBox");
    EXPECT_EQ(classes->currentIndex(), 0);
    all = listed(form);
    classes->setCurrentIndex(classes->findText("OTHER"));
    EXPECT_EQ(listed(form), others);
  });
  open([&](TEditEntryFrm& form) {
    auto* classes = form.findChild<QComboBox*>("ClassCBox");
    EXPECT_EQ(classes->currentText(), "OTHER");
    EXPECT_EQ(listed(form), others);
    classes->setCurrentIndex(0);
    EXPECT_EQ(listed(form), all);
  });
  open([&](TEditEntryFrm& form) {
    EXPECT_EQ(form.findChild<QComboBox*>("ClassCBox")->currentIndex(), 0);
    EXPECT_EQ(listed(form), all);
  });
  FormClassFilter() = "NO SUCH CLASS";
  open([&](TEditEntryFrm& form) {
    EXPECT_EQ(form.findChild<QComboBox*>("ClassCBox")->currentIndex(), 0);
    EXPECT_EQ(listed(form), all);
  });
  EXPECT_EQ(FormClassFilter(), "");
}

TEST_F(EditEntryFrmTest, F7HidesTheFormListAndNamesTheFormInTheCaption) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const QString caption = form.windowTitle();
  auto* list = form.findChild<QWidget*>("EntryDBGridPanel");
  // The line items' fixed form layout keeps the list and the caption.
  Global.EditBodyFixForm = true;
  QTest::keyClick(&form, Qt::Key_F7);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(form.windowTitle(), caption);
  Global.EditBodyFixForm = false;
  QTest::keyClick(&form, Qt::Key_F7);
  EXPECT_FALSE(list->isVisible());
  EXPECT_TRUE(form.windowTitle().contains(" [" + QString::number(form.Editor().CurrentFormNo) + " "));
  QTest::keyClick(&form, Qt::Key_F7);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(form.windowTitle(), caption);
}

// Ctrl+F4 throws the typing away; the condensed number is looked up by the
// firm's code as a value, a quote in it included.
TEST_F(EditEntryFrmTest, AbortTheEntryAndTheCondensedNumberOfTheFirm) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  ASSERT_TRUE(form.Editor().JumpToEntryNo(dateEntry, false, false));
  form.ShowEntry();
  const std::vector<std::string> stored = form.Editor().Memo.Lines;
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  QTest::keyClicks(memo, "9");
  form.MenuAbortEntryClick();
  EXPECT_FALSE(form.Editor().Memo.Changed);
  EXPECT_EQ(form.Editor().Memo.Lines, stored);

  TableDef twco;
  twco.Name = "TWCO";
  twco.Field("Code", FieldKind::String, 12).Field("CondenseNo", FieldKind::String, 10);
  DatabaseParams params;
  params.Folder = Folder();
  RegisterDatabase("VYR", params);
  test::CreateWorkTable(Folder(), twco);
  Table table;
  table.SetDatabaseName(Folder());
  table.SetTableName("TWCO");
  table.Open();
  test::AppendRow(table, {{"Code", "AB\"C"}, {"CondenseNo", "C123"}});
  table.Close();
  const int shortName = Global.Roles.EntryField("EY93");
  ASSERT_GT(shortName, 0);
  for (const auto& [code, found] : {std::pair{"AB\" or \"1\"=\"1", false}, std::pair{"AB\"C", true}}) {
    WriteWorkEntryField(shortName, code);
    const std::size_t messages = ui->Messages().size();
    form.GetCondenseMenuItemClick();
    EXPECT_EQ(ui->Messages().size(), messages + (found ? 0 : 1)) << code;
  }
  EXPECT_EQ(form.Editor().Memo.Lines.back(), "濃縮申報書編號：C123"_b5);
  EXPECT_TRUE(form.Editor().Memo.Changed);
}

// Ctrl+F8: the data file the reply reader names replaces the open one only
// after the open one was saved; a failed save keeps it, still changed.
TEST_F(EditEntryFrmTest, TheReplyReadersFileWaitsForAGoodSave) {
  hooks.Install(&DataFileHooks::WriteDBDFile, [](const std::string&, const std::string&, bool, bool, bool,
                                                 bool, bool, bool) { return false; });
  int readers = 0;
  hooks.Install(&BodyToolHooks::TradeReplyReader, [&readers] {
    ++readers;
    return std::string("/nowhere/B1150002.DBD");
  });
  TariffNotes().OnSaveQuery = false;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const std::string openFile = Global.OpenDataPath;
  Global.WorkFileSlots[0].Modified = true;
  form.eTradeReader1Click();
  EXPECT_EQ(readers, 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Global.OpenDataPath, openFile);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  TariffNotes().OnSaveQuery = true;
}

// Opened at an entry that another form prints too, the editor shows it on the
// declaration form, even when it was left on the other form.
TEST_F(EditEntryFrmTest, AStartEntryOpensOnTheDeclarationFormFirst) {
  // Another master form that lists the declaration date as well.
  const int invoiceForm = 98;
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(invoiceForm);
    forms.FieldByName("FormName").SetAsString("AAFORM");
    forms.FieldByName("MasterForm").SetAsBoolean(true);
    forms.Post();
    Table entries("CB23", Global.WorkMainPath);
    entries.Open();
    entries.Append();
    entries.FieldByName("FormNo").SetAsInteger(invoiceForm);
    entries.FieldByName("EntryNo").SetAsInteger(dateEntry);
    entries.FieldByName("EntryName").SetAsString("報關日期"_b5);
    entries.FieldByName("Type").SetAsString("E");
    entries.Post();
  }
  Global.WorkFileSlots[0].FormNo = invoiceForm;
  TEditEntryFrm form;
  form.StartEntryNo = dateEntry;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  EXPECT_EQ(form.Editor().CurrentFormNo, Global.Roles.AF[0]);
  EXPECT_EQ(form.Editor().CurrentEntryNo, dateEntry);
  form.Editor().ClosingConfirmed = true;
}

// The input's status line shows the caret, the typing mode and the counts;
// letters go in upper case with the setting; with the classic keys ESC and
// Home store the entry and leave the editor.
TEST_F(EditEntryFrmTest, TheInputsStatusUpperCaseAndClassicKeys) {
  Global.UpperCaseOn = true;
  Global.Settings.Texts["KeyUsage"] = "1";
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const int entryNo = JumpToPlainEntry(form);
  ASSERT_GT(entryNo, 0);
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  memo->setFocus();
  memo->selectAll();
  QTest::keyClicks(memo, "ab");
  EXPECT_EQ(memo->toPlainText(), "AB");
  EXPECT_EQ(Big5FromQt(form.findChild<QLabel*>("ESCCmdLabel")->text()), "(1:3) INS [共 1行 2字]"_b5);
  // ESC, S stores the entry; ESC, Home leaves the editor through the save
  // question.
  QTest::keyClick(memo, Qt::Key_Escape);
  EXPECT_EQ(form.findChild<QLabel*>("ESCCmdLabel")->text(), "ESC ");
  QTest::keyClicks(memo, "12");
  EXPECT_EQ(form.findChild<QLabel*>("ESCCmdLabel")->text(), "ESC 12 2 ");
  QTest::keyClicks(memo, "s");
  {
    Table stored("Entry", Global.WorkDataPath);
    stored.Open();
    ASSERT_TRUE(stored.Locate("EntryNo", {entryNo}));
    EXPECT_EQ(TextToLines(stored.FieldByName("Data").AsString()), std::vector<std::string>{"AB"});
  }
  EXPECT_EQ(memo->toPlainText(), "AB");
  QTest::keyClick(memo, Qt::Key_Escape);
  ui->Answer(mrYes);
  QTest::keyClick(memo, Qt::Key_Home);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(saves, 1);
  Global.UpperCaseOn = false;
  Global.Settings.Texts.erase("KeyUsage");
}

// The editor's tools stand in the memo's menu and in the entry grid's menu
// alike; the list and search dialogs have their own button and entries; the
// label names the entry with its formula; the lookup's lamp and button show
// on an entry with a lookup, the net-weight command on its own entry.
TEST_F(EditEntryFrmTest, BothMenusListDialogsAndWhatAnEntryShows) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  for (const char* name : {"EditPopupMenu", "SysPMenu"}) {
    auto* menu = form.findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr) << name;
    QStringList names;
    for (QAction* action : menu->actions()) {
      names << action->objectName();
      if (action->menu() != nullptr)
        for (QAction* inner : action->menu()->actions()) names << inner->objectName();
    }
    for (const char* entry : {"PMRate", "PMParameterA", "PMLogicCheckA", "PMShowAndHideFormName",
                              "SelectFont1MenuItem", "GetAppSEQNo", "SwitchSMenu", "MenuSearchData"})
      EXPECT_TRUE(names.contains(entry)) << name << " " << entry;
  }
  EXPECT_NE(form.findChild<QPushButton*>("SelectFontBtn"), nullptr);
  struct Opening {
    const char* Command;
    const char* Dialog;
  };
  for (const Opening& c : {Opening{"SwitchSBtn", "EntrySwitchFrm"}, Opening{"SwitchSMenu", "EntrySwitchFrm"},
                           Opening{"MenuSearchData", "EntrySearchDataFrm"}}) {
    QString opened;
    OnNextWindow(c.Dialog, [&opened](QWidget& dialog) {
      opened = dialog.objectName();
      dialog.findChild<QPushButton*>("CancelBtn")->click();
    });
    if (auto* button = form.findChild<QPushButton*>(c.Command))
      button->click();
    else
      form.findChild<QAction*>(c.Command)->trigger();
    EXPECT_EQ(opened, c.Dialog) << c.Command;
  }

  const int plain = JumpToPlainEntry(form);
  ASSERT_GT(plain, 0);
  form.Editor().ClosingConfirmed = true;
  {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    ASSERT_TRUE(dictionary.Locate("EntryNo", {plain}));
    dictionary.Edit();
    dictionary.FieldByName("LookupMode").SetAsString("S");
    dictionary.FieldByName("LookupTable").SetAsString("FIRMS");
    dictionary.Post();
  }
  Global.Roles.EY[45] = plain;
  ASSERT_TRUE(form.Editor().JumpToEntryNo(dateEntry, false, true));
  form.ShowEntry();
  EXPECT_FALSE(form.findChild<QWidget*>("AltDSBtn")->isVisible());
  EXPECT_FALSE(form.findChild<QWidget*>("GLedImg")->isVisible());
  EXPECT_FALSE(form.findChild<QAction*>("DoGetNNW")->isVisible());
  ASSERT_TRUE(form.Editor().JumpToEntryNo(plain, false, true));
  form.ShowEntry();
  std::string name;
  for (const EntryListRow& row : form.Editor().Entries)
    if (row.EntryNo == plain) name = row.EntryName;
  EXPECT_EQ(Big5FromQt(form.findChild<QLabel*>("EntryInfoLabel")->text()),
            "<" + std::to_string(plain) + " " + name + "> ");
  EXPECT_TRUE(form.findChild<QWidget*>("AltDSBtn")->isVisible());
  EXPECT_TRUE(form.findChild<QWidget*>("GLedImg")->isVisible());
  EXPECT_TRUE(form.findChild<QAction*>("DoGetNNW")->isVisible());
  Global.Roles.EY[45] = 0;
}

// Asked for (Alt+D, the lamp, the button, the memo's menu), an entry's
// lookup opens the picker also while the entry has no value. After a
// store, the entries its pairs chain to with "*" look their values up once
// each, also when its own key found no row; two entries that chain to each
// other end there.
TEST_F(EditEntryFrmTest, LookupsPickOnAnEmptyEntryAndChainOnce) {
  DatabaseParams params;
  params.Folder = Folder();
  RegisterDatabase("VYR", params);
  TableDef firms;
  firms.Name = "FIRMS";
  firms.Field("Code", FieldKind::String, 12).Field("CName", FieldKind::String, 40);
  test::CreateWorkTable(Folder(), firms);
  {
    Table table;
    table.SetDatabaseName(Folder());
    table.SetTableName("FIRMS");
    table.Open();
    test::AppendRow(table, {{"Code", "ACME"}, {"CName", "Acme"}});
  }
  Global.CanDBase = true;
  std::vector<std::string> asked;
  hooks.Install(&EntryLookupHooks::PickLookupRow, [&asked](const LookupDefinition&, LookupPick& pick) {
    asked.push_back(pick.Key);
    return false;
  });
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  form.Editor().ClosingConfirmed = true;
  const std::vector<int> plain = PlainEntries(form, 2);
  ASSERT_EQ(plain.size(), 2u);
  const int code = plain[0], name = plain[1];
  SetFirmLookup(code, "X", "Code", "*CName", name);
  SetFirmLookup(name, "X", "CName", "*Code", code);
  ASSERT_TRUE(form.Editor().JumpToEntryNo(code, false, true));
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  ASSERT_TRUE(memo->toPlainText().isEmpty());
  struct Command {
    const char* Name;
    std::function<void()> Run;
    bool WithoutRight;  // also asked by a user without the right to the reference databases
  };
  const Command commands[] = {
      {"Alt+D",
       [&] {
         memo->setFocus();
         QTest::keyClick(memo, Qt::Key_D, Qt::AltModifier);
       },
       true},
      {"AltDSBtn", [&] { form.findChild<QPushButton*>("AltDSBtn")->click(); }, false},
      {"GLedImg", [&] { form.findChild<QToolButton*>("GLedImg")->click(); }, true},
      {"DoLookupTable", [&] { form.findChild<QAction*>("DoLookupTable")->trigger(); }, false},
  };
  for (const bool right : {true, false}) {
    Global.CanDBase = right;
    form.ShowEntry();
    for (const Command& command : commands) {
      asked.clear();
      command.Run();
      EXPECT_EQ(asked,
                right || command.WithoutRight ? std::vector<std::string>{""} : std::vector<std::string>{})
          << command.Name << right;
    }
  }
  Global.CanDBase = true;
  form.ShowEntry();

  // Each fills the other from the one row, and the chain ends.
  asked.clear();
  memo->setFocus();
  QTest::keyClicks(memo, "ACME");
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(StoredValue(name), "Acme");
  EXPECT_EQ(StoredValue(code), "ACME");
  EXPECT_TRUE(asked.empty());

  // A key without a row still runs the chained lookup, which looks for
  // its own value once.
  Global.Settings.Switches["EntryLookupTableAutoFind"] = true;
  WriteWorkEntryField(name, "NOBODY2");
  ASSERT_TRUE(form.Editor().JumpToEntryNo(code, false, true));
  form.ShowEntry();
  memo->setFocus();
  memo->selectAll();
  QTest::keyClicks(memo, "NOBODY");
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(asked, (std::vector<std::string>{"NOBODY", "NOBODY2"}));
  Global.Settings.Switches["EntryLookupTableAutoFind"] = false;
}

// What an entry shows and where a jump or search from the Alt+S dialogs
// leaves the user: the label of a required entry in the scheme's colour,
// the memo's lookup command only on an entry with a lookup, the memo
// focused on the entry reached, and a hit no form shows keeping the
// search's place.
TEST_F(EditEntryFrmTest, RequiredLabelsLookupCommandsAndWhereJumpsAndSearchesLand) {
  Global.EntryIsMColor = 0x0000FF;  // red, its bytes reversed
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  form.Editor().ClosingConfirmed = true;
  auto* label = form.findChild<QLabel*>("EntryInfoLabel");
  ASSERT_GE(form.Editor().Entries.size(), 2u);
  const int formNo = form.Editor().CurrentFormNo;
  const int required = form.Editor().Entries.front().EntryNo;
  const int optional = form.Editor().Entries.back().EntryNo;
  {
    Table items("CB23", Global.WorkMainPath);
    items.Open();
    for (items.First(); !items.Eof(); items.Next()) {
      if (items.FieldByName("FormNo").AsInteger() != formNo) continue;
      const std::int64_t entryNo = items.FieldByName("EntryNo").AsInteger();
      if (entryNo != required && entryNo != optional) continue;
      items.Edit();
      items.FieldByName("IsM").SetAsBoolean(entryNo == required);
      items.Post();
    }
  }
  form.Editor().SelectForm(formNo);
  for (const auto& [entryNo, colour] :
       {std::pair{required, QColor(Qt::red)}, {optional, QColor(Qt::black)}}) {
    ASSERT_TRUE(form.Editor().JumpToEntryNo(entryNo, false, true));
    form.ShowEntry();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), colour) << entryNo;
  }

  const std::vector<int> plain = PlainEntries(form, 2);
  ASSERT_EQ(plain.size(), 2u);
  SetFirmLookup(plain[0], "S", "Code", "CName", plain[1]);
  for (const auto& [entryNo, shown] : {std::pair{plain[0], true}, {plain[1], false}}) {
    ASSERT_TRUE(form.Editor().JumpToEntryNo(entryNo, false, true));
    form.ShowEntry();
    EXPECT_EQ(form.findChild<QAction*>("DoLookupTable")->isVisible(), shown) << entryNo;
  }

  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
  grid->setFocus();
  OnNextWindow("EntrySwitchFrm", [&](QWidget& dialog) {
    dialog.findChild<QLineEdit*>("DataEdit")->setText(QString::number(plain[0]));
    dialog.findChild<QPushButton*>("OKBtn")->click();
  });
  form.findChild<QPushButton*>("SwitchSBtn")->click();
  EXPECT_EQ(form.Editor().CurrentEntryNo, plain[0]);
  EXPECT_EQ(form.focusWidget(), memo);

  // The second hit lies in no form: the search warns and stays on the
  // first hit, from where the next search goes on.
  WriteWorkEntryField(plain[1], "XQ1");
  WriteWorkEntryField(99999, "XQ1");
  const auto search = [&](bool next) {
    OnNextWindow("EntrySearchDataFrm", [next](QWidget& dialog) {
      dialog.findChild<QLineEdit*>("DataSearchEdit")->setText("XQ1");
      dialog.findChild<QCheckBox*>("NextCBox")->setChecked(next);
      dialog.findChild<QPushButton*>("OKBtn")->click();
    });
    form.findChild<QAction*>("MenuSearchData")->trigger();
  };
  search(false);
  EXPECT_EQ(form.Editor().CurrentEntryNo, plain[1]);
  const std::size_t messages = ui->Messages().size();
  search(true);
  EXPECT_EQ(ui->Messages().size(), messages + 1) << "the jump warns";
  EXPECT_EQ(form.Editor().CurrentEntryNo, plain[1]);
  EXPECT_EQ(form.Editor().LastFoundEntryNo, plain[1]);
}

// An entry whose formula copies it on with //TO after every store: the
// reference's "?S" format shapes the copy.
TEST_F(EditEntryFrmTest, StoringAnEntryCopiesItOnThroughItsFormat) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const int plain = JumpToPlainEntry(form);
  ASSERT_GT(plain, 0);
  {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    ASSERT_TRUE(dictionary.Locate("EntryNo", {plain}));
    dictionary.Edit();
    dictionary.FieldByName("FormularMode").SetAsString("X");
    dictionary.FieldByName("Formular")
        .SetAsString("//TO<" + std::to_string(dateEntry) + ".0.0.0[[?S::NIL::Q%s]]>");
    dictionary.Post();
  }
  // Shown again, the entry reads its new formula.
  ASSERT_TRUE(form.Editor().JumpToEntryNo(dateEntry, false, true));
  ASSERT_TRUE(form.Editor().JumpToEntryNo(plain, false, true));
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  memo->setFocus();
  QTest::keyClicks(memo, "AB");
  QTest::keyClick(memo, Qt::Key_Tab);
  Table stored("Entry", Global.WorkDataPath);
  stored.Open();
  ASSERT_TRUE(stored.Locate("EntryNo", {plain}));
  EXPECT_EQ(TextToLines(stored.FieldByName("Data").AsString()), std::vector<std::string>{"AB"});
  ASSERT_TRUE(stored.Locate("EntryNo", {dateEntry}));
  EXPECT_EQ(TextToLines(stored.FieldByName("Data").AsString()), std::vector<std::string>{"QAB"});
  form.Editor().ClosingConfirmed = true;
}

}  // namespace
}  // namespace vyr
