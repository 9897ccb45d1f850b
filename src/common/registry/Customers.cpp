/*
 * Builds the pick lists of customers and operators and resolves small choices for the open
 * declaration. In both lists position 0 is the "全部" item, so an index of 0 means that everything
 * is selected or that nothing matched. Database failures are swallowed while the lists are filled,
 * and the caller gets what was collected up to then.
 */
#include "common/registry/Customers.h"

#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/SqlTexts.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

std::string CustomerCodeOfEntry(const std::string& entry, int codeWidth) {
  // A negative width is raised to 0, as the cast to an unsigned size would otherwise make it
  // enormous.
  return Trim(std::string(Big5SafeHead(entry, static_cast<std::size_t>(std::max(codeWidth, 0)))));
}

int LoadCustomerList(std::vector<std::string>& list, const std::string& user,
                     const std::string& currentCustomer, int codeWidth) {
  static const std::string kAll = Utf8ToBig5("全部");
  list.clear();
  list.push_back(kAll);
  int found = 0;
  // A failure on opening leaves just the first item; one during the loop keeps the customers
  // already read and the position found.
  try {
    Query query;
    query.AddSQL("Select A.`Code`, A.`CName`, A.`User` From `Customer` as A");
    if (Global.CustomerHasVanId) {
      query.AddSQL("where (A.`VANID` = :iVanId)");
      query.ParamByName("iVanId").SetAsString(Global.VANID);
    }
    query.AddSQL(Global.DatabaseMode == 1 ? "Order by CAST(A.`Code` as Binary)" : "Order By A.`Code`");
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
      // A customer serves the users its User text names, all users when it
      // names "全部" or nobody. Compared here on Big5 character boundaries.
      const std::string users = query.FieldByName("User").AsString();
      if (user != kAll && !users.empty() && Big5Find(users, user) == std::string::npos &&
          Big5Find(users, kAll) == std::string::npos)
        continue;
      const std::string code = query.FieldByName("Code").AsString();
      // The padding puts the code in a fixed column, which lets CustomerCodeOfEntry cut it out
      // again; both need the same codeWidth.
      list.push_back(PadRightSpaces(code, codeWidth) + " " + query.FieldByName("CName").AsString());
      // The item has just been appended, so its index is size - 1, and the "全部" item ahead makes
      // the first customer 1. With duplicate codes the first one wins.
      if (found == 0 && !currentCustomer.empty() && code == currentCustomer)
        found = static_cast<int>(list.size()) - 1;
    }
  } catch (const std::exception&) {
  }
  return found;
}

OperatorChoice FillOperatorComboBox(const std::string& rememberedOperator) {
  const std::string all = LocalizeWording(Utf8ToBig5("全部"));
  OperatorChoice choice;
  choice.Items.push_back(all);
  // Without either right the table is not read at all, and the remembered operator is ignored.
  if (!Global.CanAgent && !Global.Supervisor) {
    choice.Items.push_back(Global.OPName);
    choice.ItemIndex = 1;
    choice.Visible = false;
    return choice;
  }
  try {
    Table users("VYRPSW", "");
    users.SetOpenMode(OpenMode::ReadOnly);
    users.Open();
    if (Global.VYRPSWHasVanId && !Global.Supervisor) {
      users.SetFilter("[VANID] = :iVanId", {{"iVanId", Variant(Global.VANID)}});
      users.SetFiltered(true);
    }
    for (users.First(); !users.Eof(); users.Next())
      choice.Items.push_back(users.FieldByName("OPName").AsString());
  } catch (const std::exception&) {
  }
  // The search includes the first item, so a remembered "全部" matches in its localised wording. An
  // operator no longer listed leaves the index at 0.
  for (std::size_t i = 0; i < choice.Items.size(); ++i)
    if (!rememberedOperator.empty() && choice.Items[i] == rememberedOperator) {
      choice.ItemIndex = static_cast<int>(i);
      break;
    }
  return choice;
}

std::string PickValueByKey(const std::string& box, const std::string& list) {
  if (list.find(',') == std::string::npos) return list;
  std::size_t start = 0;
  // For the list "A,1.B,2.9", box "B" skips the first entry and gives "2", while box "C" reaches
  // "9", which has no comma and so is the default. The default ends the search and must come last,
  // and a value cannot contain a dot. The <= lets a list ending in a dot yield an empty default.
  while (start <= list.size()) {
    std::size_t end = list.find('.', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    const std::size_t comma = entry.find(',');
    if (comma == std::string::npos) return entry;
    if (entry.substr(0, comma) == box) return entry.substr(comma + 1);
    start = end + 1;
  }
  return {};
}

std::string PickValueByEntryKey(DataSet& entry, const std::string& list) {
  if (list.find(',') == std::string::npos) return list;
  return PickValueByKey(Trim(ReadEntryField(entry, Global.Roles.EntryField("EY83"))), list);
}

bool ConfirmSumTotal(bool flag, int sumSwitchNumber) {
  if (!flag) return false;
  // Switch numbers such as 1 or 3 ask the user; zero, even and negative ones sum without asking.
  if (sumSwitchNumber > 0 && sumSwitchNumber % 2 == 1)
    return ShowMessageBox(Utf8ToBig5("是否要加總 ?"), mtConfirmation, mbYes | mbNo) == mrYes;
  return true;
}

}  // namespace vyr
