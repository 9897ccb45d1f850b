// The file open dialog that core asks for: installed by the front end,
// replaced by tests. Texts are Big5.
#pragma once

#include <functional>
#include <string>

namespace vyr {

struct OpenDialogRequest {
  std::string Title;
  std::string Filter;  // "description|mask|description|mask"
  std::string InitialFolder;
  std::string FileName;          // preset name
  std::string DefaultExtension;  // ".DBT": added to a typed name without one
  bool FileMustExist = false;
  int FilterIndex = 1;  // 1-based entry of Filter shown first
};

// The full path chosen (empty when the user cancels) and the 1-based filter
// entry the user left the dialog with.
struct OpenDialogAnswer {
  std::string Path;
  int FilterIndex = 1;
};

using OpenDialogHook = std::function<OpenDialogAnswer(const OpenDialogRequest&)>;

// Installs the dialog; nullptr returns to the default, which answers as a
// cancelled dialog does.
void InstallOpenDialog(OpenDialogHook dialog);
OpenDialogAnswer ShowOpenDialog(const OpenDialogRequest& request);

}  // namespace vyr
