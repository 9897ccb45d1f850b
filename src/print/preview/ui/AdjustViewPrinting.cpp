// The adjusting window's printing: the print dialog, ranges and batches of
// forms, printer fonts, and the selected items printed again.
#include "print/preview/ui/AdjustViewForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/printing/render/PictureImages.h"
#include "common/printing/render/PrinterDevice.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/ItemWriters.h"
#include "print/preview/PreviewEditing.h"
#include "print/preview/render/PageDrawing.h"
#include "print/preview/ui/AdjustImageFrm.h"
#include "print/printing/PrintClasses.h"
#include "print/printing/PrintSequence.h"
#include "print/printing/PrinterFontPrinting.h"
#include "print/printing/PrintingHooks.h"
#include "print/printing/render/QtPagePrinter.h"
#include "print/printing/ui/AdvancePrintDialogFrm.h"
#include "print/printing/ui/BreakOffForm.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

// Called during a print run to show the given page and ask for paper. A wait cursor must be in
// force: one is popped so that the question has a normal pointer, and one is pushed back, which
// keeps the cursor stack balanced. The shown form and page stay changed, so the run has to put
// them back afterwards, as PrintBatch does.
bool TAdjustViewForm::PauseAt(int form, int page) {
  ShownFormIndex = form;
  CurrentPage = page;
  ShowPage();
  QApplication::restoreOverrideCursor();
  const bool go = AskForPaper();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  return go;
}

void TAdjustViewForm::PrintWithDialog() {
  // The print run loads its pages from the page folder and not from the screen, so the page being
  // edited is stored first.
  SavePageComponents();
  if (ReprintMode()) {
    ReprintSelectedItems();
    return;
  }
  if (Global.Settings.On("PrintByClass")) {
    TAdvancePrintDialogFrm dialog(this, PageCount, CurrentPage, composer_.ComposeOnShow);
    if (dialog.exec() != QDialog::Accepted) return;
    // The class is a pointer into the dialog's own list, so the dialog must outlive the call. A
    // null pointer, as passed further down, means printing without a class.
    PrintRange(dialog, &dialog.Classes[dialog.ChosenClass()]);
    return;
  }
  TPrintDlgForm dialog(this, PageCount, CurrentPage, composer_.ComposeOnShow,
                       Global.Settings.On("WindowsToWait"));
  dialog.ProposePdfFile(ProposedOutputFile() + ".PDF");
  if (dialog.exec() != QDialog::Accepted) return;
  PrintRange(dialog, nullptr);
}

// Prints the range chosen in either dialog from the shown form and data file. Pages come through
// the loader given to QtPagePrinter. PDF names are taken only if the run ends without an
// exception, while page and cursor are put back either way.
void TAdjustViewForm::PrintRange(const TPrintDlgForm& dialog, const PrintClass* printClass) {
  const int shownPage = CurrentPage;
  std::vector<std::string> pdfFiles;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    QPrinter& printer = ProgramPrinter();
    QtPagePrinter out(printer, [this](int form, int page, ShownPage& shown) {
      return LoadShownPage(composer_.PageFolder(), ShownDataFileIndex, form, page, shown,
                           PreviewPictureLoads);
    });
    WatchPrinter(out);
    WatchInterrupt(out, QStringLiteral("列印中，要中斷請按此扭！"));
    ShownPage first;
    // Page one is read whatever range was chosen, because its AddPrintName and BlankBacks settle
    // the handling of backs for the whole run. BackSide also needs the background box ticked.
    LoadShownPage(composer_.PageFolder(), ShownDataFileIndex, ShownFormIndex, 1, first, PreviewPictureLoads);
    DialogPrint print;
    print.Form = ShownFormIndex;
    print.PageCount = PageCount;
    print.FirstPage = dialog.FirstPage;
    print.LastPage = dialog.LastPage;
    print.Copies = dialog.Copies;
    print.Collate = dialog.Collate;
    print.Pause = dialog.Pause;
    print.Fax = IsFaxPrinter(printer);
    print.BackSide = !first.AddPrintName.empty() && PrintBkgCBox->isChecked();
    print.BlankBacks = first.BlankBacks;
    if (printClass)
      PrintWithPrinterClass(*printClass, print, out);
    else
      PrintDialogRange(print, out);
    pdfFiles = out.PdfFiles();
  } catch (const std::exception& error) {
    // The wait cursor is lifted for the message and then set again, so that the single restore
    // after the block fits both the normal and the failed path.
    QApplication::restoreOverrideCursor();
    ShowMessageBox("列印時發生錯誤 !\r\n\r\n"_b5 + error.what(), mtError, mbOK, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  QApplication::restoreOverrideCursor();
  BreakOff->hide();
  CurrentPage = shownPage;
  ShowPage();
  TellPrintedPdfFiles(pdfFiles);
}

void TAdjustViewForm::TellPrintedPdfFiles(const std::vector<std::string>& files) {
  if (files.empty()) return;
  std::string names;
  for (const std::string& file : files) names += "\r\n" + file;
  ShowMessageBox((files.size() == 1 ? "表單已印到 PDF 檔："_b5
                                    : "表單已印到 "_b5 + std::to_string(files.size()) + " 個 PDF 檔："_b5) +
                     names,
                 mtInformation, mbOK, 0);
}

void TAdjustViewForm::PrintAllForms(bool fax) { PrintBatch(fax, false); }

// Prints a batch as numbered parts, a part being either a form of the shown data file or a data
// file with the shown form. QtPagePrinter is given part numbers, and formOf and fileOf turn them
// back into form and data file in each callback.
void TAdjustViewForm::PrintBatch(bool fax, bool dataFiles) {
  SavePageComponents();
  // Class printing over the data files leaves here, before the system print dialog opens; a fax
  // request does not take this way.
  if (dataFiles && !fax && Global.Settings.On("PrintByClass")) {
    PrintAllDataFilesByClass();
    return;
  }
  QPrinter& printer = ProgramPrinter();
  // The dialog writes the user's choice into the shared program printer. The fax test has to come
  // after it, since a fax printer may just have been picked.
  QPrintDialog setup(&printer, this);
  if (setup.exec() != QDialog::Accepted) return;
  const int shownForm = ShownFormIndex, shownFile = ShownDataFileIndex, shownPage = CurrentPage;
  // A fax job sends every form of one data file, or the shown form of
  // every data file of a list, whichever button asked.
  const bool faxJob = fax || IsFaxPrinter(printer);
  if (faxJob) dataFiles = !composer_.DataFileList.empty();
  // The parts of the batch, each its own job: the forms of the shown data
  // file, or the shown form of every data file.
  const int parts =
      static_cast<int>(dataFiles ? composer_.DataFileList.size() : composer_.FormRefList.size());
  // Both lambdas copy dataFiles, so they must be made after the fax rule has settled it. With
  // three data files and form 2 shown, parts 0, 1 and 2 mean form 2 of files 0, 1 and 2. When
  // forms are printed instead, part 3 is form 3 of the shown file.
  const auto formOf = [=](int part) { return dataFiles ? shownForm : part; };
  const auto fileOf = [=](int part) { return dataFiles ? part : shownFile; };
  std::vector<int> counts;
  for (int part = 0; part < parts; ++part) {
    ShownPage first;
    LoadShownPage(composer_.PageFolder(), fileOf(part), formOf(part), 1, first, PreviewPictureLoads);
    // A part whose first page has no description counts zero pages but keeps its place, so that
    // counts stays indexed by part. A described page that gives a count of 0 is taken as one page.
    counts.push_back(first.HasDescription ? std::max(first.PageCount, 1) : 0);
  }
  std::vector<std::string> pdfFiles;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    QtPagePrinter out(printer, [=, this](int part, int page, ShownPage& shown) {
      return LoadShownPage(composer_.PageFolder(), fileOf(part), formOf(part), page, shown,
                           PreviewPictureLoads);
    });
    WatchPrinter(out);
    // PauseAt sets the form and the page but not the data file, so the data file of the part is
    // set here beforehand.
    out.Pause = [=, this](int part, int page) {
      ShownDataFileIndex = fileOf(part);
      return PauseAt(formOf(part), page);
    };
    out.SetFormPrinted([=, this](int part) {
      ShownDataFileIndex = fileOf(part);
      FormPrinted(formOf(part));
    });
    out.PageOneRendered = [=, this](int part) {
      ShownDataFileIndex = fileOf(part);
      ExportAfterPrintByCode(FormRefAt(formOf(part)));
    };
    WatchInterrupt(out, QStringLiteral("列印中，要中斷請按此扭！"));
    if (faxJob)
      PrintAllPagesAsOneJob(counts, out);
    else
      // Over the data files with a later form shown, the first pauses too.
      PrintForms(counts, Global.Settings.On("WindowsToWait"), false, out, dataFiles && shownForm > 0);
    pdfFiles = out.PdfFiles();
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    ShowMessageBox("列印時發生錯誤 !\r\n\r\n"_b5 + error.what(), mtError, mbOK, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  QApplication::restoreOverrideCursor();
  BreakOff->hide();
  // The callbacks moved these three during the run. They return to the values taken before it,
  // also after a failure, and the page is then shown again.
  ShownFormIndex = shownForm;
  ShownDataFileIndex = shownFile;
  CurrentPage = shownPage;
  ShowPage();
  TellPrintedPdfFiles(pdfFiles);
}

void TAdjustViewForm::RealFontPrintWithDialog() {
  const auto& choose = HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts;
  if (!choose) return;
  SavePageComponents();
  if (ReprintMode()) {
    RealFontReprintSelected();
    return;
  }
  const std::string formRef = ShownFormIndex < static_cast<int>(composer_.FormRefList.size())
                                  ? composer_.FormRefList[ShownFormIndex]
                                  : std::string();
  PrinterFontChoice choice;
  choice.LastPage = PageCount;
  if (!choose(LocalizeWording("設定實體字列表機參數  < "_b5) + formRef + " -- " + page_.FormDesc + " >", 0,
              PageCount, choice))
    return;
  const int shownPage = CurrentPage;
  BreakOff->Interrupted = false;
  PrintPagesInPrinterFonts(choice.Port, choice.Model, choice.Copies, choice.FirstPage, choice.LastPage);
  BreakOff->hide();
  CurrentPage = shownPage;
  ShowPage();
}

void TAdjustViewForm::ReprintSelectedItems() {
  QPrinter& printer = ProgramPrinter();
  QPrintDialog setup(&printer, this);
  if (setup.exec() != QDialog::Accepted) return;
  // Only the selected shown items, moved up so that the first selected text
  // stands at the top when printing at the printer's positions.
  const bool atPrinter = Switch("RepairPrtForPrint");
  // Filtering and shifting work on a copy, so the page on screen keeps its items and positions.
  ShownPage selected = page_;
  int shift = 0;
  if (atPrinter) {
    bool found = false;
    // Keeps the smaller Top of the first visible selected text and the first visible selected
    // picture. With Tops of 300 and 240 the shift is 240, so the text lands at 60 and the picture
    // at 0. The found flag lets the first value in although shift starts at 0.
    const auto lift = [&shift, &found](int top) {
      if (!found || top < shift) shift = top;
      found = true;
    };
    for (const PageText& text : page_.Texts) {
      if (text.Visible && text.Selected) {
        lift(text.Top);
        break;
      }
    }
    for (const PagePicture& picture : page_.Pictures) {
      if (picture.Visible && picture.Selected) {
        lift(picture.Top);
        break;
      }
    }
  }
  std::erase_if(selected.Texts, [](const PageText& text) { return !text.Visible || !text.Selected; });
  std::erase_if(selected.Pictures,
                [](const PagePicture& picture) { return !picture.Visible || !picture.Selected; });
  for (PageText& text : selected.Texts) text.Top -= shift;
  for (PagePicture& picture : selected.Pictures) picture.Top -= shift;
  selected.HasBackground = false;
  try {
    // The loader gives the filtered copy whatever form and page it is asked for. It holds the copy
    // by reference, so the copy has to outlive the printer object.
    QtPagePrinter out(printer, [&selected](int, int, ShownPage& shown) {
      shown = selected;
      return true;
    });
    out.KeepVerticalOffset = atPrinter;
    out.DropChinese = Switch("DelCCharPrint");
    out.ChineseAsBlanks = Switch("CCharTranSpacePrint");
    out.RenderPage(ShownFormIndex, CurrentPage, PageOffsets::WindowsPrinter);
    out.Print(PrintStep::StartJob);
    out.Print(PrintStep::EndJob);
    TellPrintedPdfFiles(out.PdfFiles());
  } catch (const std::exception& error) {
    ShowMessageBox("列印時發生錯誤 !\r\n\r\n"_b5 + error.what(), mtError, mbOK, 0);
  }
}

// Does for printer fonts what ReprintSelectedItems does for the Windows printer. The lines are
// built from page_ itself, and of the user's choice only port and model are used.
void TAdjustViewForm::RealFontReprintSelected() {
  const auto& choose = HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts;
  const std::string formRef = ShownFormIndex < static_cast<int>(composer_.FormRefList.size())
                                  ? composer_.FormRefList[ShownFormIndex]
                                  : std::string();
  PrinterFontChoice choice;
  if (!choose ||
      !choose(LocalizeWording("設定實體字列表機(補印)  < "_b5) + formRef + " -- " + page_.FormDesc + " >", 2,
              PageCount, choice))
    return;
  PrinterFontJob job;
  job.Model = choice.Model;
  job.PageHeightPx = page_.Height;
  job.SleepMs = Global.Settings.Number("PrinterSleepTime");
  job.DropChinese = Switch("DelCCharPrint");
  job.ChineseAsBlanks = Switch("CCharTranSpacePrint");
  const PrinterFontPage lines = BuildPageTextLines(
      page_, Global.Settings.Decimal("RealHAdjust"), Global.Settings.Decimal("RealVAdjust"), true,
      Switch("RepairPrtForPrint"), !Global.Settings.On("NoneNewPageWhenEOF"));
  BreakOff->Interrupted = false;
  BreakOff->SetBreakOffCaption(QtFromBig5(LocalizeWording("實體字補印中，要中斷請按此扭！"_b5)), 20);
  BreakOff->show();
  PrintInPrinterFonts(choice.Port, PrinterFontChunks({lines}, job, false),
                      Global.Settings.On("CheckRealPrinter"), {}, [this] {
                        // A click on the interrupt button waits in the event queue, so events are
                        // processed before the flag is read.
                        QApplication::processEvents();
                        return BreakOff->Interrupted;
                      });
  BreakOff->hide();
}

void TAdjustViewForm::WatchInterrupt(QtPagePrinter& printer, const QString& caption) {
  BreakOff->SetBreakOffCaption(caption, 20);
  // The flag is cleared as each output starts, so that an interruption ends
  // that output only; messages run between sheets so the button answers.
  printer.SetInterrupt(
      [this] {
        QApplication::processEvents();
        return BreakOff->Interrupted;
      },
      [this] {
        BreakOff->Interrupted = false;
        BreakOff->show();
      });
}

// While a PDF copy is being written the exit button is off, so the window cannot be left by it
// half way.
void TAdjustViewForm::SetWritingPdfCopy(bool writing) {
  WritingPdfCopy = writing;
  ExitSBtn->setEnabled(!writing);
}

}  // namespace vyr
