/*
 * A modal dialog prints, faxes or previews one picked form over either the open data file or a
 * given list of data files. Showing it loads the form grids and sets which outputs are allowed;
 * each output button then goes through Run, which sets up a fresh composer, composes under the
 * wait cursor and hands the result to a view that displays or prints it. The file list has to be
 * set before an output is chosen, and closing goes through done, which releases what the grids
 * loaded.
 */
#include "print/dialogs/ui/PrintBatchForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/dialogs/ui/DialogOutputs.h"
#include "print/dialogs/ui/FormPickerGrids.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/PrintingHooks.h"

namespace vyr {

TPrintBatchForm::TPrintBatchForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintBatchForm"));
  setWindowTitle(QStringLiteral("列印表單資料檔"));
  auto* layout = new QVBoxLayout(this);
  grids_ = new FormPickerGrids(QStringLiteral("主表單"), QStringLiteral("副表單"), this);
  // Enter or a double-click in a grid acts like the preview button.
  grids_->Activated = [this] { PreviewSBtnClick(); };
  layout->addWidget(grids_, 1);
  auto* bottom = new QHBoxLayout;
  const OutputButtons outputs = AddOutputButtons(this, bottom);
  PreviewSBtn = outputs.Preview;
  PrintSBtn = outputs.Print;
  RealPrintSBtn = outputs.RealPrint;
  FaxSBtn = outputs.Fax;
  ExitSBtn = outputs.Exit;
  layout->addLayout(bottom);
  connect(PreviewSBtn, &QPushButton::clicked, this, [this] { PreviewSBtnClick(); });
  connect(PrintSBtn, &QPushButton::clicked, this, [this] { PrintSBtnClick(); });
  connect(RealPrintSBtn, &QPushButton::clicked, this, [this] { RealPrintSBtnClick(); });
  connect(FaxSBtn, &QPushButton::clicked, this, [this] { FaxSBtnClick(); });
  connect(ExitSBtn, &QPushButton::clicked, this, [this] { reject(); });
  PrepareForm(this);
  resize(640, 420);
}

void TPrintBatchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  grids_->LoadForms();
  PrintSBtn->setEnabled(Global.CanPrint);
  FaxSBtn->setEnabled(Global.CanPrint);
  // Printer-font printing needs its dialog installed.
  RealPrintSBtn->setEnabled(Global.CanPrint && HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts);
}

void TPrintBatchForm::Run(Output output) {
  const std::string reference = grids_->FormReference();
  // No form under the cursor means there is nothing to compose.
  if (reference.empty()) return;
  QtTextMeasurer measurer;
  QtComposerGraphics graphics;
  FormPageComposer composer(measurer, graphics);
  composer.SourceFormFolder = Global.WorkMainPath;
  composer.SourceFormTable = "CB20";
  composer.FormRefList = {reference};
  composer.DataFileList = DataFileList;
  // Each data file is read into a numbered folder of its own beside the
  // open file's, which stays as it is.
  if (!DataFileList.empty() && !Global.WorkDataXPath.empty()) composer.SetDataFolder(Global.WorkDataXPath);
  // Without a list the open file is used. Folder and name are joined as they are, so the folder
  // must already end in its separator.
  composer.CurrentDataFilePath =
      DataFileList.empty() ? Global.OpenDataFolder + Global.OpenDataName : DataFileList.front();
  // A preview composes each file when it is shown, not all of them first.
  composer.ComposeOnShow = output == Output::Preview;
  composer.PreviewJob = output == Output::Preview;
  // A failed or empty composition ends the run silently, before any view is made.
  if (!ComposeWithWaitCursor(composer)) return;
  // Declared after the composer it works on, so it is destroyed first.
  TAdjustViewForm view(composer, this);
  if (output == Output::Preview) {
    view.exec();
    return;
  }
  // Printing runs without exec(), so the first page is composed here; if that fails, nothing is
  // sent.
  if (!view.ComposeAndShowFirstPage()) return;
  // A list with a single file also counts as many and takes the data-file route.
  const bool many = !DataFileList.empty();
  switch (output) {
    case Output::RealFont:
      if (many)
        view.RealFontPrintAllDataFiles();
      else
        view.RealFontPrintAllForms();
      break;
    // Print and Fax share this branch, told apart by the flag passed on; Preview has already
    // returned above.
    default:
      if (many)
        view.PrintAllDataFiles(output == Output::Fax);
      else
        view.PrintAllForms(output == Output::Fax);
      break;
  }
}

void TPrintBatchForm::PreviewSBtnClick() { Run(Output::Preview); }

void TPrintBatchForm::PrintSBtnClick() {
  // Tested again because the method can be called without its button, whose disabled state would
  // not stop such a call.
  if (Global.CanPrint) Run(Output::Print);
}

void TPrintBatchForm::RealPrintSBtnClick() {
  if (Global.CanPrint) Run(Output::RealFont);
}

void TPrintBatchForm::FaxSBtnClick() {
  if (Global.CanPrint) Run(Output::Fax);
}

void TPrintBatchForm::keyPressEvent(QKeyEvent* event) {
  // Enter pressed in a grid is consumed there and arrives through Activated; this handles Enter
  // from elsewhere in the dialog.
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

void TPrintBatchForm::done(int result) {
  // QDialog's accept and reject both end in done, so the picked form number is stored and the
  // library folder emptied on either way out.
  grids_->CloseForms();
  QDialog::done(result);
}

void ShowBatchPrintDialog(const std::vector<std::string>& paths) {
  // The parent is the modal window now active, or none, so the dialog stacks above the one that
  // opened it.
  TPrintBatchForm form(QApplication::activeModalWidget());
  // Set before exec(), since Run reads the list; an empty one selects the open file.
  form.DataFileList = paths;
  form.exec();
}

}  // namespace vyr
