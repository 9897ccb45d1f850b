// The body-field picker over the starter form's import fields.
#include "editors/bodytools/ui/SelectItemFrm.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editors/StarterWork.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Fixture for the field picker: SetUp builds the starter import work in the test folder before a
// test creates its form, so the list has fields to show.
class SelectItemFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
  }
  // Checks the listed fields with these numbers.
  static void Check(TSelectItemFrm& form, const std::vector<int>& numbers) {
    auto* list = form.findChild<QListWidget*>("FieldNameLBox");
    // The number is parsed from the first three characters of a row's text. Text that is no number
    // parses as 0, so 0 is no usable number here. Rows that don't match keep their state.
    for (int row = 0; row < list->count(); ++row)
      for (int number : numbers)
        if (list->item(row)->text().left(3).trimmed().toInt() == number)
          list->item(row)->setCheckState(Qt::Checked);
  }
};

TEST_F(SelectItemFrmTest, OKNeedsOneFieldToReplaceAndAnyToAdd) {
  const struct {
    bool Replace;
    std::vector<int> Checked;
    const char* Message;  // empty: closes with OK
    const char* Selected;
  } cases[] = {
      {true, {}, "要先選擇一個欄位名稱 !", ""},
      {false, {}, "要先選擇一個欄位名稱 !", ""},
      {true, {4, 9}, "使用 [替換] 時，只能選一個欄位 !", ""},
      {true, {9}, "", "F9"},
      {false, {4, 9}, "", ""},
  };
  for (const auto& c : cases) {
    TSelectItemFrm form("I", c.Replace);
    EXPECT_EQ(form.findChild<QRadioButton*>("ReplaceRBtn")->isChecked(), c.Replace);
    Check(form, c.Checked);
    // The recorded texts pile up over the cases, so the count is compared: a refusal must add
    // exactly one and an accepted choice none.
    const std::size_t before = ui->Texts().size();
    QTest::keyClick(&form, Qt::Key_Return);
    if (*c.Message != '\0') {
      ASSERT_EQ(ui->Texts().size(), before + 1);
      EXPECT_EQ(ui->Texts().back(), c.Message);
      // Rejected is also the result of a QDialog that has not been closed yet, so this shows that
      // Return did not accept.
      EXPECT_EQ(form.result(), QDialog::Rejected);
    } else {
      EXPECT_EQ(ui->Texts().size(), before);
      EXPECT_EQ(form.result(), QDialog::Accepted);
      // SelectedField is filled only when replacing: checking 9 gives "F9", while adding 4 and 9
      // leaves it empty and CheckedFields carries the choice.
      EXPECT_EQ(form.SelectedField, c.Selected);
      EXPECT_EQ(form.CheckedFields(), c.Checked);
    }
  }
}

TEST_F(SelectItemFrmTest, ABodyWithoutFieldsOffersNoOK) {
  TSelectItemFrm form("X", false);
  auto* list = form.findChild<QListWidget*>("FieldNameLBox");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("主表單檔中沒有設定欄位 !"));
  EXPECT_FALSE(form.findChild<QPushButton*>("OkBtn")->isEnabled());
  // Return must not get past the disabled button, as the single row is a notice and not a field.
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_NE(form.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vyr
