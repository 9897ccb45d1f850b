// The value parameters of an export declaration: the foreign and NT$ FOB
// values and the trade promotion fee derived from the invoice total by the
// trade terms, kept in Global.ValueParams.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// Reads the export members and the shared ones of Global.ValueParams from the
// header; without a table, Entry of the work data folder is opened read-only
// for the call. An empty declaration date becomes today; the promotion-fee
// switch FI27 is set from EY92 (a D5 declaration only on "Y").
void LoadExportValueFields(DataSet* entry = nullptr);

// Computes FOB, NT$ FOB and the trade promotion fee and rewrites their
// texts; nothing happens for an invoice total of 0 or less. With warn, a
// negative FOB (or NT$ FOB with a rate) is shown as a warning.
void ComputeExportFOB(bool warn);
// True when Item of the work data folder carries the item fields of the
// roles IV52 and IV53 (IV14 for the declaration type "B9"), both with a size:
// then the trade promotion fee can be computed item by item.
bool ItemsCarryPromotionFee(const std::string& declarationType);

// Writes the state back into the header (without a table, Entry of the work
// data folder is opened for writing): amounts with the currency in front, an
// empty P percentage or M ratio as "1", FOB and NT$ FOB only when above 0,
// the flags as "Y"/"N". A non-empty field16002 goes into header field 16002;
// updateRegistry copies the date and type into the file registry.
void SaveExportValueFields(DataSet* entry = nullptr, const std::string& field16002 = {},
                           bool updateRegistry = false);

}  // namespace vyr
