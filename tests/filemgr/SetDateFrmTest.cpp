/*
 * Exercises two small dialogs: the one that chooses default date ranges and the one that chooses
 * what an EDI fetch covers. The date dialog is checked both ways, from stored settings into its
 * boxes and from its boxes into the settings on OK. The key test needs an active window, so each
 * dialog is shown and waited for before keys are sent.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "common/Global.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "filemgr/ui/SetDateFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SetDateFrmTest : public test::ProgramTest {};

TEST_F(SetDateFrmTest, AChosenDefaultSwitchesItsPanelOnAndIsKeptInTheSettings) {
  // Stored choices of a panel whose switch is off are not shown.
  Global.Settings.Switches["SGenDateDefaultToday"] = true;
  Global.Settings.Numbers["PGenDateBeforeDays"] = 0;
  TSetDateFrm form("Gen");
  EXPECT_FALSE(form.findChild<QRadioButton*>("SDateDefaultTodayRBox")->isChecked());
  // The stored 0 stays hidden too, as the panel's own switch was never set.
  EXPECT_TRUE(form.findChild<QLineEdit*>("PBEdit")->text().isEmpty());

  form.findChild<QRadioButton*>("PdateDefaultRangeRBox")->click();
  // Choosing a default inside the panel also turns on the panel's switch, and both are written on
  // OK.
  EXPECT_TRUE(form.findChild<QCheckBox*>("DoPressDateCBox")->isChecked());
  form.findChild<QLineEdit*>("PBEdit")->setText("7");
  form.findChild<QLineEdit*>("PAEdit")->setText("x");
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(ReadSystemINI("System", "DoPressGenDate"), "Yes");
  EXPECT_EQ(ReadSystemINI("System", "PGenDateDefaultRange"), "Yes");
  EXPECT_EQ(ReadSystemINI("System", "PGenDateBeforeDays"), "7");
  // "x" is no number and is stored as 0, while the 7 beside it is kept.
  EXPECT_EQ(ReadSystemINI("System", "PGenDateAfterDays"), "0");
  EXPECT_EQ(ReadSystemINI("System", "DoShowGenDate"), "No");
}

TEST_F(SetDateFrmTest, TheEDIFetchChoiceStartsOnTheChosenRowsWhenThereAreSome) {
  EXPECT_EQ(TGetEDIDataFrm(false).Mode(), 0);
  TGetEDIDataFrm form(true);
  // With chosen rows the dialog starts on mode 1, without them on mode 0.
  EXPECT_EQ(form.Mode(), 1);
  form.findChild<QRadioButton*>("Mode3RBtn")->click();
  EXPECT_EQ(form.Mode(), 3);
}

// F1 opens each dialog's help page (-1 keeps the page shown last); the
// EDI choice also answers Alt+O and Alt+X, which its captions only name.
TEST_F(SetDateFrmTest, TheDialogsKeys) {
  std::vector<int> pages;
  InstallHelpPageHook([&](int page) { pages.push_back(page); });
  {
    TSetDateFrm dates("App");
    dates.show();
    dates.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dates));
    QTest::keyClick(&dates, Qt::Key_F1);
  }
  struct Case {
    Qt::Key key;
    QDialog::DialogCode result;
  } cases[] = {{Qt::Key_O, QDialog::Accepted}, {Qt::Key_X, QDialog::Rejected}};
  for (const Case& c : cases) {
    TGetEDIDataFrm choice(false);
    choice.show();
    choice.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&choice));
    QTest::keyClick(&choice, Qt::Key_F1);
    // Rejected is 0, also a new dialog's result, so -1 is set first; otherwise Alt+X would pass
    // without doing anything.
    choice.setResult(-1);
    QTest::keyClick(&choice, c.key, Qt::AltModifier);
    EXPECT_EQ(choice.result(), c.result) << c.key;
  }
  // The date dialog gives -1, and each of the two passes through the loop gives 0.
  EXPECT_EQ(pages, (std::vector<int>{-1, 0, 0}));
  InstallHelpPageHook(nullptr);
}

}  // namespace
}  // namespace vyr
