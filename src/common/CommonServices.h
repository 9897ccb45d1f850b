// Installs what the shared routines lend to the layers below them: their
// tables in the catalogue, the mainland text conversion of messages, the
// message box and save dialog of the report preview and the date texts of database fields.
// The program calls it once at start-up; tests call it in their set-up.
#pragma once

namespace vyr {

void InstallCommonServices();

}  // namespace vyr
