/*
 * Lets the user edit the deposit amounts kept in the "Entry" table of the work data folder. The
 * constructor reads them into amounts_ and builds an edit for each, so that edits_[i] and
 * amounts_.Amounts[i] stay paired by index. Leaving a field only tidies its text; nothing goes
 * back to amounts_ or the table until OK copies the edits and writes the header. A database error
 * while loading leaves the constructor and is reported by ShowDepositDialog, one while writing is
 * reported by OK itself.
 */
#include "editors/entry/ui/SetDepositFrm.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TSetDepositFrm::TSetDepositFrm(QWidget* parent, bool readOnly) : QDialog(parent), readOnly_(readOnly) {
  setObjectName("SetDepositFrm");
  setWindowTitle(Caption("進口押款稅額"));
  {
    // The table object lives only in this block, so the dialog does not hold it while the user
    // types; OK opens its own.
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    amounts_.Read(entry);
  }
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* const titles[] = {"稅 費 金 額", "繳 現 金 額", "押 款 金 額"};
  for (int column = 0; column < 3; ++column)
    grid->addWidget(new QLabel(Caption(titles[column]), this), 0, column + 1, Qt::AlignHCenter);
  const char* const rows[DepositAmounts::kRows] = {"進 口 稅", "貨 物 稅", "營 業 稅", "健 康 捐", "推 貿 費",
                                                   "菸 酒 稅", "滯 納 金", "稅費合計", "營業稅基"};
  for (int row = 0; row < DepositAmounts::kRows; ++row)
    grid->addWidget(new QLabel(Caption(rows[row]), this), row + 1, 0);
  QFont fixed("monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  for (std::size_t i = 0; i < amounts_.Amounts.size(); ++i) {
    const DepositAmount& amount = amounts_.Amounts[i];
    auto* edit = new QLineEdit(QtFromBig5(amount.Shown), this);
    edit->setObjectName(QString::fromStdString(amount.Role + "Edit"));
    edit->setFont(fixed);
    edit->setAlignment(Qt::AlignRight);
    // An amount the master form keeps no entry for cannot be typed.
    edit->setReadOnly(readOnly_ || amount.EntryNo <= 0);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ValueEditExit(edit); });
    // The amounts run column by column. With nine rows, index 10 lands in grid row 2 (10 % 9 + 1)
    // and grid column 2 (10 / 9 + 1); the added 1 leaves room for the titles.
    const int index = static_cast<int>(i);
    grid->addWidget(edit, index % DepositAmounts::kRows + 1, index / DepositAmounts::kRows + 1);
    edits_.push_back(edit);
  }
  layout->addLayout(grid);
  lockDepositCBox_ = new QCheckBox(Caption("加總時不再更改押款金額"), this);
  lockDepositCBox_->setObjectName("LockDepositCBox");
  lockDepositCBox_->setChecked(amounts_.LockDeposit);
  lockDepositCBox_->setEnabled(!readOnly_);
  layout->addWidget(lockDepositCBox_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定(&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
  // The deposits are what the dialog is opened for.
  if (edits_.size() > 2 * DepositAmounts::kRows) edits_[2 * DepositAmounts::kRows]->setFocus();
}

// Takes the text to a number and back, which gives typed amounts one form. An unchanged text is
// not set again, as setText would clear the undo history and the selection.
void TSetDepositFrm::ValueEditExit(QLineEdit* edit) {
  const QString shown = QtFromBig5(DepositShownText(DepositTextNumber(Big5FromQt(edit->text()))));
  if (edit->text() != shown) edit->setText(shown);
}

void TSetDepositFrm::OKBtnClick() {
  if (readOnly_) {
    reject();
    return;
  }
  // Every edit is tidied once more before it is copied, because this method can also be called
  // directly, with the focus still in a field.
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    ValueEditExit(edits_[i]);
    amounts_.Amounts[i].Shown = Big5FromQt(edits_[i]->text());
  }
  amounts_.LockDeposit = lockDepositCBox_->isChecked();
  try {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    amounts_.Write(entry);
  } catch (const DbError& error) {
    ShowDBEngineError("TSetDepositFrm.OKBtnClick", error);
    // The dialog stays open with the typed amounts, so that OK can be pressed again.
    return;
  }
  accept();
}

bool ShowDepositDialog(QWidget* parent, bool readOnly) {
  // The try includes the constructor, since that already opens the table.
  try {
    TSetDepositFrm form(parent, readOnly);
    return form.exec() == QDialog::Accepted;
  } catch (const DbError& error) {
    ShowDBEngineError("TSetDepositFrm", error);
    return false;
  }
}

}  // namespace vyr
