/*
 * Edits the registry rows of a DataSet passed in by the caller, through a grid and two pages of
 * edits that work on the dataset's current row. Moving in the grid or with the navigator calls
 * ShowCurrentRow, which loads the edits; leaving a changed edit calls StoreEdit or StoreToDoList,
 * which puts the dataset into edit state and sets the field without posting it. showing_ and the
 * edits' modified flags keep loaded text from being stored as if it were typed. Commands that
 * change or move the dataset end with DataChanged and ShowCurrentRow, so that grid and pages
 * agree.
 */
#include "filemgr/tools/ui/RowMaintFrm.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/RegistryFilters.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "filemgr/RegistryRecord.h"
#include "filemgr/reports/ui/PrintFileMgrFrm.h"
#include "filemgr/tools/RowMaintenance.h"
#include "filemgr/tools/ui/MoveFileFrm.h"
#include "filemgr/ui/FileMgrCellDelegate.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/BatchStrEditForm.h"

namespace vyr {

using namespace literals;

namespace {

// Columns the registry may lack: their edits are hidden (the first group)
// or disabled (the second) when the listing has no such column.
bool HiddenWhenMissing(const std::string& field) {
  // A missing column that is not named here keeps its edit on the page, greyed by BuildPage.
  for (const char* name : {"InvoiceNo", "Consignee", "Country", "Port", "OrderNo"})
    if (field == name) return true;
  return false;
}

}  // namespace

// rows is held by reference and must outlive the form. chosen is copied, because PrintBtnClick
// needs the marks again long after the constructor.
TEditFileMgrFrm::TEditFileMgrFrm(DataSet& rows, const std::vector<std::string>& chosen, QWidget* owner)
    : QDialog(owner), rows_(rows), chosen_(chosen) {
  setObjectName("TEditFileMgrFrm");
  setWindowTitle(Caption("管理資訊維護"));
  resize(980, 640);
  auto* layout = new QVBoxLayout(this);
  FileBakLabel = new QLabel(Caption("(本次操作是檔案管理員查詢檔的資料)"), this);
  FileBakLabel->setObjectName("FileBakLabel");
  FileBakLabel->setVisible(Global.QueryFileInUse);
  layout->addWidget(FileBakLabel);
  // Air or sea changes just the captions of VCode and Flights; the fields behind them are the
  // same.
  const bool air = Global.AirMode;
  // The first string of a pair must be the dataset's field name, since BuildPage looks it up and
  // StoreEdit writes through it. The second is the caption, and the order is the order on the
  // page.
  Page1Panel = BuildPage("Page1Panel", {{"FilePath", "資料夾"},
                                        {"FileName", "檔案名稱"},
                                        {"OPName", "經辦人"},
                                        {"IEType", "進出口別"},
                                        {"Customer", "客戶簡稱"},
                                        {"CreateDate", "接單日期"},
                                        {"AppType", "報單類別"},
                                        {"AppNo", "報單號碼"},
                                        {"AppDate", "報關日期"},
                                        {"OKDate", "結案日期"},
                                        {"IEDate", "放行/進口日期"},
                                        {"AppWay", "通關方式"},
                                        {"BrokerBox", "報關行箱號"},
                                        {"BrokerID", "報關專責人"},
                                        {"VCode", air ? "航空公司" : "船舶呼號"},
                                        {"Flights", air ? "班次" : "航次"},
                                        {"Times", "傳送次數"},
                                        {"Note", "備註"},
                                        {"Description", "貨品名稱"},
                                        {"Stock", "貯存處所"},
                                        {"TotalQTY", "總件數"},
                                        {"TotalQTYUnit", "總件數單位"},
                                        {"ToDoList", "工作計劃"},
                                        {"OrderNo", "帳單編號"},
                                        {"Country", Global.IEType == "E" ? "目的國家" : "賣方國家"},
                                        {"Port", "Port"},
                                        {"InvoiceNo", "發票號碼"},
                                        {"Consignee", "國外廠商"},
                                        {"Status", "報關狀態"}});
  Page2Panel = BuildPage("Page2Panel", {{"Origin", "產地國家"},
                                        {"Shipper", "進出口商"},
                                        {"CustomNo", "客戶編號"},
                                        {"SeaAir", "海空運別"},
                                        {"MAWBNo", "提單主號"},
                                        {"HAWBNo", "提單分號"},
                                        {"TaxAmount", "稅費合計"},
                                        {"ImportDate", "進口日期"},
                                        {"EDIPrinted", "已列印通關明細表"},
                                        {"NetWeight", "總淨重"},
                                        {"GrossWeight", "總毛重"},
                                        {"ContainerNo", "貨櫃數量"},
                                        {"SONo", "SONo"},
                                        {"Registration", "海關通關號碼"},
                                        {"ManifestNo", "艙單號碼"},
                                        {"SendDate", "傳輸日期"}});
  // edits_ holds the fields the listing really has, so a missing column simply gets no hint.
  for (const auto& [field, edit] : edits_) {
    if (field == "Times") edit->setToolTip(Caption("萬位(簽審次數)百位(匯出資料庫)個位(報關次數)"));
    if (field == "Status")
      edit->setToolTip(
          Caption("DP(報單重號)CC(封包未傳)CS(已傳未回)CT(已有回訊)XX(只有回訊)FS(傳送失敗)FX(憑證錯誤)"));
    if (field == "SeaAir") edit->setToolTip(Caption("S:海運  A:空運"));
    if (field == "EDIPrinted") edit->setToolTip(Caption("T:已印  F:未印"));
  }
  Page2Panel->hide();
  auto* pages = new QHBoxLayout;
  pages->addWidget(Page1Panel, 1);
  pages->addWidget(Page2Panel, 1);
  layout->addLayout(pages);

  FMEditDBGrid = new TMKGrid(this);
  FMEditDBGrid->setObjectName("FMEditDBGrid");
  FMEditDBGrid->MultiSelect = true;
  // The type shows and takes its caption, the dates their display form.
  TMKGridModel* model = FMEditDBGrid->GridModel();
  // These two hooks serve the grid. The page edits read and write the field's own text directly,
  // so the same field may read differently in the two places.
  model->ShownText = [this](int row, const std::string& field, std::string& text) {
    return FileMgrShownText(rows_, row, field, text);
  };
  model->StoreText = [this](Field& field, const std::string& text) {
    return StoreFileMgrCellText(field, text, rows_);
  };
  FMEditDBGrid->SetDataSet(&rows_);
  std::vector<TMKGridColumn> columns = RegistryToolColumns(Global.CanUpdate || Global.Supervisor);
  // Takes off the last entry whatever it is, so RegistryToolColumns has to keep the folder last.
  columns.pop_back();  // the folder stands on the first page
  FMEditDBGrid->SetColumns(columns);
  FMEditDBGrid->setItemDelegate(new FileMgrCellDelegate(FMEditDBGrid, rows_));
  layout->addWidget(FMEditDBGrid, 1);

  std::vector<NavigatorAction> actions;
  // Insert is left out, so the navigator here offers no new rows. The returned list lives until
  // the loop ends, which lets its actions be moved out.
  for (NavigatorAction& action : StandardNavigatorActions(rows_))
    if (std::string(action.Name) != "Insert") actions.push_back(std::move(action));
  QWidget* navigator =
      NavigatorBar(this, "FileManagerNavigator", rows_, FMEditDBGrid, actions, [this] { ShowCurrentRow(); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(navigator);
  Page1Btn = CaptionButton(this, "Page1Btn", "第一頁(&1)", false);
  Page2Btn = CaptionButton(this, "Page2Btn", "第二頁(&2)", false);
  BatchStrEditSBtn = CaptionButton(this, "BatchStrEditSBtn", "...", false);
  BatchStrEditSBtn->setToolTip(Caption("編輯批次列印表單工作計劃表"));
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印 &P", false);
  // The reports run over the listing of the file manager that opened the form.
  PrintBtn->setEnabled(dynamic_cast<TFileMgrQueryFrm*>(owner) != nullptr);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 &X", false);
  bottom->addStretch();
  for (QPushButton* button : {Page1Btn, Page2Btn, BatchStrEditSBtn, PrintBtn, ExitBtn})
    bottom->addWidget(button);
  layout->addLayout(bottom);

  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName("PopupMenu");
  QAction* purge = popupMenu_->addAction(Caption("刪除檔案已不存在的管理資訊"));
  purge->setObjectName("DeleteFileMessageMenuItem");
  // Purging deletes rows, so it asks for the delete right or a supervisor.
  purge->setEnabled(Global.CanDelete || Global.Supervisor);
  QAction* repair = popupMenu_->addAction(Caption("檢查貨物儲放處所內的不合法中文字"));
  repair->setObjectName("CheckChineseCode");
  FMEditDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FMEditDBGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupMenu_->popup(FMEditDBGrid->viewport()->mapToGlobal(at)); });
  connect(purge, &QAction::triggered, this, [this] { DeleteFileMessageMenuItemClick(); });
  connect(repair, &QAction::triggered, this, [this] {
    // The registry itself is repaired, also while the query file is listed.
    RepairBig5FieldTail("FileMgr", "Stock");
    // The repair names the table and does not go through rows_, so the listing must be read again
    // before the grid and edits can show the result.
    rows_.Refresh();
    FMEditDBGrid->DataChanged();
    ShowCurrentRow();
  });
  connect(Page1Btn, &QPushButton::clicked, this, [this] { Page1BtnClick(); });
  connect(Page2Btn, &QPushButton::clicked, this, [this] { Page2BtnClick(); });
  connect(BatchStrEditSBtn, &QPushButton::clicked, this, [this] { BatchStrEditSBtnClick(); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The shortcuts go through click(), which does nothing on a disabled button; Alt+P thus follows
  // the same condition as PrintBtn.
  const auto key = [this](const char* sequence, QPushButton* button) {
    auto* shortcut = new QShortcut(QKeySequence(sequence), this);
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
  };
  key("Alt+P", PrintBtn);
  key("Alt+X", ExitBtn);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [] { ShowHelpPage(1224); });
  // Bound to the selection model the grid has now. Qt gives a view a new one on setModel, so a
  // later change of model would need this connection made again.
  connect(FMEditDBGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowCurrentRow(); });
  PrepareForm(this);

  // The rows chosen in the file manager, the first of them current.
  for (const std::string& mark : chosen)
    if (rows_.BookmarkValid(mark)) {
      // AddCurrentRow marks the row the dataset stands on, so the move has to come first. Marks
      // that are no longer valid are passed over.
      rows_.GotoBookmark(mark);
      FMEditDBGrid->AddCurrentRow();
    }
  // The loop ended on the last chosen row; this goes back to the first. If that mark is not valid
  // the dataset stays where it is.
  if (!chosen.empty() && rows_.BookmarkValid(chosen.front())) rows_.GotoBookmark(chosen.front());
  FMEditDBGrid->DataChanged();
  ShowCurrentRow();
}

// Makes a caption and an edit for each field but enters the edit in edits_ only if the listing has
// the column. Code that loops over edits_ can therefore call FieldByName without asking again.
QWidget* TEditFileMgrFrm::BuildPage(const char* name,
                                    const std::vector<std::pair<const char*, const char*>>& fields) {
  auto* page = new QWidget(this);
  page->setObjectName(name);
  auto* form = new QFormLayout(page);
  for (const auto& [field, label] : fields) {
    if (std::string(field) == "ToDoList") {
      // The row's batch-print list, several lines.
      if (!rows_.FindField(field)) continue;
      ToDoListMemo = new QPlainTextEdit(page);
      ToDoListMemo->setObjectName("ToDoListMemo");
      ToDoListMemo->setMaximumHeight(60);
      // QPlainTextEdit has no editingFinished signal, so eventFilter watches for the loss of focus
      // instead.
      ToDoListMemo->installEventFilter(this);
      form->addRow(new QLabel(Caption(label), page), ToDoListMemo);
      continue;
    }
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString(field) + "Edit");
    auto* caption = new QLabel(Caption(label), page);
    form->addRow(caption, edit);
    const bool present = rows_.FindField(field) != nullptr;
    if (!present) {
      edit->setEnabled(false);
      caption->setEnabled(false);
      if (HiddenWhenMissing(field)) {
        edit->hide();
        caption->hide();
      }
      continue;
    }
    // The handler outlives the fields argument, so it captures its own copy of the name.
    const std::string fieldName = field;
    edits_.emplace_back(fieldName, edit);
    connect(edit, &QLineEdit::editingFinished, this, [this, fieldName, edit] { StoreEdit(fieldName, edit); });
  }
  return page;
}

// Writes one edit into the current row. Text that was not typed by the user is refused, so tabbing
// through a page leaves the row in browse state.
void TEditFileMgrFrm::StoreEdit(const std::string& field, QLineEdit* edit) {
  if (showing_ || !rows_.Active() || rows_.IsEmpty() || !edit->isModified()) return;
  // Cleared before the store, because editingFinished comes on Return and again when the focus
  // leaves, and the message box below takes the focus. The second call then finds nothing
  // modified.
  edit->setModified(false);
  try {
    // A row already being edited keeps its earlier changes and takes this one as well. Nothing is
    // posted here.
    if (rows_.State() == DataSetState::Browse) rows_.Edit();
    rows_.FieldByName(field).SetAsString(Big5FromQt(edit->text()));
  } catch (const DbError& error) {
    ShowMessageBox(std::string(error.what()), mtError, mbOK);
    // After a refused value the edits are loaded again from the fields, so the typed text does not
    // stay on screen as if it were stored.
    ShowCurrentRow();
  }
  FMEditDBGrid->DataChanged();
}

// Stores the memo as the focus leaves it, then passes the event on so the memo still handles it
// itself.
bool TEditFileMgrFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ToDoListMemo && event->type() == QEvent::FocusOut) StoreToDoList();
  return QDialog::eventFilter(watched, event);
}

// The memo's counterpart of StoreEdit; the modified flag belongs to its document, not to the
// widget.
void TEditFileMgrFrm::StoreToDoList() {
  if (!ToDoListMemo || showing_ || !rows_.Active() || rows_.IsEmpty() ||
      !ToDoListMemo->document()->isModified())
    return;
  ToDoListMemo->document()->setModified(false);
  try {
    if (rows_.State() == DataSetState::Browse) rows_.Edit();
    // The memo separates lines with a line feed, the field with carriage return and line feed: two
    // lines "A" and "B" are stored as A, CR, LF, B. ShowCurrentRow turns this back.
    rows_.FieldByName("ToDoList").SetAsString(Big5FromQt(ToDoListMemo->toPlainText().replace('\n', "\r\n")));
  } catch (const DbError& error) {
    ShowMessageBox(std::string(error.what()), mtError, mbOK);
    ShowCurrentRow();
  }
  FMEditDBGrid->DataChanged();
}

// Loads the dataset's current row into both pages and the memo. showing_ is set meanwhile, so that
// a store triggered by the loading returns at once.
void TEditFileMgrFrm::ShowCurrentRow() {
  showing_ = true;
  // With a closed or empty listing no field is read and the edits are blanked.
  const bool any = rows_.Active() && !rows_.IsEmpty();
  for (const auto& [field, edit] : edits_) {
    edit->setText(any ? QtFromBig5(rows_.FieldByName(field).AsString()) : QString());
    edit->setModified(false);
  }
  if (ToDoListMemo) {
    ToDoListMemo->setPlainText(
        any ? QtFromBig5(rows_.FieldByName("ToDoList").AsString()).replace("\r\n", "\n") : QString());
    ToDoListMemo->document()->setModified(false);
  }
  showing_ = false;
}

// The pages take turns in the same layout row; the constructor starts with the first.
void TEditFileMgrFrm::Page1BtnClick() {
  Page1Panel->show();
  Page2Panel->hide();
}

void TEditFileMgrFrm::Page2BtnClick() {
  Page2Panel->show();
  Page1Panel->hide();
}

void TEditFileMgrFrm::DeleteFileMessageMenuItemClick() {
  if (ShowMessageBox("確定要刪除所有 [檔案已不存的管理訊息] 嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  PurgeRowsWithoutDataFile(rows_);
  // The grid's chosen rows may include some that the purge has just removed, so the choice is
  // dropped.
  FMEditDBGrid->ClearSelectedRows();
  FMEditDBGrid->DataChanged();
  ShowCurrentRow();
}

void TEditFileMgrFrm::PrintBtnClick() {
  auto* manager = dynamic_cast<TFileMgrQueryFrm*>(parentWidget());
  if (!manager || !rows_.Active()) return;
  // The report runs its own query on the database and would not see an edit that is still pending.
  // If the row cannot be posted, no report opens and the row stays in edit for the user to
  // correct.
  if (rows_.State() != DataSetState::Browse) {
    try {
      rows_.Post();
    } catch (const DbError& error) {
      ShowMessageBox(std::string(error.what()), mtError, mbOK);
      return;
    }
  }
  // An empty mark stands for an empty listing and is tested before the return to the row.
  const std::string here = rows_.IsEmpty() ? std::string() : rows_.GetBookmark();
  Query report(MainDatabaseName());
  // Uses the rows chosen in the file manager, not those now chosen in this grid.
  manager->PrepareReportRows(report, chosen_);
  FMEditDBGrid->setEnabled(false);
  OpenRegistryReports(this, report, Global.Settings.Text("GlobalSortFName"));
  FMEditDBGrid->setEnabled(true);
  if (!here.empty() && rows_.BookmarkValid(here)) rows_.GotoBookmark(here);
  FMEditDBGrid->DataChanged();
  ShowCurrentRow();
}

void TEditFileMgrFrm::BatchStrEditSBtnClick() {
  if (!rows_.Active() || rows_.IsEmpty()) return;
  try {
    // Posts a pending edit so that the editor starts from stored data. If the row is refused, the
    // edit is dropped and the editor opens all the same, unlike PrintBtnClick, which stops there.
    if (rows_.State() != DataSetState::Browse) rows_.Post();
  } catch (const DbError&) {
    rows_.Cancel();
  }
  TBatchStrEditForm editor(this);
  // The editor gets the current row's values as its starting point, so they must be set before
  // exec().
  editor.FileMode = true;
  editor.FilePath = rows_.FieldByName("FilePath").AsString();
  editor.FileName = rows_.FieldByName("FileName").AsString();
  editor.OPName = rows_.FieldByName("OPName").AsString();
  editor.CustomerCode = rows_.FieldByName("Customer").AsString();
  editor.FileMgrDataSet = &rows_;
  // The keys come from the rows chosen in this grid, not from chosen_.
  editor.SelectedFileKeys = GetSelectedFileKeys(rows_, FMEditDBGrid->SelectedRows());
  editor.exec();
  try {
    // Reads the rows again after the editor has closed. A failed refresh is passed over, and the
    // form goes on with what the dataset holds.
    rows_.Refresh();
  } catch (const DbError&) {
  }
  FMEditDBGrid->DataChanged();
  ShowCurrentRow();
}

}  // namespace vyr
