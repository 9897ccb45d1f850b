// Reading and writing the same-description options of a customer.
#include "editors/formula/SumDescriptionSettings.h"

#include <exception>

#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace vyr {

SumDescriptionOptions LoadCustomerSumDescriptionOptions(const std::string& customerCode) {
  std::string toDoList;
  try {
    Query query;
    query.SetSQL("Select `ToDoList` From `Customer`\r\nWhere (`Code` = :code)");
    query.ParamByName("code").SetAsString(customerCode);
    query.Open();
    if (!query.IsEmpty()) toDoList = query.FieldByName("ToDoList").AsString();
  } catch (const std::exception&) {
    // Without the table the defaults serve.
  }
  return ReadSumDescriptionOptions(toDoList);
}

bool SaveCustomerSumDescriptionOptions(const std::string& customerCode,
                                       const SumDescriptionOptions& options) {
  if (customerCode.empty()) return false;
  try {
    Table customers("Customer");
    customers.Open();
    if (!customers.Locate("Code", {Variant(customerCode)})) return false;
    customers.Edit();
    try {
      Field& list = customers.FieldByName("ToDoList");
      // The current text is passed in so that the customer's other to-do lines are kept.
      list.SetAsString(StoreSumDescriptionOptions(list.AsString(), options));
      customers.Post();
    } catch (...) {
      // The row must leave edit mode before the exception travels on; the outer handler then turns
      // standard exceptions into false.
      customers.Cancel();
      throw;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vyr
