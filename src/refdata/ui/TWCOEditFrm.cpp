/*
 * Builds the domestic firm maintenance dialog on top of TFirmPickFrm, adding lookup, customer,
 * contact, power-of-attorney, export and address actions to the base form's grid and field boxes.
 * The constructor creates the controls, and showEvent() then fits them to the columns the opened
 * table really has. The handlers work on the one table behind FirmTable(), so those that print,
 * export, rewrite rows or hand the table over call PostPending() first and stop when it returns
 * false. Handlers that change or move the table end by redrawing through ShowRow(). A stored or
 * deleted firm is carried over to the customer data unless CloseAutoCustomerOn() switches that
 * off.
 */
#include "refdata/ui/TWCOEditFrm.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/CountyNames.h"
#include "refdata/CustomerRules.h"
#include "refdata/FirmPosting.h"
#include "refdata/FirmRegistry.h"
#include "refdata/FirmText.h"
#include "refdata/ui/ContactFrm.h"
#include "refdata/ui/CreateCustomerFrm.h"
#include "refdata/ui/EditCustomerFrm.h"
#include "refdata/ui/FieldBoxes.h"
#include "refdata/ui/SelectAppointCodeFrm.h"
#include "refdata/ui/SelectAppointDateFrm.h"
#include "refdata/ui/TWCOGetFrm.h"
#include "refdata/ui/TWCOSelForm.h"
#include "shell/startup/SettingKeys.h"

namespace vyr {

using namespace literals;

namespace {

// Pixels. The panel lies outside any layout, so its place is computed from these values; the left
// offset also serves as the right margin, which makes the panel 796 wide on a form 800 wide.
constexpr int kNotePanelLeft = 2;
constexpr int kNotePanelTop = 404;
constexpr int kNotePanelStep = 28;
constexpr int kNotePanelLeast = 100;
constexpr int kNotePanelMost = 360;

// An unknown key and a setting of blanks both come back as an empty string, so callers need only
// one test for "not configured".
std::string FirmSettingText(const char* name) {
  const SystemSettingKey* key = FindSettingKey(name);
  return key ? Trim(SettingText(*key)) : std::string();
}

}  // namespace

// The field names do more than name columns: controls are later looked up as the field name plus
// "Label", "DBEdit" or "DBMemo", so "Note" is reached as NoteLabel and NoteDBMemo. The lookups
// skip a control they don't find, so a renamed field would lose its special handling without any
// error. An empty Global.TWCOFileName falls back to the table "TWCO".
TEditTWCOFrm::TEditTWCOFrm(QWidget* parent)
    : TFirmPickFrm(parent, "EditTWCOFrm", "國內廠商資料維護",
                   Global.TWCOFileName.empty() ? "TWCO" : Global.TWCOFileName, "TWCO",
                   {{"Code", "公司代碼", 88},
                    {"CName", "公 司 中 文 名 稱", 376},
                    {"BossName", "負責人", 72},
                    {"TalkerMan", "聯絡人", 72},
                    {"Trace", "追蹤編號", 72}},
                   {{"VANID", "外站名稱"},
                    {"Code", "公司代碼"},
                    {"Customer", "(客戶簡稱)"},
                    {"BusinessCode", "統一編號"},
                    {"CName", "公司中文名稱"},
                    {"EName", "公司英文名稱"},
                    {"CAddress", "公司中文地址", true},
                    {"EAddress", "公司英文地址", true},
                    {"BanOf", "識別碼"},
                    {"BrokerID", "海關監管編號"},
                    {"AEONo", "AEO 編號"},
                    {"PaymentID", "營業稅記帳編號"},
                    {"Payment", "繳納方式"},
                    {"DOCID", "案號"},
                    {"Term", "付款條件"},
                    {"BankBox", "自動繳費帳號"},
                    {"BankName", "退押電匯金融機構名稱"},
                    {"BankID", "退押電匯金融機構帳號"},
                    {"BossName", "負責人"},
                    {"BossID", "身份字號"},
                    {"TalkerMan", "聯絡人"},
                    {"TelNo", "電話號碼"},
                    {"FaxNo", "傳真號碼"},
                    {"TaxNo", "稅籍編號"},
                    {"AppointNo", "長期委任書"},
                    {"StartDate", "日期"},
                    {"EndDate", "至"},
                    {"CondenseNo", "濃縮申報書編號"},
                    {"AppointBox", "委任書箱號及流水號"},
                    {"X401DOCNo", "檢疫委託書號"},
                    {"IDNo", "工廠編號"},
                    {"EMail", "E-MAIL"},
                    {"ZipCode", "郵遞區號"},
                    {"ZAddress", "郵遞地址", true},
                    {"Note", "備註", true}}) {
  HelpPage = 1105;
  // The button parameter is a reference to the member pointer, so one call both creates the button
  // and stores it. The row and column are cells of the base form's extra button grid and must not
  // be used twice.
  const auto tool = [this](QToolButton*& button, const char* name, const char* text, int row, int column) {
    button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(Caption(text));
    ExtraButtons()->addWidget(button, row, column);
  };
  tool(GetTWCOSBtn, "GetTWCOSBtn", "經貿資訊網查詢", 0, 0);
  tool(QueryTWCOSBtn, "QueryTWCOSBtn", "經貿資訊網", 0, 1);
  tool(CustomerBtn, "CustomerBtn", "客戶資料", 0, 2);
  tool(CreateCustomerSBtn, "CreateCustomerSBtn", "產生客戶簡稱", 0, 3);
  tool(ContactSBtn, "ContactSBtn", "聯絡人", 0, 4);
  tool(SetDateSBtn, "SetDateSBtn", "委任書日期", 1, 0);
  tool(SetCodeSBtn, "SetCodeSBtn", "委任名冊", 1, 1);
  GetTWCOSBtn->setToolTip(Caption("從國貿局經貿資訊網取得廠商登記資料"));
  // Rights are settled here, once. showEvent() can only take a button away after this, never grant
  // one, so a user without these rights keeps it disabled even when the table is open.
  GetTWCOSBtn->setEnabled(Global.CanDBase || Global.Supervisor);
  CreateCustomerSBtn->setEnabled(Global.CanDBase || Global.Supervisor);
  // The contact dialog depends on a table of its own, which a database may lack.
  ContactSBtn->setEnabled(DbTableExists("Contact"));
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  const auto item = [this](const char* name, const char* text) {
    QAction* action = PopupMenu->addAction(Caption(text));
    action->setObjectName(name);
    return action;
  };
  ExportTextMeuItem = item("ExportTextMeuItem", "匯出全部資料至文字檔");
  ExportOneMenuItem = item("ExportOneMenuItem", "只匯出本行至文字檔");
  ExportSeparator = PopupMenu->addSeparator();
  ChangeCountyNameMenuItem = item("ChangeCountyNameMenuItem", "更改五都中文地址");
  // Without a configured text file the export items have no target, so they are hidden together
  // with their separator. This is read once per form, so a changed setting shows in the menu only
  // when the form is created again.
  const bool textFile = !FirmSettingText("TWCOTextFullName").empty();
  for (QAction* action : {ExportTextMeuItem, ExportOneMenuItem, ExportSeparator})
    action->setVisible(textFile);
  // The large note panel over the lower half of the form, on the same text
  // as the note memo.
  tool(NoteSBtn, "NoteSBtn", "備註", 0, 5);
  NotePanel = new QFrame(this);
  NotePanel->setObjectName("NotePanel");
  NotePanel->setFrameShape(QFrame::Panel);
  auto* notes = new QVBoxLayout(NotePanel);
  auto* noteKeys = new QHBoxLayout;
  const auto noteTool = [this, noteKeys](QToolButton*& button, const char* name, const char* text) {
    button = new QToolButton(NotePanel);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(text));
    noteKeys->addWidget(button);
  };
  noteTool(PlusSBtn, "PlusSBtn", "+");
  noteTool(MinusSBtn, "MinusSBtn", "-");
  noteTool(AllPlusSBtn, "AllPlusSBtn", "++");
  noteTool(AllMinusSBtn, "AllMinusSBtn", "--");
  noteKeys->addStretch(1);
  QToolButton* closeNotes = nullptr;
  noteTool(closeNotes, "NoteCloseSBtn", "X");
  notes->addLayout(noteKeys);
  NotePanelMemo = new QPlainTextEdit(NotePanel);
  NotePanelMemo->setObjectName("NotePanelDBMemo");
  // Both memos become views of one QTextDocument: typing in either shows in the other at once,
  // with no copying or signals. The document still belongs to the note memo, which therefore has
  // to live as long as the panel's memo is in use.
  if (auto* note = findChild<QPlainTextEdit*>("NoteDBMemo")) NotePanelMemo->setDocument(note->document());
  notes->addWidget(NotePanelMemo, 1);
  // Only a first placement, since the form may get another width before it is shown;
  // ShowOptionalColumns() sets the width again.
  NotePanel->setGeometry(kNotePanelLeft, kNotePanelTop, width() - 2 * kNotePanelLeft, kNotePanelLeast);
  NotePanel->hide();
  connect(NoteSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::NoteSBtnClick);
  connect(closeNotes, &QToolButton::clicked, this, &TEditTWCOFrm::NoteSBtnClick);
  connect(PlusSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::PlusSBtnClick);
  connect(MinusSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::MinusSBtnClick);
  connect(AllPlusSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::AllPlusSBtnClick);
  connect(AllMinusSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::AllMinusSBtnClick);
  // Labels have no click signal, so their mouse events go through eventFilter(). Both names must
  // match the ones tested there.
  for (const char* label : {"NoteLabel", "IDNoLabel"})
    if (QWidget* clicked = findChild<QWidget*>(label)) clicked->installEventFilter(this);

  // The refund bank's name and account, with the automatic payment account
  // once more, open on a panel of their own in place of their row.
  BankPanel = new QFrame(this);
  BankPanel->setObjectName("BankPanel");
  BankPanel->setFrameShape(QFrame::Panel);
  auto* bank = new QGridLayout(BankPanel);
  bank->setContentsMargins(2, 2, 2, 2);
  auto* bankBoxLabel = new QLabel(Caption("自動繳費帳號"), BankPanel);
  bankBoxLabel->setObjectName("BankPanelBankBoxLabel");
  // A second box on the field "BankBox", which also has a box in the main grid; the connections
  // further down keep the two alike while the user types.
  BankPanelBankBox = Boxes().Add(BankPanel, "BankPanelBankBoxDBEdit", "BankBox");
  bank->addWidget(bankBoxLabel, 0, 0);
  bank->addWidget(BankPanelBankBox, 0, 1);
  int bankRow = -1;
  for (const char* field : {"BankName", "BankID"}) {
    auto* label = findChild<QWidget*>(QString::fromLatin1(field) + "Label");
    auto* edit = findChild<QWidget*>(QString::fromLatin1(field) + "DBEdit");
    if (!label || !edit) continue;
    int row = 0, column = 0, rows = 0, columns = 0;
    // The position has to be read before the widgets are added to the panel's layout, because that
    // takes them out of the field grid and the row could no longer be found.
    FieldGrid()->getItemPosition(FieldGrid()->indexOf(edit), &row, &column, &rows, &columns);
    if (bankRow < 0) bankRow = row;
    // rowCount() is 1 after the payment account went into row 0, so BankName lands in row 1 and
    // BankID in row 2. If one of them is missing, the other takes row 1 and no gap is left.
    const int at = bank->rowCount();
    bank->addWidget(label, at, 0);
    bank->addWidget(edit, at, 1);
  }
  // The panel spans the full width of the row the first bank field found has just left. With
  // neither field found, bankRow stays -1 and the panel isn't placed in the grid.
  if (bankRow >= 0) FieldGrid()->addWidget(BankPanel, bankRow, 0, 1, FieldGrid()->columnCount());
  // The two boxes of the payment account show what is typed into either.
  if (QLineEdit* main = Boxes().Box("BankBox"); main && main != BankPanelBankBox) {
    // textEdited is emitted for user input only, not for setText(), so the two connections can't
    // trigger each other in a loop. The test above keeps a box from being connected to itself.
    connect(main, &QLineEdit::textEdited, BankPanelBankBox, &QLineEdit::setText);
    connect(BankPanelBankBox, &QLineEdit::textEdited, main, &QLineEdit::setText);
  }
  tool(BankSBtn, "BankSBtn", "銀行帳號", 1, 2);
  // The call below flips the tag from 1 to 0, so the form starts with the bank panel hidden and
  // the button already in step with it.
  BankSBtn->setProperty("Tag", 1);
  BankSBtnClick();
  connect(BankSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::BankSBtnClick);
  connect(GetTWCOSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::GetTWCOSBtnClick);
  connect(QueryTWCOSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::QueryTWCOSBtnClick);
  connect(ExportTextMeuItem, &QAction::triggered, this, &TEditTWCOFrm::ExportTextMeuItemClick);
  connect(CustomerBtn, &QToolButton::clicked, this, &TEditTWCOFrm::CustomerBtnClick);
  connect(CreateCustomerSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::CreateCustomerSBtnClick);
  connect(ContactSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::ContactSBtnClick);
  connect(SetDateSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::SetDateSBtnClick);
  connect(SetCodeSBtn, &QToolButton::clicked, this, &TEditTWCOFrm::SetCodeSBtnClick);
  connect(ExportOneMenuItem, &QAction::triggered, this, &TEditTWCOFrm::ExportOneMenuItemClick);
  connect(ChangeCountyNameMenuItem, &QAction::triggered, this, &TEditTWCOFrm::ChangeCountyNameMenuItemClick);
}

// The base class handles the event first, and only then is the table's state read. With a closed
// table the actions that need it are disabled and the column checks are skipped, as there are no
// fields to ask. The registry web page button stays usable because it doesn't touch the table.
void TEditTWCOFrm::showEvent(QShowEvent* event) {
  TFirmPickFrm::showEvent(event);
  const bool open = FirmTable().Active();
  for (QToolButton* button :
       {GetTWCOSBtn, CustomerBtn, CreateCustomerSBtn, ContactSBtn, SetDateSBtn, SetCodeSBtn})
    if (!open) button->setEnabled(false);
  for (QAction* action : {ExportTextMeuItem, ExportOneMenuItem, ChangeCountyNameMenuItem})
    if (!open) action->setEnabled(false);
  if (open) ShowOptionalColumns();
  // The user's editor font, where one is chosen, for every edit and the grid.
  const std::string font = Global.Settings.Text("CustomerEditorFont");
  // The setting holds Big5 text and is converted before Qt sees it. Only the family is replaced,
  // so each control keeps its own size and style; the search also reaches edits inside the note
  // and bank panels.
  if (!font.empty()) {
    const QString family = QtFromBig5(font);
    for (QWidget* edit : findChildren<QWidget*>()) {
      if (!qobject_cast<QLineEdit*>(edit) && !qobject_cast<QPlainTextEdit*>(edit) && edit != FirmDBGrid)
        continue;
      QFont shown = edit->font();
      shown.setFamily(family);
      edit->setFont(shown);
    }
  }
}

// Tells which optional groups of columns a firm table offers. The previous power-of-attorney dates
// and the trace number only have to exist, while the three register columns must also report a
// size above 0. A group counts only when it is complete: CodeNo and ForSea without ForAir leave
// Register false.
FirmColumnFlags FirmColumnFlagsOf(DataSet& firms) {
  const auto sized = [&firms](const char* name) {
    Field* field = firms.FindField(name);
    return field && field->Size() > 0;
  };
  FirmColumnFlags flags;
  flags.PreviousAppoint = firms.FindField("PStartDate") && firms.FindField("PEndDate");
  flags.Register = sized("CodeNo") && sized("ForSea") && sized("ForAir");
  flags.Trace = firms.FindField("Trace") != nullptr;
  return flags;
}

// Older databases lack some columns: their controls are hidden or disabled,
// and the power-of-attorney dialogs need the columns they write.
void TEditTWCOFrm::ShowOptionalColumns() {
  Table& firms = FirmTable();
  // Tries all three control suffixes, since a field has a label and either an edit or a memo;
  // names that don't exist are passed over.
  const auto show = [this](const char* field, bool shown) {
    for (const QString& suffix :
         {QStringLiteral("Label"), QStringLiteral("DBEdit"), QStringLiteral("DBMemo")})
      if (QWidget* control = findChild<QWidget*>(QString::fromLatin1(field) + suffix))
        control->setVisible(shown);
  };
  // Exact size, not a minimum: a Customer column of size 8 is treated like a missing one and
  // hidden. For PaymentID the result only disables the controls, so the value stays visible.
  const auto sizeIs = [&firms](const char* name, int size) {
    Field* field = firms.FindField(name);
    return field && field->Size() == size;
  };
  const auto isDate = [&firms](const char* name) {
    Field* field = firms.FindField(name);
    return field && field->DataType() == FieldKind::Date;
  };
  const bool customer = sizeIs("Customer", 10);
  show("Customer", customer);
  CreateCustomerSBtn->setVisible(customer);
  for (const QString& suffix : {QStringLiteral("Label"), QStringLiteral("DBEdit")})
    if (QWidget* control = findChild<QWidget*>("PaymentID" + suffix))
      control->setEnabled(sizeIs("PaymentID", 8));
  const bool note = firms.FindField("Note") != nullptr;
  show("Note", note);
  NoteSBtn->setVisible(note);
  // An open panel would otherwise stay on screen with no button left to close it from the form.
  if (!note) NotePanel->hide();
  NotePanel->setFixedWidth(width() - 2 * kNotePanelLeft);
  const auto fixWidth = [this](const char* box, int pixels) {
    if (QWidget* edit = findChild<QWidget*>(QString::fromLatin1(box))) edit->setFixedWidth(pixels);
  };
  // Without the note the e-mail box takes its room.
  if (!note) fixWidth("EMailDBEdit", 400);
  // The two dates are shown as a pair: if either is missing or isn't a date column, both
  // disappear.
  const bool dates = isDate("StartDate") && isDate("EndDate");
  show("StartDate", dates);
  show("EndDate", dates);
  if (!isDate("StartDate")) fixWidth("AppointNoDBEdit", 120);
  for (const char* name : {"AppointBox", "ZipCode", "ZAddress"}) {
    const bool present = firms.FindField(name) != nullptr;
    for (const QString& suffix :
         {QStringLiteral("Label"), QStringLiteral("DBEdit"), QStringLiteral("DBMemo")})
      if (QWidget* control = findChild<QWidget*>(QString::fromLatin1(name) + suffix))
        control->setEnabled(present);
  }
  // The quarantine number shares its line with the power-of-attorney box,
  // which takes the whole line without it.
  const bool quarantine = firms.FindField("X401DOCNo") != nullptr;
  show("X401DOCNo", quarantine);
  fixWidth("AppointBoxDBEdit", quarantine ? 268 : 512);
  // The cell is read before removeWidget(), because indexOf() no longer finds the box afterwards.
  // The new span runs from the box's own column to the last one: column 2 of 8 gives a span of 6.
  // A repeated show finds the same start column, so running this again changes nothing.
  if (QWidget* box = findChild<QWidget*>("AppointBoxDBEdit"); box && !quarantine) {
    int row = 0, column = 0, rows = 0, columns = 0;
    FieldGrid()->getItemPosition(FieldGrid()->indexOf(box), &row, &column, &rows, &columns);
    FieldGrid()->removeWidget(box);
    FieldGrid()->addWidget(box, row, column, 1, FieldGrid()->columnCount() - column);
  }
  // Kept for PrintBtnClick(), which offers the listings by the same flags. The flags are refreshed
  // only when the form is shown with an open table.
  columns_ = FirmColumnFlagsOf(firms);
  SetDateSBtn->setVisible(columns_.PreviousAppoint);
  SetCodeSBtn->setVisible(columns_.Register);
}

// isHidden() reports the panel's own state even while the form itself isn't on screen, which
// isVisible() would not. The panel floats over other controls, so it is raised each time it opens.
void TEditTWCOFrm::NoteSBtnClick() {
  NotePanel->setVisible(NotePanel->isHidden());
  if (!NotePanel->isHidden()) NotePanel->raise();
}

// A hidden note button means that the table has no note column. In that case a click on a label
// can't open the panel and only makes sure it is closed.
void TEditTWCOFrm::NoteLabelClick() {
  if (!NoteSBtn->isHidden() && NotePanel->isHidden())
    NoteSBtnClick();
  else
    NotePanel->hide();
}

// The panel grows upwards from its lower edge, 28 pixels a step, between 100
// and 360 pixels high.
void TEditTWCOFrm::PlusSBtnClick() {
  // The limit is tested before the step. Starting at top 404 and height 100, nine steps give 352,
  // which is still below 360, so a tenth one follows and ends at top 124 and height 380. The lower
  // edge stays at 504 throughout, because top and height change by the same amount.
  if (NotePanel->height() >= kNotePanelMost) return;
  const QRect place = NotePanel->geometry();
  NotePanel->setGeometry(place.x(), place.y() - kNotePanelStep, place.width(),
                         place.height() + kNotePanelStep);
}

void TEditTWCOFrm::MinusSBtnClick() {
  // Mirror of the growing step: the top moves down by what the height loses. Heights reached from
  // 100 by whole steps come back to exactly 100, where this stops.
  if (NotePanel->height() <= kNotePanelLeast) return;
  const QRect place = NotePanel->geometry();
  NotePanel->setGeometry(place.x(), place.y() + kNotePanelStep, place.width(),
                         place.height() - kNotePanelStep);
}

// Ends because each call adds a step as long as the height is below the same limit PlusSBtnClick()
// tests; the two conditions have to be changed together.
void TEditTWCOFrm::AllPlusSBtnClick() {
  while (NotePanel->height() < kNotePanelMost) PlusSBtnClick();
}

void TEditTWCOFrm::AllMinusSBtnClick() {
  while (NotePanel->height() > kNotePanelLeast) MinusSBtnClick();
}

// The event is not consumed: it goes on to the base class, whose own filtering must keep working.
// The name test is needed because the filter can receive events of other objects too.
bool TEditTWCOFrm::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && object->isWidgetType() &&
      (object->objectName() == "NoteLabel" || object->objectName() == "IDNoLabel"))
    NoteLabelClick();
  return TFirmPickFrm::eventFilter(object, event);
}

void TEditTWCOFrm::BankSBtnClick() {
  // The tag holds the state, 1 for open and 0 for closed, and is flipped before the panel follows
  // it. The constructor relies on this when it presets 1 to start closed.
  BankSBtn->setProperty("Tag", BankSBtn->property("Tag").toInt() == 1 ? 0 : 1);
  const bool shown = BankSBtn->property("Tag").toInt() == 1;
  BankPanel->setVisible(shown);
  BankSBtn->setToolTip(Caption(shown ? "開啟銀行帳號資料輸入框" : "關閉銀行帳號資料輸入框"));
}

// popup() returns at once instead of waiting for a choice; the chosen item arrives through its
// triggered signal.
void TEditTWCOFrm::contextMenuEvent(QContextMenuEvent* event) { PopupMenu->popup(event->globalPos()); }

void TEditTWCOFrm::FirmPosted() {
  Table& firms = FirmTable();
  // This one switch governs both follow-ups, the customer record and the text file. VANID is an
  // optional column, and an empty string is passed where it is missing.
  if (!CloseAutoCustomerOn()) {
    const std::string vanId =
        firms.FindField("VANID") ? firms.FieldByName("VANID").AsString() : std::string();
    SyncCustomerOfFirm(vanId, firms.FieldByName("Code").AsString(), firms.FieldByName("CName").AsString());
    const std::string textFile = FirmSettingText("TWCOTextFullName");
    if (!textFile.empty()) ExportFirmToText(firms, textFile);
  }
}

void TEditTWCOFrm::FirmDeleted(const std::string& code) {
  // Obeys the same switch as FirmPosted(), so customers that aren't created from firms aren't
  // deleted with them either.
  if (!CloseAutoCustomerOn()) DeleteCustomerOfFirm(code);
}

void TEditTWCOFrm::GetTWCOSBtnClick() {
  Table& firms = FirmTable();
  if (!firms.Active() || !firms.FindField("BusinessCode")) return;
  if (auto* code = findChild<QLineEdit*>("CodeDBEdit")) code->setFocus();
  // Read from the record rather than from the edit box, after the focus has gone to the code box.
  // A number that CheckFirmBusinessId() refuses ends the query before the dialog is created.
  const std::string businessId = Trim(firms.FieldByName("BusinessCode").AsString());
  if (!CheckFirmBusinessId(businessId)) return;
  TGetTWCOFrm query(this);
  query.BusinessID = businessId;
  if (query.QueryFirmByWebHelper() == 1) {
    FirmLookupResult answer;
    answer.CName = query.CName;
    answer.EName = query.EName;
    answer.CAddress = query.CAddress;
    answer.EAddress = query.EAddress;
    answer.Boss = query.Boss;
    answer.TelNo = query.TelNo1;
    answer.FaxNo = query.FaxNo;
    answer.EMail = query.EMail;
    try {
      // Edit() is called only from Browse, so a row already being edited or inserted keeps its
      // pending values and receives the answer on top of them. This handler doesn't post: the user
      // can still look over the result.
      if (firms.State() == DataSetState::Browse) firms.Edit();
      ApplyRegistryAnswer(firms, answer);
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
    // Runs after a database error as well, so the boxes show what the record holds by then.
    ShowRow();
  }
  if (auto* business = findChild<QLineEdit*>("BusinessCodeDBEdit")) business->setFocus();
}

void TEditTWCOFrm::QueryTWCOSBtnClick() {
  // The setting takes precedence, and the registry's own query address is used when it is empty.
  // The text is Big5 and has to become UTF-8 for QString::fromStdString().
  std::string address = FirmSettingText("TradeTWCOURL");
  if (address.empty()) address = FirmRegistrySettings().QueryUrl;
  QDesktopServices::openUrl(QUrl(QString::fromStdString(Big5ToUtf8(address))));
}

void TEditTWCOFrm::PrintBtnClick() {
  if (!PostPending()) return;
  TSelTWCOForm select(this);
  // The power-of-attorney and register listings need their columns.
  select.AppointRBtn->setEnabled(columns_.PreviousAppoint);
  select.AppointNameRBtn->setEnabled(columns_.Register);
  select.exec();
}

void TEditTWCOFrm::ExportTextMeuItemClick() {
  if (!FirmTable().Active() || !PostPending()) return;
  ExportAllFirmsToText(FirmTable(), FirmSettingText("TWCOTextFullName"));
  // The export is given the form's own table, not a copy, so the grid and the boxes are brought
  // back in line with it afterwards.
  FirmDBGrid->DataChanged();
  ShowRow();
}

void TEditTWCOFrm::ExportOneMenuItemClick() {
  if (!FirmTable().Active() || FirmTable().IsEmpty() || !PostPending()) return;
  ExportFirmToText(FirmTable(), FirmSettingText("TWCOTextFullName"));
}

void TEditTWCOFrm::ChangeCountyNameMenuItemClick() {
  Table& firms = FirmTable();
  if (!firms.Active() || !PostPending()) return;
  // The table has to be closed while ChangeCountyNames() rewrites the addresses by database and
  // table name. The order matters: note the place, detach the grid so that it doesn't hold a
  // closed table, then close.
  const Bookmark place = firms.GetBookmark();
  FirmDBGrid->SetDataSet(nullptr);
  firms.Close();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string failure;
  try {
    ChangeCountyNames(DBaseName, TableName(), "CAddress");
  } catch (const DbError& error) {
    failure = error.what();
  }
  // The wait cursor is removed before the message box, which needs a normal pointer. An error is
  // only remembered until then, so the table is reopened and the grid attached again whether the
  // change succeeded or not.
  QApplication::restoreOverrideCursor();
  if (!failure.empty()) ShowMessageBox(failure, mtError, mbOK);
  firms.Open();
  // The bookmark comes from before the table was closed, so it is checked before use; if it is no
  // longer valid, the row that Open() leaves current is shown.
  if (firms.BookmarkValid(place)) firms.GotoBookmark(place);
  FirmDBGrid->SetDataSet(&firms);
  ShowRow();
}

void TEditTWCOFrm::CustomerBtnClick() {
  if (!FirmTable().Active() || !PostPending()) return;
  TEditCustomerfrm customers(this);
  // The customer form starts at the firm shown here and takes over this form's place and size.
  // PostPending() came first, so the code passed is that of a stored row.
  customers.StartCode = FirmTable().FieldByName("Code").AsString();
  customers.StartLeft = x();
  customers.StartTop = y();
  customers.StartWidth = width();
  customers.StartHeight = height();
  customers.exec();
}

// Gives every listed firm without a customer short name the first bytes of
// its code or Chinese name, then returns to the row the user was on.
void TEditTWCOFrm::CreateCustomerSBtnClick() {
  Table& firms = FirmTable();
  if (!firms.Active() || !firms.FindField("Customer")) return;
  TCreateCustomerFrm dialog(this);
  // The dialog is answered before anything is posted, so cancelling it leaves a pending edit
  // untouched.
  if (dialog.exec() != QDialog::Accepted || !PostPending()) return;
  const std::string current = firms.FieldByName("Code").AsString();
  // Keeps the grid and boxes from following each row of the loop. It is paired with
  // EnableControls() below, which comes after Locate(), so that the controls wake up on the user's
  // own row.
  firms.DisableControls();
  for (firms.First(); !firms.Eof(); firms.Next()) {
    // Existing short names are never overwritten, so a second run only fills the rows still empty.
    if (!firms.FieldByName("Customer").AsString().empty()) continue;
    const std::string source = firms.FieldByName(dialog.FromCode ? "Code" : "CName").AsString();
    try {
      firms.Edit();
      firms.FieldByName("Customer").SetAsString(CustomerShortNameOf(source, dialog.ShortNameLength));
      firms.Post();
    } catch (const DbError&) {
      // A row the database refuses is dropped back to its old values and the loop goes on. Without
      // Cancel() the row would still be in edit state when Next() is called.
      firms.Cancel();
    }
  }
  firms.Locate("Code", {Variant(current)});
  firms.EnableControls();
  FirmDBGrid->DataChanged();
  ShowRow();
}

void TEditTWCOFrm::ContactSBtnClick() {
  // An empty table has no firm whose code and name could be passed on.
  if (!FirmTable().Active() || FirmTable().IsEmpty()) return;
  TContactFrm contacts(this);
  contacts.FirmCode = FirmTable().FieldByName("Code").AsString();
  contacts.FirmName = FirmTable().FieldByName("CName").AsString();
  contacts.exec();
}

// The power-of-attorney dialogs keep the firm table themselves: this form
// lets go of it meanwhile and opens it again on the same firm after.
template <typename Dialog>
void TEditTWCOFrm::RunAppointDialog(int choice) {
  if (!FirmTable().Active() || !PostPending()) return;
  // Copied before CloseTable(), since the row can't be read any more once the table is closed; it
  // is the key for finding the firm again.
  const std::string current = FirmTable().FieldByName("Code").AsString();
  CloseTable();
  {
    Dialog dialog(this);
    // The lambda holds a reference to the dialog, which is valid because it is called only while
    // that dialog lives. Its first argument is ignored: the listing is fixed by choice, 3 for
    // AppointRBtn and any other value for AppointNameRBtn. The date filters are passed on
    // unchanged.
    dialog.PrintSelection = [&dialog, choice](int, TDateTime startFilter, TDateTime endFilter) {
      TSelTWCOForm select(&dialog);
      select.AppointStartFilter = startFilter;
      select.AppointEndFilter = endFilter;
      (choice == 3 ? select.AppointRBtn : select.AppointNameRBtn)->setChecked(true);
      select.exec();
    };
    dialog.exec();
  }
  // The block above has ended, so the dialog is destroyed before this form takes the table back.
  // Opening may fail, hence the Active() test before the firm is looked up.
  FormShow();
  if (FirmTable().Active()) {
    FirmTable().Locate("Code", {Variant(current)});
    ShowRow();
  }
}

// The number picks the listing preselected when the dialog prints, so it has to fit the dialog
// type beside it.
void TEditTWCOFrm::SetDateSBtnClick() { RunAppointDialog<TSelectAppointDateFrm>(3); }
void TEditTWCOFrm::SetCodeSBtnClick() { RunAppointDialog<TSelectAppointCodeFrm>(4); }

}  // namespace vyr
