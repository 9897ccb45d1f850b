/*
 * These functions check codes, convert rate columns to and from text, and move a dataset's cursor
 * to the tariff row wanted. An absent rate travels as an empty optional between the Null column
 * and the empty text, so it is never shown as 0. The cursor functions need rows ordered by code
 * and start date, the order OpenTariffRows asks for, because they walk neighbouring rows of one
 * code.
 */
#include "refdata/TariffRows.h"

#include <cstdio>

#include "common/declaration/TariffNotes.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

TariffCodeCheck CheckTariffCodeForSave(const std::string& code) {
  // The version row is let through before the coding rule is applied, as its key contains letters.
  if (code == kTariffVersionCode) return {true, {}};
  if (code.empty()) return {false, "稅則號列不可為空白 !"_b5};
  // The completed code serves the check and the message; the caller's 10 characters are not
  // changed.
  const std::string full = code.size() == 10 ? code + CCCCodeCheckDigit(code) : code;
  if (!ValidateCCCCode(full)) return {false, "稅則號列 ["_b5 + full + "] 不合編碼規則 !"_b5};
  return {true, {}};
}

std::string TariffDuplicateMessage(const std::string& code) {
  return code + "\r\n" + "這個稅則號列重複 !"_b5;
}

namespace {

std::string RateText(std::optional<double> rate, const char* format) {
  if (!rate) return {};
  char text[64];
  std::snprintf(text, sizeof text, format, *rate);
  return text;
}

std::optional<double> NumberOrNone(std::string_view text) {
  double value = 0;
  if (!TryTextToFloat(Trim(text), value)) return std::nullopt;
  return value;
}

}  // namespace

// The width pads on the left so that figures line up: 5 gives "    5.00%".
std::string PriceRateText(std::optional<double> rate) { return RateText(rate, "%8.02f%%"); }
std::string QtyRateText(std::optional<double> rate) { return RateText(rate, "%8.02f"); }

std::optional<double> ParsePriceRateText(const std::string& text) {
  // Without a percent sign find returns npos, and substr then takes the whole text.
  return NumberOrNone(std::string_view(text).substr(0, text.find('%')));
}

std::optional<double> ParseQtyRateText(const std::string& text) { return NumberOrNone(text); }

std::optional<double> RateOf(DataSet& rows, const std::string& field) {
  Field& column = rows.FieldByName(field);
  if (column.IsNull()) return std::nullopt;
  return column.AsFloat();
}

void OpenTariffRows(Query& rows, bool hideExpired, TDateTime today) {
  rows.Close();
  rows.SetRequestLive(true);
  rows.ClearSQL();
  rows.AddSQL("SELECT * FROM `CCCode`");
  if (hideExpired) rows.AddSQL("WHERE ((`EndDate` IS NULL) OR (`EndDate` >= :Today))");
  rows.AddSQL("ORDER BY `CCCode`, `StartDate`");
  // The parameter exists only when the condition was added, so both depend on the same flag.
  if (hideExpired) rows.ParamByName("Today").SetAsDate(today);
  rows.Open();
}

TariffStart PositionTariffPicker(DataSet& rows, const std::string& keyField, const std::string& key,
                                 TDateTime validOn, bool appendIfMissing) {
  if (!rows.Locate(keyField, {Variant(key)})) {
    if (!appendIfMissing) return TariffStart::NotFound;
    rows.Append();
    rows.FieldByName(keyField).SetAsString(key);
    return TariffStart::Appended;
  }
  // A date of 0 asks for no particular period, so the first row located is kept.
  if (validOn == 0) return TariffStart::Found;
  for (;;) {
    Field& end = rows.FieldByName("EndDate");
    if (end.IsNull()) break;
    const TDateTime start = rows.FieldByName("StartDate").AsDateTime();
    if (start <= validOn && validOn <= end.AsDateTime()) break;
    rows.Next();
    if (rows.Eof()) break;
    if (rows.FieldByName(keyField).AsString() != key) {
      // The walk has run into the next code, so one step back returns to the last period of the
      // key.
      rows.Prior();
      break;
    }
  }
  return TariffStart::Found;
}

bool TariffTypedKey::AddDigit(char digit, DataSet& rows, const std::string& keyField) {
  // Eleven characters make a full code, so a further digit begins a new one.
  if (typed_.size() > 10) typed_.clear();
  typed_ += digit;
  if (rows.State() != DataSetState::Browse) rows.Post();
  if (rows.Locate(keyField, {Variant(typed_)})) {
    typed_.clear();
    return true;
  }
  if (rows.Locate(keyField, {Variant(typed_)}, {false, true})) return true;
  // With "84" typed and then 9, where no code begins with "849", the search starts again from "9".
  typed_ = std::string(1, digit);
  if (rows.Locate(keyField, {Variant(typed_)}, {false, true})) return true;
  typed_.clear();
  return false;
}

std::string HintNoteAt(const std::vector<std::string>& lines, int line) {
  if (line < 0 || line >= static_cast<int>(lines.size())) return {};
  auto at = [&](int i) -> const std::string& { return lines[static_cast<std::size_t>(i)]; };
  auto goesOn = [&](int i) { return !at(i).empty() && at(i)[0] == ' '; };
  int start = line;
  while (start > 0 && goesOn(start)) --start;
  // The lines break after a blank, which stays at the end of the line; the
  // following lines stand under the text after the heading.
  const std::size_t heading = at(start).find(")] ");
  // The heading's closing mark is three characters long, so in "[A(12)] text" it is found at 5 and
  // the text begins at 8. A continuation line loses that many characters only if they are all
  // blank; otherwise just its leading blanks go, so no text is cut off.
  const std::size_t indent = heading == std::string::npos ? 0 : heading + 3;
  std::string note = at(start);
  for (int i = start + 1; i < static_cast<int>(lines.size()) && goesOn(i); ++i)
    note += at(i).size() > indent && at(i).find_first_not_of(' ') >= indent ? at(i).substr(indent)
                                                                            : TrimLeft(at(i));
  return TrimRight(note);
}

}  // namespace vyr
