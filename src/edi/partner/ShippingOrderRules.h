// The rules of the shipping order data (VUCTSOD1 to VUCTSOD4): the grid
// columns, the checks before a row is stored and before a shipment is sent,
// and the key changes and deletes that carry the detail rows along.
#pragma once

#include <string>
#include <vector>

#include "edi/partner/PartnerMessageEntry.h"
#include "edi/partner/WaybillMessage.h"
#include "edi/partner/WaybillRules.h"

namespace vyr {

class DataSet;

// The columns of the T1 grid and of the T2 to T4 grids (index 1 to 4).
const std::vector<EntryColumn>& ShippingOrderColumns(int record);

// The message for the first missing field of the current row of the
// record's table, with the house number and its kind given together or not
// at all (T4 has no checks).
EntryCheck CheckShippingOrderRow(int record, DataSet& rows);

bool IsUpperCaseShippingOrderField(int record, const std::string& field);

// Why the shipment (Third: the house number) cannot be sent.
SendProblem ShippingOrderSendProblem(const WaybillListEntry& shipment);

// Moves every detail row of the shipment to its new key in one transaction
// (an old house number that was empty included); throws DbError on failure.
void MoveShipmentDetails(const WaybillListEntry& oldKey, const WaybillListEntry& newKey);
// Deletes the shipment and its detail rows in one transaction.
void DeleteShipment(const WaybillListEntry& shipment);

}  // namespace vyr
