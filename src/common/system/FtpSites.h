// The FTP sites of the address book (EMailFTP rows of Type "F") as the
// connection they stand for, and the EmailLog row each finished transfer
// leaves behind.
#pragma once

#include <string>

#include "platform/net/FtpSession.h"
#include "platform/system/DateTime.h"

namespace vyr {

struct FtpBookEntry {
  std::string Code, Address, UserID, Note;
};

// The port a "Port:" in the note names ("Port: 2121"); 21 without one or
// when it is no number from 1 to 65535.
int FtpPortOfNote(const std::string& note);

// Address is the host, optionally followed by "/" or "\" and the folder the
// site starts in; an empty user logs in as "anonymous". The password comes
// from the secrets store, not from the row.
FtpSite FtpSiteOf(const FtpBookEntry& entry, const std::string& password, std::string& startFolder);

struct FtpLogEntry {
  std::string VanId;  // the user's company in a multi-company database, else empty
  std::string Code;   // the site's short name
  bool Upload = true;
  std::string Host, RemoteFolder;
  std::string User;
  std::string LocalPath;  // Big5
  TDateTime When = 0;
};

// "上載至 host/folder" or "下載自 host/folder" (Big5).
std::string FtpLogAddress(const FtpLogEntry& entry);
// Appends the row to EmailLog of the database; a row that cannot be posted
// is cancelled and false returned.
// A non-empty outcome is written in place of the address text.
bool AppendFtpLogRow(const std::string& databaseName, const FtpLogEntry& entry,
                     const std::string& outcome = {});

}  // namespace vyr
