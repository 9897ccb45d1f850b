// The CTSOD message: the shipping orders of VUCTSOD1 to VUCTSOD4, one T1
// record per shipment (partner, master and house number) with its flight
// legs, dimension lines and customs information.
#pragma once

#include <vector>

#include "edi/partner/WaybillMessage.h"

namespace vyr {

// Appends the T1 record of the shipment (Third: the house number) and notes
// the rows it wrote; a shipment that is not there or that the filter hides
// writes nothing. True when written.
bool WriteShippingOrderRecord(PartnerMessage& message, SendCounters& counters, const WaybillListEntry& entry,
                              const PartnerSendInput& input);

PartnerSendResult SendShippingOrderMessage(const std::vector<WaybillListEntry>& entries,
                                           const PartnerSendInput& input);

// The Where text naming one shipment's rows (":C", ":M", ":H"; an empty
// house number is stored as Null) and binds its values.
std::string ShipmentCondition(const WaybillListEntry& shipment);
void BindShipment(class Query& query, const WaybillListEntry& shipment);

}  // namespace vyr
