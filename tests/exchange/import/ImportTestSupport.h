// What the import tests share: reading back a header field of a work folder.
#pragma once

#include <string>

#include "platform/db/Table.h"

namespace vyr::test {

// The Data of the header field in the folder's Entry table; "<none>" without a row.
inline std::string EntryData(const std::string& folder, int entryNo) {
  Table entry("Entry", folder);
  entry.Open();
  return entry.Locate("EntryNo", {entryNo}) ? entry.FieldByName("Data").AsString() : "<none>";
}

}  // namespace vyr::test
