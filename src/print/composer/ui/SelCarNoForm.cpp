/*
 * Lets the user mark cars in a list of body numbers and reports the marks as one flag a row, in
 * the order the numbers came in. The hook fills the form, runs it modally and writes selected and
 * printSequence only after OK; on cancel it returns false and leaves both alone. OK must first
 * pass ConfirmVehicleSelection.
 */
#include "print/composer/ui/SelCarNoForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/HookSet.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/VehicleNumbers.h"

namespace vyr {

TSelCarNoForm::TSelCarNoForm(QWidget* owner) : QDialog(owner) {
  setObjectName("TSelCarNoForm");
  setWindowTitle(Caption("選擇車輛車身號碼"));
  resize(469, 453);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  CarNoLBox = new QListWidget(this);
  CarNoLBox->setObjectName("CarNoLBox");
  // In this mode a plain click toggles one row and leaves the others marked, with no Ctrl key
  // needed.
  CarNoLBox->setSelectionMode(QAbstractItemView::MultiSelection);
  // Three columns, filled top to bottom, one after the other.
  CarNoLBox->setFlow(QListView::TopToBottom);
  CarNoLBox->setWrapping(true);
  CarNoLBox->setResizeMode(QListView::Adjust);
  CarNoLBox->setUniformItemSizes(true);
  // The dialog's 469 pixels less two margins of 8 leave 453, just enough for three cells of 150.
  CarNoLBox->setGridSize(QSize(150, 16));
  QFont fixed("Monospace");
  // The hint lets Qt take another typewriter font where "Monospace" is not installed, so that
  // numbers of equal length line up.
  fixed.setStyleHint(QFont::TypeWriter);
  CarNoLBox->setFont(fixed);
  layout->addWidget(CarNoLBox, 1);
  auto* bottom = new QHBoxLayout;
  PrtCarNoCBox = new QCheckBox(Caption("核發字號代入車輛序號"), this);
  PrtCarNoCBox->setObjectName("PrtCarNoCBox");
  PrtCarNoCBox->setStyleSheet("color: blue");
  QFont boxFont = PrtCarNoCBox->font();
  boxFont.setFamily(QStringLiteral("新細明體"));
  PrtCarNoCBox->setFont(boxFont);
  bottom->addWidget(PrtCarNoCBox);
  bottom->addStretch(1);
  SelAllBitBtn = CaptionButton(this, "SelAllBitBtn", "全 選(&A)");
  OKBitBtn = CaptionButton(this, "OKBitBtn", "確 定(&O)");
  CancelBitBtn = CaptionButton(this, "CancelBitBtn", "取 消(&X)");
  for (QPushButton* button : {SelAllBitBtn, OKBitBtn, CancelBitBtn}) bottom->addWidget(button);
  layout->addLayout(bottom);
  // The check box was created before the buttons, so by default Tab would reach it before them;
  // this chain puts it last.
  setTabOrder(CarNoLBox, SelAllBitBtn);
  setTabOrder(SelAllBitBtn, OKBitBtn);
  setTabOrder(OKBitBtn, CancelBitBtn);
  setTabOrder(CancelBitBtn, PrtCarNoCBox);
  connect(SelAllBitBtn, &QPushButton::clicked, this, [this] { SelAllBitBtnClick(); });
  connect(OKBitBtn, &QPushButton::clicked, this, [this] { OKBitBtnClick(); });
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// Row i must stay number i, since Selected reports by position; for the same reason equal numbers
// remain separate choices.
void TSelCarNoForm::SetBodyNumbers(const std::vector<std::string>& numbers) {
  CarNoLBox->clear();
  for (const std::string& number : numbers) CarNoLBox->addItem(QtFromBig5(number));
}

std::vector<bool> TSelCarNoForm::Selected() const {
  std::vector<bool> selected;
  for (int i = 0; i < CarNoLBox->count(); ++i) selected.push_back(CarNoLBox->item(i)->isSelected());
  return selected;
}

void TSelCarNoForm::SelAllBitBtnClick() {
  CarNoLBox->selectAll();
  // NoUpdate moves the current row to the top without touching the selection just made; an empty
  // list has no row to move to.
  if (CarNoLBox->count() > 0) CarNoLBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TSelCarNoForm::OKBitBtnClick() {
  // When the selection is not confirmed, the dialog stays open with its marks.
  if (ConfirmVehicleSelection(Selected())) accept();
}

void InstallCarPicker() {
  InstallHook(&ComposerChoiceHooks::ChooseVehicles,
              [](const std::string& caption, const std::vector<std::string>& numbers,
                 std::vector<bool>& selected, bool& printSequence) {
                TSelCarNoForm form(QApplication::activeWindow());
                form.setWindowTitle(QtFromBig5(caption));
                form.SetBodyNumbers(numbers);
                // The caller's value presets the box and is replaced only after OK.
                form.PrtCarNoCBox->setChecked(printSequence);
                if (form.exec() != QDialog::Accepted) return false;
                selected = form.Selected();
                printSequence = form.PrtCarNoCBox->isChecked();
                return true;
              });
}

}  // namespace vyr
