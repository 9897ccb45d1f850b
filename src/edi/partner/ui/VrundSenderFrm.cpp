/*
 * Shows the chosen entries in a dialog and sends them as one message. The caller sets FilterText,
 * NotSentOnly and the entries before showing it; the first show opens a read-only header table
 * under the same filter, fills the role lists and takes receiver and send count from the first
 * entry. What is sent is entries_, listed in T1LBox, and not the selection in the grid. The
 * document identifier and moment_ are made together, again after each saved send, and go into the
 * message as a pair.
 */
#include "edi/partner/ui/VrundSenderFrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/partner/ShippingOrderMessage.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"

namespace vyr {

// The dialog opens a Table object of its own, so its cursor and filter do not disturb those of the
// entry form behind it.
TVrundSenderFrm::TVrundSenderFrm(QWidget* parent, bool shippingOrder)
    : QDialog(parent),
      shippingOrder_(shippingOrder),
      header_(std::make_unique<Table>(shippingOrder ? "VUCTSOD1" : "VUCTCOL1")) {
  setWindowTitle(Caption(shippingOrder ? "傳送 CTSOD  託運資料" : "傳送 CTCOL  提單資料"));
  auto* layout = new QVBoxLayout(this);
  T1DBGrid = new TMKGrid(this);
  T1DBGrid->setObjectName(shippingOrder ? "VUCTSOD1DBGrid" : "VUCTCOL1DBGrid");
  std::vector<TMKGridColumn> columns;
  const auto column = [&columns](const char* field, const char* title) {
    TMKGridColumn shown;
    shown.FieldName = field;
    // An empty title falls back to the field name, so the consigner and consignee columns are
    // headed by their field names.
    shown.Title = *title ? Utf8ToBig5(title) : std::string(field);
    shown.ReadOnly = true;
    columns.push_back(shown);
  };
  // The partner's code as it stands in VURole: a code no party holds shows
  // an empty cell.
  column("CustomerList", "接收單位");
  column("MAWBNO", "提單主號");
  if (shippingOrder) {
    column("HAWBNO", "提單分號");
  } else {
    column("Consigner", "");
    column("Consignee", "");
  }
  T1DBGrid->SetColumns(columns);
  T1DBGrid->MultiSelect = true;
  layout->addWidget(T1DBGrid, 1);

  auto* fields = new QGridLayout;
  CreateRBtn = new QRadioButton(Caption("新增"), this);
  CreateRBtn->setObjectName("CreateRBtn");
  // Radio buttons under one parent exclude each other, so with this one checked at the start there
  // is always an action chosen.
  CreateRBtn->setChecked(true);
  UpdateRBtn = new QRadioButton(Caption("更新"), this);
  UpdateRBtn->setObjectName("UpdateRBtn");
  DeleteRBtn = new QRadioButton(Caption("刪除"), this);
  DeleteRBtn->setObjectName("DeleteRBtn");
  auto* actions = new QHBoxLayout;
  for (QRadioButton* button : {CreateRBtn, UpdateRBtn, DeleteRBtn}) actions->addWidget(button);
  fields->addLayout(actions, 0, 0, 1, 2);
  const auto row = [&](int at, const char* caption, QWidget* widget) {
    fields->addWidget(new QLabel(Caption(caption), this), at, 0);
    fields->addWidget(widget, at, 1);
  };
  FromRoleCBox = new QComboBox(this);
  FromRoleCBox->setObjectName("FromRoleCBox");
  ToRoleCBox = new QComboBox(this);
  ToRoleCBox->setObjectName("ToRoleCBox");
  MessageVersionEdit = new QLineEdit(QStringLiteral("A"), this);
  MessageVersionEdit->setObjectName("MessageVersionEdit");
  MessageVersionEdit->setReadOnly(true);
  TransferVersionEdit = new QLineEdit(this);
  TransferVersionEdit->setObjectName("TransferVersionEdit");
  TransferVersionEdit->setReadOnly(true);
  // The identifier can be edited and is sent as it stands in the box, but choosing a sending party
  // again replaces whatever was typed.
  DOCIDEdit = new QLineEdit(this);
  DOCIDEdit->setObjectName("DOCIDEdit");
  row(1, "傳送單位", FromRoleCBox);
  row(2, "接收單位", ToRoleCBox);
  row(3, "訊息版本", MessageVersionEdit);
  row(4, "資料傳送次數", TransferVersionEdit);
  row(5, "訊息唯一代碼", DOCIDEdit);
  layout->addLayout(fields);
  layout->addWidget(new QLabel(QStringLiteral("T1"), this));
  T1LBox = new QListWidget(this);
  T1LBox->setObjectName("T1LBox");
  T1LBox->setFont(QFont(QStringLiteral("Monospace")));
  layout->addWidget(T1LBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  SendBtn = CaptionButton(this, "SendBtn", "傳 送 (S)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (X)", false);
  buttons->addWidget(SendBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  connect(SendBtn, &QPushButton::clicked, this, &TVrundSenderFrm::SendBtnClick);
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
  // activated comes only from a choice by the user, not from setCurrentIndex, so FormShow has to
  // call FromRoleCBoxClick itself.
  connect(FromRoleCBox, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { FromRoleCBoxClick(); });
  PrepareForm(this);
  resize(720, 560);
}

// The grid is a child widget and outlives header_, which goes with the members; it must let go of
// the table first.
TVrundSenderFrm::~TVrundSenderFrm() { T1DBGrid->SetDataSet(nullptr); }

TVrundCTCOLSenderFrm::TVrundCTCOLSenderFrm(QWidget* parent) : TVrundSenderFrm(parent, false) {
  setObjectName("VrundCTCOLSenderFrm");
}

TVrundCTSODSenderFrm::TVrundCTSODSenderFrm(QWidget* parent) : TVrundSenderFrm(parent, true) {
  setObjectName("VrundCTSODSenderFrm");
}

// Keeps a copy and rebuilds the list from it. Called before the first show, since FormShow takes
// receiver, key and count from the first entry.
void TVrundSenderFrm::SetEntries(const std::vector<WaybillListEntry>& entries) {
  entries_ = entries;
  T1LBox->clear();
  for (const WaybillListEntry& entry : entries)
    T1LBox->addItem(QtFromBig5(FormatWaybillListEntry(entry, shippingOrder_ ? 20 : 21)));
}

void TVrundSenderFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TVrundSenderFrm::FormShow() {
  const std::string filter = FilterText;
  const bool notSent = NotSentOnly;
  try {
    // The mode and the filter are set before Open, so the table opens read-only and shows filtered
    // rows from the start.
    header_->SetOpenMode(OpenMode::ReadOnly);
    header_->SetOnFilterRecord([filter, notSent](DataSet& row) {
      return PassesWaybillFilter(filter, notSent, row.FieldByName("MAWBNO").AsString(),
                                 row.FieldByName("SendTimes").AsInteger());
    });
    header_->SetFiltered(notSent || !filter.empty());
    header_->Open();
    T1DBGrid->SetDataSet(header_.get());
    FromRoleCBox->clear();
    for (const std::string& code : FillRoleList("F", "F")) FromRoleCBox->addItem(QtFromBig5(code));
    ToRoleCBox->clear();
    for (const std::string& code : FillRoleList("T", "T")) ToRoleCBox->addItem(QtFromBig5(code));
    // Comes after Open because it looks for the Customer column among the table's fields.
    ShowPartnerCodes();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  const int stored = FromRoleCBox->findText(QtFromBig5(Global.Settings.Text("VrundSendRole")));
  // The stored party is chosen if the list has it, else the first one, else none. A stored code at
  // place 2 gives 2, an unknown code in a list of three gives 0, and an empty list gives -1.
  FromRoleCBox->setCurrentIndex(stored >= 0 ? stored : FromRoleCBox->count() > 0 ? 0 : -1);
  FromRoleCBoxClick();
  // Zero stands when there are no entries or the first one is not found below.
  TransferVersionEdit->setText(QStringLiteral("0"));
  ToRoleCBox->setCurrentIndex(-1);
  if (entries_.empty() || !header_->Active()) return;
  const WaybillListEntry& first = entries_.front();
  // findText gives -1 for a code the list does not hold, which leaves the receiver unchosen.
  ToRoleCBox->setCurrentIndex(ToRoleCBox->findText(QtFromBig5(first.Customer)));
  std::vector<Variant> key = {Variant(first.Customer), Variant(first.MAWBNO)};
  std::string fields = "Customer;MAWBNO";
  if (shippingOrder_) {
    fields += ";HAWBNO";
    // An empty HAWBNO is looked up as an empty Variant and not as a text of no length. For
    // waybills Third holds the consigner, which is not part of the key, so it is left out.
    key.push_back(first.Third.empty() ? Variant() : Variant(first.Third));
  }
  // The search meets only rows that pass the filter. The count of this first entry then stands for
  // the whole message, however many entries it has.
  if (header_->Locate(fields, key)) {
    T1DBGrid->SelectCurrentRow();
    TransferVersionEdit->setText(QString::number(header_->FieldByName("SendTimes").AsInteger()));
  }
}

// Reads the party codes once into a set and hands the grid a function that fills the CustomerList
// column from it. Parties stored afterwards are not seen until this runs again.
void TVrundSenderFrm::ShowPartnerCodes() {
  std::set<std::string> parties;
  Table roles("VURole");
  roles.SetOpenMode(OpenMode::ReadOnly);
  roles.Open();
  for (roles.First(); !roles.Eof(); roles.Next()) parties.insert(roles.FieldByName("Customer").AsString());
  roles.Close();
  int customer = -1;
  for (int i = 0; i < header_->FieldCount(); ++i)
    if (header_->Fields(i).FieldName() == "Customer") customer = i;
  Table* header = header_.get();
  // The set is copied into the function, which outlives this call; header is a plain pointer,
  // valid as long as the dialog holds header_.
  T1DBGrid->GridModel()->ShownText = [header, customer, parties](int row, const std::string& field,
                                                                 std::string& text) {
    // False leaves the cell to the grid; only CustomerList is answered here, and only if a
    // Customer field was found.
    if (field != "CustomerList" || customer < 0) return false;
    const std::string code = header->FieldTextAt(row, customer);
    text = parties.count(code) ? code : std::string();
    return true;
  };
}

void TVrundSenderFrm::FromRoleCBoxClick() {
  // The identifier starts with the party that sends, and the moment that
  // names the file is taken anew with it.
  moment_ = Now();
  DOCIDEdit->setText(QtFromBig5(MakeDocumentIdentifier(Big5FromQt(FromRoleCBox->currentText()), moment_)));
}

void TVrundSenderFrm::SendBtnClick() {
  PartnerSendInput input;
  // Create is the fallback when neither of the other two buttons is checked.
  input.Action = UpdateRBtn->isChecked()   ? MessageAction::Update
                 : DeleteRBtn->isChecked() ? MessageAction::Delete
                                           : MessageAction::Create;
  input.MessageVersion = Big5FromQt(MessageVersionEdit->text());
  input.TransferVersion = Big5FromQt(TransferVersionEdit->text());
  input.DocumentId = Big5FromQt(DOCIDEdit->text());
  // Has to be the moment the identifier was made with, not a fresh Now().
  input.Moment = moment_;
  input.FromRole = Big5FromQt(FromRoleCBox->currentText());
  input.ToRole = Big5FromQt(ToRoleCBox->currentText());
  input.FilterText = FilterText;
  input.NotSentOnly = NotSentOnly;
  last_ = shippingOrder_ ? SendShippingOrderMessage(entries_, input) : SendWaybillMessage(entries_, input);
  // After a send that was not saved, the identifier and moment stay, so another try goes out under
  // the same ones.
  if (!last_.Saved) return;
  // A second send from this showing gets an identifier and a file of its own.
  FromRoleCBoxClick();
  if (header_->Active()) {
    header_->Refresh();
    T1DBGrid->DataChanged();
  }
}

void TVrundSenderFrm::keyPressEvent(QKeyEvent* event) {
  // Tests the Alt bit alone, so the keys also work with further modifiers held down. Other keys go
  // on to QDialog, which closes on Escape.
  if (event->modifiers() & Qt::AltModifier) {
    if (event->key() == Qt::Key_S) {
      SendBtnClick();
      return;
    }
    if (event->key() == Qt::Key_X) {
      close();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
