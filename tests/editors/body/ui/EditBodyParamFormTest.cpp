// The field parameter dialog offscreen over the starter import master form:
// OK writes the edited definition row and the width unit's header entry,
// Cancel writes nothing, a read-only data file only shows, and the editor's
// column title reaches the installed dialog.
#include "editors/body/ui/EditBodyParamFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "editors/body/FieldDefinitionRow.h"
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
    if (ok)
      form.OKBtn->click();
    else
      form.CancelBtn->click();
    const FieldDefinitionRow after = ReadFieldDefinition("I", 5).value();
    EXPECT_EQ(after.Decimal, ok ? 2 : before->Decimal);
    EXPECT_EQ(after.Attribute, ok ? "d" : before->Attribute);
    EXPECT_EQ(after.Hide, ok ? !before->Hide : before->Hide);
    EXPECT_EQ(after.DefaultUnit, ok ? "PCS" : before->DefaultUnit);
    EXPECT_EQ(parameters.Reformat, ok);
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

TEST_F(EditBodyParamFormTest, ReadOnlyDataFileOnlyShows) {
  EditBodyParamDialog parameters = Parameters(5);
  parameters.ReadOnlyData = true;
  TEditBodyParamFrm form(parameters);
  EXPECT_TRUE(form.OKBtn->isHidden());
  EXPECT_FALSE(form.MainPanel->isEnabled());
  EXPECT_EQ(form.CancelBtn->text(), QtFromBig5(Utf8ToBig5("離 開 (&X)")));
  // Setting the fields as on the master form is not offered yet.
  EXPECT_FALSE(form.SameBtn->isEnabled());
}

}  // namespace
}  // namespace vyr
