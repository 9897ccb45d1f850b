/*
 * Shows the current underline printing options as three check boxes and stores all three together
 * on OK; Cancel leaves them as they were.
 */
#include "editors/entry/dialogs/ui/SetUnderlineFrm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "editors/entry/dialogs/EditorTools.h"

namespace vyr {

TSetUnderlineFrm::TSetUnderlineFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SetUnderlineFrm");
  setWindowTitle(Caption("修改底線列印選擇"));
  auto* layout = new QVBoxLayout(this);
  // Boxes appear in the order of the calls below, as each call adds its box to the end of the
  // layout.
  const auto box = [this, layout](const char* name, const char* caption, bool checked) {
    auto* check = new QCheckBox(Caption(caption), this);
    check->setObjectName(name);
    check->setChecked(checked);
    layout->addWidget(check);
    return check;
  };
  // Read once, when the dialog is built.
  const UnderlineOptions options = CurrentUnderlineOptions();
  bigBPrintUnderlineCBox_ = box("BigBPrintUnderlineCBox", "大品名自動加印底線", options.BigBPrintUnderLine);
  printUnderLineCBox_ = box("PrintUnderLineCBox", "列印資料時，有 _ 字元時印底線", options.PrintUnderLine);
  underLineKeepPosCBox_ =
      box("UnderLineKeepPosCBox", "列印 _ 時，以空白代替 _ 字元", options.UnderLineKeepPos);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定(&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消(&X)");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TSetUnderlineFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// The values are matched to the option fields by position. All three are plain booleans, so
// swapping two would still compile and store them under the wrong options.
void TSetUnderlineFrm::OKBtnClick() {
  StoreUnderlineOptions({bigBPrintUnderlineCBox_->isChecked(), printUnderLineCBox_->isChecked(),
                         underLineKeepPosCBox_->isChecked()});
  accept();
}

}  // namespace vyr
