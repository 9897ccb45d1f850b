/*
 * Reads the number out of box texts that carry a currency or unit around it, and turns computed
 * values back into such texts. SplitBox does the splitting and applies the dash rule; BoxNumber
 * and BoxSaysNil build on it, and the formatters choose between number, NIL and empty from the
 * results. The conversions read their inputs through BoxNumber and use an empty text to say that
 * they have no result. No state is kept between calls.
 */
#include "shell/declparams/DeclParamTexts.h"

#include <cmath>

#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/RoundingModes.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

struct BoxParts {
  std::string Prefix, Suffix;
  double Number = 0;
  bool HasNumber = false;
};

BoxParts SplitBox(const std::string& text) {
  BoxParts parts;
  parts.HasNumber = SplitNumberText(text, parts.Prefix, parts.Number, parts.Suffix, true, true);
  // A leading "-" that stands apart from the number ("USD -") marks no value.
  const std::string head = TrimRight(parts.Prefix);
  // Only the number is zeroed; HasNumber and both side texts stay as split, so BoxSaysNil still
  // tests the sides and not the whole box.
  if (!head.empty() && head.back() == '-') parts.Number = 0;
  return parts;
}

bool IsNilWord(const std::string& text) { return Big5UpperCase(Trim(text)) == "NIL"; }

}  // namespace

double BoxNumber(const std::string& text) { return SplitBox(text).Number; }

bool IsYesText(const std::string& text) { return Big5UpperCase(Trim(text)) == "Y"; }

std::string TextIfAboveZero(const std::string& text) { return BoxNumber(text) > 0 ? text : std::string(); }

bool BoxSaysNil(const std::string& text) {
  const BoxParts parts = SplitBox(text);
  // Beside a number the whole text can't equal NIL, so the sides are tested one by one.
  if (!parts.HasNumber) return IsNilWord(text);
  return IsNilWord(parts.Prefix) || IsNilWord(parts.Suffix);
}

std::string FormatCurrencyBox(const std::string& text, const std::string& currency, int mode,
                              const std::string& zeroText, bool dropSign) {
  std::string prefix, suffix;
  double unsignedValue = 0;
  SplitNumberText(text, prefix, unsignedValue, suffix, true, true);
  // The text is split here directly because SplitBox may already have zeroed the number; dropSign
  // needs the raw one and takes its magnitude.
  const double value = dropSign ? std::fabs(unsignedValue) : BoxNumber(text);
  if (value != 0) return currency + NumberToTextByMode(mode, false, value);
  return BoxSaysNil(text) ? "NIL" : zeroText;
}

std::string FormatRateBox(const std::string& text) {
  const BoxParts parts = SplitBox(text);
  if (parts.Number != 0) return parts.Prefix + NumberToTextByMode(0, false, parts.Number) + parts.Suffix;
  return BoxSaysNil(text) ? "NIL" : std::string();
}

std::string FormatNetWeightBox(const std::string& text) {
  const BoxParts parts = SplitBox(text);
  if (parts.Number == 0) return {};
  // The text before the number wins: "KGM12.5" becomes "12.5KGM", and with text on both sides the
  // trailing one is dropped.
  return NumberToTextByMode(0, false, parts.Number) + (parts.Prefix.empty() ? parts.Suffix : parts.Prefix);
}

std::string FormatTWDBox(const std::string& text, int mode, bool keepSuffix) {
  const BoxParts parts = SplitBox(text);
  if (parts.Number != 0)
    return NumberToTextByMode(mode, false, parts.Number) + (keepSuffix ? parts.Suffix : "");
  return BoxSaysNil(text) ? "NIL" : std::string();
}

std::string FreightFromBillOfLading(const std::string& blFreight, const std::string& blCurrency,
                                    const std::string& blRate, const std::string& currency,
                                    const std::string& rate, int mode) {
  const double freight = BoxNumber(blFreight);
  if (freight == 0) return {};
  // Equal currencies return the text untouched, neither rounded nor reformatted in the mode. The
  // comparison ignores outer blanks but not case.
  if (Trim(blCurrency) == Trim(currency)) return blFreight;
  const double fromRate = BoxNumber(blRate);
  const double toRate = BoxNumber(rate);
  if (fromRate == 0 || toRate == 0) return {};
  // A freight of 100 at rate 32.5 into rate 30 is 108.333..., rounded as 10833 and shown as
  // 108.33. The cast makes the last division a floating-point one.
  const double converted = static_cast<double>(RoundHalfAway(freight * fromRate / toRate * 100)) / 100;
  if (converted <= 0) return {};
  return currency + NumberToTextByMode(mode, false, converted);
}

std::string InsuranceFromRate(const std::string& totalAmount, const std::string& freight,
                              const std::string& insuranceRate, const std::string& currency, int mode) {
  // The rate is a plain factor, not a percentage: (1000 + 200) x 0.0045 gives 5.4. An empty
  // freight counts as 0.
  const double insurance = (BoxNumber(totalAmount) + BoxNumber(freight)) * BoxNumber(insuranceRate);
  if (insurance <= 0) return {};
  return currency + NumberToTextByMode(mode, false, insurance);
}

std::string ConvertAmountText(const std::string& amount, const std::string& amountRate,
                              const std::string& declarationRate, int mode) {
  const double fromRate = BoxNumber(amountRate);
  const double toRate = BoxNumber(declarationRate);
  if (fromRate == 0 || toRate == 0) return {};
  // The currency is left off because FeeBoxText puts it in front, and that function also turns the
  // empty result of a missing rate into "0".
  return NumberToTextByMode(mode, false, BoxNumber(amount) * fromRate / toRate);
}

std::string FeeBoxText(const std::string& convertedFee, const std::string& currency) {
  return convertedFee.empty() ? std::string("0") : currency + convertedFee;
}

std::string FeeBoxOnOK(const std::string& text) {
  const std::string trimmed = Trim(text);
  return trimmed.empty() || Big5UpperCase(trimmed) == "NIL" ? std::string("0") : text;
}

double ExportInsuranceFromCheckAmount(const std::string& priceCondition, double checkAmount) {
  const std::string condition = Big5UpperCase(Trim(priceCondition));
  // A CIF amount already contains the insurance, so it is divided out first: 10045 / 1.0045 is
  // 10000, and 0.0045 of that is 45.
  if (condition == "CIF") return checkAmount / 1.0045 * 0.0045;
  if (condition == "C&F" || condition == "CFR") return checkAmount * 0.0045;
  return 0;
}

}  // namespace vyr
