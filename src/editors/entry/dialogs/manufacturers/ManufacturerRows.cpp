/*
 * Turns the stored lines of a certificate's manufacturer list into rows of strings and back, with
 * checks on the way back. Reading first brings caption lines into record form, then cuts each
 * record at the positions of one of several layouts. Writing trims each row and pads it into a
 * record by the field map, and on request gives caption lines in its place. SaveManufacturerRows
 * runs the second half in a fixed order: duplicates, checks, building, header entries, and last
 * the caller's lines. Positions count bytes of Big5 text from 1. Some rules depend on today's
 * date.
 */
#include "editors/entry/dialogs/manufacturers/ManufacturerRows.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/ManufacturerRecords.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/Big5Text.h"
#include "common/text/TextTables.h"
#include "common/text/Wording.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The positions of the two older record layouts, in field order.
constexpr ManufacturerItem kEarlyItems[9] = {{1, 60},   {62, 120}, {183, 120}, {304, 120}, {425, 14},
                                             {440, 20}, {461, 20}, {482, 50},  {533, 1}};
// The English name comes first in this layout (position 1) and the Chinese one second (222),
// though the table stays in field order. Its last item is the single byte at 993.
constexpr ManufacturerItem kSingleWindowItems[9] = {{222, 220}, {1, 220},  {443, 220}, {664, 220}, {885, 14},
                                                    {900, 20},  {921, 20}, {942, 50},  {993, 1}};

bool IsNX101(ManufacturerListKind kind) { return kind == ManufacturerListKind::NX101; }

const ManufacturerFieldMap& MakerMapOf(ManufacturerListKind kind) {
  return IsNX101(kind) ? NX101ManufacturerFieldMap() : X101ManufacturerFieldMap();
}

// Fields from count on stay empty, so a record of a nine-item layout gives a row without identity
// type.
ManufacturerRow RowFromItems(const std::string& line, const ManufacturerItem* items, std::size_t count) {
  ManufacturerRow row{};
  for (std::size_t i = 0; i < count; ++i) row[i] = Trim(CopyBytes(line, items[i].StartPos, items[i].DataLen));
  return row;
}

bool StartedOnOrAfter(int year, int month, int day) { return Today() >= EncodeDate(year, month, day); }

std::string MakerWord(ManufacturerListKind kind) { return IsNX101(kind) ? "製造廠商"_b5 : "製造商"_b5; }

// Names and addresses end before their first run of eight blanks: the rest
// is the padding of an older record that was read whole.
std::string CutAtEightBlanks(const std::string& value) {
  // "ABC", eight blanks and "XYZ" give "ABC"; with seven blanks the value stays whole.
  const std::size_t run = Big5Find(value, std::string(8, ' '));
  return TrimRight(run == std::string::npos ? value : value.substr(0, run));
}

ManufacturerRow CutRow(ManufacturerRow row) {
  // The cut has to come before the trim. A value that starts with eight blanks is padding and
  // becomes empty here; trimmed first, it would keep the text behind them.
  for (std::size_t field : {kMakerCName, kMakerEName, kMakerCAddress, kMakerEAddress})
    row[field] = CutAtEightBlanks(row[field]);
  for (std::string& value : row) value = Trim(value);
  return row;
}

std::string MakerRecord(const ManufacturerRow& row, const ManufacturerFieldMap& map) {
  int length = 0;
  // The record reaches to the furthest end of the items, whatever their order: an item at 942 of
  // length 50 ends at 991.
  for (const ManufacturerItem& item : map) length = std::max(length, item.StartPos + item.DataLen - 1);
  std::string record(static_cast<std::size_t>(std::max(length, 0)), ' ');
  for (std::size_t i = 0; i < map.size() && i < row.size(); ++i) {
    const ManufacturerItem& item = map[i];
    // An item without a position or length has no room in the record, so its field is left out of
    // it.
    if (item.StartPos < 1 || item.DataLen < 1) continue;
    // The value is brought to exactly DataLen bytes, since the replace below swaps that many; any
    // other length would shift the columns behind it.
    const std::string fitted =
        PadRightSpaces(Big5SafeHead(row[i], static_cast<std::size_t>(item.DataLen)), item.DataLen);
    record.replace(static_cast<std::size_t>(item.StartPos - 1), static_cast<std::size_t>(item.DataLen),
                   fitted);
  }
  return record;
}

// The captions must stand in field order, because ManufacturerLines pairs caption i with field i.
std::vector<std::string> MakerCaptions(ManufacturerListKind kind) {
  std::vector<std::string> captions = IsNX101(kind) ? CompanyFieldLabelsWithIdentity() : CompanyFieldLabels();
  if (!IsNX101(kind)) {
    captions[kMakerCode] =
        StartedOnOrAfter(2011, 4, 1) ? "工廠登記編號"_b5 : LocalizeWording(captions[kMakerCode]);
  }
  return captions;
}

// The main manufacturer's header entries, unless FI56 takes the maker's
// data from other entries.
void WriteMainManufacturer(const ManufacturerRow& row) {
  const FieldDefNo fi56 = GetFieldDefNo("FI56");
  // With FI56 active, a field number of 0, 10 or 20 still lets the entries be written here; any
  // other number leaves them alone.
  if (IsFormulaActive(fi56.DoIt, "FI56") && fi56.FieldNo != 0 && fi56.FieldNo != 10 && fi56.FieldNo != 20)
    return;
  // The entries follow the field order, so field i goes to EZ84 + i: the code, field 4, to EZ88
  // and the e-mail, field 7, to EZ91. The main mark is not written, and a role without an entry
  // number is passed over.
  for (std::size_t i = 0; i <= kMakerEMail; ++i) {
    const int entryNo = Global.Roles.EZ[84 + i];
    if (entryNo > 0) WriteWorkEntryField(entryNo, row[i]);
  }
}

}  // namespace

std::vector<ManufacturerRow> ReadManufacturerLines(const std::vector<std::string>& lines,
                                                   ManufacturerListKind kind) {
  // The conversion below changes its list in place, so it works on a copy.
  std::vector<std::string> records = lines;
  if (IsNX101(kind))
    NX101ManufacturerCaptionsToRecords(records);
  else
    ManufacturerCaptionsToRecords(records);
  const ManufacturerFieldMap& map = MakerMapOf(kind);
  std::vector<ManufacturerRow> rows;
  for (const std::string& line : records) {
    if (line.size() < 20) continue;
    if (!IsNX101(kind) && line.size() < 600 && Trim(line.substr(0, 60)).empty()) {
      rows.push_back(RowFromItems(line, kEarlyItems, 9));
    } else if (!IsNX101(kind) && line.size() == 993 && (line.back() == 'Y' || line.back() == 'N')) {
      rows.push_back(RowFromItems(line, kSingleWindowItems, 9));
    } else {
      // A row holds ten fields, so a longer map is read no further than its tenth item.
      rows.push_back(RowFromItems(line, map.data(), std::min(map.size(), std::size_t{10})));
    }
  }
  return rows;
}

bool ManufacturerCaptionLinesForced(ManufacturerListKind kind) {
  if (IsNX101(kind)) return true;
  // The length is measured on the map, so the map is loaded first. A map whose last item starts at
  // 1000 with length 50 ends at 1049 and forces caption lines.
  LoadX101ManufacturerFieldMap();
  int length = 0;
  for (const ManufacturerItem& item : X101ManufacturerFieldMap())
    length = std::max(length, item.StartPos + item.DataLen - 1);
  return length >= 1024;
}

bool ManufacturersAsCaptionLines(ManufacturerListKind kind) {
  return ManufacturerCaptionLinesForced(kind) || Global.Settings.On("PutMakerByLine");
}

// Goes through the rows from the top and stops at the first fault. Within a row the code comes
// first, then the value of the main mark, then a second main row.
ManufacturerFault CheckManufacturerRows(const std::vector<ManufacturerRow>& rows, ManufacturerListKind kind) {
  const std::string maker = MakerWord(kind);
  const bool codeRequired = StartedOnOrAfter(2008, 5, 1);
  int mainRow = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int at = static_cast<int>(i);
    const ManufacturerRow& row = rows[i];
    if (codeRequired && Trim(row[kMakerCode]).empty()) {
      const std::string what = IsNX101(kind) ? "的統一編號"_b5 : "的工廠登記編號"_b5;
      return {maker + what + "必須輸入 !"_b5, at, kMakerCode};
    }
    const std::string mark = Trim(row[kMakerMaster]);
    if (mark != "Y" && mark != "N")
      return {"[主要"_b5 + maker + "] 的欄位只能填 Y 或 N !"_b5, at, kMakerMaster};
    // The later row is the one reported: marks Y, N, Y give a fault on row 2, counted from 0.
    if (mark == "Y" && mainRow >= 0) return {"不可有兩個以上的主要"_b5 + maker + " !", at, kMakerMaster};
    if (mark == "Y") mainRow = at;
  }
  // That no row is the main one is known only after the last row, so this fault names no row. An
  // empty list ends here too.
  if (mainRow < 0) return {"必須選擇一個主要"_b5 + maker + " !", -1, kMakerMaster};
  return {};
}

std::string ManufacturerNameFault(const ManufacturerRow& row, ManufacturerListKind kind) {
  const bool chinese = !Trim(row[kMakerCName]).empty();
  const bool english = !Trim(row[kMakerEName]).empty();
  const std::string head = MakerWord(kind) + "中英文名稱，"_b5;
  // Both names filled pass here, while the older X101 rule below refuses them just as it refuses
  // none.
  if (IsNX101(kind) || StartedOnOrAfter(2012, 2, 29))
    return chinese || english ? std::string() : head + "必須至少擇一填入。"_b5;
  return chinese != english ? std::string() : head + "必須二者擇一填入。"_b5;
}

bool ConfirmDuplicateManufacturers(const std::vector<ManufacturerRow>& rows,
                                   const LocateManufacturer& locate) {
  constexpr std::pair<ManufacturerField, const char*> kNames[] = {{kMakerCName, "中文名稱："},
                                                                  {kMakerEName, "英文名稱："}};
  // The names two rows share.
  const auto shared = [&rows](std::size_t i, std::size_t j, ManufacturerField field) {
    const std::string name = Trim(rows[i][field]);
    return !name.empty() && name == Trim(rows[j][field]);
  };
  // One cancelled question makes the result false for good, but the remaining pairs are still
  // asked about.
  bool keep = true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Each pair is visited once, so three rows of one name lead to three questions: 0 with 1, 0
    // with 2 and 1 with 2.
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      std::string text;
      for (const auto& [field, caption] : kNames)
        if (shared(i, j, field)) text += Utf8ToBig5(caption) + Trim(rows[i][field]) + "\r\n";
      if (text.empty()) continue;
      if (locate) {
        // The search ends at j at the latest, which shares a name with i. For the pair 0 and 2 it
        // stops at row 1 when that row has the name as well.
        std::size_t at = i + 1;
        while (at < j && !shared(i, at, kMakerCName) && !shared(i, at, kMakerEName)) ++at;
        locate(at);
      }
      if (ShowMessageBox(text + "\r\n" + "重覆輸入 !"_b5, mtConfirmation, mbCancel | mbIgnore) != mrIgnore)
        keep = false;
    }
  }
  return keep;
}

std::vector<std::string> ManufacturerLines(const std::vector<ManufacturerRow>& rows,
                                           ManufacturerListKind kind, bool asCaptionLines) {
  const ManufacturerFieldMap& map = MakerMapOf(kind);
  const std::vector<std::string> captions = MakerCaptions(kind);
  std::vector<std::string> lines;
  // Counts the rows written, not those passed in: with the second of three rows blank, the third
  // is numbered "2".
  int saved = 0;
  for (const ManufacturerRow& typed : rows) {
    const ManufacturerRow row = CutRow(typed);
    const std::string record = MakerRecord(row, map);
    // Blankness is judged on the finished record, so a value the map has no place for does not
    // keep a row.
    if (Trim(record).empty()) continue;
    ++saved;
    if (!asCaptionLines) {
      lines.push_back(record);
      continue;
    }
    const std::string number = saved == 1 ? std::string() : std::to_string(saved);
    // Empty fields get their caption line too, so each written row gives the same number of lines.
    for (std::size_t i = 0; i < captions.size(); ++i)
      lines.push_back(captions[i] + number + "："_b5 + row[i]);
  }
  return lines;
}

bool SaveManufacturerRows(const std::vector<ManufacturerRow>& rows, ManufacturerListKind kind,
                          std::vector<std::string>& lines, ManufacturerFault& fault,
                          const LocateManufacturer& locate) {
  // Cleared first, so that a cancelled duplicate question returns with Row at -1 and no message,
  // and the caller has no cell to move to.
  fault = {};
  if (rows.size() >= 2 && !ConfirmDuplicateManufacturers(rows, locate)) {
    return false;
  }
  fault = CheckManufacturerRows(rows, kind);
  if (!fault.Message.empty()) {
    ShowMessageBox(fault.Message, mtInformation, mbOK);
    return false;
  }
  std::vector<std::string> built = ManufacturerLines(rows, kind, ManufacturersAsCaptionLines(kind));
  // The check above has left exactly one row marked "Y", so the header entries are written from
  // one row, cut in the same way as its lines.
  for (const ManufacturerRow& row : rows)
    if (Trim(row[kMakerMaster]) == "Y") WriteMainManufacturer(CutRow(row));
  lines = std::move(built);
  return true;
}

}  // namespace vyr
