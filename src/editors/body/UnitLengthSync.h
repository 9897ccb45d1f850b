// Unit lengths and decimals of the data file's numeric body fields (CB22D in
// Global.WorkDataPath) that differ from the master form's (CB22 in
// Global.WorkMainPath), and taking the master form's values over.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct UnitSyncDifference {
  int FieldNo = 0;
  bool UnitLength = false;  // else the decimals
  std::string Text;         // Big5, as the check list shows it
};

// In the data file's table order, the unit-length difference of a field
// before its decimals one. Only fields of attribute "R" are compared; the
// decimals the data-file reader forces to 3 on import items are not.
// Rows missing on either side are skipped.
std::vector<UnitSyncDifference> UnitSyncDifferences(const std::string& bodyType);

// Copies the master form's value of each chosen difference into the data
// file; the changed fields ("F" and the number), once each, in order.
std::vector<std::string> ApplyUnitSync(const std::string& bodyType,
                                       const std::vector<UnitSyncDifference>& chosen);

// A decimals code as the list writes it: "." ... "第四位全捨" (UTF-8), else
// the number.
std::string UnitSyncDecimalText(int code);

}  // namespace vyr
