/*
 * Asks for sea or air and for the rows this applies to, and returns both as one SeaAirChoice.
 * ChooseSeaOrAir runs the dialog and reads the choice after OK; changing the rows is left to the
 * caller.
 */
#include "exchange/import/ui/SetToSeaOrAirFrm.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "exchange/import/ui/ImportControls.h"

namespace vyr {

TSetToSeaOrAirFrm::TSetToSeaOrAirFrm(QWidget* parent, bool anySelected) : QDialog(parent) {
  setObjectName("SetToSeaOrAirFrm");
  setWindowTitle(QString::fromUtf8("設定為海運或空運"));
  auto* layout = new QVBoxLayout(this);
  // The panel is a parent of its own for the mode buttons. Radio buttons with the same parent
  // exclude each other, so under one parent picking a mode could clear the row choice.
  auto* panel = NamedImportControl(new QWidget(this), "SeaAirPanel");
  auto* modes = new QHBoxLayout(panel);
  sea_ = NamedImportControl(new QRadioButton(QString::fromUtf8("海運"), panel), "SeaRBtn");
  air_ = NamedImportControl(new QRadioButton(QString::fromUtf8("空運"), panel), "AirRBtn");
  modes->addWidget(sea_);
  modes->addWidget(air_);
  layout->addWidget(panel);
  all_ =
      NamedImportControl(new QRadioButton(QString::fromUtf8("設定目前顯示的所有資料"), this), "SetAllRBtn");
  select_ = NamedImportControl(new QRadioButton(QString::fromUtf8("只設定選取的資料"), this), "SelectRBtn");
  // Two independent choices: the mode and the rows it applies to.
  auto* scope = new QButtonGroup(this);
  scope->addButton(all_);
  scope->addButton(select_);
  layout->addWidget(all_);
  layout->addWidget(select_);
  sea_->setChecked(true);
  all_->setChecked(true);
  // With nothing selected this button stays disabled and all_ stays checked, so Choice then gives
  // AllRows true.
  select_->setEnabled(anySelected);
  auto* buttons = new QHBoxLayout;
  auto* ok = NamedImportControl(new QPushButton(QString::fromUtf8("確 定 (&O)"), this), "OKBtn");
  auto* cancel = NamedImportControl(new QPushButton(QString::fromUtf8("取 消 (&X)"), this), "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ok->setDefault(true);
  PrepareForm(this);
}

SeaAirChoice TSetToSeaOrAirFrm::Choice() const {
  // Sea and all rows are the fallbacks, matching the defaults of SeaAirChoice. Air with the
  // selected rows gives {'A', false}.
  return {air_->isChecked() ? 'A' : 'S', !select_->isChecked()};
}

// An empty optional means that nothing may be changed, which keeps Cancel apart from the default
// choice of sea for all rows.
std::optional<SeaAirChoice> ChooseSeaOrAir(QWidget* parent, bool anySelected) {
  TSetToSeaOrAirFrm form(parent, anySelected);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.Choice();
}

}  // namespace vyr
