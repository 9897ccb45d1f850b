/*
 * Carries the value figures of an import declaration from the header record into a set of global
 * texts and back, with the arithmetic in between. LoadImportValueFields fills Global.ValueParams,
 * ComputeImportValues turns the texts into numbers, splits the total by trade terms, derives the
 * NT$ value, taxes and fees and rewrites the texts, and SaveImportValueFields stores them in the
 * header. The three work on the same global parameters and switches, so for one entry they have to
 * run in that order, and a figure from an earlier entry stays until a step overwrites it.
 */
#include "common/declaration/ImportValues.h"

#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/dates/EntryDates.h"
#include "common/dates/HolidayCalendar.h"
#include "common/declaration/CombinedFieldMap.h"
#include "common/declaration/DeclarationValueUtils.h"
#include "common/declaration/ValueFieldAccess.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/RoundingModes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Without a point, find returns npos and substr gives the whole text, so "1234" stays and
// "1234.56" becomes "1234".
std::string BeforePoint(const std::string& text) { return text.substr(0, text.find('.')); }

}  // namespace

double ValueNumber(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix);
  return number;
}

void LoadImportValueFields(DataSet* given) {
  ValueEntryAccess access(given, false);
  DataSet& entry = *access;
  DeclarationValueParams& p = Global.ValueParams;
  DeclarationValueSwitches& s = Global.ValueSwitches;
  ReadSharedValueFields(entry);
  // A role number of 0 or less means there is no header field to read. An import or declaration
  // date left empty this way keeps ComputeImportValues from charging late days.
  p.ImportDate = ValueRole("EY37") > 0 ? ReadEntryDateText(entry, ValueRole("EY37")) : std::string();
  p.ForeignExportDate = ValueRole("EY44") > 0 ? ReadEntryDateText(entry, ValueRole("EY44")) : std::string();
  p.DeclarationDate = ValueRole("EY23") > 0 ? ReadEntryDateText(entry, ValueRole("EY23")) : std::string();
  p.CondensedTotal = ReadValueText(entry, "EY49");
  p.ChargesNeedConversion = ReadValueText(entry, 10847);
  p.AddedCurrency = ReadValueText(entry, 10848);
  p.AddedAmount = ReadValueText(entry, 10849);
  p.DeductedCurrency = ReadValueText(entry, 10850);
  p.DeductedAmount = ReadValueText(entry, 10851);
  p.RoyaltyBase = ReadValueText(entry, 10933);
  p.RoyaltyRatio = ReadValueText(entry, "EZ30");
  p.DocAddedCharges = ReadValueText(entry, "EZ31");
  p.DocDeductedCharges = ReadValueText(entry, 16685);
  p.CheckTotal = ReadValueText(entry, "EY30");
  p.InsuranceRate = ReadValueText(entry, "EY32");
  p.BLFreight = ReadValueText(entry, "EY33");
  p.BLCurrency = ReadValueText(entry, "EY34");
  p.BLRate = ReadValueText(entry, "EY35");
  p.CIF = ReadValueText(entry, "EY66");
  p.NTCIF = ReadValueText(entry, "EY67");
  p.NTDutyValue = ReadValueText(entry, "EY68");
  p.ImportDuty = ReadValueText(entry, "EY69");
  p.OutsourcedTotal = ReadValueText(entry, "EZ28");
  p.CommodityTax = ReadValueText(entry, "EY70");
  p.BusinessTax = ReadValueText(entry, "EY71");
  p.MonopolyProfit = ReadValueText(entry, "EY72");
  p.TobaccoTax = ReadValueText(entry, "EY73");
  p.WelfareSurcharge = ReadValueText(entry, "EY74");
  p.AdditionalDuty = ReadValueText(entry, "EY75");
  if (p.TaxTotal.empty()) p.TaxTotal = "0";
  p.LateDays = ReadValueText(entry, "EY76");
  p.LateFee = ReadValueText(entry, "EY77");
  p.LatePaymentSurcharge = ReadValueText(entry, "EY78");
  p.BusinessTaxBase = ReadValueText(entry, "EY79");
  if (p.BusinessTaxBase.empty()) p.BusinessTaxBase = "0";
  p.LatePaymentDays = ReadValueText(entry, "EY80");
  // These three duties are cut to whole amounts in the text itself, because ComputeImportValues
  // reads them but does not rewrite their texts; SaveImportValueFields writes back the cut text.
  p.AntiDumpingDuty = BeforePoint(ReadValueText(entry, "EZ57"));
  p.CountervailingDuty = BeforePoint(ReadValueText(entry, 16785));
  p.RetaliatoryDuty = BeforePoint(ReadValueText(entry, 16787));
  p.SpecialTax = ReadValueText(entry, "ED38");
  p.AddedFromRoyalty = ReadValueFlag(entry, "EZ32");
  p.InsuranceFixed = ReadValueFlag(entry, "EY63");
  p.InsuranceFromCheckTotal = ReadValueFlag(entry, 16223);
  p.ChargesIncluded = ReadValueFlag(entry, "EY65");
  p.ComputeBusinessTax = ReadValueFlag(entry, "EY81");
  p.LateDaysByHand = ReadValueFlag(entry, 10859);

  p.PromotionFeeRate = ReadEntryRate(entry, ValueRole("EZ00"), 0.0004);
  // A stored rate of 0.000415 is replaced by 0.0004. Scaling to millionths and rounding gives the
  // whole number 415, where a direct comparison of two doubles could miss.
  if (std::llround(p.PromotionFeeRate * 1e6) == 415) p.PromotionFeeRate = 0.0004;
  p.HarbourFeeRate = ReadEntryRate(entry, ValueRole("EZ17"), 0.002);
  p.BusinessTaxRate = ReadEntryRate(entry, ValueRole("EZ18"), 0.05);
  p.DailyLateFee = ReadEntryRate(entry, ValueRole("EZ19"), 200);
  if (p.DailyLateFee == 18) p.DailyLateFee = 200;
  p.LatePaymentRate = ReadEntryRate(entry, ValueRole("EZ20"), 0.0005);

  const std::string promotion = Big5UpperCase(Trim(ReadValueText(entry, "EY92")));
  // Only a clear Y or N overrides the global switch; with an empty or other text FI27 keeps the
  // value it had before.
  if (promotion == "Y" || promotion == "N") s.FI27 = promotion == "Y";
}

namespace {

struct TermValues {
  double FOB = 0, Insurance = 0, CIF = 0;
};

// FOB, insurance and CIF by the charges mode and the trade terms.
TermValues ByTradeTerms(const DeclarationValueParams& p, double T, double F, double A, double D, double r,
                        double K, double loadedFOB, double loadedInsurance, bool provisional) {
  // The loaded FOB and insurance are the starting values. Fixed insurance therefore survives
  // unchanged, and outside the charges-included mode, terms that match no branch keep the loaded
  // FOB.
  TermValues v{loadedFOB, loadedInsurance, 0};
  const std::string terms = Big5UpperCase(Trim(p.TradeTerms));
  const bool fixed = p.InsuranceFixed;
  // Insurance is K times the rate when it is based on the check total, otherwise the branch's base
  // times the rate. With fixed insurance this does nothing.
  auto insure = [&](double base) {
    if (fixed) return;
    v.Insurance = p.InsuranceFromCheckTotal ? K * r : base * r;
  };
  if (p.ChargesIncluded) {
    if (terms == "C&I") {
      // Insurance itself depends on FOB, so the rate case solves T = FOB + (FOB + F) * r for FOB.
      // With T 1000, F 100 and r 0.01, FOB is 999 / 1.01 = 989.11 and insurance 10.89, which make
      // 1000 again.
      v.FOB = fixed ? T - v.Insurance - A + D : (T - F * r) / (1 + r);
      if (!fixed) insure(v.FOB + F);
    } else if (terms == "CFR" || terms == "C&F") {
      v.FOB = T - F - A + D;
      insure(v.FOB + F);
    } else if (terms == "CIF") {
      if (fixed) {
        v.FOB = T - F - v.Insurance - A + D;
      } else {
        // Solves T = (FOB + F) * (1 + r). With T 1111, F 100 and r 0.01 this gives 1010 / 1.01 =
        // 1000 and insurance 11.
        v.FOB = (T - F - F * r) / (1 + r);
        insure(v.FOB + F);
        // Taking FOB again as the remainder makes FOB, freight and insurance add up to T even when
        // insurance came from the check total.
        v.FOB = T - F - v.Insurance;
      }
    } else {
      v.FOB = T - A + D;
      insure(v.FOB + F);
    }
    // For CIF terms the declared total is the CIF itself; for the others it is built up from the
    // parts.
    v.CIF = terms == "CIF" ? T : v.FOB + F + v.Insurance + A - D;
    return v;
  }
  if (terms == "FOB" || terms == "FAS" || terms == "EXW") {
    // From here on the total is taken not to contain the added and deducted charges, so they enter
    // the insurance base and the CIF on top of it.
    v.FOB = T;
    insure(v.FOB + F + A - D);
  } else if (terms == "C&I") {
    v.FOB = fixed ? T - v.Insurance : (T - (F + A - D) * r) / (1 + r);
    if (!fixed) insure(v.FOB + F + A - D);
  } else if (terms == "CFR" || terms == "C&F") {
    v.FOB = T - F;
    insure(v.FOB + F + A - D);
  } else if (terms == "CIF") {
    if (fixed) {
      v.FOB = T - F - v.Insurance;
    } else {
      v.FOB = (T - F - (F + A - D) * r) / (1 + r);
      insure(v.FOB + F + A - D);
      // Insurance from the check total does not fit the FOB solved by rate, so the final pass
      // takes FOB as what is left of T, which makes the CIF below equal T. The provisional pass
      // keeps the solved FOB.
      if (p.InsuranceFromCheckTotal && !provisional) v.FOB = T - F - v.Insurance - A + D;
    }
  }
  v.CIF = v.FOB + F + v.Insurance + A - D;
  return v;
}

std::string Amount(const std::string& currency, int mode, double x) {
  const std::string text = NumberToTextByMode(mode, false, x);
  return text.empty() ? text : currency + text;
}

std::string OrZero(const std::string& text) { return text.empty() ? "0" : text; }

}  // namespace

// Works from the texts in Global.ValueParams and overwrites many of them at the end. The texts are
// rounded to the chosen decimals, so a second call starts from the rounded figures of the first,
// while the numeric results stay in the members that begin with Value.
void ComputeImportValues(bool warn) {
  DeclarationValueParams& p = Global.ValueParams;
  DeclarationValueSwitches& s = Global.ValueSwitches;
  const double T = ValueNumber(p.TotalAmount), F = ValueNumber(p.Freight), r = ValueNumber(p.InsuranceRate),
               K = ValueNumber(p.CheckTotal), R = ValueNumber(p.ExchangeRate),
               D = ValueNumber(p.DeductedCharges);
  double A = ValueNumber(p.AddedCharges);
  TDateTime importDate = 0, declarationDate = 0;
  if (!ParseDateText(p.ImportDate, importDate)) importDate = 0;
  if (!ParseDateText(p.DeclarationDate, declarationDate)) declarationDate = 0;
  const double antiDumping = std::trunc(ValueNumber(p.AntiDumpingDuty)),
               countervailing = std::trunc(ValueNumber(p.CountervailingDuty)),
               retaliatory = std::trunc(ValueNumber(p.RetaliatoryDuty)),
               tobacco = std::trunc(ValueNumber(p.TobaccoTax)),
               additional = std::trunc(ValueNumber(p.AdditionalDuty));
  const double loadedFOB = ValueNumber(p.FOB), loadedInsurance = ValueNumber(p.Insurance);

  // Royalty charges depend on FOB, and FOB can depend on the charges, so a first pass with both
  // charges at 0 breaks the circle. A zero FOB leaves the charges as loaded.
  if (p.AddedFromRoyalty) {
    const TermValues v = ByTradeTerms(p, T, F, 0, 0, r, K, loadedFOB, loadedInsurance, true);
    if (v.FOB != 0) {
      const double ratio = ValueNumber(p.RoyaltyRatio), docAdded = ValueNumber(p.DocAddedCharges),
                   docDeducted = ValueNumber(p.DocDeductedCharges);
      // With FOB 1000, freight 100, insurance 11, ratio 0.05 and added document charges 20, base
      // "2" gives 0.05 * 1131 + 20 = 76.55; another base gives 1000 * 0.05 + 20 = 70.
      A = Trim(p.RoyaltyBase) == "2"
              ? ratio * (v.FOB + F + v.Insurance + docAdded - docDeducted) + docAdded - docDeducted
              : v.FOB * ratio + docAdded - docDeducted;
    }
  }
  const TermValues v = ByTradeTerms(p, T, F, A, D, r, K, loadedFOB, loadedInsurance, false);
  p.ValueFOB = v.FOB;
  p.ValueInsurance = v.Insurance;
  p.ValueCIF = v.CIF;
  p.ValueNetTotal = p.ChargesIncluded ? T - A + D : T;

  // NT$ CIF: a small difference to the stored duty-paying value is the
  // stored value's rounding, which the declaration keeps.
  const double dutyValue = ValueNumber(p.NTDutyValue);
  // The limits are exclusive: with a stored value of 30000, 30004.6 becomes 30000, while 30010
  // stays.
  auto snap = [&](double x) {
    const double diff = std::fabs(x - dutyValue);
    return diff > 0 && diff < 10 ? dutyValue : x;
  };
  p.ValueNTCIF = static_cast<double>(RoundHalfAway(snap(v.CIF * R)));
  // Rounding can lose decimals of the stored value, as 30000.50 rounds to 30001. For these two
  // parameters a second snap brings back 30000.50.
  if (s.FI06Param == 160 || s.FI06Param == 170) p.ValueNTCIF = snap(p.ValueNTCIF);

  p.ValuePromotionFee = ValueNumber(p.PromotionFee);
  // A fee of 100 or less counts as none unless SmallPromotionFee is on, so 100 gives 0 and 101
  // stays. With FI27 off the fee is 0 at any size.
  if ((p.ValuePromotionFee <= 100 && !s.SmallPromotionFee) || !s.FI27) p.ValuePromotionFee = 0;
  p.ValueHarbourFee = 0;

  p.ValueLateDays = 0;
  p.ValueLateFee = 0;
  if (importDate > 0 && declarationDate > 0) {
    double days = 0;
    // A typed day count replaces the calendar calculation but still needs both dates; text that
    // does not convert to a whole number counts as 0.
    if (p.LateDaysByHand) {
      std::int64_t typed = 0;
      days = TryTextToInt(Trim(p.LateDays), typed) ? static_cast<double>(typed) : 0;
    } else {
      // The first 15 days are free, and floor drops the time of day. Import on 1 March and
      // declaration on 20 March give 19 - 15 = 4 late days; the loop then checks 16 to 20 March,
      // and one holiday there leaves 3.
      days = std::floor(declarationDate) - std::floor(importDate) - 15;
      if (days > 0) {
        for (TDateTime d = std::floor(importDate) + 15; d <= std::floor(declarationDate); d += 1) {
          if (IsHoliday(s.HolidayWarningPending, d)) days -= 1;
          s.HolidayWarningPending = false;
        }
      }
    }
    if (days > 0) {
      p.ValueLateDays = days;
      p.ValueLateFee = days * p.DailyLateFee;
    }
  }

  p.ValueImportDuty = std::trunc(ValueNumber(p.ImportDuty));
  p.ValueCommodityTax = std::trunc(ValueNumber(p.CommodityTax));
  const double welfare = ValueNumber(p.WelfareSurcharge);
  const bool after2011 = s.ImportReferenceDate >= EncodeDate(2011, 9, 1);
  p.ValueBusinessTax = ValueNumber(p.BusinessTax);
  p.ValueBusinessTaxBase = ValueNumber(p.BusinessTaxBase);
  // While FI32 is active the stored tax and base are kept. Otherwise both are derived: duty value
  // 30010 plus import duty 1500 gives a base of 31510, and at a rate of 0.05 the tax of 1575.5 is
  // cut to 1575.
  if (!IsFormulaActive(s.FI32, "FI32")) {
    const double outsourced = ValueNumber(p.OutsourcedTotal);
    double base =
        (outsourced > 0 ? outsourced : dutyValue) + p.ValueImportDuty + p.ValueCommodityTax + tobacco;
    if (after2011) base += welfare;
    p.ValueBusinessTaxBase = std::trunc(base);
    p.ValueBusinessTax = p.ComputeBusinessTax ? std::trunc(p.ValueBusinessTaxBase * p.BusinessTaxRate) : 0;
  }
  p.ValueSpecialTax = ValueNumber(p.SpecialTax);
  p.ValueTaxTotal = std::trunc(p.ValueImportDuty + p.ValueCommodityTax + p.ValueBusinessTax + tobacco +
                               welfare + additional + p.ValuePromotionFee + p.ValueLateFee + antiDumping +
                               countervailing + retaliatory + p.ValueSpecialTax);
  // Needs the finished tax total: 10 days on 5000 at 0.0005 make 25.
  p.ValueLatePaymentSurcharge =
      std::trunc(ValueNumber(p.LatePaymentDays) * p.ValueTaxTotal * p.LatePaymentRate);

  // Texts.
  int foreign = DecimalTextToMode(p.ForeignDecimals);
  if (foreign == 0) foreign = 7;
  const int nt = DecimalTextToMode(p.NTDecimals);
  // A typed "NIL" or "0" stays as the text; ValueInsurance holds the computed number either way.
  if (Trim(p.Insurance) != "NIL" && Trim(p.Insurance) != "0")
    p.Insurance = Amount(p.Currency, foreign, v.Insurance);
  p.FOB = Amount(p.Currency, foreign, v.FOB);
  p.CIF = Amount(p.Currency, foreign, v.CIF);
  if (p.AddedFromRoyalty) p.AddedCharges = A > 0 ? p.Currency + NumberToTextByMode(foreign, false, A) : "0";
  p.FOBPlusAddedText = p.Currency + NumberToTextByMode(foreign, false, v.FOB + A);
  auto ntText = [nt](double x) { return NumberToTextByMode(nt, false, x); };
  p.NTCIF = ntText(p.ValueNTCIF);
  p.ImportDuty = ntText(p.ValueImportDuty);
  p.CommodityTax = ntText(p.ValueCommodityTax);
  p.BusinessTax = ntText(p.ValueBusinessTax);
  p.PromotionFee = ntText(p.ValuePromotionFee);
  p.TaxTotal = OrZero(ntText(p.ValueTaxTotal));
  p.LateDays = ntText(p.ValueLateDays);
  p.LateFee = ntText(p.ValueLateFee);
  p.LatePaymentSurcharge = ntText(p.ValueLatePaymentSurcharge);
  p.BusinessTaxBase = OrZero(ntText(p.ValueBusinessTaxBase));
  p.NTDutyValue = ntText(dutyValue);
  p.MonopolyProfit = ntText(ValueNumber(p.MonopolyProfit));
  p.TobaccoTax = ntText(tobacco);
  p.WelfareSurcharge = ntText(welfare);
  p.AdditionalDuty = ntText(additional);
  p.SpecialTax = ntText(p.ValueSpecialTax);
  p.HarbourFee.clear();

  // Small values pay no taxes (switch FI66).
  if (s.FI66) {
    // The limit is 2000 for reference dates from 1 January 2018 on and 3000 before; a value equal
    // to the limit still qualifies.
    const double threshold = s.ImportReferenceDate >= EncodeDate(2018, 1, 1) ? 2000 : 3000;
    const int kind = s.FI66Param / 1000;
    if (dutyValue <= threshold && (kind == 1 || kind == 2)) {
      for (std::string* text :
           {&p.PromotionFee, &p.TaxTotal, &p.ImportDuty, &p.CommodityTax, &p.BusinessTax, &p.MonopolyProfit,
            &p.TobaccoTax, &p.WelfareSurcharge, &p.AdditionalDuty, &p.SpecialTax})
        text->clear();
      if (kind == 2) p.BusinessTaxBase.clear();
      // The late fee remains due, so the total shrinks to it, and the surcharge is computed again
      // because it was based on the old total. The numbers behind the emptied texts, such as
      // ValueImportDuty, keep their amounts.
      p.ValueTaxTotal = std::trunc(p.ValueLateFee);
      p.ValueLatePaymentSurcharge =
          std::trunc(ValueNumber(p.LatePaymentDays) * p.ValueTaxTotal * p.LatePaymentRate);
      p.TaxTotal = OrZero(ntText(p.ValueTaxTotal));
      p.LatePaymentSurcharge = OrZero(ntText(p.ValueLatePaymentSurcharge));
    }
  }

  if (warn && (v.FOB < 0 || v.CIF < 0 || p.ValueNTCIF < 0)) {
    ShowMessageBox("警告 !!"_b5 + "\r\n" + "計算出的起岸/離岸價格為負值。"_b5 + "\r\n" + "外幣離岸價格："_b5 +
                       p.FOB + "\r\n" + "外幣起岸價格："_b5 + p.CIF + "\r\n" + "臺幣起岸價格："_b5 + p.NTCIF,
                   mtWarning, mbOK);
  }
}

// Stores the texts as they stand and changes Global.ValueParams on the way: amounts get their
// currency, and BusinessTaxBase may be replaced. ComputeImportValues has to run first, since EY64
// is written from ValueNetTotal, which is set there.
void SaveImportValueFields(DataSet* given, const std::string& field16002, bool updateRegistry,
                           bool fixBusinessTaxBase) {
  ValueEntryAccess access(given, true);
  DataSet& entry = *access;
  DeclarationValueParams& p = Global.ValueParams;
  const DeclarationValueSwitches& s = Global.ValueSwitches;
  const DeclarationValueFieldNumbers& map = DeclarationValueFields();
  WriteEntryDate(entry, p.ImportDate, ValueRole("EY37"));
  WriteEntryDate(entry, p.ForeignExportDate, ValueRole("EY44"));
  WriteEntryDate(entry, p.DeclarationDate, ValueRole("EY23"));
  if (updateRegistry) UpdateFileMgrAppInfoImport(p.DeclarationDate, p.DeclarationType, p.ImportDate);

  // Done before these amounts are written so that the header gets the prefixed texts; the change
  // also stays in the global parameters.
  for (std::string* text : {&p.Freight, &p.Insurance, &p.DocAddedCharges, &p.DocDeductedCharges,
                            &p.AddedCharges, &p.DeductedCharges, &p.CheckTotal, &p.TotalAmount, &p.FOB})
    *text = PrefixCurrency(*text);
  WriteEntryField(entry, 10534, p.FOBPlusAddedText);
  for (const auto& [code, text] : {std::pair{"EY00", &p.Currency}, std::pair{"EY97", &p.ForeignDecimals},
                                   std::pair{"EZ33", &p.NTDecimals}})
    if (ValueRole(code) > 0) WriteEntryField(entry, ValueRole(code), *text);

  WriteValueField(entry, ValueRole("EY01"), p.ExchangeRate);
  WriteValueField(entry, ValueRole("EY02"), p.Freight, ZeroText::Freight);
  WriteValueField(entry, ValueRole("EY03"), p.Insurance, ZeroText::Freight);
  WriteValueField(entry, ValueRole("EY24"), p.TradeTerms);
  WriteValueField(entry, ValueRole("EY21"), p.NetWeight);
  WriteValueField(entry, ValueRole("EZ30"), p.RoyaltyRatio);
  WriteValueField(entry, ValueRole("EZ31"), p.DocAddedCharges);
  WriteValueField(entry, 16685, p.DocDeductedCharges);
  WriteValueField(entry, ValueRole("EY25"), p.AddedCharges, ZeroText::Zero);
  WriteValueField(entry, ValueRole("EY26"), p.DeductedCharges, ZeroText::Zero);
  WriteValueField(entry, ValueRole("EY27"), p.DeclarationType);
  WriteDifferenceField(entry, p.AddedCharges, p.DeductedCharges);
  if (!field16002.empty()) WriteEntryField(entry, 16002, field16002);

  WriteValueField(entry, ValueRole("EY48"), p.TotalAmount, ZeroText::Zero);
  WriteValueField(entry, ValueRole("EY30"), p.CheckTotal);
  WriteValueField(entry, ValueRole("EY32"), p.InsuranceRate);
  WriteValueField(entry, ValueRole("EY33"), p.BLFreight);
  WriteValueField(entry, ValueRole("EY34"), p.BLCurrency);
  WriteValueField(entry, ValueRole("EY35"), p.BLRate);
  WriteEntryField(entry, 10933, p.RoyaltyBase);
  for (const auto& [entryNo, on] :
       {std::pair{ValueRole("EZ29"), p.NoAutoCompute}, std::pair{ValueRole("EZ32"), p.AddedFromRoyalty},
        std::pair{ValueRole("EY63"), p.InsuranceFixed}, std::pair{16223, p.InsuranceFromCheckTotal},
        std::pair{ValueRole("EY65"), p.ChargesIncluded}, std::pair{ValueRole("EY81"), p.ComputeBusinessTax},
        std::pair{ValueRole("EY82"), p.ApportionNetWeight}})
    if (entryNo > 0) WriteEntryField(entry, entryNo, FlagText(on));

  WriteValueField(entry, ValueRole("EY09"), p.FOB);
  WriteValueField(entry, ValueRole("EY66"), p.CIF);
  WriteValueField(entry, ValueRole("EY67"), p.NTCIF);
  WriteValueField(entry, ValueRole("EY68"), p.NTDutyValue);
  // The NT$ FOB starts from the FOB text, thus from the already rounded foreign amount: 1000.50 at
  // 30.1 is 30115.05 and is stored as 30115.
  if (ValueRole("EY10") > 0)
    WriteEntryField(entry, ValueRole("EY10"),
                    MoneyText(0, static_cast<double>(RoundHalfAway(AmountUnlessDashed(p.FOB) *
                                                                   ValueNumber(p.ExchangeRate)))));
  WriteValueField(entry, ValueRole("EY69"), p.ImportDuty);
  WriteValueField(entry, ValueRole("EZ57"), p.AntiDumpingDuty);
  WriteValueField(entry, 16785, p.CountervailingDuty);
  WriteValueField(entry, 16787, p.RetaliatoryDuty);

  // Has to come before EY79 is written. The sum is rebuilt from the texts, where an emptied tax
  // counts as 0, and only a difference above 0 and below 10 is corrected: a sum of 31500 replaces
  // 31498 but not 31480.
  if (fixBusinessTaxBase) {
    double base = ValueNumber(p.NTDutyValue) + ValueNumber(p.ImportDuty) + ValueNumber(p.CommodityTax) +
                  ValueNumber(p.TobaccoTax) + ValueNumber(p.AntiDumpingDuty) +
                  ValueNumber(p.CountervailingDuty) + ValueNumber(p.RetaliatoryDuty);
    if (s.ImportReferenceDate >= EncodeDate(2011, 9, 1))
      base += ValueNumber(p.WelfareSurcharge) + ValueNumber(p.AdditionalDuty);
    const double diff = std::fabs(base - ValueNumber(p.BusinessTaxBase));
    if (diff > 0 && diff < 10)
      p.BusinessTaxBase = NumberToTextByMode(DecimalTextToMode(p.NTDecimals), false, base);
  }

  WriteValueField(entry, ValueRole("EY70"), p.CommodityTax);
  WriteValueField(entry, ValueRole("EY71"), p.BusinessTax);
  WriteValueField(entry, ValueRole("EY72"), p.MonopolyProfit);
  WriteValueField(entry, ValueRole("EY73"), p.TobaccoTax);
  WriteValueField(entry, ValueRole("EY74"), p.WelfareSurcharge);
  WriteValueField(entry, ValueRole("EY75"), p.AdditionalDuty);
  WriteValueField(entry, ValueRole("EY61"), p.PromotionFee);
  WriteValueField(entry, ValueRole("EY62"), p.TaxTotal, ZeroText::Zero);
  WriteValueField(entry, ValueRole("EY76"), p.LateDays);
  WriteValueField(entry, ValueRole("EY77"), p.LateFee);
  WriteValueField(entry, ValueRole("EY78"), p.LatePaymentSurcharge);
  WriteValueField(entry, ValueRole("EY79"), p.BusinessTaxBase, ZeroText::Zero);
  WriteValueField(entry, ValueRole("EY80"), p.LatePaymentDays);
  WriteValueField(entry, ValueRole("ED38"), p.SpecialTax);
  WriteValueField(entry, ValueRole("EY64"), NumberToTextByMode(kFloatingMode, false, p.ValueNetTotal));
  WriteValueField(entry, map.InsuranceCurrency, p.InsuranceCurrency);
  WriteValueField(entry, map.InsuranceAmount, p.InsuranceAmount);
  WriteValueField(entry, 10847, p.ChargesNeedConversion);
  WriteValueField(entry, 10848, p.AddedCurrency);
  WriteValueField(entry, 10849, p.AddedAmount);
  WriteValueField(entry, 10850, p.DeductedCurrency);
  WriteValueField(entry, 10851, p.DeductedAmount);
  WriteValueField(entry, 10857, p.ContainerCount);
  WriteValueField(entry, 10897, p.CheckNetWeight);
  SetCurrencyUnits("I");
}

}  // namespace vyr
