// The lines an FTP server gives for a detailed listing (LIST), read in the
// two styles servers use: Unix ("drwxr-xr-x 2 owner group 4096 Dec 13 12:00
// name") and DOS ("12-13-26  12:00PM  <DIR>  name").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

enum class FtpEntryKind { File, Folder, Link };

struct FtpListEntry {
  std::string Name;
  std::int64_t Size = 0;
  FtpEntryKind Kind = FtpEntryKind::File;
  TDateTime Modified = 0;
  bool HasTime = false;  // the listing gave hours and minutes
  std::string Owner, Group, Permissions;
};

// One listing line; false for a line that is no entry (the "total" line, a
// blank or an unknown style). Unix lines without a year take the year that
// puts the day no later than today.
bool ParseFtpListLine(const std::string& line, TDateTime today, FtpListEntry& entry);
// Every entry of a listing text (lines ended by LF or CR LF).
std::vector<FtpListEntry> ParseFtpListing(const std::string& text, TDateTime today);

}  // namespace vyr
