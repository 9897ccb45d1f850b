/*
 * Answers a modal message dialog without a user and checks the result code that comes back. Ask
 * queues an action, then opens the dialog, whose own event loop runs that action on it.
 */
#include "platform/interaction/ui/QtUiPort.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vyr {
namespace {

// Runs the action on the message dialog once it is shown.
void WhenDialogShows(std::function<void(QMessageBox*)> action) {
  // A zero timer fires only once an event loop runs, here the dialog's.
  QTimer::singleShot(0, [action] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        action(box);
        return;
      }
    }
    ADD_FAILURE() << "no message dialog was shown";
  });
}

int Ask(std::uint16_t buttons, std::function<void(QMessageBox*)> action) {
  QtUiPort port;
  // Must come before ShowMessage, which blocks until the dialog is answered.
  WhenDialogShows(std::move(action));
  return port.ShowMessage({"要存檔嗎 ?", mtConfirmation, buttons, 0});
}

TEST(QtUiPortTest, EscapeAndCloseBoxAnswers) {
  const auto pressEscape = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
  const auto closeBox = [](QMessageBox* box) { box->close(); };
  EXPECT_EQ(Ask(mbYes | mbNo, pressEscape), mrNo);
  EXPECT_EQ(Ask(mbYes | mbNo | mbCancel, pressEscape), mrCancel);
  EXPECT_EQ(Ask(mbOK, pressEscape), mrOk);
  // Closing gives mrCancel even with no Cancel button, where Escape on the same two buttons gives
  // mrNo.
  EXPECT_EQ(Ask(mbYes | mbNo, closeBox), mrCancel);
}

TEST(QtUiPortTest, ButtonsAnswerWithTheirCodesAndEnterPressesTheDefault) {
  EXPECT_EQ(
      Ask(mbYes | mbNo | mbYesToAll, [](QMessageBox* box) { box->button(QMessageBox::YesToAll)->click(); }),
      mrYesToAll);
  EXPECT_EQ(Ask(mbYes | mbNo, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }), mrYes);
  // OK takes Enter ahead of Yes when both are offered.
  EXPECT_EQ(Ask(mbYes | mbOK | mbCancel,
                [](QMessageBox* box) {
                  EXPECT_EQ(box->windowTitle(), "確認");
                  QTest::keyClick(box, Qt::Key_Return);
                }),
            mrOk);
}

}  // namespace
}  // namespace vyr
