/*
 * Drives the text editor and the table picker through their own buttons. Where the program opens
 * the editor modally, OnModal is armed first and acts from a timer while the opening click is
 * still blocked. The other tests show a dialog without blocking and click it directly. Replies to
 * message boxes are set through ui before the action that asks, and its message list grows through
 * a whole test, so the counts checked are running totals.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "common/db/FieldChecks.h"
#include "common/files/TextFiles.h"
#include "design/ui/EditTextFileFrm.h"
#include "design/ui/SelectTableFrm.h"
#include "platform/text/TextCodec.h"
#include "shell/settings/SettingsTestSupport.h"
#include "shell/settings/ui/SetEnvironmentFrm.h"

namespace vyr {
namespace {

using namespace literals;

// Runs the action on the modal dialog of that class as soon as it shows.
template <class Dialog>
void OnModal(QTimer& wait, std::function<void(Dialog*)> action) {
  wait.setInterval(10);
  // The action is copied, as the caller's lambda may be gone when the timer fires. The timer is
  // held by reference and must live until the dialog has been handled.
  QObject::connect(&wait, &QTimer::timeout, [&wait, action] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    // Stopped before the action, so that an event loop started by the action cannot run it a
    // second time.
    wait.stop();
    action(dialog);
  });
  wait.start();
}

// The installed dialogs are state shared by the whole program, so TearDown sets both back to null
// before the base class cleans up.
class TextFileEditorTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    test::SettingsTest::SetUp();
    InstallTextFileEditor();
    InstallTablePicker();
  }
  void TearDown() override {
    InstallEditTextFileDialog(nullptr);
    InstallSelectTableDialog(nullptr);
    test::SettingsTest::TearDown();
  }
};

TEST_F(TextFileEditorTest, SettingsButtonOpensTheSettingsFileAndSaveWritesTheEditedText) {
  Global.Supervisor = true;
  TSetEnvironmentFrm form(nullptr);
  QTimer wait;
  // The checks after the click would say little if no editor had opened, so the flag proves that
  // the action ran.
  bool shown = false;
  OnModal<TEditTextFileFrm>(wait, [&](TEditTextFileFrm* editor) {
    shown = true;
    auto* memo = editor->findChild<QPlainTextEdit*>("DataMemo");
    memo->setPlainText(memo->toPlainText() + "\n[Edited]\nNote=改過");
    editor->findChild<QPushButton*>("SaveBtn")->click();
  });
  form.findChild<QPushButton*>("EditVYRINISBtn")->click();
  ASSERT_TRUE(shown);
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(SystemINIPath(), lines));
  // The memo takes Unicode, but the lines read from the file are Big5, so the expected line is
  // converted with _b5.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Note=改過"_b5), lines.end());
}

TEST_F(TextFileEditorTest, AnInMemoryTextComesBackEditedWithoutAFileAndWithItsHelpButton) {
  QTimer wait;
  OnModal<TEditTextFileFrm>(wait, [](TEditTextFileFrm* editor) {
    EXPECT_FALSE(editor->findChild<QPushButton*>("ShowHelpSBtn")->isHidden());
    auto* memo = editor->findChild<QPlainTextEdit*>("DataMemo");
    EXPECT_EQ(memo->toPlainText(), "[A] = 1\n");
    memo->setPlainText("[A] = 2\n\n[B] = [A]");
    editor->findChild<QPushButton*>("SaveBtn")->click();
  });
  // The text goes in with "\r\n", shows in the memo with "\n" and comes back with "\n" as typed.
  // The variable is both input and result.
  std::string text = "[A] = 1\r\n";
  ASSERT_EQ(EditTextInMemory(text, "F"_b5, "HELP"_b5, "help text"), mrOk);
  EXPECT_EQ(text, "[A] = 2\n\n[B] = [A]");
}

TEST_F(TextFileEditorTest, ANonSupervisorSeesTheSettingsFileReadOnlyWithoutSave) {
  Global.Supervisor = false;
  TSetEnvironmentFrm form(nullptr);
  QTimer wait;
  // Both start at the opposite of what is expected, so an editor that never opens fails the test.
  bool readOnly = false, saveShown = true;
  OnModal<TEditTextFileFrm>(wait, [&](TEditTextFileFrm* editor) {
    readOnly = editor->findChild<QPlainTextEdit*>("DataMemo")->isReadOnly();
    // Read while the dialog is open, since a closed one reports its buttons as not visible.
    saveShown = editor->findChild<QPushButton*>("SaveBtn")->isVisible();
    editor->findChild<QPushButton*>("CancelBtn")->click();
  });
  form.findChild<QPushButton*>("EditVYRINISBtn")->click();
  EXPECT_TRUE(readOnly);
  EXPECT_FALSE(saveShown);
}

TEST_F(TextFileEditorTest, ANewTextAsksToSaveWhenClosedByTheWindowButNotByExit) {
  {
    TEditTextFileFrm editor(nullptr);
    editor.show();
    ui->Answer(mrNo);
    editor.close();
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
  }
  {
    TEditTextFileFrm editor(nullptr);
    editor.show();
    editor.findChild<QPushButton*>("CancelBtn")->click();
    // Still the one message from the block above: leaving by the button asked nothing.
    EXPECT_EQ(ui->Messages().size(), 1u);
    EXPECT_FALSE(editor.isVisible());
  }
  {
    // The caller's own text has no file either: Yes hands it back as it stands.
    TEditTextFileFrm editor(nullptr);
    editor.TextMode = true;
    editor.Text = "[A] = 1";
    editor.show();
    ui->Answer(mrYes);
    editor.close();
    ASSERT_EQ(ui->Messages().size(), 2u);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.Text, "[A] = 1");
  }
}

TEST_F(TextFileEditorTest, ExitAfterAnEditOfAFileAsksAndNoKeepsTheEditorOpen) {
  const std::string file = WriteFile("table.DTX", "A\r\n");
  TEditTextFileFrm editor(nullptr);
  // Given before show(), after which the memo already holds the file's text.
  editor.FileName = file;
  editor.show();
  auto* memo = editor.findChild<QPlainTextEdit*>("DataMemo");
  // The line end that closes the file is not shown, so "A\r\n" appears as "A" without an empty
  // second line.
  EXPECT_EQ(memo->toPlainText(), "A");
  memo->setPlainText("B");
  ui->Answer(mrNo);
  editor.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_TRUE(editor.isVisible());
  // Yes here means leaving without saving: the editor closes and the file still holds "A", not the
  // edited "B".
  ui->Answer(mrYes);
  editor.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_FALSE(editor.isVisible());
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(file, lines));
  EXPECT_EQ(lines, std::vector<std::string>{"A"});
}

TEST_F(TextFileEditorTest, TablePickerWarnsWithoutAChoiceAndReturnsTheChosenLine) {
  TSelectTableFrm picker(nullptr);
  picker.SetLines({"CCCode", "Company"});
  picker.show();
  picker.findChild<QPushButton*>("OKBtn")->click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "沒有選擇資料 !");
  EXPECT_TRUE(picker.isVisible());
  // Rows count from 0, so row 1 is "Company".
  picker.findChild<QListWidget*>("DataListBox")->setCurrentRow(1);
  picker.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(picker.Result, "Company");
  EXPECT_EQ(picker.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vyr
