#include "common/system/NetworkDrives.h"

#include <exception>
#include <string>

#include "common/files/ErrorLogs.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

bool MapVirtualDrives() {
  std::string shares;
  try {
    if (!FindDatabase("")->TableExists("VRDisk")) return false;
    Table drives("VRDisk");
    drives.SetOpenMode(OpenMode::ReadOnly);
    drives.Open();
    for (drives.First(); !drives.Eof(); drives.Next()) {
      const std::string share = Trim(drives.FieldByName("Path").AsString());
      if (share.empty()) continue;
      if (!shares.empty()) shares += ", ";
      shares += Trim(drives.FieldByName("Disk").AsString()) + ": " + share;
    }
  } catch (const std::exception&) {
    return false;
  }
  if (!shares.empty())
    WriteErrorLog("MapVirtualDrives",
                  "Network drives are mounted by the operating system, not by the program: " + shares);
  return false;
}

}  // namespace vyr
