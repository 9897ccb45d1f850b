/*
 * Edits two offsets as text and hands them back as numbers. The caller sets HOffset and VOffset,
 * calls ShowOffsets to put them in the edits, and runs the dialog; OKBitBtnClick parses the edits
 * back into the same fields. The fields count only after an accepted dialog, as a refused entry
 * can already have changed one of them.
 */
#include "edi/flat/ui/Prt5110OffsetForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The number of the whole text; false for an empty text or one with more.
bool OffsetFromText(const std::string& typed, double& value) {
  const std::string text = Trim(typed);
  if (text.empty()) return false;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it can't use, so this test refuses a text such as "12mm",
  // which would otherwise count as 12.
  if (end != text.c_str() + text.size()) return false;
  value = number;
  return true;
}

}  // namespace

TPrt5110OffsetForm::TPrt5110OffsetForm(QWidget* owner) : QDialog(owner) {
  setObjectName("Prt5110OffsetForm");
  setWindowTitle(Caption("繳納證套表的列表位置調整"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  hOffsetEdit_ = new QLineEdit(this);
  hOffsetEdit_->setObjectName("HOffsetEdit");
  vOffsetEdit_ = new QLineEdit(this);
  vOffsetEdit_->setObjectName("VOffsetEdit");
  grid->addWidget(new QLabel(Caption("水平位置"), this), 0, 0);
  grid->addWidget(hOffsetEdit_, 0, 1);
  grid->addWidget(new QLabel("mm", this), 0, 2);
  grid->addWidget(new QLabel(Caption("垂直位置"), this), 1, 0);
  grid->addWidget(vOffsetEdit_, 1, 1);
  grid->addWidget(new QLabel("mm", this), 1, 2);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* okBtn = CaptionButton(this, "OKBitBtn", "確定(&O)");
  auto* cancelBtn = CaptionButton(this, "CancelBitBtn", "取消(&X)");
  buttons->addWidget(okBtn);
  buttons->addWidget(cancelBtn);
  layout->addLayout(buttons);
  connect(okBtn, &QPushButton::clicked, this, &TPrt5110OffsetForm::OKBitBtnClick);
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrt5110OffsetForm::ShowOffsets() {
  hOffsetEdit_->setText(QtFromBig5(GeneralFloatText(HOffset)));
  vOffsetEdit_->setText(QtFromBig5(GeneralFloatText(VOffset)));
}

void TPrt5110OffsetForm::OKBitBtnClick() {
  // Both edits are read before the message, so two bad entries give one message, and the focus
  // ends on the vertical edit as the later of the two.
  bool failed = false;
  if (!OffsetFromText(Big5FromQt(hOffsetEdit_->text()), HOffset)) {
    failed = true;
    hOffsetEdit_->setFocus();
  }
  if (!OffsetFromText(Big5FromQt(vOffsetEdit_->text()), VOffset)) {
    failed = true;
    vOffsetEdit_->setFocus();
  }
  if (failed) {
    ShowMessageBox("請輸入正確的數值資料！"_b5, mtError, mbOK);
    return;
  }
  accept();
}

}  // namespace vyr
