// The permit applications of a declaration as the permit window edits them:
// a copy read from the header entry's XML lines through the permit work
// tables, changed in memory and written back in one transaction.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "editors/entry/dialogs/permits/PermitItemNumbers.h"
#include "platform/db/Variant.h"

namespace vyr {

// Field values of one row by field name; a field not held is empty.
using PermitRecord = std::map<std::string, Variant>;

struct PermitApplication {
  PermitRecord Fields;                  // DX5105
  std::vector<int> Items;               // DX5105B
  std::vector<PermitMarkGroup> Marks;   // DX5105C and DX5105D
  std::vector<PermitRecord> Documents;  // DX5105A, without MsgID
  std::vector<std::string> Consents;    // DX5105E AddDOCID

  std::string Text(const std::string& field) const;
  void Set(const std::string& field, const std::string& text) { Fields[field] = Variant(text); }
};

// Reads every application of the folder's permit tables, in MsgID order.
// False with the reason when the tables cannot be read.
bool ReadPermitApplications(const std::string& folder, std::vector<PermitApplication>& applications,
                            std::string& error);
// Replaces the contents of the folder's permit tables by the applications,
// in one transaction: on a failure (two applications of one MsgID, say)
// nothing changes and false comes back with the database's reason.
bool WritePermitApplications(const std::string& folder, const std::vector<PermitApplication>& applications,
                             std::string& error);

// The applications of an entry's XML lines, read through tables created in
// the folder for the purpose and deleted afterwards. False with the reason
// when the tables cannot be made or read. The numbers (from 1) of lines
// that could not be read (a value outside its element, an application
// without its end) go to unreadLines: the applications then lack them.
bool PermitApplicationsFromLines(const std::string& folder, const std::vector<std::string>& lines,
                                 std::vector<PermitApplication>& applications, std::vector<int>& unreadLines,
                                 std::string& error);
// The warning that names the lines that could not be read, each with its
// number and text.
std::string PermitLinesUnreadMessage(const std::vector<std::string>& lines,
                                     const std::vector<int>& unreadLines);
// The XML lines of the applications, written the same way.
bool PermitApplicationsToLines(const std::string& folder, const std::vector<PermitApplication>& applications,
                               std::vector<std::string>& lines, std::string& error);

// Gives the application a new message number for the sender. When no
// number can be issued (the reason was shown already) the application keeps
// its number and false comes back; its details always stay with it.
bool RenumberPermitApplication(PermitApplication& application, const std::string& senderId);

}  // namespace vyr
