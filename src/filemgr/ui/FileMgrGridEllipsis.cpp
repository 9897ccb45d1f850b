// The ellipsis buttons of the registry grid: the clearance-status queries
// of the number columns and the work plan of ToDoList.
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/flat/replies/StatusQueries.h"
#include "filemgr/FileMgrEllipses.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace vyr {

void TFileMgrQueryFrm::GridEllipsisClick(int dataColumn) {
  const auto& shown = FileManagerDBGrid->Columns();
  if (dataColumn < 0 || dataColumn >= static_cast<int>(shown.size()) || !list_->Active()) return;
  const Field* ieType = list_->FindField("IEType");
  const FileMgrEllipsis action = FileMgrEllipsisOf(shown[static_cast<std::size_t>(dataColumn)].FieldName,
                                                   ieType ? ieType->AsString() : "");
  if (action == FileMgrEllipsis::None) return;
  if (action == FileMgrEllipsis::WorkPlan) {
    EditWorkPlan();
    return;
  }
  if (!PostAndCheckCurrentFile()) return;
  // The grid stays dimmed while the status form runs.
  FileManagerDBGrid->setEnabled(false);
  try {
    if (action == FileMgrEllipsis::ExportDeclarationStatus)
      QueryExportDeclarationStatus(*list_);
    else
      QueryDeclarationStatus(*list_);
  } catch (const DbError& failure) {
    ShowMessageBox(failure.what(), mtError, mbOK);
  }
  FileManagerDBGrid->setEnabled(true);
  FileManagerDBGrid->DataChanged();
}

}  // namespace vyr
