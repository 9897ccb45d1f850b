#include "common/SaveDialog.h"

#include <utility>

namespace vyr {
namespace {

SaveDialogHook& InstalledDialog() {
  static SaveDialogHook dialog;
  return dialog;
}

}  // namespace

void InstallSaveDialog(SaveDialogHook dialog) { InstalledDialog() = std::move(dialog); }

std::string ShowSaveDialog(const SaveDialogRequest& request) {
  const SaveDialogHook& dialog = InstalledDialog();
  return dialog ? dialog(request) : std::string();
}

}  // namespace vyr
