// Output of composed pages by a batch line's devices: the device tokens
// read into files, printer-font printers and named printers with their page
// ranges, the names of the files they write, and the run of one line's
// devices against the window that carries them out.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

// The file kinds a composed job is exported to, numbered as the save
// dialog's filter index: 1 text, 2-5 Word, 6-7 Excel, 8 PDF, 9 JPG, 10 TIF.
enum PrintOutputKind : int {
  kOutputText = 1,
  kOutputWordLines = 2,
  kOutputExcel = 6,
  kOutputExcelFirstLines = 7,
  kOutputPdf = 8,
  kOutputJpg = 9,
  kOutputTif = 10,
};

// "TXT", "DOCX", "XLSX", "PDF", "JPG" or "TIF"; a kind outside 1 to 10 is text.
std::string OutputKindExtension(int kind);
// The save dialog's ten kinds, label and mask pairs joined by "|", each
// label blank-padded to 37 bytes.
std::string OutputKindFilter();
// The same for the four Word kinds alone (kind = entry + 1), for the batch's
// one Word file.
std::string WordKindFilter();
// The name with its extension replaced by the kind's; a Word or Excel
// name ending in ".DOC" or ".XLS" keeps it.
std::string WithOutputKindExtension(const std::string& fileName, int kind);

struct OutputDevice {
  enum class Type { File, PrinterFont, NamedPrinter };
  Type DeviceType = Type::NamedPrinter;
  int Kind = kOutputText;   // files
  std::string Target;       // files: the name pattern; empty asks in the save dialog
  std::string Port;         // printer fonts: "LPT2:"
  int Model = 0;            // printer fonts: 0 普美, 1 DL, 2 EPSON
  std::string PrinterName;  // named printers: the name as written, upper-cased
  int FirstPage = 1, LastPage = 1, Copies = 1;
};

// Reads one device token of a form line (keywords in any case) for a form of
// pageCount pages. A first page given as a number replaces 1; a last page
// replaces the page count only when the first page was a number too.
OutputDevice ReadOutputDevice(const std::string& token, int pageCount);

// The file name of a file device. A target with "*" takes the first free
// numbered name in the folder before the "*" (programFolder when none): the
// customer code, the number in three digits ("-1" after it for pictures) and
// the extension. Any other target is a pattern expanded by expand (the
// export-name tokens, the form name among them), with the extension added
// when the result has none.
std::string MakeBatchOutputFileName(const std::string& target, const std::string& extension,
                                    const std::string& customerCode, const std::string& programFolder,
                                    const std::function<bool(const std::string&)>& fileExists,
                                    const std::function<std::string(const std::string&)>& expand);

// The Excel target and the workbook made for it, kept over one run so that
// forms with the same target fill one workbook.
struct ExcelTargetMemory {
  std::string Target, File;
  // The workbook for target: the remembered one when the target is the
  // same, else a new name from makeName (and remembered).
  std::string FileFor(const std::string& target, const std::function<std::string()>& makeName);
  void Clear() { Target.clear(), File.clear(); }
};

// The interrupt window's text for a named printer: the name cut before its
// last blank within its first 28 characters (the 28 characters when there
// is none).
std::string PrinterInterruptCaption(const std::string& name);

// What runs the devices: the window that shows, prints and writes.
class DeviceOutputs {
 public:
  virtual ~DeviceOutputs() = default;
  // Writes pages from..to of the shown form in the kind to a file named by
  // the target pattern; an empty target asks in the save dialog.
  virtual void ExportPages(int kind, const std::string& target, int from, int to) = 0;
  virtual void PrintInPrinterFonts(const std::string& port, int from, int to, int model) = 0;
  virtual void PrintToNamedPrinter(const std::string& token) = 0;
  // Runs the messages; true once the user interrupted the output.
  virtual bool Interrupted() = 0;
};

// Runs the devices of one form line in order, each reading its range for a
// form of pageCount pages; no devices print on the current printer
// (currentPrinter, upper-cased). True when interrupted: the later devices of
// the line are not run.
bool RunDeviceList(const std::vector<std::string>& devices, int pageCount, const std::string& currentPrinter,
                   DeviceOutputs& outputs);

}  // namespace vyr
