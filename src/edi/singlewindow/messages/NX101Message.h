// NX101, the application for a certificate of origin: its check rules and
// its XML layout, run by the table-driven message engine on the certificate
// body eTrade.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

const InspectionMessage& NX101Message();

bool CheckNX101Data(const std::string& folder, std::vector<std::string>& lines);
bool WriteNX101XML(const std::string& folder, std::vector<std::string>& lines,
                   WrittenMessage* written = nullptr);

}  // namespace vyr
