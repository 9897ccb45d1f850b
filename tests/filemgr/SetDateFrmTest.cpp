#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "common/Global.h"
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
  EXPECT_TRUE(form.findChild<QLineEdit*>("PBEdit")->text().isEmpty());

  form.findChild<QRadioButton*>("PdateDefaultRangeRBox")->click();
  EXPECT_TRUE(form.findChild<QCheckBox*>("DoPressDateCBox")->isChecked());
  form.findChild<QLineEdit*>("PBEdit")->setText("7");
  form.findChild<QLineEdit*>("PAEdit")->setText("x");
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(ReadSystemINI("System", "DoPressGenDate"), "Yes");
  EXPECT_EQ(ReadSystemINI("System", "PGenDateDefaultRange"), "Yes");
  EXPECT_EQ(ReadSystemINI("System", "PGenDateBeforeDays"), "7");
  EXPECT_EQ(ReadSystemINI("System", "PGenDateAfterDays"), "0");
  EXPECT_EQ(ReadSystemINI("System", "DoShowGenDate"), "No");
}

TEST_F(SetDateFrmTest, TheEDIFetchChoiceStartsOnTheChosenRowsWhenThereAreSome) {
  EXPECT_EQ(TGetEDIDataFrm(false).Mode(), 0);
  TGetEDIDataFrm form(true);
  EXPECT_EQ(form.Mode(), 1);
  form.findChild<QRadioButton*>("Mode3RBtn")->click();
  EXPECT_EQ(form.Mode(), 3);
}

}  // namespace
}  // namespace vyr
