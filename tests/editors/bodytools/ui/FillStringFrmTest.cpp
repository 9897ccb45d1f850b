// The column-fill dialog offscreen: its lists, its linked choices and the
// questions it asks before handing back the fill.
#include "editors/bodytools/ui/FillStringFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/Global.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class FillStringFrmTest : public test::ProgramTest {
 protected:
  // The shared starting values: a packing body, F12 as the column to fill and F3 as the condition
  // field. The tests change only what they are about.
  static FillStringDialog PackingFields() {
    FillStringDialog dialog;
    dialog.Fields = {{1, "No"}, {3, "Qty"}, {12, "CartonNo"}};
    dialog.BodyType = "P";
    dialog.FieldName = "F12";
    dialog.Choice.ConditionField = "F3";
    return dialog;
  }
  // Collects the texts in the order of the box, so one comparison covers content, order and the
  // padding of the numbers.
  static QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
};

TEST_F(FillStringFrmTest, ListsTheBodyFieldsWithTheConditionAndRememberedDefaultChosen) {
  // A remembered field wins over the condition field F3 when the list has it. Field 40 is not in
  // the list, so that case falls back to "  3 Qty" just as an empty memory does. The remembered
  // text is quoted to keep its leading blank, since numbers are padded to three places.
  const struct {
    const char* remembered;
    const char* chosen;
  } cases[] = {{"", "  3 Qty"}, {"\" 12 CartonNo\"", " 12 CartonNo"}, {"\" 40 Gone\"", "  3 Qty"}};
  for (const auto& c : cases) {
    // The remembered field is set before the form is built and filled, so that each case starts
    // from its own default.
    Global.DefaultPakgFillField = c.remembered;
    TFillStringFrm form;
    form.SetValues(PackingFields());
    auto* fields = form.findChild<QComboBox*>("FieldNameCBox");
    EXPECT_EQ(Items(fields), (QStringList{"  1 No", "  3 Qty", " 12 CartonNo"}));
    EXPECT_EQ(fields->currentText(), c.chosen) << c.remembered;
    EXPECT_EQ(form.findChild<QLabel*>("TitleLabel")->text(),
              QString::fromUtf8("要填至 [CartonNo] 的數值或字串"));
  }
}

TEST_F(FillStringFrmTest, ItemNumbersTypedChooseBothItemNumberButtons) {
  TFillStringFrm form;
  form.SetValues(PackingFields());
  auto* items = form.findChild<QLineEdit*>("ItemNoEdit");
  items->setText("1,3");
  // Setting the text from code does not emit textEdited, which Qt sends only for typing, so the
  // signal is emitted by hand.
  emit items->textEdited(items->text());
  EXPECT_TRUE(form.findChild<QRadioButton*>("ByItemNoRBtn")->isChecked());
  EXPECT_TRUE(form.findChild<QRadioButton*>("ByItemNoCRBtn")->isChecked());
  form.findChild<QLineEdit*>("FillEdit")->setText("C/NO.");
  form.OKBtnClick();
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Result.Choice.ConditionKind, ColumnFillChoice::ByItemNumbers);
  // Choosing by item numbers replaces the condition field F3 of the starting values with F1, the
  // item number column.
  EXPECT_EQ(form.Result.Choice.ConditionField, "F1");
  EXPECT_EQ(form.Result.Choice.ItemList, "1,3");
  EXPECT_EQ(form.Result.Choice.Text, "C/NO.");
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(FillStringFrmTest, QuestionsBeforeOKAndWhatTheAnswersDo) {
  const struct {
    const char* name;
    bool prefix;      // "前置碼" ticked
    bool sameString;  // "本欄位上有右側框字串者才填入" with an empty compare text
    std::vector<int> answers;
    std::size_t questions;
    bool accepted;
    bool numberedRows;
  } cases[] = {
      {"clearing refused", false, false, {mrNo}, 1, false, false},
      {"clearing agreed", false, false, {mrYes}, 1, true, false},
      {"prefix does not ask about clearing", true, false, {}, 0, true, false},
      {"numbered rows chosen by Yes", true, true, {mrYes}, 1, true, true},
      {"No goes on without them", true, true, {mrNo}, 1, true, false},
      {"Cancel stays", true, true, {mrCancel}, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The messages of earlier cases stay in the list, so only the growth since this point belongs
    // to the case.
    const std::size_t shownBefore = ui->Texts().size();
    // The answers are queued before OK, which asks its questions and uses them up in this order.
    for (const int answer : c.answers) ui->Answer(answer);
    TFillStringFrm form;
    FillStringDialog values = PackingFields();
    values.ShowCartonBoxes = true;
    form.SetValues(values);
    // The fill text stays empty in every case. Without the prefix that means clearing the column,
    // which is asked about; with the prefix it does not, and the only question left is the one
    // about numbered rows.
    if (c.prefix) form.findChild<QCheckBox*>("ACBox")->setChecked(true);
    if (c.sameString) form.findChild<QRadioButton*>("SameStrRBtn")->setChecked(true);
    form.OKBtnClick();
    EXPECT_EQ(ui->Texts().size() - shownBefore, c.questions);
    EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
    // A refused or cancelled dialog has no result to look at.
    if (!c.accepted) continue;
    const ColumnFillChoice& choice = form.Result.Choice;
    EXPECT_EQ(choice.CartonPrefix, c.prefix);
    EXPECT_EQ(choice.OnlyNumberedRows, c.numberedRows);
    EXPECT_EQ(choice.ConditionKind,
              c.sameString ? ColumnFillChoice::WhereFieldEquals : ColumnFillChoice::WhereFieldHasData);
    // The prefix box chooses the current column as the condition.
    EXPECT_EQ(choice.ConditionField, c.prefix ? "F12" : "F3");
  }
}

}  // namespace
}  // namespace vyr
