// The CTCOL message: the air waybills of VUCTCOL1 to VUCTCOL7, one T1
// record per waybill with its detail records, and the sender's list
// entries that name the waybills.
#pragma once

#include <string>
#include <vector>

#include "edi/partner/PartnerMessage.h"

namespace vyr {

// One entry of a sender's list: the partner code, the master number and a
// third part (the consignor of a waybill, the house number of a shipping
// order).
struct WaybillListEntry {
  std::string Customer;
  std::string MAWBNO;
  std::string Third;
};

// The entry as the list shows it: each part padded to 21 characters (the
// third part to thirdWidth), so the master number starts at character 22.
std::string FormatWaybillListEntry(const WaybillListEntry& entry, int thirdWidth);
// The three parts back, trimmed.
WaybillListEntry ParseWaybillListEntry(const std::string& text);

// Appends the T1 record of the waybill (partner code and master number) with
// its T2 to T7 records, and notes the rows it wrote; a waybill that is not
// there or that the filter hides writes nothing. True when written.
bool WriteWaybillRecord(PartnerMessage& message, SendCounters& counters, const WaybillListEntry& entry,
                        const PartnerSendInput& input);

// The whole CTCOL message of the entries, saved with its counters.
PartnerSendResult SendWaybillMessage(const std::vector<WaybillListEntry>& entries,
                                     const PartnerSendInput& input);

}  // namespace vyr
