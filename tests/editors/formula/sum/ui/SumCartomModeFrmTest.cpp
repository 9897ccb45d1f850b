// The carton-count dialog offscreen, and the packing-list sum reading its
// cartons by the choices made there.
#include "editors/formula/sum/ui/SumCartomModeFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include "editors/formula/sum/SumFixture.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class SumCartomModeFrmTest : public test::SumFixture {
 protected:
  // Sets the controls of the next modal carton dialog, then closes it by
  // OK or by the window (the choices count either way).
  static void WhenShown(std::function<void(QWidget&)> choose, bool byOK) {
    QTimer::singleShot(0, [choose, byOK] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), "SumCartomModeFrm");
      choose(*dialog);
      if (byOK)
        dialog->findChild<QPushButton*>("OKBtn")->click();
      else
        dialog->close();
    });
  }
  template <class T>
  static T* Control(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(name);
  }
};

TEST_F(SumCartomModeFrmTest, TheControlsShowAndGiveBackTheChoices) {
  CartonModeDialog dialog;
  dialog.SecondReading = true;
  {
    TSumCartomModeFrm form(dialog);
    EXPECT_TRUE(Control<QRadioButton>(form, "Carton2RBtn")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(form, "Carton1RBtn")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(form, "SameAsOneCBox")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(form, "SumByBigMarkCBox")->isChecked());
  }
  WhenShown(
      [](QWidget& form) {
        Control<QRadioButton>(form, "Carton1RBtn")->setChecked(true);
        Control<QCheckBox>(form, "SumByBigMarkCBox")->setChecked(true);
      },
      false);
  EXPECT_EQ(RunSumCartomModeForm(dialog), kCartonModeOK);
  EXPECT_FALSE(dialog.SecondReading);
  EXPECT_TRUE(dialog.ByHeading);
  EXPECT_TRUE(dialog.SameAsOne);
}

// With the asking parameters the packing list's cartons "AA1-3" and "AA4"
// count by the reading chosen: three plus one cartons, or one each; the
// parameter keeps the choice, but 256 asks again at the next sum.
TEST_F(SumCartomModeFrmTest, ThePackingSumCountsCartonsAsChosen) {
  editor->SetBodyTable(*item, "P", "F1");
  *Global.Roles.TextRole("PK01") = "F2";
  cb22->Append();
  cb22->FieldByName("Type").SetAsString("P");
  cb22->FieldByName("FieldNo").SetAsInteger(2);
  cb22->FieldByName("FieldLength").SetAsInteger(20);
  cb22->FieldByName("SumMode").SetAsString("B");
  cb22->Post();
  AddRows({{"1", "AA1-3"}, {"2", "AA4"}});
  test::ScopedHooks hooks;
  hooks.Install(&SumHooks::CartonMode, RunSumCartomModeForm);
  struct Case {
    int parameter;
    bool secondReading;
    double cartons;
    int parameterAfter;
  };
  const Case cases[] = {{251, true, 2, 242}, {252, false, 4, 241}, {256, false, 4, 256}};
  for (const Case& c : cases) {
    editor->Switches.Set("FI41", c.parameter, true);
    WhenShown(
        [c](QWidget& form) {
          Control<QRadioButton>(form, c.secondReading ? "Carton2RBtn" : "Carton1RBtn")->setChecked(true);
        },
        true);
    sums->LoadSumModes();
    ASSERT_TRUE(sums->ColumnSums(1, 2, false));
    EXPECT_EQ(sums->Sums[1].ValueAt(0), c.cartons) << c.parameter;
    EXPECT_EQ(editor->Switches.Parameter("FI41"), c.parameterAfter) << c.parameter;
  }
}

}  // namespace
}  // namespace vyr
