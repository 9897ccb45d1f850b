// Item amounts of the body formulas.
#include "editors/formula/AmountOperations.h"

#include <cmath>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/EntryParameters.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A field number given in the formula wins over the role: argument 7 yields "F7". Without one the
// role decides, and "F0" comes back when the role has no field.
std::string ArgumentField(BodyFormula& f, int index, const char* role) {
  const int n = f.Args.FieldOr(index, 0);
  return n > 0 ? "F" + std::to_string(n) : f.RoleField(role);
}

// A price or amount written with "KGS" loses it (a weight unit typed into a
// money field) and is written back formatted.
void DropKgs(BodyFormula& f, const std::string& field) {
  // The search is made in upper case, so "12.5 kgs" is caught too and goes to the formatter as
  // "12.5". A text without the unit is not rewritten.
  const std::string text = Big5UpperCase(Trim(f.Editor().GetFieldText(field)));
  if (text.find("KGS") == std::string::npos) return;
  f.WriteFormatted(field, Trim(RemoveAllOf(text, "KGS")));
}

// The value a quantity or price field holds, negative for a leading minus.
double SignedValue(BodyFormula& f, const std::string& field, std::string* unit = nullptr,
                   std::string* prefix = nullptr) {
  // The sign arrives as a prefix apart from the number, so it is applied here. The prefix is still
  // handed out, which lets callers tell a plain number from a marked one.
  std::string p, u;
  double value = f.FieldNumber(field, &u, &p);
  if (p == "-") value = -value;
  if (unit != nullptr) *unit = u;
  if (prefix != nullptr) *prefix = p;
  return value;
}

// Empty, or a zero written without prefix.
bool CountsAsEmpty(BodyFormula& f, const std::string& field) {
  // A zero behind a prefix counts as filled, since the prefix shows that something was entered on
  // purpose.
  const std::string text = Trim(f.Editor().GetFieldText(field));
  if (text.empty()) return true;
  std::string prefix;
  return SignedValue(f, field, nullptr, &prefix) == 0 && prefix.empty();
}

// Amount by the M ratio of the row (else the header's) and the percentage.
double ByRatios(BodyFormula& f, double amount) {
  // A ratio or percentage of 0 means that none is set and leaves the amount alone. With percentage
  // 0.8 and M ratio 2, an amount of 1000 becomes 0.8 * (1000 / 2) = 400.
  double m = SignedValue(f, f.RoleField("IV11"));
  if (m == 0) m = f.Params.MRatio;
  const double p = f.Params.Percentage;
  return p != 0 && m != 0 && !(p == 1 && m == 1) ? p * (amount / m) : amount;
}

// A quantity in dozens and pieces: a dozen unit in a field that allows the
// dozen notation.
bool InDozens(BodyFormula& f, const std::string& field, const std::string& unit) {
  return IsDozenUnit(unit) && f.Editor().LoadFieldAttributes(field).UseDOZ;
}

double HeaderNumber(BodyFormula& f, const char* role) {
  std::string text;
  return ReadEntryValue(f.Editor().EntryTable, Global.Roles.EntryField(role), text);
}

}  // namespace

// Unlike ComputeItemAmount, this does not look at what the target holds: it is overwritten, or
// cleared when the product is 0. A quantity of 10.06 dozen, a price of 200 and a rate of 0.5 give
// 10.5 * 200 * 0.5 = 1050.
void ComputeRateAmount(BodyFormula& f) {
  const std::string target = f.RoleField("IV12");
  if (target == "F0") return;
  std::string unit;
  double quantity = SignedValue(f, f.RoleField("IV09"), &unit);
  if (quantity > 0 && InDozens(f, f.RoleField("IV09"), unit)) quantity = DozenQuantityValue(quantity);
  double value = 0;
  // The commas go first because the text is converted as a whole: "1,200.50" is read as "1200.50".
  TryTextToFloat(RemoveAllOf(Trim(f.Editor().GetFieldText(f.RoleField("IV23"))), ","), value);
  double amount = quantity * value * f.Params.Rate;
  if (f.Args.Given(0) && f.Args.Number[0] == 1) amount = ByRatios(f, amount);
  if (amount != 0) {
    f.WriteFormatted(target, NumberWithUnit(amount, ""));
  } else {
    f.Editor().SetFieldText(target, "");
    f.Editor().RememberFieldValue(target, "");
  }
}

void CopyCurrentField(BodyFormula& f) {
  const int targetNo = f.Args.FieldOr(0, 0);
  if (targetNo < 1) return;
  BodyEditor& editor = f.Editor();
  const std::string target = "F" + std::to_string(targetNo);
  const std::string v = editor.GetFieldText(editor.CurFieldName);
  const std::string w = editor.GetFieldText(target);
  const int rule = f.Args.Given(1) ? static_cast<int>(f.Args.Number[1]) : 0;
  const bool vSet = !Trim(v).empty(), wSet = !Trim(w).empty();
  // Rule 0 fills only an empty target. Rule 1 also overwrites, but not with an empty text. Any
  // other rule copies when either side holds something, so an empty source then clears the target.
  const bool copy = rule == 0 ? vSet && !wSet : rule == 1 ? vSet : vSet || wSet;
  if (!copy) return;
  std::string text = editor.FormatFieldText(v, target);
  const int length = f.Args.Given(2) ? static_cast<int>(f.Args.Number[2]) : 0;
  // The cut comes after the formatting, so the limit applies to the text that is stored; a length
  // of 0 or less means no limit.
  if (length > 0) text = std::string(Big5SafeHead(text, static_cast<std::size_t>(length)));
  editor.SetFieldText(target, text);
  editor.RememberFieldValue(target, text);
}

// Spreads a header value over the rows by their share of the base. With price 2, quantity 100,
// EY09 900, EY02 100 and term CFR the base is 1000; EY66 at 1100 and EY01 at 30 then give 200 *
// 1100 / 1000 * 30 = 6600. The rounding comes last.
void ComputeDutyValue(BodyFormula& f) {
  const std::string target =
      f.Args.FieldOr(0, 0) > 0 ? "F" + std::to_string(f.Args.FieldOr(0, 0)) : f.RoleField("IV44");
  if (target == "F0") return;
  BodyEditor& editor = f.Editor();
  std::string term;
  if (editor.EntryTable != nullptr)
    term = Big5UpperCase(Trim(ReadEntryField(*editor.EntryTable, Global.Roles.EntryField("EY24"))));
  double base = HeaderNumber(f, "EY09");
  if (term == "CFR" || term == "CIF") base += HeaderNumber(f, "EY02");
  if (term == "C&I" || term == "CIF") base += HeaderNumber(f, "EY03");
  // Guards the division below; the target keeps its text.
  if (base <= 0) return;
  const double value = static_cast<double>(
      RoundHalfAway(SignedValue(f, f.RoleField("IV02")) * SignedValue(f, f.RoleField("IV09")) *
                    HeaderNumber(f, "EY66") / base * HeaderNumber(f, "EY01")));
  if (value != 0) {
    f.WriteFormatted(target, NumberWithUnit(value, ""));
  } else {
    editor.SetFieldText(target, "");
    editor.RememberFieldValue(target, "");
  }
}

double DozenQuantityValue(double value) {
  const double whole = std::floor(value);
  // The two decimals are pieces. Rounding removes the binary remainder of 10.06 - 10, so that 6 /
  // 12 gives 0.5. Twelve or more pieces carry over: 10.18 becomes 11.5.
  return whole + std::nearbyint((value - whole) * 100) / 12;
}

// Works in two stages: the amount is computed when the present one may be replaced, and if
// quantity or price stayed 0, an amount left from earlier may be cleared.
void ComputeItemAmount(BodyFormula& f) {
  BodyEditor& editor = f.Editor();
  const std::string quantityField =
      f.Args.FieldOr(0, 0) > 0
          ? "F" + std::to_string(f.Args.FieldOr(0, 0))
          : f.RoleField(editor.IsDeclarationForm(false) || editor.CurFormUsesDeclQty ? "IV09" : "IV01");
  const std::string priceField = ArgumentField(f, 1, "IV02");
  const std::string amountField = ArgumentField(f, 2, "IV04");
  if (amountField == "F0") return;

  DropKgs(f, amountField);
  const std::string amountText = Big5UpperCase(Trim(editor.GetFieldText(amountField)));
  // The gate is open for an empty amount, "NIL", zero or a positive number. A negative amount or a
  // text that cannot be read closes it, and the amount is then not computed.
  double gate = 1;
  if (!amountText.empty() && amountText != "NIL") {
    std::string prefix, unit;
    double value = 0;
    const bool read = SplitNumberText(amountText, prefix, value, unit, Global.UnitNotUppercase);
    if (prefix == "-") value = -value;
    gate = !read ? 0 : value == 0 ? 1 : value;
  }
  double quantity = 0, price = 0;
  if (gate > 0) {
    DropKgs(f, priceField);
    price = SignedValue(f, priceField);
    if (price > 0) {
      std::string unit;
      quantity = SignedValue(f, quantityField, &unit);
      if (quantity > 0 && InDozens(f, quantityField, unit)) quantity = DozenQuantityValue(quantity);
      if (quantity > 0) {
        double m = SignedValue(f, f.RoleField("IV11"));
        if (m == 0) m = f.Params.MRatio;
        const double p = f.Params.Percentage;
        // Follows the same rule as ByRatios: quantity 10.5, price 20, percentage 0.8 and M ratio 2
        // give 0.8 * (210 / 2) = 84.
        const double amount =
            p != 0 && m != 0 && !(p == 1 && m == 1) ? p * (quantity * price / m) : quantity * price;
        f.WriteFormatted(amountField, NumberWithUnit(amount, ""));
        // A row that receives an amount but has no mark yet is marked "N"; an existing mark stays.
        if (Trim(editor.GetFieldText(editor.RowMarkField())).empty())
          editor.SetFieldText(editor.RowMarkField(), "N");
      }
    }
  }
  // A closed gate leaves both numbers at 0 and so also arrives here; the fields themselves are
  // then checked for being empty.
  if (quantity != 0 && price != 0) return;
  if (!CountsAsEmpty(f, quantityField) && !CountsAsEmpty(f, priceField)) return;
  std::string prefix;
  // Only a positive amount without prefix is cleared, so a negative one survives a missing
  // quantity or price.
  if (SignedValue(f, amountField, nullptr, &prefix) > 0 && prefix.empty()) {
    editor.SetFieldText(amountField, "");
    editor.RememberFieldValue(amountField, "");
  }
}

}  // namespace vyr
