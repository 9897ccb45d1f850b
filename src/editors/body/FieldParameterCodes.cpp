/*
 * Translates between the codes kept in a field's parameters and the item positions of the lists
 * that offer them, and works out which header entries a changed choice has to write. Item
 * positions are the link between texts and codes, so the order of a list and of its codes must
 * change together. InitialFieldParameterOptions derives the starting state from a context, and
 * FieldParameterHeaderWrites later compares the choice with that state, so both need the same
 * context.
 */
#include "editors/body/FieldParameterCodes.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

// An entry's place in the table is its item number in the list. Case matters: "L" and "l" are
// different codes.
const std::vector<FieldParameterCode>& UnitPositionCodes() {
  static const std::vector<FieldParameterCode> codes = {
      {"R", "右邊"}, {"L", "左邊對齊"}, {"l", "左邊黏接"}, {"X", "不管"}};
  return codes;
}

// Here too "B" and "b" are separate codes, so a code must not be changed to capitals before the
// lookup.
const std::vector<FieldParameterCode>& SumModeCodes() {
  static const std::vector<FieldParameterCode> codes = {
      {"X", "不加總"},      {"A", "清加"},        {"E", "清加及額外值"}, {"P", "貨板加總"},
      {"B", "箱數加總(1)"}, {"b", "箱數加總(2)"}, {"C", "多單位加總"},   {"D", "材積加總"}};
  return codes;
}

const std::vector<FieldParameterCode>& AttributeCodes() {
  static const std::vector<FieldParameterCode> codes = {
      {"R", "數值靠右"}, {"m", "數值無，"}, {"r", "正負數值"}, {"T", "箱數靠右"},
      {"A", "文字靠右"}, {"L", "文字靠左"}, {"C", "文字靠中"}, {"W", "文字折行"},
      {"D", "民國日期"}, {"d", "西元日期"}, {"X", "不管"}};
  return codes;
}

// Compares exactly and gives -1 for an unknown code, which LetterCodeOfItem turns into an empty
// text.
int LetterCodeItem(const std::vector<FieldParameterCode>& codes, const std::string& code) {
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (code == codes[i].Code) return static_cast<int>(i);
  return -1;
}

std::string LetterCodeOfItem(const std::vector<FieldParameterCode>& codes, int item) {
  if (item < 0 || item >= static_cast<int>(codes.size())) return {};
  return codes[static_cast<std::size_t>(item)].Code;
}

namespace {

// Decimal codes in item order; item 17 is the four-decimal rule.
constexpr int kDecimalCodes[] = {101, 102, 103, 106, 0, 1, 2, 3, 4, 5, 6, 7, 8, 107, 104, 105, 108, 191};
constexpr int kFourthDecimalItem = 17;

// The whole trimmed text must be a number: " 103 " gives 103, while "103x", an empty text or one
// too large for int gives nothing.
std::optional<int> SplitCodeNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc{} || end != trimmed.data() + trimmed.size()) return std::nullopt;
  return value;
}

// Codes 100 to 105 match the first six items of NetWeightSplitItems, and 109 matches its last.
bool KnownSplitCode(int code) { return (code >= 100 && code <= 105) || code == 109; }

}  // namespace

// The fixed part has 4 + 9 + 4 = 17 texts, items 0 to 16, so whatever is added next becomes item
// 17, the place of code 191 in kDecimalCodes. Adding a text before it would shift the codes.
std::vector<std::string> DecimalItems(bool fi12On, int fi12Parameter) {
  std::vector<std::string> items = {".", ".0", ".00", ".NT$"};
  for (int i = 0; i <= 8; ++i) items.push_back(std::to_string(i) + " 位");
  for (const char* text : {"NT$", "全進", "全捨", "浮動"}) items.emplace_back(text);
  if (fi12On) items.emplace_back("四位捨");
  // These parameters name the item more exactly: they replace the text added for fi12On, or add
  // the item themselves when the rule is off.
  if (fi12Parameter == 100 || fi12Parameter == 110) {
    const char* text = fi12Parameter == 100 ? "四位45" : "四位入";
    if (items.size() > kFourthDecimalItem)
      items[kFourthDecimalItem] = text;
    else
      items.emplace_back(text);
  }
  return items;
}

// With the rule off, 191 is shown as three decimals, which is item 7. An unknown code gives -1.
int DecimalItemOfCode(int code, bool fi12On) {
  if (code == 191 && !fi12On) code = 3;
  for (int i = 0; i <= kFourthDecimalItem; ++i)
    if (kDecimalCodes[i] == code) return i;
  return -1;
}

// Item 17 without the rule gives 3, in step with DecimalItemOfCode, so 191 is not handed out while
// the rule is off.
int DecimalCodeOfItem(int item, bool fi12On) {
  if (item < 0 || item > kFourthDecimalItem) return -1;
  if (item == kFourthDecimalItem && !fi12On) return 3;
  return kDecimalCodes[item];
}

// Type "I" with field 5 gives "I5 (Item)"; an unknown type leaves the brackets empty.
std::string FieldNoText(const std::string& bodyType, int fieldNo) {
  std::string body;
  if (bodyType == "I")
    body = "Item";
  else if (bodyType == "P")
    body = "Packing";
  else if (bodyType == "S")
    body = Utf8ToBig5("濃縮表");
  else if (bodyType == "X")
    body = "eTrade";
  else if (bodyType == "T")
    body = "Body";
  return bodyType + std::to_string(fieldNo) + " (" + body + ")";
}

// The first six items stand at their code minus 100 and the last one is 109; the functions below
// compute with these positions.
const std::vector<std::string>& NetWeightSplitItems() {
  static const std::vector<std::string> items = {
      "用金額分算",       "指定淨重並用金額分算", "用數量分算", "指定淨重並用數量分算",
      "用數量乘單價分算", "指定淨重並用數量單價", "不分算淨重"};
  return items;
}

// Header text that is no number or no known code counts as if nothing were entered, and the
// default applies.
int NetWeightSplitCurrentCode(const std::string& headerText, int defaultCode) {
  const std::optional<int> code = SplitCodeNumber(headerText);
  return code && KnownSplitCode(*code) ? *code : defaultCode;
}

// Code 103 gives item 3 and 109 gives item 6. The default is not checked beforehand, so one
// outside 100 to 105 also ends on the last item.
int NetWeightSplitItem(const std::string& headerText, int defaultCode) {
  const int last = static_cast<int>(NetWeightSplitItems().size()) - 1;
  const int code = NetWeightSplitCurrentCode(headerText, defaultCode);
  if (code == 109) return last;
  const int item = code - 100;
  return item >= 0 && item < last ? item : last;
}

int NetWeightSplitCodeOfItem(int item) {
  return item == static_cast<int>(NetWeightSplitItems().size()) - 1 ? 109 : item + 100;
}

// Any other width unit, an empty one included, shows as item 0, for which WidthUnitOfItem returns
// an empty text.
int WidthUnitItem(const std::string& widthUnit) {
  if (widthUnit == "CM") return 1;
  if (widthUnit == "INCH") return 2;
  return 0;
}

std::string WidthUnitOfItem(int item) {
  if (item == 1) return "CM";
  if (item == 2) return "INCH";
  return {};
}

const char* FormulaModeText(const std::string& mode) {
  if (mode == "X") return "離開時有異動才執行";
  if (mode == "A") return "離開時就執行";
  if (mode == "E") return "進入時執行";
  if (mode == "N") return "不執行";
  return "沒有定義";
}

FieldParameterOptions InitialFieldParameterOptions(const FieldParameterContext& context) {
  FieldParameterOptions options;
  const std::string field = "F" + std::to_string(context.FieldNo);
  if (field == context.NetWeightField && context.BodyType == "I" && context.NetWeightSwitch) {
    options.SplitShown = true;
    options.SplitItem = NetWeightSplitItem(context.SplitText, context.DefaultSplitCode);
  }
  // Comes after the net weight test and overrides it: if one field has both roles, the width
  // choice is shown and the split choice is hidden.
  if (field == context.WidthField) {
    options.SplitShown = false;
    options.WidthShown = true;
    options.WidthItem = WidthUnitItem(context.WidthUnit);
  }
  std::string formula = context.Formula;
  // Blanks are removed so that "# 5 (" is found as "#5(" below. If nothing remains, the three
  // formula options keep their initial values.
  formula.erase(std::remove(formula.begin(), formula.end(), ' '), formula.end());
  if (formula.empty()) return options;
  const auto yes = [](const std::string& text) { return Big5UpperCase(Trim(text)) == "Y"; };
  // An empty entry counts as yes for the weight and volume options, whereas the carton option
  // needs an explicit Y.
  const auto yesOrEmpty = [&yes](const std::string& text) { return Trim(text).empty() || yes(text); };
  options.CartonByItemShown = field == context.CartonField && context.BodyType == "P";
  // The bracket is part of the search so that a longer number such as "#50(" does not match.
  options.QtyToWeightShown = formula.find("#5(") != std::string::npos && context.BodyType == "I";
  options.VolumeShown = formula.find("#18") != std::string::npos && context.BodyType == "P";
  options.CartonByItem = yes(context.CartonByItemText);
  options.QtyToWeight = yesOrEmpty(context.QtyToWeightText);
  options.Volume = yesOrEmpty(context.VolumeText);
  return options;
}

std::vector<HeaderEntryWrite> FieldParameterHeaderWrites(const FieldParameterContext& context,
                                                         const FieldParameterOptions& initial,
                                                         const FieldParameterOptions& chosen) {
  std::vector<HeaderEntryWrite> writes;
  if (chosen.SplitShown) {
    const int code = NetWeightSplitCodeOfItem(chosen.SplitItem);
    // Compares with the code in force, default included, so confirming a default that the header
    // does not hold writes nothing.
    if (code != NetWeightSplitCurrentCode(context.SplitText, context.DefaultSplitCode))
      writes.push_back({"EZ06", std::to_string(code)});
  }
  const auto yesNo = [](bool ticked) { return std::string(ticked ? "Y" : "N"); };
  if (chosen.CartonByItemShown && chosen.CartonByItem != initial.CartonByItem)
    writes.push_back({"", yesNo(chosen.CartonByItem)});
  // Compared with the initial tick rather than the header text: an empty entry shown as yes stays
  // empty until the user changes it.
  if (chosen.QtyToWeightShown && chosen.QtyToWeight != initial.QtyToWeight)
    writes.push_back({"EZ07", yesNo(chosen.QtyToWeight)});
  if (chosen.VolumeShown && chosen.Volume != initial.Volume) writes.push_back({"EZ08", yesNo(chosen.Volume)});
  // Written whenever the choice is shown, even if unchanged; item 0 writes an empty text.
  if (chosen.WidthShown) writes.push_back({"EZ56", WidthUnitOfItem(chosen.WidthItem)});
  return writes;
}

}  // namespace vyr
