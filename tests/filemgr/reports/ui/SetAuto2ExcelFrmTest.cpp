// The automatic Excel export settings dialog offscreen: settings mode hands
// back its entries unchecked, run mode refuses incomplete entries and
// exports its query through the export window, and the name pattern fills
// the output only when it changed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "filemgr/reports/ui/SetAuto2ExcelFrm.h"
#include "formats/spreadsheet/XlsxWorkbook.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class SetAuto2ExcelFrmTest : public MainDatabaseTest {
 protected:
  // Finds a control by type and object name; a miss is recorded as a failure that names the
  // control.
  template <typename T>
  static T* Control(QWidget& form, const char* name) {
    T* control = form.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
};

TEST_F(SetAuto2ExcelFrmTest, SettingsModeHandsBackWithoutChecks) {
  // False opens the dialog in settings mode; the other two tests pass true for run mode.
  TSetAuto2ExcelFrm form(false);
  Auto2ExcelSettings settings;
  settings.OutputFile = Folder();  // a folder alone: run mode would refuse it
  settings.DataField = "Customer.yyyymm";
  settings.NoTemplate = true;
  settings.DeleteAfter = true;
  form.SetSettings(settings);
  form.show();
  // Working without a template locks the template entry and leaves the heading option open.
  EXPECT_FALSE(Control<QLineEdit>(form, "ExcelTempEdit")->isEnabled());
  EXPECT_TRUE(Control<QCheckBox>(form, "ExcelOutHeadCBox")->isEnabled());
  // The name pattern is hidden although export by field is still off, so settings mode itself
  // hides it.
  EXPECT_TRUE(Control<QLineEdit>(form, "FileSpecEdit")->isHidden());
  // ByField was not set above, so this click turns it on, and the output label must now ask for a
  // folder.
  Control<QCheckBox>(form, "ByFieldCBox")->click();
  EXPECT_EQ(Big5FromQt(Control<QLabel>(form, "OutExcelLabel")->text()), "Excel 匯出資料夾"_b5);
  Control<QPushButton>(form, "OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const Auto2ExcelSettings back = form.Settings();
  EXPECT_EQ(back.OutputFile, Folder());
  EXPECT_EQ(back.DataField, "Customer.yyyymm");
  EXPECT_TRUE(back.ByField && back.NoTemplate && back.DeleteAfter);
  // A bare folder as output was accepted without a message.
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(SetAuto2ExcelFrmTest, RunModeRefusesIncompleteEntriesThenExports) {
  TableDef def;
  def.Name = "XRep";
  def.Field("Customer", FieldKind::String, 20).Field("Times", FieldKind::Integer);
  db->CreateTable(def);
  Table rows("XRep");
  rows.Open();
  rows.Append();
  rows.FieldByName("Customer").SetAsString("C1");
  rows.FieldByName("Times").SetAsInteger(7);
  rows.Post();

  TSetAuto2ExcelFrm form(true);
  // The query's :T is bound to 5, so the row with Times 7 passes the condition and there is
  // something to export.
  std::vector<Param> params{Param("T")};
  params[0].SetAsInteger(5);
  form.SetExcelQuery("", "SELECT * FROM `XRep` WHERE `Times` > :T", params);
  Auto2ExcelSettings settings;
  // No such file is made, so the first click must stop at the template.
  settings.TemplateFile = Folder() + "missing.xlsx";
  settings.SheetName = "S";
  settings.OutputFile = Folder();
  form.SetSettings(settings);
  form.show();
  auto* ok = Control<QPushButton>(form, "OKBtn");
  ok->click();
  // Dropping the template gets the second click past that check, and it then stops at the output,
  // which is only a folder.
  Control<QCheckBox>(form, "UnuseTempXLSCBox")->click();
  ok->click();
  // Rejected is also the result of a dialog nobody has closed yet, so the visible window is what
  // shows that the refusals left it open.
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_TRUE(form.isVisible());
  // One message for each refused click, in the order of the checks.
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"找不到 Excel 樣本檔 !", "沒有設定轉出的 Excel 檔名 !"}));

  // The name is typed with .xls, yet the workbook is looked for below as rep.xlsx.
  Control<QLineEdit>(form, "OutExcelEdit")->setText(QtFromBig5(Folder() + "rep.xls"));
  Control<QCheckBox>(form, "ExcelOutHeadCBox")->click();
  ok->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Still the two earlier messages: the successful run adds none.
  EXPECT_EQ(ui->Texts().size(), 2u);
  spreadsheet::XlsxWorkbook workbook;
  ASSERT_TRUE(workbook.Open(Folder() + "rep.xlsx"));
  // The sheet is called FileXRep, not "S" as in the settings, whose template isn't used.
  EXPECT_EQ(workbook.SheetNames(), std::vector<std::string>{"FileXRep"});
  std::vector<spreadsheet::XlsxRow> sheet;
  ASSERT_TRUE(workbook.ReadSheet(0, sheet));
  // The heading row asked for by the check box, then the single record.
  ASSERT_EQ(sheet.size(), 2u);
  EXPECT_EQ(sheet[0].Cells[0].Text, "Customer");
  EXPECT_EQ(sheet[1].Cells[0].Text, "C1");
}

TEST_F(SetAuto2ExcelFrmTest, OnlyAChangedPatternReplacesTheOutput) {
  TSetAuto2ExcelFrm form(true);
  Auto2ExcelSettings settings;
  settings.FileSpec = Folder() + "Rep.xlsx";
  form.SetSettings(settings);
  form.show();
  auto* output = Control<QLineEdit>(form, "OutExcelEdit");
  auto* pattern = Control<QLineEdit>(form, "FileSpecEdit");
  // Uses the same expansion as the dialog is expected to; the check for an empty result keeps the
  // comparison from passing on two blanks.
  const std::string proposed = ExpandAuto2ExcelPattern(Folder() + "Rep.xlsx");
  ASSERT_FALSE(proposed.empty());
  EXPECT_EQ(Big5FromQt(output->text()), proposed);
  output->setText(QtFromBig5(Folder() + "typed.xlsx"));
  // Leaving the pattern entry is simulated by a direct call. The pattern is still the one already
  // expanded, so the typed name survives.
  form.FileSpecEditExit();
  EXPECT_EQ(Big5FromQt(output->text()), Folder() + "typed.xlsx");
  pattern->setText(QtFromBig5(Folder() + "Other.xlsx"));
  // Now the pattern differs, and its expansion replaces even a name typed by hand.
  form.FileSpecEditExit();
  EXPECT_EQ(Big5FromQt(output->text()), ExpandAuto2ExcelPattern(Folder() + "Other.xlsx"));
  // Export by field takes the pattern entry away in run mode as well.
  Control<QCheckBox>(form, "ByFieldCBox")->click();
  EXPECT_TRUE(pattern->isHidden());
}

}  // namespace
}  // namespace vyr::test
