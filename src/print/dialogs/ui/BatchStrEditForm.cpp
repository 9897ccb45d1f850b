/*
 * Edits one stored list of batch-print lines in a dialog. Showing it reads the list into list_,
 * which holds the truth; the list widget is cleared and refilled from it after an edit. Edits are
 * marked in changed_ and reach storage on saving, on closing or when the list is pushed into other
 * rows. The public fields decide whose list is read and saved.
 */
#include "print/dialogs/ui/BatchStrEditForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/PrintableForms.h"
#include "print/dialogs/ui/BatchLineList.h"
#include "print/dialogs/ui/FormPickerGrids.h"
#include "print/printing/ui/PrintDlgForm.h"
#include "refdata/RefDataHooks.h"

namespace vyr {

using namespace literals;

TBatchStrEditForm::TBatchStrEditForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BatchStrEditForm"));
  auto* layout = new QHBoxLayout(this);
  grids_ = new FormPickerGrids(QStringLiteral("主表單"), QStringLiteral("副表單"), this);
  grids_->Activated = [this] { AddBtnClick(); };
  layout->addWidget(grids_, 1);

  auto* listSide = new QVBoxLayout;
  BatchLBox = new BatchLineList(this);
  BatchLBox->Dropped = [this](int from, int row) { DropBatchLine(from, row); };
  listSide->addWidget(BatchLBox, 1);
  AddToAllCustomerBtn = NamedButton("AddToAllCustomerBtn", QStringLiteral("加至全部客戶"), this);
  AddToAllCustomerBtn->setToolTip(
      QStringLiteral("寫入[客戶資料庫]內全部客戶的 [工作計劃表] 之 [列印表單] 中。"));
  AddToAllFileBtn = NamedButton("AddToAllFileBtn", QStringLiteral("加至全部檔案"), this);
  AddToAllFileBtn->setToolTip(QStringLiteral("寫入[檔案管理員]內所有檔案的[工作計劃表]之[列印表單]中。"));
  AddToCustomBtn = NamedButton("AddToCustomBtn", QStringLiteral("加至客戶檔案"), this);
  AddToCustomBtn->setToolTip(
      QStringLiteral("寫入[檔案管理員]內本客戶所有檔案的[工作計劃表]之[列印表單]中。"));
  SelectFileBtn = NamedButton("SelectFileBtn", QStringLiteral("加至檔案"), this);
  SelectFileBtn->setToolTip(
      QStringLiteral("寫入在[檔案管理員]被挑選到(或篩選出)檔案的[工作計劃表]之[列印表單]中。"));
  auto* pushRow = new QHBoxLayout;
  for (QPushButton* button : {AddToAllCustomerBtn, AddToAllFileBtn, AddToCustomBtn, SelectFileBtn})
    pushRow->addWidget(button);
  listSide->addLayout(pushRow);
  layout->addLayout(listSide, 1);

  auto* buttons = new QVBoxLayout;
  AddBtn = NamedButton("AddBtn", QStringLiteral("增  加 (&A)"), this);
  DelBtn = NamedButton("DelBtn", QStringLiteral("刪  除 (&D)"), this);
  SetBtn = NamedButton("SetBtn", QStringLiteral("設  定 (&U)"), this);
  SaveBtn = NamedButton("SaveBtn", QStringLiteral("儲  存 (&S)"), this);
  ExitBtn = NamedButton("ExitBtn", QStringLiteral("離  開 (&X)"), this);
  for (QPushButton* button : {AddBtn, DelBtn, SetBtn, SaveBtn, ExitBtn}) {
    // Qt makes push buttons in a dialog auto-default, so Enter would press the focused one; these
    // five opt out.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  layout->addLayout(buttons);

  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(SetBtn, &QPushButton::clicked, this, [this] { SetBtnClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  connect(AddToAllCustomerBtn, &QPushButton::clicked, this, [this] { Push(BatchListPush::AllCustomers); });
  connect(AddToAllFileBtn, &QPushButton::clicked, this, [this] { Push(BatchListPush::AllFiles); });
  connect(AddToCustomBtn, &QPushButton::clicked, this, [this] { Push(BatchListPush::CustomerFiles); });
  connect(SelectFileBtn, &QPushButton::clicked, this, [this] { Push(BatchListPush::ChosenFiles); });
  // Keeps ItemIndex in step with the highlighted row, also when code rather than the user changes
  // it.
  connect(BatchLBox, &QListWidget::currentRowChanged, this, [this](int row) { list_.ItemIndex = row; });
  PrepareForm(this);
  resize(860, 480);
}

void TBatchStrEditForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // While rowFound_ is false, neither the save button nor closing tries to write the list.
  rowFound_ = ReadBatchPrintList(list_.Items, ListCustomer(), FilePath, FileName, OPName);
  list_.ItemIndex = -1;
  changed_ = false;
  ShowList();
  grids_->LoadForms();
  std::string caption = LocalizeWording("編輯工作計劃表的[列印表單]"_b5);
  if (CustomerMode) caption += " (客戶："_b5 + CustomerCode + ")";
  if (FileMode) caption += " (檔案："_b5 + FileName + ")";
  setWindowTitle(QtFromBig5(caption));
  const bool customerFiles = CustomerFilesPushable(CustomerCode);
  // Follows the customer code and not CustomerMode, so a data file's list can also be pushed to
  // the files of its customer.
  AddToCustomBtn->setEnabled(customerFiles);
  if (customerFiles)
    AddToCustomBtn->setToolTip(QtFromBig5("寫入[檔案管理員]內客戶("_b5 + CustomerCode +
                                          ")所有檔案的[工作計劃表]之[列印表單]中。"_b5));
  SelectFileBtn->setEnabled(FileMgrDataSet != nullptr && !SelectedFileKeys.empty());
}

void TBatchStrEditForm::ShowList() {
  // Taken before clearing: clear() drops the current row, and the currentRowChanged connection
  // then sets ItemIndex to -1. Setting the row again at the end restores ItemIndex through the
  // same signal.
  const int selected = list_.ItemIndex;
  BatchLBox->clear();
  for (const std::string& line : list_.Items) BatchLBox->addItem(QtFromBig5(line));
  BatchLBox->setCurrentRow(selected);
}

void TBatchStrEditForm::AddBtnClick() {
  const std::string reference = grids_->FormReference();
  if (reference.empty()) return;
  // The helper is given list_ and not the widget, so the highlighted row has to be copied there
  // first. Deleting and setting devices do the same.
  list_.ItemIndex = BatchLBox->currentRow();
  AddBatchFormLine(list_, reference, changed_);
  ShowList();
}

void TBatchStrEditForm::DelBtnClick() {
  list_.ItemIndex = BatchLBox->currentRow();
  DeleteBatchFormLine(list_, changed_);
  ShowList();
}

void TBatchStrEditForm::SetBtnClick() {
  list_.ItemIndex = BatchLBox->currentRow();
  SetBatchFormDevices(list_, changed_);
  ShowList();
}

// The new index becomes the selection, so the highlight follows the moved line. A result of -1
// means that nothing moved, and changed_ is left alone.
void TBatchStrEditForm::DropBatchLine(int from, int row) {
  const int moved = MoveDroppedLine(list_.Items, from, row);
  if (moved < 0) return;
  list_.ItemIndex = moved;
  changed_ = true;
  ShowList();
}

void TBatchStrEditForm::SaveBtnClick() {
  if (!changed_ || !rowFound_) return;
  // Only mrYes clears the mark. After another answer the list still counts as changed, and closing
  // calls SaveBatchPrintList again.
  if (SaveBatchPrintList(list_.Items, ListCustomer(), FilePath, FileName, OPName, true) == mrYes)
    changed_ = false;
}

void TBatchStrEditForm::Push(BatchListPush where) {
  // The values follow the member order of BatchListEdit. Several neighbours are strings, so
  // reordering members there would mix them up here without a compile error.
  BatchListEdit edit{list_.Items, CustomerMode, CustomerCode, FilePath,       FileName,
                     OPName,      changed_,     rowFound_,    FileMgrDataSet, SelectedFileKeys};
  PushBatchList(edit, where);
  // PushBatchList worked on a copy; what it did to the lines and the changed mark counts for the
  // dialog only once copied back.
  list_.Items = edit.Lines;
  changed_ = edit.Changed;
  ShowList();
}

void TBatchStrEditForm::ExitBtnClick() { reject(); }

// Escape, the window's close button and ExitBtn all end here, so each of them gives an unsaved
// list its chance to be saved. Cancelling keeps the dialog open; other answers close it.
void TBatchStrEditForm::reject() {
  if (changed_ && rowFound_ &&
      SaveBatchPrintList(list_.Items, ListCustomer(), FilePath, FileName, OPName, false) == mrCancel)
    return;
  // Done only once leaving is certain, since a cancelled exit goes on using the grids.
  grids_->CloseForms();
  QDialog::reject();
}

void TBatchStrEditForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1040);
    return;
  }
  // Enter in the grids adds the form; elsewhere it closes nothing.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

// Runs the editor modally and returns when it closes. Nothing is handed back through request: the
// edits are stored from within the dialog.
void EditWorkPlanForms(WorkPlanFormsRequest& request) {
  TBatchStrEditForm form(QApplication::activeModalWidget());
  form.CustomerMode = request.ForCustomer;
  form.FileMode = request.ForFile;
  form.CustomerCode = request.Customer;
  form.FilePath = request.FilePath;
  form.FileName = request.FileName;
  form.OPName = request.OPName;
  form.FileMgrDataSet = request.FieldDataSet;
  form.SelectedFileKeys = request.FileList;
  form.exec();
}

}  // namespace vyr
