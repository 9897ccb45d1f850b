/*
 * Edits the trading partners of one table, with a grid for choosing a record and an edit for each
 * party field. Moving in the table refreshes the edits through AfterScroll. Saving from the
 * navigator or by closing goes through PostParty, whose Post call runs the BeforePost check; a
 * refused record raises a DbError that PostParty turns into false. The window owns the table, so
 * the grid is detached before the table is closed or destroyed.
 */
#include "edi/partner/ui/VrundCustomerFrm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/partner/PartnerParties.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

namespace {

// Marks the error BeforePost raises after showing its own message, so that PostParty does not
// report it a second time.
constexpr int kMissingPartyField = -4712;

}  // namespace

TVrundCustomerFrm::TVrundCustomerFrm(QWidget* parent)
    : QDialog(parent), table_(std::make_unique<Table>("VURole")) {
  setObjectName("VrundCustomerFrm");
  setWindowTitle(QStringLiteral("Vrund "));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  DBGrid1 = new TMKGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  TMKGridColumn code;
  code.FieldName = "Customer";
  code.Title = Utf8ToBig5("交 易 伙 伴");
  code.ReadOnly = true;
  DBGrid1->SetColumns({code});
  left->addWidget(DBGrid1, 1);
  layout->addLayout(left, 1);

  boxes_ = new FieldBoxes(this);
  boxes_->SetDataSet(table_.get());
  // What is typed is stored without leading and trailing blanks.
  boxes_->Store = [this](const std::string& field, const std::string& typed) {
    table_->FieldByName(field).SetAsString(CleanPartyText(typed));
    return true;
  };
  auto* right = new QVBoxLayout;
  auto* grid = new QGridLayout;
  int row = 0;
  for (const PartyField& field : PartyFields()) {
    auto* label = new QLabel(QtFromBig5(field.Label), this);
    label->setObjectName(QString::fromLatin1(field.Field) + "LB");
    labels_[field.Field] = label;
    QLineEdit* edit = boxes_->Add(this, (std::string(field.Field) + "DBEdit").c_str(), field.Field);
    // Lets eventFilter see the edit lose focus.
    edit->installEventFilter(this);
    if (std::string(field.Field) == "FromOrTo") {
      label->setToolTip(QStringLiteral("FromRole or ToRole"));
      edit->setToolTip(Caption("填入 F、T 或 A"));
    }
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row++, 1);
  }
  right->addLayout(grid);
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*table_);
  // The standard post action is replaced so that a refused record ends in PostParty's handling.
  ReplaceNavigatorAction(moves, "Post", [this] { PostParty(); });
  DBNavigator1 = NavigatorBar(this, "DBNavigator1", *table_, DBGrid1, moves, [this] { boxes_->Show(); });
  GiveShortNavigatorHints(DBNavigator1);
  right->addWidget(DBNavigator1);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (X)", false);
  right->addWidget(ExitBtn, 0, Qt::AlignRight);
  layout->addLayout(right, 2);
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
  table_->Events.AfterScroll = [this](DataSet&) { boxes_->Show(); };
  table_->Events.BeforePost = [this](DataSet& rows) {
    const PartyCheck check = CheckPartyFields([&rows](const std::string& field) {
      Field& value = rows.FieldByName(field);
      const std::string clean = CleanPartyText(value.AsString());
      // Cleaned text is written back to the record before it is stored, and only where it differs.
      if (clean != value.AsString()) value.SetAsString(clean);
      return clean;
    });
    boxes_->Show();
    // The test walks the edits in turn: a stored party leaves the focus on
    // the last edit tested, a refused one on its first empty edit.
    if (QLineEdit* edit = Edit(check.Field.empty() ? RequiredPartyFields().back() : check.Field))
      edit->setFocus();
    if (check.Field.empty()) return;
    ShowMessageBox(check.Message, mtError, mbOK);
    // The exception is what stops the post; returning normally would let the incomplete record be
    // stored.
    throw DbError(DbErrorKind::RequiredMissing, kMissingPartyField, check.Message);
  };
  PrepareForm(this);
  resize(640, 600);
}

// The table is a member and is destroyed before QDialog deletes its child widgets, so the grid
// must let go of it first.
TVrundCustomerFrm::~TVrundCustomerFrm() { DBGrid1->SetDataSet(nullptr); }

QLineEdit* TVrundCustomerFrm::Edit(const std::string& field) const { return boxes_->Box(field); }

QLabel* TVrundCustomerFrm::Label(const std::string& field) const {
  const auto found = labels_.find(field);
  return found == labels_.end() ? nullptr : found->second;
}

void TVrundCustomerFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TVrundCustomerFrm::FormShow() {
  if (table_->Active()) return;
  // If the table cannot be opened, the window stays without data and the grid is not attached.
  if (!OpenOrReport(*table_)) return;
  DBGrid1->SetDataSet(table_.get());
  boxes_->Show();
}

// Returns true when nothing is left to save, which includes a closed table or one that is not
// being edited. False means the record was not stored and the user has been told why.
bool TVrundCustomerFrm::PostParty() {
  if (!table_->Active() || table_->State() == DataSetState::Browse) return true;
  try {
    table_->Post();
  } catch (const DbError& error) {
    if (error.Code() != kMissingPartyField) ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  DBGrid1->DataChanged();
  return true;
}

bool TVrundCustomerFrm::eventFilter(QObject* object, QEvent* event) {
  // Leaving an edit shows its text the way it is stored.
  if (event->type() == QEvent::FocusOut) {
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
      const QString clean = QtFromBig5(CleanPartyText(Big5FromQt(edit->text())));
      if (clean != edit->text()) edit->setText(clean);
    }
  }
  // The event is passed on, so the edit still handles losing the focus itself.
  return QDialog::eventFilter(object, event);
}

// The caption given to ExitBtn has no ampersand to make a shortcut, so Alt+X is handled here.
void TVrundCustomerFrm::keyPressEvent(QKeyEvent* event) {
  if ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_X) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// A record that cannot be stored keeps the window open, so the typed data is not lost. Otherwise
// the grid is detached before the table closes.
void TVrundCustomerFrm::closeEvent(QCloseEvent* event) {
  if (!PostParty()) {
    event->ignore();
    return;
  }
  DBGrid1->SetDataSet(nullptr);
  table_->Close();
  QDialog::closeEvent(event);
}

}  // namespace vyr
