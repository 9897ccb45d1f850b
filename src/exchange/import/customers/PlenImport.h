// A customer's shipment XML file: every delivery note it lists becomes an
// export data file of its own, named after the delivery-note number, with the
// shipment's common header fields and the note's commodity lines, and is
// registered in the file registry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr::exchange {

// What one reading of a delivery note reports.
struct DeliveryNoteReading {
  std::string Number;  // the delivery-note number
  int Count = 0;       // how many notes the file lists; 0 when it does not say
  // "element: value" of each value that held characters outside Big5 and
  // was written with "?" in their place.
  std::vector<std::string> ReplacedValues;
  std::string Error;  // why the file could not be read
};

// The shipment XML reader of the single-window subsystem, installed by the
// main window's wiring: writes the shipment's header elements and delivery
// note index (from 1) into the work folder; false when the file cannot be read.
struct CustomerImportHooks {
  std::function<bool(const std::string& folder, const std::string& xmlFile, int index,
                     DeliveryNoteReading& reading)>
      ReadShipmentDeliveryNote;
};
const CustomerImportHooks& InstalledCustomerImportHooks();

struct PlenSettings {
  std::string XmlFile;
  std::string DataFolder;
};
PlenSettings LoadPlenSettings();

// The import of the form's OK: checks the file and the folder with their
// messages, writes one data file per delivery note and ends with the
// closing message of PlenImportReport. A file the reader cannot read, or
// that names no delivery notes, ends the loop at once with its message.
// Returns the number of data files written; -1 when it stopped before
// writing any.
int ImportPlenFile(PlenSettings& settings);

// The closing message (CustomerImportReport) under the heading of the
// delivery notes that could not be saved; each replaced value follows its
// delivery-note number.
std::string PlenImportReport(const std::vector<std::string>& unsaved,
                             const std::vector<std::string>& replaced,
                             const std::vector<std::string>& unregistered);

}  // namespace vyr::exchange

namespace vyr {
template <>
HookSet<exchange::CustomerImportHooks>& HooksOf<exchange::CustomerImportHooks>();
}  // namespace vyr
