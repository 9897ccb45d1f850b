// The walk a kind check takes over its message's keys: each key checked by
// its field-map row in the kind's order, the value of the key checked last
// kept for the cross-field rules, and the requirement and item-number steps
// the kinds share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "edi/etrade/CheckMemo.h"

namespace vyr {

class FieldMapCheck;

class RuleWalk {
 public:
  RuleWalk(FieldMapCheck& check, CheckMemo& memo, std::string mode)
      : check_(check), memo_(memo), mode_(std::move(mode)) {}

  // The key of a number ("X301" and 25 give "X301025").
  std::string Key(int number) const;
  // Checks the key; an over-long value is an error unless lenient. True when
  // it passes. Value() holds its first line, trimmed, whether or not it
  // passed: the rules that take a value only when it passes say so.
  bool Check(int number, bool lenient = false);
  // Every key from first to last in steps of 5.
  void CheckRange(int first, int last, bool lenient = false);
  // The key checked last must hold a value: "此欄不可空白。" after the prefix.
  // A key the field map does not place cannot be filled, so it is not asked for.
  void Require(const std::string& prefix = "");
  // Check and, when it passes, Require.
  void CheckRequired(int number, const std::string& prefix = "");
  // Checks the item-number key of a block; its value names the findings
  // of the block.
  void CheckItemNumber(int number);
  // Walks the item blocks of the goods table of the item-number key; with
  // rows but no block the error "表身沒有貨品明細 !", counted as late says.
  // Answers the blocks.
  int WalkItems(int itemNumber, const std::function<void()>& block, LateErrors late = LateErrors::Fail);
  // The error of the goods table as a whole, listed under "表身貨品明細".
  void AddGoodsTableError(LateErrors late, const std::string& message);

  const std::string& Value() const { return value_; }
  // The key checked last has a row in the field map: rules on a key the map
  // does not place do nothing.
  bool Placed() const;
  // The value lines of the key checked last ("" lines kept).
  const std::vector<std::string>& Lines() const;
  FieldMapCheck& Fields() { return check_; }
  CheckMemo& Memo() { return memo_; }

 private:
  FieldMapCheck& check_;
  CheckMemo& memo_;
  std::string mode_;
  std::string value_;
};

// The storage place's code and name: exactly one of the two is given.
void StoragePlaceRule(RuleWalk& walk, int codeKey, int nameKey);
// The manufacturer lines: at least one, each with a name in its first 80
// characters; single limits them to one.
void ManufacturerRule(RuleWalk& walk, int number, bool single);

}  // namespace vyr
