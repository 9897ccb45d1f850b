// The quick look into a house air waybill's data file: its header entries
// are read straight from the file, without building work tables, until the
// MAWB and HAWB numbers have been seen.
#pragma once

#include <string>

namespace vyr::exchange {

struct HouseWaybillNumbers {
  bool Read = false;  // the header rows could be read
  bool HasMawb = false, HasHawb = false;
  std::string Mawb, Hawb;  // first lines, trimmed
};

// Reads the header entries mawbEntry and hawbEntry of the data file at path.
// Only the single-byte form of a version this program reads is looked into
// (the UTF-8 form never is); a file cut short gives what was seen before.
HouseWaybillNumbers ScanHouseWaybillNumbers(const std::string& path, int mawbEntry, int hawbEntry);

}  // namespace vyr::exchange
