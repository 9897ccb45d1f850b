// The amount, rate and fee texts of the declaration data parameters dialog:
// how a box is re-written when it is left, and the conversions between the
// declaration currency and the bill-of-lading, insurance and fee currencies.
// Amounts are the currency code followed by the number ("USD1,234.50");
// "NIL" marks an amount declared as nil, "0" a zero amount, an empty box none.
#pragma once

#include <string>

namespace vyr {

// The number of a box text; unreadable texts count as 0, and a leading text
// ending in "-" makes the value 0.
double BoxNumber(const std::string& text);

// True for a switch text of "Y" in any case.
bool IsYesText(const std::string& text);

// The text when its number is above 0, otherwise empty (the value boxes).
std::string TextIfAboveZero(const std::string& text);

// True when the text before or after the box's number (the whole text when
// it holds no number) is NIL in any case.
bool BoxSaysNil(const std::string& text);

// An amount box left by the user: a non-zero value becomes currency + number
// in the decimals mode; otherwise "NIL" when the box says NIL, else zeroText
// ("0" for the freight, insurance and fee boxes, empty for the others). A "-"
// before the number makes it 0, unless dropSign reads the number without it.
std::string FormatCurrencyBox(const std::string& text, const std::string& currency, int mode,
                              const std::string& zeroText, bool dropSign = false);

// A rate or weight box: a non-zero value becomes leading text + number with up
// to 6 decimals + trailing text; otherwise "NIL" when it says NIL, else empty.
std::string FormatRateBox(const std::string& text);

// The export declaration's net weight: a non-zero value becomes the number
// with up to 6 decimals followed by the text before it, or else the text after
// it; zero gives an empty text.
std::string FormatNetWeightBox(const std::string& text);

// An NT$ amount box: a non-zero value becomes the number in the NT$ decimals
// mode + trailing text (none when keepSuffix is off); otherwise "NIL" when it
// says NIL, else empty.
std::string FormatTWDBox(const std::string& text, int mode, bool keepSuffix = true);

// The freight in the declaration currency from the bill-of-lading freight:
// the bill-of-lading text itself when both currencies are equal; otherwise
// freight x bill-of-lading rate / rate, rounded half away to 2 decimals and
// shown as currency + number when above 0. Empty when nothing applies (no
// bill-of-lading freight, a missing rate or a result of 0 or less); the
// caller then keeps the freight box as it is.
std::string FreightFromBillOfLading(const std::string& blFreight, const std::string& blCurrency,
                                    const std::string& blRate, const std::string& currency,
                                    const std::string& rate, int mode);

// The insurance from the insurance rate: (invoice total + freight) x rate,
// shown as currency + number in the decimals mode; empty for 0 or less.
std::string InsuranceFromRate(const std::string& totalAmount, const std::string& freight,
                              const std::string& insuranceRate, const std::string& currency, int mode);

// An amount in another currency converted into the declaration currency:
// amount x rate of its currency / declaration rate, as the number in the
// decimals mode (no currency in front); empty when a rate is missing.
std::string ConvertAmountText(const std::string& amount, const std::string& amountRate,
                              const std::string& declarationRate, int mode);

// A fee in another currency as the fee box shows it: currency + converted
// fee, or "0" when the conversion gives no text.
std::string FeeBoxText(const std::string& convertedFee, const std::string& currency);

// The fee boxes on OK: "NIL" and empty become "0".
std::string FeeBoxOnOK(const std::string& text);

// The export insurance buttons: CIF gives check amount / 1.0045 x 0.0045,
// C&F and CFR check amount x 0.0045; other conditions give 0.
double ExportInsuranceFromCheckAmount(const std::string& priceCondition, double checkAmount);

}  // namespace vyr
