// The cross-form copy window: opened from the data-file maintenance window
// by a supervisor, its mapping grid kept in the table and its copy run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "common/OpenDialog.h"
#include "filemgr/tools/CrossFormFixture.h"
#include "filemgr/tools/ui/DataToolFrm.h"
#include "filemgr/tools/ui/DataToolProFrm.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

class DataToolProFrmTest : public test::CrossFormTest {
 protected:
  void TearDown() override {
    InstallOpenDialog(nullptr);
    CrossFormTest::TearDown();
  }
  static QString Cell(const QTableWidget* grid, int row, int column) {
    return grid->item(row, column)->text();
  }
};

TEST_F(DataToolProFrmTest, TheAdvancedButtonOpensTheWindowForSupervisorsOnly) {
  Global.Supervisor = false;
  {
    TDataToolFrm tool;
    EXPECT_TRUE(tool.AdvanceBitBtn->isHidden());
  }
  Global.Supervisor = true;
  TDataToolFrm tool;
  EXPECT_FALSE(tool.AdvanceBitBtn->isHidden());
  ASSERT_TRUE(tool.AdvanceBitBtn->isEnabled());
  QString opened;
  QTimer::singleShot(0, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      opened = dialog->objectName();
      dialog->close();
    }
  });
  tool.AdvanceBitBtn->click();
  EXPECT_EQ(opened, "TDataToolProFrm");
}

TEST_F(DataToolProFrmTest, ASourceFormFillsAnEmptyMappingAndTheGridEditsTheTable) {
  Map("E", "I", 1, 1);
  TDataToolProFrm form;
  EXPECT_EQ(form.DataToolDBGrid->rowCount(), 0);
  form.SrcTableEdit->setText(QtFromBig5(oldForm));
  form.SrcTableEditExit();
  QTableWidget* grid = form.DataToolDBGrid;
  ASSERT_EQ(grid->rowCount(), 6);
  EXPECT_EQ(Cell(grid, 4, 0), "I");
  EXPECT_EQ(Cell(grid, 4, 2), "QTY");
  EXPECT_EQ(Mapping("E"), (std::vector<std::string>{"I1>1"}));

  // A changed target is written at once; one that repeats a row is refused
  // and goes back.
  grid->item(4, 3)->setText("2");
  EXPECT_EQ(Mapping("I")[4], "I3>2");
  grid->item(4, 3)->setText("3");
  grid->item(4, 1)->setText("2");
  grid->item(4, 3)->setText("2");
  EXPECT_EQ(ui->Messages().back().Text, "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。");
  EXPECT_EQ(Cell(grid, 4, 3), "3");
  EXPECT_EQ(Mapping("I").size(), 6u);

  // Reading the form again asks first, since the type has rows now.
  ui->Answer(mrNo);
  form.ReadSrcSBtnClick();
  EXPECT_EQ(Mapping("I")[4], "I2>3");
  form.InsertRowClick();
  const int added = grid->rowCount() - 1;
  grid->item(added, 0)->setText("p");
  grid->item(added, 1)->setText("1");
  EXPECT_EQ(Mapping("I").size(), 6u);
  grid->item(added, 3)->setText("2");
  EXPECT_EQ(Mapping("I").back(), "P1>2");
  grid->setCurrentCell(added, 0);
  ui->Answer(mrYes);
  form.DeleteRowClick();
  EXPECT_EQ(Mapping("I").size(), 6u);

  // The copy of a chosen file into the target folder.
  InstallOpenDialog([this](const OpenDialogRequest&) { return OpenDialogAnswer(oldFile, 1, {oldFile}); });
  form.AddSBtnClick();
  ASSERT_EQ(form.DBDDataLBox->count(), 1);
  form.ObjDirEdit->setText(QtFromBig5(target));
  form.OKBtnClick();
  EXPECT_TRUE(LocalFileExists(target + "OldFile.DBD"));
  EXPECT_TRUE(form.OKBtn->isEnabled());
}

}  // namespace
}  // namespace vyr
