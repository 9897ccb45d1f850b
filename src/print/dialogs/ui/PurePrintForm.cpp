/*
 * Offers the printable forms and sub-forms for single or batch output through a preview form,
 * which composes, shows, prints and faxes them. Showing the dialog loads the logged-in user's
 * batch list and the forms, and always starts in single mode. The output commands go through Run,
 * which gets its references from FormList and passes them to a TPreviewForm that lives for that
 * run only. Edits stay in batch_ until reject, which asks whether to save them and then hands the
 * selected master form back to the program.
 */
#include "print/dialogs/ui/PurePrintForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "platform/text/render/QtText.h"
#include "print/preview/ui/PreviewForm.h"
#include "print/printing/PrintingHooks.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

// Builds and wires the controls; the data comes with showEvent. The grids are filled by the
// helpers that also serve the other print dialog, with the picker state holding what was entered
// last and the search texts.
TPurePrintForm::TPurePrintForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PurePrintForm"));
  setWindowTitle(QStringLiteral("列印表單"));
  auto* layout = new QVBoxLayout(this);
  auto* modes = new QHBoxLayout;
  SingleTBtn = NamedButton("SingleTBtn", QStringLiteral("單  筆  列  印"), this);
  BatchTBtn = NamedButton("BatchTBtn", QStringLiteral("批  次  列  印"), this);
  // The buttons are checkable but not exclusive. A click flips only the clicked one, so the two
  // layout methods set both states explicitly.
  for (QPushButton* mode : {SingleTBtn, BatchTBtn}) {
    mode->setCheckable(true);
    modes->addWidget(mode);
  }
  layout->addLayout(modes);

  auto* middle = new QHBoxLayout;
  auto* grids = new QVBoxLayout;
  FormDBGrid = MakeFormPickerGrid(
      "FormDBGrid", {QStringLiteral("主表單名稱"), QStringLiteral("表    單    說    明")}, this);
  SubFormDBGrid = MakeFormPickerGrid(
      "SubFormDBGrid", {QStringLiteral("副表單名稱"), QStringLiteral("表    單    說    明")}, this);
  SubFormDBGrid->hide();
  grids->addWidget(FormDBGrid, 1);
  grids->addWidget(SubFormDBGrid, 1);
  middle->addLayout(grids, 1);
  ListPanel = new QWidget(this);
  ListPanel->setObjectName(QStringLiteral("ListPanel"));
  auto* list = new QVBoxLayout(ListPanel);
  list->setContentsMargins(0, 0, 0, 0);
  BatchLBox = new QListWidget(ListPanel);
  BatchLBox->setObjectName(QStringLiteral("BatchLBox"));
  // The widget moves its own rows when a line is dragged; the handler for rowsMoved below then
  // brings batch_.Items into line.
  BatchLBox->setDragDropMode(QAbstractItemView::InternalMove);
  list->addWidget(BatchLBox, 1);
  auto* listButtons = new QHBoxLayout;
  AddBatchBitBtn = NamedButton("AddBatchBitBtn", QStringLiteral("增加(&A)"), ListPanel);
  DelBatchBitBtn = NamedButton("DelBatchBitBtn", QStringLiteral("刪除(&D)"), ListPanel);
  listButtons->addWidget(AddBatchBitBtn);
  listButtons->addWidget(DelBatchBitBtn);
  list->addLayout(listButtons);
  middle->addWidget(ListPanel);
  layout->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  PreviewSBtn = NamedButton("PreviewSBtn", QStringLiteral("預 覽(&V)"), this);
  PrintSBtn = NamedButton("PrintSBtn", QStringLiteral("列 印(&P)"), this);
  RealPrintSBtn = NamedButton("RealPrintSBtn", QStringLiteral("實體字列印(&R)"), this);
  FaxSBtn = NamedButton("FaxSBtn", QStringLiteral("傳 真(&F)"), this);
  ExitSBtn = NamedButton("ExitSBtn", QStringLiteral("離 開(&X)"), this);
  // With auto-default on, a focused button would take Enter as a click on itself. Off, the key
  // passes up to keyPressEvent.
  for (QPushButton* button : {PreviewSBtn, PrintSBtn, RealPrintSBtn, FaxSBtn, ExitSBtn}) {
    button->setAutoDefault(false);
    bottom->addWidget(button);
  }
  layout->addLayout(bottom);

  connect(SingleTBtn, &QPushButton::clicked, this, [this] { SingleTBtnClick(); });
  connect(BatchTBtn, &QPushButton::clicked, this, [this] { BatchTBtnClick(); });
  connect(AddBatchBitBtn, &QPushButton::clicked, this, [this] { AddBatchBitBtnClick(); });
  connect(DelBatchBitBtn, &QPushButton::clicked, this, [this] { DelBatchBitBtnClick(); });
  // Adding and deleting address batch_.Items by the widget's row, so both must have the same
  // order. After a drag the items are read back from the widget: A, B, C with C dragged to the top
  // becomes C, A, B. The row's text is taken as the whole batch line, so a row must show the line
  // in full.
  connect(BatchLBox->model(), &QAbstractItemModel::rowsMoved, this, [this] {
    batch_.Items.clear();
    for (int i = 0; i < BatchLBox->count(); ++i)
      batch_.Items.push_back(Big5FromQt(BatchLBox->item(i)->text()));
    batchChanged_ = true;
  });
  // Only a change of row reads the sub-forms again; a change of column merely makes the master
  // grid the one entered last.
  connect(FormDBGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
    picker_.SubEnteredLast = false;
    if (row != previous) FormTableAfterScroll();
  });
  connect(FormDBGrid, &QTableWidget::cellClicked, this, [this] { picker_.SubEnteredLast = false; });
  connect(SubFormDBGrid, &QTableWidget::cellClicked, this, [this] { picker_.SubEnteredLast = true; });
  connect(SubFormDBGrid, &QTableWidget::currentCellChanged, this, [this] { picker_.SubEnteredLast = true; });
  // A double click prints in printer fonts in either mode; it does not add to the batch list.
  connect(FormDBGrid, &QTableWidget::cellDoubleClicked, this, [this] { RealPrintSBtnClick(); });
  connect(SubFormDBGrid, &QTableWidget::cellDoubleClicked, this, [this] { RealPrintSBtnClick(); });
  // The grids' keys pass through eventFilter first, for the search and the Alt arrows.
  FormDBGrid->installEventFilter(this);
  SubFormDBGrid->installEventFilter(this);
  connect(PreviewSBtn, &QPushButton::clicked, this, [this] { PreviewSBtnClick(); });
  connect(PrintSBtn, &QPushButton::clicked, this, [this] { PrintSBtnClick(); });
  connect(RealPrintSBtn, &QPushButton::clicked, this, [this] { RealPrintSBtnClick(); });
  connect(FaxSBtn, &QPushButton::clicked, this, [this] { FaxSBtnClick(); });
  connect(ExitSBtn, &QPushButton::clicked, this, [this] { reject(); });
  PrepareForm(this);
  resize(680, 460);
}

// Resets the dialog to the open data file and the current master form each time it is shown.
void TPurePrintForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  batch_.Items.clear();
  // The logged-in user's own row of the open data file holds the list.
  registryFound_ = ReadBatchPrintListOfUser(batch_.Items, Global.OpenDataFolder,
                                            RemoveFileExt(Global.OpenDataName), Global.OPName);
  // A failed read leaves an empty list, and registryFound_ then also keeps reject from offering to
  // save.
  if (!registryFound_) batch_.Items.clear();
  batch_.ItemIndex = -1;
  batchChanged_ = false;
  ShowBatchList();
  picker_.Forms = ListPrintableForms(Global.WorkMainPath, "CB20");
  FillFormPickerGrid(FormDBGrid, picker_.Forms);
  // Row 0 is the fallback when no form has the current number. The loop does not stop at a match,
  // so the last of several equal numbers wins.
  int row = 0;
  for (int i = 0; i < static_cast<int>(picker_.Forms.size()); ++i)
    if (picker_.Forms[static_cast<std::size_t>(i)].FormNo == Global.WorkFormNo) row = i;
  if (!picker_.Forms.empty()) FormDBGrid->selectRow(row);
  // Without the right to print, printing does nothing however it is asked.
  PrintSBtn->setEnabled(Global.CanPrint);
  RealPrintSBtn->setEnabled(Global.CanPrint);
  ShowSingleLayout();
  FormDBGrid->setFocus();
}

// Single mode hides the batch list and the fax button. The mode flag, both button states and both
// visibilities change together here and in ShowBatchLayout, so the mode should be switched only
// through these two.
void TPurePrintForm::ShowSingleLayout() {
  batchMode_ = false;
  SingleTBtn->setChecked(true);
  BatchTBtn->setChecked(false);
  ListPanel->hide();
  FaxSBtn->hide();
}

void TPurePrintForm::ShowBatchLayout() {
  batchMode_ = true;
  SingleTBtn->setChecked(false);
  BatchTBtn->setChecked(true);
  ListPanel->show();
  FaxSBtn->show();
}

// Each click on a mode button toggles the mode.
void TPurePrintForm::SingleTBtnClick() { batchMode_ ? ShowSingleLayout() : ShowBatchLayout(); }
void TPurePrintForm::BatchTBtnClick() { batchMode_ ? ShowSingleLayout() : ShowBatchLayout(); }

void TPurePrintForm::FormTableAfterScroll() { ShowLibrarySubForms(FormDBGrid, SubFormDBGrid, picker_); }

std::string TPurePrintForm::FormReference() const {
  return PickedFormReference(FormDBGrid, SubFormDBGrid, this, picker_);
}

// Batch mode with lines gives those that pass the filter, which may be none. Batch mode with an
// empty list acts like single mode and gives the grid's choice. With no choice either, the result
// is empty and Run does nothing.
std::vector<std::string> TPurePrintForm::FormList() const {
  std::vector<std::string> list;
  if (batchMode_ && !batch_.Items.empty()) FilterBatchPrintList(batch_.Items, list);
  if (!batchMode_ || batch_.Items.empty()) {
    const std::string reference = FormReference();
    if (!reference.empty()) list.push_back(reference);
  }
  return list;
}

// Puts the chosen reference before the selected line, or at the end when none is selected. With A,
// B and row 1 selected, adding C gives A, C, B and selects row 1; with no selection it gives A, B,
// C and selects row 2.
void TPurePrintForm::AddBatchBitBtnClick() {
  const std::string chosen = FormReference();
  if (chosen.empty()) return;
  // The list counts as changed also when the line was there already.
  batchChanged_ = true;
  auto& items = batch_.Items;
  // A reference may stand in the list only once; the comparison takes the whole text, so a form
  // and one of its sub-forms are different lines.
  if (std::find(items.begin(), items.end(), chosen) != items.end()) return;
  const int selected = BatchLBox->currentRow();
  if (selected >= 0 && selected < static_cast<int>(items.size())) {
    items.insert(items.begin() + selected, chosen);
    batch_.ItemIndex = selected;
  } else {
    items.push_back(chosen);
    batch_.ItemIndex = static_cast<int>(items.size()) - 1;
  }
  ShowBatchList();
}

// The helper works on batch_.ItemIndex, which is not kept up to date while the user moves in the
// list, so the row is read from the widget first.
void TPurePrintForm::DelBatchBitBtnClick() {
  batch_.ItemIndex = BatchLBox->currentRow();
  DeleteBatchFormLine(batch_, batchChanged_);
  ShowBatchList();
}

void TPurePrintForm::ShowBatchList() { ShowBatchListLines(BatchLBox, batch_); }

// Sets up a preview form, composes the list and then sends it to the chosen output. The release at
// the end runs in every case after composing, also when composing fails or BeforeOutput refuses.
void TPurePrintForm::Run(Output output) {
  const std::vector<std::string> list = FormList();
  if (list.empty()) return;
  // The same condition as in FormList: when an empty batch list has fallen back to the grid's
  // choice, the output must take the single-form path as well.
  const bool batch = batchMode_ && !batch_.Items.empty();
  TPreviewForm preview(this);
  // These settings must be in place before InitBatchForms, which works from them.
  preview.ShowAfterCompose = output == Output::Preview;
  preview.SourceFormFolder = Global.WorkMainPath;
  preview.BatchFormList = list;
  // The wait cursor covers the composing only; it is taken off before a preview or a print dialog
  // opens, or it would lie over those windows too.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ready = preview.InitBatchForms();
  QApplication::restoreOverrideCursor();
  // BeforeOutput is optional. When set, it gets the composed preview and can stop the output by
  // returning false.
  if (ready && (!BeforeOutput || BeforeOutput(preview))) {
    switch (output) {
      case Output::Preview: preview.exec(); break;
      case Output::Print:
        if (batch)
          preview.BatchPrintForms(false);
        else
          preview.PrintPagesWithDialog();
        break;
      case Output::RealFont:
        if (batch)
          preview.BatchPrinterFontPrint(false);
        else
          preview.PrinterFontPrintWithDialog();
        break;
      case Output::Fax:
        // Without batch lines the fax command goes through the same print dialog as a single
        // print.
        if (batch)
          preview.BatchFaxForms(false);
        else
          preview.PrintPagesWithDialog();
        break;
    }
  }
  preview.ReleaseFormData();
}

void TPurePrintForm::PreviewSBtnClick() { Run(Output::Preview); }

// The check is repeated here because Alt+P reaches this method through keyPressEvent without the
// button.
void TPurePrintForm::PrintSBtnClick() {
  if (Global.CanPrint) Run(Output::Print);
}

void TPurePrintForm::RealPrintSBtnClick() {
  if (Global.CanPrint) Run(Output::RealFont);
}

void TPurePrintForm::FaxSBtnClick() { Run(Output::Fax); }

// Handles keys before the grids do: Alt with an arrow changes grid, a plain letter or digit
// extends the search, and other keys go on to the grid. Shift counts as a modifier here, so
// Shift+A does not search.
bool TPurePrintForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == FormDBGrid || watched == SubFormDBGrid)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The window sees Alt with an arrow before the grids.
    if (FocusGridByArrow(*key)) return true;
    const bool plain = !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier));
    const int k = key->key();
    const bool letterOrDigit = (k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z);
    const bool sub = watched == SubFormDBGrid;
    // Pressing a modifier is a key event of its own. It is recognised here so that reaching for
    // Shift or Ctrl does not wipe the search text.
    const bool modifierAlone = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt ||
                               k == Qt::Key_Meta || k == Qt::Key_AltGr;
    if (plain && letterOrDigit) {
      // Qt's codes for these keys equal the ASCII codes, so the cast is exact: typing a small a
      // gives Key_A, 0x41, and so the character 'A'.
      const char typed = static_cast<char>(k);  // Qt's letter keys are the capitals
      SearchFormPickerGrids(FormDBGrid, SubFormDBGrid, picker_, sub, typed, false);
      return true;
    }
    // A letter or digit with Shift, Ctrl or Alt keeps the grid's search text;
    // any other key starts it afresh.
    if (!letterOrDigit && !modifierAlone) (sub ? picker_.SubFormSearch : picker_.FormSearch).clear();
  }
  return QDialog::eventFilter(watched, event);
}

// Called from eventFilter for the grids and from keyPressEvent for the rest of the dialog. Returns
// true when the key has been used.
bool TPurePrintForm::FocusGridByArrow(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::AltModifier)) return false;
  if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Up) {
    // Moving the focus changes no current cell and so fires none of the grid signals; the flag is
    // set by hand so that FormReference follows the focus at once.
    picker_.SubEnteredLast = false;
    FormDBGrid->setFocus();
    return true;
  }
  if (key.key() == Qt::Key_Right || key.key() == Qt::Key_Down) {
    // When the sub-form grid is hidden, neither focus nor flag changes, but the key still counts
    // as used.
    if (SubFormDBGrid->isVisibleTo(this)) {
      picker_.SubEnteredLast = true;
      SubFormDBGrid->setFocus();
    }
    return true;
  }
  return false;
}

// Enter prints in printer fonts, and the Alt letters repeat those in the button captions, which
// covers keys that no button has taken. The branch for the arrows is empty because its condition
// has already moved the focus. Unhandled keys go to QDialog, where Escape leads to reject.
void TPurePrintForm::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    RealPrintSBtnClick();
  } else if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1040);
  } else if (FocusGridByArrow(*event)) {
  } else if (alt && event->key() == Qt::Key_F) {
    FaxSBtnClick();
  } else if (alt && event->key() == Qt::Key_P) {
    PrintSBtnClick();
  } else if (alt && event->key() == Qt::Key_R) {
    RealPrintSBtnClick();
  } else if (alt && event->key() == Qt::Key_V) {
    PreviewSBtnClick();
  } else if (alt && event->key() == Qt::Key_X) {
    reject();
  } else {
    QDialog::keyPressEvent(event);
  }
}

// Offers to save a changed list, clears the unpacked library and makes the selected master form
// the current one, then closes.
void TPurePrintForm::reject() {
  // Without a list read on opening there is no question, and the edits end with the dialog.
  if (batchChanged_ && registryFound_) {
    std::vector<std::string> lines;
    // Empty lines are left out of what is saved.
    for (const std::string& line : batch_.Items) {
      if (!line.empty()) lines.push_back(line);
    }
    // The dialog closes whatever the answer.
    if (ShowMessageBox(
            "批次列印的表單已經更改，\r\n需要儲存嗎 ?\r\n\r\n要儲存按 [是] 鈕、不儲存按 [否] 鈕 。"_b5,
            mtConfirmation, mbYes | mbNo, 0) == mrYes)
      SaveBatchPrintList(lines, "", Global.OpenDataFolder, RemoveFileExt(Global.OpenDataName), Global.OPName,
                         true);
  }
  // Folder and name are cleared together; a name left behind would stand for files that no longer
  // exist.
  if (!picker_.UnpackedLibrary.empty()) {
    ClearWorkFolder(Global.WorkLibraryPath);
    picker_.UnpackedLibrary.clear();
  }
  // The row is checked against the list because an empty grid has current row -1. A row not marked
  // as a master form leaves the current form number as it was.
  const int row = FormDBGrid->currentRow();
  if (row >= 0 && row < static_cast<int>(picker_.Forms.size()) && picker_.Forms[row].MasterForm)
    Global.WorkFormNo = picker_.Forms[row].FormNo;
  QDialog::reject();
}

}  // namespace vyr
