// Number texts: the program's rounding, plain and money texts of numbers, and
// reading numbers back from texts the users typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vyr {

// A whole number as users type it: optional leading blanks, an optional sign
// and decimal digits, nothing after them.
bool TryTextToInt(std::string_view text, std::int64_t& value);
int TextToIntDef(std::string_view text, int fallback);
// A decimal number with an optional sign, point and exponent; no blanks, no
// thousands separators.
bool TryTextToFloat(std::string_view text, double& value);

// The number rounded half away from zero with the constant 0.5000001, so that
// a value a hair below the half (the remainder of a binary fraction) still
// rounds up: 2.5 gives 3, -2.5 gives -3, 2.4999998 gives 2.
std::int64_t RoundHalfAway(double x);

// The number in its shortest general form with 15 significant digits; an
// exponent is used below 0.00001 and from 10^15 on ("1.5E-6").
std::string GeneralFloatText(double x);

// The number written without exponent, at most 10 decimals (cut, not
// rounded), without trailing zeros or a bare point: 0.000015, 2.5, 3.
std::string FloatToPlainText(double x);

// The money format of the system: thousands separators, the given decimals,
// no currency sign; the number is rounded half away from zero first.
// Negative numbers carry a leading minus.
std::string MoneyText(int decimals, double x);
std::string IntMoneyText(std::int64_t x, int decimals);
// The format text with "%m" written as the money text of the number at the
// given money decimals ("%%" is a percent sign).
std::string FormatRounded(std::string_view format, double x, int moneyDecimals = 2);

// The text unchanged when it fits the width; otherwise without thousands
// separators and trimmed; "nil" when it still does not fit.
std::string FitNumberText(std::string_view text, int width);
// A number text right-aligned in the width; a text that does not fit even
// without separators shows the overflow mark "nil".
std::string RightAlignNumberText(std::string_view text, int width);

// Money texts right-aligned in a width of w bytes. A text that does not fit
// is shown as the quantity texts show it: without separators, or "nil".
std::string IntMoneyTextRight(std::int64_t x, int width);
std::string MoneyTextRight(int width, int decimals, double x);

// The number text without leading zeros and without trailing zeros after a
// decimal point (a point left bare goes too); "000.00" gives an empty text.
std::string StripNumberZeros(std::string_view text);

// The number of a typed text, or the default: whole numbers of up to nine
// characters are read as integers (an unreadable one gives the default cut to
// a whole number); a text ending in "." is the number before the point.
double TextToFloatOrDefault(std::string_view text, double fallback);

}  // namespace vyr
