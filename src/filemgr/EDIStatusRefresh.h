// The customs release state of sent registry rows refreshed from the
// responses the VAN client keeps, and written into their data files when
// the settings ask for it.
#pragma once

#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

class DataSet;

// For each selected row (bookmarks of rows): a sent, unreleased row with a
// declaration number of 12 or 14 characters (blanks not counted) takes the
// latest response's release date (IEDate) and status (AppWay); with a mode
// above 1 only rows declared within the last 10 days. With the setting
// IEDataAutoSaveToDBD the data file's header gets them too. Returns the
// rows changed.
int FileToolDoGetEDIInformation(int mode, DataSet& rows, const std::vector<std::string>& selected);

// Writes a release date and clearance way into the header of a registered
// data file: the work folder of the open file (then saved), else the file
// read into the source work folder and saved back. callerTag names the
// save for the save log.
void StoreReleaseInDataFile(const std::string& folder, const std::string& name, const std::string& appWay,
                            TDateTime released, const std::string& callerTag);

}  // namespace vyr
