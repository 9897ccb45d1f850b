/*
 * Compares two settings of a body type's fields, the unit length and the decimals, between the
 * data file and the master form, and copies chosen ones over. Both public functions first load the
 * master values into memory and then walk the data file's CB22D. UnitSyncDifferences only reads
 * and yields the check-list entries; ApplyUnitSync takes a selection of these and writes. The
 * entries carry just a field number and which setting differs, not the values.
 */
#include "editors/body/UnitLengthSync.h"

#include <algorithm>
#include <cstdio>

#include "common/Global.h"
#include "formats/datafile/ThreeDecimalFields.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The two master settings of one field, both kept as the raw numbers of the table; decimals may be
// codes such as 103 and not a count.
struct SyncValues {
  int UnitLength = 0;
  int Decimal = 0;
};

// The master form's values per field of the body type.
std::vector<std::pair<int, SyncValues>> MasterSyncValues(const std::string& bodyType) {
  std::vector<std::pair<int, SyncValues>> values;
  Table master("CB22", Global.WorkMainPath);
  master.SetOpenMode(OpenMode::ReadOnly);
  master.Open();
  for (master.First(); !master.Eof(); master.Next())
    if (Trim(master.FieldByName("Type").AsString()) == bodyType)
      values.push_back({static_cast<int>(master.FieldByName("FieldNo").AsInteger()),
                        {static_cast<int>(master.FieldByName("UnitLength").AsInteger()),
                         static_cast<int>(master.FieldByName("Decimal").AsInteger())}});
  return values;
}

// The pointer leads into the caller's vector, so it holds only while that vector lives unchanged.
// Null means the master form has no such field; of several rows with one number the first counts.
const SyncValues* FindSyncValues(const std::vector<std::pair<int, SyncValues>>& values, int fieldNo) {
  for (const auto& [number, value] : values)
    if (number == fieldNo) return &value;
  return nullptr;
}

// Pads to 30 bytes so that the brackets after the names line up; a longer name stays whole.
std::string PaddedName(std::string name) {
  if (name.size() < 30) name.append(30 - name.size(), ' ');
  return name;
}

}  // namespace

// The result is UTF-8, so it has to go through Utf8ToBig5 before it joins a Big5 text. A number
// outside the listed codes is written as it is: 3 gives "3".
std::string UnitSyncDecimalText(int code) {
  switch (code) {
    case 101: return ".";
    case 102: return ".0";
    case 103: return ".00";
    case 104: return "全進";
    case 105: return "全捨";
    case 106: return ".NT$";
    case 107: return "NT$";
    case 108: return "浮動";
    case 191: return "第四位全捨";
    default: return std::to_string(code);
  }
}

std::vector<UnitSyncDifference> UnitSyncDifferences(const std::string& bodyType) {
  const auto master = MasterSyncValues(bodyType);
  std::vector<int> forced;
  // The list stays empty unless the three-decimal mode is on and the type is "I"; with an empty
  // list every field has its decimals compared.
  if (Global.ThreeDecimalMode && bodyType == "I") forced = datafile::ThreeDecimalFieldList();
  std::vector<UnitSyncDifference> differences;
  Table data("CB22D", Global.WorkDataPath);
  data.SetOpenMode(OpenMode::ReadOnly);
  data.Open();
  for (data.First(); !data.Eof(); data.Next()) {
    if (Trim(data.FieldByName("Type").AsString()) != bodyType ||
        Trim(data.FieldByName("Attribute").AsString()) != "R")
      continue;
    const int fieldNo = static_cast<int>(data.FieldByName("FieldNo").AsInteger());
    const SyncValues* values = FindSyncValues(master, fieldNo);
    if (values == nullptr) continue;
    const int unitLength = static_cast<int>(data.FieldByName("UnitLength").AsInteger());
    const int decimal = static_cast<int>(data.FieldByName("Decimal").AsInteger());
    char number[8];
    // A width of three keeps the numbers aligned: field 12 shows as "[ 12]".
    std::snprintf(number, sizeof number, "%3d", fieldNo);
    const std::string head =
        "[" + std::string(number) + "] " + PaddedName(Trim(data.FieldByName("FieldName").AsString()));
    // The two checks are independent, so a field that differs in both settings gives two entries
    // that can be chosen separately.
    if (unitLength != values->UnitLength)
      differences.push_back({fieldNo, true,
                             head + Utf8ToBig5(" (單位長度 ") + std::to_string(unitLength) + " --> " +
                                 std::to_string(values->UnitLength) + ")"});
    // A field in the forced list is left out of the decimals check only; its unit length has been
    // compared above.
    const bool compared = std::find(forced.begin(), forced.end(), fieldNo) == forced.end();
    if (compared && decimal != values->Decimal)
      differences.push_back({fieldNo, false,
                             head + Utf8ToBig5(" (小數位數 " + UnitSyncDecimalText(decimal) + " --> " +
                                               UnitSyncDecimalText(values->Decimal) + ")")});
  }
  return differences;
}

std::vector<std::string> ApplyUnitSync(const std::string& bodyType,
                                       const std::vector<UnitSyncDifference>& chosen) {
  // The master form is read afresh, so what gets written is its value at this moment, not the
  // number shown in the entry's text.
  const auto master = MasterSyncValues(bodyType);
  std::vector<std::string> changed;
  Table data("CB22D", Global.WorkDataPath);
  data.Open();
  for (const UnitSyncDifference& difference : chosen) {
    const SyncValues* values = FindSyncValues(master, difference.FieldNo);
    if (difference.FieldNo <= 0 || values == nullptr) continue;
    // Each difference searches the table from the top and changes only the first row with that
    // type and number.
    for (data.First(); !data.Eof(); data.Next()) {
      if (Trim(data.FieldByName("Type").AsString()) != bodyType ||
          data.FieldByName("FieldNo").AsInteger() != difference.FieldNo)
        continue;
      data.Edit();
      // The flag selects both the column and the matching master value; the two choices must stay
      // in step, or a length would land in the decimals.
      data.FieldByName(difference.UnitLength ? "UnitLength" : "Decimal")
          .SetAsInteger(difference.UnitLength ? values->UnitLength : values->Decimal);
      data.Post();
      break;
    }
    const std::string field = "F" + std::to_string(difference.FieldNo);
    // A field chosen for both its length and its decimals comes by twice but is listed once, for
    // example as a single "F12".
    if (std::find(changed.begin(), changed.end(), field) == changed.end()) changed.push_back(field);
  }
  return changed;
}

}  // namespace vyr
