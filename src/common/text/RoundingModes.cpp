/*
 * Maps a rounding mode to a decimal code and leaves the writing to QuantityText; modes 0 and -1
 * are built here from a money text instead. TwoDecimalText stands apart and rounds by adding and
 * cutting.
 */
#include "common/text/RoundingModes.h"

#include <cmath>

#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"

namespace vyr {

namespace {

// The decimal code of QuantityText for a rounding mode; -1 for none.
int DecimalCodeOfMode(int mode) {
  if (mode >= 1 && mode <= 3) return 100 + mode;
  // Modes 5 to 13 stand for 0 to 8 plain decimals.
  if (mode >= 5 && mode <= 13) return mode - 5;
  switch (mode) {
    case 4: return 106;
    case 14: return 107;
    case 15: return 104;
    case 16: return 105;
    case 17: return 108;
    case 18: return 13;
    default: return -1;
  }
}

}  // namespace

std::string TwoDecimalText(double x) {
  if (x == 0) return {};
  std::string text = GeneralFloatText(std::fabs(x) + 0.005);
  if (text.empty()) text = "0";
  const std::size_t point = text.find('.');
  if (point == std::string::npos)
    text += ".00";
  else
    text = (text + "00").substr(0, point + 3);
  return x < 0 ? "-" + text : text;
}

std::string NumberToTextByMode(int mode, bool keepZero, double x) {
  if (x == 0 && !keepZero) return {};
  if (mode == 0 || mode == -1) {
    std::string text = MoneyText(6, std::fabs(x));
    // Zeros are dropped only behind a point, so those of a whole number stay.
    if (text.find('.') != std::string::npos) {
      while (!text.empty() && text.back() == '0') text.pop_back();
      if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return x < 0 ? "-" + text : text;
  }
  const int code = DecimalCodeOfMode(mode);
  if (code < 0) return {};
  // The empty unit keeps the dozen notation out, and width -1 returns the text unpadded; the mode
  // "R" leaves the separators in.
  return QuantityText("", "", code, x, -1, "R");
}

}  // namespace vyr
