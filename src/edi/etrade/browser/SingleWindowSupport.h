// The single-window reply window's support request for a format-error
// notice: the message's data file and sent XML with every reply file the
// reply tables name for it, found in the XML input folder.
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/browser/SendLogQuery.h"

namespace vyr {

// The reply files of the message named in the single-window and
// trade-facilitation reply tables of the program's own database (where the
// replies are read in; tables it lacks are skipped), each path through the
// XML input folder, existing ones only, no path twice.
std::vector<std::string> SingleWindowReplyFiles(const std::string& msgId);

// Mails the message with those files to the support desk under the
// format-error notice's subject; MailToSupportDesk's result.
int HelpMeWithSingleWindowError(const std::string& database, const SendLogRow& message);

}  // namespace vyr
