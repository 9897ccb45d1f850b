/*
 * Keeps the one installed save dialog. Both ways of asking run through ShowTypedSaveDialog, so
 * they share the hook and the cancelled answer that stands in when no dialog is installed.
 */
#include "common/SaveDialog.h"

#include <utility>

namespace vyr {
namespace {

SaveDialogHook& InstalledSaveDialog() {
  static SaveDialogHook dialog;
  return dialog;
}

}  // namespace

void InstallSaveDialog(SaveDialogHook dialog) { InstalledSaveDialog() = std::move(dialog); }

std::string ShowSaveDialog(const SaveDialogRequest& request) { return ShowTypedSaveDialog(request).Path; }

SaveDialogAnswer ShowTypedSaveDialog(const SaveDialogRequest& request) {
  const SaveDialogHook& dialog = InstalledSaveDialog();
  return dialog ? dialog(request) : SaveDialogAnswer({}, request.FilterIndex);
}

}  // namespace vyr
