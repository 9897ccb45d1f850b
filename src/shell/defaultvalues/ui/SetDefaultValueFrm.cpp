/*
 * Builds and runs a dialog that edits the ValueMap rows of the current import/export type and
 * applies them to data files. The grid, the navigator buttons and both restore actions work on one
 * table_, and the handlers test that it is active because the constructor can end with it closed.
 * A row being edited goes through PostPending before either restore starts and before the dialog
 * closes. OKBtnClick treats the open data file; BatchBtnClick hands the chosen files to
 * RestoreDataFiles and uses stopRequested_ to end that run between two files.
 */
#include "shell/defaultvalues/ui/SetDefaultValueFrm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/db/TableRoutines.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/render/QtText.h"
#include "shell/defaultvalues/DefaultValues.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr int kSetDefaultValueHelp = 1205;

}  // namespace

// The widgets are built first and the table is opened afterwards, so a list that cannot be opened
// still leaves a complete form. The grid gets the table last, when the row rules, columns and text
// hooks are in place.
TSetDefaultValueFrm::TSetDefaultValueFrm(QWidget* parent)
    : QDialog(parent), table_(std::make_unique<Table>(kValueMapTable, MainDatabaseName())) {
  setObjectName("SetDefaultValueFrm");
  setWindowTitle(Caption("還原成表單檔的預設值"));
  auto* layout = new QVBoxLayout(this);
  FieldDBGrid = new TMKGrid(this);
  FieldDBGrid->setObjectName("FieldDBGrid");
  layout->addWidget(FieldDBGrid, 1);

  Navigator = new QWidget(this);
  Navigator->setObjectName("DBNavigator");
  auto* moves = new QHBoxLayout(Navigator);
  moves->setContentsMargins(0, 0, 0, 0);
  // Pairs the name of a button with its action; "First" gives the object name "NavFirst". The
  // actions run through Navigate, so errors and the refresh of the grid are handled in one place.
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"First", [this] { table_->First(); }},   {"Prior", [this] { table_->Prior(); }},
      {"Next", [this] { table_->Next(); }},     {"Last", [this] { table_->Last(); }},
      {"Insert", [this] { table_->Insert(); }}, {"Delete", [this] { DeleteRow(); }},
      {"Post", [this] { PostPending(); }},      {"Cancel", [this] { table_->Cancel(); }},
  };
  for (const auto& [name, action] : actions) {
    auto* button = new QToolButton(Navigator);
    button->setObjectName(QStringLiteral("Nav") + name);
    LabelNavigatorButton(button, name);
    // The action is captured by copy because the array is local to the constructor, while the
    // button can be clicked long after it has ended.
    connect(button, &QToolButton::clicked, this, [this, action] { Navigate(action); });
    moves->addWidget(button);
  }
  moves->addStretch();
  layout->addWidget(Navigator);

  EmptyCBox = new QCheckBox(Caption("表頭資料不考慮是否為空白皆設為預設值"), this);
  EmptyCBox->setObjectName("EmptyCBox");
  DecimalCBox = new QCheckBox(Caption("表身欄位的小數位數也設成預設值"), this);
  DecimalCBox->setObjectName("DecimalCBox");
  layout->addWidget(EmptyCBox);
  layout->addWidget(DecimalCBox);

  MessagePanel = new QWidget(this);
  MessagePanel->setObjectName("MessagePanel");
  auto* progress = new QHBoxLayout(MessagePanel);
  MessageLabel = new QLabel(MessagePanel);
  MessageLabel->setObjectName("MessageLabel");
  progress->addWidget(MessageLabel, 1);
  CancelBtn = CaptionButton(MessagePanel, "CancelBtn", "取 消", false);
  connect(CancelBtn, &QPushButton::clicked, this, &TSetDefaultValueFrm::CancelBtnClick);
  progress->addWidget(CancelBtn);
  layout->addWidget(MessagePanel);

  auto* buttons = new QHBoxLayout;
  // No button is the default: Enter is the form's own key (FormKey).
  OKBtn = CaptionButton(this, "OKBtn", "執 行 (&O)", false);
  BatchBtn = CaptionButton(this, "BatchBtn", "批次執行(&B)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  for (QPushButton* button : {OKBtn, BatchBtn, ExitBtn}) {
    // Qt makes push buttons in a dialog auto-default, and a focused one would then take Enter for
    // itself.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  connect(OKBtn, &QPushButton::clicked, this, &TSetDefaultValueFrm::OKBtnClick);
  connect(BatchBtn, &QPushButton::clicked, this, &TSetDefaultValueFrm::BatchBtnClick);
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::accept);
  layout->addLayout(buttons);
  PrepareForm(this);
  PreviewFormKeys(this, [this](QKeyEvent* key) { return FormKey(key); });
  // A plain child widget does not paint its Window colour by itself; without this the hint colour
  // set below would not show.
  MessagePanel->setAutoFillBackground(true);
  QPalette hint = MessagePanel->palette();
  hint.setColor(QPalette::Window, ReportQColor(Global.SysHintColor));
  MessagePanel->setPalette(hint);
  MessagePanel->hide();

  // From here on a failure leaves the table closed and the grid without columns or data. ListOpen
  // then returns false, and the buttons that work on the list do nothing.
  if (!EnsureValueMapTable()) return;
  // Limits the list to the rows of the current type, which is also the type ReadValueMap is asked
  // for when a restore runs.
  table_->SetSqlFilter("`IEType` = :IEType", {{"IEType", Variant(Global.IEType)}});
  if (!TryOpenTable(*table_)) return;
  InstallListRules();
  FieldDBGrid->SetColumns({
      {"IEType",
       Big5FromQt(Caption("進出口別")),
       80,
       true,
       false,
       Qt::AlignLeft,
       {},
       {},
       {LocalizeWording("進口"_b5), LocalizeWording("出口"_b5)}},
      {"Type",
       Big5FromQt(Caption("類  別")),
       90,
       true,
       false,
       Qt::AlignLeft,
       {},
       {},
       {ValueMapTypeText("E"), ValueMapTypeText("I"), ValueMapTypeText("P"), ValueMapTypeText("S")}},
      {"No", Big5FromQt(Caption("項次/欄位")), 80},
  });
  TMKGridModel& model = *FieldDBGrid->GridModel();
  // Turns the stored codes of IEType and Type into wording for display. It reads the text of the
  // given row, not of the current record, since the grid draws many rows. False for other columns,
  // such as No, means no text was supplied.
  model.ShownText = [this](int row, const std::string& fieldName, std::string& text) {
    const Field* field = table_->FindField(fieldName);
    if (field == nullptr || (fieldName != "IEType" && fieldName != "Type")) return false;
    const std::string code = table_->FieldTextAt(row, field->Index());
    text = fieldName == "IEType" ? ValueMapIETypeText(code) : ValueMapTypeText(code);
    return true;
  };
  // The way back from ShownText: the wording picked in the grid becomes a code again before it
  // reaches the field. A type shown as ValueMapTypeText("E") is turned back by ValueMapTypeCode,
  // so a new type must be known to both functions and to the column's choice list.
  model.StoreText = [](Field& field, const std::string& text) {
    if (field.FieldName() == "IEType")
      field.SetAsString(ValueMapIETypeCode(text));
    else if (field.FieldName() == "Type")
      field.SetAsString(ValueMapTypeCode(text));
    else
      return false;
    return true;
  };
  FieldDBGrid->SetDataSet(table_.get());
}

// Members are destroyed before QWidget deletes its child widgets, so the grid outlives table_. It
// has to let go of the table here, or it would hold a dangling pointer during its own destruction.
TSetDefaultValueFrm::~TSetDefaultValueFrm() {
  FieldDBGrid->SetDataSet(nullptr);
  table_->Events = {};
}

void TSetDefaultValueFrm::InstallListRules() {
  // A new row starts with the current type, so that it matches the filter set on the table.
  table_->Events.AfterInsert = [](DataSet& rows) { rows.FieldByName("IEType").SetAsString(Global.IEType); };
  // A non-empty refusal text means the pair of Type and No is not acceptable. The exception leaves
  // Post before the row is stored, and PostPending catches it and returns false.
  table_->Events.BeforePost = [](DataSet& rows) {
    const std::string refusal =
        ValueMapRowRefusal(rows.FieldByName("Type").AsString(), rows.FieldByName("No").AsInteger());
    if (!refusal.empty()) throw DbError(DbErrorKind::General, 0, refusal);
  };
}

bool TSetDefaultValueFrm::ListOpen() const { return table_->Active(); }

// Runs one navigator action and reports a DbError it lets out. DataChanged comes after the catch,
// so the grid is brought up to date after a failed action too.
void TSetDefaultValueFrm::Navigate(const std::function<void()>& move) {
  if (!table_->Active()) return;
  try {
    move();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FieldDBGrid->DataChanged();
}

bool TSetDefaultValueFrm::PostPending() {
  // Nothing is pending in a closed table or in Browse state, which counts as success so that
  // callers may go on.
  if (!table_->Active() || table_->State() == DataSetState::Browse) return true;
  try {
    table_->Post();
    return true;
  } catch (const DbError& error) {
    if (!error.IsEngineError()) {
      ShowMessageBox(error.what(), mtError, mbOK);
      return false;
    }
    // Starts as Fail and stays so unless HandleKeyViolationError changes it; the database's own
    // message is shown only in that case. The row is not stored either way, so the result is
    // false.
    DataAction action = DataAction::Fail;
    HandleKeyViolationError(*table_, error, action, "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。"_b5);
    if (action == DataAction::Fail) ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

void TSetDefaultValueFrm::DeleteRow() {
  if (!table_->Active() || table_->IsEmpty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  table_->Delete();
}

void TSetDefaultValueFrm::OKBtnClick() {
  // The pending row is settled before ReadValueMap is called; a refused row ends the run with the
  // dialog still open.
  if (!table_->Active() || !PostPending()) return;
  DefaultValueOptions options{EmptyCBox->isChecked(), DecimalCBox->isChecked()};
  if (!RestoreOpenDataFile(ReadValueMap(Global.IEType), options)) return;
  ShowMessageBox("執行完成。"_b5, mtInformation, mbOK);
  accept();
}

void TSetDefaultValueFrm::BatchBtnClick() {
  if (!table_->Active() || !PostPending()) return;
  OpenDialogRequest request;
  request.Title = LocalizeWording("選擇 VYR 資料檔"_b5);
  request.Filter = LocalizeWording("VYR 資料檔 [*.DBD]|*.DBD"_b5);
  request.DefaultExtension = ".DBD";
  request.MultiSelect = true;
  request.FileMustExist = true;
  request.InitialFolder = Global.DefaultDataPath;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Paths.empty()) return;
  // Cleared for each run, or a cancel from an earlier batch would stop this one at its first file.
  stopRequested_ = false;
  MessagePanel->show();
  DefaultValueOptions options{EmptyCBox->isChecked(), DecimalCBox->isChecked()};
  // The callback runs before each file, and returning false ends the batch. For the second of five
  // files the label reads the file name followed by "(2/5)". The options and the list are read
  // once, so all files of a run get the same treatment.
  const bool finished = RestoreDataFiles(
      answer.Paths, ReadValueMap(Global.IEType), options, [this](const std::string& file, int n, int count) {
        if (stopRequested_) return false;
        MessageLabel->setText(QtFromBig5(file + "(" + std::to_string(n) + "/" + std::to_string(count) + ")"));
        // The user can press the cancel button now; the file shown is still
        // done, the next one is not.
        QCoreApplication::processEvents();
        return true;
      });
  MessagePanel->hide();
  ShowMessageBox(finished ? "批次作業執行完成。"_b5 : "批次作業由使用者中止。"_b5, mtInformation, mbOK);
}

// The form sees every key first, the grid's cell editor included: Enter
// runs the restore of the open data file (a cell being typed is stored
// first), Esc leaves, F1 opens the help page.
bool TSetDefaultValueFrm::FormKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: accept(); return true;
    case Qt::Key_F1: ShowHelpWindow(this, kSetDefaultValueHelp); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: OKBtnClick(); return true;
    default: return false;
  }
}

void TSetDefaultValueFrm::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the dialog itself take the same route as the previewed ones; the rest get Qt's
  // normal handling.
  if (!FormKey(event)) QDialog::keyPressEvent(event);
}

// Closing stores a pending row; a refused row keeps the form open.
void TSetDefaultValueFrm::done(int result) {
  // In QDialog accept(), reject() and the window's close button all lead to done(), so the check
  // sits here and not in the button handlers.
  if (!PostPending()) return;
  QDialog::done(result);
}

}  // namespace vyr
