/*
 * Edits the accounts through one UserAccounts object: the grid and the boxes show the table's
 * current record, and text typed in a box goes straight into it. The two passwords take their own
 * path, from their boxes into accounts_.Psw1 and Psw2 and back through ShowBoxes. Table events
 * redraw the form when the row changes; inserting, deleting, posting and cancelling from the
 * navigator set showing_ to hold those redraws back, then show the result once.
 */
#include "shell/users/ui/SetIDFrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/system/UserSettings.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "shell/users/UserDefaultsReload.h"
#include "shell/users/UserListReport.h"
#include "shell/users/UserPasswords.h"
#include "shell/users/UserRows.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using namespace forms;

namespace {

// The check box of each right column.
const std::map<std::string, const char*> kRightBoxNames = {
    {"Supervisor", "SupervisorDBCBox"},
    {"CanUpdate", "CanUpdateCBox"},
    {"CanUpdateEDI", "CanUpdateEDICBox"},
    {"CanDelete", "CanDeleteCBox"},
    {"CanAgent", "CanAgentCBox"},
    {"CanDBMgr", "CanDBaseManager"},
    {"CanDBase", "CanDBaseCBox"},
    {"CanTable", "CanTableCBox"},
    {"CanLIB", "CanLibraryCBox"},
    {"CanDTX", "CanDTXCBox"},
    {"CanPrint", "CanPrintDBCBox"},
    {"CanPrintDB", "CanPrintDBDBCBox"},
    {"CanEDI", "CanEDICBox"},
    {"CanExport", "CanExportDBCBox"},
    {"CanImport", "CanImportDBCBox"},
    {"CanHelp", "CanHelpCBox"},
};

}  // namespace

TSetIDFrm::TSetIDFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SetIDFrm");
  setWindowTitle(Caption("設定員工登入帳號"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  VYRPSWDBGrid = new TMKGrid(this);
  VYRPSWDBGrid->setObjectName("VYRPSWDBGrid");
  left->addWidget(VYRPSWDBGrid, 1);
  VYRPSWDBNavigator = new QWidget(this);
  VYRPSWDBNavigator->setObjectName("VYRPSWDBNavigator");
  auto* navigator = new QHBoxLayout(VYRPSWDBNavigator);
  const std::pair<const char*, void (TSetIDFrm::*)()> buttons[] = {
      {"First", &TSetIDFrm::First},
      {"Prior", &TSetIDFrm::Prior},
      {"Next", &TSetIDFrm::Next},
      {"Last", &TSetIDFrm::Last},
      {"Insert", &TSetIDFrm::InsertRow},
      {"Delete", &TSetIDFrm::DeleteRow},
      {"Post", nullptr},
      {"Cancel", &TSetIDFrm::CancelRow},
  };
  for (const auto& [name, handler] : buttons) {
    auto* button = new QToolButton(VYRPSWDBNavigator);
    button->setObjectName(QStringLiteral("Nav") + name);
    LabelNavigatorButton(button, name);
    if (handler) {
      connect(button, &QToolButton::clicked, this, handler);
    } else {
      connect(button, &QToolButton::clicked, this, [this] { PostRow(); });
    }
    navigator->addWidget(button);
  }
  left->addWidget(VYRPSWDBNavigator);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* boxes = new QFormLayout;
  boxes->addRow(Caption("員工姓名"), AddTextBox(this, "OPNameDBEdit", "OPName"));
  boxes->addRow(Caption("登入帳號"), AddTextBox(this, "IDDBEdit", "ID"));
  PSW1Edit = new QLineEdit(this);
  PSW1Edit->setObjectName("PSW1Edit");
  PSW2Edit = new QLineEdit(this);
  PSW2Edit->setObjectName("PSW2Edit");
  for (QLineEdit* edit : {PSW1Edit, PSW2Edit}) {
    edit->setEchoMode(QLineEdit::Password);
    // One character over the limit can be typed, so an overlong password can be told from one that
    // just fits.
    edit->setMaxLength(static_cast<int>(kMaxPasswordLength) + 1);
    edit->installEventFilter(this);
  }
  boxes->addRow(Caption("登入密碼"), PSW1Edit);
  AgainLabel = new QLabel(Caption("(再輸入一次)"), this);
  AgainLabel->setObjectName("AgainLabel");
  boxes->addRow(AgainLabel, PSW2Edit);
  DaysLabel = new QLabel(this);
  DaysLabel->setObjectName("DaysLabel");
  boxes->addRow(DaysLabel);
  boxes->addRow(Caption("備註"), AddTextBox(this, "NoteDBEdit", "Note"));
  boxes->addRow(QStringLiteral("組別"), AddTextBox(this, "ATeamDBEdit", "ATeam"));
  VANIDLabel = new QLabel(Caption("外站"), this);
  VANIDLabel->setObjectName("VANIDLabel");
  boxes->addRow(VANIDLabel, AddTextBox(this, "VANIDDBEdit", "VANID"));
  right->addLayout(boxes);

  auto* rights = new QGridLayout;
  int index = 0;
  for (const UserRight& userRight : kUserRights) {
    auto* box = new QCheckBox(Caption(userRight.Caption), this);
    // at() throws for a column missing from kRightBoxNames, so a right added to kUserRights needs
    // an entry there too.
    box->setObjectName(kRightBoxNames.at(userRight.Column));
    box->setProperty("DataField", QString::fromLatin1(userRight.Column));
    const char* column = userRight.Column;
    // clicked is not emitted by the setChecked in ShowRow, so showing a row does not put it in
    // edit.
    connect(box, &QCheckBox::clicked, this, [this, column](bool on) { RightClicked(column, on); });
    rightBoxes_[column] = box;
    // Two boxes to a row: index 4 goes to row 2, column 0, and index 5 to row 2, column 1.
    rights->addWidget(box, index / 2, index % 2);
    ++index;
  }
  rightBoxes_["Supervisor"]->setToolTip(Caption("若為最高管理員則擁有其他各項權限"));
  right->addLayout(rights);

  DeclNoPanel = new QWidget(this);
  DeclNoPanel->setObjectName("DeclNoPanel");
  auto* declNo = new QFormLayout(DeclNoPanel);
  declNo->addRow(Caption("報單編碼"), AddTextBox(DeclNoPanel, "DeclCodeDBEdit", "DeclCode"));
  declNo->addRow(Caption("序號"), AddTextBox(DeclNoPanel, "SNoDBEdit", "SNo"));
  declNo->addRow(Caption("年度"), AddTextBox(DeclNoPanel, "DeclYearDBEdit", "DeclYear"));
  right->addWidget(DeclNoPanel);

  auto* bottom = new QHBoxLayout;
  EditVYRINISBtn = new QToolButton(this);
  EditVYRINISBtn->setObjectName("EditVYRINISBtn");
  EditVYRINISBtn->setText(QStringLiteral("INI"));
  EditVYRINISBtn->setToolTip(Caption("更改此員工的系統環境設定檔"));
  PrintBtn = new QPushButton(Caption("列 印 (&P)"), this);
  PrintBtn->setObjectName("PrintBtn");
  ExitBtn = new QPushButton(Caption("離 開 (X)"), this);
  ExitBtn->setObjectName("ExitBtn");
  for (QPushButton* button : {PrintBtn, ExitBtn}) button->setAutoDefault(false);
  bottom->addWidget(EditVYRINISBtn);
  bottom->addStretch();
  bottom->addWidget(PrintBtn);
  bottom->addWidget(ExitBtn);
  right->addLayout(bottom);
  layout->addLayout(right);

  // editingFinished comes on Enter as well as when the focus leaves, so an exit handler may run
  // while its box still has the focus, or twice for one entry.
  connect(PSW1Edit, &QLineEdit::editingFinished, this, &TSetIDFrm::PSW1EditExit);
  connect(PSW2Edit, &QLineEdit::editingFinished, this, &TSetIDFrm::PSW2EditExit);
  connect(EditVYRINISBtn, &QToolButton::clicked, this, &TSetIDFrm::EditVYRINISBtnClick);
  connect(PrintBtn, &QPushButton::clicked, this, &TSetIDFrm::PrintBtnClick);
  connect(ExitBtn, &QPushButton::clicked, this, &TSetIDFrm::ExitBtnClick);
  PrepareForm(this);

  DaysLabel->clear();
  VANIDLabel->setVisible(Global.VYRPSWHasVanId && Global.Supervisor);
  textBoxes_["VANID"]->setVisible(Global.VYRPSWHasVanId && Global.Supervisor);
  try {
    accounts_.Open();
  } catch (const DbError& error) {
    ShowDBEngineError("SetID.Open", error);
  }
  rightBoxes_["CanPrintDB"]->setVisible(accounts_.HasCanPrintDB());
  EditVYRINISBtn->setVisible(Global.Supervisor);
  DeclNoPanel->setVisible(Global.DeclNoByUser);

  VYRPSWDBGrid->SetColumns({{"OPName", B5(Caption("員工姓名")), 0, true, true},
                            {"ID", B5(Caption("登入帳號")), 0, true, true},
                            {"Note", B5(Caption("備註")), 0, true, true}});
  if (accounts_.Users().Active()) {
    VYRPSWDBGrid->SetDataSet(&accounts_.Users());
    // showing_ is set while the form itself inserts, deletes, posts or cancels; those methods show
    // the row when they are done, so redrawing on the events in between is skipped.
    accounts_.Users().Events.AfterScroll = [this](DataSet&) {
      if (showing_) return;
      accounts_.AfterScroll();
      ShowRow();
    };
    // A row the grid appends (Down on the last row) is shown as a new
    // account, as one the navigator inserts.
    accounts_.Users().Events.AfterInsert = [this](DataSet&) {
      accounts_.AfterInsert();
      if (showing_) return;
      ShowRow();
      textBoxes_["OPName"]->setFocus();
    };
    accounts_.Users().Events.AfterPost = [this](DataSet&) {
      accounts_.AfterPost();
      if (!showing_) ShowBoxes();
      QWidget* focused = focusWidget();
      if (!focused || (focused != VYRPSWDBGrid && !VYRPSWDBGrid->isAncestorOf(focused)))
        textBoxes_["OPName"]->setFocus();
    };
    // A row the grid posts when it moves off it goes through the same checks
    // as the navigator's post; the grid stays on a refused row.
    VYRPSWDBGrid->OnPostError = [this](const DbError& error) {
      accounts_.ReportPostError(error);
      PostFailed();
      return true;
    };
  }
  ShowRow();
}

// accounts_ is destroyed before the child widgets, which the base class deletes, so the grid must
// let go of the table here. After closeEvent this only sets the same values again.
TSetIDFrm::~TSetIDFrm() { DetachTable(); }

void TSetIDFrm::DetachTable() {
  accounts_.Users().Events.AfterScroll = nullptr;
  accounts_.Users().Events.AfterInsert = nullptr;
  // A post after this point still gets the accounts' own step, but no longer reaches the boxes or
  // the focus.
  accounts_.Users().Events.AfterPost = [this](DataSet&) { accounts_.AfterPost(); };
  VYRPSWDBGrid->OnPostError = nullptr;
  VYRPSWDBGrid->SetDataSet(nullptr);
}

// The lambda keeps the field pointer for the life of the box, so pass a string literal. setText
// does not emit textEdited, so filling the boxes in ShowRow writes nothing back to the table.
QLineEdit* TSetIDFrm::AddTextBox(QWidget* parent, const char* name, const char* field) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  connect(edit, &QLineEdit::textEdited, this,
          [this, field](const QString& text) { FieldEdited(field, B5(text)); });
  textBoxes_[field] = edit;
  return edit;
}

void TSetIDFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The open work as it stands: closing compares the user's defaults with
  // it and loads only what they name differently.
  SaveCurrentWorkDefaults();
}

// Empties the boxes when there is no record; a column the table lacks gives an empty or unchecked
// box. showing_ ends as false whatever it was before, so a caller that set it must be through with
// its table work before calling.
void TSetIDFrm::ShowRow() {
  showing_ = true;
  Table& users = accounts_.Users();
  const bool hasRow = users.Active() && !users.IsEmpty();
  for (auto& [field, box] : textBoxes_) {
    const Field* column = hasRow ? users.FindField(field) : nullptr;
    box->setText(column ? Q(column->AsString()) : QString());
    box->setEnabled(users.Active());
  }
  for (auto& [field, box] : rightBoxes_) {
    const Field* column = hasRow ? users.FindField(field) : nullptr;
    box->setChecked(column && column->AsBoolean());
  }
  ShowBoxes();
  VYRPSWDBGrid->DataChanged();
  showing_ = false;
}

void TSetIDFrm::ShowBoxes() {
  PSW1Edit->setText(Q(accounts_.Psw1));
  PSW2Edit->setText(Q(accounts_.Psw2));
  // The second password box with its label and the days label take turns: one side is hidden
  // whenever the other is asked for.
  PSW2Edit->setVisible(accounts_.Psw2Visible);
  AgainLabel->setVisible(accounts_.Psw2Visible);
  DaysLabel->setVisible(!accounts_.Psw2Visible);
  DaysLabel->setText(Q(accounts_.DaysText));
}

void TSetIDFrm::FieldEdited(const char* field, const std::string& text) {
  Table& users = accounts_.Users();
  if (!users.Active() || !TryEditRecord(users)) return;
  users.FieldByName(field).SetAsString(text);
}

void TSetIDFrm::RightClicked(const char* field, bool on) {
  Table& users = accounts_.Users();
  if (!users.Active() || !TryEditRecord(users)) return;
  users.FieldByName(field).SetAsBoolean(on);
}

// A browsing table returns true at once, an untouched edit is cancelled, and a changed row returns
// what PostRow says. Posting here rather than in the table's own move lets PostRow collect the
// password boxes first.
bool TSetIDFrm::SaveBeforeMove() {
  Table& users = accounts_.Users();
  const DataSetState state = users.State();
  if (state != DataSetState::Edit && state != DataSetState::Insert) return true;
  // As the table itself does before a move: a row left untouched is dropped.
  if (!users.Modified()) {
    CancelRow();
    return true;
  }
  return PostRow();
}

void TSetIDFrm::First() {
  if (SaveBeforeMove()) accounts_.Users().First();
}
void TSetIDFrm::Prior() {
  if (SaveBeforeMove()) accounts_.Users().Prior();
}
void TSetIDFrm::Next() {
  if (SaveBeforeMove()) accounts_.Users().Next();
}
void TSetIDFrm::Last() {
  if (SaveBeforeMove()) accounts_.Users().Last();
}

void TSetIDFrm::InsertRow() {
  if (!SaveBeforeMove()) return;
  showing_ = true;
  accounts_.Insert();
  showing_ = false;
  ShowRow();
  textBoxes_["OPName"]->setFocus();
}

void TSetIDFrm::DeleteRow() {
  showing_ = true;
  accounts_.Delete();
  showing_ = false;
  ShowRow();
}

// The passwords are read from the boxes first because a click on a navigator button does not take
// the focus, so the exit handlers may not have run for the text just typed.
bool TSetIDFrm::PostRow() {
  accounts_.Psw1 = B5(PSW1Edit->text());
  // isVisible is false for a box in a dialog that is not on screen, so the accounts' own flag is
  // asked as well.
  if (PSW2Edit->isVisible() || accounts_.Psw2Visible) accounts_.Psw2 = B5(PSW2Edit->text());
  showing_ = true;
  const bool saved = accounts_.Save();
  showing_ = false;
  if (saved)
    ShowRow();
  else
    PostFailed();
  return saved;
}

void TSetIDFrm::PostFailed() {
  ShowRow();
  // An empty name cancelled the edit; any other refusal keeps the row in
  // edit with the focus on the password box.
  const DataSetState state = accounts_.Users().State();
  if (state == DataSetState::Edit || state == DataSetState::Insert) PSW1Edit->setFocus();
}

void TSetIDFrm::CancelRow() {
  showing_ = true;
  accounts_.Cancel();
  showing_ = false;
  ShowRow();
}

// Psw1Exit is handed the text as it stood on entry, so it can tell a changed password from a box
// merely passed through.
void TSetIDFrm::PSW1EditEnter() { psw1Entered_ = B5(PSW1Edit->text()); }

void TSetIDFrm::PSW1EditExit() {
  accounts_.Psw1 = B5(PSW1Edit->text());
  const UserAccounts::BoxAction action = accounts_.Psw1Exit(psw1Entered_);
  WipeText(psw1Entered_);
  // The entry text is brought up to date before the focus moves below, since leaving the box can
  // emit editingFinished and run this method again; that run then finds nothing changed.
  psw1Entered_ = accounts_.Psw1;
  ShowBoxes();
  if (action == UserAccounts::BoxAction::AskAgain) PSW2Edit->setFocus();
  if (action == UserAccounts::BoxAction::Reset) PSW1Edit->setFocus();
}

void TSetIDFrm::PSW2EditEnter() {
  accounts_.Psw2Enter();
  PSW2Edit->clear();
}

void TSetIDFrm::PSW2EditExit() {
  // Hiding the box while it has the focus can emit editingFinished once more; with the second
  // password no longer asked for, there is nothing to check.
  if (!accounts_.Psw2Visible) return;
  accounts_.Psw2 = B5(PSW2Edit->text());
  const UserAccounts::BoxAction action = accounts_.Psw2Exit();
  ShowBoxes();
  if (action == UserAccounts::BoxAction::Reset) PSW1Edit->setFocus();
}

void TSetIDFrm::EditVYRINISBtnClick() { accounts_.EditOptionText(); }

void TSetIDFrm::PrintBtnClick() {
  try {
    // A table object of its own keeps the report's walk through the rows from moving the grid's
    // current row.
    Table users("VYRPSW", accounts_.Users().DatabaseName());
    users.SetOpenMode(OpenMode::ReadOnly);
    users.Open();
    if (!UserListHasRows(users)) return;
    Report report = BuildUserListReport(GetCompanyName());
    DataSetRowSource rows(users);
    QtTextMeasurer measurer;
    PreviewReport(PrepareReport(report, &rows, measurer), this);
  } catch (const DbError& error) {
    ShowDBEngineError("SetID.Print", error);
  }
}

bool TSetIDFrm::FormCloseQuery() {
  // The result is left unused: a refused row does not hold the dialog open. Saving comes before
  // the duplicate search so that a row just posted is counted.
  SaveBeforeMove();
  const std::string message = accounts_.DuplicateIdsMessage();
  if (message.empty()) return true;
  // OK keeps the dialog open and any other answer lets it close, duplicates included.
  return ShowMessageBox(message, mtConfirmation, mbOK | mbCancel) != mrOk;
}

void TSetIDFrm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // The pending edit was posted by the close query; one that was refused
  // there is dropped rather than refused a second time.
  if (accounts_.Users().Active()) accounts_.Cancel();
  // The grid and the handlers let go first, so that closing the table reaches no widget.
  DetachTable();
  accounts_.Close();
  ReloadUserDefaults();
  event->accept();
}

// QDialog::reject would hide the dialog without a close event, skipping the save, the duplicate
// question and the reload. A dialog already hidden is left alone.
void TSetIDFrm::reject() {
  if (isVisible()) close();
}

void TSetIDFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1211);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Only watches the focus of the password boxes and passes each event on, so QLineEdit still
// handles it, after the enter handler has run.
bool TSetIDFrm::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (object == PSW1Edit) PSW1EditEnter();
    if (object == PSW2Edit) PSW2EditEnter();
  }
  return QDialog::eventFilter(object, event);
}

}  // namespace vyr
