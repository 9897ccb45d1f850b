// Paradox tables written by pxlib's own writer, as fixtures of the suites
// that read legacy tables.
#pragma once

// pxlib declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <functional>
#include <string>
#include <vector>

namespace vyr::test {

struct PxColumn {
  const char* Name;
  char Type;
  int Length;
  int Decimals = 0;
};

// Fills the fields of one row through pxlib's encoders.
using PxRowWriter = std::function<void(pxdoc_t* doc, const std::vector<char*>& fields)>;

// Writes a Paradox table (and its memo file when memoPath is given); with
// keyFields above 0 the table is keyed on that many leading fields.
void WriteParadoxTable(const std::string& path, const std::vector<PxColumn>& columns,
                       const std::vector<PxRowWriter>& rows, const std::string& memoPath = {},
                       int keyFields = 0);

}  // namespace vyr::test
