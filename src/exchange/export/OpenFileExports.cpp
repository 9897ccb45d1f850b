/*
 * Turns a data file, or the current work data, into text or XML output. The VYR exports collect
 * all lines in memory and reach SaveExport only after the reader succeeded, so an unreadable data
 * file leaves an earlier output untouched. The item text takes another path: header entries and
 * Item rows are read raw into structs, and BuildItemTextLines cleans and joins them. Outcomes
 * travel back as an OpenFileExportResult.
 */
#include "exchange/export/OpenFileExports.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "formats/exchange/ExchangeBundle.h"
#include "formats/exchange/VYRText.h"
#include "formats/exchange/VYRXml.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// File is filled in even when the write fails, so the caller can tell which target was meant. The
// general message steps in only when the writer gives no reason of its own.
OpenFileExportResult SaveExport(const std::string& file, const std::string& bytes) {
  OpenFileExportResult result;
  result.File = file;
  const AtomicWriteResult written = WriteFileAtomically(file, bytes);
  result.Ok = written.Ok;
  if (!written.Ok) result.Error = written.Error.empty() ? "無法寫入檔案 "_b5 + file : written.Error;
  return result;
}

// Only Error is set; File stays empty because no target was written to.
OpenFileExportResult UnreadableDataFile(const std::string& folder, const std::string& name) {
  OpenFileExportResult result;
  result.Error = "無法讀取資料檔 "_b5 + folder + name + ".DBD";
  return result;
}

// A field of the file: trimmed, and one blank when empty.
std::string ItemField(const std::string& value) {
  const std::string trimmed = Trim(value);
  return trimmed.empty() ? std::string(" ") : trimmed;
}

// The number a text holds, as a general decimal number; "0" for none.
std::string BareNumber(const std::string& text) {
  std::string prefix;
  std::string suffix;
  double number = 0;
  if (!SplitNumberText(Trim(text), prefix, number, suffix) || !std::isfinite(number)) return "0";
  char written[40];
  std::snprintf(written, sizeof written, "%.15g", number);
  return written;
}

// An amount column: a blank when empty, else its bare number.
std::string AmountField(const std::string& value) {
  return Trim(value).empty() ? std::string(" ") : BareNumber(value);
}

// A date of 5 March 2024 gives "20240305". Text that yields no date gives an empty string, not the
// single blank ItemField would give, so two separators then stand side by side.
std::string DateField(const std::string& value) {
  const TDateTime date = ParseDateAnyPattern(Trim(value));
  if (date <= 0) return {};
  const DateParts parts = DecodeDate(date);
  char written[16];
  std::snprintf(written, sizeof written, "%04d%02d%02d", parts.Year, parts.Month, parts.Day);
  return written;
}

// One "_" off each end, the program's print marks; an inner one stays.
std::string WithoutUnderscoreMarks(std::string value) {
  value = Trim(value);
  if (value.starts_with('_')) value.erase(0, 1);
  if (value.ends_with('_')) value.pop_back();
  return value;
}

// A row starts an item only when F902 is a whole number above zero; a blank, "0" or other text
// does not.
bool IsItemRow(const ItemTextRow& row) {
  std::int64_t number = 0;
  return TryTextToInt(Trim(row.F902), number) && number > 0;
}

}  // namespace

// The folder must already end in its separator, since the name is appended directly. A reader that
// succeeds but delivers no lines counts as unreadable too.
OpenFileExportResult ExportSavedVYRText(const std::string& folder, const std::string& name) {
  std::vector<std::string> lines;
  if (!exchange::WriteVYRTextFile(lines, folder, name, false) || lines.empty())
    return UnreadableDataFile(folder, name);
  return SaveExport(folder + name + ".TXT", JoinTextLines(lines));
}

OpenFileExportResult ExportSavedVYRXML(const std::string& folder, const std::string& name) {
  std::vector<std::string> lines;
  exchange::BeginVYRXMLFile(lines);
  if (!exchange::WriteVYRXMLData(lines, folder, name, true, false, false))
    return UnreadableDataFile(folder, name);
  // The closing tag is added here, after the data, and must stay the last line.
  lines.push_back("</VYRDBDFiles>");
  return SaveExport(folder + name + ".XML", exchange::VYRXMLFileBytes(lines));
}

OpenFileExportResult ExportOpenVYRExchange(bool xml, const std::string& folder, const std::string& name) {
  std::vector<std::string> lines;
  // Cleared before the writers run and read after them, so that a name left by an earlier export
  // cannot end up on this one.
  Global.ExchangeExportFileName.clear();
  if (xml) {
    exchange::BeginVYRXMLFile(lines);
    if (!exchange::WriteVYRXMLData(lines, folder, name, true, false, true))
      return UnreadableDataFile(folder, name);
    lines.push_back("</VYRDBDFiles>");
  } else if (!exchange::WriteVYRTextFile(lines, folder, name, true) || lines.empty()) {
    return UnreadableDataFile(folder, name);
  }
  const std::string ending = xml ? ".XML" : ".TXT";
  std::string file = Global.ExchangeExportFileName.empty() ? name : Global.ExchangeExportFileName;
  const std::string fileEnding = ExtractFileExt(file);
  // The ending is compared without regard to case: for XML, "a12.xml" stays as it is, "A12.DAT"
  // becomes "A12.XML" and "A12" gets ".XML" appended.
  if (Big5UpperCase(fileEnding) != ending) file = file.substr(0, file.size() - fileEnding.size()) + ending;
  // A name containing a slash is taken as a complete path. A bare name goes to the folder in the
  // settings for this format, or beside the data file when that setting is blank.
  if (file.find('/') == std::string::npos) {
    const std::string sendFolder = Trim(Global.Settings.Text(xml ? "VYRXMLFilePath" : "VYRTextFilePath"));
    file = (sendFolder.empty() ? folder : AddPathBackslash(sendFolder)) + file;
  }
  return SaveExport(file, xml ? exchange::VYRXMLFileBytes(lines) : JoinTextLines(lines));
}

// The first line starts with "#" and holds ten fields, each item line starts with "+" and holds
// nine, and "~" separates them. The reader of the file depends on position, so an empty field must
// still keep its place.
std::vector<std::string> BuildItemTextLines(const ItemTextHead& head, const std::vector<ItemTextRow>& rows) {
  std::vector<std::string> lines;
  lines.push_back("#" + ItemField(head.InvoiceNo) + "~" + ItemField(head.Exporter) + "~" +
                  ItemField(head.Seller) + "~" + ItemField(head.Field11116) + "~" +
                  DateField(head.Date11144) + "~" + ItemField(head.Discharge) + "~" +
                  ItemField(WithoutUnderscoreMarks(head.Field11166)) + "~" + ItemField(head.Terms) + "~" +
                  ItemField(head.Currency) + "~" + BareNumber(head.Amount));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ItemTextRow& row = rows[i];
    if (!IsItemRow(row)) continue;
    std::string description = row.F903;
    // Rows with a blank F902 continue the description of the item above. With F902 values 1,
    // blank, blank, 2, the first item joins three F903 texts. Any filled F902 ends the run, even
    // one that starts no item itself. The outer loop passes over the continuation rows again and
    // skips them through IsItemRow.
    for (std::size_t next = i + 1; next < rows.size() && Trim(rows[next].F902).empty(); ++next)
      description += " " + rows[next].F903;
    lines.push_back("+" + ItemField(row.F901) + "~" + ItemField(row.F902) + "~" + ItemField(row.F10) + "~" +
                    ItemField(description) + "~" + ItemField(row.F904) + "~" + ItemField(row.F905) + "~" +
                    AmountField(row.F5) + "~" + AmountField(row.F6) + "~" + AmountField(row.F7));
  }
  // The star marks the end of the file. The header line is always present, so back() has an
  // element, and without items the star lands on the header.
  lines.back() += "*";
  return lines;
}

// Values are taken as stored; trimming, date conversion and removal of the underscore marks are
// left to BuildItemTextLines.
ItemTextHead ReadItemTextHead() {
  ItemTextHead head;
  head.InvoiceNo = ReadWorkEntryField(11142);
  head.Exporter = ReadWorkEntryField(13096);
  head.Seller = ReadWorkEntryField(11150);
  head.Field11116 = ReadWorkEntryField(11116);
  head.Date11144 = ReadWorkEntryField(11144);
  head.Discharge = ReadWorkEntryField(11120);
  head.Field11166 = ReadWorkEntryField(11166);
  head.Terms = ReadWorkEntryField(10016);
  head.Currency = ReadWorkEntryField(10012);
  head.Amount = ReadWorkEntryField(10504);
  return head;
}

// Without an Item table the list is empty, and the export then consists of the header line alone.
std::vector<ItemTextRow> ReadItemTextRows(const std::string& workFolder) {
  std::vector<ItemTextRow> rows;
  Table items("Item", workFolder);
  if (!items.Exists()) return rows;
  items.SetOpenMode(OpenMode::ReadOnly);
  items.Open();
  // A column the table lacks reads as empty text, so the export goes on without it.
  const auto column = [&items](const char* name) {
    const Field* field = items.FindField(name);
    return field ? field->AsString() : std::string();
  };
  // The values are matched to ItemTextRow by position, with F10 ahead of F903. All are strings, so
  // a changed order would compile and silently swap columns.
  for (items.First(); !items.Eof(); items.Next())
    rows.push_back({column("F901"), column("F902"), column("F10"), column("F903"), column("F904"),
                    column("F905"), column("F5"), column("F6"), column("F7")});
  return rows;
}

// An exception while reading or building ends up as the Error text with File left empty, so the
// caller handles it like a failed write.
OpenFileExportResult ExportItemTextFile(const std::string& file) {
  try {
    const std::vector<std::string> lines =
        BuildItemTextLines(ReadItemTextHead(), ReadItemTextRows(Global.WorkDataPath));
    return SaveExport(file, JoinTextLines(lines));
  } catch (const std::exception& error) {
    OpenFileExportResult result;
    result.Error = error.what();
    return result;
  }
}

}  // namespace vyr
