// The advanced data-copy window offscreen over the starter form's work
// tables, copying within the open data file.
#include "editors/bodytools/ui/AdvanceDataCopyFrm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <filesystem>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class AdvanceDataCopyFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    Global.WorkSourcePath = Folder() + "source/";
    std::filesystem::create_directories(ToFsPath(Global.WorkSourcePath));
    test::AddStarterItems({"1", "", "2"}, "BOLT");
  }
  static int ItemRows() {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    return item.RecordCount();
  }
};

TEST_F(AdvanceDataCopyFrmTest, ACopiedItemShowsAndCancelPutsTheItemsBack) {
  AdvanceDataCopyDialog dialog;
  TAdvanceDataCopyFrm form(dialog);
  ASSERT_TRUE(form.Opened());
  EXPECT_FALSE(form.findChild<QPushButton*>("EntrySBtn")->isVisibleTo(&form));
  auto* source = form.findChild<QTableWidget*>("SrcDBGrid");
  auto* target = form.findChild<QTableWidget*>("ObjDBGrid");
  ASSERT_EQ(source->rowCount(), 3);

  form.OneSelectionSBtnClick();
  EXPECT_EQ(ui->Texts().back(), "請先選擇要傳的資料。");

  // The first item, with its second row.
  source->selectRow(0);
  form.findChild<QPushButton*>("OneSelectionSBtn")->click();
  EXPECT_EQ(target->rowCount(), 5);
  EXPECT_EQ(ItemRows(), 5);

  ui->Answer(mrYes);
  form.findChild<QPushButton*>("CancelSBtn")->click();
  EXPECT_EQ(ui->Texts().back(), "更改了資料但沒有存檔，\r\n確定要取消並離開嗎 ?");
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(ItemRows(), 3);
}

}  // namespace
}  // namespace vyr
