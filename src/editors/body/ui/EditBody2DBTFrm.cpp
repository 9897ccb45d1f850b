/*
 * Lists the differences found for one body type as tickable rows and applies the ones the user
 * leaves ticked. The constructor reads the differences once, and OK works from that same stored
 * list, matching rows to entries by position. The caller reads the outcome from the dialog result
 * and ChangedFields, which stays empty after a cancel.
 */
#include "editors/body/ui/EditBody2DBTFrm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "platform/text/render/QtText.h"

namespace vyr {

// The argument is moved from first, so the differences are read through bodyType_; this relies on
// bodyType_ being declared before differences_.
TEditBody2DBTFrm::TEditBody2DBTFrm(std::string bodyType, QWidget* parent)
    : QDialog(parent), bodyType_(std::move(bodyType)), differences_(UnitSyncDifferences(bodyType_)) {
  setObjectName("EditBody2DBTFrm");
  setWindowTitle(Caption("單位長度及小數位數設成和主表單一樣"));
  auto* layout = new QVBoxLayout(this);
  FieldsCListBox = new QListWidget(this);
  FieldsCListBox->setObjectName("FieldsCListBox");
  QFont fixed(QStringLiteral("monospace"));
  fixed.setStyleHint(QFont::Monospace);
  FieldsCListBox->setFont(fixed);
  for (const UnitSyncDifference& difference : differences_) {
    auto* item = new QListWidgetItem(QtFromBig5(LocalizeWording(difference.Text)), FieldsCListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A list item shows a tick box only once it has a check state, so even the unticked state must
    // be set.
    item->setCheckState(Qt::Unchecked);
  }
  layout->addWidget(FieldsCListBox, 1);
  auto* buttons = new QHBoxLayout;
  SelectAllBtn = CaptionButton(this, "SelectAllBtn", "全 選 (&A)");
  NoneSelectBtn = CaptionButton(this, "NoneSelectBtn", "全不選 (&N)");
  OkBtn = CaptionButton(this, "OkBtn", "確 定 (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  for (QPushButton* button : {SelectAllBtn, NoneSelectBtn}) buttons->addWidget(button);
  buttons->addStretch();
  for (QPushButton* button : {OkBtn, CancelBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // With no differences the list holds just a message row, and only the cancel button stays
  // visible.
  if (differences_.empty()) {
    for (QPushButton* button : {OkBtn, SelectAllBtn, NoneSelectBtn}) button->hide();
    FieldsCListBox->addItem(Caption("各欄的單位長度及小數位數沒有不一樣。"));
  }
  connect(OkBtn, &QPushButton::clicked, this, &TEditBody2DBTFrm::OkBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SelectAllBtn, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(NoneSelectBtn, &QPushButton::clicked, this, [this] { SelectAll(false); });
  PrepareForm(this);
  resize(640, 400);
}

void TEditBody2DBTFrm::SelectAll(bool ticked) {
  for (int i = 0; i < FieldsCListBox->count(); ++i)
    FieldsCListBox->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TEditBody2DBTFrm::OkBtnClick() {
  std::vector<UnitSyncDifference> chosen;
  // Row i stands for differences_[i], so the list must not be sorted or filtered: ticking rows 0
  // and 2 of three passes on entries 0 and 2. Counting over differences_ leaves the message row
  // out.
  for (std::size_t i = 0; i < differences_.size(); ++i)
    if (FieldsCListBox->item(static_cast<int>(i))->checkState() == Qt::Checked)
      chosen.push_back(differences_[i]);
  // Set before done() so that the fields are there when exec() returns.
  ChangedFields = ApplyUnitSync(bodyType_, chosen);
  done(kSyncDone);
}

}  // namespace vyr
