#include "common/printing/render/PrinterDevice.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace vyr {
namespace {

std::unique_ptr<QPrinter>& PrinterSlot() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

}  // namespace

QPrinter& ProgramPrinter() {
  auto& printer = PrinterSlot();
  if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

void ResetPrinterDevice() {
  const QPrinterInfo chosen = QPrinterInfo::printerInfo(ProgramPrinter().printerName());
  auto& printer = PrinterSlot();
  printer = chosen.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                            : std::make_unique<QPrinter>(chosen, QPrinter::HighResolution);
}

}  // namespace vyr
