/*
 * Two dialogs work on the table FileXRep. The first lists the table's columns and hands the chosen
 * one, with a value or a range, to DeleteReportData. The second owns one query behind an editable
 * grid: its first showing builds a filtered query through a filter dialog that is not displayed,
 * and OpenWith carries that query's state into its own, as it does for later filters. A row still
 * in edit is posted before the query is reopened or the dialog closes. Column widths and
 * visibility live in the grid and reach the layout file only on saving.
 */
#include "filemgr/reports/ui/ReportDataFrms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdlib>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "filemgr/FieldCaptions.h"
#include "filemgr/reports/ReportChooser.h"
#include "filemgr/reports/ReportDataDeletion.h"
#include "filemgr/reports/ReportFilter.h"
#include "filemgr/reports/ui/ReportFilterFrm.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"

namespace vyr {

using namespace literals;

namespace {

// Its section Columns holds an entry per field, written by SaveBtnClick and read by
// DefaultColumns: the width, a comma, then 1 for shown or 0 for hidden.
constexpr const char* kLayoutFile = "FileXRep.FLE";

std::string ShownName(const std::string& field) {
  return FindFileMgrFieldCaption(field) ? FileMgrFieldCaptionText(field) : field;
}

// The grid's columns with the widths the user gave them: the header holds
// them, the column list only what was set last. A hidden column keeps its
// width for when it is shown again.
std::vector<TMKGridColumn> ColumnsAsShown(const TMKGrid& grid) {
  std::vector<TMKGridColumn> columns = grid.Columns();
  // Grid section i stands for column i, hidden ones included, so the two are matched by position.
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].Visible && grid.columnWidth(static_cast<int>(i)) > 0)
      columns[i].Width = grid.columnWidth(static_cast<int>(i));
  return columns;
}

}  // namespace

TPFileMgrDeleteFrm::TPFileMgrDeleteFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TPFileMgrDeleteFrm");
  setWindowTitle(Caption("刪除過期的報表資料"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Caption("選擇要篩選的欄位名稱"), this));
  FieldListBox = new QListWidget(this);
  FieldListBox->setObjectName("FieldListBox");
  layout->addWidget(FieldListBox);
  auto* values = new QHBoxLayout;
  values->addWidget(new QLabel(Caption("篩選條件"), this));
  StartEdit = new QLineEdit(this);
  StartEdit->setObjectName("StartEdit");
  ToLB = new QLabel(Caption("至"), this);
  ToLB->setObjectName("ToLB");
  ToEdit = new QLineEdit(this);
  ToEdit->setObjectName("ToEdit");
  values->addWidget(StartEdit);
  values->addWidget(ToLB);
  values->addWidget(ToEdit);
  layout->addLayout(values);
  EditCBox = new QCheckBox(Caption("篩選範圍"), this);
  EditCBox->setObjectName("EditCBox");
  layout->addWidget(EditCBox);
  auto* buttons = new QHBoxLayout;
  ExecuteBtn = CaptionButton(this, "ExecuteBtn", "執 行(&O)");
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開(&X)");
  buttons->addStretch();
  buttons->addWidget(ExecuteBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  PrepareForm(this);
  ToLB->hide();
  ToEdit->hide();
  ExecuteBtn->setEnabled(false);
  connect(FieldListBox, &QListWidget::currentRowChanged, this,
          [this](int row) { ExecuteBtn->setEnabled(row >= 0); });
  connect(EditCBox, &QCheckBox::toggled, this, [this](bool on) {
    ToLB->setVisible(on);
    ToEdit->setVisible(on);
  });
  connect(ExecuteBtn, &QPushButton::clicked, this, [this] { ExecuteBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The list and fields_ are filled together and both skip FilePath, so a list row is also the
  // index into fields_. If the table cannot be described, the error is swallowed and the list
  // stays empty, which leaves the button disabled.
  try {
    for (const FieldDef& def : FindDatabase(MainDatabaseName())->Describe("FileXRep").Fields) {
      if (SameName(def.Name, "FilePath")) continue;
      FieldListBox->addItem(QtFromBig5(ShownName(def.Name)));
      fields_.push_back({def.Name, def.Kind});
    }
  } catch (const DbError&) {
  }
}

void TPFileMgrDeleteFrm::ExecuteBtnClick() {
  const int row = FieldListBox->currentRow();
  if (row < 0 || row >= static_cast<int>(fields_.size())) return;
  ReportDataDeletion deletion;
  deletion.Field = fields_[static_cast<std::size_t>(row)].Name;
  deletion.Kind = fields_[static_cast<std::size_t>(row)].Kind;
  deletion.Caption = Big5FromQt(FieldListBox->item(row)->text());
  deletion.Range = EditCBox->isChecked();
  deletion.From = Big5FromQt(StartEdit->text());
  deletion.To = Big5FromQt(ToEdit->text());
  const ReportDataDeletionResult result = DeleteReportData(deletion);
  if (result.Focus == "From") StartEdit->setFocus();
  if (result.Focus == "To") ToEdit->setFocus();
}

TEditReportDataFrm::TEditReportDataFrm(QWidget* owner)
    : QDialog(owner), query_(std::make_unique<Query>(MainDatabaseName())) {
  setObjectName("TEditReportDataFrm");
  setWindowTitle(Caption("編輯自定報表資料"));
  auto* layout = new QVBoxLayout(this);
  FileXRepDBGrid = new TMKGrid(this);
  FileXRepDBGrid->setObjectName("FileXRepDBGrid");
  FileXRepDBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* hide = new QAction(Caption("隱藏"), FileXRepDBGrid);
  hide->setObjectName("HideFieldMenuItem");
  hide->setShortcut(QKeySequence("Ctrl+H"));
  auto* showAll = new QAction(Caption("顯示所有欄位"), FileXRepDBGrid);
  showAll->setObjectName("ShowAllMenuItem");
  showAll->setShortcut(QKeySequence("Alt+H"));
  FileXRepDBGrid->addAction(hide);
  FileXRepDBGrid->addAction(showAll);
  connect(hide, &QAction::triggered, this, [this] { HideFieldMenuItemClick(); });
  connect(showAll, &QAction::triggered, this, [this] { ShowAllMenuItemClick(); });
  layout->addWidget(FileXRepDBGrid, 1);
  auto* bottom = new QHBoxLayout;
  // Makes a button that runs step on the query, with shared error handling. The place given to
  // ShowDBEngineError is the button's name without its last three letters: DeleteBtn gives
  // FileXRep.Delete.
  const auto navigate = [this, bottom](const char* name, const char* hint, auto step) {
    auto* button = new QPushButton(Caption(hint), this);
    button->setObjectName(name);
    // Without this, Enter pressed in the dialog could set off a button, here even a deletion.
    button->setAutoDefault(false);
    bottom->addWidget(button);
    const std::string place = "FileXRep." + std::string(name).substr(0, std::string(name).size() - 3);
    connect(button, &QPushButton::clicked, this, [this, step, place] {
      try {
        if (query_->Active()) step(*query_);
      } catch (const DbError& error) {
        // The row the database refused stays in edit for the user to mend.
        ShowDBEngineError(place, error);
      }
      FileXRepDBGrid->DataChanged();
      ShowCount();
    });
  };
  navigate("FirstBtn", "第一筆", [](Query& q) { q.First(); });
  navigate("PriorBtn", "上一筆", [](Query& q) { q.Prior(); });
  navigate("NextBtn", "下一筆", [](Query& q) { q.Next(); });
  navigate("LastBtn", "至尾筆", [](Query& q) { q.Last(); });
  navigate("InsertBtn", "增加", [](Query& q) { q.Insert(); });
  navigate("DeleteBtn", "刪除", [](Query& q) { q.Delete(); });
  navigate("PostBtn", "存檔", [](Query& q) {
    if (q.State() != DataSetState::Browse) q.Post();
  });
  navigate("CancelBtn", "取消", [](Query& q) {
    if (q.State() != DataSetState::Browse) q.Cancel();
  });
  CountPanel = new QLabel(this);
  CountPanel->setObjectName("CountPanel");
  bottom->addWidget(CountPanel, 1);
  auto* filter = CaptionButton(this, "FilterBtn", "篩 選(&S)", false);
  auto* save = CaptionButton(this, "SaveBtn", "儲存框架", false);
  auto* refresh = CaptionButton(this, "RefreshBtn", "還原框架", false);
  auto* close = CaptionButton(this, "CloseBtn", "離 開(&X)", false);
  for (QPushButton* button : {filter, save, refresh, close}) bottom->addWidget(button);
  layout->addLayout(bottom);
  connect(filter, &QPushButton::clicked, this, [this] { FilterBtnClick(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(refresh, &QPushButton::clicked, this, [this] { RefreshBtnClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  PrepareForm(this);
  // The editor takes the screen's whole width at 520 pixels high, centred
  // vertically.
  const QScreen* screen = QApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1000, 768);
  setGeometry(area.left(), area.top() + (area.height() - 520) / 2, area.width(), 520);
}

// Members are destroyed before the QDialog base deletes its child widgets, so the grid outlives
// query_ and must let go of it first.
TEditReportDataFrm::~TEditReportDataFrm() { FileXRepDBGrid->SetDataSet(nullptr); }

bool TEditReportDataFrm::PostPending() {
  if (!query_->Active() || query_->State() == DataSetState::Browse) return true;
  try {
    query_->Post();
    return true;
  } catch (const DbError& error) {
    ShowDBEngineError("FileXRep.Post", error);
    return false;
  }
}

// Puts the filter carried by filtered into query_ and reopens that; filtered is read for its
// snapshot and not opened here. If a pending row is refused, the old query and the grid stay as
// they are.
void TEditReportDataFrm::OpenWith(Query& filtered) {
  if (!PostPending()) return;
  // A filter keeps the columns as the user left them; only the opening
  // lays them out from the stored layout.
  std::vector<TMKGridColumn> kept = ColumnsAsShown(*FileXRepDBGrid);
  // The grid is detached before the query closes and attached again after the reopening, so it
  // does not follow the states in between.
  FileXRepDBGrid->SetDataSet(nullptr);
  query_->Close();
  query_->SetRequestLive(true);
  // The order is set after the snapshot, which would otherwise overwrite it. DataSortField ends up
  // inside SQL text, so it must pass IsValidIdentifier; an empty or refused name leaves the
  // snapshot's own order.
  RestoreQuerySnapshot(*query_, TakeQuerySnapshot(filtered));
  // The local database lists the rows in their stored order.
  if (Global.DatabaseMode != 2 && !DataSortField.empty() && IsValidIdentifier(DataSortField))
    SetReportOrder(*query_,
                   "Order By " + BackquoteFieldList(DataSortField) + (DataSortAscending ? " ASC" : " DESC"));
  try {
    query_->Open();
  } catch (const DbError&) {
    // The grid stays empty.
  }
  FileXRepDBGrid->SetDataSet(query_.get());
  if (kept.empty())
    DefaultColumns();
  else
    FileXRepDBGrid->SetColumns(std::move(kept));
  ShowCount();
}

// Lays the columns out in field order: the stored layout changes width and visibility, not the
// sequence. Fields it does not name keep the defaults of TMKGridColumn.
void TEditReportDataFrm::DefaultColumns() {
  if (!query_->Active()) return;
  std::vector<TMKGridColumn> columns;
  for (int i = 0; i < query_->FieldCount(); ++i) {
    TMKGridColumn column;
    column.FieldName = query_->Fields(i).FieldName();
    column.Title = ShownName(column.FieldName);
    columns.push_back(column);
  }
  const IniFile layout(PerUserFilePath(kLayoutFile));
  if (layout.Exists()) {
    for (TMKGridColumn& column : columns) {
      const std::string stored = layout.ReadValue("Columns", column.FieldName);
      if (stored.empty()) continue;
      const std::size_t comma = stored.find(',');
      // atoi stops at the comma: "80,0" gives width 80 and hidden, "80,1" width 80 and shown. An
      // entry without a comma, such as "120", counts as shown.
      column.Width = std::atoi(stored.c_str());
      column.Visible = comma == std::string::npos || stored.substr(comma + 1) != "0";
    }
  }
  FileXRepDBGrid->SetColumns(std::move(columns));
}

void TEditReportDataFrm::ShowCount() {
  CountPanel->setText(Caption("共 ") + QString::number(query_->Active() ? query_->RecordCount() : 0) +
                      Caption(" 筆"));
}

void TEditReportDataFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event can come more than once, so shown_ keeps the rows from being filtered and loaded
  // afresh.
  if (shown_) return;
  shown_ = true;
  Query copy(MainDatabaseName());
  copy.SetSQL("Select * From `FileXRep`");
  {
    // FillFilterRows puts a user report's saved filter into copy and ticks the box for it;
    // AcceptFilter(false) then builds the query from those rows. As the box mirrors the stored
    // state, a saved filter stays saved. If a value fails the check, copy keeps what
    // FillFilterRows left in it.
    TFilterManagerFrm filter(this);
    filter.ReportKind = ReportKind;
    filter.ReportCaption = ReportCaption;
    filter.FilterQuery = &copy;
    filter.OnReportData = true;
    filter.PrintButton()->setText(Caption("確 定 (&O)"));
    filter.FillFilterRows();
    filter.AcceptFilter(false);
  }
  OpenWith(copy);
}

// The dialog works on a copy, so cancelling leaves the query behind the grid untouched. Here its
// own show event fills the rows.
void TEditReportDataFrm::FilterBtnClick() {
  Query copy(MainDatabaseName());
  RestoreQuerySnapshot(copy, TakeQuerySnapshot(*query_));
  TFilterManagerFrm filter(this);
  filter.ReportKind = ReportKind;
  filter.ReportCaption = ReportCaption;
  filter.FilterQuery = &copy;
  filter.OnReportData = true;
  filter.PrintButton()->setText(Caption("確 定 (&O)"));
  if (filter.exec() == QDialog::Accepted) OpenWith(copy);
}

void TEditReportDataFrm::HideFieldMenuItemClick() {
  std::vector<TMKGridColumn> columns = ColumnsAsShown(*FileXRepDBGrid);
  const int current = FileXRepDBGrid->SelectedIndex();
  if (current < 0 || current >= static_cast<int>(columns.size())) return;
  columns[static_cast<std::size_t>(current)].Visible = false;
  // The selection moves to the nearest shown column on the right, else to the nearest on the left.
  // With four columns shown, hiding index 1 selects 2, and hiding index 3 selects 2 as well. When
  // no column is left shown, no selection is set.
  int next = -1;
  for (int i = current + 1; i < static_cast<int>(columns.size()) && next < 0; ++i)
    if (columns[static_cast<std::size_t>(i)].Visible) next = i;
  for (int i = current - 1; i >= 0 && next < 0; --i)
    if (columns[static_cast<std::size_t>(i)].Visible) next = i;
  FileXRepDBGrid->SetColumns(std::move(columns));
  if (next >= 0) FileXRepDBGrid->SetSelectedIndex(next);
}

void TEditReportDataFrm::ShowAllMenuItemClick() {
  std::vector<TMKGridColumn> columns = ColumnsAsShown(*FileXRepDBGrid);
  for (TMKGridColumn& column : columns) column.Visible = true;
  FileXRepDBGrid->SetColumns(std::move(columns));
}

void TEditReportDataFrm::SaveBtnClick() {
  IniFile layout(PerUserFilePath(kLayoutFile));
  // Emptying the section first drops entries for fields the grid no longer has. Hidden columns are
  // written too, so their width survives.
  layout.EraseSection("Columns");
  for (const TMKGridColumn& column : ColumnsAsShown(*FileXRepDBGrid))
    layout.WriteValue("Columns", column.FieldName,
                      std::to_string(column.Width) + "," + (column.Visible ? "1" : "0"));
  layout.Save();
}

// Returns to the plain columns in query order with default widths. The stored layout is neither
// read nor changed, so it applies again at the next opening unless the user saves. A refused
// pending row stops this before anything changes.
void TEditReportDataFrm::RefreshBtnClick() {
  if (!PostPending()) return;
  std::vector<TMKGridColumn> columns;
  for (int i = 0; query_->Active() && i < query_->FieldCount(); ++i) {
    TMKGridColumn column;
    column.FieldName = query_->Fields(i).FieldName();
    column.Title = ShownName(column.FieldName);
    columns.push_back(column);
  }
  query_->Close();
  try {
    query_->Open();
  } catch (const DbError&) {
    // The grid stays empty, as when the editor opened on a failing query.
    columns.clear();
  }
  FileXRepDBGrid->SetColumns(std::move(columns));
  ShowCount();
}

// QDialog's accept and reject both end in done, so the close button and Escape pass through the
// same posting.
void TEditReportDataFrm::done(int result) {
  // Leaving drops a row the database refused, once the user has been told.
  if (!PostPending()) query_->Cancel();
  QDialog::done(result);
}

}  // namespace vyr
