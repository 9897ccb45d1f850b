#include "filemgr/userreports/ui/AdjustFileRepFrm.h"

namespace vyr {

bool AdjustUserReportLayout(QWidget* /*parent*/, const std::string& /*reportName*/) { return false; }

}  // namespace vyr
