/*
 * Lets the user pick firm codes from a multi-column list and turns the choice into a printout. The
 * base class holds the list, the two listing formats and the search selection; it reads the choice
 * back through ChosenCodes and shows listings through PreviewListing. The domestic dialog adds
 * three printouts and its own read-only table, opened at the first show and closed after printing.
 * The search button draws on the codes kept in Global.
 */
#include "refdata/ui/TWCOSelForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/Table.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/render/QtText.h"
#include "refdata/FirmSelection.h"
#include "refdata/VanIdRestriction.h"
#include "refdata/ui/FieldBoxes.h"
#include "refdata/ui/RegisterOptionsFrms.h"

namespace vyr {

// With columns 0 the count starts at 4 and is worked out anew by resizeEvent; a positive count
// stays fixed.
TFirmSelectForm::TFirmSelectForm(QWidget* parent, const char* name, const char* listName, const char* caption,
                                 int columns)
    : QDialog(parent), fixedColumns_(columns), listColumns_(columns > 0 ? columns : 4) {
  setObjectName(name);
  setWindowTitle(Caption(caption));
  auto* layout = new QHBoxLayout(this);
  CodeLBox = new QListWidget(this);
  CodeLBox->setObjectName(listName);
  // In this mode a click toggles one code and leaves the others as they are, so no Ctrl key is
  // needed.
  CodeLBox->setSelectionMode(QAbstractItemView::MultiSelection);
  CodeLBox->setFlow(QListView::TopToBottom);
  CodeLBox->setWrapping(true);
  CodeLBox->setResizeMode(QListView::Adjust);
  layout->addWidget(CodeLBox, 1);
  auto* side = new QVBoxLayout;
  auto* group = new QGroupBox(Caption("列印格式"), this);
  choices_ = new QVBoxLayout(group);
  SimpleRBtn = new QRadioButton(Caption("簡式"), group);
  SimpleRBtn->setObjectName("SimpleRBtn");
  SimpleRBtn->setChecked(true);
  DetailRBtn = new QRadioButton(Caption("詳細"), group);
  DetailRBtn->setObjectName("DetailRBtn");
  choices_->addWidget(SimpleRBtn);
  choices_->addWidget(DetailRBtn);
  side->addWidget(group);
  OKBitBtn = CaptionButton(this, "OKBitBtn", "確 定 (&O)", false);
  CancelBitBtn = CaptionButton(this, "CancelBitBtn", "取 消 (&X)", false);
  SelAllBitBtn = CaptionButton(this, "SelAllBitBtn", "全 選 (&A)", false);
  BySearchBitBtn = CaptionButton(this, "BySearchBitBtn", "搜尋結果(&S)", false);
  for (QPushButton* button : {SelAllBitBtn, BySearchBitBtn, OKBitBtn, CancelBitBtn}) side->addWidget(button);
  side->addStretch(1);
  layout->addLayout(side);
  // The search button works while a firm form keeps the codes of a search.
  BySearchBitBtn->setEnabled(Global.FirmCodeListOpen && !Global.FirmCodeList.empty());
  connect(SelAllBitBtn, &QPushButton::clicked, this, &TFirmSelectForm::SelAllBitBtnClick);
  connect(BySearchBitBtn, &QPushButton::clicked, this, &TFirmSelectForm::BySearchBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &TFirmSelectForm::CancelBitBtnClick);
  PrepareForm(this);
  // The domestic dialog grows its columns with its width and keeps room for
  // its choices and buttons.
  if (fixedColumns_ == 0) setMinimumSize(471, 301);
  resize(600, 400);
}

void TFirmSelectForm::SetCodes(const std::vector<std::string>& codes) {
  CodeLBox->clear();
  for (const std::string& code : codes) CodeLBox->addItem(QtFromBig5(code));
}

// Walks the list by row, not by order of clicking: with A, B, C listed and C clicked before A, the
// result is A, C. An empty list gives an empty result.
std::vector<std::string> TFirmSelectForm::ChosenCodes() const {
  std::vector<std::string> codes;
  const bool none = CodeLBox->selectedItems().isEmpty();
  for (int i = 0; i < CodeLBox->count(); ++i)
    if (none || CodeLBox->item(i)->isSelected()) codes.push_back(Big5FromQt(CodeLBox->item(i)->text()));
  return codes;
}

void TFirmSelectForm::SelAllBitBtnClick() {
  CodeLBox->selectAll();
  if (CodeLBox->count() > 0) CodeLBox->scrollToItem(CodeLBox->item(0));
}

// The result of CodesFoundBySearch is matched to the list by row. Rows are only ever selected
// here, so codes the user chose earlier stay chosen.
void TFirmSelectForm::BySearchBitBtnClick() {
  std::vector<std::string> listed;
  for (int i = 0; i < CodeLBox->count(); ++i) listed.push_back(Big5FromQt(CodeLBox->item(i)->text()));
  const std::vector<bool> found = CodesFoundBySearch(listed, Global.FirmCodeList);
  for (std::size_t i = 0; i < found.size(); ++i)
    if (found[i]) CodeLBox->item(static_cast<int>(i))->setSelected(true);
}

// Without a fixed count, a width of 600 gives 600 / 106 = 5 columns, and 471 gives 4. The cell
// width is the viewport divided by that count, held to at least 1 pixel.
void TFirmSelectForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  listColumns_ = fixedColumns_ > 0 ? fixedColumns_ : std::max(width() / 106, 2);
  CodeLBox->setGridSize(QSize(std::max(CodeLBox->viewport()->width() / listColumns_, 1), 20));
}

// The wait cursor covers only the building of the document and is taken off before the preview
// opens for the user.
void TFirmSelectForm::PreviewListing(FirmListing listing, DataSet& firms) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QtTextMeasurer measurer;
  ReportDocument document =
      PrepareFirmListing(listing, firms, ChosenCodes(), GetCompanyShortName(), measurer);
  QApplication::restoreOverrideCursor();
  PreviewReport(std::move(document), this);
}

TSelTWCOForm::TSelTWCOForm(QWidget* parent)
    : TFirmSelectForm(parent, "SelTWCOForm", "TWCOLBox", "選擇要列印的國內廠商", 0),
      table_(std::make_unique<Table>()) {
  AppointRBtn = new QRadioButton(Caption("委任書"), this);
  AppointRBtn->setObjectName("AppointRBtn");
  AppointNameRBtn = new QRadioButton(Caption("委任名冊"), this);
  AppointNameRBtn->setObjectName("AppointNameRBtn");
  TraceRBtn = new QRadioButton(Caption("進口貨櫃落地追蹤"), this);
  TraceRBtn->setObjectName("TraceRBtn");
  // Adding the buttons to this layout moves them into the group box of the base class. Sharing
  // that parent makes them exclusive with the simple and detailed choices, so exactly one printout
  // is checked.
  for (QRadioButton* choice : {AppointRBtn, AppointNameRBtn, TraceRBtn}) Choices()->addWidget(choice);
  connect(OKBitBtn, &QPushButton::clicked, this, &TSelTWCOForm::OKBitBtnClick);
}

// Defined here because the header only forward declares Table, and unique_ptr needs the complete
// type to delete it.
TSelTWCOForm::~TSelTWCOForm() = default;

// A dialog can get several show events; loading again would clear the list and with it the user's
// choice.
void TSelTWCOForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// Table name, filter and read-only mode are set before the table opens. If opening fails the list
// is not filled, and OKBitBtnClick goes on only with an active table.
void TSelTWCOForm::FormShow() {
  table_->SetTableName("TWCO");
  SetBoundFilter(*table_, VanIdFilterOf(VanIdRestrictionOf("TWCO")));
  table_->SetOpenMode(OpenMode::ReadOnly);
  if (!OpenOrReport(*table_)) return;
  std::vector<std::string> codes;
  for (table_->First(); !table_->Eof(); table_->Next())
    codes.push_back(table_->FieldByName("Code").AsString());
  table_->First();
  SetCodes(codes);
}

// Also works when called without the dialog having been shown, as it then loads the table itself.
void TSelTWCOForm::OKBitBtnClick() {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  if (!table_->Active()) return;
  // No selection and a full selection mean the same: 0 or 12 of 12 codes give true, 3 of 12 give
  // false.
  const bool allChosen =
      CodeLBox->selectedItems().isEmpty() || CodeLBox->selectedItems().size() == CodeLBox->count();
  if (AppointRBtn->isChecked())
    PrintAppointSummary(*table_, ChosenCodes(), allChosen, AppointStartFilter, AppointEndFilter, this);
  else if (AppointNameRBtn->isChecked())
    PrintLongTermRegister(ChosenCodes(), this);
  else if (TraceRBtn->isChecked())
    PrintContainerRegister(ChosenCodes(), this);
  else
    PreviewListing(SimpleRBtn->isChecked() ? FirmListing::DomesticShort : FirmListing::DomesticCards,
                   *table_);
  table_->Close();
  accept();
}

}  // namespace vyr
