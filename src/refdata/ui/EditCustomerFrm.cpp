#include "refdata/ui/EditCustomerFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/SharedTables.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/CustomerRules.h"
#include "refdata/RefDataHooks.h"
#include "refdata/VanIdRestriction.h"
#include "refdata/ui/EditMemoFrm.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kCustomerHelpTopic = 1221;

// Thrown from the post event when the post was refused or already done the
// guarded way; the grid's own post swallows it.
[[noreturn]] void StopCustomerPost() { throw DbError(DbErrorKind::General, 0, "customer post handled"); }

// The parent owns the button through Qt, so callers keep the pointer but must not delete it.
QToolButton* CustomerHintButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Caption(text));
  button->setToolTip(Caption(hint));
  return button;
}

}  // namespace

// Only widgets and connections are made here; the table has no name and is not open until
// FormShow. Handlers that can run before that, or after a failed open, therefore test Active()
// first.
TEditCustomerfrm::TEditCustomerfrm(QWidget* parent) : QDialog(parent), customers_(std::make_unique<Table>()) {
  setObjectName("EditCustomerfrm");
  setWindowTitle(Caption("客戶資料維護"));
  auto* layout = new QVBoxLayout(this);

  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  auto* main = new QVBoxLayout(MainPanel);
  main->setContentsMargins(0, 0, 0, 0);
  CustomerDBGrid = new TMKGrid(MainPanel);
  CustomerDBGrid->setObjectName("CustomerDBGrid");
  main->addWidget(CustomerDBGrid, 1);
  // A row the grid saves as it moves off it ends as one the post button
  // saves: the form's own steps have already told the user (a refused or
  // guarded save), and a duplicate code has the form's message.
  CustomerDBGrid->OnPostError = [this](const DbError& error) {
    if (error.IsEngineError()) ReportPostError(*customers_, error, "這筆資料重複 !"_b5);
    return true;
  };
  // Delete and Post are swapped for the form's own functions, and PostCustomer is also tied to the
  // moves, so a pending row takes the guarded save whichever button is used. This must be finished
  // before NavigatorBar receives the list.
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*customers_);
  ReplaceNavigatorAction(moves, "Delete", [this] { DeleteCustomer(); });
  ReplaceNavigatorAction(moves, "Post", [this] { PostCustomer(); });
  PostBeforeNavigatorMoves(moves, *customers_, [this] { return PostCustomer(); });
  CustomerNavigator = NavigatorBar(MainPanel, "CustomerNavigator", *customers_, CustomerDBGrid, moves,
                                   [this] { ShowMemos(); });
  main->addWidget(CustomerNavigator);
  auto* memos = new QHBoxLayout;
  auto* users = new QVBoxLayout;
  UserPanel = CaptionButton(MainPanel, "UserPanel", "經 辦 人 員", false);
  UserDBMemo = new QPlainTextEdit(MainPanel);
  UserDBMemo->setObjectName("UserDBMemo");
  users->addWidget(UserPanel);
  users->addWidget(UserDBMemo);
  auto* plan = new QVBoxLayout;
  auto* planHead = new QHBoxLayout;
  ToDoListPanel = CaptionButton(MainPanel, "ToDoListPanel", "工 作 計 劃 表", false);
  BatchStrEditSBtn = CustomerHintButton(MainPanel, "BatchStrEditSBtn", "...", "編輯工作計劃表的[列印表單]");
  planHead->addWidget(ToDoListPanel, 1);
  planHead->addWidget(BatchStrEditSBtn);
  ToDoListDBMemo = new QPlainTextEdit(MainPanel);
  ToDoListDBMemo->setObjectName("ToDoListDBMemo");
  plan->addLayout(planHead);
  plan->addWidget(ToDoListDBMemo);
  memos->addLayout(users, 1);
  memos->addLayout(plan, 2);
  main->addLayout(memos, 1);
  auto* leave = new QHBoxLayout;
  leave->addStretch(1);
  CancelBBtn = CaptionButton(MainPanel, "CancelBBtn", "離 開(&X)", false);
  leave->addWidget(CancelBBtn);
  main->addLayout(leave);
  layout->addWidget(MainPanel, 1);

  SelectPanel = new QWidget(this);
  SelectPanel->setObjectName("SelectPanel");
  auto* select = new QVBoxLayout(SelectPanel);
  select->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout;
  SelectLabel = new QLabel(SelectPanel);
  SelectLabel->setObjectName("SelectLabel");
  ToAllSBtn = CustomerHintButton(SelectPanel, "ToAllSBtn", "全部客戶", "選擇所有客戶的經辦人員");
  ResetAllSBtn = CustomerHintButton(SelectPanel, "ResetAllSBtn", "還原", "還原所有客戶的經辦人員為 [全部]");
  DeleteOneSBtn =
      CustomerHintButton(SelectPanel, "DeleteOneSBtn", "刪除", "依所選的人員去刪除所有客戶的經辦人員");
  head->addWidget(SelectLabel, 1);
  for (QToolButton* button : {ToAllSBtn, ResetAllSBtn, DeleteOneSBtn}) head->addWidget(button);
  select->addLayout(head);
  VYRPSWDBGrid = new QTableWidget(SelectPanel);
  VYRPSWDBGrid->setObjectName("VYRPSWDBGrid");
  VYRPSWDBGrid->setColumnCount(4);
  VYRPSWDBGrid->setHorizontalHeaderLabels(
      {Caption("經辦人員"), Caption("登入帳號"), Caption("權  限"), Caption("備      註")});
  VYRPSWDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  VYRPSWDBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VYRPSWDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VYRPSWDBGrid->horizontalHeader()->setStretchLastSection(true);
  select->addWidget(VYRPSWDBGrid, 1);
  auto* choose = new QHBoxLayout;
  choose->addStretch(1);
  SelectBtn = CaptionButton(SelectPanel, "SelectBtn", "確  定", false);
  CancelBtn = CaptionButton(SelectPanel, "CancelBtn", "取  消", false);
  choose->addWidget(SelectBtn);
  choose->addWidget(CancelBtn);
  select->addLayout(choose);
  layout->addWidget(SelectPanel, 1);
  // The two panels share the layout and take turns: UserPanelClick shows this one, ShowMainPanel
  // brings the other back.
  SelectPanel->hide();

  connect(UserPanel, &QPushButton::clicked, this, &TEditCustomerfrm::UserPanelClick);
  connect(ToDoListPanel, &QPushButton::clicked, this, &TEditCustomerfrm::ToDoListPanelClick);
  connect(BatchStrEditSBtn, &QToolButton::clicked, this, &TEditCustomerfrm::BatchStrEditSBtnClick);
  connect(CancelBBtn, &QPushButton::clicked, this, &TEditCustomerfrm::CancelBBtnClick);
  connect(ToAllSBtn, &QToolButton::clicked, this, &TEditCustomerfrm::ToAllSBtnClick);
  connect(ResetAllSBtn, &QToolButton::clicked, this, &TEditCustomerfrm::ResetAllSBtnClick);
  connect(DeleteOneSBtn, &QToolButton::clicked, this, &TEditCustomerfrm::DeleteOneSBtnClick);
  connect(SelectBtn, &QPushButton::clicked, this, &TEditCustomerfrm::SelectBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TEditCustomerfrm::CancelBtnClick);
  // The field name passed here must be the one ShowMemos loads into the same box, or typing would
  // be written to another field.
  connect(UserDBMemo, &QPlainTextEdit::textChanged, this, [this] { MemoEdited("User", UserDBMemo); });
  connect(ToDoListDBMemo, &QPlainTextEdit::textChanged, this,
          [this] { MemoEdited("ToDoList", ToDoListDBMemo); });
  connect(CustomerDBGrid, &QAbstractItemView::clicked, this, [this] { ShowMemos(); });
  // Mouse events of scrolling views arrive at their viewport, not at the widget itself, so the
  // filter has to sit there for eventFilter to see the double clicks.
  UserDBMemo->viewport()->installEventFilter(this);
  ToDoListDBMemo->viewport()->installEventFilter(this);
  CustomerDBGrid->viewport()->installEventFilter(this);
  PrepareForm(this);
  // Default size; FormShow replaces it when the caller gave a positive StartWidth and StartHeight.
  resize(720, 560);
}

// Needed here because customers_ is destroyed before QDialog deletes the child widgets: the grid
// must let go of the table while both still exist.
TEditCustomerfrm::~TEditCustomerfrm() { CloseTables(); }

// A dialog gets a show event each time it is shown again; shown_ keeps the table from being opened
// and the events from being set a second time.
void TEditCustomerfrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// Order matters: the right to edit decides the open mode, and the filter and event handlers are
// set before the table opens, so the first rows read already obey them. When opening fails the
// rest is skipped and the grid stays without data.
void TEditCustomerfrm::FormShow() {
  // Size and position are taken only as pairs: a StartLeft of 0 with a StartTop of 0 is a valid
  // corner, while a width of 600 with a height of 0 is ignored.
  if (StartWidth > 0 && StartHeight > 0) resize(StartWidth, StartHeight);
  if (StartLeft >= 0 && StartTop >= 0) move(StartLeft, StartTop);
  canEdit_ = CustomerEditAllowed();
  const VanIdRestriction rule = VanIdRestrictionOf("Customer");
  customers_->SetTableName("Customer");
  customers_->SetOpenMode(canEdit_ ? OpenMode::Shared : OpenMode::ReadOnly);
  SetBoundFilter(*customers_, VanIdFilterOf(rule));
  // Runs when the cursor reaches another row. oldCode_ must be taken here, before the user can
  // type over the code, since later only this copy tells what the row was called.
  customers_->Events.AfterScroll = [this](DataSet& rows) {
    oldCode_ = rows.IsEmpty() ? std::string() : rows.FieldByName("Code").AsString();
    FillEmptyWorkPlan(rows, canEdit_);
    ShowMemos();
  };
  // The rule is captured by value because it is a local of FormShow, while the handler is called
  // long after that has returned.
  customers_->Events.OnNewRecord = [rule](DataSet& rows) { StartNewCustomerRow(rows, rule); };
  // Lets new rows and rows with an unchanged code post normally, and stops a row without a code.
  // Changing "A01" to "A02" in the grid gives state Edit with oldCode_ "A01", so the row is handed
  // to PostCustomer. That sets guardedPost_, and posts made inside it pass the first line instead
  // of coming round again.
  customers_->Events.BeforePost = [this](DataSet& rows) {
    if (guardedPost_) return;
    const std::string code = rows.FieldByName("Code").AsString();
    if (code.empty()) StopCustomerPost();
    if (rows.State() != DataSetState::Edit || oldCode_.empty() || oldCode_ == code) return;
    // A rename the grid posts by itself goes the guarded way too.
    PostCustomer();
    // Whatever PostCustomer returned, the post that raised this event must not go on: the row has
    // either been saved already or been refused.
    StopCustomerPost();
  };
  // The stored code becomes the new reference, so a second rename without leaving the row, "A02"
  // to "A03", starts from "A02" and not from the first code.
  customers_->Events.AfterPost = [this](DataSet& rows) {
    CustomersChanged = true;
    oldCode_ = rows.FieldByName("Code").AsString();
  };
  customers_->Events.AfterDelete = [this](DataSet&) { CustomersChanged = true; };
  if (!OpenOrReport(*customers_)) return;
  // The result is not looked at: a StartCode that is not among the filtered rows is no error.
  if (!StartCode.empty()) customers_->Locate("Code", {Variant(StartCode)});

  const bool vanColumn = ShowVanIdColumn("Customer");
  // With ten-wide codes the name column makes room: code and name take 84 and 328, or 84 and 256
  // when the VANID column is shown, which frees 72 for it.
  const bool tenWide = Global.CustomerCodeWidth == 10;
  std::vector<TMKGridColumn> columns;
  if (vanColumn) columns.push_back({"VANID", "外站名稱"_b5});
  columns.push_back({"Code", "客戶簡稱"_b5, tenWide ? 84 : 0});
  columns.push_back({"CName", "客  戶  名  稱"_b5, tenWide ? (vanColumn ? 256 : 328) : 340});
  for (TMKGridColumn& column : columns) column.ReadOnly = !canEdit_;
  CustomerDBGrid->SetColumns(columns);
  CustomerDBGrid->SetDataSet(customers_.get());
  AllowNavigatorChanges(*CustomerNavigator, canEdit_);
  UserPanel->setEnabled(canEdit_);
  ToDoListPanel->setEnabled(canEdit_);
  BatchStrEditSBtn->setEnabled(canEdit_);
  UserDBMemo->setReadOnly(!canEdit_);
  ToDoListDBMemo->setReadOnly(!canEdit_);
  // The batch buttons hang on a right of their own, not on canEdit_, because they change the
  // clerks of all customers in the filter at once.
  for (QToolButton* button : {ToAllSBtn, ResetAllSBtn, DeleteOneSBtn})
    button->setEnabled(CustomerClerkBatchAllowed());
  // The same steps as in AfterScroll, repeated so that the first row shown does not depend on that
  // event having come.
  oldCode_ = customers_->IsEmpty() ? std::string() : customers_->FieldByName("Code").AsString();
  FillEmptyWorkPlan(*customers_, canEdit_);
  LoadClerks();
  ShowMemos();
}

// Fills the clerk list once from a table of its own, which ends with the function; the grid keeps
// only copies of the texts. Rows read before a database error stay in the list.
void TEditCustomerfrm::LoadClerks() {
  VYRPSWDBGrid->setRowCount(0);
  try {
    Table users("VYRPSW");
    users.SetOpenMode(OpenMode::ReadOnly);
    SetBoundFilter(users, VanIdFilterOf(VanIdRestrictionOf("VYRPSW")));
    users.Open();
    for (users.First(); !users.Eof(); users.Next()) {
      const int row = VYRPSWDBGrid->rowCount();
      VYRPSWDBGrid->insertRow(row);
      // The order must match the four headers set in the constructor, and the name must stay in
      // column 0, where ChosenClerks reads it back.
      const std::string texts[] = {users.FieldByName("OPName").AsString(), users.FieldByName("ID").AsString(),
                                   AccessRightText(users), users.FieldByName("Note").AsString()};
      for (int c = 0; c < 4; ++c) VYRPSWDBGrid->setItem(row, c, new QTableWidgetItem(QtFromBig5(texts[c])));
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

// Gives an empty string when the table is closed or has no rows, so it can be called in any state.
std::string TEditCustomerfrm::CurrentCode() {
  return customers_->Active() && !customers_->IsEmpty() ? customers_->FieldByName("Code").AsString()
                                                        : std::string();
}

// Setting the text raises textChanged just as typing does. The flag makes MemoEdited ignore it;
// otherwise merely moving to a row would put it into edit state.
void TEditCustomerfrm::ShowMemos() {
  fillingMemos_ = true;
  const bool row = customers_->Active() && !customers_->IsEmpty();
  UserDBMemo->setPlainText(row ? QtFromBig5(customers_->FieldByName("User").AsString()) : QString());
  ToDoListDBMemo->setPlainText(row ? QtFromBig5(customers_->FieldByName("ToDoList").AsString()) : QString());
  fillingMemos_ = false;
}

// Writes the whole text back at each change, so the field always equals the box. Only the first
// change has to open the row for editing; a row already in Edit or Insert is left in that state.
void TEditCustomerfrm::MemoEdited(const char* field, QPlainTextEdit* memo) {
  if (fillingMemos_ || !canEdit_ || !customers_->Active() || customers_->IsEmpty()) return;
  try {
    if (customers_->State() == DataSetState::Browse) customers_->Edit();
    customers_->FieldByName(field).SetAsString(Big5FromQt(memo->toPlainText()));
  } catch (const DbError& error) {
    ShowDBEngineError("EditCust.Edit", error);
  }
}

// True means nothing is left to save, which includes a closed table and a row that was not being
// changed; false means the row was not posted and the caller should not go on. guardedPost_ has to
// be cleared on both ways out, or later renames in the grid would slip past the check in
// BeforePost.
bool TEditCustomerfrm::PostCustomer() {
  if (!customers_->Active() || customers_->State() == DataSetState::Browse) return true;
  guardedPost_ = true;
  try {
    const CustomerPostResult result = PostCustomerRow(*customers_, oldCode_);
    guardedPost_ = false;
    CustomerDBGrid->DataChanged();
    return result == CustomerPostResult::Posted;
  } catch (const DbError& error) {
    guardedPost_ = false;
    ReportPostError(*customers_, error, "這筆資料重複 !"_b5);
    return false;
  }
}

bool TEditCustomerfrm::DeleteCustomer() {
  if (!customers_->Active()) return false;
  // A new row was never stored, so there is nothing to delete: dropping the input is enough, and
  // CustomersChanged is not set by it.
  if (customers_->State() == DataSetState::Insert) {
    customers_->Cancel();
    return true;
  }
  try {
    const bool deleted = DeleteCustomerRow(*customers_);
    CustomerDBGrid->DataChanged();
    ShowMemos();
    return deleted;
  } catch (const DbError& error) {
    ShowDBEngineError("EditCust.Delete", error);
    return false;
  }
}

void TEditCustomerfrm::UpdateSelectTexts() {
  const std::string code = CurrentCode();
  const QString one = QtFromBig5(LocalizeWording("選擇 ["_b5) + code + LocalizeWording("] 的經辦人員"_b5));
  const QString all = Caption("選擇所有客戶的經辦人員");
  // The label tells what the select button will do; the hint the other way.
  SelectLabel->setText(allCustomers_ ? all : one);
  ToAllSBtn->setToolTip(allCustomers_ ? one : all);
}

// Tests the right again although the button is disabled without it, because a double click on the
// clerk box also leads here. Each visit starts with the single customer, so an earlier choice of
// all customers is never carried over.
void TEditCustomerfrm::UserPanelClick() {
  if (!canEdit_ || !customers_->Active() || customers_->IsEmpty()) return;
  allCustomers_ = false;
  UpdateSelectTexts();
  MainPanel->hide();
  SelectPanel->show();
}

void TEditCustomerfrm::ToAllSBtnClick() {
  allCustomers_ = !allCustomers_;
  UpdateSelectTexts();
}

// The set puts the rows in ascending order without repeats: choosing row 4 and then row 1 gives
// the clerks of 1 and 4. With fewer than two rows selected, the current row counts instead,
// provided there is one.
std::vector<std::string> TEditCustomerfrm::ChosenClerks() const {
  std::set<int> rows;
  for (const QModelIndex& index : VYRPSWDBGrid->selectionModel()->selectedRows()) rows.insert(index.row());
  if (rows.size() < 2 && VYRPSWDBGrid->currentRow() >= 0) rows = {VYRPSWDBGrid->currentRow()};
  std::vector<std::string> clerks;
  for (int row : rows)
    if (QTableWidgetItem* item = VYRPSWDBGrid->item(row, 0)) clerks.push_back(Big5FromQt(item->text()));
  return clerks;
}

// For one customer the merged list is only put into the row, which stays pending until a later
// save; for all customers each row is posted during the run.
void TEditCustomerfrm::SelectBtnClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<std::string> clerks = ChosenClerks();
  try {
    if (allCustomers_) {
      // The empty text is a signal to the handler below: it tidies up but shows no second message.
      if (!PostCustomer()) throw DbError(DbErrorKind::General, 0, "");
      // The run ends behind the last row, so the place is marked to bring the user back to the
      // same customer.
      const Bookmark here = customers_->GetBookmark();
      ChangeEveryCustomer([&](DataSet& rows) {
        // Shows the customer being worked on as progress. repaint() draws at once; an ordinary
        // update would wait for the event loop, which does not run during the loop.
        SelectLabel->setText(
            QtFromBig5(LocalizeWording("選擇 ["_b5) + CurrentCode() + LocalizeWording("] 的經辦人員"_b5)));
        SelectLabel->repaint();
        rows.Edit();
        rows.FieldByName("User").SetAsString(MergeClerks(rows.FieldByName("User").AsString(), clerks));
        return true;
      });
      if (!here.empty() && customers_->BookmarkValid(here)) customers_->GotoBookmark(here);
    } else if (customers_->Active() && !customers_->IsEmpty()) {
      if (customers_->State() == DataSetState::Browse) customers_->Edit();
      customers_->FieldByName("User").SetAsString(
          MergeClerks(customers_->FieldByName("User").AsString(), clerks));
    }
  } catch (const DbError& error) {
    // An error from moving the cursor leaves ChangeEveryCustomer before its own EnableControls,
    // and the grid would stay frozen without this.
    customers_->EnableControls();
    if (customers_->State() != DataSetState::Browse && allCustomers_) customers_->Cancel();
    if (error.what()[0] != '\0') ShowDBEngineError("EditCust.Edit", error);
  }
  QApplication::restoreOverrideCursor();
  ShowMainPanel();
}

// Runs the change on each row the filter lets through, with the grid held still. The callback puts
// the row into Edit and returns true to have it posted, or returns false without touching it.
// Callers save the pending row first, since the walk leaves it at once.
void TEditCustomerfrm::ChangeEveryCustomer(const std::function<bool(DataSet&)>& change) {
  customers_->DisableControls();
  for (customers_->First(); !customers_->Eof(); customers_->Next()) {
    // A customer whose row cannot be written keeps it; the run goes on.
    try {
      if (change(*customers_)) customers_->Post();
    } catch (const DbError&) {
      // The row must be out of edit state before Next. If B of the rows A, B and C fails, B is put
      // back and C still gets its turn; a row without a code ends here too, as BeforePost stops
      // it.
      if (customers_->State() != DataSetState::Browse) customers_->Cancel();
    }
  }
  customers_->EnableControls();
}

void TEditCustomerfrm::CancelBtnClick() { ShowMainPanel(); }

// The boxes are filled again because the clerk panel may have changed the User field behind them.
void TEditCustomerfrm::ShowMainPanel() {
  SelectPanel->hide();
  MainPanel->show();
  CustomerDBGrid->DataChanged();
  ShowMemos();
}

void TEditCustomerfrm::ResetAllSBtnClick() {
  if (ShowMessageBox("還原所有客戶的經辦人員為 [全部]\r\n\r\n確定要這樣處理嗎 ?"_b5, mtInformation,
                     mbOK | mbCancel) != mrOk)
    return;
  try {
    // A row that cannot be saved ends the command before any customer is changed, and the clerk
    // panel stays open.
    if (!PostCustomer()) return;
    ChangeEveryCustomer([](DataSet& rows) {
      rows.Edit();
      rows.FieldByName("User").SetAsString(CustomerAllClerks());
      return true;
    });
    customers_->First();
  } catch (const DbError& error) {
    customers_->EnableControls();
    if (customers_->State() != DataSetState::Browse) customers_->Cancel();
    ShowDBEngineError("EditCust.Edit", error);
  }
  ShowMainPanel();
}

// Asks for a real selection, because ChosenClerks alone would fall back on the current row and
// remove a clerk nobody had marked. The clerk panel stays open afterwards.
void TEditCustomerfrm::DeleteOneSBtnClick() {
  if (VYRPSWDBGrid->selectionModel()->selectedRows().isEmpty()) return;
  if (ShowMessageBox("依所選的人員去刪除所有客戶的經辦人員\r\n\r\n確定要這樣處理嗎 ?"_b5, mtInformation,
                     mbOK | mbCancel) != mrOk)
    return;
  const std::vector<std::string> clerks = ChosenClerks();
  try {
    if (!PostCustomer()) return;
    ChangeEveryCustomer([&clerks](DataSet& rows) {
      std::string users = rows.FieldByName("User").AsString();
      // RemoveClerks changes the local copy; when it returns false the row is neither opened for
      // editing nor posted.
      if (!RemoveClerks(users, clerks)) return false;
      rows.Edit();
      rows.FieldByName("User").SetAsString(users);
      return true;
    });
  } catch (const DbError& error) {
    customers_->EnableControls();
    if (customers_->State() != DataSetState::Browse) customers_->Cancel();
    ShowDBEngineError("EditCust.Edit", error);
  }
  CustomerDBGrid->DataChanged();
  ShowMemos();
}

// The row is saved first because the memo editor works on the same table, and the Refresh
// afterwards reads the row anew.
void TEditCustomerfrm::ToDoListPanelClick() {
  if (!canEdit_ || !customers_->Active() || customers_->IsEmpty() || !PostCustomer()) return;
  TEditMemoFrm memo(this);
  memo.Source = customers_.get();
  memo.MemoField = "ToDoList";
  const std::string title = LocalizeWording("工作計劃表編輯"_b5);
  memo.setWindowTitle(QtFromBig5(title));
  memo.SetTitle(title);
  memo.WorkPlanMode = true;
  memo.PlanForCustomer = true;
  memo.PlanCustomer = CurrentCode();
  memo.exec();
  try {
    customers_->Refresh();
  } catch (const DbError&) {
    // The row shows as it was read.
  }
  CustomerDBGrid->DataChanged();
  ShowMemos();
}

void TEditCustomerfrm::BatchStrEditSBtnClick() {
  // The form editor gets only the customer's code, not the row, so pending changes have to be
  // stored before it starts.
  if (!canEdit_ || !customers_->Active() || customers_->IsEmpty() || !PostCustomer()) return;
  WorkPlanFormsRequest request;
  request.ForCustomer = true;
  request.Customer = CurrentCode();
  // The hook may be empty; then nothing is opened and the rows are just read again.
  if (const auto& edit = InstalledRefDataHooks().EditWorkPlanForms) edit(request);
  try {
    customers_->Refresh();
  } catch (const DbError&) {
    // A failing refresh leaves the rows as they were read.
  }
  CustomerDBGrid->DataChanged();
  ShowMemos();
}

// Reached from the leave button, the close event and the destructor, so closed_ makes the later
// calls do nothing. The grid is detached first, so it no longer looks at the table while the last
// row is saved and the table closes.
void TEditCustomerfrm::CloseTables() {
  if (closed_) return;
  closed_ = true;
  CustomerDBGrid->SetDataSet(nullptr);
  PostCustomer();
  customers_->Close();
}

void TEditCustomerfrm::CancelBBtnClick() {
  CloseTables();
  accept();
}

void TEditCustomerfrm::closeEvent(QCloseEvent* event) {
  CloseTables();
  QDialog::closeEvent(event);
}

// F1 ends here; all other keys keep the usual dialog behaviour.
void TEditCustomerfrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(kCustomerHelpTopic);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Double clicks act as shortcuts to the two buttons. Returning true keeps the click from the view,
// so the box does not also select a word. On the grid it is taken only when editing is allowed;
// otherwise it goes on as usual.
bool TEditCustomerfrm::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (object == UserDBMemo->viewport() || (object == CustomerDBGrid->viewport() && canEdit_)) {
      UserPanelClick();
      return true;
    }
    if (object == ToDoListDBMemo->viewport()) {
      ToDoListPanelClick();
      return true;
    }
  }
  return QDialog::eventFilter(object, event);
}

}  // namespace vyr
