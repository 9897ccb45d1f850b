#include "filemgr/ui/FileManagerBodyFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/flat/replies/StatusQueries.h"
#include "filemgr/FileMgrEllipses.h"
#include "filemgr/ui/FileMgrCellDelegate.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The range and text edits of the filter groups: page 0 is the row always
// shown, pages 1 to 6 the filter groups in the file manager's order.
struct BodyFilterEdit {
  const char* Name;
  const char* Label;
  int MaxLength;
  std::string FileMgrFilterInput::*Value;
  int Page;
};
using BodyFilterIn = FileMgrFilterInput;
const BodyFilterEdit kBodyFilterEdits[] = {
    {"AppDateFromEdit", "報關日期", 10, &BodyFilterIn::AppDateFrom, 0},
    {"AppDateToEdit", "至", 10, &BodyFilterIn::AppDateTo, 0},
    {"AppNoFromEdit", "報單號碼", 14, &BodyFilterIn::AppNoFrom, 0},
    {"AppNoToEdit", "至", 14, &BodyFilterIn::AppNoTo, 0},
    {"MAWBNoFromEdit", nullptr, 20, &BodyFilterIn::MAWBNoFrom, 0},
    {"MAWBNoToEdit", nullptr, 20, &BodyFilterIn::MAWBNoTo, 0},
    {"CreateDateFromEdit", "接單日期", 10, &BodyFilterIn::CreateDateFrom, 1},
    {"CreateDateToEdit", "至", 10, &BodyFilterIn::CreateDateTo, 1},
    {"SendDateFromEdit", "傳輸日期", 10, &BodyFilterIn::SendDateFrom, 2},
    {"SendDateToEdit", "至", 10, &BodyFilterIn::SendDateTo, 2},
    {"IEDateFromEdit", "放行日期", 10, &BodyFilterIn::IEDateFrom, 3},
    {"IEDateToEdit", "至", 10, &BodyFilterIn::IEDateTo, 3},
    {"FileFromEdit", "檔案名稱", 30, &BodyFilterIn::FileFrom, 4},
    {"FileToEdit", "至", 30, &BodyFilterIn::FileTo, 4},
    {"InvoiceFromEdit", "發票號碼", 20, &BodyFilterIn::InvoiceFrom, 4},
    {"InvoiceToEdit", "至", 20, &BodyFilterIn::InvoiceTo, 4},
    {"BrokerBoxEdit", "報關行箱號", 4, &BodyFilterIn::BrokerBox, 5},
    {"BrokerIDEdit", "專責人員", 5, &BodyFilterIn::BrokerID, 5},
    {"OrderNoFromEdit", "帳單號碼", 12, &BodyFilterIn::OrderNoFrom, 5},
    {"OrderNoToEdit", "至", 12, &BodyFilterIn::OrderNoTo, 5},
    {"ExtraFilterEdit", "篩選欄位", 0, &BodyFilterIn::ExtraFilterText, 6},
    {"CustomNoFromEdit", "客戶編號", 15, &BodyFilterIn::CustomNoFrom, 6},
    {"CustomNoToEdit", "至", 15, &BodyFilterIn::CustomNoTo, 6},
};

// The file manager's designed columns; only the manifest number keeps its
// status button here.
FileMgrGridColumns DesignedBodyColumns() {
  FileMgrGridColumns columns = DefaultFileMgrColumns();
  ApplyFileMgrColumnSwitches(columns, true);
  for (FileMgrGridColumn& column : columns)
    if (column.FieldName == "AppNo" || column.FieldName == "Registration" || column.FieldName == "SONo")
      column.EllipsisButton = false;
  return columns;
}

}  // namespace

TFileManagerBodyFrm::TFileManagerBodyFrm(QWidget* owner)
    : QDialog(owner), list_(std::make_unique<Query>(MainDatabaseName())) {
  setObjectName("TFileManagerBodyFrm");
  auto* layout = new QVBoxLayout(this);
  BuildFilterPanels(layout);
  ExtraPanel = new QVBoxLayout;
  layout->addLayout(ExtraPanel);
  FileManagerDBGrid = new TMKGrid(this);
  FileManagerDBGrid->setObjectName("FileManagerDBGrid");
  FileManagerDBGrid->MultiSelect = true;
  FileManagerDBGrid->setItemDelegate(new FileMgrCellDelegate(FileManagerDBGrid, *list_));
  FileManagerDBGrid->OnEditButtonClick = [this](int column) { FileManagerDBGridEditButtonClick(column); };
  // The file manager's columns in the user's own layout of these windows.
  columns_ = DesignedBodyColumns();
  layoutPath_ = LoadGridColumns(columns_, Global.IEType, "FileMgrA.FLE", "FileMgr1.FLE");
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
  resize(900, 560);
  // The filter values the user left in the last file-list window.
  RestoreFileMgrFilters(*this);
}

TFileManagerBodyFrm::~TFileManagerBodyFrm() {
  // The widths are read off the grid while it still shows the list.
  if (shown_ && !layoutPath_.empty()) {
    TakeShownColumnWidths(*FileManagerDBGrid, columns_);
    SaveGridColumns(columns_, layoutPath_, "FileMgrA.FLE");
  }
  FileManagerDBGrid->SetDataSet(nullptr);
  SaveFileMgrFilters(*this);
}

void TFileManagerBodyFrm::BuildFilterPanels(QVBoxLayout* layout) {
  const auto box = [this](const char* name, const char* caption) {
    auto* check = new QCheckBox(Caption(caption), this);
    check->setObjectName(name);
    connect(check, &QCheckBox::toggled, this, [this] { OpenFileMgrQuery(); });
    return check;
  };
  const auto edit = [this](QWidget* parent, QHBoxLayout* row, const BodyFilterEdit& spec) {
    if (spec.Label) row->addWidget(new QLabel(Caption(spec.Label), parent));
    auto* line = new QLineEdit(parent);
    line->setObjectName(spec.Name);
    if (spec.MaxLength > 0) line->setMaxLength(spec.MaxLength);
    // Only a changed text lists again.
    connect(line, &QLineEdit::editingFinished, this, [this, line] {
      if (line->isModified()) OpenFileMgrQuery();
      line->setModified(false);
    });
    row->addWidget(line);
    return line;
  };
  auto* top = new QHBoxLayout;
  OnlyOKDateCBox = box("OnlyOKDateCBox", "已結");
  NotOKDateCBox = box("NotOKDateCBox", "未結");
  SendEDICBox = box("SendEDICBox", "已報");
  UnsendEDICBox = box("UnsendEDICBox", "未報");
  EDIReleaseCBox = box("EDIReleaseCBox", "已放");
  EDIUnreleaseCBox = box("EDIUnreleaseCBox", "未放");
  for (QCheckBox* check :
       {OnlyOKDateCBox, NotOKDateCBox, SendEDICBox, UnsendEDICBox, EDIReleaseCBox, EDIUnreleaseCBox})
    top->addWidget(check);
  FilterPanels = new QStackedWidget(this);
  FilterPanels->setObjectName("FilterPanels");
  std::array<QHBoxLayout*, 7> rows{};
  rows[0] = top;
  for (std::size_t page = 1; page < rows.size(); ++page) {
    auto* panel = new QWidget(FilterPanels);
    rows[page] = new QHBoxLayout(panel);
    rows[page]->setContentsMargins(0, 0, 0, 0);
    FilterPanels->addWidget(panel);
  }
  static const char* const kPanelNames[] = {"CreateDatePanel", "SendDatePanel",     "IEDatePanel",
                                            "FileFilterPanel", "BrokerFilterPanel", "ExtraFilterPanel"};
  for (int page = 0; page < FilterPanels->count(); ++page)
    FilterPanels->widget(page)->setObjectName(kPanelNames[page]);
  for (const BodyFilterEdit& spec : kBodyFilterEdits) {
    QWidget* parent = spec.Page == 0 ? static_cast<QWidget*>(this) : FilterPanels->widget(spec.Page - 1);
    QLineEdit* line = edit(parent, rows[static_cast<std::size_t>(spec.Page)], spec);
    const bool bills = Global.AirMode && (Global.FileMgrHas.MAWBNo || Global.FileMgrHas.HAWBNo);
    if (spec.Value == &FileMgrFilterInput::MAWBNoFrom || spec.Value == &FileMgrFilterInput::MAWBNoTo)
      line->setVisible(bills);
  }
  for (std::size_t page = 1; page < rows.size(); ++page) rows[page]->addStretch();
  auto* next = new QToolButton(this);
  next->setObjectName("SwitchSBtn");
  next->setText(">");
  next->setToolTip(Caption("切換篩選條件"));
  connect(next, &QToolButton::clicked, this, [this] { SwitchFilterPanel(); });
  top->addWidget(FilterPanels, 1);
  top->addWidget(next);
  layout->addLayout(top);
  FileFromEdit = findChild<QLineEdit*>("FileFromEdit");
  FileToEdit = findChild<QLineEdit*>("FileToEdit");
  AppDateFromEdit = findChild<QLineEdit*>("AppDateFromEdit");
  AppDateToEdit = findChild<QLineEdit*>("AppDateToEdit");
  FilterPanels->setCurrentIndex(filterPanelMode_ - 1);
}

void TFileManagerBodyFrm::SwitchFilterPanel() {
  filterPanelMode_ = NextFilterPanelMode(filterPanelMode_);
  FilterPanels->setCurrentIndex(filterPanelMode_ - 1);
}

void TFileManagerBodyFrm::CopyExtraFilterFrom(const TFileMgrQueryFrm& form) {
  input_ = form.FilterInput();
  const std::pair<QCheckBox*, bool> boxes[] = {
      {OnlyOKDateCBox, input_.OnlyOKDate}, {NotOKDateCBox, input_.NotOKDate},
      {SendEDICBox, input_.SendEDI},       {UnsendEDICBox, input_.UnsendEDI},
      {EDIReleaseCBox, input_.EDIRelease}, {EDIUnreleaseCBox, input_.EDIUnrelease}};
  for (const auto& [check, on] : boxes) {
    const QSignalBlocker quiet(check);
    check->setChecked(on);
  }
  for (const BodyFilterEdit& spec : kBodyFilterEdits)
    findChild<QLineEdit*>(spec.Name)->setText(QtFromBig5(input_.*spec.Value));
  filterPanelMode_ = form.FilterPanelMode() >= 1 && form.FilterPanelMode() <= 6 ? form.FilterPanelMode() : 1;
  FilterPanels->setCurrentIndex(filterPanelMode_ - 1);
}

FileMgrFilterInput TFileManagerBodyFrm::FilterInput() const {
  // The combos and the free-search column come from the file manager.
  FileMgrFilterInput input = input_;
  input.OnlyOKDate = OnlyOKDateCBox->isChecked();
  input.NotOKDate = NotOKDateCBox->isChecked();
  input.SendEDI = SendEDICBox->isChecked();
  input.UnsendEDI = UnsendEDICBox->isChecked();
  input.EDIRelease = EDIReleaseCBox->isChecked();
  input.EDIUnrelease = EDIUnreleaseCBox->isChecked();
  for (const BodyFilterEdit& spec : kBodyFilterEdits)
    input.*spec.Value = Big5FromQt(findChild<QLineEdit*>(spec.Name)->text().trimmed());
  return input;
}

void TFileManagerBodyFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  OpenFileMgrQuery();
}

void TFileManagerBodyFrm::ShowRowCount(int count, bool store) {
  CountPanel->setText(Caption("共 ") + QString::number(count) + Caption(" 筆"));
  if (store) rowCount_ = count;
}

void TFileManagerBodyFrm::OpenFileMgrQuery() {
  if (!shown_) return;
  const FileMgrFilterInput input = FilterInput();
  FileManagerDBGrid->SetDataSet(nullptr);
  try {
    list_->Close();
    const FileMgrFilter filter = BuildFileMgrFilter(input, true);
    list_->SetSQL(filter.Sql() + "\r\nOrder By `FileName`, `FilePath`");
    for (const auto& [name, value] : filter.Params) list_->ParamByName(name).SetValue(value);
    list_->Open();
  } catch (const DbError& error) {
    ShowMessageBox("開啟 FileMgr 時發生錯誤(MgrBody-3) !"_b5 + "\r\n\r\n" + error.what(), mtError, mbOK);
    return;
  }
  FileManagerDBGrid->SetDataSet(list_.get());
  if (!columnsShown_) ShowGridColumns();
  ShowRowCount(CountFileMgrRows(input), true);
  FileManagerQueryAfterOpen();
}

void TFileManagerBodyFrm::ShowGridColumns() {
  columnsShown_ = true;
  FileManagerDBGrid->SetColumns(ShownFileMgrColumns(columns_, *list_, true));
}

void TFileManagerBodyFrm::HideFieldMenuItemClick() {
  if (HideSelectedFileMgrColumn(*FileManagerDBGrid, columns_)) ShowGridColumns();
}

void TFileManagerBodyFrm::RestoreDefaultShowSEQClick() {
  columns_ = DesignedBodyColumns();
  ApplyFileMgrColumnTitles(columns_, Global.IEType);
  ShowGridColumns();
}

void TFileManagerBodyFrm::FileManagerDBGridEditButtonClick(int dataColumn) {
  const auto& shown = FileManagerDBGrid->Columns();
  if (dataColumn < 0 || dataColumn >= static_cast<int>(shown.size()) || !list_->Active() || list_->IsEmpty())
    return;
  const Field* ieType = list_->FindField("IEType");
  const FileMgrEllipsis action = FileMgrEllipsisOf(shown[static_cast<std::size_t>(dataColumn)].FieldName,
                                                   ieType ? ieType->AsString() : "");
  if (action != FileMgrEllipsis::DeclarationStatus && action != FileMgrEllipsis::ExportDeclarationStatus)
    return;
  FileMgrRowKey key;
  if (!CurrentFileMgrRowKey(*list_, key)) return;
  // The list is read-only: the answer goes into the registry row itself.
  bool changed = false;
  FileManagerDBGrid->setEnabled(false);
  try {
    Query row(MainDatabaseName());
    row.SetSQL("Select * From `" + FileMgrListTable() +
               "` Where (`FilePath` = :p) and (`FileName` = :n) and (`OPName` = :o)");
    row.ParamByName("p").SetAsString(key.Folder);
    row.ParamByName("n").SetAsString(key.Name);
    row.ParamByName("o").SetAsString(key.Operator);
    row.SetRequestLive(true);
    row.Open();
    if (!row.IsEmpty())
      changed = action == FileMgrEllipsis::ExportDeclarationStatus ? QueryExportDeclarationStatus(row)
                                                                   : QueryDeclarationStatus(row);
  } catch (const DbError& failure) {
    ShowMessageBox(failure.what(), mtError, mbOK);
  }
  FileManagerDBGrid->setEnabled(true);
  if (!changed) return;
  OpenFileMgrQuery();
  if (list_->Active())
    list_->Locate("FilePath;FileName;OPName",
                  {Variant(key.Folder), Variant(key.Name), Variant(key.Operator)});
  FileManagerDBGrid->DataChanged();
}

std::vector<FileMgrRowKey> TFileManagerBodyFrm::SelectedKeys() {
  std::vector<FileMgrRowKey> keys;
  if (!list_->Active()) return keys;
  const std::string back = list_->IsEmpty() ? std::string() : list_->GetBookmark();
  for (const std::string& mark : FileManagerDBGrid->SelectedRows()) {
    if (!list_->BookmarkValid(mark)) continue;
    list_->GotoBookmark(mark);
    FileMgrRowKey key;
    if (CurrentFileMgrRowKey(*list_, key)) keys.push_back(key);
  }
  if (!back.empty()) list_->GotoBookmark(back);
  return keys;
}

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

void TFileManagerBodyFrm::SelectOpenDataFile() {
  FileManagerDBGrid->ClearSelectedRows();
  if (!list_->Active() || Global.OpenDataName.empty()) return;
  const std::string name = RemoveDBDExt(Global.OpenDataName);
  if (list_->Locate("FilePath;FileName", {Variant(Global.OpenDataFolder), Variant(name)}))
    FileManagerDBGrid->SelectCurrentRow();
}

}  // namespace vyr
