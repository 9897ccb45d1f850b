// The open dialog that core asks for (OpenDialog.h), as a Qt file dialog.
#pragma once

#include <string>

#include "common/OpenDialog.h"

class QFileDialog;

namespace vyr {

// The dialog set up for the request: title, filters with the asked one
// selected, starting folder, preset name, default extension and whether the
// file must exist; its objectName is "OpenDialog".
void SetUpOpenDialog(QFileDialog& dialog, const OpenDialogRequest& request);

// The answer of a closed dialog: the chosen path (Big5; empty when it was
// not accepted) and the 1-based filter entry selected in it.
OpenDialogAnswer OpenDialogResult(const QFileDialog& dialog, bool accepted);

// Shows the dialog modally and answers as OpenDialogResult.
OpenDialogAnswer ShowQtOpenDialog(const OpenDialogRequest& request);

// Installs ShowQtOpenDialog as the program's open dialog.
void InstallQtOpenDialog();

}  // namespace vyr
