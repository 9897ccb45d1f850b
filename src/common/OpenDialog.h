// The file open dialog that core asks for: installed by the front end,
// replaced by tests. Texts are Big5.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vyr {

struct OpenDialogRequest {
  std::string Title;
  std::string Filter;  // "description|mask|description|mask"
  std::string InitialFolder;
  std::string FileName;          // preset name
  std::string DefaultExtension;  // ".DBT": added to a typed name without one
  bool FileMustExist = false;
  int FilterIndex = 1;       // 1-based entry of Filter shown first
  bool MultiSelect = false;  // several existing files may be chosen
};

// The full path chosen (empty when the user cancels) and the 1-based filter
// entry the user left the dialog with.
struct OpenDialogAnswer {
  OpenDialogAnswer() = default;
  OpenDialogAnswer(std::string path, int filterIndex = 1, std::vector<std::string> paths = {})
      : Path(std::move(path)), FilterIndex(filterIndex), Paths(std::move(paths)) {}

  std::string Path;
  int FilterIndex = 1;
  // Every file chosen, Path first (only Path when one file may be chosen).
  std::vector<std::string> Paths;
};

using OpenDialogHook = std::function<OpenDialogAnswer(const OpenDialogRequest&)>;

// Installs the dialog; nullptr returns to the default, which answers as a
// cancelled dialog does.
void InstallOpenDialog(OpenDialogHook dialog);
OpenDialogAnswer ShowOpenDialog(const OpenDialogRequest& request);

// The refusal of a chosen path (UTF-8) with characters that Big5 lacks,
// naming them by their code points ("U+7B80"); empty when the path can be
// written in the program's code page. Such a name would become "?" and two
// names could meet in one file.
std::string PathOutsideBig5Text(std::string_view utf8Path);

}  // namespace vyr
