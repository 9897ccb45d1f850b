// NX401, the application for the quarantine of animals, plants and their
// products, for import and for export: its check rules and its XML layout,
// run by the table-driven message engine. The direction is the open data
// file's (Global.IEType): "I" import, "E" export; other types take neither
// side's rows.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

const InspectionMessage& NX401Message();

// The check of an NX401 application in the work folder; true without error.
bool CheckNX401Data(const std::string& folder, std::vector<std::string>& lines);
bool WriteNX401XML(const std::string& folder, std::vector<std::string>& lines,
                   WrittenMessage* written = nullptr);

}  // namespace vyr
