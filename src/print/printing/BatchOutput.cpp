/*
 * Turns a batch line's device tokens into output calls and works out the file names those outputs
 * use. RunDeviceList reads a token with ReadOutputDevice just before running it, hands the result
 * to the DeviceOutputs window, and asks about an interruption before going on to the next. The
 * output kind number ties the parts together: it picks the extension, the dialog label and the
 * export call. No file or printer is opened here; existence checks and name expansion come in as
 * callbacks.
 */
#include "print/printing/BatchOutput.h"

#include <charconv>
#include <optional>

#include "common/datafile/DataFilePaths.h"
#include "common/files/PathParts.h"
#include "common/printing/BatchPrintLists.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A page or copy count as written in a device's arguments; none when the
// text is not a whole number.
std::optional<int> DeviceNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  int value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
  // The text must be used up to its end, so "12a" gives none, and so does a number too large for
  // int.
  if (trimmed.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The numbers are taken as written and not held to pageCount. With "3" and a blank last page, a
// form of 8 pages gives 3 to 8.
void ReadDeviceRange(const std::string& from, const std::string& to, int pageCount, OutputDevice& device) {
  device.FirstPage = 1;
  device.LastPage = pageCount;
  if (const auto first = DeviceNumber(from)) {
    device.FirstPage = *first;
    if (const auto last = DeviceNumber(to)) device.LastPage = *last;
  }
}

// The kind a marker of the target chooses, the target cut at the marker.
int TakeKindMarker(std::string& target, const std::vector<std::pair<std::string, int>>& markers, int kind) {
  // The order of the marker list decides when a target holds several, not their place in the text.
  // Everything from the marker on is dropped: "list{2}" with the Word markers leaves "list" and
  // gives kind 3.
  for (const auto& [marker, markerKind] : markers) {
    const std::size_t at = Big5Find(target, marker);
    if (at == std::string::npos) continue;
    target.resize(at);
    return markerKind;
  }
  return kind;
}

}  // namespace

std::string OutputKindExtension(int kind) {
  if (kind >= 2 && kind <= 5) return "DOCX";
  if (kind == 6 || kind == 7) return "XLSX";
  if (kind == kOutputPdf) return "PDF";
  if (kind == kOutputJpg) return "JPG";
  if (kind == kOutputTif) return "TIF";
  return "TXT";
}

namespace {

// Label and mask of each output kind, in kind order.
const std::pair<const char*, const char*> kOutputKindLabels[] = {
    {"文字檔 (*.TXT)", "*.TXT"},
    {"Word 檔案(*.DOCX) - 字串格式", "*.DOCX;*.DOC"},
    {"Word 檔案(*.DOCX) - 圖文框格式", "*.DOCX;*.DOC"},
    {"Word 檔案(*.DOCX) - Word97字串格式", "*.DOCX;*.DOC"},
    {"Word 檔案(*.DOCX) - 150DPI字串格式", "*.DOCX;*.DOC"},
    {"Excel 檔案(*.XLSX;*.XLS)", "*.XLSX;*.XLS"},
    {"Excel 檔案(*.XLSX) - 每項只轉出第一列", "*.XLSX;*.XLS"},
    {"PDF 檔案(*.PDF)", "*.PDF"},
    {"JPG 圖檔(*.JPG)", "*.JPG"},
    {"TIF 圖檔(*.TIF)", "*.TIF"},
};

std::string KindFilter(int firstKind, int lastKind) {
  std::string filter;
  for (int kind = firstKind; kind <= lastKind; ++kind) {
    // Kinds start at 1 and the table at 0, and the index is not checked, so both bounds must lie
    // within 1 to 10. A new kind needs its label at the matching place.
    const auto& [label, mask] = kOutputKindLabels[kind - 1];
    if (!filter.empty()) filter += '|';
    std::string padded = Utf8ToBig5(label);
    // The width counts Big5 bytes, two for a Chinese character, so the padding must follow the
    // conversion. The text label has 14 bytes and gets 23 blanks; a label of 37 bytes or more
    // stays as it is.
    if (padded.size() < 37) padded.append(37 - padded.size(), ' ');
    filter += padded + "|" + mask;
  }
  return filter;
}

}  // namespace

std::string OutputKindFilter() { return KindFilter(kOutputText, kOutputTif); }

std::string WordKindFilter() { return KindFilter(kOutputWordLines, 5); }

std::string WithOutputKindExtension(const std::string& fileName, int kind) {
  // A Word or Excel name typed with the older extension of its kind keeps it.
  const std::string extension = Big5UpperCase(ExtractFileExt(NameOfPath(fileName)));
  const std::string wanted = "." + OutputKindExtension(kind);
  // Only ".DOC" and ".XLS" can become a wanted extension by adding "X", so "list.doc" stays for a
  // Word kind but gets ".PDF" for the PDF kind.
  if (extension + "X" == wanted) return fileName;
  return RemoveFileExt(fileName) + wanted;
}

// The keyword is tried against the file kinds, then the printer-font models, and whatever is left
// is a printer name. A misspelt keyword therefore raises no error here but comes back as a named
// printer.
OutputDevice ReadOutputDevice(const std::string& token, int pageCount) {
  OutputDevice device;
  const std::size_t paren = Big5Find(token, "(");
  // Keywords in any case; targets keep theirs, as file names on Linux do.
  const std::string keyword = Big5UpperCase(Trim(token.substr(0, paren)));
  const std::string args = ExtractParenArgs(token);
  std::string from, to, target, rest;
  static const std::pair<const char*, int> fileKinds[] = {{"WORD", kOutputWordLines}, {"EXCEL", kOutputExcel},
                                                          {"TEXT", kOutputText},      {"PDF", kOutputPdf},
                                                          {"JPG", kOutputJpg},        {"TIF", kOutputTif}};
  for (const auto& [name, kind] : fileKinds) {
    if (keyword != name) continue;
    device.DeviceType = OutputDevice::Type::File;
    SplitFileTarget(args, from, to, target, rest);
    ReadDeviceRange(from, to, pageCount, device);
    if (kind == kOutputWordLines)
      device.Kind = TakeKindMarker(target, {{"{1}", 2}, {"{2}", 3}, {"{3}", 4}, {"{4}", 5}}, kind);
    else if (kind == kOutputExcel)
      device.Kind = TakeKindMarker(target, {{"{1}", kOutputExcel}, {"{2}", kOutputExcelFirstLines}}, kind);
    else
      device.Kind = kind;
    device.Target = Trim(target);
    return device;
  }
  static const char* const models[] = {"普美", "DL", "EPSON"};
  // The position in the table becomes Model, so its order must stay in step with the numbering in
  // OutputDevice. Only the first name is Chinese and goes through the conversion and
  // LocalizeWording before it is compared.
  for (int model = 0; model < 3; ++model) {
    const std::string name = model == 0 ? LocalizeWording(Utf8ToBig5(models[0])) : models[model];
    if (keyword != name) continue;
    device.DeviceType = OutputDevice::Type::PrinterFont;
    device.Model = model;
    SplitDeviceTarget(args, from, to, target, rest);
    ReadDeviceRange(from, to, pageCount, device);
    device.Port = Trim(target) + ":";
    return device;
  }
  device.DeviceType = OutputDevice::Type::NamedPrinter;
  device.PrinterName = keyword;
  std::string copies;
  // Without a parenthesis the three texts stay empty, which gives the whole form in one copy.
  if (paren != std::string::npos) SplitPrintRange(args, from, to, copies);
  ReadDeviceRange(from, to, pageCount, device);
  // Anything from a ";" on is cut off first, so "2;x" still counts as 2 copies; a text that is no
  // number counts as 1.
  copies = copies.substr(0, Big5Find(copies, ";"));
  device.Copies = DeviceNumber(copies).value_or(1);
  return device;
}

std::string MakeBatchOutputFileName(const std::string& target, const std::string& extension,
                                    const std::string& customerCode, const std::string& programFolder,
                                    const std::function<bool(const std::string&)>& fileExists,
                                    const std::function<std::string(const std::string&)>& expand) {
  // A folder alone names no file: it is taken as the folder with "*", so
  // the output is named as for "*" there instead of a bare extension.
  const bool folderOnly = !target.empty() && (target.back() == '/' || target.back() == '\\');
  // For a folder alone the star is placed just past the end, so that the cut below keeps the whole
  // target.
  const std::size_t star = folderOnly ? target.size() : Big5Find(target, "*");
  if (star == std::string::npos) {
    std::string name = expand ? expand(target) : target;
    if (ExtractFileExt(NameOfPath(name)).empty()) name += extension;
    return name;
  }
  std::string folder = FolderOfPath(target.substr(0, star));
  if (folder.empty()) folder = programFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const bool picture = extension == ".JPG" || extension == ".TIF";
  // The search has no upper limit, and the name found is not reserved: until the file is written,
  // another call returns the same one.
  for (int n = 1;; ++n) {
    std::string number = std::to_string(n);
    // Numbers below 100 are padded, 7 to "007". The condition also keeps the unsigned subtraction
    // from wrapping once a number has four digits.
    if (n < 100) number.insert(0, 3 - number.size(), '0');
    // The "-1" matches what PageImageFileName gives page 1, so the check meets the first picture
    // of an earlier set.
    const std::string candidate = folder + customerCode + number + (picture ? "-1" : "") + extension;
    if (!fileExists(candidate)) return candidate;
  }
}

std::string ExcelTargetMemory::FileFor(const std::string& target,
                                       const std::function<std::string()>& makeName) {
  // The empty File test covers the first use, when an empty target would equal the initial one.
  // Only the latest target is remembered, so the targets A, B, A call makeName three times.
  if (target != Target || File.empty()) {
    Target = target;
    File = makeName();
  }
  return File;
}

std::string PrinterInterruptCaption(const std::string& name) {
  const std::string head = Big5LeftChars(name, 28);
  // A short name loses its last word too: "Front Desk Laser" is shown as "Front Desk".
  const std::size_t blank = head.rfind(' ');
  std::string shown = head;
  if (blank != std::string::npos && IsBig5CharBoundary(head, blank)) shown.resize(blank);
  return shown + LocalizeWording(" 列印中，要中斷請按此扭！"_b5);
}

bool RunDeviceList(const std::vector<std::string>& devices, int pageCount, const std::string& currentPrinter,
                   DeviceOutputs& outputs) {
  if (devices.empty()) {
    outputs.PrintToNamedPrinter(Big5UpperCase(currentPrinter));
    return outputs.Interrupted();
  }
  for (const std::string& token : devices) {
    const OutputDevice device = ReadOutputDevice(token, pageCount);
    switch (device.DeviceType) {
      case OutputDevice::Type::File:
        outputs.ExportPages(device.Kind, device.Target, device.FirstPage, device.LastPage);
        break;
      case OutputDevice::Type::PrinterFont:
        outputs.PrintInPrinterFonts(device.Port, device.FirstPage, device.LastPage, device.Model);
        break;
      // The window gets the raw token, not the device read from it, so it has to read the pages
      // and copies itself.
      case OutputDevice::Type::NamedPrinter: outputs.PrintToNamedPrinter(token); break;
    }
    // Asked after the last device too, so an interruption there still reaches the caller as true.
    if (outputs.Interrupted()) return true;
  }
  return false;
}

}  // namespace vyr
