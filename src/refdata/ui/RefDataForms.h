// Installs the reference-data forms where the rest of the program reaches
// them: the search dialog's row editors (tariff picker, code-database
// picker) and its memo viewer.
#pragma once

namespace vyr {

void InstallRefDataForms();

}  // namespace vyr
