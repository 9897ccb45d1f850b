/*
 * Asks what to do with a sub-form whose name is already taken and hands back one
 * SubFormClashAnswer. AskOtherSubFormName builds the dialog on the stack and runs it modally; the
 * OK and overwrite handlers fill Answer before they accept, so it is read only after an accepted
 * close. Every other way out yields a default answer. Names come in and go out as Big5 and are
 * Unicode only inside the widgets.
 */
#include "design/ui/OtherNameFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// A sub-form name holds at most 8 bytes.
constexpr std::size_t kSubFormNameBytes = 8;

}  // namespace

TOtherNameFrm::TOtherNameFrm(int formNo, const std::string& formName, bool offerOverwrite, QWidget* owner)
    : QDialog(owner) {
  setObjectName("TOtherNameFrm");
  setWindowTitle(Caption("副表單名稱重複"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Caption("副表單號碼："), this), 0, 0);
  auto* FormNoLabel = new QLabel(QString::number(formNo), this);
  FormNoLabel->setObjectName("FormNoLabel");
  grid->addWidget(FormNoLabel, 0, 1);
  grid->addWidget(new QLabel(Caption("副表單名稱："), this), 1, 0);
  auto* FormNameLabel = new QLabel(QtFromBig5(formName), this);
  FormNameLabel->setObjectName("FormNameLabel");
  grid->addWidget(FormNameLabel, 1, 1);
  layout->addLayout(grid);
  layout->addWidget(new QLabel(Caption("此副表單名稱已存在，請另取一個名稱。"), this));
  NewFormNameEdit = new QLineEdit(this);
  NewFormNameEdit->setObjectName("NewFormNameEdit");
  NewFormNameEdit->setMaxLength(static_cast<int>(kSubFormNameBytes));
  layout->addWidget(NewFormNameEdit);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "確 定(&O)");
  OverwriteBtn = CaptionButton(this, "OverwriteBtn", "覆 蓋(&W)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  // The button is created and connected even when it is not offered, so OverwriteBtn is never null
  // once the constructor has run.
  OverwriteBtn->setVisible(offerOverwrite);
  for (QPushButton* button : {OKBtn, OverwriteBtn, CancelBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(OverwriteBtn, &QPushButton::clicked, this, [this] { OverwriteBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Eight two-byte characters fit the edit but take 16 bytes, so only the first four are kept.
// Blanks are trimmed before the cut and so use up none of the 8 bytes.
void TOtherNameFrm::OKBtnClick() {
  // The edit counts characters; the name's width counts Big5 bytes.
  const std::string name =
      std::string(Big5SafeHead(Trim(Big5FromQt(NewFormNameEdit->text())), kSubFormNameBytes));
  // A name of blanks alone also ends here; the dialog stays open and Answer is untouched.
  if (name.empty()) {
    ShowMessageBox("需要先輸入新的副表單名稱."_b5, mtError, mbOK);
    return;
  }
  Answer = {SubFormClashAnswer::Rename, name};
  accept();
}

void TOtherNameFrm::OverwriteBtnClick() {
  // The name stays empty, since overwriting keeps the one the sub-form already has.
  Answer = {SubFormClashAnswer::Overwrite, {}};
  accept();
}

SubFormClashAnswer AskOtherSubFormName(QWidget* owner, int formNo, const std::string& formName,
                                       bool offerOverwrite) {
  TOtherNameFrm form(formNo, formName, offerOverwrite, owner);
  // Escape and the window's close button count as a cancel too.
  if (form.exec() != QDialog::Accepted) return {};
  return form.Answer;
}

}  // namespace vyr
