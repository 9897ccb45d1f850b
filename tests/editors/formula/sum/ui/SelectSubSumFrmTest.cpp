// The simple-sum dialog offscreen, and the line-item editor's simple-sum
// command through it over a work file of the starter import master form.
#include "editors/formula/sum/ui/SelectSubSumFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SelectSubSumFrmTest : public test::ProgramTest {
 protected:
  // Ticks the boxes of the next modal simple-sum dialog, then presses the
  // button.
  static void WhenShown(std::function<void(QWidget&)> fill, const char* button) {
    QTimer::singleShot(0, [fill, button] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), "SelectSubSumFrm");
      fill(*dialog);
      dialog->findChild<QPushButton*>(button)->click();
    });
  }
  static QCheckBox* Box(QWidget& dialog, const char* name) { return dialog.findChild<QCheckBox*>(name); }
};

// The boxes show the values given; the packing list's duty and apportion
// boxes are disabled; OK gives back the boxes as ticked, Cancel nothing.
TEST_F(SelectSubSumFrmTest, TheBoxesShowAndGiveBackTheGroups) {
  SimpleSumDialog dialog;
  dialog.BodyType = "P";
  {
    TSelectSubSumFrm form(dialog);
    const char* names[] = {"ReItemNoCBox", "ReCalculateCBox", "SumTotalCBox", "ReDutyCBox",
                           "ReDistributeCBox"};
    const bool checked[] = {true, false, true, true, true};
    const bool enabled[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
      ASSERT_NE(Box(form, names[i]), nullptr) << names[i];
      EXPECT_EQ(Box(form, names[i])->isChecked(), checked[i]) << names[i];
      EXPECT_EQ(Box(form, names[i])->isEnabled(), enabled[i]) << names[i];
    }
  }
  dialog.BodyType = "I";
  WhenShown(
      [](QWidget& form) {
        Box(form, "ReItemNoCBox")->setChecked(false);
        Box(form, "ReCalculateCBox")->setChecked(true);
        EXPECT_TRUE(Box(form, "ReDutyCBox")->isEnabled());
      },
      "OkBtn");
  EXPECT_EQ(RunSelectSubSumForm(dialog), kSimpleSumOK);
  EXPECT_FALSE(dialog.ReItemNo);
  EXPECT_TRUE(dialog.ReCalculate);
  WhenShown([](QWidget& form) { Box(form, "ReCalculateCBox")->setChecked(false); }, "CancelBtn");
  EXPECT_EQ(RunSelectSubSumForm(dialog), 0);
  EXPECT_TRUE(dialog.ReCalculate);
}

// The editor's "簡易加總" asks through the dialog and sums: the block is
// written and the time stamped; nothing after Cancel.
TEST_F(SelectSubSumFrmTest, TheEditorsSimpleSumAsksThenSums) {
  test::BuildStarterImportWork(Folder());
  ASSERT_FALSE(HasFatalFailure());
  const std::string mark = Global.Roles.BodyField("IV00");
  const std::string quantity = Global.Roles.BodyField("IV01");
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const char* value : {"12PCS", "8PCS"}) {
      item.Append();
      item.FieldByName(mark).SetAsString(std::to_string(item.RecordCount() + 1));
      item.FieldByName(quantity).SetAsString(value);
      item.Post();
    }
  }
  test::ScopedHooks hooks;
  hooks.Install(&SumHooks::SimpleSumOptions, RunSelectSubSumForm);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  auto* command = form.findChild<QAction*>("DoSubSumTotal");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->text().toStdString(), "簡易加總");
  WhenShown([](QWidget&) {}, "CancelBtn");
  command->trigger();
  EXPECT_EQ(form.Tables().Body()->RecordCount(), 2);
  WhenShown([](QWidget& dialog) { Box(dialog, "SumTotalCBox")->setChecked(true); }, "OkBtn");
  command->trigger();
  Table* body = form.Tables().Body();
  ASSERT_GT(body->RecordCount(), 2);
  body->SetRecNo(3);
  EXPECT_EQ(Trim(body->FieldByName(mark).AsString()), "T");
  EXPECT_FALSE(ReadEntryFieldIn(Global.WorkDataPath, 10934).empty());
  EXPECT_TRUE(Global.Settings.On("STotSumTotal"));
}

}  // namespace
}  // namespace vyr
