// Copying forms, their print parameters and blocks between the master-form
// tables of two work folders, and preparing the other master-form file in
// WorkSourcePath. Database errors reach the caller.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/masterform/KeptMasterFormState.h"

namespace vyr {

// One line of a form list: the number and the name of a form.
struct ListedForm {
  int FormNo = 0;
  std::string FormName;
};

// The forms of the folder's CB20 in table order.
std::vector<ListedForm> ListMasterForms(const std::string& folder);
// The block names of the folder's CB25 in table order.
std::vector<std::string> ListBlockNames(const std::string& folder);
// A form list line: the number right-aligned in 6, a blank and the name.
std::string FormListLine(const ListedForm& form);

// Asked when the receiving folder already has the form number: the number to
// use instead (the same number overwrites that form), or nothing to leave
// the form out.
using OtherFormNoQuestion = std::function<std::optional<int>(int formNo, const std::string& formName)>;

// Copies form formNo of `from` into `to` with its entries and fields, and the
// header-entry and field definitions these use: added where `to` lacks them,
// replaced only with replaceDefinitions. False when the question left the
// form out.
bool CopyFormBetweenFolders(const std::string& from, const std::string& to, int formNo,
                            bool replaceDefinitions, const OtherFormNoQuestion& askOtherNo);

// Takes the print parameters of the entries and fields of form formNo from
// `from` onto the matching rows of `to`. False (after the warning) when `to`
// lacks the form.
bool CopyFormPrintParameters(const std::string& from, const std::string& to, int formNo);

// Copies the named blocks that `from` has into `to`, replacing those of the
// same name; the number of blocks written.
int CopyBlocks(const std::string& from, const std::string& to, const std::vector<std::string>& names);

// Empties WorkSourcePath and makes its empty master-form tables with the
// built-in parameter rows.
void PrepareSourceFolder();
// PrepareSourceFolder, then reads the file into it. False when reading failed.
bool ReadIntoSourceFolder(const std::string& file);
// Copies the parameter rows of WorkMainPath into the prepared WorkSourcePath,
// for a new master-form file made from the loaded one.
void CopyParametersToSourceFolder();

}  // namespace vyr
