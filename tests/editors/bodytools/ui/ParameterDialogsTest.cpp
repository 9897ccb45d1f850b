// The parameter dialogs of the line-item commands offscreen, over the
// starter import form: what each refuses at OK (the dialog staying open with
// its message) and what it hands back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

#include "common/Global.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/bodytools/ui/BodyDeleteFrm.h"
#include "editors/bodytools/ui/BodyReplaceDataFrm.h"
#include "editors/bodytools/ui/BodySortSearchPanels.h"
#include "editors/bodytools/ui/FillSEQFrm.h"
#include "editors/bodytools/ui/ReCartonNoFrm.h"

namespace vyr {
namespace {

// Each test fills the dialog's edits by their object names, calls OK or an exit handler and reads
// the public Result. The starter form supplies the field names and roles that some of the dialogs
// list.
class ParameterDialogsTest : public test::StarterFormTest {
 protected:
  // A fatal assertion cannot be used in a function that returns a value, so a missing widget is
  // recorded here with its name and the null pointer goes back to the caller.
  template <class Widget>
  static Widget* Child(QWidget& form, const char* name) {
    auto* widget = form.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static void Type(QWidget& form, const char* edit, const char* text) {
    Child<QLineEdit>(form, edit)->setText(QString::fromUtf8(text));
  }
};

TEST_F(ParameterDialogsTest, BadValuesKeepTheDialogOpenWithTheirMessage) {
  // Declared outside the table because the search case refers to it and passes its address to the
  // form; it has to outlive every dialog made in the loop.
  const BodySearchDialog search{{"DESCRIPTION"}, {}};
  // One row for each refusal. The edits before the bad one hold good values, so the message shows
  // which check stopped OK: the series step, for instance, is reached only with start 1 and end 9
  // accepted.
  const struct Case {
    const char* name;
    // A function and not a finished dialog, since the dialogs are of different classes, take
    // different arguments and should be built one at a time inside the loop.
    std::function<std::unique_ptr<QDialog>()> make;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* check;  // a box or radio button set first, or nullptr
    bool checked;
    const char* button;
    const char* message;
    const char* focused;  // the edit given the focus, or nullptr
  } cases[] = {
      {"series start",
       [] { return std::make_unique<TFillSEQFrm>(); },
       {{"StartNoEdit", ""}},
       nullptr,
       false,
       "OKBtn",
       "起始數值錯誤 !",
       "StartNoEdit"},
      {"series end",
       [] { return std::make_unique<TFillSEQFrm>(); },
       {{"StartNoEdit", "1"}, {"EndNoEdit", "abc"}},
       nullptr,
       false,
       "OKBtn",
       "截止數值錯誤 !",
       "EndNoEdit"},
      {"series step",
       [] { return std::make_unique<TFillSEQFrm>(); },
       {{"StartNoEdit", "1"}, {"EndNoEdit", "9"}, {"PlusNoEdit", "x"}},
       nullptr,
       false,
       "OKBtn",
       "間隔數值錯誤 !",
       "PlusNoEdit"},
      {"renumber start",
       [] { return std::make_unique<TReCartonNoFrm>(false); },
       {{"NoEdit", "1a"}},
       nullptr,
       false,
       "OKBtn",
       "[1a] 不是正確的數值 !",
       "NoEdit"},
      {"renumber /NO",
       [] { return std::make_unique<TReCartonNoFrm>(false); },
       {{"BreakNoEdit", "2.5"}},
       nullptr,
       false,
       "OKBtn",
       "[2.5] 不是正確的數值 !",
       "BreakNoEdit"},
      {"code length empty",
       [] { return std::make_unique<TBodyReplaceDataFrm>(false); },
       {{"CCCodeLenEdit", " "}},
       "CCCodeRBtn",
       true,
       "OKBtn",
       "須輸入字數 !",
       nullptr},
      {"code length 1",
       [] { return std::make_unique<TBodyReplaceDataFrm>(false); },
       {{"CCCodeLenEdit", "1"}},
       "CCCodeRBtn",
       true,
       "OKBtn",
       "字數欄位須為大於 1 的數值 !",
       nullptr},
      {"code length 0",
       [] { return std::make_unique<TBodyReplaceDataFrm>(false); },
       {{"CCCodeLenEdit", "0"}},
       "CCCodeRBtn",
       true,
       "OKBtn",
       "字數欄位須為大於 1 的數值 !",
       nullptr},
      {"code length 12",
       [] { return std::make_unique<TBodyReplaceDataFrm>(false); },
       {{"CCCodeLenEdit", "12"}},
       "CCCodeRBtn",
       true,
       "OKBtn",
       "字數不可大於 11 !",
       nullptr},
      {"replace without text",
       [] { return std::make_unique<TBodyReplaceDataFrm>(false); },
       {{"DataSearchEdit", "  "}, {"DataReplaceEdit", "X"}},
       nullptr,
       false,
       "OKBtn",
       "須輸入要搜尋的資料 !",
       nullptr},
      {"search without text",
       [&search] { return std::make_unique<TBodySortSearchFrm>(nullptr, &search); },
       {{"DataSearchEdit", " "}},
       nullptr,
       false,
       "SearchBtn",
       "須輸入要搜尋的資料 !",
       "DataSearchEdit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QDialog> dialog = c.make();
    QDialog& form = *dialog;
    form.show();
    for (const auto& [edit, text] : c.typed) Type(form, edit, text);
    // Check boxes and radio buttons share this base class, so one lookup serves both.
    if (c.check != nullptr) Child<QAbstractButton>(form, c.check)->setChecked(c.checked);
    Child<QPushButton>(form, c.button)->click();
    // Stops the test here if no message came, because the last element is read on the next line.
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_EQ(ui->Texts().back(), c.message);
    EXPECT_TRUE(form.isVisible());
    // Zero is also the result of a cancelled dialog, so it proves only that OK was not accepted;
    // the visibility above proves that the dialog stayed open.
    EXPECT_EQ(form.result(), 0);
    // Not each refusal is checked for the focus; a null pointer leaves that check out.
    if (c.focused != nullptr) {
      EXPECT_EQ(form.focusWidget(), Child<QLineEdit>(form, c.focused));
    }
  }
}

TEST_F(ParameterDialogsTest, TheSeriesTakesNumbersAndPutsATypedIdentifierBehind) {
  TFillSEQFrm form;
  // The start position is preset to the third choice. The test picks the second one below to see
  // that the box is really read.
  EXPECT_EQ(Child<QComboBox>(form, "StartPosCBox")->currentIndex(), 2);
  Type(form, "IDCodeEdit", " NO. ");
  // Setting the text does not leave the edit, so the exit handler is called directly. A typed
  // identifier then switches to the button that puts it behind the number, which is position 2 in
  // the result.
  form.IDCodeEditExit();
  EXPECT_TRUE(Child<QRadioButton>(form, "IDCode2RBtn")->isChecked());
  // Blanks around a number are accepted, and so are fractions: " 1.5 " arrives as 1.5.
  Type(form, "StartNoEdit", " 1.5 ");
  Type(form, "EndNoEdit", "10");
  Type(form, "PlusNoEdit", "0.5");
  Child<QComboBox>(form, "StartPosCBox")->setCurrentIndex(1);
  Child<QCheckBox>(form, "Leading0CBox")->setChecked(true);
  form.OKBtnClick();
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Result.IdCode, "NO.");
  EXPECT_EQ(form.Result.IdPosition, 2);
  EXPECT_DOUBLE_EQ(form.Result.Start, 1.5);
  EXPECT_DOUBLE_EQ(form.Result.Step, 0.5);
  EXPECT_EQ(form.Result.StartPosition, 1);
  EXPECT_TRUE(form.Result.LeadingZeros);
  // Overwriting was not ticked and must stay off, so that filled cells are not replaced unasked.
  EXPECT_FALSE(form.Result.Overwrite);
}

// Without a block the block choice is off; an edit whose choice is off is
// not read.
TEST_F(ParameterDialogsTest, RenumberingReadsOnlyTheStartsItsChoicesUse) {
  // The argument says whether a block is marked. Without one the block box is both disabled and
  // unticked, so a block cannot be asked for.
  TReCartonNoFrm form(false);
  EXPECT_FALSE(Child<QCheckBox>(form, "MarkOnlyCBox")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(form, "MarkOnlyCBox")->isChecked());
  Type(form, "NoEdit", "7");
  Child<QCheckBox>(form, "DiffSetCBox")->setChecked(false);
  // "none" is not a number and would be refused if it were read. OK goes through because the
  // choice that uses this edit was switched off just before.
  Type(form, "StartEdit", "none");
  Child<QCheckBox>(form, "PrefixCBox")->setChecked(true);
  Type(form, "PrefixEdit", "C/NO.");
  form.OKBtnClick();
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Result.Start, 7);
  EXPECT_FALSE(form.Result.RestartOnNewExpression);
  // This choice was not touched, so its preset is on, unlike the one unticked above.
  EXPECT_TRUE(form.Result.RestartAtNo);
  EXPECT_FALSE(form.Result.BlockOnly);
  EXPECT_TRUE(form.Result.FixedAffixesOnly);
  EXPECT_EQ(form.Result.Prefix, "C/NO.");
  EXPECT_TRUE(ui->Texts().empty());

  // With a block the box starts ticked, and OK without any typing keeps to the block.
  TReCartonNoFrm block(true);
  EXPECT_TRUE(Child<QCheckBox>(block, "MarkOnlyCBox")->isChecked());
  block.OKBtnClick();
  EXPECT_TRUE(block.Result.BlockOnly);
}

TEST_F(ParameterDialogsTest, DeletionRangesFollowEachOther) {
  TBodyDeleteFrm form("I");
  auto* from = Child<QComboBox>(form, "FromFieldCBox");
  auto* to = Child<QComboBox>(form, "ToFieldCBox");
  ASSERT_GT(from->count(), 2);
  // No field is chosen at the start, which matters below: the first choice in one box has to fill
  // the other.
  EXPECT_EQ(from->currentIndex(), -1);
  EXPECT_EQ(from->itemText(0).left(4), QString::fromUtf8("  1 "));

  Type(form, "ToItemEdit", "3");
  // The start 5 lies behind the end 3, so leaving the edit moves the end up to 5. The range can
  // never run backwards, and typing it also ticks the deletion of items and of the BMark.
  Type(form, "FromItemEdit", "5");
  form.FromItemEditExit();
  EXPECT_EQ(Child<QLineEdit>(form, "ToItemEdit")->text(), "5");
  EXPECT_TRUE(Child<QCheckBox>(form, "DeleteItemCBox")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(form, "DeleteBMarkCBox")->isChecked());
  // Item 0 does not exist, so the edit is emptied. Leaving the other edit then copies its 5 back,
  // making the range one item long.
  Type(form, "FromItemEdit", "0");
  form.FromItemEditExit();
  EXPECT_TRUE(Child<QLineEdit>(form, "FromItemEdit")->text().isEmpty());
  form.ToItemEditExit();
  EXPECT_EQ(Child<QLineEdit>(form, "FromItemEdit")->text(), "5");

  // Only the end field is chosen here, so the start takes the same index and the range covers that
  // one field.
  to->setCurrentIndex(2);
  form.ToFieldCBoxClick();
  EXPECT_EQ(from->currentIndex(), 2);
  EXPECT_TRUE(Child<QCheckBox>(form, "DeleteFieldCBox")->isChecked());
  // An end in front of the start is moved to it: start 1 and end 0 become 1 and 1.
  from->setCurrentIndex(1);
  to->setCurrentIndex(0);
  form.ToFieldCBoxClick();
  EXPECT_EQ(to->currentIndex(), 1);
  form.OKBtnClick();
  // The first three characters hold the padded field number, which is the part compared here; the
  // name behind it may differ.
  EXPECT_EQ(form.Result.FromField.substr(0, 3), from->itemText(1).left(3).toStdString());
  EXPECT_EQ(form.Result.FromItem, "5");
  EXPECT_TRUE(form.Result.DeleteItems);
}

// Eleven digits are taken; blanks as the replacement are asked about with
// their length in bytes, and only Yes replaces.
TEST_F(ParameterDialogsTest, ReplacingTakesTheScopeAndAsksBeforeBlanking) {
  TBodyReplaceDataFrm codes(false);
  EXPECT_FALSE(Child<QRadioButton>(codes, "BlockRBtn")->isEnabled());
  Child<QRadioButton>(codes, "CCCodeRBtn")->setChecked(true);
  // Eleven is the longest length allowed, as 12 is refused in the table of bad values, and the
  // blanks around it are ignored.
  Type(codes, "CCCodeLenEdit", " 11 ");
  codes.OKBtnClick();
  ASSERT_EQ(codes.result(), QDialog::Accepted);
  EXPECT_EQ(codes.Result.Scope, ReplaceScope::ShortenTariffCode);
  EXPECT_EQ(codes.Result.CodeLength, 11);

  // The same input is answered both ways: No leaves the dialog open for a correction, and Yes
  // hands the result back.
  for (const int answer : {mrNo, mrYes}) {
    TBodyReplaceDataFrm form(true);
    form.show();
    Child<QRadioButton>(form, "ItemNoRBtn")->setChecked(true);
    Type(form, "ItemNoEdit", "1,3,5-10");
    Type(form, "DataSearchEdit", "BOLT");
    // Two blanks are a valid replacement, unlike blanks as the search text, which are refused.
    // They are kept as typed, and the question counts them as 2 bytes.
    Type(form, "DataReplaceEdit", "  ");
    ui->Answer(answer);
    form.OKBtnClick();
    EXPECT_EQ(ui->Texts().back(), "要取代成空白 (2 Bytes) ?");
    EXPECT_EQ(form.isVisible(), answer == mrNo);
    if (answer == mrNo) continue;
    EXPECT_EQ(form.Result.Scope, ReplaceScope::ListedItems);
    EXPECT_EQ(form.Result.ItemList, "1,3,5-10");
    EXPECT_EQ(form.Result.Find, "BOLT");
  }
}

// Sorting under the headings offers the packing kind on the packing list
// and the heading choices on a goods-name column only.
TEST_F(ParameterDialogsTest, SortingUnderHeadingsShowsTheChoicesOfTheColumn) {
  BodySortDialog values;
  values.DisplayName = "DESCRIPTION";
  values.BodyType = "P";
  // The field comes from role PK02 and not from a fixed column, so the panel recognises it as the
  // goods names whichever column the form uses.
  values.FieldName = Global.Roles.BodyField("PK02");
  values.PackingSlip = true;
  // The second part is the previous answer: the ticks of the field list, the text and the "next"
  // switch. It is what the search panel should show again further down.
  BodySearchDialog search{{"DESCRIPTION", "QTY"}, {{false, true, false}, "BOLT", false}};
  TBodySortSearchFrm form(&values, &search);
  form.show();
  EXPECT_EQ(Child<QLabel>(form, "SortTitleLabel")->text(), "以 [DESCRIPTION] 內容排序");
  EXPECT_FALSE(Child<QWidget>(form, "PakgTypePanel")->isVisible());
  EXPECT_FALSE(Child<QCheckBox>(form, "DelSameBCBox")->isVisible());
  // A click and not just a set state, because the further choices appear only in response to the
  // button. They were hidden before it, as the two checks above show.
  Child<QRadioButton>(form, "SW2RBtn")->click();
  EXPECT_TRUE(Child<QWidget>(form, "PakgTypePanel")->isVisible());
  EXPECT_TRUE(Child<QRadioButton>(form, "PK16RBtn")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(form, "DelSameBCBox")->isChecked());
  // This button stands for descending order, so Ascending comes back false.
  Child<QRadioButton>(form, "DESCRBtn")->setChecked(true);
  Child<QCheckBox>(form, "SortByF1CBox")->setChecked(true);
  const BodySortDialog sorted = form.SortPanel()->Chosen();
  EXPECT_TRUE(sorted.WithinHeadings);
  EXPECT_FALSE(sorted.Ascending);
  EXPECT_TRUE(sorted.ThenByItemNumber);
  EXPECT_TRUE(sorted.DropRepeatedHeadings);

  // The previous search comes back; "next" searches without a text.
  auto* fields = Child<QListWidget>(form, "ItemNameCLBox");
  // The list has one entry more than the two names handed in, matching the three ticks of the
  // previous answer. Only the middle one was set, so entry 1 is checked.
  ASSERT_EQ(fields->count(), 3);
  EXPECT_EQ(fields->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(Child<QLineEdit>(form, "DataSearchEdit")->text(), "BOLT");
  Type(form, "DataSearchEdit", "");
  // An empty text is refused by a plain search, but "next" repeats the previous one and needs no
  // text, so the form ends with Yes.
  Child<QCheckBox>(form, "NextCBox")->setChecked(true);
  Child<QPushButton>(form, "SearchBtn")->click();
  EXPECT_EQ(form.Answer, kDialogYes);
  EXPECT_TRUE(form.SearchPanel()->Chosen().Answer.Next);

  // The same values with another column and body type. The first form has already been checked, so
  // changing them here does not disturb it.
  values.FieldName = "F99";
  values.BodyType = "I";
  TBodySortPanel other(values, nullptr);
  other.show();
  other.findChild<QRadioButton*>("SW2RBtn")->click();
  EXPECT_FALSE(other.findChild<QWidget*>("PakgTypePanel")->isVisible());
  EXPECT_FALSE(other.findChild<QCheckBox*>("DelSameBCBox")->isVisible());
  // A choice that is not offered must not come back as chosen, although the same box was ticked
  // for the goods names above.
  EXPECT_FALSE(other.Chosen().DropRepeatedHeadings);
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
