#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/printing/render/PrinterDevice.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/printing/PrintClasses.h"
#include "print/printing/ui/AdvancePrintDialogFrm.h"
#include "print/printing/ui/PrintDlgForm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Each case starts with the printer that a machine without printers gives
// (jobs go nowhere) and puts back what it found.
class PrintDlgFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    found_ = CurrentPrinterChoice(ProgramPrinter());
    ChoosePrinter({});
  }
  void TearDown() override {
    InstallSaveDialog(nullptr);
    ChoosePrinter(found_);
    ProgramTest::TearDown();
  }
  QString PdfFile(const char* name) const { return QString::fromStdString(Big5ToUtf8(Folder())) + name; }

 private:
  PrinterChoice found_;
};

TEST_F(PrintDlgFormTest, ThisPageOnlyInAPreviewAndTheEditsAreClamped) {
  ChoosePrinter({{}, PdfFile("pages.pdf")});
  TPrintDlgForm withoutPreview(nullptr, 4, 2, false, true);
  EXPECT_FALSE(withoutPreview.findChild<QRadioButton*>("PrtCurRBtn")->isEnabled());
  EXPECT_TRUE(withoutPreview.findChild<QCheckBox*>("WinWaitCBox")->isChecked());

  TPrintDlgForm dialog(nullptr, 4, 2, true, false);
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("PrtCurRBtn")->isEnabled());
  dialog.findChild<QRadioButton*>("PrtRangeRBtn")->click();
  auto* first = dialog.findChild<QLineEdit*>("StartPageEdit");
  auto* last = dialog.findChild<QLineEdit*>("EndPageEdit");
  auto* copies = dialog.findChild<QLineEdit*>("CopiesEdit");
  // The last page 3 first: a first page of 5 becomes 3; a last page of 7
  // becomes 4; copies 150 become 99.
  last->setText(QStringLiteral("3"));
  emit last->editingFinished();
  first->setText(QStringLiteral("5"));
  emit first->editingFinished();
  EXPECT_EQ(first->text(), QStringLiteral("3"));
  copies->setText(QStringLiteral("150"));
  emit copies->editingFinished();
  EXPECT_EQ(copies->text(), QStringLiteral("99"));
  dialog.findChild<QCheckBox*>("OrderPageCBox")->setChecked(false);
  dialog.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FirstPage, 3);
  EXPECT_EQ(dialog.LastPage, 3);
  EXPECT_EQ(dialog.Copies, 99);
  EXPECT_FALSE(dialog.Collate);
  last->setText(QStringLiteral("7"));
  emit last->editingFinished();
  EXPECT_EQ(last->text(), QStringLiteral("4"));

  // The up-downs step within the page count and the last page, and the
  // copies from 1 to 99.
  TPrintDlgForm stepped(nullptr, 4, 2, true, false);
  stepped.findChild<QRadioButton*>("PrtRangeRBtn")->click();
  auto* firstUpDown = stepped.findChild<QSpinBox*>("SUpDown");
  auto* lastUpDown = stepped.findChild<QSpinBox*>("EUpDown");
  auto* copiesUpDown = stepped.findChild<QSpinBox*>("CopiesUpDown");
  ASSERT_TRUE(firstUpDown && lastUpDown && copiesUpDown);
  EXPECT_EQ(lastUpDown->value(), 4);
  lastUpDown->stepDown();
  for (int i = 0; i < 5; ++i) firstUpDown->stepUp();
  copiesUpDown->stepUp();
  EXPECT_EQ(stepped.findChild<QLineEdit*>("StartPageEdit")->text(), QStringLiteral("3"));
  stepped.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(stepped.FirstPage, 3);
  EXPECT_EQ(stepped.LastPage, 3);
  EXPECT_EQ(stepped.Copies, 2);

  TPrintDlgForm current(nullptr, 4, 2, true, false);
  current.findChild<QRadioButton*>("PrtCurRBtn")->click();
  current.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(current.FirstPage, 2);
  EXPECT_EQ(current.LastPage, 2);
}

// The printer box shows where the job goes: without a printer it offers the
// PDF file first, and choosing it asks for the file in the program's save
// dialog (the name proposed by the caller, ".PDF" added to a bare name; a
// cancelled question keeps what was chosen); the PDF file chosen under 內容
// is shown too (also after the printer is made afresh); Cancel goes back
// to what the box showed at first.
TEST_F(PrintDlgFormTest, ThePrinterBoxShowsWhereTheJobGoes) {
  const PrinterChoice before = CurrentPrinterChoice(ProgramPrinter());
  TPrintDlgForm dialog(nullptr, 2, 1, true, false);
  dialog.ProposePdfFile(Folder() + "A1150001.PDF");
  dialog.show();
  auto* box = dialog.findChild<QComboBox*>("PrintCBox");
  const int askPdf = box->findText(QStringLiteral("列印到 PDF 檔案..."));
  ASSERT_GE(askPdf, 0);
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    EXPECT_EQ(askPdf, 0);
    EXPECT_EQ(box->currentIndex(), askPdf);
  }

  std::vector<SaveDialogRequest> asked;
  std::string answer = Folder() + "printed";
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    asked.push_back(request);
    return answer;
  });
  const auto choose = [box](int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  };
  choose(askPdf);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].InitialFolder + asked[0].FileName, Folder() + "A1150001.PDF");
  const QString printed = PdfFile("printed.PDF");
  EXPECT_EQ(box->currentText(), QStringLiteral("PDF 檔案：") + printed);
  EXPECT_EQ(ProgramPrinter().outputFileName(), printed);
  answer.clear();
  choose(box->findText(QStringLiteral("列印到 PDF 檔案...")));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(box->currentText(), QStringLiteral("PDF 檔案：") + printed);

  const QString file = PdfFile("A1150001.pdf");
  bool answered = false;
  QTimer::singleShot(0, [&] {
    auto* setup = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(setup, nullptr);
    auto* printers = setup->findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
    setup->findChild<QLineEdit*>("filename")->setText(file);
    answered = true;
    setup->accept();
  });
  QTest::mouseClick(dialog.findChild<QPushButton*>("PrtDetailBtn"), Qt::LeftButton);
  ASSERT_TRUE(answered);
  EXPECT_EQ(box->currentText(), QStringLiteral("PDF 檔案：") + file);
  EXPECT_EQ(ProgramPrinter().outputFileName(), file);
  ResetPrinterDevice();
  EXPECT_EQ(CurrentPrinterChoice(ProgramPrinter()), (PrinterChoice{{}, file}));

  dialog.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_EQ(CurrentPrinterChoice(ProgramPrinter()), before);
}

// A job with nowhere to go asks for the PDF file when 列印 is pressed: a
// cancelled question leaves the dialog open.
TEST_F(PrintDlgFormTest, PrintWithNowhereToGoAsksForThePdfFile) {
  if (!PrinterChoiceText(CurrentPrinterChoice(ProgramPrinter())).isEmpty())
    GTEST_SKIP() << "this machine has a printer";
  TPrintDlgForm dialog(nullptr, 2, 1, true, false);
  std::string answer;
  int asked = 0;
  InstallSaveDialog([&](const SaveDialogRequest&) {
    ++asked;
    return answer;
  });
  dialog.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(asked, 1);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  answer = Folder() + "form.pdf";
  dialog.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(CurrentPrinterChoice(ProgramPrinter()), (PrinterChoice{{}, PdfFile("form.pdf")}));
}

// While the jobs go to a PDF file, each print goes to a file of its own
// name in that file's folder; a printer stays as it is. A PDF that exists is
// replaced only after a Yes to a question naming it (No keeps the dialog
// open); a file the save dialog named was asked about there, but one that
// takes ".PDF" after it was not.
TEST_F(PrintDlgFormTest, EachPrintProposesItsOwnPdfAndAnExistingOneIsReplacedOnlyAfterAYes) {
  const std::string pdfs = Folder() + "pdfs/";
  std::filesystem::create_directories(ToFsPath(pdfs));
  ChoosePrinter({{}, PdfFile("pdfs/A1150001.PDF")});
  TPrintDlgForm dialog(nullptr, 2, 1, true, false);
  dialog.ProposePdfFile(Folder() + "E1150001.PDF");
  EXPECT_EQ(dialog.findChild<QComboBox*>("PrintCBox")->currentText(),
            QStringLiteral("PDF 檔案：") + PdfFile("pdfs/E1150001.PDF"));
  EXPECT_EQ(CurrentPrinterChoice(ProgramPrinter()), (PrinterChoice{{}, PdfFile("pdfs/E1150001.PDF")}));
  ChoosePrinter({QStringLiteral("Office"), {}});
  TPrintDlgForm onPrinter(nullptr, 2, 1, true, false);
  onPrinter.ProposePdfFile(Folder() + "E1150001.PDF");
  EXPECT_EQ(CurrentPrinterChoice(ProgramPrinter()).PdfFile, QString());

  const std::string old = WriteFile("pdfs/E1150001.PDF", "old");
  ChoosePrinter({{}, PdfFile("pdfs/E1150001.PDF")});
  const auto print = [](TPrintDlgForm& form) {
    form.findChild<QPushButton*>("PrintBtn")->click();
    return form.result() == QDialog::Accepted;
  };
  ui->Answer(mrNo);
  EXPECT_FALSE(print(dialog));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "PDF 檔 [" + Big5ToUtf8(old) + "] 已存在，要覆蓋嗎 ?");
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbNo);
  ui->Answer(mrYes);
  EXPECT_TRUE(print(dialog));
  EXPECT_EQ(ui->Texts().size(), 2u);

  // Named in the save dialog: not asked again; a bare name is.
  std::string answer = old;
  InstallSaveDialog([&](const SaveDialogRequest&) { return answer; });
  const auto choosePdf = [](TPrintDlgForm& form) {
    auto* box = form.findChild<QComboBox*>("PrintCBox");
    const int askPdf = box->findText(QStringLiteral("列印到 PDF 檔案..."));
    box->setCurrentIndex(askPdf);
    emit box->activated(askPdf);
  };
  TPrintDlgForm named(nullptr, 2, 1, true, false);
  choosePdf(named);
  EXPECT_TRUE(print(named));
  EXPECT_EQ(ui->Texts().size(), 2u);
  answer = pdfs + "E1150001";
  TPrintDlgForm bare(nullptr, 2, 1, true, false);
  choosePdf(bare);
  ui->Answer(mrNo);
  EXPECT_FALSE(print(bare));
  EXPECT_EQ(ui->Texts().size(), 3u);
  std::ifstream kept(ToFsPath(old), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
}

TEST_F(PrintDlgFormTest, TheAdvancedDialogKeepsSevenClassesAndNeedsAFirstPagePrinter) {
  Global.WindowsPath = Folder();
  const std::string ini = WriteFile("VYR.INI", "[Printer]\r\nClassName2=Invoices\r\nWinWait2B=Yes\r\n");
  TAdvancePrintDialogFrm dialog(nullptr, 3, 1, true);
  auto* tabs = dialog.findChild<QTabWidget*>("PrinterPageControl");
  ASSERT_EQ(tabs->count(), 7);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Invoices"));
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("未定義"));
  EXPECT_EQ(dialog.findChild<QComboBox*>("WinWait2BCBox")->currentText(), QStringLiteral("是"));
  // No first-page printer: the dialog stays.
  tabs->setCurrentIndex(1);
  dialog.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"首頁印表機沒有選擇 !"});
  // Saving writes all seven classes.
  dialog.findChild<QLineEdit*>("KindName7Edit")->setText(QStringLiteral("Fax"));
  dialog.findChild<QPushButton*>("SaveBitBtn")->click();
  const PrintClasses saved = LoadPrintClasses(IniFile(ini));
  EXPECT_EQ(saved[6].Name, "Fax");
  EXPECT_EQ(saved[1].Name, "Invoices");
  EXPECT_TRUE(saved[1].B.Pause);
  EXPECT_FALSE(dialog.findChild<QCheckBox*>("WinWaitCBox")->isVisibleTo(&dialog));
}

// Each side's "內容" opens the printer's own dialog with the side's
// orientation; what it is left with on OK comes back into the side.
TEST_F(PrintDlgFormTest, ASidesPrinterDialogTakesAndGivesBackItsSettings) {
  Global.WindowsPath = Folder();
  WriteFile("VYR.INI", "[Printer]\r\nOrientation2B=No\r\n");
  TAdvancePrintDialogFrm dialog(nullptr, 3, 1, true);
  for (int k = 1; k <= 7; ++k)
    for (const char side : {'A', 'B'})
      EXPECT_NE(
          dialog.findChild<QPushButton*>(QStringLiteral("PrinterDetail%1%2Btn").arg(k).arg(QChar(side))),
          nullptr);
  bool landscape = false;
  QTimer::singleShot(0, [&landscape] {
    auto* setup = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(setup, nullptr);
    landscape = setup->printer()->pageLayout().orientation() == QPageLayout::Landscape;
    setup->printer()->setPageOrientation(QPageLayout::Portrait);
    setup->accept();
  });
  dialog.findChild<QPushButton*>("PrinterDetail2BBtn")->click();
  EXPECT_TRUE(landscape);
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("Portrait2BRBtn")->isChecked());
}

}  // namespace
}  // namespace vyr
