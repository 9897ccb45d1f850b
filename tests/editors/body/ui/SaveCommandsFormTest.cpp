// The line-item editor's save and check commands offscreen, over the starter
// import master form, with the real data-file writer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/RoleFields.h"
#include "common/db/TableRepair.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SaveCommandsFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    InstallDataFileServices();
  }
  void TearDown() override {
    test::ResetDataFileServices();
    ProgramTest::TearDown();
  }
  QAction* Command(TEditBodyFrm& form, const char* name) { return form.findChild<QAction*>(name); }
};

// A save whose data file cannot be written (its folder is a file) keeps the
// edits marked changed in the work folder and the editor open; saving into
// the real folder then writes the file and says so.
TEST_F(SaveCommandsFormTest, AFailedSaveKeepsTheEditorAndItsEdits) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = WriteFile("notafolder") + "/";
  slot.Modified = true;
  Global.WorkFileSaved = false;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  QAction* save = Command(form, "SaveMenuItem");
  ASSERT_NE(save, nullptr);
  ui->Answer(mrYes);
  ui->Answer(mrCancel);  // the writer's offer to save elsewhere
  save->trigger();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(slot.Modified);
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Global.WorkDataPath)));
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "資料檔儲存失敗，修改的資料仍保留在工作區中。");

  slot.Folder = Folder();
  ui->Answer(mrYes);
  save->trigger();
  EXPECT_FALSE(slot.Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD")));
  EXPECT_EQ(ui->Texts().back(), "A1150001 已正確存檔。");
  form.close();
}

// The check command of an unchanged file opens the check at once, for the
// body type shown.
// The grid screen's speed buttons: "存檔" saves a changed file and says so;
// the list button offers the condensed list and the break down, but not on
// a file held read-only.
TEST_F(SaveCommandsFormTest, TheGridScreensSpeedButtons) {
  test::AddStarterItems({"1"}, "BOLTS");
  Global.WorkFileSlots[0].Modified = true;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  auto* save = form.findChild<QPushButton*>("AltCSBtn");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->isVisible());
  ui->Answer(mrYes);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD")));
  EXPECT_EQ(ui->Texts().back(), "A1150001 已正確存檔。");

  auto* lists = form.findChild<QPushButton*>("AltWBtn");
  auto* menu = form.findChild<QMenu*>("AltWPopupMenu");
  ASSERT_NE(lists, nullptr);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> entries;
  for (const QAction* entry : menu->actions()) entries.push_back(entry->text().toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"製作濃縮表", "製作 Break Down"}));
  for (const bool readOnly : {true, false}) {
    form.ReadOnlyData = readOnly;
    QTest::mouseClick(lists, Qt::LeftButton);
    EXPECT_EQ(menu->isVisible(), !readOnly);
    menu->hide();
  }
  // The items offer the condensed list, not the break down.
  EXPECT_TRUE(menu->actions()[0]->isEnabled());
  EXPECT_FALSE(menu->actions()[1]->isEnabled());
  // The declaration screens have buttons of their own.
  form.SwitchEditScreen(true);
  EXPECT_FALSE(save->isVisible());
  form.SwitchEditScreen(true);
  EXPECT_TRUE(save->isVisible());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A row typed into the empty grid, its quantity left by Tab (the item
// totals store the row) and the cell then left by Esc, is a change: "存檔"
// writes it into the data file.
TEST_F(SaveCommandsFormTest, ARowTypedAndLeftByEscIsSaved) {
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  const auto type = [](const char* text) {
    for (const char* c = text; *c != 0; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
  };
  const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
  type("1");
  tab();
  type("STEEL BAR");
  tab();
  tab();
  type("10");
  tab();
  type("25");
  tab();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(form.Tables().Body()->RecordCount(), 1);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  ui->Answer(mrYes);
  QTest::mouseClick(form.findChild<QPushButton*>("AltCSBtn"), Qt::LeftButton);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  std::string saved;
  ASSERT_TRUE(ReadWholeFile(Folder() + "A1150001.DBD", saved));
  EXPECT_NE(saved.find("STEEL BAR"), std::string::npos);
  form.close();
}

TEST_F(SaveCommandsFormTest, TheCheckOfAnUnchangedFileOpensDirectly) {
  test::ScopedHooks hooks;
  std::vector<std::string> opened;
  hooks.Install(&BodyToolHooks::OpenLogicalCheck,
                [&opened](const std::string& bodyType) { opened.push_back(bodyType); });
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  Command(form, "DoLogicalCheck")->trigger();
  EXPECT_EQ(opened, std::vector<std::string>{form.Tables().CurrentForm().BodyType});
  EXPECT_TRUE(ui->Messages().empty());
  form.close();
}

// F5 on an unchanged file goes through the installed customs command: the
// EDI sending dialog with F5_DoToEDI, the logic-check result without; the
// command's caption says which when an EDI sender was found.
TEST_F(SaveCommandsFormTest, F5SendsWithTheSwitchAndChecksWithout) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::OpenLogicalCheck, nullptr);
  InstallBodyEDICommands();
  Global.CanEDI = Global.EDIProgramFound = true;
  Global.WorkFileSlots[0].Modified = false;
  for (const bool sends : {true, false}) {
    Global.Settings.Switches["F5_DoToEDI"] = sends;
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    form.show();
    QAction* check = Command(form, "DoLogicalCheck");
    EXPECT_EQ(check->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(check->text(), QString::fromUtf8(sends ? "傳送 EDI 通關訊息" : "通關邏輯檢查及傳送"));
    std::string shown;
    QTimer::singleShot(0, [&shown] {
      if (QWidget* window = QApplication::activeModalWidget()) {
        shown = window->objectName().toStdString();
        window->close();
      }
    });
    check->trigger();
    EXPECT_EQ(shown, sends ? "DoToEDIFrm" : "LogicalCheckFrm");
    form.close();
  }
}

// The exit button's Yes writes the changed file; a write that fails keeps
// the editor open with its edits, and a good one closes it.
TEST_F(SaveCommandsFormTest, ExitSavesOnYesAndStaysWhenTheWriteFails) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = WriteFile("notafolder") + "/";
  slot.Modified = true;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  ui->Answer(mrYes);
  ui->Answer(mrCancel);  // the writer's offer to save elsewhere
  form.ExitSBtnClick();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(slot.Modified);
  EXPECT_TRUE(form.Tables().IsOpen());

  slot.Folder = Folder();
  ui->Answer(mrYes);
  form.ExitSBtnClick();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(slot.Modified);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD")));
}

// No at the exit throws the edits away: the work folder is read again from
// the data file as last written.
TEST_F(SaveCommandsFormTest, ExitWithNoReadsTheDataFileAgain) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = Folder();
  ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  Table* item = form.Tables().Body();
  item->Append();
  item->FieldByName(Global.Roles.BodyField("IV00")).SetAsString("1");
  item->Post();
  ASSERT_TRUE(slot.Modified);
  ui->Answer(mrNo);
  form.ExitSBtnClick();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(slot.Modified);
  Table stored("Item", Global.WorkDataPath);
  stored.Open();
  EXPECT_EQ(stored.RecordCount(), 0);
}

// The header button saves first and opens the header editor with the
// items' tables closed; the items show again afterwards, unless the header
// editor asked for the main menu. Opened from the header editor, the items
// close back into it.
TEST_F(SaveCommandsFormTest, TheHeaderButtonSavesAndComesBack) {
  test::ScopedHooks hooks;
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = Folder();
  int exitCode = 0;
  std::vector<bool> openWhileInHeader, modifiedWhileInHeader;
  TEditBodyFrm* shown = nullptr;
  hooks.Install(&BodyToolHooks::OpenEntryEditor, [&] {
    openWhileInHeader.push_back(shown->Tables().IsOpen());
    modifiedWhileInHeader.push_back(slot.Modified);
    return exitCode;
  });
  for (const bool fromHeader : {false, true}) {
    SCOPED_TRACE(fromHeader);
    openWhileInHeader.clear();
    TEditBodyFrm form;
    shown = &form;
    form.OpenedFromEntryEditor = fromHeader;
    ASSERT_TRUE(form.LoadLayoutTables());
    form.show();
    slot.Modified = true;
    ui->Answer(mrYes);
    QPushButton* button = form.findChild<QPushButton*>("EditEntrySBtn");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(slot.Modified);
    EXPECT_EQ(form.isVisible(), !fromHeader);
    EXPECT_EQ(form.ReturnToMainMenu, !fromHeader);
    if (fromHeader) {
      EXPECT_TRUE(openWhileInHeader.empty());
      continue;
    }
    EXPECT_EQ(openWhileInHeader, std::vector<bool>{false});
    EXPECT_EQ(modifiedWhileInHeader, std::vector<bool>{false});
    EXPECT_TRUE(form.Tables().IsOpen());
    EXPECT_NE(form.Tables().Body(), nullptr);
    exitCode = 1;
    button->click();  // nothing changed: nothing asked
    EXPECT_FALSE(form.isVisible());
    exitCode = 0;
  }
}

// F5 in the grid runs the check.
TEST_F(SaveCommandsFormTest, F5RunsTheCheck) {
  test::ScopedHooks hooks;
  int checks = 0;
  hooks.Install(&BodyToolHooks::OpenLogicalCheck, [&checks](const std::string&) { ++checks; });
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_F5);
  EXPECT_EQ(checks, 1);
  form.close();
}

// With FI69 the single-window sender opens for an editor over the saved
// file; a header entry it reports leaves the editor with the pending jump.
// A write that fails opens no sender and keeps the editor and its edits.
TEST_F(SaveCommandsFormTest, SavesThenOpensTheSingleWindowSenderAndFollowsTheEntry) {
  test::ScopedHooks hooks;
  std::vector<std::pair<int, bool>> opened;
  hooks.Install(&DXSenderEntryHooks::OpenSender, [&opened](int from, bool hasData) {
    opened.emplace_back(from, hasData);
    DXSenderOutcome outcome;
    outcome.ModalResult = 6;
    outcome.JumpEntryNo = 3;
    outcome.JumpFieldRef = "A12";
    outcome.JumpMode = "NX101";
    return outcome;
  });
  Global.UseNX101Origin = Global.XNoMap2Found = true;
  TDBDInfo& slot = Global.WorkFileSlots[0];
  const std::string folder = slot.Folder;
  slot.Folder = WriteFile("notafolder") + "/";
  slot.Modified = true;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  auto* sender = form.findChild<QAction*>("eTradeSender");
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(sender->shortcut(), QKeySequence(Qt::Key_F8));
  ui->Answer(mrCancel);  // the writer's offer to save elsewhere
  sender->trigger();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(slot.Modified);
  EXPECT_TRUE(form.isVisible());

  slot.Folder = folder;
  sender->trigger();
  EXPECT_EQ(opened, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_FALSE(slot.Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(folder + "A1150001.DBD")));
  EXPECT_EQ(Global.EditorSwitchToEntry, 3);
  EXPECT_EQ(Global.ReportedFieldRef, "A12");
  EXPECT_EQ(Global.ReportedMessageKind, "NX101");
  EXPECT_FALSE(form.isVisible());
}

// Without FI69 the trade-facilitation sender opens; closed without a place
// the editor stays as it was.
TEST_F(SaveCommandsFormTest, WithoutTheSingleWindowTheTradeFacilitationSenderOpens) {
  Global.UseNX101Origin = false;
  Global.XNoMap2Found = true;
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  std::string shown;
  QTimer::singleShot(0, [&shown] {
    if (QWidget* window = QApplication::activeModalWidget()) {
      shown = window->objectName().toStdString();
      window->close();
    }
  });
  form.findChild<QAction*>("eTradeSender")->trigger();
  EXPECT_EQ(shown, "XSenderFrm");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Global.EditorSwitchToEntry, -1);
  form.close();
}

// An item the sender reports is gone to in the editor: its row, and the
// column of the reported field of the form shown; no pending jump is left.
TEST_F(SaveCommandsFormTest, TheSenderReportsAnItemAndTheEditorGoesToIt) {
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    const std::string mark = Global.Roles.BodyField("IV00");
    for (int i = 1; i <= 3; ++i) {
      item.Append();
      item.FieldByName(mark).SetAsString(std::to_string(i));
      item.Post();
    }
  }
  Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  ASSERT_GE(grid->Columns().size(), 3u);
  const std::string field = grid->Columns()[2].FieldName;
  DXSenderOutcome outcome;
  outcome.ModalResult = 6;
  outcome.JumpItemNo = 2;
  outcome.JumpFieldRef = form.Tables().CurrentForm().BodyType + field.substr(1);
  Global.EditorSwitchToEntry = 5;
  form.FollowSenderOutcome(outcome);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 2);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  EXPECT_EQ(Global.EditorSwitchToEntry, -1);
  EXPECT_TRUE(form.isVisible());
  form.close();
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

// With DBDAdvanceAutoSave another form chosen in the form list first saves
// the changed work file into its data file; a save that fails keeps the
// form the edits were made in.
TEST_F(SaveCommandsFormTest, MovingInTheFormListSavesInAdvance) {
  Global.Settings.Switches["DBDAdvanceAutoSave"] = true;
  TariffNotes().OnSaveQuery = true;
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(99001);
    forms.FieldByName("FormName").SetAsString("PACKING");
    forms.FieldByName("FormType").SetAsString("P");
    forms.FieldByName("MasterForm").SetAsBoolean(true);
    forms.Post();
  }
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = WriteFile("notafolder") + "/";
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
  ASSERT_GE(list->rowCount(), 2);
  const int shown = form.Tables().CurrentForm().FormNo;
  const int first = list->currentRow();
  const int other = first == 0 ? 1 : 0;
  slot.Modified = true;
  ui->Answer(mrYes);
  ui->Answer(mrCancel);  // the writer's offer to save elsewhere
  list->setCurrentCell(other, 0);
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, shown);
  EXPECT_EQ(list->currentRow(), first);
  EXPECT_TRUE(slot.Modified);

  slot.Folder = Folder();
  ui->Answer(mrYes);
  list->setCurrentCell(other, 0);
  EXPECT_NE(form.Tables().CurrentForm().FormNo, shown);
  EXPECT_FALSE(slot.Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD")));
  form.close();
}

}  // namespace
}  // namespace vyr
