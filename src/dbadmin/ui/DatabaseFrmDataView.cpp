// The database hub's data view: the selected table opened, its row's
// picture, the firm forms' buttons, and the columns chosen for the grid.
#include "dbadmin/ui/DatabaseFrm.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/db/FieldChecks.h"
#include "common/db/SeqNumbers.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/EditorRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/printing/render/PictureImages.h"
#include "common/search/ui/SearchFrm.h"
#include "common/text/Wording.h"
#include "dbadmin/HubDataRules.h"
#include "dbadmin/HubEntries.h"
#include "dbadmin/ui/DBaseReplaceFrm.h"
#include "dbadmin/ui/DBaseReportFrm.h"
#include "dbadmin/ui/NewDBaseFrm.h"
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

namespace {

// The firm forms' button shows when some index entry names the firm table.
bool IndexNamesTable(Table& index, const std::string& table) {
  // The name is compared without its extension and in upper case, so an entry matches however its
  // path is cased and whatever folder or alias stands before the name.
  const std::string key = Big5UpperCase(StripTableExt(table));
  // An empty name answers false at once, before the index is moved.
  if (key.empty()) return false;
  // The walk leaves the index on the matching row or past the last one. The caller has to save the
  // place and put it back.
  for (index.First(); !index.Eof(); index.Next())
    if (Big5Find(Big5UpperCase(index.FieldByName("FilePath").AsString()), key) != std::string::npos)
      return true;
  return false;
}

}  // namespace

// The old table is closed before the names are cleared, because closing posts a pending row and
// the BeforePost handler still needs that table's tableName_ to decide whether tariff codes are
// checked. From there each test either leaves through the nothing helper, with no table open, or
// lets the entry go one step further.
void TDatabaseFrm::OpenSelectedTable() {
  CloseDataTable();
  tableName_.clear();
  databaseName_.clear();
  description_.clear();
  hasVanId_ = false;
  // Ends the opening with a reason in the strip. An empty reason hides the strip, which is how a
  // row still being typed in stays quiet.
  auto nothing = [this](const std::string& why) {
    ShowStrip(why);
    FieldCLBox->clear();
  };
  if (!index_->Active() || index_->IsEmpty()) return nothing({});
  const std::string filePath = Trim(index_->FieldByName("FilePath").AsString());
  description_ = index_->FieldByName("Description").AsString();
  const HubEntry entry = ParseHubEntry(filePath);
  // A row being inserted has no path yet, so the missing name is told only for rows that are not
  // new.
  if (entry.Table.empty())
    return nothing(index_->State() == DataSetState::Insert ? std::string() : "沒有設定資料表名稱 !"_b5);
  if (const std::string refusal = HubEntryRefusal(entry, Global.Supervisor); !refusal.empty())
    return nothing(refusal);
  bool databaseMissing = false;
  const bool exists = HubEntryTableExists(entry, databaseMissing);
  // A missing database is told separately only for an alias. For a path it falls through to the
  // missing table's message below.
  if (databaseMissing && entry.What == HubEntry::Kind::Alias)
    return nothing("["_b5 + entry.Alias + "] 資料庫不存在 !"_b5);
  if (!exists) {
    if (index_->State() == DataSetState::Insert) return nothing({});
    if (Global.DatabaseMode == 1 || entry.What == HubEntry::Kind::Alias)
      return nothing("[" + entry.Table + "] 資料表不存在 !"_b5);
    // An entry without a folder of its own belongs to the database folder, so the message puts
    // that folder before the file name and shows the full place looked in.
    return nothing("[" + (entry.Folder.empty() ? Global.DatabasePath : entry.Folder) + entry.FileName +
                   "] 檔案不存在 !"_b5);
  }
  databaseName_ = entry.DatabaseName;
  tableName_ = entry.Table;
  hasVanId_ = TableHasVanId(Big5UpperCase(entry.Table));
  data_->SetDatabaseName(databaseName_);
  data_->SetTableName(tableName_);
  // The open mode, the read-only columns and the navigator all follow editable_, so a hub without
  // editing rights also opens the table itself read-only.
  data_->SetOpenMode(editable_ ? OpenMode::Shared : OpenMode::ReadOnly);
  // Users other than the supervisor see only the rows carrying their own VANID. The id is bound as
  // a parameter and not pasted into the text. The filter is set for each table, even when empty,
  // because the same data set object serves one table after another.
  BoundFilter filter;
  if (hasVanId_ && !Global.Supervisor) {
    filter.Text = "([VANID] = :VanId)";
    filter.Params["VanId"] = Variant(Global.VANID);
  }
  SetBoundFilter(*data_, filter);
  try {
    data_->Open();
  } catch (const std::exception&) {
    return nothing("開啟 ["_b5 + tableName_ + "] 資料表時失敗 !"_b5);
  }
  ShowStrip({});
  std::vector<std::string> captions;
  std::vector<std::string> names;
  // The column titles come from the index row's FieldName text. GetFieldCaption gets both the
  // field's name and its position, with the flag telling whether the lines were split into names
  // and captions.
  const std::vector<std::string> lines = SplitTextLines(index_->FieldByName("FieldName").AsString());
  const bool useNames = SplitFieldCaptionList(lines, captions, names);
  std::vector<TMKGridColumn> columns;
  // Signals are held while the list is refilled, so that ticks set here are not taken for the
  // user's choices.
  FieldCLBox->blockSignals(true);
  FieldCLBox->clear();
  for (int i = 0; i < data_->FieldCount(); ++i) {
    const Field& field = data_->Fields(i);
    TMKGridColumn column;
    column.FieldName = field.FieldName();
    column.Title = GetFieldCaption(useNames, field.FieldName(), lines, i, names, captions);
    column.TitleAlignment = Qt::AlignCenter;
    column.EditButton = field.DataType() == FieldKind::Memo || field.FieldName() == "ImageFileName";
    column.ReadOnly = !editable_;
    // The VANID column is hidden from those whose rows are filtered by it, as it would show the
    // same value on every row.
    column.Visible = !(hasVanId_ && !Global.Supervisor && SameName(field.FieldName(), "VANID"));
    auto* item = new QListWidgetItem(QtFromBig5(column.Title), FieldCLBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(column.Visible ? Qt::Checked : Qt::Unchecked);
    // The item is hidden, not left out: FieldCLBoxClick pairs list row i with grid column i, and a
    // missing item would shift every column after it.
    if (!column.Visible) item->setHidden(true);
    columns.push_back(column);
  }
  FieldCLBox->blockSignals(false);
  DBDataMKGrid->SetColumns(columns);
  DBDataMKGrid->SetDataSet(data_.get());
  DBDataDBNavigator->setEnabled(editable_);
  ShowRecordLabel();
  // The panel's visibility must be settled first, since ShowRowImage does nothing while the panel
  // is hidden.
  ImagePanel->setVisible(data_->FindField("ImageFileName") != nullptr);
  ShowRowImage();
}

void TDatabaseFrm::ShowRowImage() {
  // isVisibleTo asks whether the panel would show once the form does, so the picture is also
  // loaded while the form itself is not yet on screen.
  if (!ImagePanel->isVisibleTo(this) || !data_->Active()) return;
  const std::string file =
      data_->IsEmpty() ? std::string() : HubImageFile(data_->FieldByName("ImageFileName").AsString());
  // With no file name or a failed load the picture is emptied, so the previous row's picture does
  // not stay beside this row.
  if (file.empty() || !LoadPictureAltExt(*picture_, file)) *picture_ = QImage();
  FitImage();
}

// Scales from the full picture kept in picture_, not from the pixmap on show, so repeated resizing
// does not wear the image down.
void TDatabaseFrm::FitImage() {
  if (picture_->isNull()) {
    DBaseImage->clear();
    return;
  }
  int width = 0;
  int height = 0;
  FitHubImage(picture_->width(), picture_->height(), ImagePanel->width(), ImagePanel->height(), width,
              height);
  // With no room to draw in, the label keeps what it had until a later resize.
  if (width <= 0 || height <= 0) return;
  DBaseImage->setPixmap(QPixmap::fromImage(picture_->scaled(width, height)));
}

void TDatabaseFrm::DBaseImageDblClick() {
  if (!editable_ || !data_->Active() || !data_->FindField("ImageFileName")) return;
  OpenDialogRequest request;
  request.Title = "選擇圖檔"_b5;
  request.Filter = "圖形檔 [*.JPG;*.BMP;*.TIF]|*.JPG;*.JPEG;*.BMP;*.TIF;*.TIFF"_b5;
  request.InitialFolder = Global.UserImagePath;
  request.FileMustExist = true;
  const std::string chosen = ShowOpenDialog(request).Path;
  QImage loaded;
  // The file is loaded into a local image first. A cancelled dialog or an unreadable picture
  // leaves both the row and the shown image as they were.
  if (chosen.empty() || !LocalFileExists(chosen) || !LoadPictureAltExt(loaded, chosen)) return;
  const std::string value = HubImageFieldValue(chosen);
  // The value to be stored is checked against the field's size before the row is put into edit, so
  // a refused name leaves no half-started edit.
  const std::string refusal = HubImageNameRefusal(value, data_->FieldByName("ImageFileName").Size());
  if (!refusal.empty()) {
    ShowMessageBox(refusal, mtWarning, mbOK);
    return;
  }
  // The field is written before picture_ is replaced, so a row that cannot be edited keeps its old
  // picture. Nothing is posted here; the row is saved by a later post.
  try {
    StartDataEdit();
    data_->FieldByName("ImageFileName").SetAsString(value);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  *picture_ = loaded;
  FitImage();
  DBDataMKGrid->DataChanged();
}

bool TDatabaseFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBIndexDBGrid && event->type() == QEvent::Resize) FitIndexColumns();
  if (watched == ImagePanel || watched == DBaseImage) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      DBaseImageDblClick();
      // The double click is used up here, while resize events go on to the dialog's own handling.
      return true;
    }
    // Only the panel's resize counts, because FitImage measures the panel and not the label inside
    // it.
    if (watched == ImagePanel && event->type() == QEvent::Resize) FitImage();
  }
  return QDialog::eventFilter(watched, event);
}

// Looking for the two firm tables walks the index, and each move would fire AfterScroll and open a
// table. So autoOpen_ is off until the cursor is back on its row, and the grid's updates are held
// meanwhile.
void TDatabaseFrm::UpdateFirmButtons() {
  if (!index_->Active()) return;
  const Bookmark place = index_->GetBookmark();
  const bool wasAuto = autoOpen_;
  autoOpen_ = false;
  index_->DisableControls();
  TWCOBtn->setVisible(IndexNamesTable(*index_, Global.TWCOFileName));
  UNCOBtn->setVisible(IndexNamesTable(*index_, Global.UNCOFileName));
  if (index_->BookmarkValid(place)) index_->GotoBookmark(place);
  index_->EnableControls();
  // The former value is put back, not simply true, so a caller that had opening switched off keeps
  // it off.
  autoOpen_ = wasAuto;
}

void TDatabaseFrm::RefreshDataView() {
  if (!data_->Active()) return;
  try {
    data_->Refresh();
  } catch (const DbError&) {
    // The table shows what it had; the next opening reads it afresh.
  }
  DBDataMKGrid->DataChanged();
}

// Refreshing and searching run with autoOpen_ off, so the rows passed on the way open nothing and
// the one call at the end opens the table found.
void TDatabaseFrm::SelectIndexEntry(const std::string& filePath) {
  autoOpen_ = false;
  index_->Refresh();
  for (index_->First(); !index_->Eof(); index_->Next())
    if (Big5UpperCase(index_->FieldByName("FilePath").AsString()) == Big5UpperCase(filePath)) break;
  // Reaching the end means no entry has this path; the first row is then selected instead.
  if (index_->Eof()) index_->First();
  autoOpen_ = true;
  DBIndexDBGrid->DataChanged();
  EmptyIndexLabel->setVisible(index_->IsEmpty());
  OpenSelectedTable();
}

void TDatabaseFrm::OpenFSBtnClick() {
  FieldPanel->show();
  OpenFSBtn->hide();
  CloseFSBtn->show();
}

void TDatabaseFrm::CloseFSBtnClick() {
  FieldPanel->hide();
  CloseFSBtn->hide();
  OpenFSBtn->show();
}

// Works on a copy of the grid's columns: each tick is copied to the column at the same position,
// then the whole set is handed back. The shorter of the two lists sets the limit.
void TDatabaseFrm::FieldCLBoxClick() {
  std::vector<TMKGridColumn> columns = DBDataMKGrid->Columns();
  for (int i = 0; i < FieldCLBox->count() && i < static_cast<int>(columns.size()); ++i)
    columns[static_cast<std::size_t>(i)].Visible = FieldCLBox->item(i)->checkState() == Qt::Checked;
  // The current row is remembered across the change of columns and returned to if its bookmark
  // still holds.
  const Bookmark place = data_->Active() ? data_->GetBookmark() : Bookmark();
  DBDataMKGrid->SetColumns(columns);
  if (data_->Active() && data_->BookmarkValid(place)) data_->GotoBookmark(place);
  DBDataMKGrid->DataChanged();
}

}  // namespace vyr
