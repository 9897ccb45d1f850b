// The table-to-workbook window driven by its controls: the switches that
// enable and hide their fields, a wrong table told before anything is
// written, and OK writing one workbook per value of the chosen field.
#include "dbadmin/ui/DBTable2ExcelFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/DbaseFixture.h"
#include "support/FormControls.h"

namespace vyr::test {
namespace {

// The test sets the window's switches and fields as a user would, presses OK once with a table
// that does not exist and once with a real one, and looks at the output folder after each run. The
// same form serves both runs, so the refused run must leave the window open with its other
// settings intact. Type fills the edits by control name.
class DBTable2ExcelFrmTest : public MainDatabaseTest {
 protected:
  static void Type(TDBTable2ExcelFrm& form, const char* edit, const std::string& text) {
    FormControl<QLineEdit>(form, edit)->setText(QtFromBig5(text));
  }
};

TEST_F(DBTable2ExcelFrmTest, TheControlsChooseATableThatGoesToOneWorkbookPerValue) {
  const std::string out = Folder() + "out/";
  std::filesystem::create_directories(ToFsPath(out));
  std::filesystem::create_directories(ToFsPath(Folder() + "legacy/"));
  // Each record starts with its deletion flag, here a blank, followed by the fields at full width:
  // 1 + 6 + 5 = 12 characters.
  WriteFile("legacy/SHIP.DBF", DbfBytes(0x03, {{"PORT", 'C', 6}, {"QTY", 'N', 5}},
                                        {" TPE       1", " KHH       2", " TPE       3"}));
  TDBTable2ExcelFrm form;
  // A child of a hidden window is never visible, so without this call the check of FileSpecEdit
  // would pass for the wrong reason.
  form.show();
  FormControl<QRadioButton>(form, "DatabaseRBtn")->click();
  Type(form, "DatabaseEdit", Folder() + "legacy/");
  Type(form, "TableNameEdit", "none");
  // The box is cleared first so that the click turns it on whatever its starting state was.
  FormControl<QCheckBox>(form, "UnuseTempXLSCBox")->setChecked(false);
  FormControl<QCheckBox>(form, "UnuseTempXLSCBox")->click();
  EXPECT_FALSE(FormControl<QLineEdit>(form, "ExcelTempEdit")->isEnabled())
      << "no template: its fields are off";
  EXPECT_TRUE(FormControl<QCheckBox>(form, "ExcelOutHeadCBox")->isEnabled());
  FormControl<QCheckBox>(form, "ByFieldCBox")->setChecked(false);
  FormControl<QCheckBox>(form, "ByFieldCBox")->click();
  EXPECT_FALSE(FormControl<QLineEdit>(form, "FileSpecEdit")->isVisible()) << "a folder, not a file name";
  Type(form, "DataFieldEdit", "PORT");
  Type(form, "OutExcelEdit", out);

  QTest::mouseClick(FormControl<QPushButton>(form, "OKBtn"), Qt::LeftButton);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts().back(), "資料表 [none] 不存在 !");
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(out)));

  // The lower-case name finds SHIP.DBF.
  Type(form, "TableNameEdit", "ship");
  QTest::mouseClick(FormControl<QPushButton>(form, "OKBtn"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // PORT has two different values in three rows, TPE twice and KHH once, so two workbooks are
  // expected.
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(out + "TPE.xlsx")));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(out + "KHH.xlsx")));
}

}  // namespace
}  // namespace vyr::test
