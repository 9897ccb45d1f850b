// The UDF writers of the single-window messages that have a UDF form: the
// trade-bureau permits, the commodity and liquor inspections, the
// quarantine, food and medical-goods inspections. The certificate of origin
// and the feed inspection go as XML only and have no UDF writer.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

bool WriteUdfNX201_01(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written);
bool WriteUdfNX201_07(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written);
bool WriteUdfNX301(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written);
bool WriteUdfNX301_DN(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written);
bool WriteUdfNX401(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written);
bool WriteUdfNX601(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written);
bool WriteUdfNX603(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written);

}  // namespace vyr
