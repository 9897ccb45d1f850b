/*
 * Derives the save dialog's filter, the kind of a file name and the corrected names from one table
 * of kinds. A chosen filter entry becomes a kind, which is then checked against the extension in
 * the typed name. A name that disagrees yields no result, and the mismatch text can then propose
 * one that fits.
 */
#include "platform/report/ReportSaveKinds.h"

#include "platform/report/RowSource.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct KindEntry {
  ReportFileKind Kind;
  const char* Description;  // UTF-8
  const char* Extension;
};

// The order matters: the filter lists the entries in this order and ReportKindOfFilter indexes
// them by position, so entry 2 is Text in both. The first entry also serves as the fallback of
// EntryOf.
constexpr KindEntry kKinds[] = {
    {ReportFileKind::Pdf, "PDF 檔 [*.pdf]", ".pdf"},
    {ReportFileKind::Text, "文字檔 [*.txt]", ".txt"},
    {ReportFileKind::Workbook, "Excel 活頁簿 [*.xlsx]", ".xlsx"},
};

const KindEntry& EntryOf(ReportFileKind kind) {
  for (const KindEntry& entry : kKinds)
    if (entry.Kind == kind) return entry;
  return kKinds[0];
}

// Neither "/" nor "." is ever the trail byte of a Big5 character, so the
// extension is found byte by byte: what follows the last dot of the name.
std::size_t ExtensionStart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: in "dir.v2/report" the dot is at 3 and the
  // slash at 6, so the name has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
  return dot;
}

}  // namespace

std::string ReportSaveFilter() {
  std::string filter;
  for (const KindEntry& entry : kKinds) {
    if (!filter.empty()) filter += '|';
    filter += Utf8ToBig5(entry.Description) + "|*" + entry.Extension;
  }
  return filter;
}

ReportFileKind ReportKindOfFilter(int filterIndex) {
  if (filterIndex < 1 || filterIndex > static_cast<int>(std::size(kKinds))) return ReportFileKind::Pdf;
  return kKinds[filterIndex - 1].Kind;
}

std::string ReportKindExtension(ReportFileKind kind) { return EntryOf(kind).Extension; }

std::optional<ReportFileKind> ReportKindOfName(const std::string& fileName) {
  const std::size_t dot = ExtensionStart(fileName);
  if (dot == std::string::npos) return std::nullopt;
  // The dot stays in the compared part, as in the table: "a.b.PDF" gives ".PDF".
  const std::string_view extension = std::string_view(fileName).substr(dot);
  for (const KindEntry& entry : kKinds)
    if (SameFieldName(extension, entry.Extension)) return entry.Kind;
  return std::nullopt;
}

std::string ReportNameOfKind(const std::string& fileName, ReportFileKind kind) {
  const std::size_t dot = ExtensionStart(fileName);
  return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + ReportKindExtension(kind);
}

std::optional<std::string> ReportNameForChosenKind(const std::string& fileName, ReportFileKind kind) {
  if (ExtensionStart(fileName) == std::string::npos) return fileName + ReportKindExtension(kind);
  // An unknown extension gives an empty optional, which equals no kind, so such a name is turned
  // down just like one of another kind.
  if (ReportKindOfName(fileName) == kind) return fileName;
  return std::nullopt;
}

std::string ReportKindMismatchText(const std::string& fileName, ReportFileKind kind) {
  const std::size_t slash = fileName.find_last_of('/');
  // Only the part after the last slash is shown and proposed, without the directory.
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const std::string proposed = ReportNameOfKind(name, kind);
  return "檔名 "_b5 + name + " 與所選的檔案類型 "_b5 + Utf8ToBig5(EntryOf(kind).Description) +
         " 不符，\r\n存成這個類型的檔名須以 "_b5 + ReportKindExtension(kind) + " 結尾。\r\n\r\n請改用 "_b5 +
         proposed + "，或另選檔案類型。"_b5;
}

}  // namespace vyr
