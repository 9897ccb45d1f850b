// A customer's shipment XML file (UTF-8) into the work tables of a new
// export data file, one delivery note at a time: the shipment's header
// values go into their header entries, the goods lines of the delivery note
// into item rows.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/customers/PlenImport.h"

namespace vyr {

struct ShipmentReading {
  std::string DeliveryNoteNo;  // the DNNO of the delivery note written
  int DeliveryNoteCount = 0;   // how many the file holds (0 without DNInfos)
  // "element: value" of every value that held characters outside Big5
  // (written with "?" in their place), for the import's summary.
  std::vector<std::string> ReplacedValues;
  // Why the file could not be read: the parser's message and byte offset.
  std::string Error;
};

// Writes the header values and the index-th (from 1) delivery note of the
// file into the folder's Entry and Item (emptied first). False, and nothing
// written, when the file is missing or the parser refuses it.
bool WriteShipmentXMLFile(const std::string& folder, const std::string& xmlPath, int index,
                          ShipmentReading& reading);

// The customer import's reading of one delivery note (its number, the
// number of notes, the values written with "?" and the reader's error)
// through WriteShipmentXMLFile.
bool ReadShipmentDeliveryNote(const std::string& folder, const std::string& xmlPath, int index,
                              exchange::DeliveryNoteReading& reading);

}  // namespace vyr
