// Installs the backup form as the form the backup reminder opens.
#pragma once

namespace vyr {

void InstallBackupForms();

}  // namespace vyr
