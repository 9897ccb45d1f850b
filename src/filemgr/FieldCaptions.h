// The captions and value kinds of the registry's fields as the file
// manager's commands and filter panels show them (FieldTitleTable).
#pragma once

#include <string>

#include "common/text/TextTables.h"

namespace vyr {

// The last row of the name in FieldTitleTable, or nullptr.
const TTitleName* FindFileMgrFieldCaption(const std::string& name);
// The worded caption of the first row of the name (Big5), else the name.
std::string FileMgrFieldCaptionText(const std::string& name);

}  // namespace vyr
