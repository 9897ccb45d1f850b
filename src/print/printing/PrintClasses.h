// Print classes: named set-ups of a first-page side A and an other-pages
// side B (printer, paper source and size, adjustments, orientation, pause),
// kept in section Printer of VYR.INI, and the order in which a class prints
// a form's pages.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "print/printing/PrintSequence.h"

namespace vyr {

class IniFile;

struct PrintClassSide {
  std::string Printer, PaperSource, PaperSize;
  int HAdjustMM = 0, VAdjustMM = 0;
  bool Portrait = true;
  bool Pause = false;
};

struct PrintClass {
  std::string Name;
  PrintClassSide A, B;
};

inline constexpr int kPrintClassCount = 7;
using PrintClasses = std::array<PrintClass, kPrintClassCount>;

// Reads and writes the seven classes (keys ClassName1, Printer1A ...); a
// missing orientation reads as portrait, only "Yes" pauses, adjustments
// that are no number read as 0.
PrintClasses LoadPrintClasses(const IniFile& ini);
void SavePrintClasses(IniFile& ini, const PrintClasses& classes);

// A class prints with one set-up when side B names no printer, or the same
// printer and paper source as side A.
bool UsesSingleSetUp(const PrintClass& printClass);
// False, after "首頁印表機沒有選擇 !", when side A names no printer.
bool CheckPrintClass(const PrintClass& printClass);

// Prints the dialog's range of the form in hand with the class: page 1 from
// side A, the rest from side B, each side set up before its pages
// (PagePrinter::UseSide). False when cancelled.
bool PrintWithPrinterClass(const PrintClass& printClass, const DialogPrint& print, PagePrinter& printer);

// The trays of a print queue: the choices of its InputSlot option (or
// MediaSource) as "lpoptions -p queue -l" lists them, without the mark of
// the default. Empty when the queue lists none or the program cannot run.
std::vector<std::string> ParseQueueTrays(const std::string& listing);
std::vector<std::string> QueueTrays(const std::string& lpoptionsProgram, const std::string& queue);

}  // namespace vyr
