/*
 * Edits a customer's header entries in one modal form. The constructor reads them with
 * ReadCaseNumbers and builds one box per position in kCaseNumberEntries; OKBtnClick gathers the
 * boxes by the same positions and hands them to WriteCaseNumbers. One index therefore ties
 * together the entry, its label, its box and its value.
 */
#include "editors/entry/dialogs/ui/CustomProjectNoFrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// Matched by position with kCaseNumberEntries, so a change of order there must be repeated here; a
// missing label would be a null pointer.
constexpr std::array<const char*, kCaseNumberEntries.size()> kCaseNumberLabels{
    "I/V No(參考號碼)", "廠　　別", "貿易夥伴", "提單參考號碼", "大 品 名", "客戶案號(HalvernF3)", "CBM"};

}  // namespace

TCustomProjectNoFrm::TCustomProjectNoFrm(DataSet& entry, QWidget* parent) : QDialog(parent), entry_(entry) {
  setObjectName("CustomProjectNoFrm");
  setWindowTitle(Caption("Kestrane之客戶案號"));
  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QFormLayout;
  const CaseNumberValues values = ReadCaseNumbers(entry_);
  // Kept as read, so that the write on OK can compare it with what the box holds then.
  caseNumberRead_ = values[kCaseNumberBox];
  for (std::size_t i = 0; i < kCaseNumberEntries.size(); ++i) {
    const QString name = QString("E%1").arg(kCaseNumberEntries[i]);
    if (i == kCaseDescriptionBox) {
      descriptionMemo_ = new QPlainTextEdit(this);
      descriptionMemo_->setObjectName(name + "Memo");
      // The memo works with bare LF; OKBtnClick puts the CR LF back.
      descriptionMemo_->setPlainText(QtFromBig5(values[i]).replace("\r\n", "\n"));
      boxes->addRow(Caption(kCaseNumberLabels[i]), descriptionMemo_);
      // No line edit exists at this index: edits_ stays null here, and OKBtnClick must take the
      // memo instead.
      continue;
    }
    edits_[i] = new QLineEdit(QtFromBig5(values[i]), this);
    edits_[i]->setObjectName(name + "Edit");
    boxes->addRow(Caption(kCaseNumberLabels[i]), edits_[i]);
  }
  layout->addLayout(boxes);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定(&O)", false);
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TCustomProjectNoFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

void TCustomProjectNoFrm::OKBtnClick() {
  CaseNumberValues values;
  for (std::size_t i = 0; i < kCaseNumberEntries.size(); ++i)
    values[i] = i == kCaseDescriptionBox ? Big5FromQt(descriptionMemo_->toPlainText().replace("\n", "\r\n"))
                                         : Big5FromQt(edits_[i]->text());
  WriteCaseNumbers(entry_, values, caseNumberRead_);
  accept();
}

}  // namespace vyr
