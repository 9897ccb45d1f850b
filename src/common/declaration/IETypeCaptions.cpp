/*
 * Translates between type codes, sea/air sides, captions and positions in the type filter. The
 * filter numbering is shared by several functions: 0 is 全部 and 1 to 3 are I, E and T. With the
 * sea/air split those are the sea side, 4 to 6 the air side and 7 the old express type X; without
 * it, X is 4. The order in IETypeFilterCaptions must match this numbering, which the index
 * functions and the SQL condition spell out again. Global supplies the split, the OldExpressType
 * switch and the edition.
 */
#include "common/declaration/IETypeCaptions.h"

#include "common/Global.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool SeaAirSplit() { return Global.FileMgrHas.SeaAir; }

// Literals are turned from UTF-8 into Big5 and then localized. Comparisons with a caption must go
// through here as well, or they would compare different encodings or wordings.
std::string Worded(const char* utf8) { return LocalizeWording(Utf8ToBig5(utf8)); }

// A table without the column reads as empty instead of raising an error.
std::string FieldText(DataSet& row, const char* name) {
  const Field* field = row.FindField(name);
  return field ? field->AsString() : std::string();
}

void SetFieldQuietly(DataSet& row, const char* name, const std::string& value) {
  try {
    if (Field* field = row.FindField(name)) field->SetAsString(value);
  } catch (const DbError&) {
  }
}

}  // namespace

std::string IETypeCaption(const std::string& code) {
  if (code.empty()) return {};
  if (code == "I") return Worded("進口");
  if (code == "E") return Worded("出口");
  if (code == "T") return Worded("轉運");
  if (code == "Y") return Worded("進口快遞");
  if (code == "X") return Global.OldExpressType && !SeaAirSplit() ? Worded("快遞") : Worded("出口快遞");
  return LocalizeWording("(" + code + ")");
}

std::string SeaAirIETypeCaption(DataSet& row) {
  // Without the split the side is passed as empty, which selects the plain caption.
  return SeaAirIETypeCaption(FieldText(row, "IEType"),
                             SeaAirSplit() ? FieldText(row, "SeaAir") : std::string());
}

// I, E and T put the side's word before the plain caption, giving 海運進口 for "I" and "S". Y and X
// have fused captions of their own, and a combination not covered shows the side as stored.
std::string SeaAirIETypeCaption(const std::string& type, const std::string& side) {
  if (side.empty()) return IETypeCaption(type);
  const bool sea = side == "S";
  if (sea || side == "A") {
    if (type == "I" || type == "E" || type == "T") return Worded(sea ? "海運" : "空運") + IETypeCaption(type);
    if (type == "Y") return Worded(sea ? "海進快遞" : "空進快遞");
    if (type == "X") {
      if (Global.OldExpressType) return Worded(sea ? "海運快遞" : "空運快遞");
      return Worded(sea ? "海出快遞" : "空出快遞");
    }
  }
  return side;
}

void SetIETypeFromCaption(const std::string& caption, DataSet& row) {
  if (SeaAirSplit()) {
    std::string side;
    // The side is read from the first character alone, so 海運進口 gives "S" and 空運進口 gives "A".
    if (caption.rfind(Worded("海"), 0) == 0) side = "S";
    if (caption.rfind(Worded("空"), 0) == 0) side = "A";
    // This caption names no side; "S" agrees with what IETypeAndSeaAirOfIndex gives for index 7.
    if (Global.OldExpressType && caption == Worded("出口快遞")) side = "S";
    SetFieldQuietly(row, "SeaAir", side);
  }
  std::string type;
  // A Chinese character takes two bytes in Big5, so a single byte can only be a typed code letter,
  // accepted in either case.
  if (caption.size() == 1) {
    const std::string upper = Big5UpperCase(caption);
    if (upper == "I" || upper == "E" || upper == "T" || upper == "Y" || upper == "X") type = upper;
  } else {
    const std::pair<const char*, const char*> captions[] = {
        {"進口", "I"},     {"海運進口", "I"}, {"空運進口", "I"}, {"出口", "E"},     {"海運出口", "E"},
        {"空運出口", "E"}, {"轉運", "T"},     {"海運轉運", "T"}, {"空運轉運", "T"},
    };
    for (const auto& [text, code] : captions)
      if (caption == Worded(text)) type = code;
    if (Global.OldExpressType && (caption == Worded("出口快遞") || caption == Worded("快遞"))) type = "X";
  }
  SetFieldQuietly(row, "IEType", type);
}

// A caption's place here plus 1 is its filter index, so entries can't be reordered or inserted
// without changing the index functions.
std::vector<std::string> IETypeFilterCaptions() {
  std::vector<std::string> captions;
  if (SeaAirSplit()) {
    for (const char* text : {"海運進口", "海運出口", "海運轉運", "空運進口", "空運出口", "空運轉運"})
      captions.push_back(Worded(text));
    if (Global.OldExpressType) captions.push_back(Worded("出口快遞"));
  } else {
    for (const char* text : {"進口", "出口", "轉運"}) captions.push_back(Worded(text));
    if (Global.OldExpressType) captions.push_back(Worded("快遞"));
  }
  return captions;
}

void SetIETypePickList(GridColumns* columns, std::vector<std::string>* comboItems) {
  const std::vector<std::string> captions = IETypeFilterCaptions();
  if (columns) {
    const int index = FindGridColumn(*columns, "IEType");
    if (index >= 0) (*columns)[static_cast<std::size_t>(index)].PickList = captions;
  }
  if (comboItems) {
    // Replaces the old items and puts 全部 at position 0, which moves the captions to positions 1
    // and up.
    comboItems->assign(1, Worded("全部"));
    comboItems->insert(comboItems->end(), captions.begin(), captions.end());
  }
}

void SetOperatorPickList(GridColumns* columns, const std::vector<std::string>* list) {
  if (!columns || !list) return;
  const int index = FindGridColumn(*columns, "OPName");
  if (index < 0) return;
  std::vector<std::string>& pickList = (*columns)[static_cast<std::size_t>(index)].PickList;
  // The first entry is left out. A list with one entry or none gives an empty range, so the pick
  // list is cleared and nothing is read past the end.
  pickList.assign(list->size() > 1 ? list->begin() + 1 : list->end(), list->end());
}

int IETypeFilterIndex(const std::string& type) {
  const int index = type == "I" ? 1 : type == "E" ? 2 : type == "T" ? 3 : 0;
  // The air side lies three places further on: "E" is 2, or 5 in the air edition with the split.
  // Index 0 isn't moved.
  return SeaAirSplit() && Global.AirEdition && index > 0 ? index + 3 : index;
}

int CurrentIETypeIndex() {
  const std::string& type = Global.DataIEType;
  if (type == "X" && Global.OldExpressType) return SeaAirSplit() ? 7 : 4;
  if (type == "I" || type == "E" || type == "T") return IETypeFilterIndex(type);
  return Global.IEType == "I" || Global.IEType == "E" ? IETypeFilterIndex(Global.IEType) : 0;
}

std::string IETypeOfIndex(int index, const std::string& defaultType) {
  // Index 4 has two meanings: X without the split, air import with it. This test must therefore
  // come before the switch.
  if (!SeaAirSplit() && index == 4 && Global.OldExpressType) return "X";
  switch (index) {
    case 1:
    case 4: return "I";
    case 2:
    case 5: return "E";
    case 3:
    case 6: return "T";
    case 7: return Global.OldExpressType ? "X" : defaultType;
    default: return defaultType;
  }
}

void IETypeAndSeaAirOfIndex(int index, std::string& code, std::string& side) {
  static const char* const kTypes[] = {"I", "E", "T"};
  if (index >= 1 && index <= 6) {
    // The types repeat every three places: for index 5, (5 - 1) % 3 is 1, so the type is "E" and
    // the side "A".
    code = kTypes[(index - 1) % 3];
    side = index <= 3 ? "S" : "A";
  } else if (index == 7 && Global.OldExpressType) {
    code = "X";
    side = "S";
  }
}

// Values travel as named parameters, which the caller has to bind along with the text. An index
// without a type of its own falls back to the program's type, and with the split to the edition's
// side.
IETypeCondition IETypeSqlCondition(int index) {
  IETypeCondition condition;
  if (index <= 0) return condition;
  std::string type = Global.IEType;
  if (SeaAirSplit()) {
    std::string side = Global.SeaEdition ? "S" : "A";
    IETypeAndSeaAirOfIndex(index, type, side);
    // Rows whose side is null or empty match as well, so entries without a recorded side show up
    // under both sea and air.
    condition.Text =
        "  and (`IEType` = :iIETypeCond and ((`SeaAir` = :iSeaAirCond) or (`SeaAir` Is Null) or (`SeaAir` = "
        ":iNoSeaAir)))";
    condition.Params = {{"iIETypeCond", type}, {"iSeaAirCond", side}, {"iNoSeaAir", ""}};
    return condition;
  }
  if (index >= 1 && index <= 3)
    type = IETypeOfIndex(index, type);
  else if (index == 4 && Global.OldExpressType)
    type = "X";
  condition.Text = "  and (`IEType` = :iIETypeCond)";
  condition.Params = {{"iIETypeCond", type}};
  return condition;
}

// The first item containing the message number wins; a type other than I, E or T leaves the
// selection where it is.
int IndexOfEDIMessage(const std::string& ieType, const std::vector<std::string>& items, int currentIndex) {
  const char* message = ieType == "I" ? "5105" : ieType == "E" ? "5203" : ieType == "T" ? "5301" : nullptr;
  if (!message) return currentIndex;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (Big5Find(items[i], message) != std::string::npos) return static_cast<int>(i);
  return currentIndex;
}

}  // namespace vyr
