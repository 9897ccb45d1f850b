/*
 * Steps through a message's keys on top of FieldMapCheck and adds the rules that need more than
 * one field's own row. Check runs a key and leaves its first line in value_, while Placed and
 * Lines read the record that FieldMapCheck holds. All of these describe the last key checked, so a
 * rule must use or copy them before it checks another.
 */
#include "edi/etrade/checks/RuleWalk.h"

#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::string RuleWalk::Key(int number) const {
  std::string digits = std::to_string(number);
  // Pads to three digits, so 5 gives "005"; longer numbers stay as they are.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return mode_ + digits;
}

bool RuleWalk::Check(int number, bool lenient) {
  const bool passed = check_.CheckField(Key(number), !lenient);
  const auto& lines = check_.Record.ValueLines;
  value_ = lines.empty() ? std::string() : Trim(lines.front());
  return passed;
}

void RuleWalk::CheckRange(int first, int last, bool lenient) {
  for (int number = first; number <= last; number += 5) Check(number, lenient);
}

bool RuleWalk::Placed() const { return check_.Record.VYRNo > 0; }

void RuleWalk::Require(const std::string& prefix) {
  if (value_.empty() && check_.Record.VYRNo > 0)
    memo_.AddCheckLine(true, prefix + "此欄不可空白。"_b5, -1, value_);
}

void RuleWalk::CheckRequired(int number, const std::string& prefix) {
  if (Check(number)) Require(prefix);
}

void RuleWalk::CheckItemNumber(int number) {
  Check(number);
  // A block without an item number is shown as "?", so its findings do not carry the previous
  // item's number.
  memo_.CurrentItemNo = value_.empty() ? "?" : value_;
}

const std::vector<std::string>& RuleWalk::Lines() const { return check_.Record.ValueLines; }

int RuleWalk::WalkItems(int itemNumber, const std::function<void()>& block, LateErrors late) {
  const int items = check_.CheckItemBlocks(Key(itemNumber), mode_, block);
  // Cleared so that findings after the walk are not put down to the last item.
  memo_.CurrentItemNo.clear();
  // Only a count of exactly 0 raises the error.
  if (items == 0) AddGoodsTableError(late, "表身沒有貨品明細 !"_b5);
  return items;
}

void RuleWalk::AddGoodsTableError(LateErrors late, const std::string& message) {
  memo_.Field = CheckedField{mode_, "表身貨品明細"_b5, "表身"_b5, 0};
  memo_.AddLateError(late, message, "");
}

// Code and name of a storage place: exactly one of the two is given.
void StoragePlaceRule(RuleWalk& walk, int codeKey, int nameKey) {
  walk.Check(codeKey);
  // Copied, because checking the name key overwrites both the value and the placed state.
  const std::string code = walk.Value();
  const bool codePlaced = walk.Placed();
  walk.Check(nameKey);
  const std::string name = walk.Value();
  // The rule applies as soon as the field map places one of the two keys.
  if (!codePlaced && !walk.Placed()) return;
  if (code.empty() && name.empty())
    walk.Memo().AddCheckLine(true, "貨物存放處所代碼及名稱，必須二擇一輸入。"_b5, -1, "(二者皆無值)"_b5);
  else if (!code.empty() && !name.empty())
    walk.Memo().AddCheckLine(true, "貨物存放處所代碼及名稱，只能二擇一輸入。"_b5, -1, "(二者皆有值)"_b5);
}

// The manufacturer lines: at least one, each with a name in its first 80
// characters; single limits them to one.
void ManufacturerRule(RuleWalk& walk, int number, bool single) {
  const bool passed = walk.Check(number);
  if (!walk.Placed()) return;
  std::vector<std::string> lines;
  // If the key failed its check the list stays empty, so the missing-manufacturer error follows.
  // Blank lines are not counted as manufacturers.
  if (passed)
    for (const std::string& line : walk.Lines())
      if (!Trim(line).empty()) lines.push_back(line);
  if (lines.empty()) {
    walk.Memo().AddCheckLine(true, "製造商資料必須輸入 !"_b5, -1, "");
    return;
  }
  // A line with text only after its first 80 characters has no name, and each such line is
  // reported.
  for (const std::string& line : lines)
    if (Trim(Big5SafeHead(line, 80)).empty())
      walk.Memo().AddCheckLine(true, "製造商名稱必須輸入 !"_b5, -1, line);
  if (single && lines.size() > 1)
    walk.Memo().AddCheckLine(true, "只能輸入一個製造商資料 !"_b5, -1,
                             "(有 "_b5 + std::to_string(lines.size()) + " 個製造商資料)"_b5);
}

}  // namespace vyr
