// 工具 › 資料庫及資料檔還原 and 資料庫救護及重整: the restore and the repair
// forms, each modal; both change the whole database, so they follow the
// database-management right.
#include "dbadmin/DatabaseRepair.h"
#include "dbadmin/ui/DataRepairFrm.h"
#include "dbadmin/ui/RestoreFrm.h"
#include "mainwindow/CommandRights.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::MenuRestoreClick() {
  if (!IsMainHandlerAllowed("MenuRestoreClick")) return;
  TRestoreFrm form(this);
  form.exec();
}

void TVYRFrm::MenuDBRepairClick() {
  if (!IsMainHandlerAllowed("MenuDBRepairClick")) return;
  TDataRepairFrm form(this);
  form.exec();
}

}  // namespace vyr
