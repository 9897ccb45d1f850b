// The import duties and taxes of the declaration written into its header
// after the sum: the item totals as whole NT dollars, the deposited parts
// split off, the business tax, the total of taxes and fees and the
// late-payment fee from the import value computation, and the recheck that
// aligns header totals a few dollars off their parts.
#include <cmath>
#include <cstdlib>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/FieldChecks.h"
#include "common/declaration/ImportValues.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/FieldFormat.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A role without an entry yields 0 here, which Read takes as the amount 0 and the writing methods
// skip, so an unassigned role drops out without a check at the call.
int TaxEntryOfRole(const char* code) { return std::max(Global.Roles.EntryField(code), 0); }

// Two amounts a few dollars apart: more than 0 and less than 10.
bool SlightlyOff(double a, double b) {
  // 1000 against 1009 is slightly off, 1000 against 1010 is not. Equal amounts give false, so
  // callers don't rewrite an entry that already agrees, and a wider gap is left standing.
  const double d = std::fabs(a - b);
  return d > 0 && d < 10;
}

// The FI06 code as the header turned it (180 and 190 into 150, 160 or 170).
bool RunsFI06With(const EditorSwitches& sw, std::initializer_list<int> parameters) {
  if (!sw.Active("FI06")) return false;
  for (int p : parameters)
    if (Global.ValueSwitches.FI06Param == p) return true;
  return false;
}

}  // namespace

// The header amounts of the tax step, each a whole number of NT dollars.
class ImportTaxWriter {
 public:
  // The lease flag is copied here, so Separate.LeaseFeeItems has to be settled before the writer
  // is built. The two references must outlive it.
  ImportTaxWriter(SumTotals& sums, DataSet& entry, bool byAmount)
      : sums_(sums), entry_(entry), byAmount_(byAmount) {}

  double Read(int entryNo) const { return entryNo > 0 ? ValueNumber(ReadEntryField(entry_, entryNo)) : 0; }
  // The fraction is cut, not rounded: 1234.9 is written as 1234.
  void Write(int entryNo, bool asDeposit, double amount) {
    if (entryNo <= 0) return;
    const std::string text = MoneyText(0, std::trunc(amount));
    WriteEntryField(entry_, entryNo, asDeposit ? DepositAmountText(text) : text);
  }
  // A computed amount; 0 writes the text given ("" for a blank entry).
  void WriteOrBlank(int entryNo, const std::string& zeroText, double amount) {
    if (entryNo <= 0) return;
    // The test uses the cut amount, so 0.8 counts as 0 and gets zeroText.
    if (std::trunc(amount) == 0)
      WriteEntryField(entry_, entryNo, zeroText);
    else
      Write(entryNo, false, amount);
  }
  // The first of the work lines, cut to whole dollars. Without lines only
  // a deposit entry and the business tax and its base get a 0.
  void WriteWhole(int entryNo, bool asDeposit) {
    if (entryNo <= 0) return;
    // For any other entry the method returns before the save, so the entry keeps the text it
    // already had.
    if (sums_.WorkLines.empty()) {
      if (asDeposit)
        WriteEntryField(entry_, entryNo, DepositAmountText("0"));
      else if (entryNo == TaxEntryOfRole("EY79") || entryNo == TaxEntryOfRole("EY71"))
        WriteEntryField(entry_, entryNo, "0");
      return;
    }
    const std::string text = MoneyText(0, std::trunc(ValueNumber(sums_.WorkLines[0])));
    sums_.WorkLines.assign(1, asDeposit ? DepositAmountText(text) : text);
    sums_.SaveListToEntry(entryNo, true);
  }
  // The field's first total line into the entry.
  void CopyTotal(const std::string& fieldName, int entryNo) {
    // WorkLines is shared by all the sum steps. Without the clear, lines left from the previous
    // field would be written into this entry.
    if (!sums_.ReadTotalLines(fieldName, false)) sums_.WorkLines.clear();
    WriteWhole(entryNo, false);
  }
  // The deposited part of a tax into its entry and the rest after it; a
  // rest under 5 dollars is deposited too. Nothing while entry 10071 says
  // the deposits are not split off.
  void SplitDeposit(double& deposited, double& rest, int depositEntry, int taxEntry, int afterEntry) {
    // Both amounts are in and out parameters. On this early return they keep the caller's values,
    // which matters to code that tests the rest afterwards.
    if (Big5UpperCase(Trim(ReadEntryField(entry_, 10071))) == "Y") return;
    const auto writeDeposit = [&] {
      Write(depositEntry, true, deposited);
      // Reading the entry back makes deposited the whole-dollar amount stored there, so the rest
      // is worked out from what the header shows. Without a deposit entry it keeps its fraction.
      if (depositEntry > 0) deposited = Read(depositEntry);
    };
    writeDeposit();
    const double tax = std::trunc(Read(taxEntry));
    rest = std::max(tax - deposited, 0.0);
    // With a tax of 1000 and 997 deposited, the rest of 3 is dropped and the deposit is written
    // again as 1000. A deposit of 1005 is likewise lowered to 1000, because the rest was held at
    // 0. With nothing deposited, a small tax stays a rest.
    if (rest < 5 && deposited > 0) {
      rest = 0;
      deposited = tax;
      writeDeposit();
    }
    Write(afterEntry, false, rest);
    // With lease-fee items the tax entry itself is reduced to the rest, so a later Read of it no
    // longer gives the full tax: 1000 with 600 deposited leaves 400 in both entries.
    if (byAmount_) Write(taxEntry, false, rest);
  }

 private:
  SumTotals& sums_;
  DataSet& entry_;
  bool byAmount_;
};

// Brings the sum of the IV50 items towards the EY70 amount by moving item rows one dollar each.
// EY99 itself isn't written here; true tells the caller to copy the IV50 total into it again.
bool SumTotals::AlignGoodsTaxCertificate() {
  DataSet* entry = editor_.EntryTable;
  const double g = std::trunc(HeaderNumber(entry, "EY70")), c = std::trunc(HeaderNumber(entry, "EY99"));
  DataSet& body = editor_.DataTable();
  const Field* tax =
      Global.Roles.BodyField("IV50").empty() ? nullptr : body.FindField(Global.Roles.BodyField("IV50"));
  const Field* mark = body.FindField("F1");
  // Both totals must be positive and different, and the body needs both fields; otherwise no row
  // is touched.
  if (g == c || g <= 0 || c <= 0 || tax == nullptr || mark == nullptr) return false;
  const int saved = body.RecNo();
  const TCellParam attr = editor_.LoadFieldAttributes(tax->FieldName());
  // FieldTextAt counts rows from 0 and SetRecNo from 1, hence row + 1. Writing moves the current
  // record, which is why the old position is saved above and restored at the end.
  const auto write = [&](int row, double value) {
    body.SetRecNo(row + 1);
    body.Edit();
    body.FieldByName(tax->FieldName())
        .SetAsString(FormatFieldText(FloatToPlainText(value), attr, FieldFormatContext{}));
    PostSumRow(body);
  };
  // An item row has a positive whole number in F1; blank marks and letters such as T don't count.
  const auto isItem = [&](int row) {
    const std::string text = Trim(body.FieldTextAt(row, mark->Index()));
    double number = 0;
    return !text.empty() && TryTextToFloat(text, number) && number > 0 && number == std::floor(number);
  };
  double d = std::fabs(c - g), total = 0;
  // Works from the last row up and changes each row at most once. With EY70 at 1000 and EY99 at
  // 1003, the last three eligible items lose 1 each. A row that would fall to 0 or below is passed
  // over, and if there are too few rows, part of the gap remains.
  for (int row = body.RecordCount() - 1; row >= 0 && d > 0; --row) {
    const double value = ValueNumber(body.FieldTextAt(row, tax->Index()));
    if (!isItem(row) || value <= 0) continue;
    const double changed = c > g ? value - 1 : value + 1;
    if (changed <= 0) continue;
    write(row, changed);
    d -= 1;
  }
  // The items are read again after the changes, so the T row gets the sum of the texts as they
  // were formatted. If several T rows hold a positive amount, the last one is used.
  int totalRow = -1;
  for (int row = 0; row < body.RecordCount(); ++row) {
    const double value = ValueNumber(body.FieldTextAt(row, tax->Index()));
    if (isItem(row) && value > 0) total += value;
    if (Trim(body.FieldTextAt(row, mark->Index())) == "T" && value > 0) totalRow = row;
  }
  if (totalRow >= 0) write(totalRow, total);
  if (saved > 0 && saved <= body.RecordCount()) body.SetRecNo(saved);
  return true;
}

// Relies on the Separate totals that ComputeItemDuties gathers, so the items have to be computed
// first. With recheck set it only aligns EY62 and EY79 and returns; otherwise it writes the whole
// set of tax entries.
void SumTotals::ComputeImportTaxes(bool recheck, TDateTime importDate) {
  DataSet* entryTable = editor_.EntryTable;
  const EditorSwitches& sw = editor_.Switches;
  if (editor_.CurBodyType() != "I" || !sw.Active("FI10") || Global.ValueParams.NoAutoCompute ||
      entryTable == nullptr)
    return;
  DataSet& entry = *entryTable;
  if (!entry.Active()) entry.Open();
  ImportTaxWriter out(*this, entry, Separate.LeaseFeeItems);
  const auto field = [](const char* code) { return Global.Roles.BodyField(code); };
  const auto role = [](const char* code) { return TaxEntryOfRole(code); };
  // From 1 September 2011 the health levy counts towards the business tax base.
  const bool levyInBase = importDate >= EncodeDate(2011, 9, 1);
  const bool fi06Wide = RunsFI06With(sw, {300, 310});

  if (recheck) {
    double sum = 0;
    for (const char* code : {"EY69", "EY70", "EY71", "EY73", "EY74", "EY61", "EY75", "EY77", "ED38"})
      sum += out.Read(role(code));
    // These three are cut to whole dollars one by one before adding, so their fractions can't add
    // up to an extra dollar.
    sum += std::trunc(out.Read(role("EZ57"))) + std::trunc(out.Read(16785)) + std::trunc(out.Read(16787));
    if (SlightlyOff(out.Read(role("EY62")), sum)) out.Write(role("EY62"), false, sum);
    // EY79 is compared with the sum of its parts only where neither FI32, method 69 items nor the
    // wide FI06 parameters apply. A positive EZ28 takes the place of EY68 as the value part.
    if (!sw.Active("FI32") && !Separate.Method69Items && !fi06Wide) {
      const double outsourced = out.Read(role("EZ28"));
      double base = (outsourced > 0 ? outsourced : out.Read(role("EY68"))) + out.Read(role("EY69")) +
                    out.Read(role("EY70")) + out.Read(role("EY73"));
      if (levyInBase) base += out.Read(role("EY74"));
      if (SlightlyOff(out.Read(role("EY79")), base)) out.Write(role("EY79"), false, base);
    }
    WorkLines.clear();
    return;
  }

  const bool depositMode = sw.Active("FI59") && Global.IEType != "E";
  double feeDeposit = 0, feeRest = 0;
  if (Global.ValueSwitches.FI27) {
    if (!ReadTotalLines(field("IV52"), false)) WorkLines.clear();
    // The limit is tested on the cut amount: a fee of 100.9 is blanked, 101 is written.
    // SmallPromotionFee keeps the small fees.
    if (!WorkLines.empty() && std::trunc(ValueNumber(WorkLines[0])) <= 100 &&
        !Global.ValueSwitches.SmallPromotionFee) {
      // One empty line is saved instead of an empty list, because WriteWhole would leave the old
      // entry text in place for an empty list.
      WorkLines.assign(1, "");
      SaveListToEntry(role("EY61"), true);
    } else {
      out.WriteWhole(role("EY61"), false);
    }
    // The split reads the fee from EY61, so it has to follow the write above.
    if (depositMode) {
      feeDeposit = Separate.PromotionFeeTotal;
      out.SplitDeposit(feeDeposit, feeRest, role("ED23"), role("EY61"), role("ED24"));
    }
  }

  const std::pair<const char*, int> totals[] = {
      {"IV44", role("EY68")}, {"F803", 16663},        {"IV46", role("EY70")}, {"IV43", role("EY69")},
      {"IV49", role("EY98")}, {"IV50", role("EY99")}, {"IY02", role("ED38")}};
  // F803 is a body field name already, while the other codes are roles that must be looked up
  // first.
  for (const auto& [code, entryNo] : totals)
    out.CopyTotal(std::string(code) == "F803" ? std::string("F803") : field(code), entryNo);
  // The first copy of IV50 was needed for the comparison; after the items have moved, EY99 must be
  // taken again.
  if (AlignGoodsTaxCertificate()) out.CopyTotal(field("IV50"), role("EY99"));

  if (RunsFI06With(sw, {160, 170, 300, 310}) && SlightlyOff(out.Read(role("EY67")), out.Read(role("EY68"))))
    WriteEntryField(entry, role("EY67"), Trim(ReadEntryField(entry, role("EY68"))));

  double duty = 0, dutyRest = 0, goods = 0, goodsRest = 0, levy = 0, levyRest = 0, tobacco = 0,
         tobaccoRest = 0;
  if (depositMode) {
    // The duty is rounded to a whole dollar before the split, while the other taxes are cut when
    // written: 1234.6 gives 1235 as duty but 1234 as goods tax.
    duty = static_cast<double>(RoundHalfAway(Separate.DutyTotal));
    goods = Separate.GoodsTaxTotal;
    levy = Separate.HealthLevyTotal;
    tobacco = Separate.TobaccoTaxTotal;
    // These rests start as the full taxes because SplitDeposit leaves them alone when entry 10071
    // is Y. Starting from 0 would make the later test take the taxes as fully deposited.
    dutyRest = out.Read(role("EY69"));
    goodsRest = out.Read(role("EY70"));
    tobaccoRest = out.Read(role("EY73"));
    out.SplitDeposit(duty, dutyRest, role("ED11"), role("EY69"), role("ED14"));
    out.SplitDeposit(goods, goodsRest, role("ED26"), role("EY70"), role("ED27"));
    out.SplitDeposit(levy, levyRest, role("ED29"), role("EY74"), role("ED30"));
    out.SplitDeposit(tobacco, tobaccoRest, role("ED31"), role("EY73"), role("ED32"));
  }
  WriteEntryField(entry, 10899, Separate.Method65Items ? "Y" : "N");
  WriteEntryField(entry, 10898, Separate.Method69Items ? "Y" : "N");

  double business = 0, businessRest = 0;
  if (sw.Active("FI32")) {
    out.CopyTotal(field("IV19"), role("EY79"));
    out.CopyTotal(field("IV81"), role("EY71"));
    if (depositMode) {
      business = static_cast<double>(RoundHalfAway(Separate.BusinessTaxTotal));
      out.SplitDeposit(business, businessRest, role("ED12"), role("EY71"), role("ED15"));
      double base = Separate.BusinessTaxBaseTotal, baseRest = 0;
      if (Separate.Method69Items) {
        base = Separate.Method69DutyTotal;
        // A deposited duty already written within a few dollars of the item sum is preferred, so
        // that the base and ED11 show the same figure.
        if (SlightlyOff(out.Read(role("ED11")), base)) base = out.Read(role("ED11"));
      } else if (!Separate.Method65Items) {
        base += duty + goods + tobacco + (levyInBase ? levy : 0);
        // When none of the three taxes has a rest, everything is deposited and the full base from
        // EY79 is used.
        if (dutyRest == 0 && goodsRest == 0 && tobaccoRest == 0) base = out.Read(role("EY79"));
      }
      out.SplitDeposit(base, baseRest, role("ED35"), role("EY79"), role("ED36"));
      WriteEntryField(entry, 10072, FloatToPlainText(Separate.ValueTotal));
    }
  }

  // The load comes after the item totals and splits are in the header, so the computation works
  // from those entries. The three amounts written below are its results.
  LoadImportValueFields(&entry);
  ComputeImportValues(false);
  SaveImportValueFields(&entry, {}, true, !fi06Wide);
  const DeclarationValueParams& p = Global.ValueParams;
  // Replaces the EY71 amount that the FI32 step may have copied from IV81. A 0 blanks EY71 and
  // EY78, but EY62 shows "0".
  out.WriteOrBlank(role("EY71"), "", p.ValueBusinessTax);
  out.WriteOrBlank(role("EY62"), "0", p.ValueTaxTotal);
  out.WriteOrBlank(role("EY78"), "", p.ValueLatePaymentSurcharge);

  if (depositMode) {
    double total = duty + business + feeDeposit + goods + levy + tobacco, totalRest = 0;
    if (Separate.LeaseFeeItems)
      out.Write(role("ED16"), false, p.ValueTaxTotal);
    else
      out.SplitDeposit(total, totalRest, role("ED13"), role("EY62"), role("ED16"));
    // Uses total as the split above left it, so the fee follows the deposit as written. With 3 in
    // EY80, a total of 100500 and a rate of 0.0005, 150.75 is cut to 150. The split after it needs
    // EY78, which is written above.
    double late = std::trunc(out.Read(role("EY80")) * total * p.LatePaymentRate), lateRest = 0;
    out.SplitDeposit(late, lateRest, role("ED33"), role("EY78"), role("ED34"));
  }
  WorkLines.clear();
}

}  // namespace vyr
