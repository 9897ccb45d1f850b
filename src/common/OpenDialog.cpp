#include "common/OpenDialog.h"

#include <utility>

namespace vyr {
namespace {

OpenDialogHook& InstalledDialog() {
  static OpenDialogHook dialog;
  return dialog;
}

}  // namespace

void InstallOpenDialog(OpenDialogHook dialog) { InstalledDialog() = std::move(dialog); }

OpenDialogAnswer ShowOpenDialog(const OpenDialogRequest& request) {
  const OpenDialogHook& dialog = InstalledDialog();
  if (dialog) return dialog(request);
  OpenDialogAnswer cancelled;
  cancelled.FilterIndex = request.FilterIndex;
  return cancelled;
}

}  // namespace vyr
