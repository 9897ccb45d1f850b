/*
 * Splits each import tax in the header into a deposited and a remaining amount. RecalcImportTaxes
 * passes every item through SplitDepositItem, which writes both fields and returns the deposit as
 * stored. The business tax base, the total and the surcharge are then built from those returned
 * amounts, so the item loop has to run first. The header itself is the working store: later steps
 * read fields that earlier ones wrote.
 */
#include "common/declaration/ImportTaxDeposits.h"

#include <cmath>
#include <string>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/FieldChecks.h"
#include "common/declaration/DeclarationValueUtils.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/system/DateTime.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

int Role(const char* code) { return Global.Roles.EntryField(code); }

// Splits off text before and after the number, so amounts carrying a mark can be read again. A
// missing field number counts as 0.
double ReadTaxNumber(DataSet& entry, int entryNo) {
  if (entryNo <= 0) return 0;
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(ReadEntryField(entry, entryNo), prefix, number, suffix);
  return number;
}

// The kinds differ at zero: a deposit is written as a marked "0", Remaining leaves the field blank
// and RemainingKeepsZero writes "0".
enum class TaxKind { Deposit, Remaining, RemainingKeepsZero };

void WriteTaxField(DataSet& entry, int entryNo, double value, TaxKind kind) {
  if (entryNo <= 0) return;
  // Fractions are cut, not rounded: 123.9 is written as 123, and 0.9 counts as zero.
  const double whole = std::trunc(value);
  std::string text = whole != 0 ? MoneyText(0, whole) : std::string();
  if (kind == TaxKind::Deposit)
    text = DepositAmountText(text.empty() ? "0" : text);
  else if (text.empty() && kind == TaxKind::RemainingKeepsZero)
    text = "0";
  WriteEntryField(entry, entryNo, text);
}

// Writes the deposited amount marked and the remaining one; the deposited
// amount as read back.
double SplitDepositItem(DataSet& entry, int deposit, int full, int remaining, double deposited,
                        TaxKind remainingKind = TaxKind::Remaining) {
  WriteTaxField(entry, deposit, deposited, TaxKind::Deposit);
  // Reading back gives the amount without its fraction, so both parts match what the header shows.
  // A deposit of 500.7 against a full 1200 is stored as 500 and leaves 700.
  const double stored = ReadTaxNumber(entry, deposit);
  double rest = ReadTaxNumber(entry, full) - stored;
  if (rest < 0) rest = 0;
  WriteTaxField(entry, remaining, rest, remainingKind);
  return stored;
}

}  // namespace

void RecalcImportTaxes(DataSet& entry) {
  DeclarationValueParams& params = Global.ValueParams;
  params.LatePaymentRate = ReadEntryRate(entry, Role("EZ20"), 0.0005);

  const bool byTaxSwitch =
      Trim(ReadEntryField(entry, 10899)) == "Y" || Trim(ReadEntryField(entry, 10898)) == "Y";
  const double depositedValue = ReadTaxNumber(entry, 10072);

  struct Item {
    const char* Deposit;
    const char* Full;
    const char* Remaining;
    double Deposited;
  };
  // The order matters, as the code after the loop picks duty, commodity, welfare and tobacco by
  // their positions 0, 3, 4 and 5.
  Item items[] = {{"ED11", "EY69", "ED14", 0}, {"ED12", "EY71", "ED15", 0}, {"ED23", "EY61", "ED24", 0},
                  {"ED26", "EY70", "ED27", 0}, {"ED29", "EY74", "ED30", 0}, {"ED31", "EY73", "ED32", 0}};
  double depositedTotal = 0;
  for (Item& item : items) {
    item.Deposited =
        SplitDepositItem(entry, Role(item.Deposit), Role(item.Full), Role(item.Remaining),
                         ReadTaxNumber(entry, Role(item.Deposit)),
                         std::string(item.Full) == "EY71" ? TaxKind::RemainingKeepsZero : TaxKind::Remaining);
    depositedTotal += item.Deposited;
  }
  const double duty = items[0].Deposited, commodity = items[3].Deposited, welfare = items[4].Deposited,
               tobacco = items[5].Deposited;

  // The import-tax computation's switches leave the business tax base split
  // as that computation wrote it.
  if (!byTaxSwitch) {
    double depositedBase = depositedValue + duty + commodity + tobacco;
    // The welfare deposit joins the base only from a reference date of 1 September 2011 on.
    if (Global.ValueSwitches.ImportReferenceDate >= EncodeDate(2011, 9, 1)) depositedBase += welfare;
    // These fields were rewritten by the loop above, so the sum reflects the new split.
    const double remaining = ReadTaxNumber(entry, Role("ED14")) + ReadTaxNumber(entry, Role("ED27")) +
                             ReadTaxNumber(entry, Role("ED32"));
    // With nothing left to pay on these three, the whole base counts as deposited, and its
    // remaining part is written as "0".
    if (remaining == 0) depositedBase = ReadTaxNumber(entry, Role("EY79"));
    SplitDepositItem(entry, Role("ED35"), Role("EY79"), Role("ED36"), depositedBase,
                     TaxKind::RemainingKeepsZero);
  }

  SplitDepositItem(entry, Role("ED13"), Role("EY62"), Role("ED16"), depositedTotal);

  // The surcharge uses the deposited total and drops the fraction: an EY80 of 3, a total of 10500
  // and a rate of 0.0005 make 15.75, stored as 15.
  const double surcharge =
      std::trunc(ReadTaxNumber(entry, Role("EY80")) * depositedTotal * params.LatePaymentRate);
  SplitDepositItem(entry, Role("ED33"), Role("EY78"), Role("ED34"), surcharge);
}

}  // namespace vyr
