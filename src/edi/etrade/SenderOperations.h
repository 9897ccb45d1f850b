// What the sender form decides without a window: which message kinds it
// offers for the open data file, and the check and the send of a food
// inspection (X601) data file that the single-window split runs on a data
// file of its own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "edi/etrade/MessageDispatch.h"

namespace vyr {

// The kind boxes of the sender by their control names.
struct KindBox {
  bool Enabled = false;
  bool Visible = true;
};

// What the boxes depend on: the data file's import/export type, the
// settings, and the optional tables of the main database.
struct KindBoxInputs {
  std::string IEType;
  ETradeSettings Settings;
  bool HasX502Base = false;
  bool HasX602Base = false;
  bool HasGTMIDPSW = false;
};
std::map<std::string, KindBox> ComputeKindBoxes(const KindBoxInputs& inputs);

// Runs the X601 check of the data file whose tables the caller has read into
// workFolder; the current data file, work folder and slot are those of the
// data file for the call and as they were afterwards, also on failure. The
// memo lines are added to lines. True when the data file passed.
bool CheckDataFile(const std::string& workFolder, const std::string& dataFilePath, bool& warnings,
                   std::vector<std::string>& lines);

// Sends the X601 message of such a data file with the send account whose
// name begins with accountName; true when a message was produced.
bool SendX601DataFile(const std::string& workFolder, const std::string& dataFilePath,
                      const std::string& accountName, const std::string& mode);

}  // namespace vyr
