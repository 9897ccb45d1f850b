#include "dbadmin/ui/TableFileTransfer.h"

namespace vyr {

bool ShowTableFileTransfer(QWidget* /*parent*/, std::vector<std::string>& /*createdTables*/) { return false; }

}  // namespace vyr
