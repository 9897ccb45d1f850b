// NX201, the application to the trade authority for an import or export
// permit: NX201_01 the application with its permit items, NX201_07 the
// cancellation, amendment or extension of a granted permit. Their check
// rules and XML layouts, run by the table-driven message engine.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

const InspectionMessage& NX201ApplicationMessage();
const InspectionMessage& NX201CancelMessage();

// The direction of the application check: "1" for an export data file, "2"
// otherwise.
std::string NX201Direction();

// The checks in the work folder; true without error.
bool CheckNX201Data(const std::string& folder, const std::string& direction, std::vector<std::string>& lines);
bool CheckNX201CancelData(const std::string& folder, std::vector<std::string>& lines);
bool WriteNX201_01XML(const std::string& folder, std::vector<std::string>& lines,
                      WrittenMessage* written = nullptr);
bool WriteNX201_07XML(const std::string& folder, std::vector<std::string>& lines,
                      WrittenMessage* written = nullptr);

}  // namespace vyr
