// The small parameter dialogs of the line-item tools offscreen: what they refuse
// at OK (the dialog staying open) and what they hand back or store.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/db/TableRoutines.h"
#include "editors/bodytools/ui/CCCode2StatQTY.h"
#include "editors/bodytools/ui/CarNoFrm.h"
#include "editors/bodytools/ui/DispatchNetWeightFrm.h"
#include "editors/bodytools/ui/EditGoodsTaxFrm.h"
#include "editors/bodytools/ui/FillSEQFrm.h"
#include "editors/bodytools/ui/HS2002To2007MapFrm.h"
#include "editors/bodytools/ui/ReCartonNoFrm.h"
#include "editors/bodytools/ui/SetAtQtyFrm.h"
#include "editors/bodytools/ui/SetCartonFrm.h"
#include "editors/bodytools/ui/SumDescriptionFrm.h"
#include "editors/bodytools/ui/SumNetWeightFrm.h"
#include "editors/bodytools/ui/TransPakgCNo2ECFAFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// Fixture over a main database in which a test creates GoodsTax itself when it needs it. Tests
// that leave it out use the missing table to make storing fail.
class SmallToolDialogsTest : public test::MainDatabaseTest {
 protected:
  void CreateGoodsTax() { db->CreateTable(*TableCatalogue().Find("GoodsTax")); }
  // Reads the stored rates back as text, one row per record in the order code, mode, rate,
  // by-quantity flag. The table must exist, so CreateGoodsTax has to run first. A table without
  // records gives an empty list.
  std::vector<std::vector<std::string>> GoodsTaxRows() {
    Table table("GoodsTax", MainDatabaseName());
    table.Open();
    std::vector<std::vector<std::string>> rows;
    for (table.First(); !table.Eof(); table.Next())
      rows.push_back({table.FieldByName("CCCode").AsString(), table.FieldByName("Mode").AsString(),
                      table.FieldByName("GoodsRate").AsString(), table.FieldByName("ByQTY").AsString()});
    return rows;
  }
};

TEST_F(SmallToolDialogsTest, BadValuesKeepTheDialogsOpenWithTheirMessage) {
  CreateGoodsTax();
  // The quantities and rates must be bare numbers, so "12 PCS" and "15%" are refused, and so is a
  // negative rate. Carton numbers must be whole, which rules out "2.5" as a step. The
  // CCCode2StatQTY case fills in only the statistical unit, and the message is about the declared
  // quantity unit that is still blank.
  const struct {
    const char* dialog;
    const char* button;  // the radio button chosen, or nullptr
    const char* edit;
    const char* typed;
    const char* message;
  } cases[] = {
      {"SetAtQtyFrm", "TotalRBtn", "TotalEdit", "", "小計數量錯誤 !"},
      {"SetAtQtyFrm", "QtyRBtn", "QtyEdit", "12 PCS", "單箱數量錯誤 !"},
      {"SetCartonFrm", nullptr, "StartNoEdit", "1a", "起始數值錯誤 !"},
      {"SetCartonFrm", nullptr, "EndNoEdit", "", "截止數值錯誤 !"},
      {"SetCartonFrm", nullptr, "PlusNoEdit", "2.5", "間隔數值錯誤 !"},
      {"CCCode2StatQTY", nullptr, "StatUnitEdit", "KGM", "報關數量單位不可為空白 !"},
      {"EditGoodsTaxFrm", nullptr, "TaxEdit", "-0.15", "貨物稅稅率錯誤 !"},
      {"EditGoodsTaxFrm", nullptr, "TaxEdit", "15%", "貨物稅稅率錯誤 !"},
  };
  for (const auto& c : cases) {
    // A fresh dialog is made per case, so a value typed for one case can't cause the message of
    // the next.
    std::unique_ptr<QDialog> dialog;
    if (std::string(c.dialog) == "SetAtQtyFrm") dialog = std::make_unique<TSetAtQtyFrm>();
    if (std::string(c.dialog) == "SetCartonFrm") dialog = std::make_unique<TSetCartonFrm>();
    if (std::string(c.dialog) == "EditGoodsTaxFrm") dialog = std::make_unique<TEditGoodsTaxFrm>();
    if (std::string(c.dialog) == "CCCode2StatQTY") dialog = std::make_unique<TCCCode2StatQTY>();
    QDialog& form = *dialog;
    // The radio button is chosen before typing because it decides which edit OK checks: TotalEdit
    // for the subtotal, QtyEdit for the quantity per carton.
    if (c.button != nullptr) form.findChild<QRadioButton*>(c.button)->setChecked(true);
    auto* edit = form.findChild<QLineEdit*>(c.edit);
    edit->setText(QString::fromUtf8(c.typed));
    // QLineEdit::setText emits textChanged but not textEdited, which Qt reserves for typing by the
    // user. It is emitted by hand so that handlers of typed input run.
    emit edit->textEdited(edit->text());
    // The dialogs spell the button's object name in two ways, and findChild matches
    // case-sensitively, so the second spelling is tried when the first finds nothing.
    auto* ok = form.findChild<QPushButton*>("OKBtn");
    (ok != nullptr ? ok : form.findChild<QPushButton*>("OkBtn"))->click();
    ASSERT_FALSE(ui->Texts().empty()) << c.typed;
    EXPECT_EQ(ui->Texts().back(), c.message) << c.typed;
    EXPECT_EQ(form.result(), QDialog::Rejected) << c.typed;
  }
  // The refused rates "-0.15" and "15%" must not have reached the table either.
  EXPECT_TRUE(GoodsTaxRows().empty());
}

TEST_F(SmallToolDialogsTest, PerCartonQuantityTakesTheChosenWay) {
  TSetAtQtyFrm form;
  PerCartonQuantityDialog values;
  // The offered whole quantity is 33 for a subtotal of 100. The typed 12.5 must win over it, and a
  // fraction is accepted.
  values.Subtotal = 100;
  values.WholePerCarton = 33;
  form.SetValues(values);
  form.findChild<QRadioButton*>("QtyRBtn")->setChecked(true);
  // With these values mode 9 can't be chosen by the user. The second form below gets no SetValues
  // and has that button checked directly.
  EXPECT_FALSE(form.findChild<QRadioButton*>("Mode9RBtn")->isEnabled());
  form.findChild<QLineEdit*>("QtyEdit")->setText("12.5");
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // QtyRBtn stands for mode 2, in which PerCarton is the typed number itself and is not worked out
  // from the subtotal.
  EXPECT_EQ(form.Result.Mode, 2);
  EXPECT_DOUBLE_EQ(form.Result.PerCarton, 12.5);

  // Not asking again reads neither edit.
  TSetAtQtyFrm again;
  // "none" would be refused as a subtotal. Mode 9 must close with OK and without a message, which
  // shows that the edit is not checked.
  again.findChild<QLineEdit*>("TotalEdit")->setText("none");
  again.findChild<QRadioButton*>("Mode9RBtn")->setChecked(true);
  again.OKBtnClick();
  EXPECT_EQ(again.result(), QDialog::Accepted);
  EXPECT_EQ(again.Result.Mode, 9);
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(SmallToolDialogsTest, CartonNumbersAreWholeNumbersWithTheirAffixesTrimmed) {
  TSetCartonFrm form;
  const std::pair<const char*, const char*> typed[] = {{"PIDCodeEdit", " C/NO. "},
                                                       {"LIDCodeEdit", " A"},
                                                       {"StartNoEdit", "0012"},
                                                       {"EndNoEdit", " 40 "},
                                                       {"PlusNoEdit", "2"}};
  for (const auto& [edit, text] : typed) form.findChild<QLineEdit*>(edit)->setText(QString::fromUtf8(text));
  EXPECT_EQ(form.findChild<QComboBox*>("StartPosCBox")->currentIndex(), 2);
  form.findChild<QCheckBox*>("OverwriteCBox")->setChecked(true);
  form.OKBtnClick();
  ASSERT_EQ(form.result(), QDialog::Accepted);
  // Only the outer spaces go, so " C/NO. " becomes "C/NO." with its full stop kept.
  EXPECT_EQ(form.Result.Prefix, "C/NO.");
  EXPECT_EQ(form.Result.Suffix, "A");
  // The numbers come back as integers: "0012" gives 12, losing its leading zeros, and " 40 " gives
  // 40 in spite of the spaces.
  EXPECT_EQ(form.Result.Start, 12);
  EXPECT_EQ(form.Result.End, 40);
  EXPECT_EQ(form.Result.Step, 2);
  EXPECT_TRUE(form.Result.Overwrite);
  EXPECT_TRUE(ui->Texts().empty());
}

// The overwrite box comes back also when the dialog is cancelled.
TEST_F(SmallToolDialogsTest, CancellingTheCartonDialogStillGivesTheOverwriteBox) {
  // RunSetCartonForm returns only once the dialog is closed, so the clicks are queued beforehand
  // and run in the dialog's own event loop. An ASSERT in the lambda leaves only the lambda, not
  // the test.
  QTimer::singleShot(0, [] {
    QWidget* form = QApplication::activeModalWidget();
    ASSERT_NE(form, nullptr);
    form->findChild<QCheckBox*>("OverwriteCBox")->setChecked(true);
    form->findChild<QPushButton*>("CancelBtn")->click();
  });
  SetCartonDialog dialog;
  // The box was ticked before Cancel, so Overwrite must be true in the caller's struct although
  // the run returns kDialogCancel.
  EXPECT_EQ(RunSetCartonForm(dialog), kDialogCancel);
  EXPECT_TRUE(dialog.Overwrite);
}

TEST_F(SmallToolDialogsTest, AChangedGoodsTaxRateIsKeptForItsCode) {
  CreateGoodsTax();
  GoodsTaxDialog values;
  values.TariffCode = "8703.23.19.00-5";
  values.ModeText = "T* 部份進口應課徵貨物稅"_b5;
  values.Rate = 0.25;

  // First the plain case: OK with the rate left at 0.25 accepts the dialog but writes no record.
  TEditGoodsTaxFrm unchanged;
  unchanged.SetValues(values);
  unchanged.OKBtnClick();
  EXPECT_EQ(unchanged.result(), QDialog::Accepted);
  EXPECT_TRUE(GoodsTaxRows().empty());

  TEditGoodsTaxFrm changed;
  changed.SetValues(values);
  auto* edit = changed.findChild<QLineEdit*>("TaxEdit");
  edit->setText("0.3");
  // setText alone doesn't count as typing, so the signal is sent by hand to mark the rate as
  // changed by the user.
  emit edit->textEdited(edit->text());
  changed.findChild<QCheckBox*>("ByQTYCBox")->click();
  // Leaving the changed rate offers to store it; the label beside the box
  // ticks and unticks it as the box does.
  emit edit->editingFinished();
  auto* store = changed.findChild<QCheckBox*>("ChangeCBox");
  EXPECT_TRUE(store->isChecked());
  // The box is ticked by now. The first click on the label unticks it and the second ticks it
  // again, leaving it ticked for OK so that the rate is stored.
  QTest::mouseClick(changed.findChild<QLabel*>("ChangeLabel"), Qt::LeftButton);
  EXPECT_FALSE(store->isChecked());
  QTest::mouseClick(changed.findChild<QLabel*>("ChangeLabel"), Qt::LeftButton);
  EXPECT_TRUE(store->isChecked());
  changed.OKBtnClick();
  EXPECT_EQ(changed.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(changed.Result.Rate, 0.3);
  // The record's key is the tariff code without its punctuation, "8703.23.19.00-5" becoming
  // "87032319005", together with the "T*" that starts the mode text. The last value is the
  // by-quantity box ticked above.
  EXPECT_EQ(GoodsTaxRows(), (std::vector<std::vector<std::string>>{{"87032319005", "T*", "0.3", "T"}}));
  EXPECT_TRUE(ui->Texts().empty());
}

// A rate changed for this item only: the user unticks "數值異動" and the
// shared table keeps its rate, whether OK is clicked or reached by Alt+O
// with the focus still in the edit.
TEST_F(SmallToolDialogsTest, AnUntickedStoreBoxKeepsTheTablesRate) {
  CreateGoodsTax();
  {
    // The shared table starts with a rate of 0.25 under the stripped code and "T*", the same key
    // the dialog uses for the values below. The block closes the table before a dialog works on
    // it.
    Table table("GoodsTax", MainDatabaseName());
    table.Open();
    table.Append();
    table.FieldByName("CCCode").SetAsString("87032319005");
    table.FieldByName("Mode").SetAsString("T*");
    table.FieldByName("GoodsRate").SetAsFloat(0.25);
    table.Post();
  }
  GoodsTaxDialog values;
  values.TariffCode = "8703.23.19.00-5";
  values.ModeText = "T* 部份進口應課徵貨物稅"_b5;
  values.Rate = 0.25;
  // OK is reached in two ways: by clicking the button, and by calling its handler directly, which
  // leaves out the button's click and what goes with it.
  for (const bool shortcut : {false, true}) {
    TEditGoodsTaxFrm form;
    form.SetValues(values);
    auto* edit = form.findChild<QLineEdit*>("TaxEdit");
    edit->setText("0.3");
    emit edit->textEdited(edit->text());
    // Finishing the edit ticks the store box, so it has to come before the box is unticked below.
    // In the other order the box would end up ticked and the rate would be stored.
    emit edit->editingFinished();
    form.findChild<QCheckBox*>("ChangeCBox")->setChecked(false);
    form.findChild<QCheckBox*>("ByQTYCBox")->click();
    if (shortcut)
      form.OKBtnClick();
    else
      form.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << shortcut;
    EXPECT_DOUBLE_EQ(form.Result.Rate, 0.3) << shortcut;
    // OK must not tick the box again by itself, or the rate for this one item would replace the
    // shared one.
    EXPECT_FALSE(form.findChild<QCheckBox*>("ChangeCBox")->isChecked()) << shortcut;
  }
  // Unticking holds back the rate only: it stays 0.25 while the by-quantity flag is still written
  // as "T". Both passes hit the same record, so there must be one row and not two.
  EXPECT_EQ(GoodsTaxRows(), (std::vector<std::vector<std::string>>{{"87032319005", "T*", "0.25", "T"}}));
  EXPECT_TRUE(ui->Texts().empty());
}

// A table that cannot be written is reported, and the window still hands
// the rate or the statistical quantity to the item.
TEST_F(SmallToolDialogsTest, AValueThatCannotBeStoredStillClosesWithOK) {
  // No GoodsTax and no CCC2Stat table in this database.
  GoodsTaxDialog values;
  values.TariffCode = "2203.00.00";
  values.ModeText = "T  進口應課徵貨物稅"_b5;
  TEditGoodsTaxFrm form;
  form.SetValues(values);
  auto* edit = form.findChild<QLineEdit*>("TaxEdit");
  edit->setText("0.2");
  emit edit->textEdited(edit->text());
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(form.Result.Rate, 0.2);
  ASSERT_EQ(ui->Texts().size(), 1u);
  // rfind with position 0 finds the text only at the very start, so this is a prefix test.
  // Whatever follows the first sentence is left open and is printed if the test fails.
  EXPECT_EQ(ui->Texts()[0].rfind("貨物稅稅率無法存入資料庫 (GoodsTax) !", 0), 0u) << ui->Texts()[0];

  StatConversionDialog conversion;
  conversion.TariffCode = "6109.10.00";
  conversion.QuantityUnit = "PCE";
  conversion.StatUnit = "KGM";
  // In the formula QTY is the quantity and V1 the first entry of Values, so 10 * 0.2 gives 2,
  // handed back with the statistical unit as "2 KGM".
  conversion.Formula = "QTY*V1";
  conversion.Values = {0.2};
  conversion.Quantity = 10;
  TCCCode2StatQTY stat;
  stat.SetValues(conversion);
  stat.findChild<QPushButton*>("ConvertAndOkBtn")->click();
  EXPECT_EQ(stat.result(), QDialog::Accepted);
  EXPECT_EQ(stat.Result.StatQuantity, "2 KGM");
  // The second text is the report from the conversion dialog. The count shows that each dialog
  // told its failure once.
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1].rfind("換算公式無法存入資料庫 (CCC2Stat) !", 0), 0u) << ui->Texts()[1];
}

TEST_F(SmallToolDialogsTest, TheToolWindowsTakeTheUsersColours) {
  // Both colours are set before the dialogs are built, so a dialog can take them up in its
  // constructor. The two values differ, so a mix-up of window and edit colour would show.
  Global.SysBackColor = 0x00C0FF;
  Global.SysEditColor = 0xFFE0C0;
  std::vector<std::unique_ptr<QDialog>> forms;
  forms.push_back(std::make_unique<TSetAtQtyFrm>());
  forms.push_back(std::make_unique<TSetCartonFrm>());
  forms.push_back(std::make_unique<TEditGoodsTaxFrm>());
  forms.push_back(std::make_unique<TCCCode2StatQTY>());
  forms.push_back(std::make_unique<TFillSEQFrm>());
  forms.push_back(std::make_unique<TReCartonNoFrm>(false));
  forms.push_back(std::make_unique<TSumDescriptionFrm>());
  forms.push_back(std::make_unique<TDispatchNetWeightFrm>());
  forms.push_back(std::make_unique<TCarNoFrm>());
  forms.push_back(std::make_unique<TSumNetWeightFrm>());
  forms.push_back(std::make_unique<TTransPakgCNo2ECFAFrm>());
  forms.push_back(std::make_unique<THS2002To2007MapFrm>());
  for (const auto& form : forms) {
    SCOPED_TRACE(form->objectName().toStdString());
    EXPECT_EQ(form->palette().color(QPalette::Window), ReportQColor(Global.SysBackColor));
    // findChildren searches the whole widget tree, so edits nested in group boxes are checked too.
    // A dialog without line edits is tested for its window colour only.
    for (const QLineEdit* edit : form->findChildren<QLineEdit*>())
      EXPECT_EQ(edit->palette().color(QPalette::Base), ReportQColor(Global.SysEditColor))
          << edit->objectName().toStdString();
  }
}

}  // namespace
}  // namespace vyr
