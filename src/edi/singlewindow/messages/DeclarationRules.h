// Rules for the declaration data several single-window messages share: the
// message ID, the last sum, the broker's permit commission, the transport
// mode, the container lines, the liquor data and batch lines of an item, the
// spare fields and long notes. The message checks call them at fixed points
// of their runs; every finding goes through AddDXFinding.
#pragma once

#include <string>

#include "edi/singlewindow/messages/DXWorkSet.h"

namespace vyr {

// The message ID of the entry (result: the ID): well formed when it has 20
// characters, and not sent before.
void CheckMessageID(DXWorkSet& run, int entry, std::string& result);
// A last sum of another ten-day period, or by another system, asks for a new sum.
void CheckSumAgain(DXWorkSet& run);
// The commission of the applicant (entry 13090) for the message kind.
void CheckPermitCommission(DXWorkSet& run, const std::string& kind);
// True when the firm's commission for the kind ("NX101" ... "NX603") has
// no due date or is due in more than 30 days; else a warning and false.
bool CheckPermitCommissionExpiry(DXWorkSet& run, const std::string& firmCode, const std::string& kind);
// The warning of that rule ("簽審委託日期(...)已到期 !"); empty when it passes.
std::string PermitCommissionWarning(const std::string& firmCode, const std::string& kind);
// Remembers the mode for the container rule and asks to confirm the modes
// that rarely fit the freight (rail, road, post, multimodal; air codes at
// sea and sea codes in the air).
void CheckTransportMode(DXWorkSet& run, const std::string& mode);
void ConfirmTransportMode(DXWorkSet& run, const std::string& mode, const std::string& name);
// The declaration's container lines (10888) against the message's (16070).
void CheckContainers(DXWorkSet& run, bool required, bool checkLoadingMode,
                     const std::string& inspectionMethod, bool checkCombinedSeals);
// The ISO size-and-type code of each line's kind. minCount and maxCount are
// taken for the callers' sake; no count rule applies to kinds.
bool CheckContainerKinds(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                         int maxCount, int from, int length);
void CheckLiquorDates(DXWorkSet& run);
void CheckSpareFields(DXWorkSet& run, const std::string& kind, int lastIndex, int codeLength);
// Warns with the part of a multi-line note that the writers would not send
// in the allowed number of 256-character pieces.
void CheckOverlongEntry(DXWorkSet& run, int entry, int pieces, const std::string& caption);
void CheckBatchLineLimits(DXWorkSet& run);

}  // namespace vyr
