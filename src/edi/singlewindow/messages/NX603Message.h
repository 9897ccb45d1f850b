// NX603, the application for the import inspection of medical goods: its
// check rules and its XML layout, run by the table-driven message engine.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

const InspectionMessage& NX603Message();

// The check of an NX603 application in the work folder; true without error.
bool CheckNX603Data(const std::string& folder, std::vector<std::string>& lines);
bool WriteNX603XML(const std::string& folder, std::vector<std::string>& lines,
                   WrittenMessage* written = nullptr);

}  // namespace vyr
