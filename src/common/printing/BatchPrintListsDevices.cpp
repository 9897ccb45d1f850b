/*
 * Turns one batch-print line into device choices and back again. ParseBatchDeviceLine splits the
 * line into its form reference and device tokens, sorts a token by its leading word into file
 * output, printer-font printer or installed printer, and takes its arguments apart.
 * WriteBatchDeviceLine rebuilds the text from these choices, with BuildDeviceArgs setting out the
 * page values. Both need the printer list in the same order, because a printer's choice is found
 * by its row in that list.
 */
#include "common/printing/BatchPrintListsDevices.h"

#include <algorithm>

#include "common/printing/BatchPrintLists.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Both tables are indexed by FileOutputKind, so their order must follow that enum;
// ParseBatchDeviceLine takes a word's position here as its kind.
constexpr const char* kFileWords[kFileOutputKinds] = {"WORD", "EXCEL", "TEXT", "PDF", "JPG", "TIF"};
constexpr const char* kFileExtensions[kFileOutputKinds] = {".DOC", ".XLS", ".TXT", ".PDF", ".JPG", ".TIF"};

// The word of a device token: the text before "(".
std::string DeviceWord(const std::string& token) {
  const std::size_t open = Big5Find(token, "(");
  return open == std::string::npos ? token : token.substr(0, open);
}

// ExtractParenArgs hands back the whole token when it has no parentheses, so a bare "WORD" is
// caught first and yields empty arguments instead of "WORD".
std::string DeviceArgs(const std::string& token) {
  return Big5Find(token, "(") == std::string::npos ? std::string() : ExtractParenArgs(token);
}

int PortNumber(const std::string& port) {
  for (int n = 1; n <= 3; ++n)
    if (port == "LPT" + std::to_string(n)) return n;
  return 0;
}

std::string WithArgs(const std::string& args) { return args.empty() ? std::string() : "(" + args + ")"; }

}  // namespace

// An empty To before an Extra keeps its place: From "1" with Extra "2" gives "1;;2", while To "5"
// alone gives ";5".
std::string BuildDeviceArgs(const DevicePages& pages) {
  std::string args = pages.From;
  if (!pages.To.empty()) args += ";" + pages.To;
  if (!pages.Extra.empty()) args += (pages.To.empty() ? ";;" : ";") + pages.Extra;
  return args;
}

bool ValidPageText(const std::string& text) {
  if (text.empty() || text == "N" || text == "n") return true;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  // The length is tested before std::stol and keeps the value within a 32-bit long; "0" and "000"
  // fail the second test.
  return text.size() <= 9 && std::stol(text) > 0;
}

std::string FileOutputWord(int kind) { return kFileWords[kind]; }

std::string FontPrinterWord(int kind) {
  if (kind == kPuMePrinter) return LocalizeWording("普美"_b5);
  return kind == kDLPrinter ? "DL" : "EPSON";
}

BatchDeviceChoice ParseBatchDeviceLine(const std::string& line, const std::vector<std::string>& printers) {
  BatchDeviceChoice choice;
  choice.Printers.resize(printers.size());
  std::vector<std::string> devices;
  choice.FormReference = SplitBatchEntry(line, devices, false);
  for (const std::string& token : devices) {
    const std::string word = DeviceWord(token);
    const std::string args = DeviceArgs(token);
    // File words are tried before printers, so "PDF(...)" is a file output even when a printer of
    // that name is installed.
    const auto file = std::find(std::begin(kFileWords), std::end(kFileWords), word);
    if (file != std::end(kFileWords)) {
      auto& use = choice.Files[static_cast<std::size_t>(file - std::begin(kFileWords))];
      use.Ticked = true;
      // Excel's arguments stay undivided because WriteBatchDeviceLine writes no page values for
      // Excel; anything split off here would be lost on writing.
      if (file - std::begin(kFileWords) == kExcelOutput)
        use.File = args;
      else
        SplitFileTarget(args, use.Pages.From, use.Pages.To, use.File, use.Pages.Extra);
      continue;
    }
    bool fontPrinter = false;
    for (int kind = 0; kind < kFontPrinterKinds && !fontPrinter; ++kind) {
      if (word != FontPrinterWord(kind)) continue;
      fontPrinter = true;
      auto& use = choice.FontPrinters[static_cast<std::size_t>(kind)];
      use.Ticked = true;
      std::string port;
      SplitDeviceTarget(args, use.Pages.From, use.Pages.To, port, use.Pages.Extra);
      use.Port = PortNumber(port);
    }
    if (fontPrinter) continue;
    const std::string name = Big5UpperCase(Trim(word));
    for (std::size_t row = 0; row < printers.size(); ++row) {
      if (Big5UpperCase(printers[row]) != name) continue;
      auto& use = choice.Printers[row];
      use.Ticked = true;
      SplitPrintRange(args, use.Pages.From, use.Pages.To, use.Pages.Extra);
      break;
    }
  }
  return choice;
}

std::string WriteBatchDeviceLine(const BatchDeviceChoice& choice, const std::vector<std::string>& printers) {
  std::string devices;
  for (std::size_t row = 0; row < printers.size() && row < choice.Printers.size(); ++row) {
    const auto& use = choice.Printers[row];
    if (!use.Ticked) continue;
    // A name with a dot is quoted, the quote closing after its arguments.
    const bool quoted = Big5Find(printers[row], ".") != std::string::npos;
    devices += "." + std::string(quoted ? "\"" : "") + printers[row] + WithArgs(BuildDeviceArgs(use.Pages)) +
               (quoted ? "\"" : "");
  }
  for (int kind = 0; kind < kFontPrinterKinds; ++kind) {
    const auto& use = choice.FontPrinters[static_cast<std::size_t>(kind)];
    if (!use.Ticked) continue;
    const std::string args = BuildDeviceArgs(use.Pages);
    // The port takes the first place and the pages follow: EPSON on port 2 with pages 1 to 3 gives
    // "EPSON(LPT2;1;3)". A port of 0 is written as LPT1.
    devices += "." + FontPrinterWord(kind) + "(LPT" + std::to_string(use.Port > 0 ? use.Port : 1) +
               (args.empty() ? "" : ";" + args) + ")";
  }
  for (int kind = 0; kind < kFileOutputKinds; ++kind) {
    const auto& use = choice.Files[static_cast<std::size_t>(kind)];
    if (!use.Ticked) continue;
    const std::string args = kind == kExcelOutput ? std::string() : BuildDeviceArgs(use.Pages);
    devices +=
        "." + FileOutputWord(kind) + "(\"" + Trim(use.File) + "\"" + (args.empty() ? "" : ";" + args) + ")";
  }
  // A master form's line always carries its (empty) sub-form part.
  const bool hasSubForm = Big5Find(choice.FormReference, ".") != std::string::npos;
  // Form "A" with a PDF output gives "A..PDF(...)"; with a single dot, PDF would be read as the
  // sub-form.
  return choice.FormReference + (hasSubForm ? "" : ".") + devices;
}

std::string FileTargetFromDialog(int kind, const std::string& chosen, int variant) {
  std::string target;
  const std::size_t star = Big5Find(chosen, "*");
  if (star != std::string::npos) {
    target = chosen.substr(0, star) + "*";
  } else {
    target = chosen;
    const std::size_t slash = target.rfind('/');
    const std::size_t dot = target.rfind('.');
    // A dot counts as an extension only behind the last slash, so "/out.d/report" has none and
    // becomes "/out.d/report.DOC" for Word.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (kind == kWordOutput || kind == kExcelOutput) {
      if (hasExtension) target.resize(dot);
      target += kFileExtensions[kind];
    } else if (!hasExtension) {
      target += kFileExtensions[kind];
    }
  }
  if ((kind == kWordOutput && variant >= 2 && variant <= 4) || (kind == kExcelOutput && variant == 2))
    target += "{" + std::to_string(variant) + "}";
  return target;
}

}  // namespace vyr
