// NX301_AX, the application for the import inspection of feed: its check
// rules and its XML layout, run by the table-driven message engine.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

const InspectionMessage& NX301AXMessage();

// The check of an NX301_AX application in the work folder; true without error.
bool CheckNX3AXData(const std::string& folder, std::vector<std::string>& lines);
bool WriteNX301AXXML(const std::string& folder, std::vector<std::string>& lines,
                     WrittenMessage* written = nullptr);

}  // namespace vyr
