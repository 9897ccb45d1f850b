// NX601, the application for the import inspection of food: its check rules
// and its XML layout, run by the table-driven message engine.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

const InspectionMessage& NX601Message();

// The check of an NX601 application in the work folder; true without error.
bool CheckNX601Data(const std::string& folder, std::vector<std::string>& lines);
bool WriteNX601XML(const std::string& folder, std::vector<std::string>& lines,
                   WrittenMessage* written = nullptr);

// Chinese herbal materials (tariff codes from 1211) are not declared with
// other goods: each block breaking the mix after the first block of the
// other kind is warned of.
void CheckHerbalMix(DXWorkSet& run);

}  // namespace vyr
