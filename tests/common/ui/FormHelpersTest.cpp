/*
 * Drives message boxes, single-instance forms and the save dialog as real Qt windows. A modal call
 * does not return until its dialog closes, so WhenShown has to be called first: it queues an
 * action that runs inside the dialog's own event loop and presses, reads or closes the window. The
 * test then checks what the call returned or what the action recorded. The save dialog cases
 * install the Qt dialog before asking for it, and their fixture removes it again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "common/forms/ui/SingletonForms.h"
#include "common/text/Wording.h"
#include "common/ui/PhraseFrm.h"
#include "common/ui/QtSaveDialog.h"
#include "platform/interaction/ui/MessageBoxDlg.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {

namespace {

using namespace literals;

// Runs the action on the first visible top-level widget of type T once the
// event loop runs (inside the modal dialog).
template <typename T>
void WhenShown(std::function<void(T*)> action) {
  // A timer of zero waits for the event loop, which here starts with the dialog. The action is
  // captured by value because WhenShown has returned by then.
  QTimer::singleShot(0, [action] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<T*>(widget); found && found->isVisible()) {
        action(found);
        // Stops at the first match, since the action may close windows that are still in the list.
        return;
      }
    }
    ADD_FAILURE() << "no dialog was shown";
  });
}

TEST(MessageBoxDlgTest, EveryButtonAnswersWithItsCode) {
  const struct {
    std::uint16_t Bit;
    int Answer;
  } cases[] = {{mbYes, mrYes},     {mbNo, mrNo},         {mbOK, mrOk},           {mbCancel, mrCancel},
               {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}};
  // All eight buttons are present in every round, so the right one has to be found by its answer
  // code and not by its place.
  const std::uint16_t all = mbYes | mbNo | mbOK | mbCancel | mbRetry | mbIgnore | mbNoToAll | mbYesToAll;
  for (const auto& c : cases) {
    MessageBoxDlg dialog({"要繼續嗎 ?", mtConfirmation, all, 0});
    EXPECT_EQ(dialog.windowTitle(), "確認");
    EXPECT_EQ(dialog.buttons().size(), 8);
    QAbstractButton* pressed = nullptr;
    for (QAbstractButton* button : dialog.buttons()) {
      if (button->property("vyrAnswer").toInt() == c.Answer) pressed = button;
    }
    // Stops here if no button has the code, since the queued action would otherwise click a null
    // pointer.
    ASSERT_NE(pressed, nullptr) << c.Answer;
    WhenShown<MessageBoxDlg>([pressed](MessageBoxDlg*) { pressed->click(); });
    dialog.exec();
    EXPECT_EQ(dialog.Answer(), c.Answer);
  }
}

TEST(MessageBoxDlgTest, CaptionsOfTheTypesAndTheDefaultButton) {
  // The index is the numeric value of the message type, so the order of the captions matters.
  const char* captions[] = {"警告", "錯誤", "訊息", "確認"};
  for (int type = 0; type < 4; ++type) {
    MessageBoxDlg dialog({"訊息", type, mbOK, 0});
    EXPECT_EQ(dialog.windowTitle(), captions[type]);
  }
  MessageBoxDlg question({"要存檔嗎 ?", mtConfirmation, mbYes | mbNo | mbCancel, 0});
  // The captions the messages name ("請按 [是] 鈕"), with or without a translation of the toolkit.
  QStringList buttonCaptions;
  for (QAbstractButton* button : question.buttons()) buttonCaptions << button->text();
  // Sorted because the order of the buttons in a Qt dialog depends on the platform's style.
  buttonCaptions.sort();
  EXPECT_EQ(buttonCaptions, QStringList({"取消", "否(&N)", "是(&Y)"}));
  ASSERT_NE(question.defaultButton(), nullptr);
  EXPECT_EQ(question.defaultButton()->property("vyrAnswer").toInt(), mrYes);
}

// A message asked while a stay-on-top window shows stands above it.
TEST(MessageBoxDlgTest, AMessageOverAStayOnTopWindowStaysOnTopToo) {
  for (const bool stayOnTop : {false, true}) {
    QDialog interrupt;
    interrupt.setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    interrupt.show();
    // Starts as the opposite of what is expected, so the test also fails if the action never runs.
    bool onTop = !stayOnTop;
    WhenShown<MessageBoxDlg>([&onTop](MessageBoxDlg* box) {
      onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box->done(0);
    });
    // No parent is given, so the box can learn of the stay-on-top window only from the windows
    // that are showing.
    ExecMessageBox({"無法寫入檔案", mtError, mbOK, 0}, nullptr);
    EXPECT_EQ(onTop, stayOnTop);
  }
}

TEST(SingletonFormsTest, OneFormOfTheClassIsShownAndClosedWithItsOwner) {
  QWidget owner;
  // The counter is static and shared by all forms of the class, so it is set back before counting.
  TPhraseFrm::Freed = 0;
  TPhraseFrm* form = nullptr;
  TPhraseFrm* first = ShowSingletonForm(form, &owner);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(form, first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->isWindow());
  first->showMinimized();
  // The second caller's pointer is null, yet the open form comes back: it is found by its class
  // and not through the pointer passed in. Showing it again also undoes the minimising.
  TPhraseFrm* again = nullptr;
  EXPECT_EQ(ShowSingletonForm(again, &owner), first);
  EXPECT_FALSE(first->isMinimized());

  // The form is already freed when this returns, so first and form must not be used from here on.
  CloseFormOfClass<TPhraseFrm>();
  EXPECT_EQ(TPhraseFrm::Freed, 1);
  EXPECT_EQ(FindOpenForm<TPhraseFrm>(), nullptr);
  CloseFormOfClass<TPhraseFrm>();  // none open: nothing happens
  EXPECT_EQ(TPhraseFrm::Freed, 1);
}

class QtSaveDialogTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    InstallSaveDialog(nullptr);
    ProgramTest::TearDown();
  }
};

TEST_F(QtSaveDialogTest, FiltersComeInBothCasesOfTheMask) {
  // Each mask is listed in upper and lower case because file names may be case-sensitive. An entry
  // with an empty mask becomes *.*, which needs no second form.
  EXPECT_EQ(
      QtNameFilters("資料檔 [*.DBD]|*.DBD|文字檔|*.TXT;*.CSV|所有檔案|"_b5),
      (QStringList{"資料檔 [*.DBD] (*.DBD *.dbd)", "文字檔 (*.TXT *.txt *.CSV *.csv)", "所有檔案 (*.*)"}));
}

TEST_F(QtSaveDialogTest, ANameWithoutExtensionTakesTheChosenTypes) {
  // The index passed below counts from 0, so 1 is *.DOC. An extension already typed is kept, *.*
  // adds none, and the dot in the folder name out.d is not taken for one.
  const std::string filter = "文字檔 (*.TXT)|*.TXT|Word 檔案格式(*.DOC)|*.DOC|所有檔案|*.*"_b5;
  EXPECT_EQ(WithChosenTypeExtension("/out/A", filter, 1), "/out/A.DOC");
  EXPECT_EQ(WithChosenTypeExtension("/out/A.TXT", filter, 1), "/out/A.TXT");
  EXPECT_EQ(WithChosenTypeExtension("/out/A", filter, 2), "/out/A");
  EXPECT_EQ(WithChosenTypeExtension("/out.d/A", filter, 0), "/out.d/A.TXT");
  // Through the dialog: the second type chosen, a bare name typed.
  InstallQtSaveDialog();
  WhenShown<QFileDialog>([](QFileDialog* dialog) {
    dialog->selectNameFilter(dialog->nameFilters().at(1));
    dialog->selectFile("OUT");
    // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  SaveDialogRequest request;
  request.Filter = filter;
  request.InitialFolder = Folder();
  EXPECT_EQ(ShowSaveDialog(request), Folder() + "OUT.DOC");
}

TEST_F(QtSaveDialogTest, TheMissingFolderQuestionSavesWhereTheDialogSays) {
  InstallQtSaveDialog();
  const std::string folder = Folder();
  ui->Answer(mrYes);
  WhenShown<QFileDialog>([folder](QFileDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "SaveDialog");
    EXPECT_EQ(dialog->windowTitle(), "選取另存資料檔的資料夾");
    // The folder gone does not exist, so the dialog starts in the one above it.
    EXPECT_EQ(dialog->directory().absolutePath() + "/", QString::fromStdString(Big5ToUtf8(folder)));
    dialog->selectFile("B002.DBD");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const std::string chosen =
      AskSaveAsOnMissingFolder("資料檔"_b5, "資料檔 [*.DBD]|*.DBD"_b5, Folder() + "gone/A001.DBD");
  EXPECT_EQ(chosen, Folder() + "B002.DBD");
}

}  // namespace
}  // namespace vyr
