// The editor of the stored report layouts on a real main database: the
// wording and settings of each component type, the sample's size, the font
// dialog's writes, and removing one report's rows at once.
#include "shell/reportspec/ReportSpec.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "shell/reportspec/ui/UpdateReportSpecFrm.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// Runs each component type through its wording and its settings. A type without a wording of its
// own, here TQRShape, appears under its type name.
TEST(ReportComponentTest, EachTypeHasItsWordingAndSettings) {
  const struct {
    const char* Type;
    const char* Text;
    bool DataField, Caption, AutoStretch;
  } cases[] = {
      {"TQRLabel", "字串 (Title)", false, true, true},
      {"TQRDBText", "資料庫欄位 (Title)", true, false, true},
      {"TQRSysData", "系統資料 (Title)", false, false, false},
      {"TQRShape", "TQRShape (Title)", false, false, true},
  };
  for (const auto& c : cases) {
    // The table holds UTF-8 while the program's texts are Big5, so the expected text is converted
    // before it is compared.
    EXPECT_EQ(ReportComponentTypeText(c.Type, "Title"), Utf8ToBig5(c.Text)) << c.Type;
    const ReportComponentSettings settings = ReportComponentSettingsOf(c.Type);
    EXPECT_EQ(settings.DataField, c.DataField) << c.Type;
    // Mask has no column in the table, because it is available exactly where a data field is.
    EXPECT_EQ(settings.Mask, c.DataField) << c.Type;
    EXPECT_EQ(settings.Caption, c.Caption) << c.Type;
    EXPECT_EQ(settings.AutoStretch, c.AutoStretch) << c.Type;
  }
  for (const char* on : {"T", "True"}) EXPECT_TRUE(ReportFlagTicked(on)) << on;
  // The two flag readers differ on purpose in this check: "Y" does not tick a box, yet it turns a
  // style on in the loop further down.
  for (const char* off : {"F", "Y", ""}) EXPECT_FALSE(ReportFlagTicked(off)) << off;
  for (const char* on : {"T", "true", "Y", "yes"}) EXPECT_TRUE(ReportStyleOn(on)) << on;
  for (const char* off : {"F", "N", ""}) EXPECT_FALSE(ReportStyleOn(off)) << off;
}

// Stores two reports in a real layout table: RepA with a label of fixed size and a system field
// that sizes itself, and RepB with a single component that must survive whatever is done to RepA.
class UpdateReportSpecFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find(kReportLayoutTable));
    AddComponent("RepA", "A1", "TQRLabel", "F", 40);
    AddComponent("RepA", "A2", "TQRSysData", "T", 40);
    AddComponent("RepB", "B1", "TQRDBText", "F", 40);
  }
  void AddComponent(const char* form, const char* name, const char* type, const char* autoSize, int width) {
    Table rows(kReportLayoutTable);
    rows.Open();
    rows.Append();
    rows.FieldByName("FormName").SetAsString(form);
    rows.FieldByName("ComponentName").SetAsString(name);
    // The title depends on the report alone, so the components of one report carry the same one.
    rows.FieldByName("ReportTitle").SetAsString(std::string("Report ") + form);
    rows.FieldByName("Type").SetAsString(type);
    rows.FieldByName("Caption").SetAsString(name);
    rows.FieldByName("AutoSize").SetAsString(autoSize);
    rows.FieldByName("Enabled").SetAsString("T");
    rows.FieldByName("Width").SetAsInteger(width);
    rows.FieldByName("Height").SetAsInteger(20);
    rows.FieldByName("FontName").SetAsString("Serif");
    rows.FieldByName("FontSize").SetAsInteger(9);
    rows.FieldByName("Bold").SetAsString("F");
    rows.Post();
  }
  // Counts with a query of its own, so the result shows what is stored, whatever the form's data
  // sets still hold.
  int RowsOf(const char* form) {
    Query count;
    count.SetSQL("Select Count(*) as CNT From `RepSpec` Where `FormName` = :F");
    count.ParamByName("F").SetAsString(form);
    count.Open();
    return static_cast<int>(count.Fields(0).AsInteger());
  }
  // Searches only the components of the report currently selected, so a test has to locate the
  // report first.
  bool GoTo(TUpdateReportSpecFrm& form, const char* component) {
    return form.Components().Locate("ComponentName", {Variant(component)});
  }
};

TEST_F(UpdateReportSpecFrmTest, TheComponentTypeDecidesWhatCanBeEditedAndAutoSizeTheSample) {
  TUpdateReportSpecFrm form;
  ASSERT_TRUE(form.Reports().Locate("FormName", {Variant("RepA")}));
  // Moving to a report limits the components to its own rows, so the one of RepB is not counted.
  EXPECT_EQ(form.Components().RecordCount(), 2);
  ASSERT_TRUE(GoTo(form, "A1"));
  EXPECT_TRUE(form.CaptionDBEdit->isEnabled());
  EXPECT_FALSE(form.DataFieldDBEdit->isEnabled());
  EXPECT_TRUE(form.AutoStretchDBCBox->isEnabled());
  // AutoSize is "F" for A1, so the sample takes the stored width of 40.
  EXPECT_EQ(form.TitleLabel->width(), 40);
  ASSERT_TRUE(GoTo(form, "A2"));
  // The editors are of different widget classes, so the list names their common base to hold them
  // together.
  for (QWidget* editor : std::initializer_list<QWidget*>{form.DataFieldDBEdit, form.MaskDBEdit,
                                                         form.CaptionDBEdit, form.AutoStretchDBCBox})
    EXPECT_FALSE(editor->isEnabled()) << editor->objectName().toStdString();
  // A2 also stores a width of 40 but has AutoSize "T", so the stored number must not be used.
  EXPECT_NE(form.TitleLabel->width(), 40) << "sized by its content";
}

TEST_F(UpdateReportSpecFrmTest, TheFontDialogPutsTheRowIntoEditingEvenWhenCancelled) {
  TUpdateReportSpecFrm form;
  ASSERT_TRUE(form.Reports().Locate("FormName", {Variant("RepA")}));
  ASSERT_TRUE(GoTo(form, "A1"));
  // Stands in for the font dialog, so that no window opens; false means cancelled.
  form.ChooseFont = [](QFont&, QColor&) { return false; };
  form.SetFontSBtnClick();
  // The row goes into editing before the answer of the dialog is known. A cancelled dialog
  // therefore leaves it in that state, with its values unchanged.
  EXPECT_EQ(form.Components().State(), DataSetState::Edit);
  EXPECT_EQ(form.Components().FieldByName("FontName").AsString(), "Serif");
  form.ChooseFont = [](QFont& font, QColor& colour) {
    // The chosen font and colour go back through the references, and the result true tells the
    // form to take them over.
    font = QFont(QStringLiteral("Monospace"), 14);
    font.setBold(true);
    colour = QColor(0, 0, 255);
    return true;
  };
  form.SetFontSBtnClick();
  // The click only fills the fields of the row being edited; this call writes them to the
  // database.
  ASSERT_TRUE(form.PostPending());
  Table stored(kReportLayoutTable);
  stored.Open();
  // Component names are looked up together with the report, since the two fields make up the
  // search key here.
  ASSERT_TRUE(stored.Locate("FormName;ComponentName", {Variant("RepA"), Variant("A1")}));
  EXPECT_EQ(stored.FieldByName("FontName").AsString(), "Monospace");
  EXPECT_EQ(stored.FieldByName("FontSize").AsInteger(), 14);
  EXPECT_EQ(stored.FieldByName("Bold").AsString(), "T");
  EXPECT_EQ(stored.FieldByName("Italic").AsString(), "F");
  // The colour is stored with red in the lowest byte and blue in the highest, so pure blue (0, 0,
  // 255) becomes 0xFF0000.
  EXPECT_EQ(stored.FieldByName("FontColor").AsInteger(), 0xFF0000);
}

TEST_F(UpdateReportSpecFrmTest, DeletingAReportRemovesOnlyItsRowsWithoutAsking) {
  TUpdateReportSpecFrm form;
  ASSERT_TRUE(form.Reports().Locate("FormName", {Variant("RepA")}));
  auto* deleteButton = form.findChild<QToolButton*>("DeleteBtn");
  // The button is found by its object name, so a renamed one ends the test here and not with a
  // null pointer in the click.
  ASSERT_NE(deleteButton, nullptr);
  deleteButton->click();
  // The delete runs at once, without a question or a notice.
  EXPECT_TRUE(ui->Messages().empty());
  // Both components of the selected report are gone, not just the current one.
  EXPECT_EQ(RowsOf("RepA"), 0);
  EXPECT_EQ(RowsOf("RepB"), 1);
  // The list of reports has been read again as well and shows the remaining report.
  EXPECT_EQ(form.Reports().RecordCount(), 1);
}

}  // namespace
}  // namespace vyr::test
