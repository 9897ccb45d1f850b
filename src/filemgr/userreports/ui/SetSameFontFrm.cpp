/*
 * Shows one check box for each property that can be copied between sums and turns their states
 * into a SumCopyChoice. The dialog changes no sum itself: the caller reads Choice after the dialog
 * was accepted and does the copying.
 */
#include "filemgr/userreports/ui/SetSameFontFrm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TSetSameFontFrm::TSetSameFontFrm(const std::string& format, QWidget* parent) : QDialog(parent) {
  setObjectName("SetSameFontFrm");
  setWindowTitle(Caption("加總的字型設成一樣"));
  auto* layout = new QVBoxLayout(this);
  // Boxes start checked, so pressing OK at once chooses all seven properties; the user unchecks
  // what should stay different.
  const auto box = [&](const char* name, const QString& caption) {
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(name);
    check->setChecked(true);
    layout->addWidget(check);
    return check;
  };
  // The format is joined to the Big5 wording before the whole caption is localized and converted
  // for Qt. A format of "0.00" shows in the brackets as (0.00).
  FormatCBox = box("FormatCBox", QtFromBig5(LocalizeWording("顯示格式 ("_b5 + format + ")")));
  FontCBox = box("FontCBox", Caption("字型的名稱、大小、樣式、顏色"));
  AutoSizeCBox = box("AutoSizeCBox", Caption("自動調整大小"));
  AlignmentCBox = box("AlignmentCBox", Caption("靠左、靠中、靠右"));
  VPosCBox = box("VPosCBox", Caption("垂直位置"));
  HeightCBox = box("HeightCBox", Caption("字串高度"));
  WidthCBox = box("WidthCBox", Caption("字串寬度"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OkBtn", "確 定 (&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Any combination of boxes is valid, even none, so OK accepts without a check.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

SumCopyChoice TSetSameFontFrm::Choice() const {
  SumCopyChoice choice;
  choice.Format = FormatCBox->isChecked();
  choice.Font = FontCBox->isChecked();
  choice.AutoSize = AutoSizeCBox->isChecked();
  choice.Alignment = AlignmentCBox->isChecked();
  // The vertical position is the Top of a sum.
  choice.Top = VPosCBox->isChecked();
  choice.Height = HeightCBox->isChecked();
  choice.Width = WidthCBox->isChecked();
  return choice;
}

}  // namespace vyr
