// Customers' shipment XML files: the input is read as a shipment into the
// work tables of an export data file, its first and second delivery notes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "edi/singlewindow/shipment/ShipmentXml.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace {

// Entry, an item body of the columns a shipment fills and their definitions,
// in a folder database kept in memory.
void PrepareShipmentFolder() {
  using namespace vyr;
  const std::string folder = fuzz::ScratchSubFolder("shipment");
  fuzz::KeepFolderDatabaseInMemory(folder);
  auto db = FindDatabase(folder);
  db->CreateTable(datafile::EntryDefinition());
  db->CreateTable(datafile::CB22DDefinition());
  TableDef item;
  item.Name = "Item";
  Table cb22d("CB22D", folder);
  cb22d.Open();
  for (int field : {1, 3, 4, 5, 6, 7, 9, 10, 35, 900}) {
    item.Field("F" + std::to_string(field), FieldKind::String, 20);
    cb22d.Append();
    cb22d.FieldByName("Type").SetAsString("I");
    cb22d.FieldByName("FieldNo").SetAsInteger(field);
    cb22d.FieldByName("FieldLength").SetAsInteger(20);
    cb22d.Post();
  }
  db->CreateTable(item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(PrepareShipmentFolder);
  const std::string path =
      fuzz::WriteScratchFile("shipment.xml", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string folder = fuzz::ScratchSubFolder("shipment");
  for (int index : {1, 2}) {
    ShipmentReading reading;
    WriteShipmentXMLFile(folder, path, index, reading);
  }
  return 0;
}
