// The printer-font print dialog's rules: what it shows of the stored
// printer model, port and speed, and what confirming it hands back and
// changes for the running program.
#pragma once

#include <string>

#include "print/printing/PrintingHooks.h"

namespace vyr {

inline constexpr const char* kPrinterFontPorts[] = {"LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:", "COM3:"};
inline constexpr int kPrinterFontBaudRates[] = {9600, 4800, 2400, 1200};

// The list position of a port (LPT1: for one not listed) and of a speed
// (1200 for one not listed).
int PrinterFontPortIndex(const std::string& port);
int PrinterFontBaudIndex(int rate);
// Only the serial ports have a speed.
inline bool PortHasSpeed(int portIndex) { return portIndex > 2; }

// What the dialog holds when confirmed.
struct PrinterFontEntries {
  std::string Copies = "1";
  int Model = 0;
  int PortIndex = 0;
  int BaudIndex = 0;
  bool Pause = false;
  bool PageRange = false;  // "頁數" rather than "全部"
  std::string FromPage = "1", ToPage = "1";
};

// The choice handed back for a job of pageCount pages: texts that are no
// number count as 1, a reversed range is turned round. The running program
// takes the model, the speed, the pause switch and the model's stored
// printer-font shift as its current ones.
PrinterFontChoice ConfirmPrinterFontChoice(const PrinterFontEntries& entries, int pageCount);

}  // namespace vyr
