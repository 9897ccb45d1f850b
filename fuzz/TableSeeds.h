// The seeds of the harnesses of the table files other systems and update
// packages bring (code tables, response tables, container lists, table
// transfers), the entry options file, the XML preview and pictures, made
// with the program's own writers where it has one.
#pragma once

#include "ReaderSeeds.h"

namespace vyr::fuzz {

// Runs inside a prepared process; raises std::runtime_error when a writer fails.
void WriteTableSeeds(const SeedPut& put);

}  // namespace vyr::fuzz
