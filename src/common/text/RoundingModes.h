// Number texts by the rounding modes that the value dialogs offer ("不管",
// ".", ".0", ".00", ".NT$", "0 位" ... "8 位", "NT$", "全進", "全捨", "浮動").
#pragma once

#include <string>

namespace vyr {

// Exactly two decimals, cut after adding 0.005 to the absolute value; empty
// for 0. 1.234 gives "1.23", 2.5 "2.50", -0.004 "-0.00".
std::string TwoDecimalText(double x);

// The number as text by the rounding mode: 0 (and -1) the money text with up
// to 6 decimals and no trailing zeros, 1 to 18 the decimal codes of the
// quantity texts; empty for any other mode, and for 0 unless keepZero.
std::string NumberToTextByMode(int mode, bool keepZero, double x);

}  // namespace vyr
