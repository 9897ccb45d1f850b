// A permit application's values moved to and from the header entries of the
// open data file, by the maps of its kind; the single-window senders read the
// exported entries.
#pragma once

#include <string>

#include "editors/entry/dialogs/permits/PermitApplications.h"

namespace vyr {

// Writes the application into the entries of the kind, empty values
// included, and its documents (and for NX301 its inspection marks) as list
// entries. Kinds without a map write nothing; false then.
bool ExportPermitApplication(const PermitApplication& application, const std::string& kind);
// Fills the application from the entries of the kind: a field from a
// non-empty entry, the documents (and NX301 marks) replaced by the lines of
// their list entry; then the agent import. False for kinds without a map.
bool ImportPermitApplication(PermitApplication& application, const std::string& kind);
// Fills the agent fields: the first non-empty of the first entry, the second
// entry, the default and the company profile.
bool ImportPermitAgent(PermitApplication& application, const std::string& kind);

}  // namespace vyr
