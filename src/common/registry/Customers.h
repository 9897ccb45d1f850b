// The customer and operator pick lists of the file manager and the editors, and choices
// made for the open declaration: a value by the broker's box and the
// question before summing the line items.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Fills list with "全部" and one item per customer visible to user (the Code
// padded to codeWidth, a blank and CName). The result is the position of
// currentCustomer counting the first customer as 1; 0 when it is empty or not
// in the list. A failing query leaves only "全部".
int LoadCustomerList(std::vector<std::string>& list, const std::string& user,
                     const std::string& currentCustomer, int codeWidth = 8);
// The customer code of an entry of that list: its first codeWidth bytes
// (never half a Big5 character), trimmed.
std::string CustomerCodeOfEntry(const std::string& entry, int codeWidth);

// The operator choice of the file manager: its items, the selected one and
// whether the choice (combo box and label) is shown.
struct OperatorChoice {
  std::vector<std::string> Items;
  int ItemIndex = 0;
  bool Visible = true;
};

// A user who may work for others (CanAgent, or Supervisor) chooses among
// "全部" and every user of VYRPSW (those of the current VAN account unless
// Supervisor, when the table keeps users per account), the remembered
// operator selected when listed, else the first item. Anyone else gets
// "全部" and the own name, the second selected, and the choice hidden.
OperatorChoice FillOperatorComboBox(const std::string& rememberedOperator);

// The value of a "box,value.box,value.default" list for the broker's box
// (header field EY83 of entry); a list without "," is returned unchanged and
// no match without a default gives an empty text.
std::string PickValueByEntryKey(DataSet& entry, const std::string& list);
// The same on a given box.
std::string PickValueByKey(const std::string& box, const std::string& list);

// True when the line items are to be summed: false when flag is off; with a
// positive odd number of the master form's switch FI43 the user is asked.
bool ConfirmSumTotal(bool flag, int sumSwitchNumber);

}  // namespace vyr
