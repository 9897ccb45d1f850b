// The file manager's file-list tools: each runs with the pending edit
// posted, the listing dimmed and its row handlers off, over this window's
// filter, and the listing is read again at the same row afterwards.
#include <QPushButton>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/tools/ui/AdvanceSetOKDateFrm.h"
#include "filemgr/tools/ui/ChangeFilePathFrm.h"
#include "filemgr/tools/ui/MergeFileFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace vyr {

namespace {

// Runs the tool window with the listing dimmed and its handlers off; true
// when it closed with OK.
template <typename Form>
bool RunListTool(DataSet& rows, TMKGrid* grid, Form& form) {
  grid->setEnabled(false);
  const DataSetEvents events = rows.DetachEvents();
  const bool ok = form.exec() == QDialog::Accepted;
  rows.RestoreEvents(events);
  grid->setEnabled(true);
  return ok;
}

}  // namespace

void TFileMgrQueryFrm::MergeFiles() {
  if (!PostAndCheckCurrentFile()) return;
  TMergeFileFrm form(this);
  form.CopyExtraFilterFrom(*this);
  const bool merged = RunListTool(Rows(), Grid(), form);
  // The merged file is registered in FileMgr: a listing of the query file
  // goes back there, so that the new file is in view.
  if (merged && Global.QueryFileInUse) {
    Global.QueryFileInUse = false;
    ApplyQueryFileMode();
    RefreshFileList();
    return;
  }
  ReopenKeepingRow();
}

void TFileMgrQueryFrm::AdvanceSetOKDate() {
  PostAndCheckCurrentFile();
  TAdvanceSetOKDateFrm form(this);
  form.CopyExtraFilterFrom(*this);
  RunListTool(Rows(), Grid(), form);
  ReopenKeepingRow();
}

void TFileMgrQueryFrm::ChangeFilePath() {
  PostAndCheckCurrentFile();
  TChangeFilePathFrm form(this);
  try {
    if (Rows().Active() && !Rows().IsEmpty()) form.InitialFolder = Rows().FieldByName("FilePath").AsString();
  } catch (const DbError&) {
  }
  if (RunListTool(Rows(), Grid(), form)) ReopenKeepingRow();
}

}  // namespace vyr
