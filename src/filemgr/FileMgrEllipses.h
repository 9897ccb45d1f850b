// What the ellipsis button of a registry grid column does for its row.
#pragma once

#include <string>

namespace vyr {

enum class FileMgrEllipsis { None, DeclarationStatus, ExportDeclarationStatus, WorkPlan };

// The declaration-number and bill columns ask the import status query; the
// registration, shipping-order and manifest columns the export one for an
// export row ("E"), else the import one; ToDoList opens the work plan.
FileMgrEllipsis FileMgrEllipsisOf(const std::string& fieldName, const std::string& ieType);

}  // namespace vyr
