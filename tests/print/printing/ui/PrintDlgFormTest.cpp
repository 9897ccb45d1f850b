#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "print/printing/ui/PrintDlgForm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class PrintDlgFormTest : public test::ProgramTest {};

TEST_F(PrintDlgFormTest, ThisPageOnlyInAPreviewAndTheEditsAreClamped) {
  TPrintDlgForm withoutPreview(nullptr, 4, 2, false, true);
  EXPECT_FALSE(withoutPreview.findChild<QRadioButton*>("PrtCurRBtn")->isEnabled());
  EXPECT_TRUE(withoutPreview.findChild<QCheckBox*>("WinWaitCBox")->isChecked());

  TPrintDlgForm dialog(nullptr, 4, 2, true, false);
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("PrtCurRBtn")->isEnabled());
  dialog.findChild<QRadioButton*>("PrtRangeRBtn")->click();
  auto* first = dialog.findChild<QLineEdit*>("StartPageEdit");
  auto* last = dialog.findChild<QLineEdit*>("EndPageEdit");
  auto* copies = dialog.findChild<QLineEdit*>("CopiesEdit");
  // The last page 3 first: a first page of 5 becomes 3; a last page of 7
  // becomes 4; copies 150 become 99.
  last->setText(QStringLiteral("3"));
  emit last->editingFinished();
  first->setText(QStringLiteral("5"));
  emit first->editingFinished();
  EXPECT_EQ(first->text(), QStringLiteral("3"));
  copies->setText(QStringLiteral("150"));
  emit copies->editingFinished();
  EXPECT_EQ(copies->text(), QStringLiteral("99"));
  dialog.findChild<QCheckBox*>("OrderPageCBox")->setChecked(false);
  dialog.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FirstPage, 3);
  EXPECT_EQ(dialog.LastPage, 3);
  EXPECT_EQ(dialog.Copies, 99);
  EXPECT_FALSE(dialog.Collate);
  last->setText(QStringLiteral("7"));
  emit last->editingFinished();
  EXPECT_EQ(last->text(), QStringLiteral("4"));

  TPrintDlgForm current(nullptr, 4, 2, true, false);
  current.findChild<QRadioButton*>("PrtCurRBtn")->click();
  current.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(current.FirstPage, 2);
  EXPECT_EQ(current.LastPage, 2);
}

}  // namespace
}  // namespace vyr
