// The field parameter dialog offscreen over the starter import master form:
// OK writes the edited definition row and the width unit's header entry,
// Cancel writes nothing, a read-only data file only shows, and the editor's
// column title reaches the installed dialog.
#include "editors/body/ui/EditBodyParamFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "editors/body/FieldDefinitionRow.h"
#include "editors/body/UnitLengthSync.h"
#include "editors/body/ui/EditBody2DBTFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

class EditBodyParamFormTest : public test::StarterFormTest {
 protected:
  EditBodyParamDialog Parameters(int fieldNo) {
    EditBodyParamDialog parameters;
    parameters.BodyType = "I";
    parameters.FieldNo = fieldNo;
    return parameters;
  }
  std::string EntryText(int entryNo) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    return ReadEntryField(entry, entryNo);
  }
};

TEST_F(EditBodyParamFormTest, OkWritesTheRowAndCancelWritesNothing) {
  const std::optional<FieldDefinitionRow> before = ReadFieldDefinition("I", 5);
  ASSERT_TRUE(before.has_value());
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    EditBodyParamDialog parameters = Parameters(5);
    TEditBodyParamFrm form(parameters);
    EXPECT_EQ(form.FieldNoDT->text(), "I5 (Item)");
    form.MFieldDecimalDBCBox->setCurrentIndex(6);  // "2 位"
    form.MFieldAttributeDBCBox->setCurrentIndex(9);
    form.MFieldHideDBCBox->setChecked(!before->Hide);
    form.MFieldDefautUnitDBEdit->setText("PCS");
    form.ReplaceCBox->setChecked(true);
    if (ok)
      form.OKBtn->click();
    else
      form.CancelBtn->click();
    const FieldDefinitionRow after = ReadFieldDefinition("I", 5).value();
    EXPECT_EQ(after.Decimal, ok ? 2 : before->Decimal);
    EXPECT_EQ(after.Attribute, ok ? "d" : before->Attribute);
    EXPECT_EQ(after.Hide, ok ? !before->Hide : before->Hide);
    EXPECT_EQ(after.DefaultUnit, ok ? "PCS" : before->DefaultUnit);
    EXPECT_EQ(parameters.ReplaceUnits, ok);
  }
}

TEST_F(EditBodyParamFormTest, ThreeDecimalsWithoutTheSwitchShowAsThree) {
  FieldDefinitionRow row = ReadFieldDefinition("I", 5).value();
  row.Decimal = 191;
  ASSERT_TRUE(WriteFieldDefinition("I", 5, row));
  EditBodyParamDialog parameters = Parameters(5);
  TEditBodyParamFrm form(parameters);
  // The starter form leaves FI12 off.
  EXPECT_EQ(form.MFieldDecimalDBCBox->count(), 17);
  EXPECT_EQ(form.MFieldDecimalDBCBox->currentText(), QtFromBig5(Utf8ToBig5("3 位")));
  form.OKBtn->click();
  EXPECT_EQ(ReadFieldDefinition("I", 5)->Decimal, 3);
}

TEST_F(EditBodyParamFormTest, WidthFieldWritesItsUnitWhetherChangedOrNot) {
  // The starter form has no width roles: field 5 and a free entry take them.
  Global.Roles.IV[10] = "F5";
  Global.Roles.EZ[56] = 19956;
  const int widthField = 5;
  const int widthEntry = 19956;
  ASSERT_TRUE(WriteWorkEntryField(widthEntry, "X"));
  EditBodyParamDialog parameters = Parameters(widthField);
  parameters.WidthUnit = "CM";
  TEditBodyParamFrm form(parameters);
  ASSERT_FALSE(form.SelectionCBox->isHidden());
  EXPECT_EQ(form.SelectionCBox->currentIndex(), 1);
  form.OKBtn->click();
  EXPECT_EQ(EntryText(widthEntry), "CM");
  EXPECT_EQ(parameters.WidthUnit, "CM");
}

// The net-weight split selector of the declaration net weight starts from
// the header's code when the list has it, else from the editor's FI01
// parameter as it stands; a code without its own item selects the last,
// "不分算淨重". OK writes the chosen code only when it is not the one in force.
TEST_F(EditBodyParamFormTest, TheNetWeightSplitStartsFromTheHeaderOrTheEditorsCode) {
  Global.Roles.IV[24] = "F8";
  Global.Roles.EZ[6] = 19906;
  const struct {
    const char* header;
    int editorCode;
    int item;
    const char* written;  // "-": nothing
  } cases[] = {
      {"", 0, 6, "109"},    {"", 106, 6, "109"}, {"", -1, 6, "109"},   {"", 102, 2, "-"},
      {"107", 103, 3, "-"}, {"104", 0, 4, "-"},  {"109", 100, 6, "-"}, {"x", 101, 1, "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " / " + std::to_string(c.editorCode));
    ASSERT_TRUE(WriteWorkEntryField(19906, "-"));
    EditBodyParamDialog parameters = Parameters(8);
    parameters.FI01Active = true;
    parameters.FI01Parameter = c.editorCode;
    parameters.NetWeightFormulaCode = c.header;
    TEditBodyParamFrm form(parameters);
    ASSERT_FALSE(form.SelectionCBox->isHidden());
    EXPECT_EQ(form.SelectionCBox->currentIndex(), c.item);
    form.OKBtn->click();
    EXPECT_EQ(EntryText(19906), c.written);
  }
}

TEST_F(EditBodyParamFormTest, ReadOnlyDataFileOnlyShows) {
  EditBodyParamDialog parameters = Parameters(5);
  parameters.ReadOnlyData = true;
  TEditBodyParamFrm form(parameters);
  EXPECT_TRUE(form.OKBtn->isHidden());
  EXPECT_FALSE(form.MainPanel->isEnabled());
  EXPECT_EQ(form.CancelBtn->text(), QtFromBig5(Utf8ToBig5("離 開 (&X)")));
}

// Enter and Alt+O run OK, Esc and Alt+X cancel; on a read-only file no key
// writes the row.
TEST_F(EditBodyParamFormTest, DialogKeysRunOkOrCancel) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool readOnly;
    bool writes;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, false, true},  {Qt::Key_O, Qt::AltModifier, false, true},
      {Qt::Key_Escape, Qt::NoModifier, false, false}, {Qt::Key_X, Qt::AltModifier, false, false},
      {Qt::Key_Return, Qt::NoModifier, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.readOnly ? " read-only" : ""));
    const std::string before = ReadFieldDefinition("I", 5).value().DefaultUnit;
    EditBodyParamDialog parameters = Parameters(5);
    parameters.ReadOnlyData = c.readOnly;
    TEditBodyParamFrm form(parameters);
    form.MFieldDefautUnitDBEdit->setText(QString::fromStdString(before + "X"));
    QTest::keyClick(&form, c.key, c.modifiers);
    EXPECT_EQ(ReadFieldDefinition("I", 5).value().DefaultUnit, c.writes ? before + "X" : before);
    EXPECT_EQ(form.result(), c.writes ? QDialog::Accepted : QDialog::Rejected);
  }
}

// The first item fields of attribute "R" and of another attribute.
std::pair<int, int> NumericAndOtherField() {
  int numeric = 0, other = 0;
  for (int fieldNo = 1; fieldNo < 200 && (numeric == 0 || other == 0); ++fieldNo) {
    const std::optional<FieldDefinitionRow> row = ReadFieldDefinition("I", fieldNo);
    if (!row) continue;
    if (row->Attribute == "R" && numeric == 0) numeric = fieldNo;
    if (row->Attribute != "R" && !row->Attribute.empty() && other == 0) other = fieldNo;
  }
  return {numeric, other};
}

TEST_F(EditBodyParamFormTest, SyncListsNumericDifferencesAndTakesTheTickedOnesOver) {
  const auto [numeric, other] = NumericAndOtherField();
  ASSERT_GT(numeric, 0);
  ASSERT_GT(other, 0);
  const FieldDefinitionRow master = ReadFieldDefinition("I", numeric).value();
  for (const int fieldNo : {numeric, other}) {
    FieldDefinitionRow row = ReadFieldDefinition("I", fieldNo).value();
    row.UnitLength += 3;
    row.Decimal = row.Decimal == 191 ? 2 : 191;
    ASSERT_TRUE(WriteFieldDefinition("I", fieldNo, row));
  }
  {
    TEditBody2DBTFrm sync("I");
    // Only the numeric field, unit length first; 191 shows in words.
    ASSERT_EQ(sync.FieldsCListBox->count(), 2);
    EXPECT_TRUE(sync.FieldsCListBox->item(0)->text().contains(QtFromBig5(Utf8ToBig5("單位長度"))));
    EXPECT_TRUE(sync.FieldsCListBox->item(0)->text().startsWith(QString("[%1] ").arg(numeric, 3)));
    sync.FieldsCListBox->item(1)->setCheckState(Qt::Checked);
    sync.OkBtn->click();
    EXPECT_EQ(sync.result(), TEditBody2DBTFrm::kSyncDone);
    EXPECT_EQ(sync.ChangedFields, std::vector<std::string>{"F" + std::to_string(numeric)});
  }
  const FieldDefinitionRow after = ReadFieldDefinition("I", numeric).value();
  EXPECT_EQ(after.Decimal, master.Decimal);
  EXPECT_EQ(after.UnitLength, master.UnitLength + 3);
  // Under the three-decimal rule a forced tax field's decimals are not listed.
  Global.ThreeDecimalMode = true;
  Global.Roles.IV[38] = "F" + std::to_string(numeric);
  FieldDefinitionRow row = after;
  row.Decimal = 191;
  ASSERT_TRUE(WriteFieldDefinition("I", numeric, row));
  const std::vector<UnitSyncDifference> differences = UnitSyncDifferences("I");
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_TRUE(differences[0].UnitLength);
}

TEST_F(EditBodyParamFormTest, SyncWithoutDifferencesCanOnlyBeCancelled) {
  TEditBody2DBTFrm sync("I");
  ASSERT_EQ(sync.FieldsCListBox->count(), 1);
  EXPECT_TRUE(sync.OkBtn->isHidden());
  EXPECT_TRUE(sync.SelectAllBtn->isHidden());
  EXPECT_EQ(UnitSyncDecimalText(191), "第四位全捨");
  EXPECT_EQ(UnitSyncDecimalText(3), "3");
}

// "設成主表單的參數" hides the dialog while the sync dialog runs; after a
// Cancel there it shows again, after a sync that changed definitions it
// closes with 6.
TEST_F(EditBodyParamFormTest, TheDialogStepsAsideForTheSync) {
  const int numeric = NumericAndOtherField().first;
  ASSERT_GT(numeric, 0);
  FieldDefinitionRow row = ReadFieldDefinition("I", numeric).value();
  row.UnitLength += 3;
  ASSERT_TRUE(WriteFieldDefinition("I", numeric, row));
  for (const bool synced : {false, true}) {
    SCOPED_TRACE(synced);
    EditBodyParamDialog parameters = Parameters(5);
    TEditBodyParamFrm form(parameters);
    bool hiddenForSync = false, shownAgain = false;
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        auto* sync = qobject_cast<TEditBody2DBTFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(sync, nullptr);
        hiddenForSync = !form.isVisible();
        if (!synced) {
          QTimer::singleShot(0, [&] {
            shownAgain = form.isVisible() && QApplication::activeModalWidget() == &form;
            form.CancelBtn->click();
          });
          sync->reject();
          return;
        }
        sync->FieldsCListBox->item(0)->setCheckState(Qt::Checked);
        sync->OkBtn->click();
      });
      form.SameBtn->click();
    });
    const int result = form.exec();
    EXPECT_TRUE(hiddenForSync);
    EXPECT_EQ(shownAgain, !synced);
    EXPECT_EQ(result, synced ? TEditBody2DBTFrm::kSyncDone : int{QDialog::Rejected});
    EXPECT_EQ(parameters.ChangedFields,
              synced ? std::vector<std::string>{"F" + std::to_string(numeric)} : std::vector<std::string>{});
  }
}

// Closing after the sync posts what the user changed in this dialog first,
// while the unit length the sync took over from the master form stays.
TEST_F(EditBodyParamFormTest, TheSyncKeepsTheDialogsOwnEdits) {
  const int numeric = NumericAndOtherField().first;
  ASSERT_GT(numeric, 0);
  const FieldDefinitionRow master = ReadFieldDefinition("I", numeric).value();
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited);
    FieldDefinitionRow row = master;
    row.UnitLength = master.UnitLength + 3;
    ASSERT_TRUE(WriteFieldDefinition("I", numeric, row));
    EditBodyParamDialog parameters = Parameters(numeric);
    TEditBodyParamFrm form(parameters);
    if (edited) {
      form.MFieldHideDBCBox->setChecked(!master.Hide);
      form.MFieldDefautUnitDBEdit->setText("SET");
    }
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        auto* sync = qobject_cast<TEditBody2DBTFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(sync, nullptr);
        sync->FieldsCListBox->item(0)->setCheckState(Qt::Checked);
        sync->OkBtn->click();
      });
      form.SameBtn->click();
    });
    ASSERT_EQ(form.exec(), TEditBody2DBTFrm::kSyncDone);
    const FieldDefinitionRow after = ReadFieldDefinition("I", numeric).value();
    EXPECT_EQ(after.UnitLength, master.UnitLength);
    EXPECT_EQ(after.Hide, edited ? !master.Hide : master.Hide);
    EXPECT_EQ(after.DefaultUnit, edited ? "SET" : master.DefaultUnit);
    EXPECT_EQ(parameters.ChangedFields, std::vector<std::string>{"F" + std::to_string(numeric)});
  }
}

}  // namespace
}  // namespace vyr
