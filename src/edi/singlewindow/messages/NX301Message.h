// NX301, the application for the import inspection of goods: its check
// rules and its XML layout, run by the table-driven message engine.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

const InspectionMessage& NX301Message();

// The check of an NX301 declaration in the work folder; true without error.
bool CheckNX301Data(const std::string& folder, std::vector<std::string>& lines);
bool WriteNX301XML(const std::string& folder, std::vector<std::string>& lines,
                   WrittenMessage* written = nullptr);

// The inspection labels of entry 15554: the check's line rules and the
// writer's tw_Label groups.
void CheckInspectionLabels(DXWorkSet& run);
void WriteInspectionLabels(DXWorkSet& run, int level);

}  // namespace vyr
