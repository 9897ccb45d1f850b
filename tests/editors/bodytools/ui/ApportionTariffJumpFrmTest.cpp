// The net-weight apportioning, item tariff-code and jump-to-field dialogs of
// the line-item editor offscreen.
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "editors/bodytools/DetailTariffCodes.h"
#include "editors/bodytools/ui/DispatchCCCodeFrm.h"
#include "editors/bodytools/ui/DispatchNetWeightFrm.h"
#include "editors/bodytools/ui/JumpToOneFieldFrm.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Tests three small dialogs that share one pattern: values are put in, controls are set by object
// name, and OK either hands back a Result or leaves the dialog open. The jump and net-weight
// dialogs get their values through SetValues and accept once a choice is made. The tariff-code
// dialog instead works straight on an open item table and stays open after each OK, so several
// ranges can be handled in turn.
class ApportionTariffJumpFrmTest : public test::ProgramTest {
 protected:
  // The field numbers are deliberately out of order, so sorted and unsorted lists differ.
  static JumpToOneFieldDialog ThreeColumns() {
    JumpToOneFieldDialog jump;
    jump.ColumnFields = {"F12", "F3", "F7"};
    jump.ColumnTitles = {"Caption", "Qty", "Unit"};
    jump.FormColumnCount = 3;
    return jump;
  }
  static QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
};

TEST_F(ApportionTariffJumpFrmTest, OKWithoutAChoiceWarnsAndStays) {
  TJumpToOneFieldFrm jump;
  jump.SetValues(ThreeColumns());
  TDispatchNetWeightFrm apportion;
  NetWeightApportionDialog none;
  // Basis 0 matches none of the calculation methods, so the dialog starts with no choice made.
  none.Choice.Basis = 0;
  apportion.SetValues(none);
  const std::pair<QDialog*, const char*> cases[] = {{&jump, "沒有選擇欄位 !"},
                                                    {&apportion, "沒有選擇分攤算法"}};
  for (const auto& [form, message] : cases) {
    form->findChild<QPushButton*>("OKBtn")->click();
    ASSERT_FALSE(ui->Texts().empty()) << message;
    EXPECT_EQ(ui->Texts().back(), message);
    // Rejected is also the result of a dialog that has not been closed yet, so this shows only
    // that OK did not accept.
    EXPECT_EQ(form->result(), QDialog::Rejected) << message;
  }
  EXPECT_EQ(jump.Result.ChosenFieldNo, -1);
}

TEST_F(ApportionTariffJumpFrmTest, JumpListsFieldNumbersAndGivesTheChosenOne) {
  TJumpToOneFieldFrm form;
  form.SetValues(ThreeColumns());
  auto* list = form.findChild<QListWidget*>("FNameLBox");
  // Numbers are right-aligned to three characters, so F3 is listed as "  3." and F12 as " 12.", in
  // column order at first.
  EXPECT_EQ(Lines(list), (QStringList{" 12. Caption", "  3. Qty", "  7. Unit"}));
  form.findChild<QCheckBox*>("SortByCBox")->setChecked(true);
  EXPECT_EQ(Lines(list), (QStringList{"  3. Qty", "  7. Unit", " 12. Caption"}));
  // In the sorted list row 2 is field 12, while in the original order it was field 7. The result
  // of 12 shows that the choice follows the line displayed.
  list->setCurrentRow(2);
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Result.ChosenFieldNo, 12);
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(ApportionTariffJumpFrmTest, ApportioningStartsFromThePresetAndHandsBackTheChoice) {
  TDispatchNetWeightFrm form;
  NetWeightApportionDialog preset;
  preset.Choice.Basis = NetWeightApportionChoice::ByQuantity;
  preset.Choice.CheckMinimum = true;
  preset.Choice.MinimumText = "0.001";
  form.SetValues(preset);
  EXPECT_TRUE(form.findChild<QRadioButton*>("QtyRBtn")->isChecked());
  EXPECT_EQ(form.findChild<QLineEdit*>("MinKGMEdit")->text(), "0.001");
  // The minimum check is disabled for the unit method and enabled again for the total. Its tick
  // and its text survive the switch, as the result shows below.
  form.findChild<QRadioButton*>("UnitRBtn")->setChecked(true);
  EXPECT_FALSE(form.findChild<QCheckBox*>("CheckMinCBox")->isEnabled());
  form.findChild<QRadioButton*>("TotalRBtn")->setChecked(true);
  EXPECT_TRUE(form.findChild<QCheckBox*>("CheckMinCBox")->isEnabled());
  form.findChild<QLineEdit*>("RangeEdit")->setText("1-2,5");
  form.findChild<QLineEdit*>("NetWeightEdit")->setText("120.5");
  form.findChild<QCheckBox*>("SpecifyNetWeightCBox")->setChecked(true);
  form.OKBtnClick();
  ASSERT_EQ(form.result(), QDialog::Accepted);
  const NetWeightApportionChoice& choice = form.Result.Choice;
  // The button for the total stands for apportioning by amount and replaces the preset quantity
  // method.
  EXPECT_EQ(choice.Basis, NetWeightApportionChoice::ByAmount);
  EXPECT_EQ(choice.RangeText, "1-2,5");
  EXPECT_EQ(choice.NetWeightText, "120.5");
  EXPECT_TRUE(choice.MarkSpecified);
  EXPECT_TRUE(choice.CheckMinimum);
  EXPECT_EQ(choice.MinimumText, "0.001");
}

TEST_F(ApportionTariffJumpFrmTest, TariffCodeGoesToTheRangeAndTheDialogStaysForMore) {
  // The item number that the range is matched against is in F1, and the tariff code to fill is in
  // F4.
  Global.Roles.IV[0] = "F1";
  Global.Roles.IV[25] = "F4";
  test::CreateBody(Folder(), "Item", 6);
  Table items("Item", Folder());
  items.Open();
  for (const char* no : {"1", "2", "3", "4", "5", "6"}) test::AppendRow(items, {{"F1", no}, {"F4", ""}});
  // The dialog uses the caller's open table, so its changes can be read back through the same
  // object.
  TDispatchCCCodeFrm form(&items);
  // The range covers items 1, 2, 3 and 5, so item 4 must stay empty.
  form.findChild<QLineEdit*>("RangeEdit")->setText("1-3,5");
  // Hyphen and blank count as mere separators: this text ends up the same as 84713000.
  form.findChild<QLineEdit*>("CCCodeEdit")->setText("8471-30 00");
  form.OKBtnClick();
  // The second OK on the same dialog changes item 6 alone and leaves the earlier codes as they
  // were.
  form.findChild<QLineEdit*>("RangeEdit")->setText("6");
  form.findChild<QLineEdit*>("CCCodeEdit")->setText("8471.41.00");
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  std::vector<std::string> codes;
  for (items.First(); !items.Eof(); items.Next()) codes.push_back(items.FieldByName("F4").AsString());
  const std::string first = NormalizeTariffCode("84713000");
  EXPECT_EQ(codes,
            (std::vector<std::string>{first, first, first, "", first, NormalizeTariffCode("84714100")}));
  // Makes sure that the stored form is the one with dots and not just the bare digits.
  EXPECT_NE(first.find('.'), std::string::npos);
}

}  // namespace
}  // namespace vyr
