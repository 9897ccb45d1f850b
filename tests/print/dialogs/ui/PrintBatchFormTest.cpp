// One form printed for several data files through the batch-print dialog,
// into a PDF printer: each data file is its own print job.
#include "print/dialogs/ui/PrintBatchForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QTimer>

#include "common/Global.h"
#include "common/printing/render/PrinterDevice.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/dialogs/ui/FormPickerGrids.h"
#include "print/printing/PrintingHooks.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class PrintBatchFormTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    AddTwoItemForms();
    // Files of five, three and one items, two items a page.
    const std::pair<const char*, int> files[] = {{"one", 5}, {"two", 3}, {"three", 1}};
    for (const auto& [name, items] : files) {
      const std::string set = NewWorkingSet(name);
      for (int i = 1; i <= items; ++i)
        AddItem(set, {std::to_string(i), std::string(name) + std::to_string(i)});
      ASSERT_TRUE(WriteDataFile(set, Folder() + name + ".DBD"));
      paths.push_back(Folder() + name + ".DBD");
    }
    Global.WorkDataXPath = SubFolder("DataX");
    Global.WorkLibraryPath = SubFolder("libwork");
    Global.CanPrint = true;
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Big5ToUtf8(Folder() + "printed.pdf")));
  }
  void TearDown() override {
    ProgramPrinter().setOutputFileName({});
    ProgramPrinter().setOutputFormat(QPrinter::NativeFormat);
    ComposerTest::TearDown();
  }
  std::vector<std::string> paths;
};

TEST_F(PrintBatchFormTest, EachDataFilePrintsAsItsOwnJob) {
  test::ScopedHooks hooks;
  std::vector<std::string> jobs;
  // The after-print step runs once for each job that printed the form whole.
  hooks.Install(&PrintingHooks::SendXmlFileToFtp,
                [&](const std::string&, const std::string& formRef, std::string&) {
                  jobs.push_back(formRef);
                  return false;
                });
  Global.Settings.Texts["AutoSendXMLToFTP"] = "PKG,X.DTX";
  const std::string openWork = Global.WorkDataPath;

  TPrintBatchForm form;
  form.DataFileList = paths;
  form.show();
  auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  grid->setCurrentCell(1, 0);
  EXPECT_EQ(form.Grids().FormReference(), "PKG");
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  form.PrintSBtnClick();
  EXPECT_EQ(jobs, (std::vector<std::string>{"PKG", "PKG", "PKG"}));
  // On a PDF printer each job is a file: the first data file's three pages
  // under the chosen name, the others numbered; the user is told all three.
  EXPECT_EQ(test::PdfPageCount(Folder() + "printed.pdf"), 3);
  EXPECT_EQ(test::PdfPageCount(Folder() + "printed-2.pdf"), 2);
  EXPECT_EQ(test::PdfPageCount(Folder() + "printed-3.pdf"), 1);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_NE(ui->Texts().back().find(Folder() + "printed-3.pdf"), std::string::npos) << ui->Texts().back();
  // The open data file's work folder is left alone.
  EXPECT_EQ(Global.WorkDataPath, openWork);
  form.close();
}

TEST_F(PrintBatchFormTest, NothingPrintsWithoutTheRight) {
  Global.CanPrint = false;
  TPrintBatchForm form;
  form.DataFileList = paths;
  form.show();
  EXPECT_FALSE(form.findChild<QWidget*>("PrintSBtn")->isEnabled());
  form.PrintSBtnClick();
  form.FaxSBtnClick();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Big5ToUtf8(Folder() + "printed.pdf"))));
  form.close();
}

}  // namespace
}  // namespace vyr
