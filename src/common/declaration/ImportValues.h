// The value parameters of an import declaration: read from the header into
// Global.ValueParams, derived from each other by the trade terms (FOB, CIF,
// NT$ values, taxes, fees, late-declaration days) and written back.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// Reads the header fields into Global.ValueParams; without a table, Entry
// of the work data folder is opened read-only for the call.
void LoadImportValueFields(DataSet* entry = nullptr);

// Computes the working values and rewrites the texts; with warn, a negative
// FOB, CIF or NT$ CIF is shown as a warning.
void ComputeImportValues(bool warn);

// Writes Global.ValueParams into the header (the amounts with the currency in
// front, the flags as "Y"/"N", "0" and empty texts by each field's rule);
// without a table, Entry of the work data folder is opened for writing. A
// non-empty field16002 is written into header field 16002; updateRegistry
// copies the dates and type into the file registry; fixBusinessTaxBase puts
// in the sum of duty-paying value and duties when the stored base is within
// 10 of it. Ends by setting the currency units of the item amounts.
void SaveImportValueFields(DataSet* entry = nullptr, const std::string& field16002 = {},
                           bool updateRegistry = false, bool fixBusinessTaxBase = false);

// The number of a value text (commas, currency and unit ignored); 0 when none.
double ValueNumber(const std::string& text);

}  // namespace vyr
