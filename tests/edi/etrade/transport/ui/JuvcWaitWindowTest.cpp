#include "edi/etrade/transport/ui/JuvcWaitWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "common/MessageBox.h"
#include "common/forms/ui/WaitMessageForm.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

TPrtMsgForm* OpenWaitForm() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TPrtMsgForm*>(widget); form && form->isVisible()) return form;
  return nullptr;
}

class JuvcWaitWindowTest : public ProgramTest {};

// The window shows the run's text, offers its stop button only after 15
// seconds, keeps waiting on No and ends the wait on Yes; closing it leaves
// no window behind.
TEST_F(JuvcWaitWindowTest, OffersAStopAfterFifteenSeconds) {
  InstallJuvcWaitWindow();
  const VanLinkHooks wait = HooksOf<VanLinkHooks>().Installed();
  ScopedHooks hooks;  // puts the defaults back
  hooks.Install(&VanLinkHooks::OpenWaitWindow, wait.OpenWaitWindow);
  hooks.Install(&VanLinkHooks::WaitClosed, wait.WaitClosed);
  hooks.Install(&VanLinkHooks::CloseWaitWindow, wait.CloseWaitWindow);
  wait.OpenWaitWindow(Utf8ToBig5("傳送 JUVC 中！"));
  TPrtMsgForm* form = OpenWaitForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->CaptionLabel->text().toStdString(), "傳送 JUVC 中！");
  EXPECT_FALSE(wait.WaitClosed(3));
  EXPECT_FALSE(form->StopBtn->isVisible());
  EXPECT_FALSE(wait.WaitClosed(16));
  EXPECT_TRUE(form->StopBtn->isVisible());
  ui->Answer(mrNo);
  form->StopBtn->click();
  EXPECT_FALSE(wait.WaitClosed(17));
  ui->Answer(mrYes);
  form->StopBtn->click();
  EXPECT_TRUE(wait.WaitClosed(18));
  wait.CloseWaitWindow();
  EXPECT_EQ(OpenWaitForm(), nullptr);
}

}  // namespace
}  // namespace vyr::test
