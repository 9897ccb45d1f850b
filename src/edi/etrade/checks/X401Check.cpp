#include "edi/etrade/checks/X401Check.h"

#include <algorithm>
#include <array>

#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldValidators.h"
#include "edi/etrade/checks/CommissionCheck.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/X101Check.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Key numbers of the text fields whose over-long values are only warned.
bool IsLenientX401Key(int number) {
  return (number >= 45 && number <= 65) || (number >= 90 && number <= 125) || number == 265 || number == 270;
}

std::string X401Key(int number) {
  std::string digits = std::to_string(number);
  return "X401" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
}

class X401Rules {
 public:
  X401Rules(FieldMapCheck& check, CheckMemo& memo) : check_(check), memo_(memo) {}

  // Answers the item blocks walked, -1 when the goods table could not be read.
  int Run() {
    CheckApplicantCommission(memo_, check_.WorkFolder(), "X401", "NX401");
    if (Check(5)) business_ = value_;
    for (int key : {7, 10, 15, 20, 25}) Check(key);
    BusinessRule(30, "40", "60");
    GroupRule();
    for (int key : {70, 80, 85}) Check(key);
    for (int key = 90; key <= 155; key += 5) Check(key);
    BusinessRule(160, "40", "60");
    Check(165);
    BusinessRule(170, "30", "50");
    BusinessRule(175, "40", "60");
    BusinessRule(177, "40", "60");
    for (int key = 180; key <= 230; key += 5) Check(key);
    if (Check(235)) ValidateDateNotPast(memo_, value_);
    for (int key : {240, 245, 247, 248, 350}) Check(key);
    return ItemRules();
  }

 private:
  bool Check(int number) {
    const bool passed = check_.CheckField(X401Key(number), !IsLenientX401Key(number));
    const auto& lines = check_.Record.ValueLines;
    value_ = lines.empty() ? std::string() : Trim(lines.front());
    return passed;
  }
  void Require(const std::string& prefix) {
    if (value_.empty()) memo_.AddCheckLine(true, prefix + "此欄不可空白。"_b5, -1, value_);
  }
  // The key is checked whatever the business type; when it passes and the
  // business is one of the two codes, it must be filled.
  void BusinessRule(int number, const char* first, const char* second) {
    if (Check(number) && (business_ == first || business_ == second))
      Require("[申請業務別] 為 "_b5 + first + " 或 "_b5 + second + " 時，"_b5);
  }
  // Seven header fields are filled together: once any holds a value, the
  // first, second and fourth of them must hold one too.
  void GroupRule() {
    bool any = false;
    std::array<bool, 7> blank{};
    for (int key = 35; key <= 65; key += 5) {
      Check(key);
      blank[static_cast<std::size_t>((key - 35) / 5)] = value_.empty();
      any = any || !value_.empty();
    }
    if (!any) return;
    // Only an empty one is checked again: a filled one had its findings.
    for (int key : {35, 40, 50})
      if (blank[static_cast<std::size_t>((key - 35) / 5)] && Check(key)) Require("");
  }

  int ItemRules() {
    const int items = check_.CheckItemBlocks("X401255", "X401", [this] { ItemBlock(); });
    memo_.CurrentItemNo.clear();
    return items;
  }

  void ItemBlock() {
    // The item number names the item of the findings that follow.
    Check(255);
    memo_.CurrentItemNo = value_.empty() ? "?" : value_;
    for (int key : {250, 260}) Check(key);
    if (Check(265) && !IsGoodsNameLikely(value_))
      memo_.AddCheckLine(false, "貨品名稱可能有誤 !"_b5, -1, value_);
    for (int key : {270, 275, 280, 285}) Check(key);
    const std::string quantity = Check(290) ? value_ : std::string();
    const std::string unit = Check(295) ? value_ : std::string();
    if (!quantity.empty() && unit.empty())
      memo_.AddCheckLine(true, "必須填入內裝數量單位 !"_b5, -1, quantity);
    for (int key : {300, 310}) Check(key);
    if (Check(315)) MonthRule();
    for (int key : {320, 325}) Check(key);
    BusinessRule(330, "40", "60");
    for (int key : {335, 340, 345}) Check(key);
  }

  // A month that is a number must be 1 to 12; other text is not a month.
  void MonthRule() {
    if (value_.empty() ||
        !std::all_of(value_.begin(), value_.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return;
    const int month = value_.size() > 3 ? 99 : std::stoi(value_);
    if (month < 1 || month > 12) memo_.AddCheckLine(true, "月份錯誤 !"_b5, -1, value_);
  }

  FieldMapCheck& check_;
  CheckMemo& memo_;
  std::string value_, business_;
};

}  // namespace

bool CheckX401Rules(FieldMapCheck& check, CheckMemo& memo, LateErrors noGoods) {
  const std::size_t first = memo.Lines().size();
  X401Rules rules(check, memo);
  const int items = rules.Run();
  const bool passed = NoErrorsSince(memo, first);
  if (items != 0) return passed;
  memo.Field.CName = "表身貨品明細"_b5;
  memo.AddLateError(noGoods, "表身沒有貨品明細 !"_b5, "");
  return passed && noGoods == LateErrors::ListOnly;
}

bool IsGoodsNameLikely(const std::string& text) {
  // Walked by character: the second byte of a Big5 character may be "^".
  int marks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81) {
      ++i;
      continue;
    }
    if (c == '%' || c == '&' || c == '*' || c == '^') ++marks;
  }
  return marks < 6;
}

}  // namespace vyr
