// The program's printer object, which the print dialogs set and the page
// composer and reports print through.
#pragma once

#include <QString>

class QPrinter;

namespace vyr {

// The printer object. One that a failed job start left hung (below) is
// made afresh for the same choice, so that a job that could not start never
// blocks the next one: a job takes its reference anew from here and does
// not keep it past its own end.
QPrinter& ProgramPrinter();

// Qt leaves a printer whose job could not start (no printer and no file) in
// its active state with no painter on it, and then refuses every change of
// printer or file ("Cannot be changed while printer is active").
bool PrinterHungByFailedStart(const QPrinter& printer);

// Takes up the chosen printer's current default settings: the printer object
// is made again for the same printer, so that settings changed for an
// earlier job (copies, orientation, paper) do not carry over. A printer that
// writes PDF files keeps its file. Used after a printer choice and before
// each batch print job.
void ResetPrinterDevice();

// Where the printer's jobs go: a system printer by its name, or a PDF file.
struct PrinterChoice {
  QString Name;
  QString PdfFile;
  bool operator==(const PrinterChoice&) const = default;
};

PrinterChoice CurrentPrinterChoice(const QPrinter& printer);
// Sends the program printer's jobs where the choice says, then takes up
// that printer's defaults (ResetPrinterDevice).
void ChoosePrinter(const PrinterChoice& choice);
// The choice as the print dialogs show it: the printer's name, or
// "PDF 檔案：" and the file. Empty when the jobs go nowhere (no printer and
// no file).
QString PrinterChoiceText(const PrinterChoice& choice);

}  // namespace vyr
