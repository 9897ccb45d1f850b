// The tree editor of XML conversion tables: an element edited through the
// node editor and saved, a deletion that asks before leaving unsaved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "exchange/import/ui/DTXTreeForm.h"
#include "exchange/import/ui/XMLEditForm.h"
#include "platform/report/render/FontAliases.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Must be called before the form is opened: opening it blocks, and the queued lambda then runs in
// the form's event loop with the form as the active modal window. The lambda keeps its own copy of
// drive, as the caller's may be gone by then. Calls can be nested, one modal form opening another.
template <class Form>
void OnModal(const std::function<void(Form&)>& drive) {
  QTimer::singleShot(0, [drive] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    drive(*form);
  });
}

class DTXTreeFormTest : public test::ProgramTest {
 protected:
  // One root, Order, with the children A and B, below a comment that holds the table's type line.
  // The tests compare against this text.
  std::string Table() {
    return WriteFile("T.DTX",
                     "<!--\r\n::Type::V\r\n-->\r\n<Order>\r\n<A>E1,L</A>\r\n<B>E2,L</B>\r\n</Order>\r\n");
  }
  // Child 0 is A and child 1 is B, both under the single root.
  static QTreeWidgetItem* Item(TDTXTreeForm& form, int child) {
    return form.findChild<QTreeWidget*>("DTXOutline")->topLevelItem(0)->child(child);
  }
};

TEST_F(DTXTreeFormTest, AnElementEditedInTheNodeEditorIsSavedUnderTheChosenName) {
  const std::string table = Table();
  const std::string target = Folder() + "NEW.DTX";
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    EXPECT_EQ(request.Title, "儲存DTX結構樹"_b5);
    EXPECT_EQ(request.FileName, "T.DTX");
    // A name typed without an extension is saved as a conversion table.
    return Folder() + "NEW";
  });
  OnModal<TDTXTreeForm>([](TDTXTreeForm& form) {
    form.findChild<QTreeWidget*>("DTXOutline")->setCurrentItem(Item(form, 0));
    // Queued from inside the first form, just before EditIndexClick opens the node editor on top
    // of it.
    OnModal<TXMLEditForm>([](TXMLEditForm& editor) {
      EXPECT_EQ(Big5FromQt(editor.findChild<QLineEdit*>("EditDTX")->text()), "<A>E1,L");
      // The node is edited without its closing tag and with a plain ampersand. On saving, the tag
      // is closed and R&D becomes R&amp;D, so the file stays valid XML.
      editor.findChild<QLineEdit*>("EditDTX")->setText(QString::fromUtf8("<A>E1,L,,R&D"));
      editor.findChild<QPushButton*>("OKBitBtn")->click();
    });
    form.EditIndexClick();
    EXPECT_TRUE(form.Modified);
    form.findChild<QToolButton*>("SaveSBtn")->click();
  });
  EXPECT_TRUE(EditDTXTree(table));
  InstallSaveDialog(nullptr);
  std::string saved;
  ASSERT_TRUE(ReadWholeFile(target, saved));
  // The head comment is kept as it was, while the elements are written anew with an indent of
  // eight spaces.
  EXPECT_EQ(saved,
            "<!--\r\n::Type::V\r\n-->\r\n<Order>\r\n        <A>E1,L,,R&amp;D</A>\r\n        <B>E2,L</B>\r\n"
            "</Order>\r\n");
}

TEST_F(DTXTreeFormTest, LeavingAfterADeletionAsksAndNoLeavesTheFileAsItWas) {
  const std::string table = Table();
  std::string before;
  ReadWholeFile(table, before);
  OnModal<TDTXTreeForm>([this](TDTXTreeForm& form) {
    form.findChild<QTreeWidget*>("DTXOutline")->setCurrentItem(Item(form, 1));
    // Each answer is set before the question it is meant for: OK confirms the deletion, Cancel on
    // leaving stays in the editor, and No leaves without saving.
    ui->Answer(mrOk);
    form.DeleteIndexClick();
    EXPECT_EQ(ui->Texts().back(), "確定要刪除 <B>E2,L 的資料？");
    ui->Answer(mrCancel);  // back to the editor
    form.findChild<QToolButton*>("ExitSBtn")->click();
    EXPECT_TRUE(form.isVisible());
    ui->Answer(mrNo);  // leave without saving
    form.ExitSBtnClick();
  });
  // False tells the caller that nothing was saved, and the file is then compared byte for byte.
  EXPECT_FALSE(EditDTXTree(table));
  std::string after;
  ReadWholeFile(table, after);
  EXPECT_EQ(after, before);
}

TEST_F(DTXTreeFormTest, TheOutlineTakesTheProgramsWindowColour) {
  Global.SysBackColor = 0x0080C0FF;
  TDTXTreeForm form;
  // The expected colour goes through the same conversion as the form's, so the test does not
  // depend on the byte order of the number.
  EXPECT_EQ(form.findChild<QTreeWidget*>("DTXOutline")->palette().color(QPalette::Base),
            ReportQColor(Global.SysBackColor));
}

}  // namespace
}  // namespace vyr
