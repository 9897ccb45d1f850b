/*
 * Lets the user pick a printable form or sub-form, or keep a batch list of them, and sends the
 * resulting list to the page composer for preview, printing, fax or output by each line's devices.
 * Showing the dialog loads the batch list, the form classes and the forms; the picker state then
 * records the selected master row and whether the sub-form grid was entered last. The output
 * commands meet in Run, which takes its list from FormList, composes it and hands the composer to
 * a view. Run and AdjustPrintOneOfAdding change global settings for the time of their work, so the
 * restoring steps in Run and reject must stay paired with them.
 */
#include "print/dialogs/ui/PrintForm.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/dialogs/ui/BatchLineList.h"
#include "print/dialogs/ui/DialogOutputs.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/PrintingHooks.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

// Builds the controls and wires them, but loads no data; that waits for showEvent, when the open
// data file and OpenMode are known. The control pointers have no initialisers in the class, so
// each must be assigned here before a connection uses it.
TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintForm"));
  setWindowTitle(QStringLiteral("列印表單"));
  auto* layout = new QVBoxLayout(this);

  // The class label and box sit in a panel of their own so that showEvent can hide them together.
  ClassPanel = new QWidget(this);
  ClassPanel->setObjectName(QStringLiteral("ClassPanel"));
  auto* classRow = new QHBoxLayout(ClassPanel);
  classRow->setContentsMargins(0, 0, 0, 0);
  ClassCBox = new QComboBox(ClassPanel);
  ClassCBox->setObjectName(QStringLiteral("ClassCBox"));
  classRow->addWidget(new QLabel(QStringLiteral("表單類別"), ClassPanel));
  classRow->addWidget(ClassCBox, 1);
  layout->addWidget(ClassPanel);

  auto* modes = new QHBoxLayout;
  SingleSBtn = NamedButton("SingleSBtn", QStringLiteral("單   筆   列   印"), this);
  BatchSBtn = NamedButton("BatchSBtn", QStringLiteral("批   次   列   印"), this);
  // Both buttons share the dialog as parent, so auto-exclusive keeps exactly one of them down:
  // checking one in SetBatchMode releases the other without further code.
  for (QPushButton* mode : {SingleSBtn, BatchSBtn}) {
    mode->setCheckable(true);
    mode->setAutoExclusive(true);
    modes->addWidget(mode);
  }
  SingleSBtn->setChecked(true);
  layout->addLayout(modes);

  auto* middle = new QHBoxLayout;
  FormDBGrid = MakeFormPickerGrid(
      "FormDBGrid",
      {QStringLiteral("主表單"), QStringLiteral("表單號碼"), QStringLiteral("表    單    說    明")}, this);
  auto* grids = new QVBoxLayout;
  grids->addWidget(FormDBGrid, 1);
  SubFormDBGrid = MakeFormPickerGrid(
      "SubFormDBGrid", {QStringLiteral("副表單"), QStringLiteral("表    單    說    明")}, this);
  SubFormDBGrid->hide();
  grids->addWidget(SubFormDBGrid, 1);
  middle->addLayout(grids, 1);

  // The list and its four buttons share one panel, which SetBatchMode shows or hides as a whole.
  ListPanel = new QWidget(this);
  ListPanel->setObjectName(QStringLiteral("ListPanel"));
  auto* list = new QVBoxLayout(ListPanel);
  list->setContentsMargins(0, 0, 0, 0);
  auto* batchList = new BatchLineList(ListPanel);
  // The list widget only reports a drop. DropBatchLine changes batch_.Items and refills the widget
  // from it, so the items stay the one source for the order.
  batchList->Dropped = [this](int from, int row) { DropBatchLine(from, row); };
  BatchLBox = batchList;
  list->addWidget(BatchLBox, 1);
  auto* listButtons = new QHBoxLayout;
  AddBatchBitBtn = NamedButton("AddBatchBitBtn", QStringLiteral("增加(&A)"), ListPanel);
  DelBatchBitBtn = NamedButton("DelBatchBitBtn", QStringLiteral("刪除(&D)"), ListPanel);
  PrtBitBtn = NamedButton("PrtBitBtn", QStringLiteral("列印(&B)"), ListPanel);
  SetupBitBtn = NamedButton("SetupBitBtn", QStringLiteral("設定(&U)"), ListPanel);
  for (QPushButton* button : {AddBatchBitBtn, DelBatchBitBtn, PrtBitBtn, SetupBitBtn})
    listButtons->addWidget(button);
  list->addLayout(listButtons);
  middle->addWidget(ListPanel);
  layout->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  const OutputButtons outputs = AddOutputButtons(this, bottom);
  PreviewSBtn = outputs.Preview;
  PrintSBtn = outputs.Print;
  RealPrintSBtn = outputs.RealPrint;
  FaxSBtn = outputs.Fax;
  ExitSBtn = outputs.Exit;
  layout->addLayout(bottom);

  // Printer-font printing needs its dialog installed.
  RealPrintSBtn->setEnabled(Global.CanPrint && HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts);

  // The activated signal comes from the user's choice and not from setCurrentIndex, so filling the
  // box in showEvent does not filter the forms again. Index 0 is the entry for all classes and
  // becomes an empty class. The text goes back to Big5 because that is how the class names are
  // held.
  connect(ClassCBox, &QComboBox::activated, this, [this](int index) {
    const std::string chosen =
        index <= 0 ? std::string() : Utf8ToBig5(ClassCBox->currentText().toStdString());
    // Only in mode 0 does the choice outlive the dialog; the other modes filter just their own
    // grid.
    if (OpenMode == 0) Global.EditFormClass = chosen;
    FilterFormsByClass(chosen);
  });
  connect(SingleSBtn, &QPushButton::clicked, this, [this] { SetBatchMode(false); });
  connect(BatchSBtn, &QPushButton::clicked, this, [this] { SetBatchMode(true); });
  connect(AddBatchBitBtn, &QPushButton::clicked, this, [this] { AddBatchBitBtnClick(); });
  connect(DelBatchBitBtn, &QPushButton::clicked, this, [this] { DelBatchBitBtnClick(); });
  connect(SetupBitBtn, &QPushButton::clicked, this, [this] { SetupBitBtnClick(); });
  // Keeps the selected row in step with the widget, so that adding a line works from the row the
  // user sees selected.
  connect(BatchLBox, &QListWidget::currentRowChanged, this, [this](int row) { batch_.ItemIndex = row; });
  connect(BatchLBox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { BatchLBox->setToolTip(item->text()); });
  // The third argument is the previous row. Moving between columns of one row only marks the
  // master grid as entered last; the sub-forms are read again only when the row changes.
  connect(FormDBGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
    picker_.SubEnteredLast = false;
    if (row != previous) FormTableAfterScroll();
  });
  // A click ends a search being typed in either grid, so the next letter starts a new one. The
  // same holds for a click in the sub-form grid.
  connect(FormDBGrid, &QTableWidget::cellClicked, this, [this] {
    picker_.SubEnteredLast = false;
    picker_.FormSearch.clear();
    picker_.SubFormSearch.clear();
  });
  connect(SubFormDBGrid, &QTableWidget::cellClicked, this, [this] {
    picker_.SubEnteredLast = true;
    picker_.FormSearch.clear();
    picker_.SubFormSearch.clear();
  });
  // The filter on both grids turns typed letters and digits into a search; see eventFilter.
  FormDBGrid->installEventFilter(this);
  SubFormDBGrid->installEventFilter(this);
  connect(SubFormDBGrid, &QTableWidget::currentCellChanged, this, [this] { picker_.SubEnteredLast = true; });
  // A double click does what the mode is for: in batch mode it adds the reference to the list, in
  // single mode it prints in printer fonts. The master grid behaves alike.
  connect(SubFormDBGrid, &QTableWidget::cellDoubleClicked, this, [this] {
    if (batchMode_)
      AddBatchBitBtnClick();
    else
      RealPrintSBtnClick();
  });
  connect(FormDBGrid, &QTableWidget::cellDoubleClicked, this, [this] {
    if (batchMode_)
      AddBatchBitBtnClick();
    else
      RealPrintSBtnClick();
  });
  connect(RealPrintSBtn, &QPushButton::clicked, this, [this] { RealPrintSBtnClick(); });
  connect(PrtBitBtn, &QPushButton::clicked, this, [this] { Run(Output::ByDevices); });
  connect(PreviewSBtn, &QPushButton::clicked, this, [this] { PreviewSBtnClick(); });
  connect(PrintSBtn, &QPushButton::clicked, this, [this] { PrintSBtnClick(); });
  connect(FaxSBtn, &QPushButton::clicked, this, [this] { FaxSBtnClick(); });
  connect(ExitSBtn, &QPushButton::clicked, this, [this] { reject(); });
  picker_.ReportFolderFailure = true;
  // The window sees Alt with an arrow or a letter before its lists do.
  PreviewFormKeys(this, [this](QKeyEvent* key) { return FormKey(*key); });
  PrepareForm(this);
  resize(760, 480);
}

// Loads everything from the open data file and the loaded master form, in an order that matters:
// the forms must be filtered by class before a row can be looked up, and the single mode is set
// last.
void TPrintForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  // The result is kept because reject saves changes only when this read succeeded.
  registryFound_ = ReadBatchPrintList(batch_.Items, "", Global.OpenDataFolder,
                                      RemoveFileExt(Global.OpenDataName), slot.Operator);
  batch_.ItemIndex = -1;
  ShowBatchList();
  // Loading is no edit: the flag is cleared here so that closing an untouched dialog saves
  // nothing.
  batchChanged_ = false;

  const std::vector<std::string> classes =
      PrintableFormClasses(ListPrintableForms(Global.WorkMainPath, "CB20"));
  ClassCBox->clear();
  ClassCBox->addItem(QtFromBig5(LocalizeWording("全部"_b5)));
  for (const std::string& formClass : classes) ClassCBox->addItem(QtFromBig5(formClass));
  // The box holds the entry for all classes plus one entry for each class. With one class the
  // count is 2 and the choice would be pointless, so the panel stays hidden; with two classes the
  // count is 3 and it shows.
  ClassPanel->setVisible(ClassCBox->count() > 2);
  FilterFormsByClass(Global.EditFormClass);
  // The remembered class may have no forms in this master form. The grid then falls back to all
  // forms, and the remembered class is forgotten too, except in mode 1, which leaves the global
  // value alone.
  if (picker_.Forms.empty() && !Global.EditFormClass.empty()) {
    if (OpenMode != 1) Global.EditFormClass.clear();
    FilterFormsByClass({});
  }
  // A class that is not in the box gives -1, which becomes index 0, the entry for all classes.
  const int chosenClass = ClassCBox->findText(QtFromBig5(Global.EditFormClass));
  ClassCBox->setCurrentIndex(chosenClass > 0 ? chosenClass : 0);

  int row = -1;
  // The first row is chosen in three steps: in mode 2 the form named InitialFormName, else the
  // form whose number is the current WorkFormNo, else row 0. The second loop does not run once the
  // first has found a row.
  for (int i = 0; i < static_cast<int>(picker_.Forms.size()); ++i) {
    if (OpenMode == 2 && picker_.Forms[i].FormName == InitialFormName) row = i;
  }
  for (int i = 0; i < static_cast<int>(picker_.Forms.size()) && row < 0; ++i) {
    if (picker_.Forms[i].FormNo == Global.WorkFormNo) row = i;
  }
  FormDBGrid->selectRow(row >= 0 ? row : 0);
  for (QPushButton* printing : {PrintSBtn, FaxSBtn}) printing->setEnabled(Global.CanPrint);
  // The switch as it stood on opening; AdjustPrintOneOfAdding falls back to this value and reject
  // puts it back.
  printOneOfAdding_ = Global.Settings.On("PrintOneOfAdding");
  SetBatchMode(false);
  FormDBGrid->setFocus();
}

// Refills the master grid with one class of forms, or with all of them for an empty class or the
// localized word for all. It then selects the first row and reads that form's sub-forms.
void TPrintForm::FilterFormsByClass(const std::string& formClass) {
  const std::string all = LocalizeWording("全部"_b5);
  picker_.Forms =
      ListPrintableForms(Global.WorkMainPath, "CB20", formClass == all ? std::string() : formClass);
  {
    // A refill that leaves the cursor on row 0 moves no row, yet the form
    // under it may be another one: its library is read here in any case.
    const QSignalBlocker quiet(FormDBGrid);
    FillFormPickerGrid(FormDBGrid, picker_.Forms, true);
    if (!picker_.Forms.empty()) FormDBGrid->selectRow(0);
  }
  // The refill makes the master form the choice again; otherwise FormReference could still go by a
  // sub-form picked before the refill.
  picker_.SubEnteredLast = false;
  FormTableAfterScroll();
}

// Also called from showEvent, so it sets the button itself. setChecked emits no clicked signal,
// hence the handlers that call this method are not entered again.
void TPrintForm::SetBatchMode(bool batch) {
  batchMode_ = batch;
  (batch ? BatchSBtn : SingleSBtn)->setChecked(true);
  ListPanel->setVisible(batch);
  FaxSBtn->setVisible(batch);
}

void TPrintForm::FormTableAfterScroll() { ShowLibrarySubForms(FormDBGrid, SubFormDBGrid, picker_); }

std::string TPrintForm::FormReference() const {
  return PickedFormReference(FormDBGrid, SubFormDBGrid, this, picker_);
}

// Single mode gives one reference, or none when nothing is chosen. Batch mode gives only the lines
// that pass the filter and does not fall back to the grid's choice, so the result can be empty
// even when the list box has lines.
std::vector<std::string> TPrintForm::FormList() const {
  std::vector<std::string> list;
  if (batchMode_) {
    FilterBatchPrintList(batch_.Items, list);
    return list;
  }
  const std::string reference = FormReference();
  if (!reference.empty()) list.push_back(reference);
  return list;
}

void TPrintForm::AddBatchBitBtnClick() {
  const std::string chosen = FormReference();
  if (chosen.empty()) return;
  AddBatchFormLine(batch_, chosen, batchChanged_);
  ShowBatchList();
}

// Reads the row from the widget first, since the helper works on batch_.ItemIndex; with no current
// row that is -1.
void TPrintForm::DelBatchBitBtnClick() {
  batch_.ItemIndex = BatchLBox->currentRow();
  DeleteBatchFormLine(batch_, batchChanged_);
  ShowBatchList();
}

void TPrintForm::SetupBitBtnClick() {
  batch_.ItemIndex = BatchLBox->currentRow();
  SetBatchFormDevices(batch_, batchChanged_);
  ShowBatchList();
}

// A negative result from the move means there is nothing to record, so the list is neither redrawn
// nor marked as changed. Otherwise the selection follows the moved line to its new row.
void TPrintForm::DropBatchLine(int from, int row) {
  const int moved = MoveDroppedLine(batch_.Items, from, row);
  if (moved < 0) return;
  batch_.ItemIndex = moved;
  batchChanged_ = true;
  ShowBatchList();
}

void TPrintForm::ShowBatchList() { ShowBatchListLines(BatchLBox, batch_); }

void TPrintForm::SearchGridByKey(bool subGrid, char key) {
  // The sub-form grid searches the library first and falls back to the
  // master forms.
  SearchFormPickerGrids(FormDBGrid, SubFormDBGrid, picker_, subGrid, key, true);
}

// Returns true when the key has been used. The keypad flag is masked out and the rest must be Alt
// alone, so Alt+A adds a line while Alt+Shift+A is left to the controls. The arrows are tested
// before this and accept further modifiers beside Alt.
bool TPrintForm::FormKey(const QKeyEvent& key) {
  if (FocusGridByArrow(key)) return true;
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
  // The batch list's letters work in either mode; its buttons, whose own
  // letters take the keys first while they show, hide in single mode
  // ("列印(B)" always prints the batch list).
  switch (key.key()) {
    case Qt::Key_A: AddBatchBitBtnClick(); return true;
    case Qt::Key_D: DelBatchBitBtnClick(); return true;
    case Qt::Key_B: Run(Output::ByDevices); return true;
    case Qt::Key_U: SetupBitBtnClick(); return true;
    default: return false;
  }
}

bool TPrintForm::FocusGridByArrow(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::AltModifier)) return false;
  if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Up) {
    FormDBGrid->setFocus();
    return true;
  }
  if (key.key() == Qt::Key_Right || key.key() == Qt::Key_Down) {
    // With the sub-form grid hidden the focus stays put, but the key still counts as used and does
    // not reach the grid as a cursor move.
    if (!SubFormDBGrid->isHidden()) SubFormDBGrid->setFocus();
    return true;
  }
  return false;
}

// Turns a plain letter or digit typed in a grid into a search step. The test uses the typed text,
// not the key code, and limits it to ASCII so that the cast to char loses nothing. Returning true
// keeps the key from the table's own keyboard search.
bool TPrintForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == FormDBGrid || watched == SubFormDBGrid)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (!(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && text.size() == 1 &&
        text[0].unicode() < 0x80 && text[0].isLetterOrNumber()) {
      SearchGridByKey(watched == SubFormDBGrid, static_cast<char>(text[0].unicode()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Carries out every output command: it gets the list, sets the global state, composes, outputs
// through the view and restores the state. The one early return comes before the form number is
// touched, and a new return further down would have to restore it.
void TPrintForm::Run(Output output) {
  std::vector<std::string> list = FormList();
  // The batch lines' own devices always take the batch list.
  if (output == Output::ByDevices && !batchMode_) FilterBatchPrintList(batch_.Items, list);
  if (list.empty()) {
    ShowMessageBox("沒有設定批次表單"_b5, mtWarning, mbOK, 0);
    return;
  }
  AdjustPrintOneOfAdding();
  // The selected master row stands in as the current form while the run lasts; the old number
  // returns at the end, so only closing the dialog can change the current form for good.
  const std::int32_t keptFormNo = Global.WorkFormNo;
  const int row = FormDBGrid->currentRow();
  if (row >= 0 && row < static_cast<int>(picker_.Forms.size())) Global.WorkFormNo = picker_.Forms[row].FormNo;
  // The composer is built on the measurer and the graphics, and the view on the composer. Locals
  // are destroyed in reverse order, so this order of declaration lets each outlive its user.
  QtTextMeasurer measurer;
  QtComposerGraphics graphics;
  FormPageComposer composer(measurer, graphics);
  composer.SourceFormFolder = Global.WorkMainPath;
  composer.SourceFormTable = "CB20";
  composer.FormRefList = list;
  composer.CurrentDataFilePath = Global.OpenDataFolder + Global.OpenDataName;
  // A preview composes when its window shows; the other outputs compose through
  // ComposeAndShowFirstPage below.
  composer.ComposeOnShow = output == Output::Preview;
  composer.PreviewJob = output == Output::Preview;
  // Composing and printing leave the open data file's changed flag as it was.
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  const bool modified = slot.Modified;
  if (ComposeWithWaitCursor(composer)) {
    TAdjustViewForm view(composer, this);
    // Print and ByDevices are the two outputs that end in MailOutputFiles, so both start with an
    // empty file list.
    if (output == Output::Print || output == Output::ByDevices) composer.OutputFileList.clear();
    if (output == Output::Preview) {
      view.exec();
    } else if (view.ComposeAndShowFirstPage()) {
      // Reached only when the first page was composed. Print and RealFont choose by mode: batch
      // mode runs all forms, single mode goes through a dialog. Fax needs no such choice, as
      // FaxSBtnClick lets it through in batch mode only.
      switch (output) {
        case Output::Fax: view.PrintAllForms(true); break;
        case Output::RealFont:
          if (batchMode_)
            view.RealFontPrintAllForms();
          else
            view.RealFontPrintWithDialog();
          break;
        case Output::ByDevices:
          view.ExcelTarget.Clear();
          view.ExportAllForms();
          break;
        default:
          if (batchMode_)
            view.PrintAllForms(false);
          else
            view.PrintWithDialog();
          break;
      }
      if (output == Output::Print || output == Output::ByDevices) view.MailOutputFiles();
    }
  }
  // The flag is restored before the declaration form is recorded, so that whatever the recording
  // does to the flag is not undone.
  slot.Modified = modified;
  if (output == Output::Preview) KeepPreviewedDeclarationForm(list);
  Global.WorkFormNo = keptFormNo;
}

// Gates the customer's two special rules, the switch and the header entry. The comparison is
// exact, including case.
bool TPrintForm::OwnCustomerIsKestrane() { return Global.EDI2DBaseCustomer == "Kestrane"; }

// Sets the switch anew for each run: on for the reference "G1DP.G1DP" under the master form G1DP,
// else back to the value found on opening. So a run of "G1DP.G1DP" followed by one of plain "G1DP"
// does not leave the switch on. With IEType "E" it is not touched.
void TPrintForm::AdjustPrintOneOfAdding() {
  if (!OwnCustomerIsKestrane() || Global.IEType == "E") return;
  const int row = FormDBGrid->currentRow();
  const bool masterG1DP =
      row >= 0 && row < static_cast<int>(picker_.Forms.size()) && picker_.Forms[row].FormName == "G1DP";
  const std::string reference = FormReference();
  Global.Settings.Switches["PrintOneOfAdding"] =
      masterG1DP && reference == "G1DP.G1DP" ? true : printOneOfAdding_;
}

// Looks for the first line that begins with one of the two form names. For the list "G1DP",
// "NX5105C", "N5203C" it passes over the first, records "NX5105C" and stops, so the third is not
// looked at.
void TPrintForm::KeepPreviewedDeclarationForm(const std::vector<std::string>& list) {
  if (!OwnCustomerIsKestrane()) return;
  // The first declaration form of the list is kept in the data file's header.
  for (const std::string& line : list) {
    if (line.rfind("NX5105C", 0) != 0 && line.rfind("N5203C", 0) != 0) continue;
    // The data file is written only when the entry differs and could be set; previewing the same
    // form again causes no write.
    if (ReadWorkEntryField(kPreviewedFormEntry) != line && WriteWorkEntryField(kPreviewedFormEntry, line))
      WriteDBDFile(Global.WorkDataPath, Global.OpenDataFolder + Global.OpenDataName, false, false, false,
                   false, false, false);
    return;
  }
}

void TPrintForm::PreviewSBtnClick() { Run(Output::Preview); }

// The right to print is checked here as well as on the button, because the method is public and
// can be called without it.
void TPrintForm::PrintSBtnClick() {
  if (!Global.CanPrint) return;
  Run(Output::Print);
}

void TPrintForm::RealPrintSBtnClick() {
  if (!Global.CanPrint) return;
  Run(Output::RealFont);
}

// The button is hidden in single mode; the check on the mode holds that rule for direct callers
// too.
void TPrintForm::FaxSBtnClick() {
  if (!Global.CanPrint || !batchMode_) return;
  Run(Output::Fax);
}

// Enter previews and does not go on to QDialog, which would press the default button. Escape does
// go on, and QDialog turns it into reject, so it takes the same closing path as the exit button.
void TPrintForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    PreviewSBtnClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1040);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The closing path for the exit button, Escape and the window's close box. Saving comes first
// because it can be cancelled: the return then leaves the dialog open with its library, selection
// and switch untouched.
void TPrintForm::reject() {
  if (batchChanged_ && registryFound_) {
    const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
    if (SaveBatchPrintList(batch_.Items, "", Global.OpenDataFolder, RemoveFileExt(Global.OpenDataName),
                           slot.Operator, false) == mrCancel)
      return;
  }
  // The library read for the sub-form grid goes with the dialog.
  if (!picker_.UnpackedLibrary.empty()) {
    ClearWorkFolder(Global.WorkLibraryPath);
    // The name is cleared together with the folder, so that the picker state does not claim a
    // library whose files are gone.
    picker_.UnpackedLibrary.clear();
  }
  // In mode 0 the selected row becomes the current form, but only when it is marked as a master
  // form; other rows leave the number as it was.
  if (OpenMode == 0) {
    const int row = FormDBGrid->currentRow();
    if (row >= 0 && row < static_cast<int>(picker_.Forms.size()) && picker_.Forms[row].MasterForm)
      Global.WorkFormNo = picker_.Forms[row].FormNo;
  }
  if (OwnCustomerIsKestrane()) Global.Settings.Switches["PrintOneOfAdding"] = printOneOfAdding_;
  QDialog::reject();
}

}  // namespace vyr
