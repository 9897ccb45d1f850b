/*
 * Follows the print form's two output buttons to their effect: a PDF file on disk, or the values
 * handed to the printer-font dialog. Hooks take the place of both dialogs, so no test waits for a
 * user. The composer fixture supplies the one form and item that get printed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "common/Global.h"
#include "common/printing/BatchPrintLists.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/dialogs/ui/PrintForm.h"
#include "print/printing/PrintingHooks.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using test::ColumnValues;

// An item form of one page whose batch line writes it as a PDF file.
class PrintFormOutputTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    AddForm(1, "INVOICE");
    AddEntry(1, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    AddField(1, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
    AddItem(work, {"1", "GOODS"});
    // The folder name holds a space, as does the file name below, so the path must pass through
    // the batch line whole.
    out = SubFolder("batch out");
  }
  std::string out;
};

TEST_F(PrintFormOutputTest, TheBatchButtonRunsEachLinesDevices) {
  TPrintForm form;
  form.show();
  auto* byDevices = form.findChild<QPushButton*>("PrtBitBtn");
  auto* printerFonts = form.findChild<QPushButton*>("RealPrintSBtn");
  ASSERT_TRUE(byDevices->isEnabled());
  // Printer fonts wait for the printing right and their dialog.
  EXPECT_FALSE(printerFonts->isEnabled());
  form.SetBatchMode(true);
  form.AddBatchBitBtnClick();
  const std::string target = out + "invoice copy";
  // The added text makes "INVOICE..pdf(...)", with an empty sub-form part. The device is in lower
  // case and the name has no extension, yet a .PDF file is expected.
  InstallBatchDeviceDialogHook([&target](std::string& line) {
    line += "..pdf(" + target + ")";
    return true;
  });
  form.SetupBitBtnClick();
  // The hook refers to the local target and would outlive this test, so it is taken out as soon as
  // the line is set.
  InstallBatchDeviceDialogHook(nullptr);
  // In single mode too the button takes the batch list.
  form.SetBatchMode(false);
  byDevices->click();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(Big5ToUtf8(target + ".PDF"))));
  form.close();
}

TEST_F(PrintFormOutputTest, PrinterFontPrintingOpensItsDialogForTheChosenForm) {
  test::ScopedHooks hooks;
  std::string caption;
  // Neither mode uses -1, so a hook that was never called shows up in the check for 0.
  int mode = -1;
  hooks.Install(&PrintingHooks::ChoosePrinterFonts,
                [&](const std::string& text, int layout, int, PrinterFontChoice&) {
                  caption = text;
                  mode = layout;
                  // Returns false without filling in a choice; only the arguments matter here.
                  return false;
                });
  // Set before the form is made; without this right the button is disabled, as the test above
  // shows.
  Global.CanPrint = true;
  TPrintForm form;
  form.show();
  auto* printerFonts = form.findChild<QPushButton*>("RealPrintSBtn");
  ASSERT_TRUE(printerFonts->isEnabled());
  printerFonts->click();
  EXPECT_EQ(mode, 0);
  EXPECT_NE(caption.find("INVOICE"), std::string::npos);
  form.SetBatchMode(true);
  // The batch list gets a line first, so the button has something to print in this mode.
  form.AddBatchBitBtnClick();
  printerFonts->click();
  // The layout passed is 0 in single mode and 1 in batch mode.
  EXPECT_EQ(mode, 1);
  form.close();
}

}  // namespace
}  // namespace vyr
