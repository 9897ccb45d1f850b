// A master form for the benchmarks that open and save data files: its tables
// made with the master form's own code and CB22 holding that many item
// fields of one length.
#pragma once

#include <string>

#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"

namespace vyr::bench {

inline void MakeItemMasterForm(const std::string& master, int fields, int fieldLength) {
  CreateDBTTables(master);
  Table cb22("CB22", master);
  cb22.Open();
  for (int no = 1; no <= fields; ++no) {
    cb22.Append();
    cb22.FieldByName("Type").SetAsString("I");
    cb22.FieldByName("FieldNo").SetAsInteger(no);
    cb22.FieldByName("FieldName").SetAsString("\xC4\xE6" + std::to_string(no));
    cb22.FieldByName("FieldLength").SetAsInteger(fieldLength);
    cb22.FieldByName("Decimal").SetAsInteger(0);
    cb22.FieldByName("Attribute").SetAsString("A");
    cb22.FieldByName("SumMode").SetAsString("X");
    cb22.FieldByName("UseDOZ").SetAsBoolean(true);
    cb22.FieldByName("Hide").SetAsBoolean(false);
    cb22.Post();
  }
  cb22.Close();
}

}  // namespace vyr::bench
