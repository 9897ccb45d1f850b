// The cross-form copy window: opened from the data-file maintenance window
// by a supervisor, its mapping grid kept in the table and its copy run.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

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

  // An edited row reaches the table when it is posted; cancel puts back
  // what was not posted, and a row that repeats another is refused and
  // keeps the cursor until it is cancelled.
  const auto click = [&form](const char* name) { form.findChild<QToolButton*>(name)->click(); };
  grid->setCurrentCell(4, 3);
  grid->item(4, 3)->setText("2");
  EXPECT_EQ(Mapping("I")[4], "I3>3");
  click("NavPost");
  EXPECT_EQ(Mapping("I")[4], "I3>2");
  grid->item(4, 3)->setText("9");
  click("NavCancel");
  EXPECT_EQ(Cell(grid, 4, 3), "2");
  grid->item(4, 1)->setText("2");
  grid->item(4, 3)->setText("2");
  click("NavNext");
  EXPECT_EQ(ui->Messages().back().Text, "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。");
  EXPECT_EQ(grid->currentRow(), 4);
  click("NavCancel");
  EXPECT_EQ(Cell(grid, 4, 1), "3");
  const std::vector<std::string> posted = Mapping("I");
  ASSERT_EQ(posted.size(), 6u);

  // Reading the form again asks first, since the type has rows now.
  ui->Answer(mrNo);
  form.ReadSrcSBtnClick();
  EXPECT_EQ(Mapping("I"), posted);

  // The type is picked from the header's and the bodies' letters.
  QWidget* picker = grid->itemDelegateForColumn(0)->createEditor(grid->viewport(), QStyleOptionViewItem(),
                                                                 grid->model()->index(0, 0));
  auto* letters = qobject_cast<QComboBox*>(picker);
  ASSERT_NE(letters, nullptr);
  QStringList offered;
  for (int i = 0; i < letters->count(); ++i) offered << letters->itemText(i);
  EXPECT_EQ(offered, (QStringList{"E", "I", "P", "S"}));
  delete picker;

  // A new row is refused while a number is missing and posted when whole.
  click("NavInsert");
  const int added = grid->currentRow();
  grid->item(added, 0)->setText("p");
  grid->item(added, 1)->setText("1");
  click("NavPost");
  EXPECT_EQ(ui->Messages().back().Text, "Field 'ObjNo' must have a value.");
  EXPECT_EQ(Mapping("I").size(), 6u);
  grid->item(added, 3)->setText("2");
  click("NavPost");
  EXPECT_EQ(Mapping("I").back(), "P1>2");
  EXPECT_EQ(Cell(grid, added, 0), "P");
  ui->Answer(mrYes);
  click("NavDelete");
  EXPECT_EQ(Mapping("I").size(), 6u);

  // A pending edit is posted when the window closes.
  grid->setCurrentCell(0, 3);
  const std::string first = Big5FromQt(Cell(grid, 0, 0) + Cell(grid, 0, 1));
  grid->item(0, 3)->setText("7");
  form.reject();
  const std::vector<std::string> closed = Mapping("I");
  EXPECT_NE(std::find(closed.begin(), closed.end(), first + ">7"), closed.end());

  // The copy of a chosen file into the target folder.
  InstallOpenDialog([this](const OpenDialogRequest&) { return OpenDialogAnswer(oldFile, 1, {oldFile}); });
  form.AddSBtnClick();
  ASSERT_EQ(form.DBDDataLBox->count(), 1);
  form.ObjDirEdit->setText(QtFromBig5(target));
  // OK posts the mapping edit in hand before it copies.
  grid->setCurrentCell(0, 3);
  grid->item(0, 3)->setText("8");
  form.OKBtn->click();
  const std::vector<std::string> copied = Mapping("I");
  EXPECT_NE(std::find(copied.begin(), copied.end(), first + ">8"), copied.end());
  EXPECT_TRUE(LocalFileExists(target + "OldFile.DBD"));
  EXPECT_TRUE(form.OKBtn->isEnabled());
}

}  // namespace
}  // namespace vyr
