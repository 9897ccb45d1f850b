// Statistical quantities of the body formulas.
#include "editors/formula/StatQuantity.h"

#include <cmath>

#include "common/Global.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/BodyFormula.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Works out an item row's statistical quantity in IV27 from the declared quantity in IV09 or the
// net weight in IV24. ComputeStatQuantity has two paths: explicit arguments choose source and
// method, otherwise a zero quantity or a change of code, quantity or ratio since the row's entry
// values starts the calculation. Both paths get units from GetCCCodeUnits, which caches them in
// the formula object, and ratios from RowStatRatio, while ConvertByCCC2Stat can end either path
// early. ApplyStatRatio multiplies what already stands in IV27, so the result must be written
// before it runs.
std::string TariffCode(BodyFormula& f) {
  return StripCodePunctuation(Trim(f.Editor().GetFieldText(f.RoleField("IV25"))));
}

// Field name "F0" stands for a role without a field, which is why the role lookups here are tested
// against it before writing.
void ClearField(BodyFormula& f, const std::string& field) {
  if (field == "F0") return;
  f.Editor().SetFieldText(field, "");
  f.Editor().RememberFieldValue(field, "");
}

// IV27 = IV27 × IV94 when the row has a ratio.
void ApplyStatRatio(BodyFormula& f) {
  const std::string ratioField = f.RoleField("IV94");
  if (ratioField == "F0") return;
  const double ratio = f.FieldNumber(ratioField);
  if (ratio <= 0) return;
  std::string unit;
  // The quantity is read back from the field together with its unit, so each further run on the
  // same value would multiply it again.
  const double sq = f.FieldNumber(f.RoleField("IV27"), &unit);
  f.WriteFormatted(f.RoleField("IV27"), NumberWithUnit(sq * ratio, unit));
}

// Only an empty IV89 is filled, so a value already entered there survives a recalculation.
void FillStatConversionValue(BodyFormula& f, double value) {
  const std::string field = f.RoleField("IV89");
  if (field == "F0" || !Trim(f.Editor().GetFieldText(field)).empty()) return;
  f.WriteFormatted(field, NumberWithUnit(value, ""));
}

// Quantity × ratio; a ratio of one twelfth divides exactly, and whole
// dozens or boxes of pieces are not left a hair short.
double ByQuantityRatio(double dq, double ratio, const std::string& su, const std::string& du) {
  // With a ratio of 0.0833333, 30 pieces give exactly 30 / 12 = 2.5 instead of a rounded product.
  double sq = ratio > 0.083333 && ratio < 0.0833339 ? dq / 12 : dq * ratio;
  const bool wholePairs = (su == "DZB" && du == "EAC") || (su == "DZN" && (du == "CAS" || du == "PCE"));
  // For example 36 PCE at a ratio of 0.08333 give 2.99988 DZN, whose fraction is above 0.999, so
  // the result becomes 3.
  if (wholePairs && sq - std::floor(sq) > 0.999) sq = std::ceil(sq);
  return sq;
}

// A quantity in dozens written in dozen notation (d.nn, nn pieces).
double InUnitNotation(double value, const std::string& unit) {
  if (!IsDozenUnit(unit)) return value;
  const double whole = std::floor(value);
  // The fraction of a dozen turns into pieces in the two decimals: 2.5 dozen has 0.5 * 12 = 6
  // pieces and is written 2.06. The result is a notation, no longer a number to calculate with.
  return whole + static_cast<double>(RoundHalfAway((value - whole) * 12)) / 100;
}

}  // namespace

void GetCCCodeUnits(BodyFormula& f, const std::string& code, std::string& sqUnit, std::string& swUnit) {
  for (const auto& entry : f.TariffUnits) {
    if (entry.Code == code) {
      sqUnit = entry.SQUnit;
      swUnit = entry.SWUnit;
      return;
    }
  }
  // The outputs are emptied first, so a code that is not found is cached with blank units and the
  // table is not searched for it again.
  sqUnit.clear();
  swUnit.clear();
  if (f.CCCodeTable != nullptr) {
    DataSet& codes = *f.CCCodeTable;
    if (!codes.Active()) codes.Open();
    if (codes.Locate("CCCode", {Variant(code)})) {
      sqUnit = Trim(codes.FieldByName("SQUnit").AsString());
      swUnit = Trim(codes.FieldByName("SWUnit").AsString());
    }
  }
  if (f.TariffUnits.size() == f.TariffUnits.capacity()) f.TariffUnits.reserve(f.TariffUnits.size() + 20);
  f.TariffUnits.push_back({code, sqUnit, swUnit});
}

// Mode tells the caller what to multiply: 1 the declared quantity, 2 the net weight. Callers treat
// 0 as no ratio and fall back to the plain amount. Both calls in ComputeStatQuantity pass a
// statistical unit as the code argument.
StatRatio RowStatRatio(BodyFormula& f, const std::string& code, const std::string& qtyUnit,
                       const std::string& nwUnit) {
  const std::string rowRatio = f.RoleField("IY06");
  if (rowRatio != "F0") {
    const double ratio = f.FieldNumber(rowRatio);
    if (ratio > 0) {
      const bool byWeight = Big5UpperCase(Trim(f.Editor().GetFieldText(f.RoleField("IY05")))) == "N";
      return {ratio, byWeight ? 2 : 1};
    }
  }
  return LookupCCCRatio(f.CCCRatioTable, code, qtyUnit, nwUnit);
}

bool ConvertByCCC2Stat(BodyFormula& f, bool forced) {
  if (f.CCC2StatTable == nullptr) return false;
  DataSet& table = *f.CCC2StatTable;
  if (!table.Active()) table.Open();
  const std::string code = TariffCode(f);
  bool exists = false;
  std::string du;
  const double dq = f.FieldNumber(f.RoleField("IV09"), &du);
  std::string sqUnit, swUnit;
  StatConversionDialog dialog;
  bool matched = false;
  for (table.First(); !table.Eof(); table.Next()) {
    if (Trim(table.FieldByName("CCCode").AsString()) != code) continue;
    // The units are needed from the first row of this code on, because the StatUnit test below
    // compares against sqUnit.
    if (!exists) GetCCCodeUnits(f, code, sqUnit, swUnit);
    exists = true;
    const std::string qtyUnit = Trim(table.FieldByName("QTYUnit").AsString());
    const std::string statUnit = Trim(table.FieldByName("StatUnit").AsString());
    // A blank unit in the table row matches any unit. The loop does not stop at a match, so with
    // several matching rows the last one supplies formula and values.
    if ((!qtyUnit.empty() && qtyUnit != du) || (!statUnit.empty() && statUnit != sqUnit)) continue;
    matched = true;
    dialog.Formula = table.FieldByName("Formular").AsString();
    dialog.Values.clear();
    for (const char* column : {"Value1", "Value2", "Value3", "Value4"})
      if (const double v = table.FieldByName(column).AsFloat(); v > 0) dialog.Values.push_back(v);
  }
  const std::string statField = f.RoleField("IV27");
  // No dialog opens in a sum pass, after a lookup or without a positive quantity, yet true still
  // goes back when the code has rows, and the caller then skips its own unit rules.
  if (!exists || !matched || Global.SumPassRunning || f.AfterLookup || dq <= 0) return exists;
  if (!forced && f.FieldNumber(statField) != 0) return exists;
  dialog.QuantityUnit = du;
  dialog.StatUnit = sqUnit;
  dialog.TariffCode = FormatCCCCode(code);
  dialog.ItemNo = Trim(f.Editor().GetFieldText(f.Editor().RowMarkField()));
  dialog.Quantity = dq;
  dialog.StatQuantity = Trim(f.Editor().GetFieldText(statField));
  if (ShowStatConversionDialog(dialog) == kDialogOK) f.WriteFormatted(statField, dialog.StatQuantity);
  return exists;
}

void ComputeStatQuantity(BodyFormula& f) {
  BodyEditor& editor = f.Editor();
  // A copy is kept because the nested operation below resets f.Args, and the arguments must be put
  // back after it.
  const FormulaArguments args = f.Args;
  const std::string statField = f.RoleField("IV27");
  if (statField == "F0") return;
  const int n1 = args.Given(0) ? static_cast<int>(args.Number[0]) : -1;
  const int n2 = args.Given(1) ? static_cast<int>(args.Number[1]) : -1;
  const int n3 = args.Given(2) ? static_cast<int>(args.Number[2]) : -1;
  std::string du, nwUnit, su, sqPrefix;
  const double dq = f.FieldNumber(f.RoleField("IV09"), &du);
  const double nw = f.FieldNumber(f.RoleField("IV24"), &nwUnit);
  const std::string code = TariffCode(f);

  // A third argument of 12 on its own belongs to the change-driven path further down, as does a
  // call without arguments.
  if (n1 >= 0 || n2 >= 0 || (n3 >= 0 && n3 != 12)) {
    if ((n3 == 10 || n3 == 11) && ConvertByCCC2Stat(f, n3 == 11)) return;
    const bool forced = n3 == 1 || n3 == 11;
    if ((n2 == 2 || n2 == 3) && (forced || f.FieldNumber(statField) == 0)) {
      const std::string before = editor.GetFieldText(statField);
      f.Args.Reset();
      f.ExecFormularOp(2, {});
      f.Args = args;
      // Operation 2 reports nothing here, so a changed field text is the sign that it supplied the
      // quantity.
      if (editor.GetFieldText(statField) != before) return;
    }
    if (code.empty() && Trim(editor.GetFieldText(statField)).empty()) return;
    double sq = f.FieldNumber(statField, &su, &sqPrefix);
    // A field holding only a unit may deliver it as the prefix rather than the suffix, and a unit
    // already in the field takes precedence over the table's.
    if (su.empty()) su = Trim(sqPrefix);
    if (sq != 0 && !forced) return;
    std::string sqUnit, swUnit;
    // The textile quota rule further down tests sqUnit, so it needs the lookup even when the field
    // already has a unit.
    if (n1 == 0 || n1 == 1 || su.empty() || f.Params.TextileQuota) GetCCCodeUnits(f, code, sqUnit, swUnit);
    double source = dq;
    // Without a statistical unit for the code, source 1 switches to the net weight in the code's
    // weight unit or KGM, and source 0 keeps the declared quantity in its own unit.
    if (n1 == 1 && sqUnit.empty()) {
      if (su.empty()) su = swUnit.empty() ? "KGM" : swUnit;
      source = nw;
    } else if (n1 == 0 && sqUnit.empty()) {
      if (su.empty()) su = du;
    } else if (su.empty()) {
      su = sqUnit;
    }
    bool result = false;
    if (n2 == 1 || n2 == 3) {
      const StatRatio r = RowStatRatio(f, su, du, "KGM");
      FillStatConversionValue(f, r.Ratio);
      if (r.Mode == 1) sq = InUnitNotation(ByQuantityRatio(dq, r.Ratio, su, du), su);
      if (r.Mode == 2) sq = nw * r.Ratio;
      if (r.Mode == 0) sq = dq > 0 ? dq : 0;
      result = true;
    } else if (su == "TND" || su == "TNE") {
      sq = nw / 1000;
      result = true;
    } else if (!su.empty() && source > 0) {
      // Known unit pairs are converted, the rest are taken over unchanged: 30 PCE become 2.06 DZN,
      // 3 DZN become 36 PCE and 2 KPC become 2000 PCE.
      sq = du == "PCE" && su == "DZN"   ? InUnitNotation(source / 12, su)
           : du == "DZN" && su == "PCE" ? source * 12
           : du == "KPC" && su == "PCE" ? source * 1000
                                        : source;
      result = true;
    }
    // This comes after the other rules on purpose: under the textile quota a code without
    // statistical unit takes the net weight in KGM whatever was calculated above.
    if (f.Params.TextileQuota && sqUnit.empty()) {
      sq = nw;
      su = "KGM";
      result = true;
    }
    if (!result && !forced) return;
    if (sq > 0)
      f.WriteFormatted(statField, NumberWithUnit(sq, su));
    else
      ClearField(f, statField);
    ApplyStatRatio(f);
    return;
  }

  const std::string ratioField = f.RoleField("IV94");
  const bool codeChanged =
      Trim(editor.RowEntryValue(f.RoleField("IV25"))) != Trim(editor.GetFieldText(f.RoleField("IV25")));
  const bool changed =
      codeChanged ||
      Trim(editor.RowEntryValue(f.RoleField("IV09"))) != Trim(editor.GetFieldText(f.RoleField("IV09"))) ||
      (ratioField != "F0" && Trim(editor.RowEntryValue(ratioField)) != Trim(editor.GetFieldText(ratioField)));
  double sq = f.FieldNumber(statField);
  // A quantity already present stays as it is until the code, the declared quantity or the ratio
  // changes.
  if (sq != 0 && !changed) return;
  std::string sqUnit, swUnit;
  GetCCCodeUnits(f, code, sqUnit, swUnit);
  if (sqUnit.empty()) {
    ClearField(f, statField);
    return;
  }
  if (n3 == 12 && ConvertByCCC2Stat(f, true)) return;
  if (changed) sq = 0;
  // The old amount belongs to the former code, and the branch without a ratio writes nothing when
  // its source is zero, so it would otherwise remain.
  if (codeChanged) ClearField(f, statField);
  if (sq != 0) return;
  const StatRatio r = RowStatRatio(f, sqUnit, du, nwUnit.empty() ? "KGM" : nwUnit);
  if (r.Mode == 0) {
    // Without a ratio a KGM unit takes the net weight; for other units the declared quantity is
    // used without conversion.
    const double value = sqUnit == "KGM" ? nw : dq;
    if (value > 0) {
      f.WriteFormatted(statField, NumberWithUnit(value, sqUnit));
      ApplyStatRatio(f);
    }
    return;
  }
  const double value =
      r.Mode == 1 ? InUnitNotation(ByQuantityRatio(dq, r.Ratio, sqUnit, du), sqUnit) : nw * r.Ratio;
  if (value > 0)
    f.WriteFormatted(statField, NumberWithUnit(value, sqUnit));
  else
    ClearField(f, statField);
  ApplyStatRatio(f);
  FillStatConversionValue(f, r.Ratio);
}

}  // namespace vyr
