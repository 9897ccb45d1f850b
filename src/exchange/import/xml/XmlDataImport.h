// The import of an XML data file through an XML conversion table: every
// element of the data file must have its node in the table's tree; values
// go into header entries at once and into body columns collected in memory,
// written as rows whenever a body element closes.
#pragma once

#include <string>

#include "exchange/import/dtx/ImportContext.h"

namespace vyr {

// False with the message when the conversion table cannot be read or a line
// of the data file does not fit it (what was written before stays); the
// message is shown when showError is set.
bool LoadDTXTree(ImportContext& context, const std::string& dataFile, const std::string& dtxFile,
                 bool showError, std::string& message);

// Installs the reader of conversion-table types V and VX into the dispatcher.
void InstallXmlTreeReader();

}  // namespace vyr
