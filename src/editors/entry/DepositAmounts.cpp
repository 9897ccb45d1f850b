// The import duty deposit amounts of the header.
#include "editors/entry/DepositAmounts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/FieldChecks.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The first index matters: Read marks column 2 as deposited, and Amounts takes its order from this
// table, so a role moved here moves its amount in the list.
constexpr const char* kDepositRoles[3][DepositAmounts::kRows] = {
    {"EY69", "EY70", "EY71", "EY74", "EY61", "EY73", "EY78", "EY62", "EY79"},
    {"ED14", "ED27", "ED15", "ED30", "ED24", "ED32", "ED34", "ED16", "ED36"},
    {"ED11", "ED26", "ED12", "ED29", "ED23", "ED31", "ED33", "ED13", "ED35"}};

constexpr int kLockDepositEntry = 10071;

// Cuts toward zero: 1234.9 becomes 1234 and -1234.9 becomes -1234. The amount must fit 64 bits.
std::string WholeMoneyText(double amount) {
  return IntMoneyText(static_cast<std::int64_t>(std::trunc(amount)), 0);
}

}  // namespace

// The text "1,234" has five bytes and so gets eight blanks in front.
std::string DepositShownText(double amount) {
  const std::string text = WholeMoneyText(amount);
  if (text.size() >= 13) return text.substr(text.size() - 13);
  return std::string(13 - text.size(), ' ') + text;
}

double DepositTextNumber(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  // The thousands separators go first: "(1,234)" and "押   1,234" are 1234.
  if (!SplitNumberTextEx(Big5ReplaceAll(text, ",", ""), prefix, number, suffix, false, false, true)) return 0;
  return number;
}

bool IsDepositEntry(int entryNo) {
  // A role without an entry may give 0 or less; refusing such numbers first keeps it from
  // matching.
  if (entryNo <= 0) return false;
  if (entryNo == kLockDepositEntry) return true;
  for (const auto& column : kDepositRoles)
    for (const char* role : column)
      if (Global.Roles.EntryField(role) == entryNo) return true;
  return false;
}

void DepositAmounts::Read(DataSet& entry) {
  // Starting empty lets Read run again; the list then holds 27 amounts whether or not the form has
  // their entries.
  Amounts.clear();
  for (int column = 0; column < 3; ++column)
    for (const char* role : kDepositRoles[column]) {
      DepositAmount amount;
      amount.Role = role;
      // Below 0 is folded into 0, the number by which Read and Write skip a missing entry.
      amount.EntryNo = std::max(Global.Roles.EntryField(role), 0);
      amount.Deposited = column == 2;
      if (amount.EntryNo > 0) amount.Stored = DepositTextNumber(ReadEntryField(entry, amount.EntryNo));
      amount.Shown = DepositShownText(amount.Stored);
      Amounts.push_back(amount);
    }
  const std::string lock = Trim(ReadEntryField(entry, kLockDepositEntry));
  LockDeposit = lock == "Y" || lock == "y" || lock == "1";
}

void DepositAmounts::Write(DataSet& entry) const {
  for (const DepositAmount& amount : Amounts) {
    if (amount.EntryNo <= 0) continue;
    const double shown = DepositTextNumber(amount.Shown);
    // Numbers are compared, not texts, so separators and padding alone cause no write. Stored
    // keeps what Read found.
    if (shown == amount.Stored) continue;
    // The text is built anew from the number because Shown carries padding.
    const std::string text = Trim(WholeMoneyText(shown));
    WriteEntryField(entry, amount.EntryNo, amount.Deposited ? DepositAmountText(text) : text);
  }
  WriteEntryField(entry, kLockDepositEntry, LockDeposit ? "Y" : "N");
}

}  // namespace vyr
