#include "editors/entry/dialogs/manufacturers/ManufacturerRegister.h"

#include "common/db/TableRoutines.h"
#include "platform/db/Query.h"

namespace vyr {

int NextRegisterSeq(const std::string& customer) {
  Query query(MainDatabaseName());
  // An empty customer is stored as no value at all.
  if (customer.empty()) {
    query.SetSQL("SELECT MAX(`SEQ`) FROM `X101TWCO` WHERE (`Customer` = '' OR `Customer` IS NULL)");
  } else {
    query.SetSQL("SELECT MAX(`SEQ`) FROM `X101TWCO` WHERE `Customer` = :customer");
    query.ParamByName("customer").SetAsString(customer);
  }
  query.Open();
  const long long largest = query.IsEmpty() ? 0 : query.Fields(0).AsInteger();
  return static_cast<int>(largest / 10 * 10 + 10);
}

}  // namespace vyr
