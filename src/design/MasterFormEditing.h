// Closing the master-form editor: the check of the parameters and body forms
// before an edited master form may be saved, the save itself, and abandoning
// the edits by reading the file again.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// Where the parameter check stopped, so the editor can show that page.
enum class ParameterCheckStop { None, Parameters, Forms };

struct ParameterCheckResult {
  bool Passed = true;
  ParameterCheckStop Stop = ParameterCheckStop::None;
  int FormNo = 0;  // the first form without body fields
};

// Every form-type parameter (FieldType F, FieldNo not 0) must name a form of
// the folder; every body form (I, P, S) needs a body entry with fields. The
// first failure is shown: a missing form ends the check; forms without body
// fields are listed and pass only when the user answers Ignore. showStop,
// when given, brings the failing place into view before its message.
ParameterCheckResult ParameterCheck(const std::string& folder,
                                    const std::function<void(const ParameterCheckResult&)>& showStop = {});

// Writes the edited master form of WorkMainPath back to MasterFormFile, with
// the format date the field dictionary needs and the date question; the
// field codes are reloaded first. False when the file was not written.
bool SaveEditedMasterForm();

// Throws the edits away: the work tables are made anew and the master form
// read again from MasterFormFile. False when the file could not be read.
bool AbandonMasterFormEdits();

}  // namespace vyr
