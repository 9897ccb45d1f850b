// A Paradox table's header and block chain checked with our own code before
// pxlib opens the file: pxlib trusts both, and a damaged header or a chain
// that loops back on itself makes it read forever.
#pragma once

#include <string>

namespace vyr {

// True when the header's sizes and counts fit the file and the chain of data
// blocks from the first block ends without leaving the file or visiting a
// block twice; otherwise false with the reason in error.
bool CheckParadoxFile(const std::string& path, std::string& error);

}  // namespace vyr
