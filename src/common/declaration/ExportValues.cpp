/*
 * Carries an export declaration's values from the header into Global.ValueParams, derives FOB, NT$
 * FOB and the promotion fee there, and writes the state back. LoadExportValueFields also sets the
 * switch FI27, which ComputeExportFOB needs to decide whether a fee is due, so loading comes
 * before computing. SaveExportValueFields stores what the members hold and computes no FOB or fee
 * itself. Numbers are kept beside their formatted texts, and the header receives the texts.
 */
#include "common/declaration/ExportValues.h"

#include <cmath>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/EntryDates.h"
#include "common/declaration/CombinedFieldMap.h"
#include "common/declaration/DeclarationValueUtils.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/ValueFieldAccess.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/NumberTexts.h"
#include "common/text/RoundingModes.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// A column counts only when it exists and its size is above 0; an empty name is turned away before
// the lookup.
bool HasSizedField(Table& item, const std::string& column) {
  if (column.empty()) return false;
  const Field* field = item.FindField(column);
  return field && field->Size() > 0;
}

}  // namespace

// Opens Item read-only and looks at its columns, not its rows. Any exception gives false, so the
// caller falls back to computing the fee from the FOB.
bool ItemsCarryPromotionFee(const std::string& declarationType) {
  try {
    Table item("Item", Global.WorkDataPath);
    if (!item.Exists()) return false;
    item.SetOpenMode(OpenMode::ReadOnly);
    item.Open();
    const RoleFieldNumbers& roles = Global.Roles;
    const std::string code =
        Trim(declarationType) == "B9" ? roles.BodyField("IV14") : roles.BodyField("IV53");
    return HasSizedField(item, roles.BodyField("IV52")) && HasSizedField(item, code);
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// The fee comes from the items when they are asked to and can; any failure
// computes it here.
bool FeeFromItems(const DeclarationValueParams& p) {
  return p.PromotionFeeByItems && ItemsCarryPromotionFee(p.DeclarationType);
}

// Export rates are plain numbers: no percent sign is read.
double PlainRate(DataSet& entry, const char* code, double defaultValue) {
  double value = 0;
  return TryTextToFloat(Trim(ReadValueText(entry, code)), value) ? value : defaultValue;
}

// A field number of 0 or less means there is nowhere to write, so the value is skipped without an
// error.
void WriteIf(DataSet& entry, int entryNo, const std::string& text) {
  if (entryNo > 0) WriteEntryField(entry, entryNo, text);
}

// The caption chosen for the declaration goes first. Only when it yields mode 0 does the decimal
// code of the item column behind the role decide the format.
int FormatMode(const std::string& caption, const char* role) {
  const int mode = DecimalTextToMode(caption);
  if (mode != 0) return mode;
  return DecimalCodeToNumberMode(ReadItemFieldDecimalCode(Global.Roles.BodyField(role)));
}

}  // namespace

// Works on Global.ValueParams in place: the FOB for the trade terms first, then its NT$ value, the
// texts, and the fee last, because the fee's base starts from the FOB. An invoice total of 0 or
// less returns before anything is changed, so earlier results stay.
void ComputeExportFOB(bool warn) {
  DeclarationValueParams& p = Global.ValueParams;
  const DeclarationValueSwitches& s = Global.ValueSwitches;
  const bool byItems = FeeFromItems(p);
  // The XML form takes the total from the work header; otherwise it comes from the TotalAmount
  // member.
  const double T = s.XMLForm ? ValueNumber(ReadWorkEntryField(DeclarationValueFields().InvoiceTotal))
                             : ValueNumber(p.TotalAmount);
  if (T <= 0) return;
  const double R = ValueNumber(p.ExchangeRate), F = ValueNumber(p.Freight), I = ValueNumber(p.Insurance),
               A = ValueNumber(p.AddedCharges), D = ValueNumber(p.DeductedCharges);
  const std::string terms = Trim(p.TradeTerms);
  const bool exw = terms == "EXW";
  // Terms not named below keep the full total. With a total of 1000, freight 50 and insurance 10,
  // CIF gives 940, CFR or C&F 950 and C&I 990.
  double fob = T;
  if (terms == "C&I")
    fob = T - I;
  else if (terms == "CFR" || terms == "C&F")
    fob = T - F;
  else if (terms == "CIF")
    fob = T - F - I;
  // Outside the XML form the charges enter the FOB itself when the apply switch is on. The fee
  // base below relies on this so as not to count them twice.
  if (!s.XMLForm && p.ApplyCharges && !exw) fob += A - D;
  // EXW replaces the result: additions are put on the total whatever the switch says, and freight
  // and insurance play no part.
  if (exw) fob = T + A;
  // Without a rate the NT$ value is 0, which the warning below doesn't treat as negative.
  double ntFob = R > 0 ? fob * R : 0;
  if (R == 1) ntFob = fob;

  const int foreign = FormatMode(p.ForeignDecimals, "IV05");
  const int nt = FormatMode(p.NTDecimals, "IV28");
  const std::string fobNumber = NumberToTextByMode(foreign, false, fob);
  // An empty number stays empty, so the currency never stands alone in the field.
  p.FOB = fobNumber.empty() ? fobNumber : p.Currency + fobNumber;
  p.NTFOB = NumberToTextByMode(nt, false, ntFob);

  if (warn && (fob < 0 || (ntFob < 0 && R > 0))) {
    ShowMessageBox("警告 !!"_b5 + "\r\n" + "計算出的離岸價格為負值。"_b5 + "\r\n" + "外幣離岸價格："_b5 +
                       p.FOB + "\r\n" + "臺幣離岸價格："_b5 + (R > 0 ? p.NTFOB : "(沒有輸入匯率)"_b5),
                   mtWarning, mbOK);
  }
  // At a rate of 1 both values are the same amount. The foreign text is rebuilt from the already
  // rounded NT$ text, so that rounding carries over to it. This happens after the warning, which
  // shows the earlier text.
  if (R == 1)
    p.FOB =
        p.Currency + NumberToTextByMode(DecimalTextToMode(p.ForeignDecimals), false, ValueNumber(p.NTFOB));

  double fee = 0;
  if (byItems) {
    fee = ValueNumber(p.PromotionFee);
  } else {
    // Charges count in the base exactly when the XML form and the apply
    // switch agree.
    const bool charges = s.XMLForm == p.ApplyCharges;
    // With total 1000, additions 50, deductions 20 and no XML form, the applied charges are
    // already in the FOB of 1030 and the base stays 1030. With the switch off the FOB is 1000 and
    // the base becomes 1000 + 50 - 20 = 1030. For EXW the FOB already holds the additions, so only
    // the deductions come off.
    const double base = charges ? (exw ? fob - D : fob + A - D) : fob;
    fee = base * R * p.PromotionFeeRate;
  }
  // The fraction is cut before the limit is tested: 100.8 becomes 100 and is then dropped to 0,
  // unless SmallPromotionFee is on. FI27 off clears any fee, including one summed from the items.
  fee = std::trunc(fee);
  if ((fee <= 100 && !s.SmallPromotionFee) || !s.FI27) fee = 0;
  // These keep the unrounded FOB values; only the texts above went through a decimal format.
  p.ValueFOB = fob;
  p.ValueNTFOB = ntFob;
  p.ValuePromotionFee = fee;
  p.ValueHarbourFee = 0;
  p.HarbourFee.clear();
  // The fee follows the NT$ caption alone, without the item column's format.
  p.PromotionFee = NumberToTextByMode(DecimalTextToMode(p.NTDecimals), false, fee);
  p.TaxTotal = p.PromotionFee.empty() ? "0" : p.PromotionFee;
}

// Fills Global.ValueParams from the header. The shared fields are read first, and DeclarationType
// is used further down without being read in this function, so it must be up to date by then.
void LoadExportValueFields(DataSet* given) {
  ValueEntryAccess access(given, false);
  DataSet& entry = *access;
  DeclarationValueParams& p = Global.ValueParams;
  DeclarationValueSwitches& s = Global.ValueSwitches;
  const DeclarationValueFieldNumbers& map = DeclarationValueFields();
  ReadSharedValueFields(entry);
  p.PrintFOC = ReadValueFlag(entry, "EZ53");
  p.PromotionFeeByItems = ReadValueFlag(entry, "EZ95");
  // A missing field number and an empty date field both end as an empty text, which today's date
  // then replaces.
  p.DeclarationDate = ValueRole("EY23") > 0 ? ReadEntryDateText(entry, ValueRole("EY23")) : std::string();
  if (p.DeclarationDate.empty()) p.DeclarationDate = DateToDisplayText(Today());
  p.MRatio = ReadValueText(entry, "EY05");
  p.PPercent = ReadValueText(entry, "EY04");
  // With the switch off, these three members keep the values they had before the call.
  if (s.UsageAWBFreight) {
    p.ExportBLFreight = ReadValueText(entry, "EZ78");
    p.ExportBLCurrency = ReadValueText(entry, "EZ79");
    p.ExportBLRate = ReadValueText(entry, "EZ80");
  }
  // Field 10906 is read twice: here as raw text, and below as a flag.
  p.InvoicePlusFreightText = ReadValueText(entry, 10906);
  p.InvoiceTotal = ReadValueText(entry, map.InvoiceTotalShown);
  p.NTFOB = ReadValueText(entry, "EY10");
  p.ExportCheckTotal = ReadValueText(entry, "EY31");
  p.ApplyCharges = ReadValueFlag(entry, "EY29");
  p.InvoicePlusFreight = ReadValueFlag(entry, 10906);

  p.PromotionFeeRate = PlainRate(entry, "EZ00", 0.000415);
  // A rate that rounds to 415 millionths is replaced by 0.0004. This also catches the default on
  // the line above, so a header without a readable EZ00 ends at 0.0004.
  if (std::llround(p.PromotionFeeRate * 1e6) == 415) p.PromotionFeeRate = 0.0004;
  p.HarbourFeeRate = PlainRate(entry, "EZ17", 0.002);
  p.BusinessTaxRate = PlainRate(entry, "EZ18", 0.05);
  p.DailyLateFee = PlainRate(entry, "EZ19", 18);
  p.LatePaymentRate = PlainRate(entry, "EZ20", 0.0005);

  // A D5 declaration pays the promotion fee only when asked to; every other
  // type unless told not to.
  const std::string promotion = Big5UpperCase(Trim(ReadValueText(entry, "EY92")));
  s.FI27 = Trim(p.DeclarationType) == "D5" ? promotion == "Y" : promotion != "N";
  if (!s.FI27) p.PromotionFee.clear();
}

// Some members are normalised in place before they are written, so Global.ValueParams changes
// along with the header.
void SaveExportValueFields(DataSet* given, const std::string& field16002, bool updateRegistry) {
  ValueEntryAccess access(given, true);
  DataSet& entry = *access;
  DeclarationValueParams& p = Global.ValueParams;
  const DeclarationValueSwitches& s = Global.ValueSwitches;
  const DeclarationValueFieldNumbers& map = DeclarationValueFields();
  WriteEntryDate(entry, p.DeclarationDate, ValueRole("EY23"));
  if (updateRegistry) UpdateFileMgrAppInfo(p.DeclarationDate, p.DeclarationType);
  // This must run before the writes below, which take the texts from the same members.
  for (std::string* text : {&p.Freight, &p.Insurance, &p.AddedCharges, &p.DeductedCharges,
                            &p.ExportCheckTotal, &p.TotalAmount, &p.InvoiceTotal, &p.FOB})
    *text = PrefixCurrency(*text);
  // Both an empty text and "0" become "1"; any other text is stored as it is.
  for (std::string* text : {&p.PPercent, &p.MRatio})
    if (Trim(*text).empty() || Trim(*text) == "0") *text = "1";

  // Each pair joins a role code to the member stored under it. Roles without a field number are
  // skipped by WriteIf.
  for (const auto& [code, text] :
       {std::pair{"EY00", &p.Currency}, std::pair{"EY97", &p.ForeignDecimals},
        std::pair{"EZ33", &p.NTDecimals}, std::pair{"EY01", &p.ExchangeRate}, std::pair{"EY02", &p.Freight},
        std::pair{"EY03", &p.Insurance}, std::pair{"EY24", &p.TradeTerms}, std::pair{"EY05", &p.MRatio},
        std::pair{"EY04", &p.PPercent}, std::pair{"EY21", &p.NetWeight}, std::pair{"EY25", &p.AddedCharges},
        std::pair{"EY26", &p.DeductedCharges}, std::pair{"EY27", &p.DeclarationType},
        std::pair{"EY31", &p.ExportCheckTotal}, std::pair{"EY48", &p.TotalAmount}})
    WriteIf(entry, ValueRole(code), *text);
  WriteIf(entry, map.InvoiceTotalShown, p.InvoiceTotal);
  WriteDifferenceField(entry, p.AddedCharges, p.DeductedCharges);
  if (s.UsageAWBFreight) {
    WriteIf(entry, ValueRole("EZ78"), p.ExportBLFreight);
    WriteIf(entry, ValueRole("EZ79"), p.ExportBLCurrency);
    WriteIf(entry, ValueRole("EZ80"), p.ExportBLRate);
  }
  // A FOB of 0 (or a dashed placeholder) leaves the stored values.
  if (AmountUnlessDashed(p.FOB) > 0) WriteIf(entry, ValueRole("EY09"), p.FOB);
  if (AmountUnlessDashed(p.NTFOB) > 0) WriteIf(entry, ValueRole("EY10"), p.NTFOB);
  // The harbour fee is stored only when automatic computing is off; otherwise the field is
  // blanked, so an older fee can't linger.
  WriteIf(entry, ValueRole("EY60"), p.NoAutoCompute ? p.HarbourFee : std::string());
  WriteIf(entry, ValueRole("EY61"), p.PromotionFee);
  WriteIf(entry, ValueRole("EY62"), p.TaxTotal);
  if (!field16002.empty()) WriteEntryField(entry, 16002, field16002);
  // The flags go out through FlagText, so field 10906 now receives the flag and not the raw text
  // read on loading.
  for (const auto& [entryNo, on] :
       {std::pair{ValueRole("EY29"), p.ApplyCharges}, std::pair{ValueRole("EY82"), p.ApportionNetWeight},
        std::pair{ValueRole("EZ29"), p.NoAutoCompute}, std::pair{ValueRole("EZ53"), p.PrintFOC},
        std::pair{10906, p.InvoicePlusFreight}})
    WriteIf(entry, entryNo, FlagText(on));
  WriteIf(entry, map.InsuranceCurrency, p.InsuranceCurrency);
  WriteIf(entry, map.InsuranceAmount, p.InsuranceAmount);
  WriteIf(entry, 10857, p.ContainerCount);
  WriteIf(entry, 10897, p.CheckNetWeight);
  SetCurrencyUnits("E");
}

}  // namespace vyr
