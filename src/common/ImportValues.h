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

// The number of a value text (commas, currency and unit ignored); 0 when none.
double ValueNumber(const std::string& text);

}  // namespace vyr
