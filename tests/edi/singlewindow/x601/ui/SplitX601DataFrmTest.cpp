/*
 * Drives the split window through its handlers and named widgets, with no user present.
 * FormActivate comes first: it looks the source up, asks to register an unknown one and fills the
 * grids, and the buttons follow from whether a source was found. What is done in the window is
 * then checked in the tables and stored files, not just on screen. Answers are queued before the
 * handler that asks.
 */
#include "edi/singlewindow/x601/ui/SplitX601DataFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "common/Global.h"
#include "common/forms/ColorShades.h"
#include "edi/singlewindow/x601/X601SplitFixture.h"
#include "platform/text/render/QtText.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr::test {
namespace {

class SplitX601DataFrmTest : public X601SplitFixture {
 protected:
  // Widgets are found by object name and type, so renaming a control in the form breaks these
  // tests; the name that was not found is reported.
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // BatchPrint is left unset, which keeps PrintBtn off until a test supplies it.
  X601SplitCaller Caller() {
    X601SplitCaller caller;
    caller.Folder = data;
    caller.Name = "SRC";
    return caller;
  }
};

TEST_F(SplitX601DataFrmTest, AnUnknownSourceIsAddedAndItsItemsListed) {
  StoreSource();
  TSplitX601DataFrm form(Caller());
  ui->Answer(mrYes);  // add the source
  ui->Answer(mrYes);  // number the documents
  form.FormActivate();
  ASSERT_TRUE(form.HasSource());
  QTableWidget* grid = Child<QTableWidget>(form, "X601Son2DBGrid");
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(2, 1)->text(), "SRC-0005");
  // Without the file manager's batch print nothing prints.
  EXPECT_FALSE(Child<QPushButton>(form, "PrintBtn")->isEnabled());
  // An edited cell is the item row's value; the heading choice the source's.
  grid->item(1, 5)->setText("M99");
  // The edit is in the table at once, without a save step, and touches only the row of item 2.
  EXPECT_EQ(RowValues("MCode"), (std::vector<std::string>{"M01", "M99", "M01"}));
  Child<QComboBox>(form, "BigMarkDBComboBox")->setCurrentIndex(2);
  X601SplitSource source;
  ASSERT_TRUE(FindX601Source(data, "SRC", source));
  // The source is read afresh from the table, so this shows that the choice was stored and not
  // merely displayed.
  EXPECT_EQ(source.BigMark, "每項"_b5);

  // The window fits a screen of 1024 pixels; the selected rows take the
  // shaded panel colour again once the split is over.
  EXPECT_LE(form.width(), 1024);
  form.DoBtnClick();
  EXPECT_EQ(
      grid->palette().color(QPalette::Highlight),
      QtColor(static_cast<std::int32_t>(ShadeColor(static_cast<std::uint32_t>(Global.SysPanelColor), 40))));
  // The edited code goes into the header of that item's file. The heading choice shows in the
  // body: item 2 has no heading of its own and takes HEAD-A.
  EXPECT_EQ(FileAt(data + "SRC-0002.DBD").Entry[13033], "M99");
  EXPECT_EQ(BodyText(data + "SRC-0002.DBD"), "B:HEAD-A|1:PEAR");
  form.LogicalCheckBtnClick();
  // isVisibleTo asks whether the panel would show within the form, so the form itself need not be
  // on screen.
  EXPECT_TRUE(Child<QWidget>(form, "ResultPanel")->isVisibleTo(&form));
  const std::vector<std::string> lines = form.ResultLines();
  ASSERT_GE(lines.size(), 2u);
  // Finding the text at position 0 means the line begins with it; the error and warning counts
  // after it are left open.
  EXPECT_EQ(lines[lines.size() - 2].rfind("檢查了 3 個檔案"_b5, 0), 0u);
  form.CloseBtnClick();
  EXPECT_FALSE(Child<QWidget>(form, "ResultPanel")->isVisibleTo(&form));
}

TEST_F(SplitX601DataFrmTest, ARefusedSourceLeavesTheButtonsOffAndPrintingHandsTheFilesOver) {
  StoreSource();
  std::vector<std::string> printed;
  X601SplitCaller caller = Caller();
  caller.BatchPrint = [&](const std::vector<std::string>& paths) { printed = paths; };
  {
    TSplitX601DataFrm refused(caller);
    ui->Answer(mrNo);
    // With the registration refused both buttons stay off, even though this caller can print.
    refused.FormActivate();
    EXPECT_FALSE(refused.HasSource());
    EXPECT_FALSE(Child<QPushButton>(refused, "DoBtn")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(refused, "PrintBtn")->isEnabled());
  }
  const X601SplitSource source = Register("不管"_b5);
  EXPECT_EQ(SplitX601File(source, {}, {}), 3);
  TSplitX601DataFrm form(caller);
  // The source is registered by now, so activation needs no answer.
  form.FormActivate();
  ASSERT_TRUE(Child<QPushButton>(form, "PrintBtn")->isEnabled());
  form.PrintBtnClick();
  // All three files are handed over in item order, as new rows start out marked for printing.
  EXPECT_EQ(printed,
            (std::vector<std::string>{data + "SRC-0001.DBD", data + "SRC-0002.DBD", data + "SRC-0005.DBD"}));
}

// Ctrl+Del asks first: an item row goes alone, the source takes its item
// rows with it, and the file is offered for registering afresh.
TEST_F(SplitX601DataFrmTest, DeletingAnItemOrTheSourceAsksFirst) {
  StoreSource();
  Register("不管"_b5);
  TSplitX601DataFrm form(Caller());
  form.FormActivate();
  QTableWidget* grid = Child<QTableWidget>(form, "X601Son2DBGrid");
  QTableWidget* sources = Child<QTableWidget>(form, "X601Son1DBGrid");
  ASSERT_EQ(grid->rowCount(), 3);
  ASSERT_EQ(sources->rowCount(), 1);
  EXPECT_EQ(grid->item(1, 0)->toolTip().left(5), QString::fromUtf8("報單項次("));
  struct Case {
    int Answer;
    int RowsAfter;
  };
  // The same row is tried twice: no leaves three rows, yes leaves two. Grid and table are compared
  // each time, so neither can lag behind the other.
  for (const Case c : {Case{mrNo, 3}, Case{mrYes, 2}}) {
    grid->setCurrentCell(1, 0);
    ui->Answer(c.Answer);
    form.DeleteItemClick();
    EXPECT_EQ(grid->rowCount(), c.RowsAfter);
    EXPECT_EQ(RowValues("MCode").size(), static_cast<std::size_t>(c.RowsAfter));
  }
  EXPECT_EQ(ui->Texts().back(), "確定要刪除這筆資料嗎 ?");
  ui->Answer(mrNo);
  form.DeleteSourceClick();
  EXPECT_TRUE(form.HasSource());
  // One click asks twice here, first about deleting and then about registering the file again.
  ui->Answer(mrYes);
  ui->Answer(mrNo);  // not registered afresh
  form.DeleteSourceClick();
  // The latest text is the offer to register, since it comes after the deletion question.
  EXPECT_EQ(ui->Texts().back().rfind("DBD 檔名稱：SRC", 0), 0u);
  EXPECT_FALSE(form.HasSource());
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(sources->rowCount(), 0);
  EXPECT_FALSE(Child<QPushButton>(form, "DoBtn")->isEnabled());
  X601SplitSource gone;
  EXPECT_FALSE(FindX601Source(data, "SRC", gone));
  // No item rows may outlive their source, or a later registration under the same name would meet
  // them.
  EXPECT_TRUE(RowValues("MCode").empty());
}

}  // namespace
}  // namespace vyr::test
