// The dialogs the file manager's commands need of the front end: several
// data files chosen at once, a folder, a line of text typed, the content
// search form and the customer search and maintenance. Not installed: each answers as a cancelled dialog
// does (the batch-print dialog is simply absent).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "common/OpenDialog.h"

namespace vyr {

class DataSet;

// What the content search handed back: the file to open (empty: nothing)
// and where in it the hit lies (kind 1 header entry, 2 items, 3 packing
// list, 4 condensed list; row and field).
struct DataFileSearchHit {
  std::string File;
  int Kind = -1, Row = -1, Field = -1;
};

struct FileMgrHooks {
  // The paths chosen (empty when cancelled) and the filter entry used.
  std::function<std::vector<std::string>(const OpenDialogRequest& request, int& filterIndex)> ChooseDataFiles;
  std::function<std::string(const std::string& title, const std::string& startFolder)> ChooseFolder;
  // False when cancelled; value holds the proposal and then the answer.
  std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputText;
  // The content search over the listed rows.
  std::function<DataFileSearchHit(DataSet& rows)> SearchDataFiles;
  // Fills the current registry row from the header of the data file at path
  // and posts it; ieType gets the file's type. Default: nothing, false.
  std::function<bool(DataSet& row, const std::string& path, std::string& ieType)> UpdateFileMgrRowFromDBD;
  // The customer search over the customer combo's lines (code padded to the
  // code width, a blank, the name): the chosen code, empty when cancelled.
  std::function<std::string(const std::vector<std::string>& lines)> SearchCustomer;
  // The customer maintenance window, on code when one is chosen (else
  // empty); true when customers were changed. Default: nothing changed.
  std::function<bool(const std::string& code)> EditCustomers;
  // The print-forms dialog on the current data file. Default: nothing.
  std::function<void()> PrintForms;
  // The batch-print dialog over the data files at paths. Default: none; the
  // print command then takes one file at a time.
  std::function<void(const std::vector<std::string>& paths)> BatchPrintForms;
  // Composes the data file at path (the current data file) with the form
  // lines and outputs each line to its devices; true when the user stopped
  // the output. Default: nothing, false.
  std::function<bool(const std::string& path, const std::vector<std::string>& lines)> BatchPrintOneFile;
};

template <>
HookSet<FileMgrHooks>& HooksOf<FileMgrHooks>();
const FileMgrHooks& InstalledFileMgrHooks();

}  // namespace vyr
