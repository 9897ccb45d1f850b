// Paradox tables (.DB) read through pxlib, with their memo files (.MB).
#pragma once

#include <memory>
#include <string>

#include "platform/legacy/LegacyTable.h"

namespace vyr {

// Paradox dates count days from 0001-01-01 (day 1); the program's day counts
// start at 1899-12-30, which is Paradox day 693594.
inline constexpr double kParadoxDayOfZeroDate = 693594;

// nullptr when the file is missing or no Paradox table, with the reason in error.
std::unique_ptr<LegacyTable> OpenParadoxTable(const std::string& path, std::string& error);

}  // namespace vyr
