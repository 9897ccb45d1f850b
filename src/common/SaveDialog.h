// The file save dialog that core asks for: installed by the front end, replaced
// by tests. Texts are Big5.
#pragma once

#include <functional>
#include <string>

namespace vyr {

struct SaveDialogRequest {
  std::string Title;
  std::string Filter;  // "description|mask|description|mask"
  std::string InitialFolder;
  std::string FileName;  // preset name
  bool PromptOverwrite = true;
  bool PathMustExist = true;
};

// Returns the full path chosen, or an empty text when the user cancels.
using SaveDialogHook = std::function<std::string(const SaveDialogRequest&)>;

// Installs the dialog; nullptr returns to the default, which answers as a
// cancelled dialog does.
void InstallSaveDialog(SaveDialogHook dialog);
std::string ShowSaveDialog(const SaveDialogRequest& request);

}  // namespace vyr
