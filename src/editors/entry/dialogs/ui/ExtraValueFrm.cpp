/*
 * Edits the declaration's fee lines as grid rows of sign, description and amount. ReadFeeRows
 * turns the entry's lines into rows; on saving, GridRows collects the cells and SaveFeeRows turns
 * them back into the lines that EntryLines returns. Buttons and previewed keys both end in
 * SaveAndClose or a cancel. Closing with OK or Yes happens only after a successful save, so
 * RunExtraValueForm can take the result as proof that new lines exist.
 */
#include "editors/entry/dialogs/ui/ExtraValueFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/EditRights.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/ui/EntryChoiceFrms.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kExtraValueHelpPage = 1045;

}  // namespace

// entryLines_ starts as the lines given and changes only when a save succeeds. The grid is a
// working copy, so cancelling needs no undo.
TExtraValueFrm::TExtraValueFrm(const std::vector<std::string>& lines, int decimalsMode, bool returnShown,
                               QWidget* parent)
    : QDialog(parent), decimalsMode_(decimalsMode), entryLines_(lines) {
  setObjectName("ExtraValueFrm");
  setWindowTitle(Caption("報單應加減費用及明細"));
  auto* layout = new QVBoxLayout(this);
  extraValueDBGrid_ = new QTableWidget(0, 3, this);
  extraValueDBGrid_->setObjectName("ExtraValueDBGrid");
  extraValueDBGrid_->setHorizontalHeaderLabels(
      {Caption("+/-"), Caption("明          細"), Caption("金  額")});
  extraValueDBGrid_->setColumnWidth(0, 40);
  extraValueDBGrid_->setColumnWidth(1, 260);
  extraValueDBGrid_->setColumnWidth(2, 100);
  extraValueDBGrid_->verticalHeader()->hide();
  for (const FeeRow& row : ReadFeeRows(lines)) {
    const int at = extraValueDBGrid_->rowCount();
    extraValueDBGrid_->insertRow(at);
    extraValueDBGrid_->setItem(at, 0, new QTableWidgetItem(QtFromBig5(row.Mode)));
    extraValueDBGrid_->setItem(at, 1, new QTableWidgetItem(QtFromBig5(row.CName)));
    extraValueDBGrid_->setItem(at, 2,
                               new QTableWidgetItem(QString::fromStdString(GeneralFloatText(row.Value))));
  }
  connect(extraValueDBGrid_, &QTableWidget::currentCellChanged, this, [this] { ShowRecordLabel(); });
  layout->addWidget(extraValueDBGrid_, 1);

  auto* navigator = new QHBoxLayout;
  navigator_ = new GridRowNavigator(
      this, "ExtraValueDBNavigator", extraValueDBGrid_, [this] { AddRowClick(); },
      [this] { DeleteRowClick(); }, [this] { ShowRecordLabel(); });
  navigator->addWidget(navigator_);
  recordLabel_ = new QLabel(this);
  recordLabel_->setObjectName("RecordLabel");
  navigator->addWidget(recordLabel_);
  navigator->addStretch();
  layout->addLayout(navigator);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確定(&O)");
  QPushButton* back = CaptionButton(this, "ReturnBtn", "儲存並回原項次");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取消(&X)");
  back->setVisible(returnShown);
  // Saving rewrites the header: a file held read-only only shows its fees.
  const bool held = SlotHeldReadOnly(Global.CurrentSlot);
  ok->setEnabled(!held);
  back->setEnabled(!held);
  connect(ok, &QPushButton::clicked, this, [this] { SaveAndClose(kWindowOk); });
  connect(back, &QPushButton::clicked, this, [this] { SaveAndClose(kWindowYes); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kWindowCancel); });
  for (QPushButton* button : {ok, back, cancel}) buttons->addWidget(button);
  layout->addLayout(buttons);
  resize(460, 320);
  PrepareForm(this);
  // Selecting a cell fires currentCellChanged and through it ShowRecordLabel, so this must come
  // after the label has been created.
  if (extraValueDBGrid_->rowCount() > 0) extraValueDBGrid_->setCurrentCell(0, 0);
  // Called directly as well, because an empty grid has no cell to select and sends no signal.
  ShowRecordLabel();
  extraValueDBGrid_->setFocus();
  // The form's keys come first, also while a cell is typed: Enter and Alt+O
  // save, Esc and Alt+X cancel.
  PreviewFormKeys(this, [this](QKeyEvent* key) {
    return SmallDialogKey(
        key, [this] { SaveAndClose(kWindowOk); }, [this] { done(kWindowCancel); }, kExtraValueHelpPage);
  });
}

// Reads the cells back as fee rows in grid order. No row is dropped here: a blank one is passed on
// with empty texts and the value 0.
std::vector<FeeRow> TExtraValueFrm::GridRows() const {
  std::vector<FeeRow> rows;
  for (int row = 0; row < extraValueDBGrid_->rowCount(); ++row) {
    const auto text = [&](int column) {
      // A cell without an item yields a null pointer and counts as empty text.
      const QTableWidgetItem* item = extraValueDBGrid_->item(row, column);
      return item ? Trim(Big5FromQt(item->text())) : std::string();
    };
    FeeRow fee;
    // The sign is one byte, so "+ " and "+abc" both give "+"; substr from 0 is also valid on an
    // empty text.
    fee.Mode = text(0).substr(0, 1);
    // The description holds 30 bytes, as its column of the line does.
    fee.CName = std::string(Big5SafeHead(text(1), 30));
    // Text that is not a number counts as 0 and does not stop the save.
    if (!TryTextToFloat(text(2), fee.Value)) fee.Value = 0;
    rows.push_back(fee);
  }
  return rows;
}

// "3/5"; "New/4" on a row being inserted (not counted yet); nothing without rows.
void TExtraValueFrm::ShowRecordLabel() {
  const int count = extraValueDBGrid_->rowCount();
  const int row = extraValueDBGrid_->currentRow();
  // With four rows in the grid, one of them still being inserted, the label reads "New/3".
  if (navigator_ != nullptr && navigator_->Inserting()) {
    recordLabel_->setText(QString("New/%1").arg(count - 1));
    return;
  }
  // Without a current row currentRow is -1; the maximum turns that into row 1 rather than 0.
  recordLabel_->setText(count == 0 ? QString() : QString("%1/%2").arg(std::max(row, 0) + 1).arg(count));
}

// Appends at the end and opens the sign cell for typing. The cells need items first, since
// editItem works on an existing item.
void TExtraValueFrm::AddRowClick() {
  const int at = extraValueDBGrid_->rowCount();
  extraValueDBGrid_->insertRow(at);
  for (int column = 0; column < 3; ++column) extraValueDBGrid_->setItem(at, column, new QTableWidgetItem);
  extraValueDBGrid_->setCurrentCell(at, 0);
  extraValueDBGrid_->editItem(extraValueDBGrid_->item(at, 0));
}

void TExtraValueFrm::DeleteRowClick() {
  const int row = extraValueDBGrid_->currentRow();
  // Nothing is selected, so there is nothing to ask about or remove.
  if (row < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  extraValueDBGrid_->removeRow(row);
  // The total has changed: after one of five rows is deleted the label must count four.
  ShowRecordLabel();
}

// Posts the pending edit, saves, then closes with the given result. A database error is reported
// and leaves the dialog open with its rows, so the user can correct them or try again.
void TExtraValueFrm::SaveAndClose(int result) {
  // Enter and Alt+O reach this method without passing through the buttons, so disabling those is
  // not enough to keep a read-only file from being written.
  if (SlotHeldReadOnly(Global.CurrentSlot)) return;
  // A cell still being typed belongs to the rows saved.
  navigator_->Post();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    entryLines_ = SaveFeeRows(GridRows(), decimalsMode_);
  } catch (const DbError& error) {
    // The wait cursor is an application-wide stack: it must be taken off here too, before the
    // message box appears.
    QApplication::restoreOverrideCursor();
    ShowDBEngineError("TExtraValueFrm.SaveFeeLines", error);
    return;
  }
  QApplication::restoreOverrideCursor();
  done(result);
}

// Reduces each result other than OK and Yes to Cancel. Closing the window by its frame, for
// instance, ends exec with 0, and the caller still receives kWindowCancel with its lines
// untouched.
int RunExtraValueForm(std::vector<std::string>& lines, int decimalsMode, bool returnShown) {
  TExtraValueFrm form(lines, decimalsMode, returnShown);
  const int result = form.exec();
  if (result == kWindowOk || result == kWindowYes) lines = form.EntryLines();
  return result == kWindowOk || result == kWindowYes ? result : kWindowCancel;
}

}  // namespace vyr
