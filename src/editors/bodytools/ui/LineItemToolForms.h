// Installs the windows of the line-item tools into the editors' hooks.
#pragma once

namespace vyr {

void InstallLineItemToolForms();

}  // namespace vyr
