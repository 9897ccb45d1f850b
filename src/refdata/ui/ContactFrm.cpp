/*
 * Edits the contact persons of one firm in a grid. The caller sets FirmCode and FirmName before
 * showing the dialog; the first show opens the table filtered to that firm, and added rows receive
 * its code. Saves by the navigator and the exit button go through PostPending, which reports a
 * refusal.
 */
#include "refdata/ui/ContactFrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "refdata/ContactRules.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

TContactFrm::TContactFrm(QWidget* parent) : QDialog(parent), table_(std::make_unique<Table>()) {
  setObjectName("ContactFrm");
  setWindowTitle(Caption("聯絡人資料庫維護"));
  auto* layout = new QVBoxLayout(this);
  ContactDBGrid = new TMKGrid(this);
  ContactDBGrid->setObjectName("ContactDBGrid");
  layout->addWidget(ContactDBGrid, 1);
  auto* bottom = new QHBoxLayout;
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*table_);
  ReplaceNavigatorAction(moves, "Post", [this] { PostPending(); });
  ExaminationDBNavigator = NavigatorBar(this, "ExaminationDBNavigator", *table_, ContactDBGrid, moves);
  bottom->addWidget(ExaminationDBNavigator);
  bottom->addStretch(1);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開(&X)", false);
  bottom->addWidget(ExitBtn);
  layout->addLayout(bottom);
  connect(ExitBtn, &QPushButton::clicked, this, &TContactFrm::ExitBtnClick);
  PrepareForm(this);
  resize(860, 420);
}

// The table member is destroyed before the child widgets, so the grid has to release it first.
TContactFrm::~TContactFrm() { ContactDBGrid->SetDataSet(nullptr); }

void TContactFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow adds the firm to the window title, so a second run would add it twice.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TContactFrm::FormShow() {
  setWindowTitle(windowTitle() + QtFromBig5(ContactCaptionSuffix(FirmCode, FirmName)));
  table_->SetTableName("Contact");
  // Table name, filter and new-row event are set before opening, so the first rows loaded are
  // already those of this firm.
  SetBoundFilter(*table_, ContactFilterOf(FirmCode));
  // Contacts added here always belong to the firm the form shows.
  table_->Events.OnNewRecord = [this](DataSet& rows) { rows.FieldByName("Customer").SetAsString(FirmCode); };
  if (!OpenOrReport(*table_)) return;
  std::vector<TMKGridColumn> columns;
  for (const ContactColumn& spec : ContactColumns()) {
    TMKGridColumn column;
    column.FieldName = spec.Field;
    column.Title = spec.Title;
    // Only this column offers a fixed list of values to pick from.
    if (spec.Field == std::string("IEType")) column.PickList = ContactIETypes();
    columns.push_back(column);
  }
  ContactDBGrid->SetColumns(columns);
  ContactDBGrid->SetDataSet(table_.get());
}

bool TContactFrm::PostPending() { return PostOrReport(*table_); }

void TContactFrm::ExitBtnClick() {
  // A refused row keeps the dialog open with the edit intact, so that it can be corrected.
  if (!PostPending()) return;
  ContactDBGrid->SetDataSet(nullptr);
  table_->Close();
  accept();
}

}  // namespace vyr
