// Writing the batch-print list being edited into the lists of many rows:
// all customers, all registered data files, one customer's data files, or
// the rows chosen or shown in the file manager, by replace or overlay.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// The list being edited and whose it is.
struct BatchListEdit {
  std::vector<std::string> Lines;
  bool CustomerMode = false;
  std::string CustomerCode, FilePath, FileName, OPName;
  bool Changed = false, RowFound = false;
  DataSet* FileMgrDataSet = nullptr;
  std::string SelectedFileKeys;  // "[<folder>][<name>][<operator>]" lines
};

enum class BatchListPush { AllCustomers, AllFiles, CustomerFiles, ChosenFiles };

// Saves the own list first when changed, then asks how (an empty list:
// whether to clear; otherwise replace or overlay; for chosen files also
// which rows) and writes. The rows written; 0 when the user cancelled.
int PushBatchList(BatchListEdit& edit, BatchListPush where);

// Whether the customer's files can be written to: a code that is not the
// localised "未定".
bool CustomerFilesPushable(const std::string& customerCode);

}  // namespace vyr
