// Installs the exchange-rate and fee dialogs behind the hooks of the
// line-item editor and the declaration parameters dialog.
#pragma once

namespace vyr {

void InstallDeclarationDialogForms();

}  // namespace vyr
