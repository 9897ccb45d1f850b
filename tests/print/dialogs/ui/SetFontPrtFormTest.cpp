/*
 * Drives the dialog that picks printer model, port, speed, pages and copies for a printer-font
 * job, operating its widgets from code. Settings that a test depends on are stored before the form
 * is built, and SetLayoutMode gives the form its mode and page count before any widget is touched.
 * Results come back two ways: through Choice, which the print button fills, and through the
 * settings store, which also takes a model or speed picked in a job that is then cancelled. The
 * last test reaches its window through the installed printing hooks instead of a form object.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "common/Global.h"
#include "print/dialogs/ui/SetFontPrtForm.h"
#include "shell/settings/SettingsAccess.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SetFontPrtFormTest : public test::ProgramTest {};

TEST_F(SetFontPrtFormTest, StoredSettingsShowAndSerialPortsTakeASpeed) {
  // The speed 19200 and the port LPT9: are stored but not what the boxes show: they come up with
  // 1200 and LPT1:. The model and the pause switch are shown as stored.
  SetSettingNumberOf("ComBaudRate", 19200);
  SetSettingTextOf("LocalPrinterPort", "LPT9:");
  SetSettingNumberOf("PrinterModel", 2);
  SetSettingSwitchOf("ToWait", true);
  TSetFontPrtForm form;
  form.SetLayoutMode(0, 7);
  EXPECT_EQ(form.BaudRateCBox->currentText(), QStringLiteral("1200"));
  EXPECT_EQ(form.OutPortCBox->currentText(), QStringLiteral("LPT1:"));
  EXPECT_EQ(form.PrtModelCBox->currentIndex(), 2);
  EXPECT_TRUE(form.PrtWaitCBox->isChecked());
  for (const auto& [port, speed] : {std::pair{"COM2:", true}, std::pair{"LPT2:", false}}) {
    form.OutPortCBox->setCurrentText(QString::fromLatin1(port));
    EXPECT_EQ(form.BaudRateCBox->isVisibleTo(&form), speed) << port;
    EXPECT_EQ(form.BaudRateLabel->isVisibleTo(&form), speed) << port;
  }
  // Batch: no copies, no range; settings only: no pause box either.
  form.SetLayoutMode(1, 7);
  EXPECT_FALSE(form.CopyNoPanel->isVisibleTo(&form));
  EXPECT_TRUE(form.PrtWaitCBox->isVisibleTo(&form));
  form.SetLayoutMode(2, 7);
  EXPECT_FALSE(form.PrtWaitCBox->isVisibleTo(&form));
}

TEST_F(SetFontPrtFormTest, AChosenModelAndSpeedStayChosenWhenTheJobIsCancelled) {
  SetSettingNumberOf("PrinterModel", 0);
  SetSettingNumberOf("ComBaudRate", 9600);
  TSetFontPrtForm form;
  form.SetLayoutMode(0, 3);
  form.show();
  form.OutPortCBox->setCurrentText(QStringLiteral("COM1:"));
  // Changing a combo box from code does not emit activated, so the signals are sent by hand as a
  // user's pick would. Entry 2 of the speed box is 2400, and both values must be stored although
  // reject() follows.
  emit form.PrtModelCBox->activated(1);
  emit form.BaudRateCBox->activated(2);
  form.reject();
  EXPECT_EQ(SettingNumberOf("PrinterModel"), 1);
  EXPECT_EQ(SettingNumberOf("ComBaudRate"), 2400);
}

TEST_F(SetFontPrtFormTest, ConfirmingHandsBackTheJobAndTakesTheModelsShift) {
  // The trailing 2 belongs to the model at index 1. Confirming with that model copies 1.5 and -2
  // into RealVAdjust and RealHAdjust.
  SetSettingNumberOf("RealVAdjust2", 1.5);
  SetSettingNumberOf("RealHAdjust2", -2);
  TSetFontPrtForm form;
  form.SetLayoutMode(0, 9);
  form.PagesRBtn->setChecked(true);
  EXPECT_EQ(form.ToPageEdit->text(), QStringLiteral("9"));
  // The range is entered backwards, 5 to 2, and must come back as 2 to 5. The copy count "x" is no
  // number and becomes 1.
  form.FromPageEdit->setText(QStringLiteral("5"));
  form.ToPageEdit->setText(QStringLiteral("2"));
  form.CopyNoEdit->setText(QStringLiteral("x"));
  form.PrtModelCBox->setCurrentIndex(1);
  form.OutPortCBox->setCurrentText(QStringLiteral("COM1:"));
  form.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Choice.FirstPage, 2);
  EXPECT_EQ(form.Choice.LastPage, 5);
  EXPECT_EQ(form.Choice.Copies, 1);
  EXPECT_EQ(form.Choice.Model, 1);
  EXPECT_EQ(form.Choice.Port, "COM1:");
  EXPECT_EQ(SettingNumberOf("RealVAdjust"), 1.5);
  EXPECT_EQ(SettingNumberOf("RealHAdjust"), -2);
  EXPECT_EQ(SettingNumberOf("PrinterModel"), 1);

  // "全部": the whole job.
  form.AllRBtn->setChecked(true);
  // The page edits still hold 5 and 2 here, so the 1 to 9 below shows that they are ignored once
  // the whole job is chosen.
  form.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(form.Choice.FirstPage, 1);
  EXPECT_EQ(form.Choice.LastPage, 9);
}

TEST_F(SetFontPrtFormTest, UpDownsStepByOneAndStopAtTheirLimits) {
  struct Case {
    int pageCount;
    const char* upDown;
    const char* edit;
    // Page numbers stop at the job's page count, 7 or 120, while copies stop at 99 whatever the
    // page count is.
    int maximum;
  };
  for (const Case& c :
       {Case{7, "CopyUpDown", "CopyNoEdit", 99}, Case{7, "FromPageUpDown", "FromPageEdit", 7},
        Case{7, "ToPageUpDown", "ToPageEdit", 7}, Case{120, "ToPageUpDown", "ToPageEdit", 120},
        Case{120, "CopyUpDown", "CopyNoEdit", 99}}) {
    TSetFontPrtForm form;
    form.SetLayoutMode(0, c.pageCount);
    form.show();
    form.PagesRBtn->setChecked(true);
    auto* upDown = form.findChild<QSpinBox*>(QLatin1String(c.upDown));
    ASSERT_NE(upDown, nullptr) << c.upDown;
    auto* edit = form.findChild<QLineEdit*>(QLatin1String(c.edit));
    ASSERT_NE(edit, nullptr) << c.edit;
    // Starting one below the limit and pressing twice tests both the step and the stop: with 7
    // pages, 6 goes to 7 and stays there.
    upDown->setValue(c.maximum - 1);
    QTest::keyClick(upDown, Qt::Key_Up);
    QTest::keyClick(upDown, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QString::number(c.maximum)) << c.upDown << " top of " << c.pageCount;
    form.findChild<QPushButton*>("PrintBtn")->click();
    const int printed = QLatin1String(c.upDown) == QLatin1String("CopyUpDown")     ? form.Choice.Copies
                        : QLatin1String(c.upDown) == QLatin1String("ToPageUpDown") ? form.Choice.LastPage
                                                                                   : form.Choice.FirstPage;
    EXPECT_EQ(printed, c.maximum) << c.upDown;
    upDown->setValue(2);
    QTest::keyClick(upDown, Qt::Key_Down);
    QTest::keyClick(upDown, Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("1")) << c.upDown << " bottom";
  }
}

TEST_F(SetFontPrtFormTest, TheConnectionWindowShowsWhileAJobReachesItsPort) {
  InstallPrinterFontDialogs();
  const auto& connection = HooksOf<PrintingHooks>().Installed().ShowConnectionWindow;
  ASSERT_TRUE(connection);
  connection(true);
  QWidget* shown = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QStringLiteral("PrtMsgForm") && window->isVisible()) shown = window;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
  connection(false);
  // A window that was merely hidden would still be listed here, so this asks for it to be gone
  // altogether.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_NE(window->objectName(), QStringLiteral("PrtMsgForm"));
  // Clears both hooks so that neither stays installed after this test.
  InstallHook(&PrintingHooks::ChoosePrinterFonts, {});
  InstallHook(&PrintingHooks::ShowConnectionWindow, {});
}

}  // namespace
}  // namespace vyr
