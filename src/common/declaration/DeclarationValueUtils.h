// What the import and export value computations and the declaration
// dialogs share: rates read from header fields, the decimals codes and
// captions of amount fields, the declaration currency in front of amount
// texts, the charges difference and the currency unit of the item amount
// fields. Currency and captions come from Global.ValueParams.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The number of the field's trimmed text; a text holding "%" has its first
// "%" blanked and is read as a percentage (5% gives 0.05). An empty text or
// one that is no plain number gives defaultValue.
double ReadEntryRate(DataSet& entry, int entryNo, double defaultValue);

// The Decimal code of body field n ("F<n>") of body type I: from CB22D of the
// work data folder, else CB22 of the work master folder, else 108 (floating).
int ReadItemFieldDecimalCode(const std::string& fieldCode);

// The number-format mode of a decimals caption ("不管" 0, "." 1, ".0" 2,
// ".00" 3, ".NT$" 4, "0 位" ... "8 位" 5 to 13, "NT$" 14, "全進" 15,
// "全捨" 16, "浮動" 17; any other 0).
int DecimalTextToMode(const std::string& caption);
// The number-format mode of a field definition's decimal code.
int DecimalCodeToNumberMode(int decimalCode);

// The text with the declaration currency in front: a text that holds the
// currency stays; otherwise the text before the number is replaced by the
// currency when the number is above 0 (USD 100 gives EUR 100, 100 gives
// EUR100); a number of 0 leaves the text.
std::string PrefixCurrency(const std::string& text);

// Writes added - deducted charges into header field 10900 in the foreign
// format, with the currency in front when positive.
void WriteDifferenceField(DataSet& entry, const std::string& added, const std::string& deducted);

// Sets the declaration currency's code as the default unit of the item
// amount fields in CB22D of the work data folder (side "I" or "E").
void SetCurrencyUnits(const std::string& side);

}  // namespace vyr
