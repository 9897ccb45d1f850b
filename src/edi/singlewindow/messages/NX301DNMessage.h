// NX301_DN, the application for importing liquor: its check rules and its
// XML layout, run by the table-driven message engine.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

const InspectionMessage& NX301DNMessage();

// The check of an NX301_DN application in the work folder; true without error.
bool CheckNX3DNData(const std::string& folder, std::vector<std::string>& lines);
bool WriteNX301DNXML(const std::string& folder, std::vector<std::string>& lines,
                     WrittenMessage* written = nullptr);

// The structure of a packing-material code of one to three characters: a
// letter A to L or Z, a digit, a digit 0 to 5. Longer or empty codes are
// left to the code-table rule.
void CheckPackingMaterialCode(DXWorkSet& run);
// From 01.09.05 the statistical quantity is the sum of the four lot-number
// capacities (F277, F278, F279 and the F280 lines); a difference warns.
void CheckLotCapacities(DXWorkSet& run);

}  // namespace vyr
