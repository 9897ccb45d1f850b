/*
 * Converts between amount texts, decimals settings and database definitions for the value
 * computations. Rates and decimal codes are read with a default to fall back on, and captions and
 * decimal codes are both mapped onto one set of number-format modes. The functions that write or
 * prefix a currency take it from Global.ValueParams, so that record must be filled before they are
 * called. Database errors in the decimal look-up and the unit update are swallowed: the first goes
 * on to the next source, the second ends early.
 */
#include "common/declaration/DeclarationValueUtils.h"

#include <cstdint>
#include <exception>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/ExchangeRates.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/RoundingModes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The Decimal of (Type I, FieldNo n) in the field definitions; false when the
// table or the row is missing.
bool LookupDecimal(const std::string& table, const std::string& folder, std::int64_t fieldNo, int& code) {
  // The caller's code is overwritten only once the row is found, so a false result leaves it as it
  // was.
  try {
    Table defs(table, folder);
    if (!defs.Exists()) return false;
    defs.SetOpenMode(OpenMode::ReadOnly);
    defs.Open();
    if (!defs.Locate("Type;FieldNo", {Variant("I"), Variant(fieldNo)})) return false;
    code = static_cast<int>(defs.FieldByName("Decimal").AsInteger());
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

double ReadEntryRate(DataSet& entry, int entryNo, double defaultValue) {
  std::string text = Trim(ReadEntryField(entry, entryNo));
  const std::size_t percent = text.find('%');
  const bool isPercent = percent != std::string::npos;
  if (isPercent) {
    // Blanking instead of erasing keeps digits on either side apart: "5%3" becomes "5 3", not
    // "53". The second Trim removes the blank of a plain "5%".
    text[percent] = ' ';
    text = Trim(text);
  }
  double value = 0;
  // The default is returned as given, without division by 100, so callers pass it as a fraction
  // even for percentage fields.
  if (text.empty() || !TryTextToFloat(text, value)) return defaultValue;
  return isPercent ? value / 100 : value;
}

int ReadItemFieldDecimalCode(const std::string& fieldCode) {
  std::int64_t fieldNo = -1;
  // The first character is dropped unchecked, so "F126" looks up 126; a code without a readable
  // number is looked up as -1.
  if (fieldCode.size() < 2 || !TryTextToInt(fieldCode.substr(1), fieldNo)) fieldNo = -1;
  int code = 108;
  if (LookupDecimal("CB22D", Global.WorkDataPath, fieldNo, code)) return code;
  if (LookupDecimal("CB22", Global.WorkMainPath, fieldNo, code)) return code;
  return 108;
}

int DecimalTextToMode(const std::string& caption) {
  static const std::string places = " 位"_b5;
  if (caption.empty() || caption == "不管"_b5) return 0;
  if (caption == ".") return 1;
  if (caption == ".0") return 2;
  if (caption == ".00") return 3;
  if (caption == ".NT$") return 4;
  // One digit followed by the Big5 suffix: "3 位" gives 5 + 3 = 8, the mode that decimal code 3
  // also gets in DecimalCodeToNumberMode.
  if (caption.size() == 1 + places.size() && caption[0] >= '0' && caption[0] <= '8' &&
      caption.compare(1, std::string::npos, places) == 0)
    return 5 + (caption[0] - '0');
  if (caption == "NT$") return 14;
  if (caption == "全進"_b5) return 15;
  if (caption == "全捨"_b5) return 16;
  if (caption == "浮動"_b5) return 17;
  return 0;
}

int DecimalCodeToNumberMode(int decimalCode) {
  // Codes 0 to 8 are numbers of places, so code 2 gives mode 7. The fallback code 108 reaches the
  // default below and gives mode 0.
  if (decimalCode >= 0 && decimalCode <= 8) return decimalCode + 5;
  switch (decimalCode) {
    case 101: return 1;
    case 102: return 2;
    case 103: return 3;
    case 106: return 4;
    case 104: return 15;
    case 105: return 16;
    case 107: return 14;
    default: return 0;
  }
}

std::string PrefixCurrency(const std::string& text) {
  const std::string& currency = Global.ValueParams.Currency;
  // The empty test matters because searching for an empty string succeeds at once and would return
  // each text unchanged.
  if (!currency.empty() && text.find(currency) != std::string::npos) return text;
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix);
  if (number <= 0) return text;
  std::string rest = text;
  const std::string before = Trim(prefix);
  if (!before.empty()) {
    // Only the trimmed prefix is cut out, so the space in "USD 100" survives and ends up behind
    // the new currency.
    const std::size_t at = rest.find(before);
    if (at != std::string::npos) rest.erase(at, before.size());
  }
  return currency + rest;
}

void WriteDifferenceField(DataSet& entry, const std::string& added, const std::string& deducted) {
  std::string prefix, suffix;
  double a = 0, d = 0;
  SplitNumberText(added, prefix, a, suffix);
  SplitNumberText(deducted, prefix, d, suffix);
  const double difference = a - d;
  int mode = DecimalTextToMode(Global.ValueParams.ForeignDecimals);
  // Mode 0 means the caption sets no format; 7 then gives the two decimals of "2 位".
  if (mode == 0) mode = 7;
  std::string text = NumberToTextByMode(mode, true, difference);
  if (difference > 0) text = Global.ValueParams.Currency + text;
  WriteEntryField(entry, 10900, text);
}

void SetCurrencyUnits(const std::string& side) {
  try {
    Table currencies("Currency", Global.DatabasePath);
    if (!currencies.Exists()) return;
    currencies.SetOpenMode(OpenMode::ReadOnly);
    currencies.Open();
    // An unknown currency ends the call before CB22D is opened, so the units there stay as they
    // are.
    if (!currencies.Locate("Currency", {Variant(Global.ValueParams.Currency)})) return;
    const std::string unit = currencies.FieldByName("Code").AsString();
    Table cb22d("CB22D", Global.WorkDataPath);
    if (!cb22d.Exists()) return;
    cb22d.Open();
    const RoleFieldNumbers& roles = Global.Roles;
    for (const char* code : {"IV02", "IV04", "IV32", "IV05", "IV07"})
      SetFieldDefaultUnit(cb22d, roles.BodyField(code), unit);
    // The free-of-charge amounts; on an import a field that doubles as
    // another role's field keeps its unit.
    const char* const extra[4][2] = {{"IV66", "IV12"}, {"IV67", "IV44"}, {"IV08", "IV17"}, {"IV72", "IV17"}};
    for (const auto& pair : extra) {
      const std::string field = roles.BodyField(pair[0]);
      // On an import, IV66 is skipped when it resolves to the same field as IV12, for example; on
      // side "E" the shared field is set regardless.
      if (side == "I" && field == roles.BodyField(pair[1])) continue;
      SetFieldDefaultUnit(cb22d, field, unit);
    }
  } catch (const DbError&) {
  }
}

}  // namespace vyr
