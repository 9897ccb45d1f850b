// The file manager's commands that move data files, choose and split the
// yearly query tables, and maintain registry rows in their own windows.
#include <QComboBox>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/tools/QueryYearFiles.h"
#include "filemgr/tools/ui/MoveFileFrm.h"
#include "filemgr/tools/ui/MoveToYearMonthFrm.h"
#include "filemgr/tools/ui/OperatorChangeFrm.h"
#include "filemgr/tools/ui/QueryYearChooser.h"
#include "filemgr/tools/ui/RowMaintFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// The file manager stays dimmed while another window works over its rows.
class DimmedWhile {
 public:
  // The grid must outlive this object, since the destructor enables it again without a check.
  // Callers make it a local, so an early return from the block enables the grid as well.
  explicit DimmedWhile(QWidget* list) : list_(list) { list_->setEnabled(false); }
  ~DimmedWhile() { list_->setEnabled(true); }
  DimmedWhile(const DimmedWhile&) = delete;
  DimmedWhile& operator=(const DimmedWhile&) = delete;

 private:
  QWidget* list_;
};

}  // namespace

// Returns as soon as the panel is shown, without waiting for a choice. The grid and TopPanel stay
// disabled until ConfirmQueryYear enables them. Purpose carries the reason across: with 1 the
// confirmation also flips Global.QueryFileInUse, with 2 it just changes the table.
void TFileMgrQueryFrm::ShowQueryYearChooser(int purpose) {
  const std::vector<std::string> names = QueryYearTableNames(false);
  SelectFileBakPanel->Purpose = purpose;
  SelectFileBakPanel->Offer(names, ChooserProposal(names, Global.QueryFileTable));
  SelectFileBakPanel->show();
  FileManagerDBGrid->setEnabled(false);
  if (auto* top = findChild<QWidget*>("TopPanel")) top->setEnabled(false);
}

void TFileMgrQueryFrm::ChooseOtherQueryYear() {
  PostAndCheckCurrentFile();
  ShowQueryYearChooser(2);
}

void TFileMgrQueryFrm::ConfirmQueryYear(const std::string& table) {
  // A refused name returns before anything has changed, so the panel stays up and the grid stays
  // disabled for another choice.
  if (!IsValidIdentifier(table)) return;
  Global.QueryFileTable = table;
  SelectFileBakPanel->hide();
  FileManagerDBGrid->setEnabled(true);
  if (auto* top = findChild<QWidget*>("TopPanel")) top->setEnabled(true);
  // Purpose has to be read before the reset below, and the flag must be flipped before
  // ApplyQueryFileMode and RefreshFileList run on it.
  if (SelectFileBakPanel->Purpose == 1) Global.QueryFileInUse = !Global.QueryFileInUse;
  SelectFileBakPanel->Purpose = 0;
  ApplyQueryFileMode();
  RefreshFileList();
}

void TFileMgrQueryFrm::SplitFileBak() {
  PostAndCheckCurrentFile();
  SplitFileBakIntoYears();
}

void TFileMgrQueryFrm::MoveToYearMonth() {
  PostAndCheckCurrentFile();
  if (!list_->Active() || list_->IsEmpty()) return;
  // The form walks list_ itself, so the list's events are taken off first. The early return stands
  // above this line, so it has nothing to restore.
  const DataSetEvents events = list_->DetachEvents();
  bool done = false;
  {
    // Locals end in reverse order: the form goes first, then the grid is enabled, and after the
    // block the events come back.
    DimmedWhile dim(FileManagerDBGrid);
    TMoveToYearMonthFrm form(*list_, RowCount(), this);
    done = form.exec() == QDialog::Accepted;
  }
  list_->RestoreEvents(events);
  if (done) RefreshFileList();
}

void TFileMgrQueryFrm::MoveFilesToFolder() {
  PostAndCheckCurrentFile();
  if (!list_->Active()) return;
  int moved = 0;
  {
    DimmedWhile dim(FileManagerDBGrid);
    TMoveFileFrm form(this);
    form.CopyExtraFilterFrom(*this);
    form.exec();
    // The result of exec is ignored because files move while the window is still open. The count
    // tells whether the list needs a refresh, and it must be read before the form ends.
    moved = form.Moved();
  }
  FileManagerDBGrid->ClearSelectedRows();
  if (moved > 0) RefreshFileList();
  FileManagerDBGrid->DataChanged();
}

void TFileMgrQueryFrm::ViewMovedFiles() {
  PostAndCheckCurrentFile();
  DimmedWhile dim(FileManagerDBGrid);
  TViewMoveFileFrm form(this);
  form.CopyExtraFilterFrom(*this);
  form.exec();
}

void TFileMgrQueryFrm::EditRegistryRows() {
  PostAndCheckCurrentFile();
  if (!list_->Active()) return;
  {
    DimmedWhile dim(FileManagerDBGrid);
    TEditFileMgrFrm form(*list_, FileManagerDBGrid->SelectedRows(), this);
    form.exec();
  }
  // Runs a second time because the form works on list_ directly and may leave its current row
  // changed.
  PostAndCheckCurrentFile();
  FileManagerDBGrid->DataChanged();
  ShowFileCount();
}

void TFileMgrQueryFrm::ChangeOperatorOfRows() {
  PostAndCheckCurrentFile();
  if (!list_->Active()) return;
  std::vector<std::string> operators;
  // Combo texts are Qt strings, while the form takes the names in Big5.
  for (int i = 0; i < OPNameCBox->count(); ++i) operators.push_back(Big5FromQt(OPNameCBox->itemText(i)));
  const DataSetEvents events = list_->DetachEvents();
  bool changed = false;
  {
    DimmedWhile dim(FileManagerDBGrid);
    TChangeOPNameFrm form(*list_, FileManagerDBGrid->SelectedRows(), operators, this);
    changed = form.exec() == QDialog::Accepted;
  }
  list_->RestoreEvents(events);
  if (changed) ReopenKeepingRow();
}

}  // namespace vyr
