/*
 * Drives the dialog TSetReportFontFrm through its widgets and checks what it shows and hands back.
 * Two tests build it straight from a ReportElementProperties and read its controls without running
 * it. The other two go through EditReportElementProperties, which runs it modally, so their clicks
 * come from a timer queued before the call. Where a font is picked, the ChooseFont hook stands in
 * for the picker.
 */
#include "filemgr/userreports/ui/SetReportFontFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/text/render/QtText.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class SetReportFontFrmTest : public test::ProgramTest {
 protected:
  // Top, Width and Alignment are non-zero so that a value that is kept can be told from one that
  // was reset or replaced.
  static ReportElementProperties Sample() {
    ReportElementProperties values;
    values.Text = "報單號碼"_b5;
    values.Font = {"細明體"_b5, 10, 0, 0};
    values.Top = 4;
    values.Left = 90;
    values.Width = 100;
    values.Height = 17;
    values.Row = 3;
    values.Column = 2;
    values.Alignment = 2;
    return values;
  }
};

TEST_F(SetReportFontFrmTest, TheSizePanelShowsOnlyForAnUntickedEnabledBox) {
  const struct {
    bool AutoSize, Enabled, Shown;
  } cases[] = {{true, true, false}, {false, true, true}, {true, false, false}, {false, false, false}};
  for (const auto& c : cases) {
    ReportElementProperties values = Sample();
    values.AutoSize = c.AutoSize;
    values.AutoSizeEnabled = c.Enabled;
    TSetReportFontFrm dialog(values);
    // The dialog is not shown here, so isVisible() would be false for its children in every case;
    // isHidden() reads the panel's own state.
    EXPECT_EQ(!dialog.SizePanel->isHidden(), c.Shown) << c.AutoSize << c.Enabled;
    // QAbstractButton::click() does nothing on a disabled button, so these cases have no toggle to
    // check.
    if (!c.Enabled) continue;
    dialog.AutoSizeCBox->click();
    // One click flips the tick, so the panel must now show exactly when the box started ticked.
    EXPECT_EQ(!dialog.SizePanel->isHidden(), c.AutoSize) << "after a click";
  }
}

TEST_F(SetReportFontFrmTest, TheSampleFollowsTheTextInTheChosenFontAndCancelKeepsTheFont) {
  ReportElementProperties values = Sample();
  values.CaptionNote = "頁次"_b5;
  TSetReportFontFrm dialog(values);
  EXPECT_TRUE(dialog.windowTitle().endsWith(QtFromBig5(" (頁次)"_b5)));
  // The checks below tie the style bits 1 | 4 to bold and underline, and the colour 0x0000FF to
  // QColor(255, 0, 0): red sits in the low byte.
  const ReportElementFont chosen{"Courier New", 14, 1 | 4, 0x0000FF};
  // The hook gets the current font by reference, overwrites it and returns true to accept the
  // choice.
  dialog.ChooseFont = [&](ReportElementFont& font) {
    EXPECT_EQ(font, values.Font);
    font = chosen;
    return true;
  };
  dialog.SetFontSBtnClick();
  dialog.TitleEdit->setText("Total");
  EXPECT_EQ(dialog.TitleLabel->text(), "Total");
  EXPECT_EQ(dialog.TitleLabel->font().pointSize(), 14);
  EXPECT_TRUE(dialog.TitleLabel->font().bold());
  EXPECT_TRUE(dialog.TitleLabel->font().underline());
  EXPECT_EQ(dialog.TitleLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  dialog.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The label already showed the new font, yet after Cancel ChosenFont must equal the font the
  // dialog started with.
  EXPECT_EQ(dialog.ChosenFont, values.Font);
}

TEST_F(SetReportFontFrmTest, OkHandsBackTheControlsWithTextsThatAreNoNumbersAsZero) {
  ReportElementProperties values = Sample();
  values.GroupFont = {true, true};
  values.GroupSize = {false, true};
  const ReportElementFont chosen{"標楷體"_b5, 12, 2, 0x00FF00};
  // A zero timer fires only when an event loop runs, here the modal one inside
  // EditReportElementProperties. It must be queued first, because that call does not return until
  // the dialog closes.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TSetReportFontFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ChooseFont = [&](ReportElementFont& font) {
      font = chosen;
      return true;
    };
    dialog->SetFontSBtnClick();
    dialog->TitleEdit->setText(QtFromBig5("總件數"_b5));
    // Blanks around a number are ignored, giving 12; "abc" and the empty text below both come back
    // as 0.
    dialog->TopEdit->setText(" 12 ");
    dialog->LeftEdit->setText("abc");
    dialog->RowEdit->setText("");
    dialog->ColumnEdit->setText("7");
    dialog->CenterRBtn->click();
    dialog->AutoSizeCBox->click();
    // GroupSize starts unticked but enabled, so this single click makes Checked true.
    dialog->GroupSizeCBox->click();
    dialog->findChild<QPushButton*>("OkBtn")->click();
  });
  ASSERT_TRUE(EditReportElementProperties(nullptr, values));
  EXPECT_EQ(values.Text, "總件數"_b5);
  EXPECT_EQ(values.Font, chosen);
  EXPECT_EQ(values.Top, 12);
  EXPECT_EQ(values.Left, 0);
  EXPECT_EQ(values.Row, 0);
  EXPECT_EQ(values.Column, 7);
  // No control for the width was touched, so Sample's value comes back unchanged.
  EXPECT_EQ(values.Width, 100);
  EXPECT_EQ(values.Alignment, 1);
  EXPECT_FALSE(values.AutoSize);
  EXPECT_TRUE(values.GroupFont.Checked);
  EXPECT_TRUE(values.GroupSize.Checked);
  EXPECT_FALSE(values.GroupAlign.Enabled);
}

TEST_F(SetReportFontFrmTest, CancelLeavesTheCallersValues) {
  ReportElementProperties values = Sample();
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<TSetReportFontFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->TopEdit->setText("50");
    dialog->findChild<QPushButton*>("CancelBtn")->click();
  });
  EXPECT_FALSE(EditReportElementProperties(nullptr, values));
  EXPECT_EQ(values.Top, 4);
}

}  // namespace
}  // namespace vyr
