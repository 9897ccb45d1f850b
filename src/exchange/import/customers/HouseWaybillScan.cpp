/*
 * Picks two header values out of a data file with a callback that the header walk runs on its
 * entries, and ends the walk once both have been met.
 */
#include "exchange/import/customers/HouseWaybillScan.h"

#include "formats/datasave/DataFilePeek.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

HouseWaybillNumbers ScanHouseWaybillNumbers(const std::string& path, int mawbEntry, int hawbEntry) {
  HouseWaybillNumbers numbers;
  const auto firstLine = [](const std::string& text) {
    // Without a line break the search gives npos, and substr then keeps the whole text.
    return Trim(text.substr(0, text.find_first_of("\r\n")));
  };
  numbers.Read = datasave::WalkDataFileHeader(path, [&](std::int32_t entryNo, const std::string& text) {
    if (entryNo == mawbEntry) {
      numbers.HasMawb = true;
      numbers.Mawb = firstLine(text);
    }
    if (entryNo == hawbEntry) {
      numbers.HasHawb = true;
      numbers.Hawb = firstLine(text);
    }
    return !(numbers.HasMawb && numbers.HasHawb);
  });
  return numbers;
}

}  // namespace vyr::exchange
