// Which of the master-form work tables a table name (with or without ".DB",
// any case) names.
#pragma once

#include <string_view>

namespace vyr {

enum class MasterFormTable { Forms, Entries, Fields, FormEntries, FormFields, Blocks, Codes, Other };

MasterFormTable MasterFormTableOf(std::string_view name);

}  // namespace vyr
