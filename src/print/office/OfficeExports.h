// The Word and Excel writers installed for the preview's exports.
#pragma once

#include "print/printing/PrintingHooks.h"

namespace vyr {

// Writes the job: Word kinds (2-5) from its composed pages, Excel kinds
// (6-7) from the form's definition sheet and the data file. True when the
// file was written.
bool ExportOfficeJob(OfficeExportJob& job);

// Installs ExportOfficeJob as the preview's Word and Excel writer.
void InstallOfficeExports();

}  // namespace vyr
