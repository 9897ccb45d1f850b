#include "common/printing/render/PrinterDevice.h"

#include <gtest/gtest.h>

#include <QPrinter>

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

}  // namespace
}  // namespace vyr
