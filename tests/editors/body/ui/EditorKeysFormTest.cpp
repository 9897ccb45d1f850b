// The line-item editor's ESC prefix mode and the F8 tools with Ctrl, Shift
// and Alt, offscreen over the starter import master form.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/entry/ui/CalculatorFrms.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class EditorKeysFormTest : public test::StarterItemsTest {
 protected:
  void SetUp() override {
    StarterItemsTest::SetUp();
    if (HasFatalFailure()) return;
    Global.Settings.Numbers["KeyUsage"] = 1;
  }
  void Type(const char* keys) {
    for (const char* key = keys; *key != 0; ++key) QTest::keyClick(QApplication::focusWidget(), *key);
  }
  int Rows(TEditBodyFrm& form) { return form.Tables().Body()->RecordCount(); }
  // The first visible column after the item number.
  int TextColumn() {
    const auto& columns = grid->Columns();
    for (int i = 1; i < static_cast<int>(columns.size()); ++i)
      if (columns[static_cast<std::size_t>(i)].Visible) return i;
    return 0;
  }

  // The cell editor open and focused on the current cell.
  bool openCell() {
    if (grid->InplaceEditor() == nullptr) grid->edit(grid->currentIndex());
    return grid->InplaceEditor() != nullptr && grid->InplaceEditor()->hasFocus();
  }

  TMKGrid* grid = nullptr;
};

// Esc, 1, 2, + inserts twelve rows; Esc, + one; a count of 1000 ends the
// mode; Esc twice leaves the editor open; the label shows while it waits.
TEST_F(EditorKeysFormTest, EscCommandsRunWithTheirCount) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  auto* label = form.findChild<QLabel*>("ESCCmdLabel");
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_TRUE(label->isVisible());
  Type("12");
  EXPECT_EQ(label->text().trimmed(), "ESC 12 2");
  Type("+");
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(Rows(form), 15);
  QTest::keyClick(grid, Qt::Key_Escape);
  Type("+");
  EXPECT_EQ(Rows(form), 16);
  QTest::keyClick(grid, Qt::Key_Escape);
  Type("9999+");
  EXPECT_FALSE(form.EscCommandPending);
  EXPECT_EQ(Rows(form), 16) << "the + after the ended mode is typed, not run";
  QTest::keyClick(grid, Qt::Key_Escape);
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(form.EscCommandPending);
  EXPECT_TRUE(form.isVisible());
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// With the item column fixed, Esc, a count and H shows every column only
// where hiding would be allowed: on the item column, or with three columns
// shown, it is refused with its message; the menu's "show all" is not.
TEST_F(EditorKeysFormTest, ShowingAllByACountMeetsTheFixedColumnRefusals) {
  Global.Settings.Switches["SetFixedColumn"] = true;
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  ASSERT_GE(grid->Columns().size(), 6u);
  ASSERT_EQ(grid->Columns()[1].FieldName, "F1");
  const std::string hidden = grid->Columns()[3].FieldName;
  form.HideFieldColumn(hidden, 0);
  ASSERT_FALSE(grid->Columns()[3].Visible);
  const auto showAllByCount = [this](int column) {
    grid->SetSelectedIndex(column);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    Type("2H");
  };
  const std::size_t shown = ui->Messages().size();
  showAllByCount(1);
  ASSERT_EQ(ui->Messages().size(), shown + 1);
  EXPECT_EQ(ui->Texts().back(), "固定項次時不可隱藏第一欄 !");
  EXPECT_FALSE(grid->Columns()[3].Visible);
  showAllByCount(2);
  EXPECT_EQ(ui->Messages().size(), shown + 1);
  EXPECT_TRUE(grid->Columns()[3].Visible);
  // Hidden down to three columns shown, the count is refused too.
  const std::size_t refused = ui->Messages().size() + 1;
  int last = -1;
  for (std::size_t i = 2; i < grid->Columns().size() && ui->Messages().size() < refused; ++i)
    if (grid->Columns()[i].Visible) {
      last = static_cast<int>(i);
      form.HideFieldColumn(grid->Columns()[i].FieldName, 0);
    }
  ASSERT_EQ(ui->Messages().size(), refused);
  ASSERT_TRUE(grid->Columns()[static_cast<std::size_t>(last)].Visible);
  showAllByCount(last);
  ASSERT_EQ(ui->Messages().size(), refused + 1);
  EXPECT_EQ(ui->Texts().back(), "固定項次時可顯示的欄位不可少於 3 個 !");
  EXPECT_FALSE(grid->Columns()[3].Visible);
  form.findChild<QAction*>("ShowAllField")->trigger();
  EXPECT_EQ(ui->Messages().size(), refused + 1);
  EXPECT_TRUE(grid->Columns()[3].Visible);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Esc *, Alt+8 and Shift+F10 open the calculator, whose result goes into
// the current field of the row.
TEST_F(EditorKeysFormTest, TheCalculatorKeysPasteIntoTheCurrentField) {
  struct Case {
    const char* Name;
    std::function<void()> Keys;
    double Result;
  };
  const std::vector<Case> cases = {
      {"Esc *",
       [this] {
         QTest::keyClick(grid, Qt::Key_Escape);
         Type("*");
       },
       3.5},
      {"Alt+8", [this] { QTest::keyClick(grid, Qt::Key_8, Qt::AltModifier); }, 4.25},
      {"Shift+F10", [this] { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); }, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == "F6") grid->SetSelectedIndex(static_cast<int>(i));
    ASSERT_EQ(form.Tables().Editor()->CurFieldName, "F6");
    // The calculator is answered once it shows (the Esc key alone opens nothing).
    bool opened = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* calculator = qobject_cast<TSCalculatorFrm*>(QApplication::activeModalWidget());
      if (calculator == nullptr) return;
      answer.stop();
      opened = true;
      EXPECT_TRUE(calculator->ReturnEnabled);
      calculator->Result = c.Result;
      calculator->accept();
    });
    answer.start(0);
    c.Keys();
    answer.stop();
    EXPECT_TRUE(opened);
    DataSet* body = form.Tables().Body();
    EXPECT_DOUBLE_EQ(std::stod(body->FieldByName("F6").AsString()), c.Result);
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
}

// With the cell editor open the letters after Esc are commands, never text:
// N goes to the row counted, Z to the last, U runs the declaration
// quantities and stays out of the cell; a read-only file keeps waiting.
TEST_F(EditorKeysFormTest, TheLettersAreCommandsWhileTheCellIsEdited) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  grid->SetSelectedIndex(TextColumn());
  ASSERT_TRUE(openCell());
  const std::string before = grid->InplaceEditor()->Big5Text();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  Type("2n");
  EXPECT_EQ(form.Tables().Body()->RecNo(), 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  Type("z");
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
  ASSERT_TRUE(openCell());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  Type("u");
  EXPECT_FALSE(form.EscCommandPending);
  const std::string field = grid->Columns()[static_cast<std::size_t>(TextColumn())].FieldName;
  EXPECT_EQ(Trim(form.Tables().Body()->FieldByName(field).AsString()), Trim(before));
  EXPECT_EQ(Rows(form), 3);

  form.ReadOnlyData = true;
  form.ApplyReadOnlyState();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  Type("+");
  EXPECT_TRUE(form.EscCommandPending);
  EXPECT_EQ(Rows(form), 3);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Ctrl+J copies the line above as the menu's 拷貝上一行 does, not on a
// read-only file; with UpperCaseOn the letters typed into a cell are stored
// in upper case.
TEST_F(EditorKeysFormTest, CtrlJCopiesTheLineAboveAndLettersTypedAreUpperCase) {
  Global.Settings.Switches["UpperCaseOn"] = true;
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  form.Tables().Body()->SetRecNo(2);
  grid->DataChanged();
  QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(Rows(form), 4);
  form.ReadOnlyData = true;
  QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(Rows(form), 4);
  form.ReadOnlyData = false;

  grid->SetSelectedIndex(TextColumn());
  ASSERT_TRUE(openCell());
  grid->InplaceEditor()->selectAll();
  Type("abc1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  const std::string field = grid->Columns()[static_cast<std::size_t>(TextColumn())].FieldName;
  form.Tables().Body()->Prior();
  EXPECT_EQ(Trim(form.Tables().Body()->FieldByName(field).AsString()), "ABC1");
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The block keys reach the block while the cell editor is open, as with it
// closed: Alt+L marks, Shift+Down grows, Alt+Up moves, Shift+Up shrinks.
TEST_F(EditorKeysFormTest, TheBlockKeysWorkWhileTheCellIsEdited) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  BodyEditor& editor = *form.Tables().Editor();
  form.Tables().Body()->SetRecNo(2);
  grid->DataChanged();
  grid->SetSelectedIndex(TextColumn());
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int start, end;
  } steps[] = {
      {Qt::Key_L, Qt::AltModifier, 2, 2},
      {Qt::Key_Down, Qt::ShiftModifier, 2, 3},
      {Qt::Key_Up, Qt::AltModifier, 1, 2},
      {Qt::Key_Up, Qt::ShiftModifier, 1, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
    ASSERT_TRUE(openCell());
    QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
    EXPECT_EQ(std::pair(editor.BlockStart, editor.BlockEnd), std::pair(step.start, step.end));
  }
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Shift+F8 follows the place the check viewer reports and shows what the
// viewer wrote into the body; Alt+F8 marks the file
// changed after the transfer; Ctrl+F8 loads the data file the reply reader
// names, here a copy of the editor's own file saved by the real writer.
TEST_F(EditorKeysFormTest, TheF8Tools) {
  InstallDataFileServices();
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::TradeCheckViewer, [] {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.Last();
    item.Edit();
    item.FieldByName("F4").SetAsString("FROMTOOL");
    item.Post();
    DXSenderOutcome outcome;
    outcome.ModalResult = 6;
    outcome.JumpItemNo = 2;
    return outcome;
  });
  std::vector<std::string> transfers;
  hooks.Install(&BodyToolHooks::TradeItemTransfer,
                [&transfers](bool, int, const std::string& body, const std::string&) {
                  transfers.push_back(body);
                  return true;
                });
  ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
  const std::string path = Folder() + "B1150002.DBD";
  std::filesystem::copy_file(ToFsPath(Folder() + "A1150001.DBD"), ToFsPath(path));
  hooks.Install(&BodyToolHooks::TradeReplyReader, [&path] { return path; });
  Global.XNoMap2Found = true;
  Global.UseNX101Origin = false;
  {
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    QTest::keyClick(grid, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(form.Tables().Body()->RecNo(), 2);
    form.Tables().Body()->Last();
    EXPECT_EQ(Trim(form.Tables().Body()->FieldByName("F4").AsString()), "FROMTOOL");
    QTest::keyClick(grid, Qt::Key_F8, Qt::AltModifier);
    EXPECT_EQ(transfers, std::vector<std::string>{"I"});
    EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
    Global.WorkFileSlots[0].Modified = false;
    QTest::keyClick(grid, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_TRUE(form.isVisible());
    ASSERT_NE(form.Tables().Body(), nullptr);
    EXPECT_EQ(Rows(form), 3);
    EXPECT_EQ(Global.OpenDataPath, path);
    form.close();
  }
  test::ResetDataFileServices();
}

// The reply reader (Ctrl+F8) and the check viewer closed with OK (Shift+F8)
// hand back a data file to open. The file already open keeps its unsaved
// edit and only goes to its first row; another file is opened after the
// changed one was written, so going back to it shows the edit.
TEST_F(EditorKeysFormTest, TheFileTheF8ToolsNameKeepsTheUnsavedEdits) {
  InstallDataFileServices();
  Global.XNoMap2Found = true;
  Global.UseNX101Origin = false;
  const struct {
    const char* tool;
    Qt::KeyboardModifier modifier;
  } tools[] = {{"reader", Qt::ControlModifier}, {"viewer", Qt::ShiftModifier}};
  for (const auto& tool : tools) {
    SCOPED_TRACE(tool.tool);
    {
      Table item("Item", Global.WorkDataPath);
      item.Open();
      for (item.First(); !item.Eof(); item.Next()) {
        item.Edit();
        item.FieldByName("F4").SetAsString("BOLTS");
        item.Post();
      }
    }
    Global.WorkFileSlots[0].Name = "A1150001";
    Global.WorkFileSlots[0].Folder = Folder();
    ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
    SetCurrentDBDFile(Folder() + "A1150001.DBD");
    std::filesystem::remove(ToFsPath(Folder() + "B1150002.DBD"));
    std::filesystem::copy_file(ToFsPath(Folder() + "A1150001.DBD"), ToFsPath(Folder() + "B1150002.DBD"));
    std::string named;
    test::ScopedHooks hooks;
    hooks.Install(&BodyToolHooks::TradeReplyReader, [&named] { return named; });
    hooks.Install(&BodyToolHooks::TradeCheckViewer, [&named] {
      DXSenderOutcome outcome;
      outcome.ModalResult = 1;
      outcome.FileToOpen = named;
      return outcome;
    });
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    DataSet& body = *form.Tables().Body();
    body.SetRecNo(2);
    body.Edit();
    body.FieldByName("F4").SetAsString("CHANGED");
    body.Post();
    grid->DataChanged();
    ASSERT_TRUE(Global.WorkFileSlots[0].Modified);
    const auto description = [&form] {
      DataSet& shown = *form.Tables().Body();
      shown.SetRecNo(2);
      return Trim(shown.FieldByName("F4").AsString());
    };

    // The open file, named in lower case.
    named = Folder() + "a1150001.dbd";
    QTest::keyClick(grid, Qt::Key_F8, tool.modifier);
    EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
    EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
    EXPECT_EQ(description(), "CHANGED");

    named = Folder() + "B1150002.DBD";
    QTest::keyClick(grid, Qt::Key_F8, tool.modifier);
    EXPECT_EQ(Global.OpenDataPath, named);
    EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
    EXPECT_EQ(description(), "BOLTS");

    named = Folder() + "A1150001.DBD";
    QTest::keyClick(grid, Qt::Key_F8, tool.modifier);
    EXPECT_EQ(Global.OpenDataPath, named);
    EXPECT_EQ(description(), "CHANGED");
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
  Global.XNoMap2Found = false;
  test::ResetDataFileServices();
}

// F6 shows the secondary data file chosen in the work-file window, at its
// own rows, with the open data file following the slot; the file already
// shown, or a closed window, changes nothing; F6 again goes back.
TEST_F(EditorKeysFormTest, F6SwitchesBetweenTheOpenWorkFiles) {
  const std::string main = Global.WorkDataPath;
  const std::string second = Folder() + "data1/";
  std::filesystem::create_directories(ToFsPath(second));
  ASSERT_TRUE(datafile::BuildWorkTables(second, Global.WorkMainPath, false, false));
  {
    Table item("Item", second);
    item.Open();
    item.Append();
    item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString("7");
    item.FieldByName("F4").SetAsString("NUTS");
    item.Post();
  }
  Global.WorkFileSlots[0].WorkFolder = main;
  TDBDInfo& slot = Global.WorkFileSlots[1];
  slot.Folder = Folder();
  slot.Name = "A1150002";
  slot.WorkFolder = second;
  slot.ReadOnlySetting = false;
  slot.FormNo = Global.Roles.AF[0];
  Global.OpenDataPath = Folder() + "A1150001.DBD";
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "A1150001.DBD";
  int chosen = -1;
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::ChooseWorkFileSlot, [&chosen] { return chosen; });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  struct Step {
    int chosen;
    int slot, rows;
    bool reopened;
  } steps[] = {{-1, 0, 3, false}, {0, 0, 3, false}, {1, 1, 1, true}, {1, 1, 1, false}, {0, 0, 3, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.chosen);
    chosen = step.chosen;
    // A mark the editor of the file shown keeps: a reopened file has a new editor.
    form.Tables().Editor()->ShowMessages = false;
    QTest::keyClick(grid, Qt::Key_F6);
    EXPECT_EQ(Global.CurrentSlot, step.slot);
    EXPECT_EQ(Global.WorkDataPath, step.slot == 1 ? second : main);
    ASSERT_NE(form.Tables().Body(), nullptr);
    EXPECT_EQ(Rows(form), step.rows);
    EXPECT_EQ(form.Tables().Editor()->ShowMessages, step.reopened);
  }
  EXPECT_EQ(Global.OpenDataPath, Folder() + "A1150001.DBD");
  form.close();
}

}  // namespace
}  // namespace vyr
