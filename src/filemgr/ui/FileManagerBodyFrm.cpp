/*
 * Shows the file registry as a filtered, sortable grid in a dialog from which rows can be picked.
 * A filter change, a title click or the first show ends in OpenFileMgrQuery, which counts the
 * matching rows, opens list_ with the same filter and then hands it to the grid. The grid reads
 * straight from list_, so it is detached before the query is closed or reopened. The columns live
 * apart from the data in columns_, which is loaded from the user's layout, changed by the hide and
 * restore commands and written back by the destructor. Nothing is queried before the first show.
 */
#include "filemgr/ui/FileManagerBodyFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/TableRoutines.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/RowTools.h"
#include "common/search/SearchResults.h"
#include "edi/flat/replies/StatusQueries.h"
#include "filemgr/EDIStatusRefresh.h"
#include "filemgr/FileMgrEllipses.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/RegistryRecord.h"
#include "filemgr/ui/FileMgrCellDelegate.h"
#include "filemgr/ui/FileMgrFilterBar.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The file manager's designed columns; only the manifest number keeps its
// status button here.
FileMgrGridColumns DesignedBodyColumns() {
  FileMgrGridColumns columns = DefaultFileMgrColumns();
  ApplyFileMgrColumnSwitches(columns, true);
  // This loop runs last, so whatever the defaults and the switches set, these three columns end
  // without a button.
  for (FileMgrGridColumn& column : columns)
    if (column.FieldName == "AppNo" || column.FieldName == "Registration" || column.FieldName == "SONo")
      column.EllipsisButton = false;
  return columns;
}

}  // namespace

// list_ is built from *listDatabase_, so listDatabase_ has to be declared before list_ in the
// class. The list is not opened here: shown_ is still false, and a requery set off by filling in
// the filters returns at once.
TFileManagerBodyFrm::TFileManagerBodyFrm(QWidget* owner, StartFilters start)
    : QDialog(owner), listDatabase_(MainDatabaseName()), list_(std::make_unique<Query>(*listDatabase_)) {
  setObjectName("TFileManagerBodyFrm");
  auto* layout = new QVBoxLayout(this);
  filterBar_ = new TFileMgrFilterBar(this, false);
  filterBar_->OwnRowsOnly = true;
  filterBar_->OnFilterChanged = [this] { OpenFileMgrQuery(); };
  filterBar_->OnListAgain = [this] { OpenFileMgrQuery(); };
  TFileMgrFilterBar& bar = *filterBar_;
  // These members are the bar's own controls under the form's names, not copies, so a value set
  // through either is seen by both.
  OnlyOKDateCBox = bar.OnlyOKDateCBox, NotOKDateCBox = bar.NotOKDateCBox, SendEDICBox = bar.SendEDICBox;
  UnsendEDICBox = bar.UnsendEDICBox, EDIReleaseCBox = bar.EDIReleaseCBox,
  EDIUnreleaseCBox = bar.EDIUnreleaseCBox;
  FileFromEdit = bar.FileFromEdit, FileToEdit = bar.FileToEdit;
  AppDateFromEdit = bar.AppDateFromEdit, AppDateToEdit = bar.AppDateToEdit;
  CustomerCBox = bar.CustomerCBox, OPNameCBox = bar.OPNameCBox, IETypeCBox = bar.IETypeCBox;
  layout->addWidget(filterBar_);
  // Starts empty, and keeps a place between the filter bar and the grid for further controls.
  ExtraPanel = new QVBoxLayout;
  layout->addLayout(ExtraPanel);
  FileManagerDBGrid = new TMKGrid(this);
  FileManagerDBGrid->setObjectName("FileManagerDBGrid");
  FileManagerDBGrid->MultiSelect = true;
  // The cells read as in the file manager: import types by their captions,
  // dates in the display format.
  FileManagerDBGrid->GridModel()->ShownText = [this](int row, const std::string& field, std::string& text) {
    return FileMgrShownText(*list_, row, field, text);
  };
  // The delegate gets the query object once, here. That is why a change of database renames and
  // reopens list_ instead of putting a new Query in its place.
  FileManagerDBGrid->setItemDelegate(new FileMgrCellDelegate(FileManagerDBGrid, *list_));
  FileManagerDBGrid->OnEditButtonClick = [this](int column) { FileManagerDBGridEditButtonClick(column); };
  InstallSortTitleColors(FileManagerDBGrid);
  connect(FileManagerDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    const auto& shown = FileManagerDBGrid->Columns();
    // A click on a header section without a matching column is ignored rather than read past the
    // end of the list.
    if (section >= 0 && section < static_cast<int>(shown.size()))
      SortByTitle(shown[static_cast<std::size_t>(section)].FieldName);
  });
  // The file manager's columns in the user's own layout of these windows.
  columns_ = DesignedBodyColumns();
  // The path is kept for the destructor, which writes the layout back to it; an empty path means
  // nothing is written.
  layoutPath_ = LoadGridColumns(columns_, Global.IEType, "FileMgr1.FLE", "FileMgrA.FLE");
  // With this policy Qt builds the right-click menu from the actions added to the grid, so the two
  // below need no menu of their own.
  FileManagerDBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* hide = new QAction(Caption("隱藏欄位"), FileManagerDBGrid);
  hide->setObjectName("HideFieldMenuItem");
  hide->setShortcut(QKeySequence("Ctrl+H"));
  auto* restore = new QAction(Caption("回復預設的顯示欄位及順序"), FileManagerDBGrid);
  restore->setObjectName("RestoreDefaultShowSEQ");
  FileManagerDBGrid->addAction(hide);
  FileManagerDBGrid->addAction(restore);
  connect(hide, &QAction::triggered, this, [this] { HideFieldMenuItemClick(); });
  connect(restore, &QAction::triggered, this, [this] { RestoreDefaultShowSEQClick(); });
  layout->addWidget(FileManagerDBGrid, 1);
  auto* bottom = new QHBoxLayout;
  CountPanel = new QLabel(this);
  CountPanel->setObjectName("CountPanel");
  SelectAllBtn = CaptionButton(this, "SelectAllBtn", "全選", false);
  OKSBtn = CaptionButton(this, "OKSBtn", "確 定(&O)", false);
  CancelSBtn = CaptionButton(this, "CancelSBtn", "離 開(&X)", false);
  bottom->addWidget(CountPanel, 1);
  bottom->addWidget(SelectAllBtn);
  bottom->addWidget(OKSBtn);
  bottom->addWidget(CancelSBtn);
  layout->addLayout(bottom);
  connect(SelectAllBtn, &QPushButton::clicked, this, [this] { FileManagerDBGrid->SelectAllRows(); });
  connect(OKSBtn, &QPushButton::clicked, this, [this] { OKSBtnClick(); });
  connect(CancelSBtn, &QPushButton::clicked, this, [this] { reject(); });
  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  helpKey->setObjectName("HelpKey");
  connect(helpKey, &QShortcut::activated, this, [this] {
    // A topic of zero or less means the window has no help page, and F1 does nothing.
    if (HelpTopic > 0) ShowHelpPage(HelpTopic);
  });
  resize(900, 560);
  // The filter values the user left in the last file-list window; before
  // the first, or for a window that starts afresh, the default date ranges
  // of the settings.
  if (start == StartFilters::Kept && RememberedFileMgrFilters().Saved)
    RestoreFileMgrFilters(*this);
  else
    bar.ShowInitialDateRanges();
}

// The layout is stored only if the window was shown, HideMissingFileMgrColumns dropped nothing and
// a layout path is known.
TFileManagerBodyFrm::~TFileManagerBodyFrm() {
  // The widths are read off the grid while it still shows the list.
  if (shown_ && saveLayout_ && !layoutPath_.empty()) {
    TakeShownColumnWidths(*FileManagerDBGrid, columns_);
    SaveGridColumns(columns_, layoutPath_, "FileMgr1.FLE");
  }
  // Members are destroyed before the QWidget base deletes the child widgets, so the grid outlives
  // list_ and has to let go of it here.
  FileManagerDBGrid->SetDataSet(nullptr);
  // Done while the filter controls still exist; the next window opened with StartFilters::Kept
  // starts from these values.
  SaveFileMgrFilters(*this);
  filterBar_->Detach();
}

void TFileManagerBodyFrm::SwitchFilterPanel() { filterBar_->SwitchFilterPanel(); }

int TFileManagerBodyFrm::FilterPanelMode() const { return filterBar_->FilterPanelMode(); }

void TFileManagerBodyFrm::CopyExtraFilterFrom(const TFileMgrQueryFrm& form) {
  filterBar_->CopyFrom(*form.FilterBar());
}

FileMgrFilterInput TFileManagerBodyFrm::FilterInput() const { return filterBar_->FilterInput(); }

// Qt sends this event each time the window is shown again, but the list is opened at the first one
// only.
void TFileManagerBodyFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  // Set before the sort below, because OpenFileMgrQuery returns at once while shown_ is false.
  shown_ = true;
  SortFileList(Global.Settings.Text("GlobalSortFName"), false);
}

// The field is not passed on to OpenFileMgrQuery, which orders by the GlobalSortFName setting, so
// the title is marked before the list is opened. The first show passes toggle as false, a title
// click as true.
void TFileManagerBodyFrm::SortFileList(const std::string& field, bool toggle) {
  MarkSortColumnTitle(field, toggle);
  FileManagerDBGrid->horizontalHeader()->viewport()->update();
  FileManagerDBGrid->ClearSelectedRows();
  OpenFileMgrQuery();
  // Without this setting, or when the open failed or found nothing, the sort ends with no row
  // selected by it.
  if (!Global.Settings.On("FirstAfterFMSort") || !list_->Active() || list_->IsEmpty()) return;
  list_->First();
  FileManagerDBGrid->DataChanged();
  FileManagerDBGrid->SelectCurrentRow();
}

void TFileManagerBodyFrm::SortByTitle(const std::string& field) {
  SortFileList(field, true);
  if (Global.Settings.On("AutoFilterByField")) filterBar_->ChooseExtraFilterField(field);
}

// With store false only the panel's text changes and rowCount_ keeps the size of the last list.
void TFileManagerBodyFrm::ShowRowCount(int count, bool store) {
  CountPanel->setText(Caption("共 ") + QString::number(count) + Caption(" 筆"));
  if (store) rowCount_ = count;
}

namespace {

// The first optional registry column the switches count on that the table
// lacks; "找不到 … 欄位名稱 !" names it. Empty when all are there.
std::string MissingRegistryColumn(const std::string& table) {
  // A missing table gives the same empty answer as a complete one, so ReportCountFailure can go on
  // to report the table itself.
  if (!DbTableExists(table)) return {};
  const FileMgrColumnFlags& has = Global.FileMgrHas;
  const std::pair<bool, const char*> optional[] = {{has.InvoiceNo, "InvoiceNo"},
                                                   {has.Consignee, "Consignee"},
                                                   {has.Country, "Country"},
                                                   {has.Origin, "Origin"},
                                                   {has.Port, "Port"},
                                                   {has.OrderNo, "OrderNo"},
                                                   {has.Shipper, "Shipper"},
                                                   {has.CustomNo, "CustomNo"},
                                                   {has.MAWBNo, "MAWBNo"},
                                                   {has.HAWBNo, "HAWBNo"},
                                                   {has.SONo, "SONo"},
                                                   {has.Registration, "Registration"},
                                                   {has.ManifestNo, "ManifestNo"},
                                                   {has.SeaAir, "SeaAir"},
                                                   {has.NetWeight, "NetWeight"},
                                                   {has.GrossWeight, "GrossWeight"},
                                                   {has.ContainerNo, "ContainerNo"},
                                                   {has.SendDate, "SendDate"},
                                                   {has.TaxAmount, "TaxAmount"},
                                                   {has.ImportDate, "ImportDate"},
                                                   {has.Status, "Status"},
                                                   {has.FileSize, "FileSize"},
                                                   {has.ItemNo, "ItemNo"},
                                                   {has.PAKGNo, "PAKGNo"}};
  // Stops at the first gap. With InvoiceNo switched off and Consignee and Port both on but absent,
  // only Consignee is named.
  for (const auto& [present, column] : optional)
    if (present && !TableHasField(table, column)) {
      // The message is shown here, so a caller that needs nothing more can ignore the returned
      // name.
      ShowMessageBox("找不到 "_b5 + column + " 欄位名稱 !"_b5, mtError, mbOK);
      return column;
    }
  return {};
}

}  // namespace

// Expects listDatabase_ to be set, which OpenFileMgrQuery checks before it counts. A missing
// column is reported ahead of the once-per-database test, so that message comes back at each
// failed count.
void TFileManagerBodyFrm::ReportCountFailure(const std::string& table, const DbError& error) {
  if (!MissingRegistryColumn(table).empty()) {
    ShowMessageBox("開啟 FileMgr 時發生錯誤(MgrBody-2) !"_b5 + "\r\n\r\n" + error.what(), mtError, mbOK);
    return;
  }
  // The same database is reported once, not at every filter change.
  const std::string where = *listDatabase_ != MainDatabaseName() ? *listDatabase_
                            : Global.DatabaseMode == 2           ? Global.DatabasePath
                                                                 : MainDatabaseName();
  // A count that succeeds in between does not clear the remembered name; SetListDatabase does.
  if (reportedDatabase_ && *reportedDatabase_ == where) return;
  reportedDatabase_ = where;
  std::string text;
  // In mode 2 the text depends on whether the table exists: if it does, its structure is blamed
  // and the database error quoted; if not, just the folder is named.
  if (Global.DatabaseMode != 2)
    text = "開啟 FileMgr 時發生錯誤(MgrBody-1) !"_b5 + "\r\n\r\n" + error.what();
  else if (DbTableExists(table))
    text = "開啟以下資料夾的 FileMgr 時發生錯誤 !\r\n可能是此資料夾內的 FileMgr 和 Server\r\n"_b5 +
           "的 FileMgr 資料庫結構不一致。\r\n("_b5 + error.what() + ")\r\nFileMgr 的資料夾："_b5 + where;
  else
    text = "在以下資料夾找不到 FileMgr 資料庫(MgrBody) !\r\nFileMgr 的資料夾："_b5 + where;
  ShowMessageBox(text, mtError, mbOK);
}

// Without a database the list stays closed and the next OpenFileMgrQuery shows a count of 0. The
// list is not reopened here, so the caller has to ask for that.
void TFileManagerBodyFrm::SetListDatabase(const std::optional<std::string>& database) {
  FileManagerDBGrid->SetDataSet(nullptr);
  list_->Close();
  listDatabase_ = database;
  if (database) list_->SetDatabaseName(*database);
  // A failure in the newly chosen database is reported even if the same one was reported before.
  reportedDatabase_.reset();
}

void TFileManagerBodyFrm::OpenFileMgrQuery() {
  if (!shown_) return;
  if (!listDatabase_) {
    FileManagerDBGrid->SetDataSet(nullptr);
    list_->Close();
    ShowRowCount(0, true);
    return;
  }
  // Read once and used for both queries, so the count and the list answer the same filter even
  // though they are built separately.
  const FileMgrFilterInput input = FilterInput();
  const std::string table = FileMgrListTable();
  // The count comes first: when it fails the list stays closed and the
  // count panel keeps its text.
  int count = 0;
  try {
    Query counting(*listDatabase_);
    BuildFileMgrFilter(input, false).ApplyTo(counting);
    counting.Open();
    count = static_cast<int>(counting.FieldByName("CNT").AsInteger());
  } catch (const DbError& error) {
    FileManagerDBGrid->SetDataSet(nullptr);
    list_->Close();
    ReportCountFailure(table, error);
    return;
  }
  // The grid lets go first, so it cannot read from a query that is being closed. If the open below
  // fails, it stays empty.
  FileManagerDBGrid->SetDataSet(nullptr);
  try {
    list_->Close();
    const FileMgrFilter filter = BuildFileMgrFilter(input, true);
    // The order line has to be appended to the filter's text, so the SQL and the parameters are
    // set by hand here instead of through ApplyTo as for the count.
    list_->SetSQL(filter.Sql() + FileMgrOrderLine(Global.Settings.Text("GlobalSortFName")));
    for (const auto& [name, value] : filter.Params) list_->ParamByName(name).SetValue(value);
    list_->Open();
  } catch (const DbError& error) {
    // Called for its message alone; the general error follows whether or not a column is missing.
    MissingRegistryColumn(table);
    ShowMessageBox("開啟 FileMgr 時發生錯誤(MgrBody-3) !"_b5 + "\r\n\r\n" + error.what(), mtError, mbOK);
    return;
  }
  FileManagerDBGrid->SetDataSet(list_.get());
  // The columns wait for the first successful open because they are worked out from the open list
  // as well as from columns_.
  if (!columnsShown_) ShowGridColumns();
  ShowRowCount(count, true);
  // Runs last, with the grid attached and the count stored; the failure paths above return before
  // it.
  FileManagerQueryAfterOpen();
}

void TFileManagerBodyFrm::ShowGridColumns() {
  // From here on a requery leaves the grid's columns alone; hiding, restoring or dropping columns
  // calls this method directly.
  columnsShown_ = true;
  FileManagerDBGrid->SetColumns(ShownFileMgrColumns(columns_, *list_, true));
}

// Fits the columns to a registry that lacks some optional fields by opening its table and looking
// each field up in the result.
void TFileManagerBodyFrm::HideMissingFileMgrColumns(const std::string& database) {
  // The second name is a display column that depends on the field and goes with it: without
  // Status, StatusStr is dropped too. Null means there is none.
  static const std::pair<const char*, const char*> kOptional[] = {
      {"InvoiceNo", nullptr},  {"Consignee", nullptr},    {"Country", nullptr},
      {"Origin", nullptr},     {"Port", nullptr},         {"OrderNo", nullptr},
      {"Shipper", nullptr},    {"CustomNo", nullptr},     {"MAWBNo", nullptr},
      {"HAWBNo", nullptr},     {"SeaAir", nullptr},       {"Status", "StatusStr"},
      {"NetWeight", nullptr},  {"GrossWeight", nullptr},  {"ContainerNo", nullptr},
      {"SONo", nullptr},       {"Registration", nullptr}, {"ManifestNo", nullptr},
      {"SendDate", nullptr},   {"EDIPrinted", nullptr},   {"TaxAmount", nullptr},
      {"ImportDate", nullptr}, {"F10Value", nullptr},     {"FileSize", "FileSizeStr"},
      {"ItemNo", "ItemNoStr"}};
  Query probe(database);
  try {
    // Only the field list of the result matters, so the condition asks for a folder name that is
    // not expected to match.
    probe.SetSQL("Select * From `FileMgr` Where (`FilePath` = :p)");
    probe.ParamByName("p").SetAsString("UnknownPath");
    probe.Open();
  } catch (const DbError&) {
    // If the table cannot be opened, nothing is known about its fields and the columns stay as
    // they are.
    return;
  }
  const auto drop = [this](const std::string& field) {
    std::erase_if(columns_, [&](const FileMgrGridColumn& column) { return column.FieldName == field; });
  };
  for (const auto& [field, display] : kOptional) {
    if (probe.FindField(field)) continue;
    drop(field);
    if (display) drop(display);
    // The user's layout of the full registry is not overwritten by this
    // shorter one.
    saveLayout_ = false;
  }
  // Before the first open there is nothing to redo, since OpenFileMgrQuery will build the grid
  // from the shortened columns_.
  if (columnsShown_) ShowGridColumns();
}

void TFileManagerBodyFrm::HideFieldMenuItemClick() {
  if (HideSelectedFileMgrColumn(*FileManagerDBGrid, columns_)) ShowGridColumns();
}

void TFileManagerBodyFrm::RestoreDefaultShowSEQClick() {
  // The designed columns bypass LoadGridColumns, so the titles for the import/export type are
  // applied separately. The layout file changes only when the window is destroyed.
  columns_ = DesignedBodyColumns();
  ApplyFileMgrColumnTitles(columns_, Global.IEType);
  ShowGridColumns();
}

void TFileManagerBodyFrm::FileManagerDBGridEditButtonClick(int dataColumn) {
  const auto& shown = FileManagerDBGrid->Columns();
  if (dataColumn < 0 || dataColumn >= static_cast<int>(shown.size()) || !list_->Active() || list_->IsEmpty())
    return;
  const Field* ieType = list_->FindField("IEType");
  const std::string& field = shown[static_cast<std::size_t>(dataColumn)].FieldName;
  FileMgrEllipsis action = FileMgrEllipsisOf(field, ieType ? ieType->AsString() : "");
  // Other kinds of button are not served in this window, so a click on them ends here.
  if (action != FileMgrEllipsis::DeclarationStatus && action != FileMgrEllipsis::ExportDeclarationStatus)
    return;
  // These lists query the registration, SO and manifest numbers by their own
  // number whatever the row's import/export type.
  if (field == "Registration" || field == "SONo" || field == "ManifestNo")
    action = FileMgrEllipsis::ExportDeclarationStatus;
  // The key is copied out of the list because the list is reopened further down, and it is then
  // used to find the row again.
  FileMgrRowKey key;
  if (!CurrentFileMgrRowKey(*list_, key)) return;
  // The list is read-only: the answer goes into the registry row itself.
  bool changed = false;
  // Keeps a second click from starting another query on the row while this one runs. Every path
  // past this point that returns normally reaches the line that enables the grid again.
  FileManagerDBGrid->setEnabled(false);
  try {
    Query row(listDatabase_.value_or(MainDatabaseName()));
    // Folder, name and operator together pick the row, as the same file name can be listed under
    // more than one operator.
    row.SetSQL("Select * From `" + FileMgrListTable() +
               "` Where (`FilePath` = :p) and (`FileName` = :n) and (`OPName` = :o)");
    row.ParamByName("p").SetAsString(key.Folder);
    row.ParamByName("n").SetAsString(key.Name);
    row.ParamByName("o").SetAsString(key.Operator);
    // Has to be set before Open, so that the status query can write into the row.
    row.SetRequestLive(true);
    row.Open();
    // If the row has gone since the list was read, changed stays false and the list is not reread.
    if (!row.IsEmpty())
      changed = action == FileMgrEllipsis::ExportDeclarationStatus ? QueryExportDeclarationStatus(row)
                                                                   : QueryDeclarationStatus(row);
    // The declaration's header takes the release as the registry did.
    if (changed)
      StoreReleaseInDataFile(key.Folder, key.Name, row.FieldByName("AppWay").AsString(),
                             row.FieldByName("IEDate").IsNull() ? 0 : row.FieldByName("IEDate").AsDateTime(),
                             "MgrBody.FileManagerDBGridEditButtonClick");
  } catch (const DbError& failure) {
    ShowMessageBox(failure.what(), mtError, mbOK);
  }
  FileManagerDBGrid->setEnabled(true);
  // A failure while storing the release in the data file leaves changed true, because the registry
  // row was already updated, so the list is still reread.
  if (!changed) return;
  OpenFileMgrQuery();
  // The changed row may no longer pass the filter; Locate then finds nothing and the cursor stays
  // where the open left it.
  if (list_->Active())
    list_->Locate("FilePath;FileName;OPName",
                  {Variant(key.Folder), Variant(key.Name), Variant(key.Operator)});
  FileManagerDBGrid->DataChanged();
}

// Walks the list's own cursor over the selected bookmarks and puts it back afterwards, so the
// current row stays the same for the user.
std::vector<FileMgrRowKey> TFileManagerBodyFrm::SelectedKeys() {
  std::vector<FileMgrRowKey> keys;
  if (!list_->Active()) return keys;
  // An empty list has no row to mark, and the empty string then means there is nothing to go back
  // to.
  const std::string back = list_->IsEmpty() ? std::string() : list_->GetBookmark();
  for (const std::string& mark : FileManagerDBGrid->SelectedRows()) {
    // A selected row may have left the list since it was marked; it is skipped, so fewer keys than
    // selected rows can come back.
    if (!list_->BookmarkValid(mark)) continue;
    list_->GotoBookmark(mark);
    FileMgrRowKey key;
    if (CurrentFileMgrRowKey(*list_, key)) keys.push_back(key);
  }
  if (!back.empty()) list_->GotoBookmark(back);
  return keys;
}

// Gives the keys in the order of the list. Unlike SelectedKeys it does not return to the former
// row but leaves the cursor on the first.
std::vector<FileMgrRowKey> TFileManagerBodyFrm::ListedKeys() {
  std::vector<FileMgrRowKey> keys;
  if (!list_->Active()) return keys;
  for (list_->First(); !list_->Eof(); list_->Next()) {
    FileMgrRowKey key;
    if (CurrentFileMgrRowKey(*list_, key)) keys.push_back(key);
  }
  list_->First();
  return keys;
}

// The old selection is cleared even when no data file is open or the open one is not listed, so
// afterwards at most that file's row is selected.
void TFileManagerBodyFrm::SelectOpenDataFile() {
  FileManagerDBGrid->ClearSelectedRows();
  if (!list_->Active() || Global.OpenDataName.empty()) return;
  // The registry is searched by the name without its extension. The operator is not part of the
  // search, so if several operators have the file, one of their rows is taken.
  const std::string name = RemoveDBDExt(Global.OpenDataName);
  if (list_->Locate("FilePath;FileName", {Variant(Global.OpenDataFolder), Variant(name)}))
    FileManagerDBGrid->SelectCurrentRow();
}

}  // namespace vyr
