/*
 * Keeps the numbered printer classes in the ini file and prints page ranges with them. A class has
 * side A for the first page and side B for the others, unless one set-up serves both.
 * PrintWithPrinterClass chooses how to split pages and copies, and whichever way it takes, the
 * pages go out through PrintWithSide, which sets up the printer before printing its part.
 * Separately, QueueTrays runs the lpoptions program and ParseQueueTrays picks the tray names out
 * of its listing.
 */
#include "print/printing/PrintClasses.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/MessageBox.h"
#include "common/text/NumberTexts.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kSection = "Printer";

int AdjustValue(const std::string& text) {
  std::int64_t value = 0;
  if (!TryTextToInt(Trim(text), value)) return 0;
  // The limit is applied to the 64-bit value before it is narrowed, so "1500" gives 1000 and a
  // huge number cannot wrap round. Text that is no number gives 0.
  return static_cast<int>(std::clamp<std::int64_t>(value, -1000, 1000));
}

void LoadSide(const IniFile& ini, const std::string& n, const char* side, PrintClassSide& out) {
  // The class number stands between name and side, as in "Printer3B". SavePrintClasses builds the
  // same keys by hand, so a renamed key must change in both places.
  auto key = [&](const char* name) { return name + n + side; };
  out.Printer = ini.ReadValue(kSection, key("Printer"));
  out.PaperSource = ini.ReadValue(kSection, key("PaperSrc"));
  out.PaperSize = ini.ReadValue(kSection, key("PaperSize"));
  out.HAdjustMM = AdjustValue(ini.ReadValue(kSection, key("HAdjValue")));
  out.VAdjustMM = AdjustValue(ini.ReadValue(kSection, key("VAdjValue")));
  out.Pause = ini.ReadValue(kSection, key("WinWait")) == "Yes";
  const std::string orientation = ini.ReadValue(kSection, key("Orientation"));
  // A missing orientation means portrait, while a missing "WinWait" means no pause; any other text
  // than "Yes" turns either off.
  out.Portrait = orientation.empty() || orientation == "Yes";
}

}  // namespace

PrintClasses LoadPrintClasses(const IniFile& ini) {
  PrintClasses classes;
  for (int i = 0; i < kPrintClassCount; ++i) {
    const std::string n = std::to_string(i + 1);
    classes[i].Name = ini.ReadValue(kSection, "ClassName" + n);
    LoadSide(ini, n, "A", classes[i].A);
    LoadSide(ini, n, "B", classes[i].B);
  }
  return classes;
}

void SavePrintClasses(IniFile& ini, const PrintClasses& classes) {
  for (int i = 0; i < kPrintClassCount; ++i) {
    const std::string n = std::to_string(i + 1);
    const PrintClass& c = classes[i];
    ini.WriteValue(kSection, "ClassName" + n, c.Name);
    ini.WriteValue(kSection, "Printer" + n + "A", c.A.Printer);
    ini.WriteValue(kSection, "PaperSrc" + n + "A", c.A.PaperSource);
    ini.WriteValue(kSection, "PaperSize" + n + "A", c.A.PaperSize);
    ini.WriteValue(kSection, "Printer" + n + "B", c.B.Printer);
    ini.WriteValue(kSection, "PaperSrc" + n + "B", c.B.PaperSource);
    ini.WriteValue(kSection, "PaperSize" + n + "B", c.B.PaperSize);
    for (const auto& [side, values] :
         {std::pair<const char*, const PrintClassSide*>{"A", &c.A}, {"B", &c.B}}) {
      ini.WriteValue(kSection, "HAdjValue" + n + side, std::to_string(values->HAdjustMM));
      ini.WriteValue(kSection, "VAdjValue" + n + side, std::to_string(values->VAdjustMM));
    }
    ini.WriteValue(kSection, "WinWait" + n + "A", c.A.Pause ? "Yes" : "No");
    ini.WriteValue(kSection, "WinWait" + n + "B", c.B.Pause ? "Yes" : "No");
    ini.WriteValue(kSection, "Orientation" + n + "A", c.A.Portrait ? "Yes" : "No");
    ini.WriteValue(kSection, "Orientation" + n + "B", c.B.Portrait ? "Yes" : "No");
  }
}

// Side B counts only when it names a printer and differs from A in printer or tray. A difference
// in paper size, orientation, adjustment or pause alone leaves the whole range on side A.
bool UsesSingleSetUp(const PrintClass& printClass) {
  const PrintClassSide &a = printClass.A, &b = printClass.B;
  return b.Printer.empty() || (a.Printer == b.Printer && a.PaperSource == b.PaperSource);
}

bool CheckPrintClass(const PrintClass& printClass) {
  // Side A alone is required, because an empty printer on side B means A prints everything.
  if (!Trim(printClass.A.Printer).empty()) return true;
  ShowMessageBox("首頁印表機沒有選擇 !"_b5, mtWarning, mbOK, 0);
  return false;
}

namespace {

// One set-up, then the pages from first to last with copies, collated or
// not, pausing where the side asks.
bool PrintWithSide(const PrintClassSide& side, int first, int last, int copies, bool collate,
                   const DialogPrint& print, PagePrinter& printer) {
  // The set-up comes first, so IsFax below is asked with this side's printer already chosen.
  printer.UseSide(side.Printer, side.PaperSource, side.PaperSize, side.Portrait, side.HAdjustMM,
                  side.VAdjustMM);
  DialogPrint range = print;
  range.FirstPage = first;
  range.LastPage = last;
  range.Copies = copies;
  range.Collate = collate;
  range.Pause = side.Pause;
  range.Fax = printer.IsFax();
  // One form may take several calls of this function, so the parts do not report;
  // PrintWithPrinterClass calls FormPrinted once after them all.
  range.ReportPrinted = false;
  return PrintDialogRange(range, printer);
}

bool PrintFirstAndOtherPages(const PrintClass& printClass, const DialogPrint& print, int copies, bool collate,
                             PagePrinter& printer) {
  if (print.FirstPage <= 1 && print.LastPage > 0 &&
      !PrintWithSide(printClass.A, 1, 1, copies, collate, print, printer))
    return false;
  // Pages 1 to 5 split into page 1 on side A and 2 to 5 on side B; 3 to 5 use B alone, and 1 to 1
  // uses A alone. An empty range prints nothing and still counts as success.
  const int from = std::max(print.FirstPage, 2);
  if (print.LastPage >= from &&
      !PrintWithSide(printClass.B, from, print.LastPage, copies, collate, print, printer))
    return false;
  return true;
}

}  // namespace

namespace {

bool PrintClassPages(const PrintClass& printClass, const DialogPrint& print, PagePrinter& printer) {
  if (UsesSingleSetUp(printClass))
    return PrintWithSide(printClass.A, print.FirstPage, print.LastPage, print.Copies, print.Collate, print,
                         printer);
  // Uncollated, all copies of page 1 come from side A before any page from side B.
  if (!print.Collate) return PrintFirstAndOtherPages(printClass, print, print.Copies, false, printer);
  // The same printer with another tray takes each copy's first page from
  // tray A and the rest from tray B; another printer prints its pages all
  // at once.
  if (printClass.A.Printer != printClass.B.Printer || print.Copies <= 1)
    return PrintFirstAndOtherPages(printClass, print, print.Copies, true, printer);
  // Two copies of pages 1 to 3 run as A 1, B 2-3, A 1, B 2-3. Each pass asks for a single copy, as
  // the loop does the counting.
  for (int copy = 0; copy < print.Copies; ++copy) {
    if (!PrintFirstAndOtherPages(printClass, print, 1, true, printer)) return false;
  }
  return true;
}

}  // namespace

bool PrintWithPrinterClass(const PrintClass& printClass, const DialogPrint& print, PagePrinter& printer) {
  // A part that fails ends the job here, and the form is not reported as printed even if earlier
  // parts came out.
  if (!PrintClassPages(printClass, print, printer)) return false;
  printer.FormPrinted(print.Form);
  return true;
}

std::vector<std::string> ParseQueueTrays(const std::string& listing) {
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // The option name ends at "/" or ":", whichever comes first: "InputSlot/Media Source: Auto
    // *Tray1" gives "InputSlot". When there is no slash, npos is the larger value and the colon
    // wins.
    const std::string option = Trim(line.substr(0, std::min(line.find('/'), colon)));
    if (option != "InputSlot" && option != "MediaSource" && option != "media-source") continue;
    std::vector<std::string> trays;
    std::istringstream choices(line.substr(colon + 1));
    for (std::string choice; choices >> choice;) {
      // lpoptions marks the current choice with "*", which is not part of the tray's name. The
      // first matching option line ends the search.
      if (choice.front() == '*') choice.erase(0, 1);
      if (!choice.empty()) trays.push_back(choice);
    }
    return trays;
  }
  return {};
}

std::vector<std::string> QueueTrays(const std::string& lpoptionsProgram, const std::string& queue) {
  if (queue.empty() || lpoptionsProgram.empty()) return {};
  std::string listing = (std::filesystem::temp_directory_path() / "vyr-trays-XXXXXX").string();
  // mkstemp writes the real name over the X's in listing itself, so the later uses of listing mean
  // the created file. The descriptor is not needed, as the shell opens the file by name.
  const int fd = ::mkstemp(listing.data());
  if (fd < 0) return {};
  ::close(fd);
  // The listing goes to the file; the names travel as arguments, never as
  // part of the command.
  ProcessRequest request;
  request.Program = "sh";
  // After -c and the script, sh numbers its arguments from $0: the program, the queue and the
  // listing file. The quotes keep a name with blanks in one piece.
  request.Arguments = {"-c", "exec \"$0\" -p \"$1\" -l > \"$2\" 2>/dev/null", lpoptionsProgram, queue,
                       FromFsPath(listing)};
  request.Timeout = std::chrono::seconds(10);
  const ProcessResult result = CurrentProcessLauncher().Run(request);
  std::string text;
  // A listing from a run that timed out or failed is not read; the empty text then gives no trays,
  // the same answer as for an empty queue name.
  if (result.Finished && !result.TimedOut && result.ExitCode == 0) {
    std::ifstream in(listing, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::error_code ignored;
  // The error_code form does not throw over a file that cannot be removed, so the trays already
  // read are still returned.
  std::filesystem::remove(listing, ignored);
  return ParseQueueTrays(text);
}

}  // namespace vyr
