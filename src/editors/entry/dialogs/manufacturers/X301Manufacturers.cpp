/*
 * Reads the manufacturers of an X301 application from the entry's lines, checks them and writes
 * them back. Reading prefers the lines themselves and turns to the header entries ED21 and ED20
 * when these yield no row. A save is expected to run X301ManufacturerFault before
 * SaveX301Manufacturers, which refuses nothing itself and writes the header entries at once.
 */
#include "editors/entry/dialogs/manufacturers/X301Manufacturers.h"

#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/ManufacturerRecords.h"
#include "common/text/Big5Text.h"
#include "common/text/TextTables.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::vector<std::string> X301EntryLines(int entryNo) {
  std::vector<std::string> lines;
  if (entryNo > 0) ReadWorkEntryLines(entryNo, lines, true);
  return lines;
}

// The value as a column of the width holds it (no limit without a width).
std::string FitX301Width(const std::string& value, int width) {
  return width > 0 ? std::string(Big5SafeHead(value, static_cast<std::size_t>(width))) : value;
}

}  // namespace

// The map is loaded before it is asked for. An item without a start position counts as absent and
// gives 0 even when it has a length.
std::array<int, 3> X301ManufacturerWidths() {
  LoadX301ManufacturerFieldMap();
  const ManufacturerFieldMap& map = X301ManufacturerFieldMap();
  std::array<int, 3> widths{};
  for (std::size_t i = 0; i < widths.size() && i < map.size(); ++i)
    widths[i] = map[i].StartPos > 0 ? std::max(map[i].DataLen, 0) : 0;
  return widths;
}

std::vector<X301Manufacturer> ReadX301Manufacturers(const std::vector<std::string>& lines) {
  std::vector<std::string> records = lines;
  X301ManufacturerCaptionsToRecords(records);
  const ManufacturerFieldMap& map = X301ManufacturerFieldMap();
  // Records are cut only with a map of exactly three items, each with a position and a length;
  // otherwise the rows come from the header entries below.
  bool mapped = map.size() == 3;
  for (const ManufacturerItem& item : map) mapped = mapped && item.StartPos > 0 && item.DataLen > 0;
  std::vector<X301Manufacturer> rows;
  if (mapped) {
    for (const std::string& record : records) {
      auto field = [&record](const ManufacturerItem& item) {
        return Trim(CopyBytes(record, item.StartPos, item.DataLen));
      };
      rows.push_back({field(map[0]), field(map[1]), field(map[2])});
    }
  }
  if (!rows.empty()) return rows;
  const std::vector<std::string> names = X301EntryLines(Global.Roles.ED[21]);
  const std::vector<std::string> codes = X301EntryLines(Global.Roles.ED[20]);
  const std::array<int, 3> widths = X301ManufacturerWidths();
  // Names and codes are paired by line number. Three names and one code give three rows, the last
  // two without a code.
  for (std::size_t i = 0; i < std::max(names.size(), codes.size()); ++i)
    rows.push_back({i < names.size() ? FitX301Width(Trim(names[i]), widths[0]) : "",
                    i < codes.size() ? FitX301Width(Trim(codes[i]), widths[1]) : "", ""});
  return rows;
}

std::string X301ManufacturerFault(const std::vector<X301Manufacturer>& rows, int& row) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const X301Manufacturer& maker = rows[i];
    // A row with all three fields empty is no fault, as the save passes over it.
    if (Trim(maker.Name).empty() && (!Trim(maker.Code).empty() || !Trim(maker.Address).empty())) {
      row = static_cast<int>(i);
      return "製造商代號："_b5 + Trim(maker.Code) + "\r\n" + "製造商名稱必須輸入 !"_b5;
    }
  }
  row = -1;
  return {};
}

std::vector<std::string> SaveX301Manufacturers(const std::vector<X301Manufacturer>& rows) {
  const TextTable& captions = ManufacturerLabels();
  std::vector<std::string> lines;
  std::vector<std::string> names;
  std::vector<std::string> codes;
  int count = 0;
  for (const X301Manufacturer& maker : rows) {
    const std::string fields[3] = {Trim(maker.Name), Trim(maker.Code), Trim(maker.Address)};
    // Left out before the count goes up, so the numbers in the captions run on without a gap.
    if (fields[0].empty() && fields[1].empty() && fields[2].empty()) continue;
    if (!fields[0].empty()) names.push_back(fields[0]);
    if (!fields[1].empty()) codes.push_back(fields[1]);
    ++count;
    const std::string number = count == 1 ? std::string() : std::to_string(count);
    // The second manufacturer written gets three lines, each caption followed by "2", the colon
    // and the value.
    for (std::size_t i = 0; i < 3; ++i) lines.push_back(captions[i] + number + "："_b5 + fields[i]);
  }
  // Without any code the entry is emptied, so that no codes of an earlier save stay behind; the
  // names below are treated alike.
  if (Global.Roles.ED[20] > 0)
    WriteWorkEntryField(Global.Roles.ED[20], codes.empty() ? "" : LinesToText(codes));
  if (Global.Roles.ED[21] > 0)
    WriteWorkEntryField(Global.Roles.ED[21], names.empty() ? "" : LinesToText(names));
  return lines;
}

}  // namespace vyr
