/*
 * Checks the dialog that turns one batch line into ticked devices and back again. A form is made
 * from a line and a function naming the printers; the tests work its widgets by object name,
 * accept with OKBtnClick and read the result from Line. One page panel serves all devices: a
 * device's button opens it, and it has to be confirmed or cancelled before OK is enabled again.
 * Messages to the user gather in ui.
 */
#include "print/dialogs/ui/BatchStrSelectForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class BatchStrSelectFormTest : public test::ProgramTest {
 protected:
  // "HP.Laser" holds a dot, which also separates the parts of a line, so its entry has to be
  // quoted.
  static std::vector<std::string> TwoPrinters() { return {"Office", "HP.Laser"}; }
  template <typename T>
  T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(QString::fromLatin1(name));
    // A function that returns a value cannot use ASSERT_NE, so a missing widget is recorded here
    // under its name.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // All three edits are overwritten, so nothing the panel held before gets into this device's
  // pages.
  void SetPages(TBatchStrSelectForm& form, const char* button, const char* from, const char* to,
                const char* copies) {
    Child<QPushButton>(form, button)->click();
    Child<QLineEdit>(form, "SPageEdit")->setText(QString::fromLatin1(from));
    Child<QLineEdit>(form, "EPageEdit")->setText(QString::fromLatin1(to));
    Child<QLineEdit>(form, "PageCntEdit")->setText(QString::fromLatin1(copies));
    EXPECT_TRUE(form.OKSetPageBitBtnClick());
  }
};

// Two printers ticked, the first with pages 1 to 3, the second with two
// copies; Word ticked by hand; a master form gets its empty sub-form part.
TEST_F(BatchStrSelectFormTest, TickedDevicesMakeTheLine) {
  TBatchStrSelectForm form("INV", TwoPrinters);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("設定表單 INV"));
  Child<QCheckBox>(form, "WinPrinter0CBox")->click();
  Child<QCheckBox>(form, "WinPrinter1CBox")->click();
  EXPECT_TRUE(Child<QPushButton>(form, "SetWinPage1SBtn")->isVisibleTo(&form));
  // Empty values at the end are dropped, giving (1;3); the next call keeps its leading ones to
  // hold the places, giving (;;2).
  SetPages(form, "SetWinPage0SBtn", "1", "3", "");
  SetPages(form, "SetWinPage1SBtn", "", "", "2");
  Child<QCheckBox>(form, "ToWordCBox")->click();
  EXPECT_EQ(Child<QLineEdit>(form, "ToWordEdit")->text(), QStringLiteral("*"));
  // Typing a PDF file name ticks its box.
  QLineEdit* pdf = Child<QLineEdit>(form, "ToPDFEdit");
  QTest::keyClicks(pdf, QStringLiteral("/out/a.b.PDF"));
  EXPECT_TRUE(Child<QCheckBox>(form, "ToPDFCBox")->isChecked());
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The two dots after INV enclose the empty sub-form part. File names are quoted, so the dots in
  // a.b.PDF do not split the line.
  EXPECT_EQ(form.Line, "INV..Office(1;3).\"HP.Laser(;;2)\".WORD(\"*\").PDF(\"/out/a.b.PDF\")");
}

TEST_F(BatchStrSelectFormTest, ALineIsShownAsItsChoices) {
  // "hp.laser" matches the second printer despite its case, and "Gone" matches none.
  TBatchStrSelectForm form("LIB.S1.EPSON(LPT2;1;N).\"hp.laser(2)\".Gone", TwoPrinters);
  form.show();
  EXPECT_TRUE(Child<QCheckBox>(form, "UseEpsonCBox")->isChecked());
  EXPECT_EQ(Child<QComboBox>(form, "EpsonPortCBox")->currentText(), QStringLiteral("LPT2"));
  EXPECT_TRUE(Child<QPushButton>(form, "SetEpsonPageSBtn")->isVisibleTo(&form));
  EXPECT_FALSE(Child<QCheckBox>(form, "WinPrinter0CBox")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(form, "WinPrinter1CBox")->isChecked());
  // Unticking the printer-font printer drops it; the missing printer goes.
  Child<QCheckBox>(form, "UseEpsonCBox")->click();
  form.OKBtnClick();
  // The printer is written back in its listed spelling and keeps its (2).
  EXPECT_EQ(form.Line, "LIB.S1.\"HP.Laser(2)\"");
}

TEST_F(BatchStrSelectFormTest, PagesAndFileNamesAreChecked) {
  TBatchStrSelectForm form("INV", [] { return std::vector<std::string>(); });
  form.show();
  EXPECT_FALSE(Child<QListWidget>(form, "WinCLBox")->isVisibleTo(&form));
  EXPECT_TRUE(Child<QLabel>(form, "NonePrintLB")->isVisibleTo(&form));

  // A page that is no number is refused and the panel stays.
  Child<QCheckBox>(form, "ToTextCBox")->click();
  Child<QPushButton>(form, "SetTextPageSBtn")->click();
  // Text output offers no number of copies.
  EXPECT_FALSE(Child<QLineEdit>(form, "PageCntEdit")->isVisibleTo(&form));
  Child<QLineEdit>(form, "SPageEdit")->setText(QStringLiteral("x"));
  EXPECT_FALSE(form.OKSetPageBitBtnClick());
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"輸入頁數資料不正確！"});
  EXPECT_TRUE(Child<QWidget>(form, "SetPagePanel")->isVisibleTo(&form));
  // OK stays off while the panel is open, so a line cannot be accepted with pages half entered.
  EXPECT_FALSE(Child<QPushButton>(form, "OKBtn")->isEnabled());
  Child<QLineEdit>(form, "SPageEdit")->setText(QStringLiteral("2"));
  // The letter n is accepted as a last page and reaches the line as typed.
  Child<QLineEdit>(form, "EPageEdit")->setText(QStringLiteral("n"));
  EXPECT_TRUE(form.OKSetPageBitBtnClick());
  EXPECT_TRUE(Child<QPushButton>(form, "OKBtn")->isEnabled());

  // The save dialog's second Word type marks the file name.
  form.ChooseFile = [](int, int& variant) {
    variant = 2;
    return std::string("/out/inv.txt");
  };
  form.GetFileNameSBtnClick(kWordOutput);
  // The extension .txt gives way to .DOC, and {2} records the second type.
  EXPECT_EQ(Child<QLineEdit>(form, "ToWordEdit")->text(), QStringLiteral("/out/inv.DOC{2}"));
  form.OKBtnClick();
  // WORD comes before TEXT although TEXT was ticked first: the order of devices is fixed, not that
  // of the clicks. TEXT carries its file name, then pages 2 to n.
  EXPECT_EQ(form.Line, "INV..WORD(\"/out/inv.DOC{2}\").TEXT(\"*\";2;n)");
}

TEST_F(BatchStrSelectFormTest, LeavingAPageEditThatHoldsNoPageSaysSoAndStays) {
  TBatchStrSelectForm form("INV", TwoPrinters);
  form.show();
  form.activateWindow();
  // Focus is only given in an active window, and this test is all about focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  Child<QCheckBox>(form, "ToPDFCBox")->click();
  Child<QPushButton>(form, "SetPDFPageSBtn")->click();
  auto* from = Child<QLineEdit>(form, "SPageEdit");
  ASSERT_TRUE(from->hasFocus());
  // Zero is a number but no page, so it is refused like a letter.
  QTest::keyClicks(from, QStringLiteral("0"));
  QTest::keyClick(from, Qt::Key_Tab);
  // Runs whatever the key press left queued before message and focus are checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"輸入頁數資料不正確！"});
  EXPECT_TRUE(from->hasFocus());

  // "N" passes; cancelling leaves a wrong page without a word.
  from->setText(QStringLiteral("N"));
  QTest::keyClick(from, Qt::Key_Tab);
  QCoreApplication::processEvents();
  // Texts keeps earlier messages, so a count still at 1 means nothing new was said.
  EXPECT_EQ(ui->Texts().size(), 1u);
  auto* to = Child<QLineEdit>(form, "EPageEdit");
  to->setText(QStringLiteral("x"));
  // Moving the focus alone presses nothing, so the cancel handler is called separately below. The
  // wrong x must stay silent at both steps.
  Child<QPushButton>(form, "CancelSetPageBitBtn")->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  form.CancelSetPageBitBtnClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(ui->Texts().size(), 1u);
  EXPECT_FALSE(Child<QWidget>(form, "SetPagePanel")->isVisibleTo(&form));
}

}  // namespace
}  // namespace vyr
