/*
 * Drives the editor of a message's flat file layout through its grid, buttons and delegates. The
 * fixture stores two rows of message 5105A, and a form loads the rows of its MessageCode when
 * shown, so the tests set the code before show(). Edits stay in the grid until PostCurrentRow or
 * closing the form writes them, and a refused row stays there to be corrected. Export, import and
 * printing go through installed dialog functions or a modal preview that a timer reads.
 */
#include "edi/flat/ui/EDIAppFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/files/TextFiles.h"
#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/LayoutEditing.h"
#include "edi/flat/LayoutText.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Starts each test with a record start of 2 bytes at SEQ 10 and a field of 6 bytes at SEQ 20. The
// gaps in SEQ leave room for inserted rows.
class EDIAppFrmTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    CreateMainTable("EDIApp");
    CreateMainTable("EDIMsg");
    for (int seq : {10, 20}) {
      EDIAppRec row = test::Row(seq == 10 ? "X" : "A", seq == 10 ? 2 : 6);
      row.EDINo = "5105A";
      row.RecName = "01";
      row.SEQ = seq;
      row.CName = seq == 10 ? "開頭"_b5 : "欄位"_b5;
      // A null second argument posts a new row; passing the old row, as a later test does,
      // replaces that one.
      PostLayoutRow(row, nullptr);
    }
  }
  // The dialog functions are installed globally and capture the test's form and fixture by
  // reference, so they must be gone before those are reused.
  void TearDown() override {
    InstallSaveDialog(nullptr);
    InstallOpenDialog(nullptr);
    FlatEDITest::TearDown();
  }
};

TEST_F(EDIAppFrmTest, ShowsTheRowsAndInsertsBetweenThem) {
  TEDIAppFrm form;
  form.MessageCode = "5105A";
  form.MessageName = "進口報單"_b5;
  form.show();
  auto* grid = form.findChild<QTableWidget*>("EDIAppGrid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(1, 2)->text(), "3");  // starts after the 2 bytes of the first row
  EXPECT_FALSE(grid->isColumnHidden(14));
  EXPECT_TRUE(form.findChild<QLabel*>("MessageNameLabel")->isVisible());
  grid->setCurrentCell(0, 4);
  form.InsertBtnClick();
  ASSERT_EQ(grid->rowCount(), 3);
  // The row inserted before SEQ 10 gets 5, halfway between 0 and 10, so no stored row needs a new
  // number.
  EXPECT_EQ(grid->item(0, 1)->text(), "5");
  grid->setItem(0, 4, new QTableWidgetItem(QString::fromUtf8("新欄")));
  // Without an attribute the row is refused and stays in the grid.
  EXPECT_FALSE(form.PostCurrentRow());
  EXPECT_EQ(grid->rowCount(), 3);
  grid->setItem(0, 6, new QTableWidgetItem("N"));
  ASSERT_TRUE(form.PostCurrentRow());
  // Rows() now holds the posted row in first place, because 5 sorts before 10 and 20.
  ASSERT_EQ(form.Rows().size(), 3u);
  EXPECT_EQ(form.Rows()[0].SEQ, 5);
  EXPECT_EQ(form.Rows()[0].CName, "新欄"_b5);
}

TEST_F(EDIAppFrmTest, ClosingWritesTheRowBeingEditedOrStaysOpenWhenItIsRefused) {
  TEDIAppFrm form;
  form.MessageCode = "5105A";
  form.show();
  auto* grid = form.findChild<QTableWidget*>("EDIAppGrid");
  grid->setCurrentCell(1, 4);
  grid->item(1, 4)->setText(QString::fromUtf8("改名"));
  // Esc closes the editor like its exit button: the edit is kept.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&form, &esc);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(LoadLayoutRows("5105A")[1].CName, "改名"_b5);

  // The same form is shown again, this time with an inserted row that has no attribute. Closing
  // tries to post it, reports the missing attribute and keeps the window open.
  form.show();
  grid->setCurrentCell(0, 4);
  form.InsertBtnClick();
  grid->setItem(0, 4, new QTableWidgetItem(QString::fromUtf8("新欄")));
  form.close();
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"屬性必須先定義 !"}));
  EXPECT_TRUE(form.isVisible());
  // The refused row never reached the table: it still holds the two rows of the fixture.
  EXPECT_EQ(LoadLayoutRows("5105A").size(), 2u);
}

// SEQ 0 sorts first, so this 4-byte row lies ahead of the fixture's rows.
TEST_F(EDIAppFrmTest, ARowWithoutSequenceShowsNoStartPosition) {
  EDIAppRec row = test::Row("A", 4);
  row.EDINo = "5105A";
  row.RecName = "01";
  row.SEQ = 0;
  row.CName = "無序"_b5;
  PostLayoutRow(row, nullptr);
  TEDIAppFrm form;
  form.MessageCode = "5105A";
  form.show();
  auto* grid = form.findChild<QTableWidget*>("EDIAppGrid");
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_TRUE(grid->item(0, 2)->text().isEmpty());
  // The rows after it still count its length.
  EXPECT_EQ(grid->item(1, 2)->text(), "5");
  // The start is 1 plus the widths before it: 1 + 4 = 5 for the first fixture row, then 5 + 2 = 7
  // for the second.
  EXPECT_EQ(grid->item(2, 2)->text(), "7");
}

TEST_F(EDIAppFrmTest, ShowsCaptionsAndTheLabelsOfTheRowsAttribute) {
  EDIAppRec field = test::Row("A", 6, "", "E", 3, 1, "P", 4, 2);
  field.EDINo = "5105A";
  field.RecName = "01";
  field.SEQ = 20;
  field.CName = "欄位"_b5;
  // Passing the row as its own predecessor replaces the stored field at SEQ 20, which is why the
  // grid below still has two rows.
  ASSERT_EQ(PostLayoutRow(field, &field), LayoutPost::Posted);
  TEDIAppFrm form;
  form.MessageCode = "5105A";
  form.show();
  auto* grid = form.findChild<QTableWidget*>("EDIAppGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(0, 6)->text(), QString::fromUtf8("不重複的記錄開頭"));
  EXPECT_EQ(grid->item(1, 6)->text(), QString::fromUtf8("字串"));
  // Type, attribute and part are stored as short codes, here "E", "A" and "P", and the grid shows
  // a caption for each.
  EXPECT_EQ(grid->item(1, 8)->text(), "<Entry>");
  EXPECT_EQ(grid->item(1, 13)->text(), QString::fromUtf8("部份"));
  auto* minLength = form.findChild<QLabel*>("MinLengthDefault");
  // A record start edits its minimum length in Width and has no line or part.
  grid->setCurrentCell(0, 4);
  EXPECT_TRUE(grid->isColumnHidden(10));
  EXPECT_TRUE(grid->isColumnHidden(13));
  EXPECT_FALSE(grid->isColumnHidden(12));
  EXPECT_EQ(grid->horizontalHeaderItem(12)->text(), QString::fromUtf8("有效訊息長度需大於"));
  EXPECT_FALSE(minLength->isHidden());
  EXPECT_EQ(minLength->text(), QString::fromUtf8("(空白時預設為 24 )"));
  // Headings and hidden columns follow the current row, so moving from the record start to the
  // field brings the line column back and renames column 12.
  grid->setCurrentCell(1, 4);
  EXPECT_FALSE(grid->isColumnHidden(10));
  EXPECT_EQ(grid->horizontalHeaderItem(12)->text(), QString::fromUtf8("擷取的寬度"));
  EXPECT_TRUE(minLength->isHidden());
  // Choosing a caption from the attribute list stores its code and relabels the row.
  QAbstractItemDelegate* delegate = grid->itemDelegateForColumn(6);
  ASSERT_NE(delegate, nullptr);
  const QModelIndex index = grid->model()->index(1, 6);
  // The test owns the editor made by the delegate. Declared after the form, it is destroyed first,
  // while its parent viewport still exists.
  std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), index));
  auto* box = static_cast<QComboBox*>(editor.get());
  delegate->setEditorData(box, index);
  EXPECT_EQ(box->currentText(), QString::fromUtf8("字串"));
  // The entry is found by its code, held as item data, so the test does not depend on the order of
  // the list.
  box->setCurrentIndex(box->findData("f"));
  delegate->setModelData(box, grid->model(), index);
  EXPECT_EQ(grid->item(1, 6)->text(), QString::fromUtf8("同類記錄的順序號碼"));
  EXPECT_EQ(grid->horizontalHeaderItem(9)->text(), QString::fromUtf8("重複限制"));
  // Posting reads the cells back into a record, which is where a caption could be stored by
  // mistake instead of its code.
  ASSERT_TRUE(form.PostCurrentRow());
  ASSERT_EQ(form.Rows().size(), 2u);
  EXPECT_EQ(form.Rows()[1].Attribute, "f");
  // The other coded cells go back as their codes, not their captions.
  EXPECT_EQ(form.Rows()[1].Type, "E");
  EXPECT_EQ(form.Rows()[1].Part, "P");
}

TEST_F(EDIAppFrmTest, ExportsAndImportsTheLayoutText) {
  TEDIAppFrm form;
  form.MessageCode = "5105A";
  form.FlatMode = 0;
  form.show();
  // The name is returned without an extension. The export adds ".TXT", as the import below opens
  // layout.TXT.
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    EXPECT_EQ(request.FileName, "5105A.TXT");
    return Folder() + "layout";
  });
  form.ExportLayoutToText();
  EXPECT_EQ(ui->Texts().back(), "匯出資料完成 !");
  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer{Folder() + "layout.TXT", 1}; });
  form.ImportLayoutFromText();
  EXPECT_EQ(ui->Texts().back(), "匯入資料完成 !");
  EXPECT_TRUE(form.Imported());
  // The imported rows replace those already stored for the message; added to them, they would make
  // four.
  EXPECT_EQ(form.Rows().size(), 2u);
}

TEST_F(EDIAppFrmTest, ALayoutTextOfAnotherMessageShowsTheMessageImported) {
  std::string error;
  // The text is built from the rows of 5105A but headed 5203A, so only the heading can tell the
  // import which message it belongs to.
  ASSERT_TRUE(SaveTextLines(BuildLayoutText("5203A", "出口"_b5, false, LoadLayoutRows("5105A")),
                            Folder() + "export.TXT", error))
      << error;
  TEDIAppFrm form;
  form.MessageCode = "5105A";
  form.MessageName = "進口"_b5;
  form.show();
  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer{Folder() + "export.TXT", 1}; });
  form.ImportLayoutFromText();
  // Not the rows of the message the editor was opened on.
  EXPECT_EQ(form.MessageCode, "5203A");
  // The rows are stored under the code of the text, and the form's rows, code and label all move
  // to it.
  ASSERT_EQ(form.Rows().size(), 2u);
  EXPECT_EQ(form.Rows()[0].EDINo, "5203A");
  EXPECT_EQ(form.findChild<QLabel*>("MessageNameLabel")->text(), QString::fromUtf8("5203A 出口"));
}

TEST_F(EDIAppFrmTest, TheMessageListOpensTheFirstMessage) {
  PutCode("EDIMsg", {{"EDINo", "5105A"}, {"CName", "進口"_b5}, {"Mode", "Z"}, {"Reference", "Z"}});
  TEDIAppFrm form;
  // "All" is not a message code: it makes the form show the message list and replace the code with
  // that of the first entry.
  form.MessageCode = "All";
  form.FlatMode = 1;
  form.show();
  EXPECT_TRUE(form.findChild<QComboBox*>("MessageList")->isVisible());
  EXPECT_EQ(form.MessageCode, "5105A");
  // With FlatMode 1 column 14 is hidden, while the first test, which leaves FlatMode alone, finds
  // it shown.
  EXPECT_TRUE(form.findChild<QTableWidget*>("EDIAppGrid")->isColumnHidden(14));
  EXPECT_EQ(form.Rows().size(), 2u);
}

// The layout's printout ("EDI 信息列印") dates itself as the program shows
// dates, the ROC year first.
TEST_F(EDIAppFrmTest, ThePrintoutIsDatedInTheDisplayForm) {
  TEDIAppFrm form;
  form.MessageCode = "5105A";
  form.MessageName = "進口報單"_b5;
  form.show();
  std::vector<std::string> texts;
  // The print button blocks in the modal preview, so the timer is set before the click. It
  // collects the text items of the pages and closes the preview.
  QTimer::singleShot(0, [&texts] {
    auto* preview = qobject_cast<ReportPreviewFrm*>(QApplication::activeModalWidget());
    if (!preview) return;
    for (const ReportPage& page : preview->Document().Pages)
      for (const PageItem& item : page.Items)
        if (item.Kind == PageItemKind::Text) texts.push_back(Big5ToUtf8(item.Text));
    preview->close();
  });
  form.findChild<QPushButton*>("PrintBtn")->click();
  ASSERT_FALSE(texts.empty()) << "no preview";
  // The ROC year is the Gregorian year less 1911, so 2026 is printed as 115.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "日期：115/12/13"), texts.end());
}

}  // namespace
}  // namespace vyr
