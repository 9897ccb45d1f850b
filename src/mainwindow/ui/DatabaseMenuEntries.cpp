// The main window's entry into database administration: the maintenance hub
// (button V, Alt+V, 工具 › 資料庫維護).
#include "common/Global.h"
#include "dbadmin/ui/DatabaseFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

// The hub needs the database-management right, whichever way it is reached.
void TVYRFrm::MenuDatabaseClick() {
  if (!Global.CanDBMgr) return;
  TDatabaseFrm hub(this);
  hub.exec();
}

}  // namespace vyr
