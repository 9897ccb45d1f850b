// The desk calculator behind the calculator window and the amount-in-words
// helper: an entry, an accumulator with a pending operator, a memory, and
// two keys that multiply or divide the entry by a factor of their own.
#pragma once

#include <string>

namespace vyr {

class DeskCalculator {
 public:
  // The keys by their number on the key pad.
  enum Key {
    kClear = 6,
    kMemoryClear = 7,
    kFactorA = 8,
    kFactorB = 9,
    kRoot = 10,
    kPercent = 11,
    kClearEntry = 12,
    kMemoryRecall = 13,
    kSign = 17,
    kBack = 18,
    kMemoryStore = 19,
    kTimes = 23,
    kDivide = 24,
    kMemoryAdd = 25,
    kPlus = 29,
    kMinus = 30,
    kMemorySubtract = 31,
    kZero = 32,
    kDoubleZero = 33,
    kPoint = 34,
    kEquals = 36,
  };
  // The key of a digit 0 to 9.
  static int DigitKey(int digit);

  DeskCalculator();

  void Press(int key);
  // The entry (A) key multiplies, the second (B) divides; 0 is refused.
  bool SetFactorA(double value, const std::string& caption);
  bool SetFactorB(double value, const std::string& caption);
  double FactorA() const { return factorA_; }
  double FactorB() const { return factorB_; }
  const std::string& CaptionA() const { return captionA_; }
  const std::string& CaptionB() const { return captionB_; }

  // The display: the text followed by ". " without a point, else " ";
  // "E" after a division by zero or the root of a negative number.
  std::string Display() const;
  // An error shows: only C and CE act, and there is no number to hand back.
  bool HasError() const { return error_; }
  std::string MemoryDisplay() const;
  // The displayed number.
  double Value() const;

 private:
  void Digits(const std::string& digits);
  void Operate(int key);
  void Compute();
  void ShowNumber(double value);
  void EndTyping();
  void ShowError();

  double entry_ = 0, accumulator_ = 0, memory_ = 0;
  std::string text_ = "0";
  int pending_ = 0;
  int typing_ = 0;  // 0 no digit typed, 1 typing, 2 a zero typed, -1 recalled or stored
  int point_ = -1;  // -1 none, 0 pressed, 1 in the text
  bool afterEquals_ = false;
  bool error_ = false;
  double factorA_ = 12, factorB_ = 21;
  std::string captionA_, captionB_;
};

// The text of a number as the calculator shows it.
std::string CalculatorNumberText(double value);

}  // namespace vyr
