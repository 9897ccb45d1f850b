/*
 * Cleans and converts header-field values, lays raw values into print masks and builds the
 * manufacturer block. FillValueIntoMask decides from the field's role number and the mask whether
 * a value still needs laying out. ComposeManufacturerText picks a set of eight fields, reads and
 * shortens each, settles which language stays, and then writes captions or one padded line. Both
 * depend on the role numbers in Global.Roles, and the block also on the switches FI56 and FI69.
 */
#include "common/text/FieldTexts.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/Big5Text.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsMaskPosition(char c) { return c == '^' || c == '_'; }

// A role number of 0 or below matches no field, so an entry number of 0 is not taken for a role.
bool IsRole(int entryNo, int role) { return role > 0 && entryNo == role; }

// Fields that feed the manufacturer items, in item order.
using ItemFields = std::array<int, 8>;

// The order is shared by the field sets, the lengths and the captions, which are all indexed by
// it; a change here must be made in each of them.
enum Item { kChineseName, kEnglishName, kChineseAddress, kEnglishAddress, kBusinessNo, kPhone, kFax, kMail };

}  // namespace

int HexDigitValue(const std::string& text) {
  if (text.empty()) return 0;
  const char c = text[0];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

char HexPairToChar(const std::string& text) {
  // The added zeros keep both substr calls within the text: "A" is read as "A0" and gives the byte
  // 160.
  const std::string digits = text + "00";
  return static_cast<char>(HexDigitValue(digits.substr(0, 1)) * 16 + HexDigitValue(digits.substr(1, 1)));
}

std::string CollapseBlanks(const std::string& text) {
  // The full-width blank is searched byte by byte, as the values were
  // cleaned before.
  static const std::string kFullWidthBlank = "　"_b5;
  std::string result = text;
  for (std::size_t at = result.find(kFullWidthBlank); at != std::string::npos;
       at = result.find(kFullWidthBlank, at + 1))
    result.replace(at, kFullWidthBlank.size(), " ");
  // Erases one blank and searches again from the same place, so a run shrinks until a single blank
  // is left. Full-width blanks are replaced before this, so they join the runs.
  for (std::size_t at = result.find("  "); at != std::string::npos; at = result.find("  ", at))
    result.erase(at, 1);
  return Trim(result);
}

std::string UpperCaseOutsideQuotes(const std::string& text) {
  std::string result = text;
  bool quoted = false;
  for (char& c : result) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

bool FillValueIntoMask(int entryNo, std::string& mask, std::string& value) {
  // Equal lengths let the loops below index both texts by the same position.
  const std::size_t n = std::max(mask.size(), value.size());
  mask.resize(n, ' ');
  value.resize(n, ' ');

  bool raw = false;
  // A character standing on a separator position shows that the value is not laid out yet. For the
  // mask "^_/^_", "1234" has its 3 there and is raw, while "12 34" is not.
  for (std::size_t i = 0; i < n && !raw; ++i) raw = !IsMaskPosition(mask[i]) && value[i] != ' ';

  const RoleFieldNumbers& roles = Global.Roles;
  const bool declNo = IsRole(entryNo, roles.EY[39]);
  std::string t = RemoveAllOf(value, " ");
  const bool hasPattern = mask.find("^_") != std::string::npos;
  // A declaration number of 12 or more characters needs only the pattern and a shorter one only to
  // be raw; other fields need both.
  const bool apply = declNo ? (t.size() < 12 ? raw : hasPattern) : hasPattern && raw;
  if (!apply) return false;

  const std::string maskChars = RemoveAllOf(mask, " ");
  const bool declPattern = declNo || (maskChars.size() == 14 && maskChars.rfind("^_^_^_", 0) == 0);
  const bool spacedLikeDeclNo =
      n >= 5 && value[1] != ' ' && value[2] == ' ' && value[3] == ' ' && value[4] != ' ';
  // The two blanks are laid like characters and use up the mask's third and fourth positions, so
  // the rest lands in its proper place.
  if (declPattern && (t.size() == 12 || spacedLikeDeclNo)) t = t.substr(0, 2) + "  " + t.substr(2, 10);

  const bool slashDate =
      ((IsRole(entryNo, roles.EY[44]) || IsRole(entryNo, roles.EY[37])) && Global.IEType != "E") ||
      IsRole(entryNo, roles.EY[23]) || IsRole(entryNo, roles.EY[96]) || IsRole(entryNo, roles.EZ[76]) ||
      IsRole(entryNo, roles.EZ[22]);
  // The slashes would otherwise take mask positions meant for digits.
  if (slashDate) DeleteAllOf(t, "/");

  std::string laid(200, ' ');
  std::size_t next = 0;
  for (std::size_t i = 0; i < mask.size() && i < laid.size() && next < t.size(); ++i) {
    if (IsMaskPosition(mask[i])) laid[i] = t[next++];
  }
  // Characters the mask has no room for are appended, not lost: "12345" in "^_/^_" becomes "12
  // 345".
  value = TrimRight(laid) + t.substr(next);
  return true;
}

std::array<int, 8>& ManufacturerItemLengths() {
  // One list serves the whole program; a length changed through the returned reference holds for
  // later calls as well.
  static std::array<int, 8> lengths{220, 220, 220, 220, 50, 20, 20, 50};
  return lengths;
}

std::string ComposeManufacturerText(DataSet& entry, int mode, bool keepEnglish, bool keepChineseBeside,
                                    bool asLabels) {
  const RoleFieldNumbers& roles = Global.Roles;
  const FieldDefNo fi56 = GetFieldDefNo("FI56");
  const bool fi56On = IsFormulaActive(fi56.DoIt, "FI56");
  const int fi56Mode = fi56.FieldNo;
  const bool fi69On = GetFieldDefNo("FI69").DoIt;

  // The FieldNo of FI56 serves as a mode number here. When none of the three conditions holds, the
  // fields stay 0 and the items come out empty.
  const bool fixedFields = mode == 1 || (mode == 0 && (!fi56On || fi56Mode == 0 || fi56Mode == 1));
  const bool roleFields = mode == 2 || (mode == 0 && fi56On && (fi56Mode == 10 || fi56Mode == 11));
  const bool traderFields = mode == 0 && fi56On && (fi56Mode == 20 || fi56Mode == 21);

  ItemFields fields{};
  if (fixedFields)
    fields = {15736, 15738, 15740, 15742, 11228, 15746, 15748, 15750};
  else if (roleFields)
    fields = {roles.EZ[84], roles.EZ[85], roles.EZ[86], roles.EZ[87],
              roles.ED[28], roles.EZ[89], roles.EZ[90], roles.EZ[91]};
  else if (traderFields)
    fields = {13092, roles.EZ[94], 13094, 13098, roles.ED[28], 13104, 13106, 13107};

  const std::array<int, 8>& lengths = ManufacturerItemLengths();
  auto itemValue = [&](int field, int length) {
    if (field <= 0) return std::string();
    return FirstWrappedLine(EntryFieldAsOneLine(entry, field), length, true, false);
  };
  std::array<std::string, 8> items;
  for (int i = 0; i < 8; ++i) items[i] = itemValue(fields[i], lengths[i]);
  if (fixedFields) {
    // Only the fixed set falls back on 13092 and 13094, the fields the trader set reads for the
    // same two items.
    if (items[kChineseName].empty()) items[kChineseName] = itemValue(13092, lengths[kChineseName]);
    if (items[kChineseAddress].empty()) items[kChineseAddress] = itemValue(13094, lengths[kChineseAddress]);
  }

  if (!keepEnglish) {
    items[kEnglishName].clear();
    items[kEnglishAddress].clear();
  } else if (!keepChineseBeside) {
    // Name and address are settled separately, so an English name can stand beside a Chinese
    // address when the English address is empty.
    if (!items[kEnglishName].empty()) items[kChineseName].clear();
    if (!items[kEnglishAddress].empty()) items[kChineseAddress].clear();
  }

  static const std::string kColon = "："_b5;
  if (asLabels) {
    static const std::array<std::string, 8> kCaptions{"中文名稱"_b5, "英文名稱"_b5, "中文地址"_b5,
                                                      "英文地址"_b5, "統一編號"_b5, "電話號碼"_b5,
                                                      "傳真號碼"_b5, "電子郵箱"_b5};
    std::string text;
    for (int i = 0; i < 8; ++i) text += kCaptions[i] + kColon + items[i] + "\r\n";
    text += "主要廠商"_b5 + kColon + "Y";
    if (fi69On) text += "\r\n" + "身分識別代碼"_b5 + kColon + "160";
    return text;
  }

  // The print line puts the English name before the Chinese one, unlike the item order. Items are
  // padded to their lengths, so each starts at a fixed column as long as none is longer.
  static constexpr Item kLineOrder[] = {
      kEnglishName, kChineseName, kChineseAddress, kEnglishAddress, kBusinessNo, kPhone, kFax, kMail};
  std::string line;
  for (const Item item : kLineOrder) {
    if (item != kEnglishName) line += ' ';
    line += PadRightSpaces(items[item], lengths[item]);
  }
  // Tested before the marks are added, as they would make an empty block look filled.
  const bool blank = Trim(line).empty();
  if (fi69On)
    line += std::string(blank ? "  " : " Y") + " 160";
  else if (!blank)
    line += " Y";
  return line;
}

}  // namespace vyr
