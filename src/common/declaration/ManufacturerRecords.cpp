/*
 * Rewrites a list of typed caption lines, in place, as fixed-width byte records, one per
 * manufacturer number. Each public conversion first refreshes its program-wide field map, then
 * runs the shared routine, which recognises a line's caption, reads the number before the colon
 * and lays the value into that number's record at the mapped position. Lines that never became a
 * record are dropped at the end. The maps are shared, changeable state: setting up NX101 also
 * resets the X101 map, so X101 asks for its positions again before each run.
 */
#include "common/declaration/ManufacturerRecords.h"

#include <array>
#include <cstdint>
#include <map>

#include "common/messages/XNoMapFields.h"
#include "common/text/Big5Text.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextTables.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// NX101 item positions: the English name first, one blank between items.
const ManufacturerItem kNX101Items[10] = {{222, 220}, {1, 220},  {443, 220}, {664, 220}, {885, 50},
                                          {936, 20},  {957, 20}, {978, 50},  {1029, 1},  {1031, 3}};

enum class ListKind { X101, NX101, X301 };

// The last item is taken to end the record: 1031 + 3 - 1 = 1033 bytes for NX101, 1029 for its
// first nine items. The map must not be empty.
int RecordLength(const ManufacturerFieldMap& map) {
  const ManufacturerItem& last = map.back();
  return last.StartPos + last.DataLen - 1;
}

// The keys share one table: X101 uses entries 0 to 8, X301 entries 9 to 11. The map must already
// hold count items, since nothing here grows it. An empty hook leaves the whole map as it was.
void LoadFromFieldMap(ManufacturerFieldMap& map, std::size_t first, std::size_t count) {
  const TextTable& keys = CertificateFieldCodes();
  for (std::size_t i = 0; i < count; ++i) {
    int startPos = 0;
    int dataLen = 0;
    if (XNoMapPositionHook() && XNoMapPositionHook()(keys[first + i], startPos, dataLen))
      map[i] = {startPos, dataLen};
  }
}

// Only the first eight items have a length slot; an item whose length is not positive leaves its
// slot alone.
void CopyLengthsToItems(const ManufacturerFieldMap& map) {
  std::array<int, 8>& lengths = ManufacturerItemLengths();
  for (std::size_t i = 0; i < lengths.size() && i < map.size(); ++i)
    if (map[i].DataLen > 0) lengths[i] = map[i].DataLen;
}

// The item whose caption begins the line and the caption's length; -1 when none.
int FindCaption(ListKind kind, const std::string& line, std::size_t& captionLength, std::string& identity) {
  const TextTable& captions = kind == ListKind::X301    ? ManufacturerLabels()
                              : kind == ListKind::NX101 ? CompanyFieldLabelsWithIdentity()
                                                        : CompanyFieldLabels();
  static const std::string kBusinessNo = Utf8ToBig5("統一編號");
  static const std::string kFactoryNo = Utf8ToBig5("工廠登記編號");
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (line.rfind(captions[i], 0) == 0) {
      captionLength = captions[i].size();
      return static_cast<int>(i);
    }
    // Only the fifth caption has other wordings; they are tried as soon as it fails, before the
    // later captions.
    if (i != 4 || kind == ListKind::X301) continue;
    // The business number also stands under the wording of the user's region
    // (X101) or as the factory registration number (NX101).
    // X101 lists written from 2011-04-01 on name the code the factory
    // registration number.
    if (kind == ListKind::X101 && line.rfind(kFactoryNo, 0) == 0) {
      captionLength = kFactoryNo.size();
      return 4;
    }
    const std::string alternative = kind == ListKind::X101 ? LocalizeWording(kBusinessNo) : kFactoryNo;
    if (line.rfind(alternative, 0) == 0) {
      captionLength = alternative.size();
      if (kind == ListKind::NX101) identity = "160";
      return 4;
    }
  }
  return -1;
}

// The value takes the item's place padded to its length; a longer value is
// kept whole and pushes what follows it in the record to the right.
void PutItem(std::string& record, const ManufacturerItem& item, const std::string& value) {
  record.replace(item.StartPos - 1, item.DataLen, PadRightSpaces(value, item.DataLen));
}

void CaptionsToRecords(ListKind kind, const ManufacturerFieldMap& map, std::vector<std::string>& lines) {
  if (map.empty()) return;
  // An unset item has no valid offset (StartPos - 1), so the list is left as it is. The X301 items
  // start as zeros and stop here until the look-up has filled all three.
  for (const ManufacturerItem& item : map)
    if (item.StartPos < 1 || item.DataLen < 1) return;
  const int recordLength = RecordLength(map);
  // The last item need not reach furthest right, so each item is checked against the length that
  // one sets; PutItem relies on the item lying inside the record.
  for (const ManufacturerItem& item : map)
    if (item.StartPos + item.DataLen - 1 > recordLength) return;
  // NX101 records have 1033 bytes, so this limit also leaves an already converted list alone.
  if (kind != ListKind::X301) {
    for (const std::string& line : lines)
      if (line.size() > 500) return;
  }
  static const std::string kColon = Utf8ToBig5("：");
  // The caption lines are read from a copy: a record written ahead into a
  // line not yet read must not swallow that line.
  const std::vector<std::string> captionLines = lines;
  std::map<std::size_t, std::string> identities;
  for (const std::string& line : captionLines) {
    std::size_t captionLength = 0;
    std::string identity;
    const int item = FindCaption(kind, line, captionLength, identity);
    if (item < 0) continue;
    const std::size_t colon = Big5Find(line, kColon, captionLength);
    if (colon == std::string::npos) continue;
    std::int64_t number = 1;
    // A caption without a readable number belongs to manufacturer 1. The bound of 10000 below
    // limits how far one line can grow the list.
    if (!TryTextToInt(Trim(line.substr(captionLength, colon - captionLength)), number)) number = 1;
    if (number < 1 || number > 10000) continue;
    const std::size_t index = static_cast<std::size_t>(number - 1);
    std::string value = line.substr(colon + kColon.size());
    // A leading # marks a number of kind 58 and is not stored; it overrides the 160 FindCaption
    // may have set.
    if (kind == ListKind::NX101 && item == 4 && value.rfind('#', 0) == 0) {
      value.erase(0, 1);
      identity = "58";
    }
    if (index >= lines.size()) lines.resize(index + 1);
    std::string& record = lines[index];
    // A short line is still caption text or a new gap, so it is blanked before its first item; a
    // full-length line is a record already begun and keeps its items.
    if (static_cast<int>(record.size()) < recordLength) record.assign(recordLength, ' ');
    PutItem(record, map[item], value);
    if (!identity.empty()) identities[index] = identity;
  }
  // Only NX101 sets an identity, and its map has ten items, so index 9 exists.
  for (const auto& [index, identity] : identities) {
    if (static_cast<int>(lines[index].size()) >= recordLength) PutItem(lines[index], map[9], identity);
  }
  for (std::size_t i = lines.size(); i-- > 0;)
    if (static_cast<int>(lines[i].size()) < recordLength)
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

ManufacturerFieldMap& X101ManufacturerFieldMap() {
  static ManufacturerFieldMap map(kNX101Items, kNX101Items + 9);
  return map;
}

ManufacturerFieldMap& NX101ManufacturerFieldMap() {
  static ManufacturerFieldMap map(kNX101Items, kNX101Items + 10);
  return map;
}

ManufacturerFieldMap& X301ManufacturerFieldMap() {
  static ManufacturerFieldMap map(3);
  return map;
}

XNoMapPositionLookup& XNoMapPositionHook() {
  static XNoMapPositionLookup hook = QueryXNoMapPosition;
  return hook;
}

void LoadX101ManufacturerFieldMap() {
  LoadFromFieldMap(X101ManufacturerFieldMap(), 0, 9);
  CopyLengthsToItems(X101ManufacturerFieldMap());
}

// Overwrites any X101 positions loaded from the field map; ManufacturerItemLengths stays
// untouched.
void SetNX101ManufacturerFieldMap() {
  NX101ManufacturerFieldMap().assign(kNX101Items, kNX101Items + 10);
  X101ManufacturerFieldMap().assign(kNX101Items, kNX101Items + 9);
}

void LoadX301ManufacturerFieldMap() { LoadFromFieldMap(X301ManufacturerFieldMap(), 9, 3); }

void ManufacturerCaptionsToRecords(std::vector<std::string>& lines) {
  LoadX101ManufacturerFieldMap();
  CaptionsToRecords(ListKind::X101, X101ManufacturerFieldMap(), lines);
}

void NX101ManufacturerCaptionsToRecords(std::vector<std::string>& lines) {
  SetNX101ManufacturerFieldMap();
  CaptionsToRecords(ListKind::NX101, NX101ManufacturerFieldMap(), lines);
}

void X301ManufacturerCaptionsToRecords(std::vector<std::string>& lines) {
  LoadX301ManufacturerFieldMap();
  CaptionsToRecords(ListKind::X301, X301ManufacturerFieldMap(), lines);
}

}  // namespace vyr
