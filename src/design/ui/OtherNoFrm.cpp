/*
 * Asks for another number when a form's own is already taken, and lends copying dialogs the
 * dimming they use meanwhile. AskOtherFormNo runs the dialog modally and returns NewFormNo, which
 * both accepting handlers set before they close it; a cancel returns nullopt, so 0 never has to
 * stand for "no answer". DimWhileAsking is independent of the dialog and keeps its state in the
 * caller's palette.
 */
#include "design/ui/OtherNoFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ColorShades.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TOtherNoFrm::TOtherNoFrm(int formNo, const std::string& formName, QWidget* owner)
    : QDialog(owner), formNo_(formNo) {
  setObjectName("TOtherNoFrm");
  setWindowTitle(Caption("表單號碼重複"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Caption("此表單號碼已存在，請另取一個號碼。"), this));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Caption("表單號碼："), this), 0, 0);
  auto* FormNoLabel = new QLabel(QString::number(formNo), this);
  FormNoLabel->setObjectName("FormNoLabel");
  grid->addWidget(FormNoLabel, 0, 1);
  grid->addWidget(new QLabel(Caption("表單名稱："), this), 1, 0);
  auto* FormNamelabel = new QLabel(QtFromBig5(formName), this);
  FormNamelabel->setObjectName("FormNamelabel");
  grid->addWidget(FormNamelabel, 1, 1);
  NewFormNoEdit = new QLineEdit(this);
  NewFormNoEdit->setObjectName("NewFormNoEdit");
  // Eight characters reach at most 99999999, which fits an int.
  NewFormNoEdit->setMaxLength(8);
  grid->addWidget(NewFormNoEdit, 2, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "確 定 (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  OverwriteBtn = CaptionButton(this, "OverwriteBtn", "覆 寫 (&W)", false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(OverwriteBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(OverwriteBtn, &QPushButton::clicked, this, [this] { OverwriteBtnClick(); });
}

void TOtherNoFrm::OKBtnClick() {
  const std::string text = Trim(Big5FromQt(NewFormNoEdit->text()));
  if (text.empty()) {
    ShowMessageBox("需要先輸入新的表單號碼."_b5, mtError, mbOK);
    return;
  }
  bool number = false;
  // Bytes of Chinese text become Latin-1 letters here, so they fail the conversion just as "12a"
  // does. Only the form of the number is checked, not whether another form already uses it.
  const int value = QString::fromLatin1(text.c_str()).toInt(&number);
  if (!number) {
    ShowMessageBox(text + "  是一個錯誤的數值 !"_b5, mtError, mbOK);
    return;
  }
  NewFormNo = value;
  accept();
}

void TOtherNoFrm::OverwriteBtnClick() {
  // Overwriting has no flag of its own: it is told by getting the shown number back. Typing that
  // same number and pressing OK gives the same result.
  NewFormNo = formNo_;
  accept();
}

std::optional<int> AskOtherFormNo(QWidget* owner, int formNo, const std::string& formName) {
  TOtherNoFrm form(formNo, formName, owner);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.NewFormNo;
}

// Calls come in pairs, true and then false, with the same `kept`. A second true in a row would
// store the shaded palette as the dialog's own, and the false call would then leave it dark.
void DimWhileAsking(QDialog& dialog, QPalette& kept, bool dimmed, QWidget* ok, QWidget* cancel) {
  if (dimmed) {
    kept = dialog.palette();
    QPalette shaded = kept;
    // Only the Window role is shaded; the other colours stay as they were in the copied palette.
    shaded.setColor(
        QPalette::Window,
        ReportQColor(static_cast<int>(ShadeColor(static_cast<std::uint32_t>(Global.SysBackColor), 30))));
    dialog.setPalette(shaded);
  } else {
    dialog.setPalette(kept);
  }
  ok->setVisible(!dimmed);
  cancel->setVisible(!dimmed);
}

}  // namespace vyr
