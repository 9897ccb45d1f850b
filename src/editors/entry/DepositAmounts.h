// The import duty deposit amounts of a declaration: for each duty or fee the
// amount assessed, the part paid in cash and the part covered by a deposit,
// all header entries of the open data file, and the switch that keeps the
// sum from recomputing the deposits.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

struct DepositAmount {
  std::string Role;  // the CB2F0 role of its entry ("EY69")
  int EntryNo = 0;   // 0: the master form has no entry for it
  bool Deposited = false;
  double Stored = 0;
  std::string Shown;  // the whole money text, right-aligned in 13 bytes
};

class DepositAmounts {
 public:
  // The 27 amounts in the order of the three columns (assessed, cash,
  // deposited), each column by the rows import duty, commodity tax,
  // business tax, health levy, trade promotion fee, tobacco and alcohol tax,
  // late-payment fee, total and business-tax base.
  static constexpr int kRows = 9;
  std::vector<DepositAmount> Amounts;
  bool LockDeposit = false;

  // Reads the amounts and the lock (entry 10071: "Y", "y" or "1") from the
  // header; an unreadable amount counts 0.
  void Read(DataSet& entry);
  // Writes each amount whose shown number differs from the stored one, as
  // its whole money text (the deposits marked by FI59), then the lock "Y"
  // or "N".
  void Write(DataSet& entry) const;
};

// The amount's number as the dialog shows it: cut to a whole number, with
// thousands separators, right-aligned in 13 bytes (a longer text keeps its
// last 13).
std::string DepositShownText(double amount);
// The number of a shown or stored amount text (0 when there is none).
double DepositTextNumber(const std::string& text);
// Whether the deposit dialog writes the entry: one of its amounts or the lock.
bool IsDepositEntry(int entryNo);

}  // namespace vyr
