// The database hub's commands: a new table, transfers, the firm forms,
// finding, searching, printing, exporting, replacing and the tariff code
// conversion.
#include "dbadmin/ui/DatabaseFrm.h"

#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/FieldChecks.h"
#include "common/db/SeqNumbers.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/EditorRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/printing/render/PictureImages.h"
#include "common/search/ui/SearchFrm.h"
#include "common/text/Wording.h"
#include "dbadmin/HubDataRules.h"
#include "dbadmin/HubEntries.h"
#include "dbadmin/HubIndex.h"
#include "dbadmin/ui/DBaseReplaceFrm.h"
#include "dbadmin/ui/DBaseReportFrm.h"
#include "dbadmin/ui/NewDBaseFrm.h"
#include "dbadmin/ui/TableFileTransfer.h"
#include "editors/formula/HsCodeConversion.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/BoundFilter.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/CompanyFrm.h"
#include "refdata/ui/EditMemoFrm.h"
#include "refdata/ui/FieldBoxes.h"
#include "refdata/ui/SetCCCodeFrm.h"
#include "refdata/ui/TWCOEditFrm.h"
#include "refdata/ui/UNCOEditFrm.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

// Carries out the commands of the database window on the table shown and on the index. Commands
// that read or change the open table first post the row being edited and give up if that fails.
// Those that create tables close the data table, register the new names in the index and then open
// either the new entry or the one selected before. While code moves the index cursor itself,
// autoOpen_ is switched off, and the table wanted is then opened by an explicit call. The firm and
// tariff forms run modally and are followed by a refresh of the lower pane.
void TDatabaseFrm::NewDBSBtnClick() {
  if (!CanChangeTables()) return;
  autoOpen_ = false;
  TNewDBaseFrm form(this);
  const bool created = form.exec() == QDialog::Accepted;
  std::string registered;
  // The new table is registered only if the form was accepted, the user may edit and the pending
  // index row could be posted. Otherwise the name stays empty, and the branch below reopens the
  // entry selected before.
  if (created && editable_ && PostIndex()) registered = RegisterHubTables({form.CreatedName}, false);
  CloseDataTable();
  autoOpen_ = true;
  if (!registered.empty())
    SelectIndexEntry(registered);
  else
    OpenSelectedTable();
  UpdateFirmButtons();
}

// The data table stays closed from here until one of the two branches at the end opens a table
// again, so a new early return between them would leave the lower pane empty.
void TDatabaseFrm::TransferSBtnClick() {
  if (!CanChangeTables()) return;
  // A transfer may overwrite the table shown: it is closed meanwhile.
  CloseDataTable();
  std::vector<std::string> created;
  const bool registerThem = ShowTableFileTransfer(this, created);
  std::string first;
  // Registration needs both the user's consent from the transfer dialog and at least one table
  // made. An empty result, for either reason, falls back to the entry already selected.
  if (registerThem && !created.empty()) first = RegisterHubTables(created, true);
  if (!first.empty())
    SelectIndexEntry(first);
  else
    OpenSelectedTable();
  UpdateFirmButtons();
}

// The right is tested here as well as on the button, so a direct call is covered. The refresh
// afterwards is for the case that the lower pane shows a table the form has changed.
void TDatabaseFrm::CompanyBtnClick() {
  if (!Global.Supervisor) return;
  TCompanyFrm form(this);
  form.exec();
  RefreshDataView();
}

void TDatabaseFrm::CCCodeBtnClick() {
  TSetCCCodeFrm form(this);
  form.exec();
  RefreshDataView();
}

void TDatabaseFrm::TWCOBtnClick() {
  TEditTWCOFrm form(this);
  form.exec();
  RefreshDataView();
}

void TDatabaseFrm::UNCOBtnClick() {
  TEditUNCOFrm form(this);
  form.exec();
  RefreshDataView();
}

// Collects the paths in index order, lets FindHubEntry pick one by position and moves the cursor
// there. The typed name is kept in lastFind_ even when nothing is found, and is offered again next
// time.
void TDatabaseFrm::FindSBtnClick() {
  if (!index_->Active()) return;
  bool ok = false;
  const QString typed =
      QInputDialog::getText(this, Caption("授尋資料庫"), Caption("請輸入要授尋的資料庫名稱　　"),
                            QLineEdit::Normal, QtFromBig5(lastFind_), &ok);
  if (!ok || typed.trimmed().isEmpty()) return;
  lastFind_ = Big5FromQt(typed);
  // The search runs on from the entry after the selected one, so that a
  // second find reaches the next entry of that name.
  const int current = index_->IsEmpty() ? -1 : index_->RecNo() - 1;
  std::vector<std::string> paths;
  // The loop below visits each index row; with autoOpen_ on, the moves could open table after
  // table. Both ways out must switch it on again.
  autoOpen_ = false;
  const Bookmark place = index_->GetBookmark();
  for (index_->First(); !index_->Eof(); index_->Next())
    paths.push_back(index_->FieldByName("FilePath").AsString());
  const int found = FindHubEntry(paths, current, lastFind_);
  if (found < 0) {
    // The loop has left the cursor at the end, so a failed find puts it back on the row the user
    // had selected, whose table is still open below.
    if (index_->BookmarkValid(place)) index_->GotoBookmark(place);
    autoOpen_ = true;
    DBIndexDBGrid->DataChanged();
    ShowMessageBox("沒有找到 "_b5 + lastFind_ + " 資料庫 !"_b5, mtInformation, mbOK);
    return;
  }
  // Back from the list position to a record number: position 4 is record 5. This holds because the
  // paths were collected in the same order as the records.
  index_->SetRecNo(found + 1);
  autoOpen_ = true;
  DBIndexDBGrid->DataChanged();
  OpenSelectedTable();
}

// Opens the search form on the table shown, starting from the current row's value, and moves the
// grid to the row picked there. The pending row is posted first, since the search runs its own
// query on the table.
void TDatabaseFrm::SearchSBtnClick() {
  if (!data_->Active() || !PostData()) return;
  const std::vector<TMKGridColumn>& columns = DBDataMKGrid->Columns();
  if (columns.empty()) return;
  // The search uses the first column, or the second when the first is hidden and there is another.
  // A table with one hidden column still uses that one.
  const int column = columns[0].Visible || columns.size() < 2 ? 0 : 1;
  const std::string field = columns[static_cast<std::size_t>(column)].FieldName;
  TSearchFrm search(this);
  try {
    search.Session.DBName = databaseName_;
    search.SetTableName(tableName_);
    search.SetKeyField(field);
    std::string start = data_->IsEmpty() ? std::string() : data_->FieldByName(field).AsString();
    // For a table with GOODS anywhere in its name, in any case, and both fields present, the
    // current row's Customer is passed along and its ItemCode becomes the start value. An empty
    // table has no row to read, so it starts from a blank value.
    if (Big5Find(Big5UpperCase(tableName_), "GOODS") != std::string::npos && !data_->IsEmpty() &&
        data_->FindField("ItemCode") && data_->FindField("Customer")) {
      search.Session.CustomerCode = data_->FieldByName("Customer").AsString();
      start = data_->FieldByName("ItemCode").AsString();
    }
    search.Session.KeyValue = start;
    search.PrepareSearch("", field, 0);
    search.OpenSearchQuery();
  } catch (const std::exception& error) {
    ShowMessageBox(error.what(), mtInformation, mbOK);
    return;
  }
  if (search.exec() != QDialog::Accepted) return;
  const SearchSession& found = search.Session;
  try {
    // When the search names a second column, both values must match, which tells apart rows
    // sharing the first value. Locate takes the field names joined by a semicolon and the values
    // in the same order.
    if (!found.SecondColumnName.empty())
      data_->Locate(found.FirstColumnName + ";" + found.SecondColumnName,
                    {Variant(found.KeyValue), Variant(found.SecondValue)});
    else
      data_->Locate(found.FirstColumnName, {Variant(found.KeyValue)});
  } catch (const DbError&) {
    return;
  }
  DBDataMKGrid->DataChanged();
}

// Hidden columns are included, so that the titles keep the same positions as the grid's columns
// and as the visibility flags built in ExportTable.
std::vector<std::string> TDatabaseFrm::ColumnTitles() const {
  std::vector<std::string> titles;
  for (const TMKGridColumn& column : DBDataMKGrid->Columns()) titles.push_back(column.Title);
  return titles;
}

void TDatabaseFrm::PrintSBtnClick() {
  if (!data_->Active() || !PostData()) return;
  // One flag for each item of the field list, in list order; the print form receives them by
  // position and not by name.
  std::vector<bool> checked;
  for (int i = 0; i < FieldCLBox->count(); ++i)
    checked.push_back(FieldCLBox->item(i)->checkState() == Qt::Checked);
  PrintHubTable(this, *data_, checked, databaseName_, tableName_);
}

void TDatabaseFrm::ExportSBtnClick() {
  if (!Global.Supervisor || !data_->Active() || !PostData()) return;
  SaveDialogRequest request;
  request.Title = "匯出"_b5;
  request.Filter =
      "CSV 檔案 [*.CSV]|*.CSV|Excel檔案(全部) [*.XLSX]|*.XLSX|Excel檔案(顯示部份) [*.XLSX]|*.XLSX"_b5;
  request.InitialFolder = UserFilesFolder();
  const SaveDialogAnswer answer = ShowTypedSaveDialog(request);
  if (answer.Path.empty()) return;
  // The dialog counts its filters from 1 and ExportKind from 0: filter 2 becomes WorkbookAll. The
  // clamp keeps an index outside 1 to 3 within the enum, so the order of the filter text and of
  // the enum must change together.
  const auto kind = static_cast<ExportKind>(std::clamp(answer.FilterIndex - 1, 0, 2));
  std::string path = answer.Path;
  const std::string wanted = kind == ExportKind::Csv ? ".CSV" : ".XLSX";
  const std::string ext = Big5UpperCase(ExtractFileExt(path));
  // The workbook writer makes XLSX files: a name typed with the older ending
  // takes the one that matches its content.
  if (ext == ".XLS" && kind != ExportKind::Csv)
    path += "X";
  else if (ext != wanted)
    path += wanted;
  ExportTable(path, kind);
}

// Repeats the checks for an open table and a posted row because it is public and can be called
// without the dialog. The result is false both when these fail, without a message, and when
// writing fails, with one.
bool TDatabaseFrm::ExportTable(const std::string& path, ExportKind kind) {
  if (!data_->Active() || !PostData()) return false;
  const QString saved = RecordLabel->text();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string error;
  bool written = false;
  // The record label counts the rows as they are written.
  const ExportRowNotice onRow = [this](int row) {
    RecordLabel->setText(QString::number(row));
    // The export runs without returning to the event loop, so the label has to be painted by
    // force. Doing it at rows 1, 51, 101 and so on keeps the painting from slowing the export.
    if (row % 50 == 1) RecordLabel->repaint();
  };
  if (kind == ExportKind::Csv) {
    written = ExportRowsToCsv(*data_, ColumnTitles(), path, error, onRow);
  } else {
    // The list stays empty for the full workbook; for the visible-only export it holds one flag
    // per grid column.
    std::vector<bool> visible;
    if (kind == ExportKind::WorkbookVisible)
      for (const TMKGridColumn& column : DBDataMKGrid->Columns()) visible.push_back(column.Visible);
    written = ExportRowsToWorkbook(*data_, ColumnTitles(), visible, path, error, onRow);
  }
  // The wait cursor and the label are put back before the error box, so the user does not meet a
  // message under a busy cursor.
  QApplication::restoreOverrideCursor();
  RecordLabel->setText(saved);
  DBDataMKGrid->DataChanged();
  if (!written) ShowMessageBox(error, mtError, mbOK);
  return written;
}

void TDatabaseFrm::ReplaceSBtnClick() {
  if (!data_->Active() || !PostData()) return;
  // The grid's column number is used as the field number here and as the column index for the
  // title below, so the grid's columns must stay in the order of the table's fields.
  const int column = DBDataMKGrid->SelectedIndex();
  if (column < 0 || column >= data_->FieldCount()) return;
  const Field& field = data_->Fields(column);
  if (field.DataType() == FieldKind::DateTime) {
    ShowMessageBox("沒有支援日期時間欄位的替代!"_b5, mtWarning, mbOK);
    return;
  }
  TDBaseReplaceFrm form(this);
  form.TableName = tableName_;
  form.Description = description_;
  form.FieldName = field.FieldName();
  form.FieldCaption = DBDataMKGrid->Columns()[static_cast<std::size_t>(column)].Title;
  form.DatabaseName = databaseName_;
  if (form.exec() != mrYes) return;
  // The replacement is made outside this data set, so it is closed and opened again to read the
  // new values. The bookmark is checked before use, as the row may no longer be found after
  // reopening.
  const Bookmark place = data_->GetBookmark();
  data_->Close();
  data_->Open();
  if (data_->BookmarkValid(place)) data_->GotoBookmark(place);
  DBDataMKGrid->DataChanged();
  ShowRecordLabel();
}

void TDatabaseFrm::HS2002to2007SBtnClick() {
  if (!data_->Active() || !editable_ || !PostData()) return;
  std::string field;
  // Proposes a field name: C.C. Code for a goods table that has it, otherwise the field of the
  // selected column, or a blank when no column is selected. The user can overwrite it in the
  // dialog.
  if (Big5Find(Big5UpperCase(tableName_), "GOODS") != std::string::npos && data_->FindField("C.C. Code"))
    field = "C.C. Code";
  else if (const int column = DBDataMKGrid->SelectedIndex(); column >= 0 && column < data_->FieldCount())
    field = data_->Fields(column).FieldName();
  bool ok = false;
  const QString typed =
      QInputDialog::getText(this, Caption("請輸入稅則的欄位名稱"), Caption("稅則的欄位名稱：　"),
                            QLineEdit::Normal, QtFromBig5(field), &ok);
  if (!ok) return;
  field = Big5FromQt(typed);
  // The name may have been typed by hand, so it is checked against the table before a row is
  // touched.
  if (!data_->FindField(field)) {
    ShowMessageBox("["_b5 + field + "] 欄位不存在 !"_b5, mtWarning, mbOK);
    return;
  }
  // The correspondence tables belong to the main database, where the button
  // found them.
  ConvertRowsHS2002ToHS2007(*data_, field, MainDatabaseName());
  DBDataMKGrid->DataChanged();
}

}  // namespace vyr
