/*
 * Writes firms as fixed-width lines, built field by field from one layout table. Every field is
 * cut or padded to its exact byte width, so a reader can find it by offset. The full export
 * rebuilds the file from a cursor; the single export loads the file, swaps or appends one line and
 * saves it all again. That swap finds its line by the VAN id and code at the start of the record.
 */
#include "refdata/FirmText.h"

#include <vector>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

struct FirmTextField {
  const char* Column;
  char Kind;
  int Lines;
  int Width;
};

// The order and widths are the file format: changing one moves every later field. VANID and Code
// must stay first with 10 bytes each, because LineKey cuts them from there. Lines counts only for
// kind 'M', so CAddress takes 2 x 100 bytes and starts at byte 90.
constexpr FirmTextField kFirmTextFields[] = {
    {"VANID", 'A', 1, 10},     {"Code", 'A', 1, 10},         {"CName", 'A', 1, 70},
    {"CAddress", 'M', 2, 100}, {"EName", 'A', 1, 70},        {"EAddress", 'M', 2, 100},
    {"BanOf", 'A', 1, 3},      {"BusinessCode", 'A', 1, 10}, {"BrokerID", 'A', 1, 5},
    {"Payment", 'A', 1, 1},    {"DOCID", 'A', 1, 54},        {"Term", 'A', 1, 3},
    {"BankBox", 'A', 1, 14},   {"BossName", 'A', 1, 30},     {"BossID", 'A', 1, 10},
    {"TalkerMan", 'A', 1, 8},  {"TelNo", 'A', 1, 20},        {"FaxNo", 'A', 1, 20},
    {"TaxNo", 'A', 1, 10},     {"AppointNo", 'A', 1, 16},    {"CondenseNo", 'A', 1, 10},
    {"EMail", 'A', 1, 60},     {"Customer", 'A', 1, 10},     {"X401DOCNo", 'A', 1, 10},
    {"StartDate", 'D', 1, 10}, {"EndDate", 'D', 1, 10},      {"AppointBox", 'A', 1, 80},
    {"ZipCode", 'A', 1, 5},    {"ZAddress", 'M', 2, 100},    {"Note", 'M', 3, 100}};

// Width counts bytes, and a Chinese character takes two. Two of them in width 3 give the first one
// plus one blank, not half a character.
std::string FitFieldWidth(std::string_view text, int width) {
  std::string fitted(Big5SafeHead(text, static_cast<std::size_t>(width)));
  fitted.append(static_cast<std::size_t>(width) - fitted.size(), ' ');
  return fitted;
}

// The key of a line: its trimmed VAN id and firm code.
std::pair<std::string, std::string> LineKey(const std::string& line) {
  // Saved lines have lost their trailing blanks and may end before byte 20, so the length is
  // tested before cutting; substr past the end would throw. "AB", eight blanks and "F01" give the
  // key {AB, F01}.
  const auto part = [&line](std::size_t from) {
    return line.size() > from ? Trim(std::string_view(line).substr(from, 10)) : std::string();
  };
  return {part(0), part(10)};
}

bool SaveFirmLines(const std::vector<std::string>& lines, const std::string& fileName) {
  std::string error;
  if (SaveTextLines(lines, fileName, error)) return true;
  ShowMessageBox("無法寫入廠商文字檔 ["_b5 + fileName + "] !\r\n"_b5 + Utf8ToBig5(error), mtWarning, mbOK);
  return false;
}

}  // namespace

std::string FormatFirmExportField(DataSet& row, const std::string& column, char kind, int lineCount,
                                  int width) {
  // Must come before the casts to size_t below, where a negative width would become a huge one.
  if (width <= 0) return {};
  Field* field = row.FindField(column);
  switch (kind) {
    case 'A': return FitFieldWidth(field ? field->AsString() : std::string(), width);
    case 'D': {
      // A null date or one of value 0 counts as no date and prints as blanks.
      const bool dated = field && !field->IsNull() && field->AsDateTime() > 0;
      return FitFieldWidth(dated ? FormatDateTimeGeneral("yyyy/mm/dd", field->AsDateTime()) : std::string(),
                           width);
    }
    case 'M': {
      const std::vector<std::string> lines =
          field ? SplitTextLines(field->AsString()) : std::vector<std::string>{};
      std::string joined;
      // Missing memo lines are still written as blanks so that the next field keeps its offset;
      // lines beyond lineCount are dropped.
      for (int i = 0; i < lineCount; ++i)
        joined += FitFieldWidth(static_cast<std::size_t>(i) < lines.size() ? lines[i] : std::string(), width);
      return joined;
    }
    default: return std::string(static_cast<std::size_t>(width), ' ');
  }
}

std::string BuildFirmExportRecord(DataSet& row) {
  std::string record;
  for (const FirmTextField& field : kFirmTextFields)
    record += FormatFirmExportField(row, field.Column, field.Kind, field.Lines, field.Width);
  return record;
}

bool ExportAllFirmsToText(DataSet& firms, const std::string& fileName) {
  std::vector<std::string> lines;
  firms.DisableControls();
  // Only the right end is trimmed. A firm without a VAN id begins with ten blanks, which must stay
  // or its code would move to the front.
  for (firms.First(); !firms.Eof(); firms.Next()) lines.push_back(TrimRight(BuildFirmExportRecord(firms)));
  firms.First();
  firms.EnableControls();
  return SaveFirmLines(lines, fileName);
}

bool ExportFirmToText(DataSet& row, const std::string& fileName) {
  std::vector<std::string> lines;
  // A missing file is fine and starts an empty list, so the first export creates it. An unreadable
  // one must stop here, since saving would replace it with this single line.
  if (LocalFileExists(fileName) && !LoadTextLines(fileName, lines)) {
    ShowMessageBox("無法讀取廠商文字檔 ["_b5 + fileName + "]，這筆資料沒有匯出 !"_b5, mtWarning, mbOK);
    return false;
  }
  const std::string record = TrimRight(BuildFirmExportRecord(row));
  const auto key = LineKey(record);
  bool replaced = false;
  for (std::string& line : lines) {
    // Only the first line with the key is replaced, and it keeps its place in the file; the other
    // lines are written back as loaded.
    if (LineKey(line) != key) continue;
    line = record;
    replaced = true;
    break;
  }
  if (!replaced) lines.push_back(record);
  return SaveFirmLines(lines, fileName);
}

}  // namespace vyr
