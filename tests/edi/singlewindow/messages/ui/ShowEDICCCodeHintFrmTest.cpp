#include "edi/singlewindow/messages/ui/ShowEDICCCodeHintFrm.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "edi/singlewindow/messages/ResultTexts.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ShowEDICCCodeHintFrmTest : public test::ProgramTest {};

TEST_F(ShowEDICCCodeHintFrmTest, TheJumpButtonIsOfferedOnlyWhenAllowed) {
  for (int allowed : {0, 1}) {
    TShowEDICCCodeHintFrm form;
    form.JumpAllowed = allowed;
    form.show();
    EXPECT_EQ(form.BackBtn->isVisible(), allowed == 1);
    QTest::mouseClick(allowed ? form.BackBtn : form.ExitBtn, Qt::LeftButton);
    EXPECT_EQ(form.result(), allowed ? 6 : 2);
  }
}

TEST_F(ShowEDICCCodeHintFrmTest, TheInstalledWindowShowsTheHintModally) {
  InstallRegulationHintForm();
  std::string memo;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TShowEDICCCodeHintFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    memo = form->HintMemo->toPlainText().toStdString();
    form->BackBtn->click();
  });
  EXPECT_EQ(HooksOf<RegulationHintHooks>().Installed().ShowHint("ABC", true), 6);
  EXPECT_EQ(memo, "ABC");
  InstallHook(&RegulationHintHooks::ShowHint, nullptr);
}

}  // namespace
}  // namespace vyr
