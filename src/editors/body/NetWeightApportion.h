// Apportioning a total net weight over chosen items ("分攤報單淨重"): by
// amount, by quantity or by count, with weights the user fixed ("+" before
// or after the number) left alone on request and a minimum per item.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;
class EditorSwitches;

// The answers of the apportioning dialog.
struct NetWeightApportionChoice {
  enum Method { ByAmount = 1, ByQuantity = 2, ByCount = 3 };
  std::string NetWeightText;     // the total net weight W
  std::string RangeText;         // the items, such as "1-3,5"
  int Basis = ByCount;           // 0 when no preset was given
  bool MinusSpecified = false;   // "先扣除指定淨重"
  bool ItemsOutOfOrder = false;  // "表身資料內的項次號碼沒有按順序排列"
  bool CheckMinimum = false;     // "分攤後的淨重不得小於"
  std::string MinimumText;       // the minimum M
  bool MarkSpecified = false;    // "設為指定淨重": every written weight gets "+"
};

// The dialog's preset by the master form's switches: the minimum check by
// FI47, the method by the FI51 parameter (9: none), by count otherwise.
NetWeightApportionChoice PresetNetWeightApportion(const EditorSwitches& switches);

// The least share the dialog offers: "0.1", or for a master form whose file
// name holds "XML" (weights sent with their own decimals) the step of the
// net weight's decimal code: "1" for 0 and 101 to 107, "0.001" for 191,
// else one unit in the last of up to six decimals.
std::string ApportionMinimumText(const std::string& masterFormName, int netWeightDecimals);

// Writes the shares into the net-weight field (role IV24) of the chosen
// items in one batch. Items not found are skipped. Refused with a message,
// the body unchanged, when the total is not above 0, no item is left to
// share it, or the basis of the chosen items sums to 0 or less; false then.
// Nothing happens (false) on a read-only body or a body other than the items.
bool ApportionNetWeight(BodyEditor& editor, const NetWeightApportionChoice& choice);

}  // namespace vyr
