// Amounts in words: the English "SAY TOTAL ... ONLY." line of invoices and
// packing lists, and Chinese capital numerals of Taiwanese forms.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// The amount in English words. prefix "*" writes "SAY TOTAL", "-" nothing and
// ends with "." in place of " ONLY."; any other prefix is put in front as it
// stands. code 1 to 9 are fixed currencies, 51 pounds, 52 dozens and pieces,
// 96 to 98 the figure in brackets with the unit, 99 the currency of table
// Currency (by its Code codeText, else by the currency of the open file).
std::string SayTotalText(std::string_view prefix, int code, std::string_view codeText, double amount,
                         std::string_view unit);

// The amount in Chinese capital numerals: mode 1 free form with 新臺幣 in
// front, 2 free form, 3 the fixed seven-place form with 新臺幣, 4 fixed form.
// Amounts out of range give 數值太大 or 數值太小; the fixed form, which has no
// place for cents, gives 數值有小數 for an amount with cents.
std::string ChineseAmountText(int mode, double amount);

// The amount as dozens and pieces: 10.05 gives "10- 5/12".
std::string DozenText(double amount);

}  // namespace vyr
