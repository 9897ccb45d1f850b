// The duties and taxes of each import item from its own value, quantities,
// rates and flags: duty by value and by quantity, goods tax, trade-promotion
// fee, excise amounts, the per-item business tax with the special goods and
// services tax, and the totals of lease and deposit items the header's tax
// computation takes apart.
#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Blank text is not a No, so an unfilled flag leaves the tax switched on.
bool IsNoFlag(const std::string& text) {
  const std::string t = Trim(text);
  return t == "0" || t == "N" || t == "n";
}

bool MainTableExists(const char* table) {
  const auto database = FindDatabase("");
  return database && database->TableExists(table);
}

// A deposit tax method: its code row in VYR07 says Deposit 1.
bool IsDepositMethod(const std::string& method) {
  // A blank method, a missing table, an absent code and a database error all give false, so the
  // item is then not counted as deposited.
  if (Trim(method).empty()) return false;
  try {
    if (!MainTableExists("VYR07")) return false;
    Query query;
    query.SetSQL("Select `Deposit` From `VYR07` Where `Code` = :Code");
    query.ParamByName("Code").SetAsString(Trim(method));
    query.Open();
    return !query.IsEmpty() && query.FieldByName("Deposit").AsInteger() == 1;
  } catch (const DbError&) {
    return false;
  }
}

// The tariff table marks the code as liable for the special goods and
// services tax ("L*" in the mode of its row valid on the import date).
bool IsSpecialTaxCode(const std::string& code, TDateTime importDate) {
  try {
    if (!MainTableExists("CCCode")) return false;
    Query query;
    std::string sql = "Select `StartDate`, `Mode` From `CCCode` Where `CCCode` = :Code";
    // An empty EndDate counts as still valid. Without an import date the clause is left out and
    // rows of any period match; the two date parameters are then absent from the SQL, so they are
    // bound only under the same condition.
    if (importDate > 0)
      sql += " And `StartDate` <= :ImportDate And (`EndDate` Is Null Or :ImportDate2 <= `EndDate`)";
    query.SetSQL(sql + " Order By `StartDate`");
    query.ParamByName("Code").SetAsString(code);
    if (importDate > 0) {
      query.ParamByName("ImportDate").SetAsDateTime(importDate);
      query.ParamByName("ImportDate2").SetAsDateTime(importDate);
    }
    query.Open();
    // Only the first row is looked at, which by the sort order is the one with the oldest
    // StartDate among the matches.
    return !query.IsEmpty() && Big5Find(query.FieldByName("Mode").AsString(), "L*") != std::string::npos;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

// "5%" gives 0.05, while "5" without the sign stays 5. Quantities and amounts are read through
// this as well, and text without a number is meant to count as the initial 0.
double SumTotals::ReadRate(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix, Global.UnitNotUppercase);
  return Trim(suffix) == "%" ? number / 100 : number;
}

// Looks up the tariff code of the current body row, so the caller must have positioned the table.
// Mode "1" is asked for the promotion fee and "2" for the business tax; both ends of the period
// are included.
bool SumTotals::IsTaxFreeCode(const std::string& mode, TDateTime importDate) {
  const std::string code = StripCodePunctuation(editor_.GetFieldText(Global.Roles.BodyField("IV25")));
  for (const TaxFreeRow& row : TaxFreeRows) {
    if (Trim(row.CCCode) != code || Trim(row.Mode) != mode) continue;
    // An empty end date reads as 0: such an exemption never applies to a
    // dated import.
    if (row.StartDate <= importDate && row.EndDate >= importDate) return true;
  }
  return false;
}

// Goes through the body once, computing each item from its own fields and writing the amounts
// back, and blanks the tax fields of rows that aren't items. Under FI32 it also fills the Separate
// totals, which ComputeImportTaxes reads later.
void SumTotals::ComputeItemDuties(const EntryParameters& params) {
  BodyEditor& editor = editor_;
  const EditorSwitches& sw = editor.Switches;
  if (editor.CurBodyType() != "I" || !sw.Active("FI10")) return;
  DataSet& body = editor.DataTable();
  // Starting from zero keeps a repeated run from adding the same items twice.
  Separate = SeparateTaxTotals{};
  // Gives an empty name both for an unassigned role and for a field the body lacks. Reading such a
  // name yields blank text and setTax skips it, so the formulas need no check of their own.
  const auto role = [&body](const char* code) {
    const std::string field = Global.Roles.BodyField(code);
    return !field.empty() && body.FindField(field) != nullptr ? field : std::string();
  };
  const auto text = [&editor](const std::string& field) {
    return field.empty() ? std::string() : editor.GetFieldText(field);
  };
  const auto rate = [&](const std::string& field) { return ReadRate(text(field)); };
  // Amounts of 0 or below become blank text, so an item without a tax shows nothing.
  const auto taxText = [&editor](const std::string& field, double value) {
    if (value <= 0) return std::string();
    return field.empty() ? FloatToPlainText(value) : editor.FormatFieldText(FloatToPlainText(value), field);
  };
  // Formats the value as its field would show it and reads that back, so later steps calculate
  // with the displayed amount. In a field with two decimals 12.346 goes on as 12.35.
  const auto rounded = [&](const std::string& field, double value) {
    return ReadRate(taxText(field, value));
  };
  const auto setTax = [&](const std::string& field, double value) {
    if (!field.empty()) editor.SetFieldText(field, taxText(field, value));
  };
  const bool depositMode = sw.Active("FI59") && Global.IEType != "E";
  const std::string leaseSetting = editor.EntryTable != nullptr
                                       ? Big5UpperCase(Trim(ReadEntryField(*editor.EntryTable, 10892)))
                                       : std::string();
  const bool fi06Ratio = sw.Active("FI06") && (sw.Parameter("FI06") == 300 || sw.Parameter("FI06") == 310);
  const bool hasF803 = body.FindField("F803") != nullptr;
  // The duty-paid value: F803 (or IV44) under the FI06 ratio, else the
  // first computed value IV98 when the taxes are forced to 3 decimals and
  // the body has it.
  const std::string quantityField = role("IV09");
  const std::string valueField = fi06Ratio ? (hasF803 ? std::string("F803") : role("IV44"))
                                 : sw.Active("FI12") && !role("IV98").empty() ? role("IV98")
                                                                              : role("IV44");
  const bool hasGoodsQuantity = !role("IV87").empty();
  const TDateTime levyInBase = EncodeDate(2011, 9, 1);
  // The units stay off for the tax-field sum that follows this step.
  editor.InheritUnit = false;
  BatchUpdate batch(editor);
  const char* const cleared[] = {"IV37", "IV38", "IV40", "IV41", "IV42", "IV43",
                                 "IV46", "IV48", "IV49", "IV50", "IV51", "IV52"};
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    if (row % 10 == 0) editor.ShowProgress(row, body.RecordCount());
    const std::string mark = GetInheritedFieldValue(body, editor.RowMarkField());
    body.Edit();
    // Rows without a mark and those marked T, B or S carry no item taxes, so amounts left in them
    // are blanked.
    if (mark.empty() || mark == "T" || mark == "B" || mark == "S") {
      bool complete = true;
      for (const char* code : cleared) complete = complete && !role(code).empty();
      // If the body lacks even one of the twelve fields, the edit begun above is cancelled and the
      // row stays as it was.
      if (!complete) {
        body.Cancel();
        continue;
      }
      for (const char* code : cleared) editor.SetFieldText(role(code), {});
      for (const char* code : {"IV63", "IV64", "IV65"}) editor.SetFieldText(role(code), {});
      if (sw.Active("FI32"))
        for (const char* code : {"IV19", "IV81"}) editor.SetFieldText(role(code), {});
      PostSumRow(body);
      continue;
    }
    const double q9 = rate(quantityField);
    double out = rate(role("IV18"));
    bool hasOut = !Trim(text(role("IV18"))).empty();
    const double dq = rate(role("IV34"));
    const double cr = rate(role("IV84"));
    const double v = rate(valueField);
    double baseFactor = IsNoFlag(text(role("IV86"))) ? 0 : 1;
    const double cv = cr != 0 ? rounded(role("IV85"), cr * v) : 0;
    const std::string free = Trim(text(role("IV57")));
    // A blank IV57 counts as dutiable. For other items rv, dv and ds stay 0, which also removes
    // the duty from every formula below.
    const bool dutiable = free == "Y" || free == "y" || free == "1" || free.empty();
    const std::string method = Trim(text(role("IV33")));
    double rv = 0, dv = 0, ds = 0;
    const double rq = rate(role("IV35"));
    if (dutiable) {
      rv = rate(role("IV36"));
      // Method 39 without an amount in IV18 takes a tenth of the value: 50000 gives 5000, and with
      // a quantity of 10 a blank IV17 gets 500. Setting hasOut makes the later steps use this
      // amount too.
      if (!hasOut && method == "39") {
        out = (cv > 0 ? cv : v) / 10;
        if (Trim(text(role("IV17"))).empty() && q9 != 0) setTax(role("IV17"), out / q9);
        setTax(role("IV18"), out);
        hasOut = true;
      }
      // An amount in IV18 comes first, then the converted value cv, then the full value v.
      const double base = hasOut ? out : cv > 0 ? cv : v;
      dv = rounded(role("IV40"), base * rv);
      ds = rounded(role("IV41"), dq * rq);
    }
    // The higher of the two duties applies: 5000 at 5% is 250, 100 units at 3 each are 300, so hi
    // is 300.
    const double hi = std::max(ds, dv);
    const double gr = rate(role("IV45"));
    // The goods tax base is the value plus the full duty: 1000 and a duty of 300 at 15% give 195.
    const double gv = gr > 0 ? rounded(role("IV49"), v + hi) : 0;
    const double gt0 = rounded(role("IV48"), gv * gr);
    const double gtt = gv * gr;
    double promo = 0;
    if (sw.Active("FI27")) {
      const std::string flag = Big5UpperCase(Trim(text(role("IV53"))));
      promo = (flag == "Y" || flag == "1" ? 1 : 0) * params.TradePromotionFeeRate * (hasOut ? out : v);
      // An exempt code also loses its IV53 flag, so the row doesn't claim a fee that isn't
      // charged.
      if (IsTaxFreeCode("1", params.ImportDate)) {
        promo = 0;
        editor.SetFieldText(role("IV53"), {});
      }
    }
    const double dr = rate(role("IV39"));
    // A 0 or blank IV39 means no reduction, not a zero duty. With 0.5 a duty of 300 becomes 150.
    const double dvr = dr != 0 ? dr * dv : dv, hir = dr != 0 ? dr * hi : hi, dsr = dr != 0 ? dr * ds : ds;
    double gt = 0;
    const std::string byQuantity = Big5UpperCase(Trim(text(role("IV75"))));
    if (byQuantity == "Y" || byQuantity == "1") {
      // The rate is an amount per unit here, so neither the value nor the duty plays a part.
      gt = (hasGoodsQuantity ? rate(role("IV87")) : q9) * gr;
    } else if (fi06Ratio) {
      const double cf = rate(role("IV47"));
      gt = gt0;
      // The reduced duties are used here, and the duty by value wins whenever it is above 0, even
      // if the one by quantity is higher. With both at 0 the amount from gt0 stands.
      if (dvr == 0 && dsr > 0) gt = (v + dsr) * gr;
      if (dvr > 0) gt = (v + dvr) * gr;
      if (cf > 0) gt *= cf;
    } else {
      const double cf = rate(role("IV47"));
      gt = cf != 0 ? gt0 * cf : gt0;
    }
    const double uv = gv != 0 && q9 != 0 ? gv / q9 : 0;
    const double sq = rate(role("IV27"));
    double tob = sq * rate(role("IV70")), hl = sq * rate(role("IV68")), extra = 0;
    // The first basis that is present is used: the IV27 quantity, the duty by value, then the duty
    // by quantity on IV34 or IV09. Without an IV27 quantity, a value of 10000 at 5% duty and a
    // rate of 10% gives 50.
    if (const double xr = rate(role("IV69")); xr != 0) {
      if (sq != 0)
        extra = sq * xr;
      else if (v != 0 && rv != 0)
        extra = v * rv * xr;
      else if (dq != 0 && rq != 0)
        extra = dq * rq * xr;
      else if (q9 != 0 && rq != 0)
        extra = q9 * rq * xr;
    }
    if (!dutiable) {
      extra = 0;
      // Methods 50 and 51 keep the IV63 and IV64 amounts although no duty is due.
      if (method != "50" && method != "51") tob = hl = 0;
    }
    double ud = 0;
    if (gr > 0 && cr > 0 && dutiable) {
      ud = v * rv;
      // Overrides the goods tax found above, whichever branch gave it, and takes duty on the full
      // value v instead of cv. A value of 10000 with 5% duty and 15% goods tax gives ud 500 and gt
      // 1575.
      gt = (v + ud) * gr;
    }
    // Comes after all the branches so that a No in IY07 wins over each of them. IV48 and IV50
    // still get their amounts.
    if (IsNoFlag(text(role("IY07")))) gt = 0;
    const std::pair<const char*, double> amounts[] = {
        {"IV37", dsr}, {"IV38", dvr},   {"IV40", dv},  {"IV41", ds},  {"IV42", hi}, {"IV43", hir},
        {"IV46", gt},  {"IV48", gt0},   {"IV49", gv},  {"IV50", gtt}, {"IV51", uv}, {"IV52", promo},
        {"IV85", cv},  {"IV65", extra}, {"IV63", tob}, {"IV64", hl}};
    for (const auto& [code, value] : amounts) setTax(role(code), value);
    if (gr > 0 && cr > 0) setTax(role("IV95"), ud);

    if (sw.Active("FI32")) {
      double bf = IsNoFlag(text(role("IV71"))) ? 0 : 1;
      if (IsTaxFreeCode("2", params.ImportDate)) {
        bf = baseFactor = 0;
        editor.SetFieldText(role("IV71"), {});
        editor.SetFieldText(role("IV86"), {});
      }
      const double ad = rate(role("IV74"));
      double br = rate(role("IV82"));
      if (br <= 0) br = 0.05;
      // Read back from the fields just written, so the base adds up the amounts the row shows.
      // This must stay after the loop that stores them.
      const double hiw = rate(role("IV43")), gtw = rate(role("IV46")), tobw = rate(role("IV63")),
                   hlw = rate(role("IV64"));
      const double b0 = hasOut ? out : v;
      double s = b0 + hiw + gtw + tobw + ad;
      if (params.ImportDate >= levyInBase) s += hlw + extra;
      // The two flags act separately: baseFactor can clear the base while bf leaves the tax, and
      // the reverse. A sum of 105000 at 5% gives a tax of 5250.
      const double bb = baseFactor * s, bt = bf * br * s;
      const double sv = b0 + hiw + gtw + bt;
      const std::string specialFlag = role("IY04").empty() ? std::string("Y") : text(role("IY04"));
      const std::string code = StripCodePunctuation(text(role("IV25")));
      const std::string chapter = code.substr(0, 2);
      // The price per unit, business tax included, must exceed 500000, or 3000000 in chapters 87
      // to 89. The quantity test also guards the division, and the table is queried only for items
      // that pass the price limits.
      bool liable = q9 > 0 && sv / q9 > 500000 && !IsNoFlag(specialFlag);
      if (liable && chapter >= "87" && chapter <= "89") liable = sv / q9 > 3000000;
      liable = liable && IsSpecialTaxCode(code, params.ImportDate);
      double sr = rate(role("IY03"));
      // An unset IY03 counts as the full share, so the tax is 10% of sv: 1000000 gives 100000.
      if (sr <= 0) sr = 1;
      setTax(role("IY02"), liable ? 0.1 * sv * sr : 0);
      setTax(role("IV19"), bb);
      setTax(role("IV81"), bt);
      // Has to run after the row's amounts are set, since it reads them back, and before the row
      // is posted, since for method 69 it rewrites IV81.
      AddSeparateTotals(method, leaseSetting, v, rv, depositMode, fi06Ratio && hasF803,
                        params.ImportDate >= levyInBase);
    }
    PostSumRow(body);
  }
  editor.ShowProgress(0, 0);
}

// Adds the current row to Separate along one of three paths: lease items by their fee, method 69
// items by the duty on their value, and other deposit methods by their full amounts. Rows outside
// these add nothing.
void SumTotals::AddSeparateTotals(const std::string& method, const std::string& leaseSetting, double v,
                                  double rv, bool depositMode, bool useF803, bool levyInBase) {
  BodyEditor& editor = editor_;
  const auto number = [this](const std::string& field) {
    return field.empty() ? 0 : ReadRate(editor_.GetFieldText(field));
  };
  const auto role = [](const char* code) { return Global.Roles.BodyField(code); };
  const double vv = number(useF803 ? std::string("F803") : role("IV44"));
  const double g = number(role("IV46")), h = number(role("IV64")), t = number(role("IV63")),
               d = number(role("IV43"));
  // A filled setting decides by itself; only a blank one falls back to FI68 with parameter 1. A
  // method 38 item that isn't taken as a lease goes on to the deposit check.
  const bool lease =
      method == "38" &&
      (leaseSetting == "1" || leaseSetting == "Y" ||
       (leaseSetting.empty() && editor.Switches.Active("FI68") && editor.Switches.Parameter("FI68") == 1));
  if (lease) {
    Separate.SeparateItems = true;
    const double lf =
        number(editor.DataTable().FindField("F248") != nullptr ? std::string("F248") : std::string());
    if (lf > 0) {
      Separate.LeaseFeeItems = true;
      if (vv > 0) {
        // The share of the value not covered by the lease fee is what gets deposited: a value of
        // 1000 with a fee of 200 gives 0.8, so a duty of 50 adds 40.
        const double k = (vv - lf) / vv;
        Separate.DutyTotal += d * k;
        Separate.ValueTotal += vv * k;
        Separate.PromotionFeeTotal += number(role("IV52")) * k;
        Separate.BusinessTaxBaseTotal += vv + d + g + t + h;
        Separate.BusinessTaxTotal += number(role("IV81")) * k;
      }
    }
    return;
  }
  // The mode is tested first, which spares the VYR07 query for each item outside deposit mode.
  if (!depositMode || !IsDepositMethod(method)) return;
  Separate.GoodsTaxTotal += g;
  Separate.TobaccoTaxTotal += t;
  Separate.HealthLevyTotal += h;
  if (method == "69") {
    Separate.Method69Items = true;
    double br = number(role("IV82"));
    if (br <= 0) br = 0.05;
    // For a value of 100000, 5% duty, no goods tax and 5% business tax, d69 is 5000 and x is 250.
    // Only x joins the deposited business tax, while IV81 gets 5250, the tax on the value
    // included.
    const double d69 = v * rv;
    const double x = (d69 + g) * br;
    Separate.DutyTotal += d69;
    Separate.BusinessTaxTotal += x;
    Separate.BusinessTaxBaseTotal += d69;
    Separate.Method69DutyTotal += d69;
    const std::string field = role("IV81");
    const double tax = v * br + x;
    if (!field.empty())
      editor.SetFieldText(field,
                          tax > 0 ? editor.FormatFieldText(FloatToPlainText(tax), field) : std::string());
    return;
  }
  Separate.SeparateItems = true;
  Separate.DutyTotal += d;
  Separate.ValueTotal += vv;
  Separate.PromotionFeeTotal += number(role("IV52"));
  // Method 65 items add their duty, value and fee above, but no business tax and no base for it.
  if (method == "65") {
    Separate.Method65Items = true;
  } else {
    Separate.BusinessTaxBaseTotal += vv + d + g + t + (levyInBase ? h : 0);
    Separate.BusinessTaxTotal += number(role("IV81"));
  }
}

}  // namespace vyr
