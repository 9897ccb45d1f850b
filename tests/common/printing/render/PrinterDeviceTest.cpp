#include "common/printing/render/PrinterDevice.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class PrinterDeviceTest : public test::ProgramTest {};

TEST_F(PrinterDeviceTest, ResetPrinterDeviceDropsTheSettingsOfAnEarlierJob) {
  QPrinter& printer = ProgramPrinter();
  const QString name = printer.printerName();
  printer.setCopyCount(3);
  printer.setPageOrientation(QPageLayout::Landscape);
  ResetPrinterDevice();
  EXPECT_EQ(ProgramPrinter().copyCount(), 1);
  EXPECT_EQ(ProgramPrinter().pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(ProgramPrinter().printerName(), name);
}

// A job that cannot start (no printer and no file, as on a machine without
// printers) leaves Qt's printer hung in its active state, refusing any new
// file; the program printer is made afresh, so that the PDF chosen next is
// where the next job goes.
TEST_F(PrinterDeviceTest, AJobThatCouldNotStartDoesNotBlockTheNextPdf) {
  const PrinterChoice found = CurrentPrinterChoice(ProgramPrinter());
  QPrinter& failing = ProgramPrinter();
  failing.setOutputFormat(QPrinter::PdfFormat);
  failing.setOutputFileName({});
  {
    QPainter painter;
    ASSERT_FALSE(painter.begin(&failing));
  }
  EXPECT_TRUE(PrinterHungByFailedStart(failing));

  const QString file = QString::fromStdString(Big5ToUtf8(Folder())) + "after.pdf";
  ChoosePrinter({{}, file});
  EXPECT_FALSE(PrinterHungByFailedStart(ProgramPrinter()));
  EXPECT_EQ(CurrentPrinterChoice(ProgramPrinter()), (PrinterChoice{{}, file}));
  {
    QPainter painter;
    ASSERT_TRUE(painter.begin(&ProgramPrinter()));
    painter.drawText(100, 100, QStringLiteral("A1150001"));
  }
  EXPECT_GT(QFileInfo(file).size(), 0);
  ChoosePrinter(found);
}

}  // namespace
}  // namespace vyr
