// The file-list tool windows opened from the file manager: they list the
// manager's rows through its filter and work on the chosen ones, or on all
// listed rows when the user says so.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/tools/ui/AdvanceSetOKDateFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"

namespace vyr {
namespace {

class FileListToolFormsTest : public test::FileMgrWindowTest {
 protected:
  int ClosedRows() {
    Query rows;
    rows.SetSQL("Select Count(*) as `N` From `FileMgr` Where `OKDate` is not Null");
    rows.Open();
    return static_cast<int>(rows.FieldByName("N").AsInteger());
  }
};

TEST_F(FileListToolFormsTest, ClosingDatesGoToTheChosenRowsOrToEveryListedRowOnYes) {
  TFileMgrQueryFrm manager(0);
  manager.show();
  // The tool lists what the manager's filter lists.
  manager.findChild<QLineEdit*>("FileFromEdit")->setText("B");
  TAdvanceSetOKDateFrm form(&manager);
  form.CopyExtraFilterFrom(manager);
  form.show();
  EXPECT_EQ(form.RowCount(), 2);
  EXPECT_EQ(form.OKDateEdit->text().isEmpty(), false);
  EXPECT_TRUE(form.SetOKDateRBox->isChecked());

  ui->Answer(mrNo);
  form.OKSBtnClick();
  EXPECT_EQ(ClosedRows(), 0);
  ui->Answer(mrYes);
  form.OKSBtnClick();
  EXPECT_EQ(ClosedRows(), 2);

  // An unreadable date switches to clearing; clearing the chosen row only.
  form.OKDateEdit->setText("");
  form.OKDateEditExit();
  EXPECT_TRUE(form.ClearOKDateRBox->isChecked());
  form.Rows().First();
  form.Grid()->SelectCurrentRow();
  form.OKSBtnClick();
  EXPECT_EQ(ClosedRows(), 1);
}

TEST_F(FileListToolFormsTest, TheManagersEntriesOpenTheToolWindows) {
  TFileMgrQueryFrm manager(0);
  manager.show();
  for (const char* name : {"MultiOKDateItem", "MergeFileItem", "ChangeFilePathItem"}) {
    QAction* entry = manager.findChild<QAction*>(name);
    ASSERT_NE(entry, nullptr) << name;
    std::string opened;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      opened = dialog->objectName().toStdString();
      qobject_cast<QDialog*>(dialog)->reject();
    });
    entry->trigger();
    EXPECT_NE(opened, "") << name;
  }
}

}  // namespace
}  // namespace vyr
