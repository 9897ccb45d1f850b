// The file save dialog that core asks for: installed by the front end, replaced
// by tests. Texts are Big5.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace vyr {

struct SaveDialogRequest {
  std::string Title;
  std::string Filter;  // "description|mask|description|mask"
  std::string InitialFolder;
  std::string FileName;  // preset name
  bool PromptOverwrite = true;
  bool PathMustExist = true;
  int FilterIndex = 1;  // 1-based entry of Filter shown first
};

// The full path chosen (empty when the user cancels) and the 1-based filter
// entry, the file type, the user left the dialog with. A dialog that only
// knows the path answers with it alone.
struct SaveDialogAnswer {
  SaveDialogAnswer() = default;
  SaveDialogAnswer(std::string path, int filterIndex = 1) : Path(std::move(path)), FilterIndex(filterIndex) {}

  std::string Path;
  int FilterIndex = 1;
};

using SaveDialogHook = std::function<SaveDialogAnswer(const SaveDialogRequest&)>;

// Installs the dialog; nullptr returns to the default, which answers as a
// cancelled dialog does.
void InstallSaveDialog(SaveDialogHook dialog);
// The full path chosen, or an empty text when the user cancels.
std::string ShowSaveDialog(const SaveDialogRequest& request);
// The path and the file type chosen, for a caller that writes by the type.
SaveDialogAnswer ShowTypedSaveDialog(const SaveDialogRequest& request);

}  // namespace vyr
