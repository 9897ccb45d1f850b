#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QTimer>

#include "common/Global.h"
#include "common/printing/render/PrinterDevice.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/PrintingHooks.h"
#include "support/PdfPageCount.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Two data files of three and one items (two items a page) previewed with
// the forms INV and PKG; the batch buttons print the shown form of each.
class BatchDataFilesTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    AddTwoItemForms();
    const std::string one = NewWorkingSet("one"), two = NewWorkingSet("two");
    for (int i = 1; i <= 3; ++i) AddItem(one, {std::to_string(i), "ONE" + std::to_string(i)});
    AddItem(two, {"1", "TWO1"});
    ASSERT_TRUE(WriteDataFile(one, Folder() + "one.DBD"));
    ASSERT_TRUE(WriteDataFile(two, Folder() + "two.DBD"));
    Global.CanPrint = true;
    composer = NewComposer({"INV", "PKG"});
    composer->DataFileList = {Folder() + "one.DBD", Folder() + "two.DBD"};
    composer->SetDataFolder(SubFolder("DataX"));
    ASSERT_TRUE(composer->ComposePages());
    view = std::make_unique<TAdjustViewForm>(*composer);
    view->ShowPage();
    // The printer is a PDF file; the printer dialog is accepted as it comes.
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Big5ToUtf8(Folder() + "printed.pdf")));
  }
  void TearDown() override {
    view.reset();
    ProgramPrinter().setOutputFileName({});
    ProgramPrinter().setOutputFormat(QPrinter::NativeFormat);
    ComposerTest::TearDown();
  }

  void PressBatchButton(int tag) {
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    view->RunBatchButton(tag);
  }

  std::unique_ptr<FormPageComposer> composer;
  std::unique_ptr<TAdjustViewForm> view;
};

TEST_F(BatchDataFilesTest, TheShownFormOfEveryDataFilePrintsWithItsAfterPrintSteps) {
  test::ScopedHooks hooks;
  std::vector<std::pair<std::string, int>> printed;
  hooks.Install(&PrintingHooks::SendXmlFileToFtp,
                [&](const std::string&, const std::string& formRef, std::string&) {
                  printed.push_back({formRef, view->ShownDataFileIndex});
                  return false;
                });
  Global.Settings.Texts["AutoSendXMLToFTP"] = "PKG,X.DTX";
  view->ShownFormIndex = 1;
  view->ShownDataFileIndex = 1;
  view->ShowPage();
  PressBatchButton(0);
  // Each data file's PKG printed once, the form and file shown kept.
  EXPECT_EQ(printed, (std::vector<std::pair<std::string, int>>{{"PKG", 0}, {"PKG", 1}}));
  EXPECT_EQ(view->ShownFormIndex, 1);
  EXPECT_EQ(view->ShownDataFileIndex, 1);
}

TEST_F(BatchDataFilesTest, AFaxTakesTheShownFormOfEveryDataFileAsOneJob) {
  PressBatchButton(2);
  // INV of the first file has two pages, of the second one.
  EXPECT_EQ(test::PdfPageCount(Folder() + "printed.pdf"), 3);
  // Asked for every form, a fax of a list of data files still sends the
  // shown form of each.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  view->PrintAllForms(true);
  EXPECT_EQ(test::PdfPageCount(Folder() + "printed.pdf"), 3);
}

}  // namespace
}  // namespace vyr
