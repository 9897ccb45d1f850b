// The hooks of the reference-data forms that other parts of the program
// fill: the editor of a work plan's print-form list.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

class DataSet;

// The print-form list of a work plan, edited after the memo editor saved
// the plan (the customer's or a registered data file's ToDoList).
struct WorkPlanFormsRequest {
  bool ForCustomer = false, ForFile = false;
  std::string FilePath, FileName, OPName, Customer, FileList;
  DataSet* FieldDataSet = nullptr;
};

struct RefDataHooks {
  // Shows the list editor modally; the default changes nothing.
  std::function<void(WorkPlanFormsRequest& request)> EditWorkPlanForms;
};

template <>
HookSet<RefDataHooks>& HooksOf<RefDataHooks>();
const RefDataHooks& InstalledRefDataHooks();

}  // namespace vyr
