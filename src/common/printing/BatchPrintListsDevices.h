// The output devices of one batch-print line, read into the choices of the
// device dialog and written back: printers by name with pages and copies,
// the printer-font printers on a parallel port, and file outputs. Written
// lines always list the devices in one order: printers (in the order the
// system lists them), 普美, DL, EPSON, Word, Excel, text, PDF, JPEG, TIFF.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vyr {

// The names of the installed printers, in the order the system lists them.
using PrinterListSource = std::function<std::vector<std::string>()>;

// Pages from and to ("N" the last page) and a further value: a printer's
// copies, or an argument of a device or file that no field shows.
struct DevicePages {
  std::string From, To, Extra;
};

// "from;to;extra" with empty places kept only where a later value needs
// them: "1;3", ";;2", ";5", "" ...
std::string BuildDeviceArgs(const DevicePages& pages);

// Whether a page field holds an acceptable value: empty, a positive whole
// number, or "N"/"n".
bool ValidPageText(const std::string& text);

enum FontPrinterKind { kPuMePrinter = 0, kDLPrinter = 1, kEpsonPrinter = 2, kFontPrinterKinds = 3 };
enum FileOutputKind {
  kWordOutput = 0,
  kExcelOutput,
  kTextOutput,
  kPdfOutput,
  kJpgOutput,
  kTifOutput,
  kFileOutputKinds
};

struct BatchDeviceChoice {
  std::string FormReference;  // "form" or "form.subform"
  struct PrinterUse {
    bool Ticked = false;
    DevicePages Pages;
  };
  std::vector<PrinterUse> Printers;  // one per printer of the list given
  struct FontPrinterUse {
    bool Ticked = false;
    int Port = 0;  // 1 to 3 for LPT1 to LPT3, 0 none chosen
    DevicePages Pages;
  };
  std::array<FontPrinterUse, kFontPrinterKinds> FontPrinters;
  struct FileUse {
    bool Ticked = false;
    std::string File;  // Excel: its whole argument text
    DevicePages Pages;
  };
  std::array<FileUse, kFileOutputKinds> Files;
};

// Reads a line against the printers installed. Device words are matched
// case-sensitively; any other word is a printer, found by name regardless of
// case; a printer not installed is dropped.
BatchDeviceChoice ParseBatchDeviceLine(const std::string& line, const std::vector<std::string>& printers);
// The line of the choices; printers named as the list names them. A
// reference without a sub-form gets an empty sub-form part before devices.
std::string WriteBatchDeviceLine(const BatchDeviceChoice& choice, const std::vector<std::string>& printers);

// The device word of a file output ("WORD", "EXCEL", ...) and of a
// printer-font printer (the localised "普美", "DL", "EPSON").
std::string FileOutputWord(int kind);
std::string FontPrinterWord(int kind);

// The file target of a file output as the save dialog chose it: a name
// holding "*" becomes its folder + "*"; otherwise Word and Excel get their
// extension in place of any other, the rest keep one given or get theirs;
// the Word variants 2 to 4 and the second Excel variant are marked "{n}".
// variant counts from 1.
std::string FileTargetFromDialog(int kind, const std::string& chosen, int variant);

}  // namespace vyr
