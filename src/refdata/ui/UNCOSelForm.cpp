/*
 * Offers the foreign firms in five fixed columns; OK only closes the dialog, and PrintChosen then
 * maps the simple or detailed choice to a listing.
 */
#include "refdata/ui/UNCOSelForm.h"

#include <QPushButton>
#include <QRadioButton>

namespace vyr {

TSelUNCOForm::TSelUNCOForm(QWidget* parent)
    : TFirmSelectForm(parent, "SelUNCOForm", "UNCOLBox", "選擇要列印的國外廠商", 5) {
  connect(OKBitBtn, &QPushButton::clicked, this, &TSelUNCOForm::OKBitBtnClick);
}

void TSelUNCOForm::PrintChosen(DataSet& firms) {
  PreviewListing(SimpleRBtn->isChecked() ? FirmListing::ForeignShort : FirmListing::ForeignCards, firms);
}

}  // namespace vyr
