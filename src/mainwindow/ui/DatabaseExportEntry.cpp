// 檔案 › 匯出資料至資料庫: the export of registered data files to outside
// databases, which needs the master form loaded.
#include "common/Global.h"
#include "filemgr/dbexport/ui/JRWDataFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::ExportToDatabaseClick() {
  if (!Global.CanExport || !RequireMasterForm(true)) return;
  TJRWDataFrm form(this);
  form.exec();
}

}  // namespace vyr
