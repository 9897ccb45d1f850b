/*
 * Turns key presses into the state of a chain calculator that works strictly from left to right.
 * Press is the way in: it hands digits to Digits and the four operators to Operate, and handles
 * the other keys itself. The current operand lives twice, as the text shown and as entry_, and
 * Compute folds entry_ into accumulator_ under the pending operator. typing_ says whether an
 * operand was given since the last operator, and afterEquals_ that the display shows a result
 * while entry_ still holds the last operand. After an error just C and CE are accepted.
 */
#include "editors/entry/DeskCalculator.h"

#include <cmath>

#include "common/text/NumberTexts.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string CalculatorNumberText(double value) {
  if (value == 0) return "0";  // also -0
  return FloatToPlainText(value);
}

// The pad numbers its keys by position, so digits do not follow each other: 3 is key 28 and 4 is
// key 20. Outside 0 to 9 the result is 0, which is no key.
int DeskCalculator::DigitKey(int digit) {
  static constexpr int kKeys[10] = {kZero, 26, 27, 28, 20, 21, 22, 14, 15, 16};
  return digit >= 0 && digit <= 9 ? kKeys[digit] : 0;
}

DeskCalculator::DeskCalculator() : captionA_("×α"_b5), captionB_("÷β"_b5) {}

bool DeskCalculator::SetFactorA(double value, const std::string& caption) {
  if (value == 0) return false;
  factorA_ = value;
  captionA_ = caption;
  return true;
}

bool DeskCalculator::SetFactorB(double value, const std::string& caption) {
  // A refused zero leaves the old factor and caption, so the B key never divides by zero.
  if (value == 0) return false;
  factorB_ = value;
  captionB_ = caption;
  return true;
}

std::string DeskCalculator::Display() const {
  if (error_) return "E";
  return text_ + (text_.find('.') == std::string::npos ? ". " : " ");
}

std::string DeskCalculator::MemoryDisplay() const {
  const std::string text = CalculatorNumberText(memory_);
  return text + (text.find('.') == std::string::npos ? ". " : " ");
}

// While a number is typed, entry_ follows text_; it stands in here when the text does not parse.
double DeskCalculator::Value() const {
  double value = 0;
  return TryTextToFloat(text_, value) ? value : entry_;
}

void DeskCalculator::ShowNumber(double value) { text_ = CalculatorNumberText(value); }

// The accumulator and the operator survive, so CE can repair a division: 8 ÷ 0 = shows E, then CE
// 2 = gives 4.
void DeskCalculator::ShowError() {
  error_ = true;
  text_ = "0";
  EndTyping();
}

void DeskCalculator::EndTyping() {
  typing_ = 0;
  point_ = -1;
}

void DeskCalculator::Digits(const std::string& digits) {
  // A digit after = begins a new calculation, so the old operator must not take the new number.
  if (afterEquals_) {
    pending_ = 0;
    afterEquals_ = false;
  }
  if (typing_ == 1) {
    // The point joins the text only with the digit after it: 12, point, 5 goes from "12" to
    // "12.5".
    if (point_ == 0) {
      text_ += '.';
      point_ = 1;
    }
    text_ += digits;
  } else if (digits != "0" && digits != "00") {
    text_ = digits;
    typing_ = 1;
  } else {
    // A zero typed is an entry too (8 ÷ 0 + divides by it); the next digit
    // replaces it.
    text_ = "0";
    typing_ = 2;
  }
  double value = 0;
  if (TryTextToFloat(text_, value)) entry_ = value;
}

// Without a pending operator the entry simply becomes the accumulator. 2 + 3 × 4 = gives 20, since
// × first computes 2 + 3. A division by zero leaves the accumulator as it was.
void DeskCalculator::Compute() {
  switch (pending_) {
    case kPlus: accumulator_ += entry_; break;
    case kMinus: accumulator_ -= entry_; break;
    case kTimes: accumulator_ *= entry_; break;
    // A division by zero has no number: the calculator shows its error.
    case kDivide:
      if (entry_ == 0)
        error_ = true;
      else
        accumulator_ /= entry_;
      break;
    default: accumulator_ = entry_; break;
  }
}

// Right after = the result becomes the left operand: 2 + 3 = × 4 = gives 20.
void DeskCalculator::Operate(int key) {
  if (typing_ != 0)
    Compute();
  else if (afterEquals_)
    entry_ = accumulator_;
  else
    accumulator_ = entry_;
  afterEquals_ = false;
  pending_ = key;
  if (error_) return ShowError();
  ShowNumber(accumulator_);
  EndTyping();
}

void DeskCalculator::Press(int key) {
  if (error_ && key != kClear && key != kClearEntry) return;
  if (key == kZero) return Digits("0");
  if (key == kDoubleZero) return Digits("00");
  for (int digit = 1; digit <= 9; ++digit)
    if (key == DigitKey(digit)) return Digits(std::string(1, static_cast<char>('0' + digit)));
  switch (key) {
    case kPoint:
      // A point without a number being typed starts one at "0", so point and 5 give "0.5".
      if (typing_ != 1) {
        if (afterEquals_) {
          pending_ = 0;
          afterEquals_ = false;
        }
        text_ = "0";
        typing_ = 1;
      }
      if (text_.find('.') == std::string::npos) point_ = 0;
      return;
    case kBack:
      if (typing_ != 1) return;
      // Removing the last character equals CE, which keeps the pending operator.
      if (text_.size() <= 1) return Press(kClearEntry);
      // A point left at the end stays: later digits go on after it.
      text_.pop_back();
      point_ = text_.find('.') == std::string::npos ? -1 : 1;
      {
        double value = 0;
        if (TryTextToFloat(text_, value)) entry_ = value;
      }
      return;
    case kFactorA:
    case kFactorB:
    case kRoot:
    case kPercent:
    case kSign:
      // After = entry_ is still the last operand, so the result is moved into it first: 2 + 3 =
      // and then the root key takes the root of 5.
      if (afterEquals_) {
        pending_ = 0;
        afterEquals_ = false;
        entry_ = accumulator_;
      }
      if (key == kFactorA) entry_ *= factorA_;
      if (key == kFactorB) entry_ /= factorB_;
      if (key == kRoot && entry_ < 0) return ShowError();
      if (key == kRoot) entry_ = std::sqrt(entry_);
      // Percent is a plain division by 100, not a share of the left operand: 200 + 10 % = gives
      // 200.1.
      if (key == kPercent) entry_ /= 100;
      if (key == kSign) entry_ = -entry_;
      ShowNumber(entry_);
      EndTyping();
      return;
    case kTimes:
    case kDivide:
    case kPlus:
    case kMinus: return Operate(key);
    case kEquals:
      // Operator and entry stay in place, so a further = repeats the step: 2 + 3 = = gives 8.
      Compute();
      if (error_) return ShowError();
      ShowNumber(accumulator_);
      afterEquals_ = true;
      EndTyping();
      return;
    case kClear:
      // C drops the calculation but not the memory; CE drops only the entry, so 8 + 5 CE 3 = gives
      // 11.
      accumulator_ = 0;
      pending_ = 0;
      [[fallthrough]];
    case kClearEntry:
      error_ = false;
      entry_ = 0;
      text_ = "0";
      afterEquals_ = false;
      EndTyping();
      return;
    case kMemoryClear: memory_ = 0; break;
    case kMemoryRecall:
      entry_ = memory_;
      ShowNumber(entry_);
      point_ = -1;
      break;
    case kMemoryStore:
    case kMemoryAdd:
    case kMemorySubtract:
      // As with the factor keys, the memory must take the result shown and not the last operand.
      if (afterEquals_) {
        entry_ = accumulator_;
        pending_ = 0;
        afterEquals_ = false;
      }
      if (key == kMemoryStore) memory_ = entry_;
      if (key == kMemoryAdd) memory_ += entry_;
      if (key == kMemorySubtract) memory_ -= entry_;
      break;
    default: return;
  }
  // With -1 the number still counts as an operand for Operate, but the next digit replaces it
  // instead of being appended.
  typing_ = -1;
}

}  // namespace vyr
