// The single-window reply window's files of a sent message: the declared
// XML file it was sent as, the reply files the reply tables name for it, and
// the support requests that mail them with the message's data file.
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

// The declared XML file the viewer opens: the name in the XML output folder
// (dated or not), else in the trade-facilitation data folder (eTradeDataPath).
// Only the name's last part counts, so a stored name never leads elsewhere.
std::string DeclaredXmlFile(const std::string& xmlFileName);

// What a support request attaches, each only when it exists and once: the
// data file, the declared XML file (in the XML output folder when the
// message went through the single window, IsXMLEDI "Y", else in the data
// folder) and the reply files of SingleWindowReplyFiles.
std::vector<std::string> SingleWindowSupportFiles(const SendLogRow& message);

// "外寄檔案請求支援" and the format-error notices' support button: the message
// with those files to the support desk; MailToSupportDesk's result.
int HelpMeWithSingleWindowMessage(const std::string& database, const SendLogRow& message);
int HelpMeWithSingleWindowError(const std::string& database, const SendLogRow& message);

}  // namespace vyr
