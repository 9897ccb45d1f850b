// dBASE tables (.DBF) with their memo files (.DBT), read by our own reader:
// character, numeric, float, date, logical and memo fields. Text is kept as
// the stored bytes (code page 950 for the tables of this program's users).
#pragma once

#include <memory>
#include <string>

#include "platform/legacy/LegacyTable.h"

namespace vyr {

// nullptr when the file is missing or no dBASE table, with the reason in error.
std::unique_ptr<LegacyTable> OpenDbaseTable(const std::string& path, std::string& error);

}  // namespace vyr
