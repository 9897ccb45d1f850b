/*
 * Holds a single QPrinter for the whole program and replaces the object, instead of resetting its
 * properties, whenever defaults are wanted back. Each replacement reads the current choice from
 * the old printer and builds a new one from it through PrinterFor. References obtained earlier
 * from ProgramPrinter dangle after that.
 */
#include "common/printing/render/PrinterDevice.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace vyr {
namespace {

// Empty until ProgramPrinter first runs, so other code should go through that function and not
// dereference the slot.
std::unique_ptr<QPrinter>& PrinterSlot() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

// A printer made afresh for the choice, with that printer's defaults.
std::unique_ptr<QPrinter> PrinterFor(const PrinterChoice& choice) {
  if (!choice.PdfFile.isEmpty()) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(choice.PdfFile);
    return printer;
  }
  // A name the system does not know gives a null info, and the printer is then made without naming
  // one.
  const QPrinterInfo chosen = QPrinterInfo::printerInfo(choice.Name);
  return chosen.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                         : std::make_unique<QPrinter>(chosen, QPrinter::HighResolution);
}

}  // namespace

bool PrinterHungByFailedStart(const QPrinter& printer) {
  return printer.printerState() == QPrinter::Active && !printer.paintingActive();
}

QPrinter& ProgramPrinter() {
  auto& printer = PrinterSlot();
  if (!printer)
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  else if (PrinterHungByFailedStart(*printer))
    printer = PrinterFor(CurrentPrinterChoice(*printer));
  return *printer;
}

void ResetPrinterDevice() {
  // The choice is copied out first, because the assignment below destroys the printer it came
  // from.
  const PrinterChoice choice = CurrentPrinterChoice(ProgramPrinter());
  PrinterSlot() = PrinterFor(choice);
}

PrinterChoice CurrentPrinterChoice(const QPrinter& printer) {
  // A printer that writes PDF files may still carry the name of the system
  // printer chosen before; the file is where its jobs go.
  if (printer.outputFormat() == QPrinter::PdfFormat) return {{}, printer.outputFileName()};
  return {printer.printerName(), {}};
}

void ChoosePrinter(const PrinterChoice& choice) {
  QPrinter& printer = ProgramPrinter();
  if (!choice.PdfFile.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(choice.PdfFile);
  } else {
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(choice.Name);
  }
  // The reset reads the choice back from the printer, so the settings above must be made before
  // it. The local reference is dead afterwards.
  ResetPrinterDevice();
}

QString PrinterChoiceText(const PrinterChoice& choice) {
  if (!choice.PdfFile.isEmpty())
    return QStringLiteral("PDF 檔案：") + QDir::toNativeSeparators(choice.PdfFile);
  return choice.Name;
}

}  // namespace vyr
