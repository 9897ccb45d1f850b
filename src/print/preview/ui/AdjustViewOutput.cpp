// The preview's outputs to files and by batch lines: exports in the save
// dialog's kinds, the device list of a form line, the batch buttons, one
// PDF of the whole batch, and the steps after an output.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/WorkTableHelpers.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/printing/BatchPrintLists.h"
#include "common/printing/PrintUnits.h"
#include "common/printing/render/PictureImages.h"
#include "common/printing/render/PrinterDevice.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/report/render/FontAliases.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/preview/ComposedPageWalk.h"
#include "print/preview/render/PageDrawing.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/AfterOutput.h"
#include "print/printing/PageExport.h"
#include "print/printing/PrintSequence.h"
#include "print/printing/PrinterFontPrinting.h"
#include "print/printing/PrintingHooks.h"
#include "print/printing/render/PageFiles.h"
#include "print/printing/render/QtPagePrinter.h"
#include "print/printing/ui/AdvancePrintDialogFrm.h"
#include "print/printing/ui/BreakOffForm.h"

namespace vyr {

using namespace literals;

namespace {

// The folder of a Big5 path that exists on disk.
bool FolderExistsOnDisk(const std::string& folder) { return QFileInfo(QtFromBig5(folder)).isDir(); }

// Adapter through which RunDeviceList reaches the preview: each call of the device list is passed
// on to the form, which does the writing or printing. It holds only a reference, so the form must
// outlive it; OutputFormByDeviceList keeps one on its stack for the length of a single run.
class PreviewDeviceOutputs : public DeviceOutputs {
 public:
  explicit PreviewDeviceOutputs(TAdjustViewForm& form) : form_(form) {}
  // A device without a target asks for its file in the save dialog. The dialog's answer is not
  // passed on, so cancelling it skips this device but does not by itself end the list; that takes
  // the flag read by Interrupted().
  void ExportPages(int kind, const std::string& target, int from, int to) override {
    if (target.empty()) {
      form_.ExportPagesWithDialog(kind, from, to);
      return;
    }
    form_.ExportPagesFromDevice(kind, target, from, to);
  }
  void PrintInPrinterFonts(const std::string& port, int from, int to, int model) override {
    // These texts serve the status panel alone. Models 1 and 2 pick their own line and any other
    // number takes the first, so model 5 shows entry 0 while the 5 itself still goes to the
    // printing call unchanged.
    static const char* const printers[] = {" 表單資料至普美印表機中 ......",
                                           " 表單資料至富士通 DL 印表機中 ......",
                                           " 表單資料至 EPSON 印表機中 ......"};
    form_.ShowOutputStatus(" 列印 "_b5 + form_.ShownFormRef() +
                           Utf8ToBig5(printers[model == 1 || model == 2 ? model : 0]));
    form_.PrintPagesInPrinterFonts(port, model, 1, from, to);
  }
  void PrintToNamedPrinter(const std::string& token) override { form_.PrintToNamedPrinter(token); }
  // Outputs run on the window's own thread, so a click on the interrupt window waits in the event
  // queue. Processing events before the flag is read lets that click take effect between two
  // devices.
  bool Interrupted() override {
    QApplication::processEvents();
    return form_.BreakOff->Interrupted;
  }

 private:
  TAdjustViewForm& form_;
};

// Removes a folder of work tables made for one output.
void DropFolder(const std::string& folder) {
  ClearWorkFolder(folder);
  ForceRemoveDir(folder);
}
}  // namespace

// An entry of FormRefList holds the form's reference together with its batch devices. The devices
// split off here are dropped; ShownFormDevices makes the same split and keeps them instead. A
// position past the end gives an empty reference, and the index is expected not to be negative.
std::string TAdjustViewForm::ShownFormRef() const {
  if (ShownFormIndex >= static_cast<int>(composer_.FormRefList.size())) return {};
  std::vector<std::string> devices;
  return SplitBatchEntry(composer_.FormRefList[ShownFormIndex], devices, true);
}

std::vector<std::string> TAdjustViewForm::ShownFormDevices() const {
  std::vector<std::string> devices;
  if (ShownFormIndex < static_cast<int>(composer_.FormRefList.size()))
    SplitBatchEntry(composer_.FormRefList[ShownFormIndex], devices, false);
  return devices;
}

// This is the composer's own list, not a copy: clearing it starts a new output, and the writers
// append to it. Callers note its size before an export and take the entries beyond it as the files
// just written.
std::vector<std::string>& TAdjustViewForm::OutputFiles() { return composer_.OutputFileList; }

// The data file is the shown one, so a caller that wants pages of another must set
// ShownDataFileIndex first. The batch exports to one Word or PDF file choose their data files
// themselves and do not go through here.
bool TAdjustViewForm::LoadOutputPage(int form, int page, ShownPage& shown) const {
  return LoadShownPage(composer_.PageFolder(), ShownDataFileIndex, form, page, shown, PreviewPictureLoads);
}

// The check box and the menu switches are read afresh at each call. WriteAutoPdfCopy relies on
// this when it changes the background box for the length of one export.
PageDrawOptions TAdjustViewForm::FileDrawOptions() const {
  PageDrawOptions options;
  options.Printing = true;
  options.PrintBackground = PrintBkgCBox->isChecked();
  options.DropChinese = Switch("DelCCharPrint");
  options.ChineseAsBlanks = Switch("CCharTranSpacePrint");
  return options;
}

// An empty text brings back the window's standing StatusText. The events processed here repaint
// the panel and deliver clicks in the middle of an export loop, so other commands of the window
// can run before this returns; exports that call it must not count on the window staying
// untouched.
void TAdjustViewForm::ShowOutputStatus(const std::string& text) {
  StatusPanels[4]->setText(QtFromBig5(text.empty() ? StatusText : LocalizeWording(text)));
  QApplication::processEvents();
}

// The folder is the one used for the last export, else the data file's, else the user's files
// folder. The name comes from the PreviewFileSpec pattern when there is one, else from the data
// file.
std::string TAdjustViewForm::ProposedOutputFile() const {
  std::string folder = Global.Settings.Text("AdjviewExportPath");
  if (folder.empty()) folder = FolderOfPath(composer_.CurrentDataFilePath);
  if (folder.empty()) folder = UserFilesFolder();
  std::string proposal;
  const std::string spec = Global.Settings.Text("PreviewFileSpec");
  if (!spec.empty()) {
    // BuildExportFileName takes the form's name from this global, so it is set just before the
    // call and cleared right after, or a later proposal would carry this form's name. A reference
    // like "A.B" goes in as "A-B", which leaves no dot of its own for RemoveFileExt to cut at.
    Global.ExportFormName = Big5ReplaceAll(ShownFormRef(), ".", "-");
    proposal = RemoveFileExt(BuildExportFileName(1, FolderOfPath(spec), NameOfPath(spec), "1", "", true, 0));
    Global.ExportFormName.clear();
  } else {
    proposal = RemoveFileExt(NameOfPath(composer_.CurrentDataFilePath));
  }
  return (folder.empty() || folder.back() == '/' ? folder : folder + "/") + proposal;
}

// The answer says whether the dialog was cancelled, not whether the writing worked: a failed
// export is reported by its writer and still gives true. A toPage of 0 stands for the last page of
// the form.
bool TAdjustViewForm::ExportPagesWithDialog(int kind, int fromPage, int toPage) {
  if (toPage == 0) toPage = PageCount;
  // Without the export right nothing is written, and the caller gets the same answer as for a
  // finished dialog, so it does not take this for a cancel.
  if (!OutTextSBtn->isEnabled()) return true;
  std::string fileName = ProposedOutputFile();
  const bool breakOffShown = BreakOff->isVisible();
  // The interrupt window is taken away while the save dialog is open. A cancel puts it back only
  // if it was showing before; after an export it ends up hidden either way.
  BreakOff->hide();
  int chosenKind = kind;
  // With no AskExportFile assigned the call behaves like a cancelled dialog.
  const bool chosen = AskExportFile ? AskExportFile(fileName, chosenKind) : false;
  if (!chosen) {
    if (breakOffShown) BreakOff->show();
    return false;
  }
  const int shownPage = CurrentPage;
  BreakOff->show();
  const std::string chosenFolder = FolderOfPath(fileName);
  // The folder is kept twice: the settings in memory feed the next proposal in this session, the
  // INI entry keeps it for later ones. Both have to change together.
  Global.Settings.Texts["AdjviewExportPath"] = chosenFolder;
  WriteSystemINI("System", "AdjviewExportPath", chosenFolder);
  // The list may already hold files of earlier devices in the same run. With 4 entries before and
  // 3 pictures written, the message below names entries 4 to 6 and leaves the first four out. This
  // depends on the writers only appending.
  const std::size_t writtenBefore = OutputFiles().size();
  const bool written = ExportPagesByKind(fileName, chosenKind, fromPage, toPage);
  BreakOff->hide();
  CurrentPage = shownPage;
  ShowOutputStatus({});
  ShowPage();
  if (written)
    TellWrittenFiles(
        {OutputFiles().begin() + static_cast<std::ptrdiff_t>(writtenBefore), OutputFiles().end()});
  return true;
}

void TAdjustViewForm::TellWrittenFiles(const std::vector<std::string>& written) {
  if (written.empty()) return;
  if (written.size() == 1) {
    ShowMessageBox("資料已輸出到檔案：\r\n"_b5 + written.front(), mtInformation, mbOK, 0);
    return;
  }
  // Pictures go one file a page, named by the page.
  constexpr std::size_t kListed = 10;
  std::string names;
  for (std::size_t i = 0; i < written.size() && i < kListed; ++i) names += "\r\n" + written[i];
  // The message stays at a readable height: for 12 pictures it gives the count 12, ten names and
  // then the dotted line; for exactly 10 the dotted line is left out.
  if (written.size() > kListed) names += "\r\n......";
  ShowMessageBox("圖檔每頁存成一個檔案，共 "_b5 + std::to_string(written.size()) + " 個：\r\n"_b5 + names,
                 mtInformation, mbOK, 0);
}

// Exports the whole shown form without asking. The folder of the given name becomes the remembered
// export folder, just as if it had been chosen in the dialog.
bool TAdjustViewForm::ExportPagesToFile(const std::string& fileName, int kind) {
  const std::string name = WithOutputKindExtension(fileName, kind);
  BreakOff->show();
  const std::string folder = FolderOfPath(name);
  Global.Settings.Texts["AdjviewExportPath"] = folder;
  WriteSystemINI("System", "AdjviewExportPath", folder);
  const std::size_t before = OutputFiles().size();
  const bool written = ExportPagesByKind(name, kind, 1, PageCount);
  BreakOff->hide();
  // Pictures go one file a page: the user learns the names that are not
  // the one given.
  const std::vector<std::string> files(OutputFiles().begin() + static_cast<std::ptrdiff_t>(before),
                                       OutputFiles().end());
  // The comparison is with the name as the caller gave it, before an extension was added. One
  // picture written under exactly that name is not announced; several pictures, or one whose name
  // differs, are.
  if (written && (kind == kOutputJpg || kind == kOutputTif) && files != std::vector<std::string>{fileName})
    TellWrittenFiles(files);
  return written;
}

// Common entry of the single-form exports. Kinds 2 to 7 go to the Word and Excel writer, which
// sets its own interrupt caption, then PDF and pictures are picked out, and whatever kind is left
// is written as text. A new kind therefore needs its own branch here, or it comes out as a text
// file.
bool TAdjustViewForm::ExportPagesByKind(const std::string& fileName, int kind, int fromPage, int toPage) {
  // The shown form becomes a single part: form, data file, first page, last page and the form's
  // full page count, in that order.
  if (kind >= 2 && kind <= 7)
    return ExportPartsToOffice(kind, fileName,
                               {{ShownFormIndex, ShownDataFileIndex, fromPage, toPage, PageCount}});
  if (kind == kOutputPdf) {
    BreakOff->SetBreakOffCaption(QStringLiteral("匯出PDF檔中，要中斷請按此扭！"), 20);
    return ExportPagesToPdf(fileName, fromPage, toPage);
  }
  if (kind == kOutputJpg || kind == kOutputTif) {
    BreakOff->SetBreakOffCaption(kind == kOutputTif ? QStringLiteral("匯出TIF圖檔中，要中斷請按此扭！")
                                                    : QStringLiteral("匯出JPG圖檔中，要中斷請按此扭！"),
                                 20);
    return ExportPagesAsImages(fileName, kind, fromPage, toPage);
  }
  return ExportPagesAsText(fileName, fromPage, toPage);
}

// Fills one job with everything the installed writer needs, callbacks included, and runs it to the
// end before returning. False covers a missing writer, a cancelled Word dialog, a data file that
// could not be read again and a failure of the writer itself; only success adds to the output
// files.
bool TAdjustViewForm::ExportPartsToOffice(int kind, const std::string& fileName,
                                          const std::vector<OfficeExportJob::Part>& parts) {
  const auto& office = HooksOf<PrintingHooks>().Installed().ExportPagesToOffice;
  if (!office) {
    ShowMessageBox(LocalizeWording("這種格式的轉出尚未安裝，無法轉出。"_b5), mtWarning, mbOK, 0);
    return false;
  }
  OfficeExportJob job;
  job.Kind = kind;
  job.FileName = fileName;
  // Kinds above 5 are workbooks and skip this dialog. For the Word kinds the answer replaces the
  // job's file name, so fileName is no more than the proposal from here on.
  if (kind >= kOutputWordLines && kind <= 5 && Global.Settings.On("WordSaveAsDialog")) {
    // The Word file is saved through a save dialog of its own, the name
    // filled in; cancelling it saves nothing.
    SaveDialogRequest request;
    request.Title = "另存新檔"_b5;
    request.Filter = LocalizeWording("Word 檔案(*.DOCX)|*.DOCX;*.DOC"_b5);
    request.InitialFolder = FolderOfPath(fileName);
    request.FileName = NameOfPath(fileName);
    const bool shown = BreakOff->isVisible();
    BreakOff->hide();
    job.FileName = ShowSaveDialog(request);
    if (shown) BreakOff->show();
    if (job.FileName.empty()) return false;
  }
  job.Parts = parts;
  // Each part names its own form and data file, and the page is looked up by those instead of the
  // window's current indexes. That lets one job run through several data files while the window
  // stays where it is.
  job.LoadPage = [this](const OfficeExportJob::Part& part, int page, ShownPage& shown) {
    return LoadShownPage(composer_.PageFolder(), part.DataFile, part.Form, page, shown, PreviewPictureLoads);
  };
  job.Measure = CellMeasure();
  job.DropChinese = Switch("DelCCharPrint");
  job.ChineseAsBlanks = Switch("CCharTranSpacePrint");
  job.FormRef = ShownFormRef();
  job.SourceFormFolder = composer_.SourceFormFolder;
  job.SourceFormTable = composer_.SourceFormTable;
  job.WorkFolder = composer_.WorkFolder();
  // A workbook is filled from the data file itself. Outside the editors'
  // folder the composer's tables may be gone (a batch of data files is
  // composed in numbered folders removed afterwards), so the shown file is
  // read again, into a folder of its own: the composer's folder keeps the
  // preview's pages.
  std::string reread;
  if (kind >= kOutputExcel && !parts.empty() &&
      AddPathBackslash(composer_.WorkFolder()) != AddPathBackslash(Global.WorkDataPath)) {
    const std::vector<std::string> files = composer_.DataFileLines();
    const int index = parts.front().DataFile;
    // The first part decides which data file is read again. An index outside the list falls back
    // on the current data file, as happens with index 0 when the composer gives no data file
    // lines.
    const std::string dataFile =
        index >= 0 && index < static_cast<int>(files.size()) ? files[index] : composer_.CurrentDataFilePath;
    // The trailing delimiter is taken off so that the new folder lies beside the composer's and
    // not inside it: a work folder "W/2/" gives "W/2XLS/". Dropping it later leaves the composer's
    // own folder alone.
    std::string base = composer_.WorkFolder();
    if (!base.empty() && base.back() == kPathDelim) base.pop_back();
    reread = base + "XLS" + kPathDelim;
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(reread), error);
    if (!LoadDBDToWorkFolder(dataFile, reread)) {
      // A failed load may leave some tables behind, so the folder goes here too and not only after
      // the writer has run.
      DropFolder(reread);
      return false;
    }
    job.WorkFolder = reread;
  }
  job.PageFolder = composer_.PageFolder();
  job.ResamplePicture = ResampleImageToDPI;
  // The writer's progress text and its question whether to stop share one call. ShowOutputStatus
  // processes events first, so a click on the interrupt window is already in the flag that is
  // returned; true means interrupted.
  job.Status = [this](const std::string& text) {
    ShowOutputStatus(text);
    return BreakOff->Interrupted;
  };
  // A narrow screen has a narrower status panel.
  const QScreen* screen = this->screen();
  // A window without a known screen is treated as wide and gets 80; a screen of 1024 pixels or
  // more gets 80 as well, one of 800 gets 52.
  job.ProgressWidth = !screen || screen->geometry().width() >= 1024 ? 80 : 52;
  BreakOff->SetBreakOffCaption(kind >= kOutputExcel ? QStringLiteral("匯出 Excel 檔中，要中斷請按此扭！")
                                                    : QStringLiteral("匯出WORD檔中，要中斷請按此扭！"),
                               20);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = office(job);
  QApplication::restoreOverrideCursor();
  // The folder may go only after the writer has returned, because job.WorkFolder points to it
  // during the run.
  if (!reread.empty()) DropFolder(reread);
  // The writer can report that it saved under another name; that name then joins the list, so the
  // mail step looks for the file that is really there.
  if (written) OutputFiles().push_back(job.WrittenFile.empty() ? job.FileName : job.WrittenFile);
  return written;
}

// The returned function carries the resolution by value and does not refer to the form, so it can
// be stored in a job. Fractions are cut off, not rounded: a "W" 9.8 pixels wide counts as 9.
FontCellMeasure TAdjustViewForm::CellMeasure() const {
  const int dpi = ScreenPixelsPerInch();
  return [dpi](const FontSpec& font, int& width, int& height) {
    const QFontMetricsF metrics(ReportQFont(font, 1, dpi));
    width = static_cast<int>(metrics.horizontalAdvance(QStringLiteral("W")));
    height = static_cast<int>(metrics.height());
  };
}

// The incoming kind chooses the dialog: PDF and Word have their own, other kinds go through
// AskExportFile. On a cancel nothing is remembered, but fileName may have been changed already, so
// callers must not use it after false.
bool TAdjustViewForm::AskBatchExportFile(std::string& fileName, int& kind) {
  std::string folder = Global.Settings.Text("AdjviewExportPath");
  if (folder.empty()) folder = FolderOfPath(composer_.CurrentDataFilePath);
  if (folder.empty()) folder = UserFilesFolder();
  const std::string spec = Global.Settings.Text("PreviewFileSpec");
  // Unlike ProposedOutputFile, this sets no form name in Global.ExportFormName beforehand, so the
  // proposal is not named after the shown form.
  const std::string proposal =
      spec.empty()
          ? RemoveFileExt(NameOfPath(composer_.CurrentDataFilePath))
          : RemoveFileExt(BuildExportFileName(1, FolderOfPath(spec), NameOfPath(spec), "1", "", true, 0));
  fileName = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + proposal;
  if (kind == kOutputPdf) {
    // The whole batch as one PDF file: the dialog offers that kind alone.
    SaveDialogRequest request;
    request.Title = "輸出資料"_b5;
    request.Filter = LocalizeWording("PDF 檔案(*.PDF) |*.PDF"_b5);
    request.InitialFolder = FolderOfPath(fileName);
    request.FileName = NameOfPath(fileName);
    fileName = ShowSaveDialog(request);
    if (fileName.empty()) return false;
  } else if (kind >= kOutputWordLines && kind <= 5) {
    // The batch's one Word file: the dialog offers the four Word kinds.
    SaveDialogRequest request;
    request.Title = "輸出資料"_b5;
    request.Filter = LocalizeWording(WordKindFilter());
    request.InitialFolder = FolderOfPath(fileName);
    request.FileName = NameOfPath(fileName);
    const SaveDialogAnswer answer = ShowTypedSaveDialog(request);
    if (answer.Path.empty()) return false;
    fileName = answer.Path;
    // The filter index counts from 1 and the Word kinds from 2: entry 1 gives kind 2, entry 4
    // gives kind 5. The clamp keeps an index outside the list in that range, so 0 also gives kind
    // 2.
    kind = std::clamp(answer.FilterIndex, 1, 4) + 1;
  } else if (!AskExportFile || !AskExportFile(fileName, kind)) {
    return false;
  }
  const std::string chosenFolder = FolderOfPath(fileName);
  Global.Settings.Texts["AdjviewExportPath"] = chosenFolder;
  WriteSystemINI("System", "AdjviewExportPath", chosenFolder);
  return true;
}

void TAdjustViewForm::ExportBatchToOneWordWithDialog() {
  std::string fileName;
  // This start value only leads AskBatchExportFile into its Word branch; the entry chosen in the
  // dialog decides the kind that is written.
  int kind = kOutputWordLines;
  if (!AskBatchExportFile(fileName, kind)) return;
  ExportBatchToOneWord(fileName, kind);
}

// Builds one part per form or data file, in batch order, and leaves the writing to
// ExportPartsToOffice. The window's shown form and page are not changed on the way.
bool TAdjustViewForm::ExportBatchToOneWord(const std::string& fileName, int kind) {
  // One data file: every form's pages; several: the shown form of each.
  const bool manyFiles = !composer_.DataFileList.empty();
  const int files = manyFiles ? static_cast<int>(composer_.DataFileList.size()) : 1;
  // With a list of data files the inner loop runs once, for the shown form. Three data files and
  // four forms give three parts, not twelve.
  const int forms = manyFiles ? 1 : static_cast<int>(composer_.FormRefList.size());
  std::vector<OfficeExportJob::Part> parts;
  for (int file = 0; file < files; ++file)
    for (int form = 0; form < forms; ++form) {
      const int formIndex = manyFiles ? ShownFormIndex : form;
      ShownPage first;
      // The first page is loaded just to learn the length of the part. A form or data file whose
      // first page does not load is left out, and the batch goes on with the next.
      if (!LoadShownPage(composer_.PageFolder(), file, formIndex, 1, first, PreviewPictureLoads)) continue;
      // The page count is used only when the page carries a description. With one that says 5 the
      // part runs from 1 to 5; without one, or with a count of 0, it is a single page.
      const int pages = first.HasDescription ? std::max(first.PageCount, 1) : 1;
      parts.push_back({formIndex, file, 1, pages, pages});
    }
  BreakOff->show();
  const bool written = ExportPartsToOffice(kind, fileName, parts);
  ShowOutputStatus(written ? " 轉換 WORD 檔完成 ..."_b5 : " 轉換 WORD 檔發生錯誤"_b5);
  BreakOff->hide();
  return written;
}

// All pages are gathered as lines in memory and saved together as one file at the end. A page that
// does not load adds no lines and does not stop the export.
bool TAdjustViewForm::ExportPagesAsText(const std::string& fileName, int fromPage, int toPage) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<std::string> lines;
  TextExportOptions options;
  options.DropChinese = Switch("DelCCharPrint");
  options.ChineseAsBlanks = Switch("CCharTranSpacePrint");
  const FontCellMeasure measure = CellMeasure();
  for (int page = fromPage; page <= toPage; ++page) {
    ShownPage shown;
    if (!LoadOutputPage(ShownFormIndex, page, shown)) continue;
    // The width of a character is measured once, with the form's font on the first page asked for,
    // and serves the later pages too. A page without a usable font size is measured at 12.
    if (page == fromPage) {
      FontSpec formFont;
      formFont.Name = shown.FontName;
      formFont.Size = shown.FontSize > 0 ? shown.FontSize : 12;
      int height = 0;
      measure(formFont, options.DefaultCharWidth, height);
    }
    ShowOutputStatus(" 轉換第 "_b5 + std::to_string(page) + " 頁文字檔資料中 ......"_b5);
    AppendPageAsText(shown, measure, options, lines);
  }
  ShowOutputStatus(" 轉換文字檔完成，資料存檔中 ..."_b5);
  const std::string name = TextExportFileName(fileName);
  // The wait cursor ends before saving, because SaveStringsWithPrompt may put a question to the
  // user.
  QApplication::restoreOverrideCursor();
  if (!SaveStringsWithPrompt(lines, name)) return false;
  OutputFiles().push_back(name);
  return true;
}

// One file per page. A file that cannot be written does not stop the others: the failed names are
// collected and told in one message, and the pictures that did succeed stay in the output files
// although the answer is then false.
bool TAdjustViewForm::ExportPagesAsImages(const std::string& fileName, int kind, int fromPage, int toPage) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const PageDrawOptions options = FileDrawOptions();
  std::vector<std::string> failed;
  for (int page = fromPage; page <= toPage; ++page) {
    ShowOutputStatus(" 轉換第 "_b5 + std::to_string(page) + " 頁圖檔資料中 ......"_b5);
    ShownPage shown;
    if (!LoadOutputPage(ShownFormIndex, page, shown)) continue;
    const std::string name = PageImageFileName(fileName, page, kind);
    if (WritePageImage(name, shown, kind, options))
      OutputFiles().push_back(name);
    else
      failed.push_back(name);
  }
  // The cursor goes back before the error message, so the user does not answer it under a wait
  // cursor.
  QApplication::restoreOverrideCursor();
  if (!failed.empty()) {
    ShowOutputStatus(" 轉換圖檔發生錯誤"_b5);
    std::string names;
    for (const std::string& name : failed) names += "\r\n" + name;
    ShowMessageBox("無法寫入圖檔："_b5 + names, mtError, mbOK, 0);
    return false;
  }
  ShowOutputStatus(" 轉換圖檔完成 ..."_b5);
  return true;
}

// The PDF writer asks for its pages through the function passed to it, so they are loaded while
// the file is being written. They belong to the form at ShownFormIndex, which WriteAutoPdfCopy
// sets for the call. The file joins the output files only when the writer reports success.
bool TAdjustViewForm::ExportPagesToPdf(const std::string& fileName, int fromPage, int toPage) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int page = fromPage;
  std::string error;
  const bool written = WritePagesToPdf(
      fileName,
      [&](ShownPage& shown) {
        for (; page <= toPage; ++page) {
          ShowOutputStatus(" 轉換第 "_b5 + std::to_string(page) + " 頁 PDF 檔資料中 ......"_b5);
          if (LoadOutputPage(ShownFormIndex, page++, shown)) return true;
        }
        return false;
      },
      FileDrawOptions(), error);
  QApplication::restoreOverrideCursor();
  if (!written) {
    ShowMessageBox("轉換 PDF 檔發生錯誤 !\r\n\r\n"_b5 + error, mtError, mbOK, 0);
    ShowOutputStatus(" 轉換 PDF 檔發生錯誤"_b5);
    return false;
  }
  OutputFiles().push_back(fileName);
  ShowOutputStatus(" 轉換 PDF 檔完成 ..."_b5);
  return true;
}

// The naming rules sit in MakeBatchOutputFileName, which gets two helpers: one that tells whether
// a name is already taken on disk, and one that fills in a name pattern. The extension is passed
// with its dot.
std::string TAdjustViewForm::BatchFileName(const std::string& target, const std::string& extension) const {
  const std::string formName = Big5ReplaceAll(ShownFormRef(), ".", "-");
  return MakeBatchOutputFileName(
      target, extension, Global.WorkFileSlots[Global.CurrentSlot].Customer, UserFilesFolder(),
      [](const std::string& name) { return LocalFileExists(name); },
      [&formName](const std::string& pattern) {
        // The form name is lent to the global for this one call and cleared again, as in
        // ProposedOutputFile, so that other names built later do not pick it up.
        Global.ExportFormName = formName;
        const std::string name =
            BuildExportFileName(1, FolderOfPath(pattern), NameOfPath(pattern), "1", "", false, 0);
        Global.ExportFormName.clear();
        return name;
      });
}

// Does the status text, the interrupt window and the file name for one file device, then hands
// over to ExportPagesByKind. The Excel and Word branches leave the caption to ExportPartsToOffice;
// the other kinds set theirs here.
void TAdjustViewForm::ExportPagesFromDevice(int kind, const std::string& target, int from, int to) {
  static const char* const captions[] = {"匯出文字檔中，要中斷請按此扭！", "匯出PDF檔中，要中斷請按此扭！",
                                         "匯出JPG圖檔中，要中斷請按此扭！",
                                         "匯出TIF圖檔中，要中斷請按此扭！"};
  const std::string formRef = ShownFormRef();
  std::string file;
  if (kind == kOutputExcel || kind == kOutputExcelFirstLines) {
    ShowOutputStatus(" 轉換 "_b5 + formRef + " 表單資料至 EXCEL 中 ......"_b5);
    // ExcelTarget lives on across the devices of a run, which lets it answer with knowledge of
    // earlier targets; BatchFileName is handed over as the way to make a name.
    // OutputFormByDeviceList, when run by the button, and RunBatchButton clear it, so one run's
    // names do not reach into the next.
    file = ExcelTarget.FileFor(target, [&] { return BatchFileName(target, ".XLSX"); });
    // Word and Excel files are exports: they need the user's export right.
    if (!OutTextSBtn->isEnabled()) return;
  } else if (kind >= 2 && kind <= 5) {
    ShowOutputStatus(" 轉換 "_b5 + formRef + " 表單資料至 MSWORD 中 ......"_b5);
    if (!OutTextSBtn->isEnabled()) return;
    file = BatchFileName(target, "." + OutputKindExtension(kind));
  } else {
    // Kinds other than PDF, JPG and TIF take index 0, the text wording. The same index serves
    // captions and statuses, so both tables must keep the same order.
    const int index = kind == kOutputPdf ? 1 : kind == kOutputJpg ? 2 : kind == kOutputTif ? 3 : 0;
    static const char* const statuses[] = {" 表單資料為文字檔中 ......", " 表單資料為 PDF 檔中 ......",
                                           " 表單資料為JPG圖檔中 ......", " 表單資料為TIF圖檔中 ......"};
    BreakOff->SetBreakOffCaption(QString::fromUtf8(captions[index]), 20);
    BreakOff->show();
    ShowOutputStatus(" 轉換 "_b5 + formRef + Utf8ToBig5(statuses[index]));
    file = BatchFileName(target, "." + OutputKindExtension(kind));
  }
  // A device may ask for more pages than the form has: pages 2 to 9 of a form with three become 2
  // to 3.
  ExportPagesByKind(file, kind, from, std::min(to, PageCount));
}

// Collects the text lines of the pages first and only then talks to the port. The interrupt window
// is left showing at the end; the callers hide it once their whole run is over.
void TAdjustViewForm::PrintPagesInPrinterFonts(const std::string& port, int model, int copies, int from,
                                               int to) {
  PrinterFontJob job;
  job.Model = model;
  job.Copies = copies;
  job.NoneNewPageWhenEOF = Global.Settings.On("NoneNewPageWhenEOF");
  job.SleepMs = Global.Settings.Number("PrinterSleepTime");
  job.DropChinese = Switch("DelCCharPrint");
  job.ChineseAsBlanks = Switch("CCharTranSpacePrint");
  std::vector<PrinterFontPage> pages;
  // The range is cut to pages that exist: 0 to 99 on a form of three pages runs from 1 to 3.
  for (int page = std::max(from, 1); page <= std::min(to, PageCount); ++page) {
    ShownPage shown;
    if (!LoadShownPage(composer_.PageFolder(), ShownDataFileIndex, ShownFormIndex, page, shown, {})) continue;
    // The height of the first page that loads is used for the whole job.
    if (pages.empty()) job.PageHeightPx = shown.Height;
    pages.push_back(BuildPageTextLines(shown, Global.Settings.Decimal("RealHAdjust"),
                                       Global.Settings.Decimal("RealVAdjust"), false, false));
  }
  // When no page could be loaded, nothing is sent, no window opens and the export by code does not
  // run either.
  if (pages.empty()) return;
  BreakOff->SetBreakOffCaption(QStringLiteral("實體字列印中，要中斷請按此扭！"), 20);
  BreakOff->show();
  ExportAfterPrintByCode(ShownFormRef());
  if (!ReprintMode() && CurrentPage != std::max(from, 1)) {
    CurrentPage = std::max(from, 1);
    ShowPage();
  }
  // The printing asks back through two functions: one for paper, one for whether to stop. The
  // second processes events first, since otherwise the click on the interrupt window would not
  // arrive while the port is being fed.
  PrintInPrinterFonts(
      port, PrinterFontChunks(pages, job, Global.Settings.On("ToWait")),
      Global.Settings.On("CheckRealPrinter"), [this] { return PaperReady(); },
      [this] {
        QApplication::processEvents();
        return BreakOff->Interrupted;
      });
}

// A Cancel is also recorded as an interruption. That way the loops around the printing, which look
// at that flag, stop as well instead of going on with the next form; the interrupt window then
// stays hidden.
bool TAdjustViewForm::PaperReady() {
  // The interrupt window steps aside while the question is asked.
  BreakOff->hide();
  const bool go = AskForPaper();
  if (go)
    BreakOff->show();
  else
    BreakOff->Interrupted = true;
  return go;
}

// Connects a page printer to this window. The background and Chinese switches are copied now, so
// ticking them later does not affect a job already set up. The callbacks refer to the form, which
// must therefore outlive the printer.
void TAdjustViewForm::WatchPrinter(QtPagePrinter& printer) {
  printer.PrintBackground = PrintBkgCBox->isChecked();
  printer.DropChinese = Switch("DelCCharPrint");
  printer.ChineseAsBlanks = Switch("CCharTranSpacePrint");
  printer.Pause = [this](int form, int page) { return PauseAt(form, page); };
  printer.SetFormPrinted([this](int form) { FormPrinted(form); });
  // The export by code runs as a form's first page is drawn.
  printer.PageOneRendered = [this](int form) { ExportAfterPrintByCode(FormRefAt(form)); };
}

// Positions outside the list on either side give an empty reference, which FormPrinted takes as a
// sign to run no after-print steps.
std::string TAdjustViewForm::FormRefAt(int form) const {
  if (form < 0 || form >= static_cast<int>(composer_.FormRefList.size())) return {};
  std::vector<std::string> devices;
  return SplitBatchEntry(composer_.FormRefList[form], devices, true);
}

void TAdjustViewForm::FormPrinted(int form) {
  const std::string formRef = FormRefAt(form);
  if (!formRef.empty()) RunAfterPrintHooks(formRef);
}

void TAdjustViewForm::PrintAllDataFiles(bool fax) { PrintBatch(fax, true); }

// The dialog is answered once and its range and class serve every data file. Each file is made the
// shown one in turn, and the form and page first shown are brought back at the end, also after a
// break.
void TAdjustViewForm::PrintAllDataFilesByClass() {
  TAdvancePrintDialogFrm dialog(this, PageCount, CurrentPage, composer_.ComposeOnShow);
  if (dialog.exec() != QDialog::Accepted) return;
  const bool wait = Global.Settings.On("WindowsToWait");
  const int form = ShownFormIndex, shownFile = ShownDataFileIndex, shownPage = CurrentPage;
  for (int file = 0; file < static_cast<int>(composer_.DataFileList.size()); ++file) {
    ShownDataFileIndex = file;
    // The wait is left out only for the very first part of a batch, form 0 of data file 0. With
    // form 2 shown, the window asks for paper before the first data file too.
    if (wait && (form > 0 || file > 0)) {
      if (!PauseAt(form, 1)) break;
      QApplication::restoreOverrideCursor();
    } else {
      CurrentPage = 1;
      ShowPage();
    }
    PrintRange(dialog, &dialog.Classes[dialog.ChosenClass()]);
    if (BreakOff->Interrupted) break;
  }
  ShownDataFileIndex = shownFile;
  CurrentPage = shownPage;
  ShowPage();
}

void TAdjustViewForm::RealFontPrintAllDataFiles() { RealFontPrintBatch(true); }

void TAdjustViewForm::PrintToNamedPrinter(const std::string& token) {
  const OutputDevice device = ReadOutputDevice(token, PageCount);
  // A device that starts behind the last page has nothing to print, so a range from page 4 on a
  // form of three pages ends here without a message.
  if (PageCount < device.FirstPage) return;
  const std::string name = device.PrinterName;
  BreakOff->SetBreakOffCaption(QtFromBig5(PrinterInterruptCaption(name)), 14);
  BreakOff->show();
  QString found;
  // Only the installed printer's name is turned to capitals, so the name from the token has to be
  // in capitals already to match. Should several printers match, the last one found is used.
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
    if (Big5UpperCase(Big5FromQt(info.printerName())) == name) found = info.printerName();
  if (found.isEmpty()) {
    ShowMessageBox(name + " 印表機不存在！"_b5, mtInformation, mbOK, 0);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The named printer takes the job even while the jobs go to a PDF file.
  const PrinterChoice remembered = CurrentPrinterChoice(ProgramPrinter());
  ChoosePrinter({found, {}});
  QPrinter& printer = ProgramPrinter();
  const std::string formRef = ShownFormRef();
  ShowOutputStatus(" 列印 "_b5 + formRef + " 表單資料至 "_b5 + name + " Window 印表機中 ......"_b5);
  try {
    // The page printer lives inside the try block, so it is gone before the former printer is
    // chosen again. It loads its pages through LoadOutputPage, from the shown data file.
    QtPagePrinter out(
        printer, [this](int form, int page, ShownPage& shown) { return LoadOutputPage(form, page, shown); });
    WatchPrinter(out);
    DialogPrint print;
    print.Form = ShownFormIndex;
    print.PageCount = PageCount;
    print.FirstPage = device.FirstPage;
    print.LastPage = std::min(device.LastPage, PageCount);
    print.Copies = device.Copies;
    print.Pause = Global.Settings.On("WindowsToWait");
    print.Fax = IsFaxPrinter(printer);
    PrintDialogRange(print, out);
  } catch (const std::exception& error) {
    ShowMessageBox("列印時發生錯誤 !\r\n\r\n"_b5 + error.what(), mtError, mbOK, 0);
  }
  ChoosePrinter(remembered);
  QApplication::restoreOverrideCursor();
}

// Runs the devices of the shown form's batch line one after another through PreviewDeviceOutputs.
// True means the run was interrupted, which ExportAllForms uses to end its loop.
bool TAdjustViewForm::OutputFormByDeviceList(bool byButton) {
  // A line run by the button is an output of its own; a line of a batch
  // keeps the batch's interruption.
  if (byButton) {
    OutputFiles().clear();
    ExcelTarget.Clear();
    BreakOff->Interrupted = false;
  }
  // The outputs load their pages from the page folder, not from the window, so edits to the shown
  // page must be written back before the first device runs.
  SavePageComponents();
  BreakOff->show();
  const int shownPage = CurrentPage;
  QPrinter& printer = ProgramPrinter();
  PreviewDeviceOutputs outputs(*this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool interrupted =
      RunDeviceList(ShownFormDevices(), PageCount, Big5FromQt(printer.printerName()), outputs);
  QApplication::restoreOverrideCursor();
  BreakOff->hide();
  // A device can move the window to another page, as printer-font printing does, so the page is
  // put back before it is drawn again.
  CurrentPage = shownPage;
  ShowPage();
  ShowOutputStatus({});
  // In a batch, mailing is left to RunBatchButton, which offers the files of all lines together at
  // the end.
  if (byButton) MailOutputFiles();
  return interrupted;
}

// Goes through the forms by making each the shown one and running its device list. The
// interruption is reset once here and not per form, because the lines run with byButton false and
// one click has to end the whole batch.
bool TAdjustViewForm::ExportAllForms() {
  QApplication::processEvents();
  const int shownForm = ShownFormIndex, shownPage = CurrentPage;
  BreakOff->Interrupted = false;
  bool interrupted = false;
  for (int form = 0; form < static_cast<int>(composer_.FormRefList.size()) && !interrupted; ++form) {
    ShownFormIndex = form;
    CurrentPage = 1;
    ShowPage();
    interrupted = OutputFormByDeviceList(false);
  }
  ShownFormIndex = shownForm;
  CurrentPage = shownPage;
  ShowPage();
  return interrupted;
}

void TAdjustViewForm::ExportBatchToOnePDFWithDialog() {
  std::string fileName;
  int kind = kOutputPdf;
  if (!AskBatchExportFile(fileName, kind)) return;
  // A name typed without an extension gets one: "Report" becomes "Report.PDF", while "Report.pdf"
  // stays as it is.
  if (ExtractFileExt(NameOfPath(fileName)).empty()) fileName += ".PDF";
  ExportBatchToOnePDF(fileName);
}

bool TAdjustViewForm::ExportBatchToOnePDF(const std::string& fileName) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // One data file: every form's pages; several: the shown form of each.
  const bool manyFiles = !composer_.DataFileList.empty();
  // The walk hands out the pages of the whole batch one after another. A form position of -1
  // leaves it to cover all forms of the single data file; with several data files it keeps to the
  // shown form.
  ComposedPageWalk walk(
      composer_.PageFolder(), manyFiles ? static_cast<int>(composer_.DataFileList.size()) : 1,
      static_cast<int>(composer_.FormRefList.size()), manyFiles ? ShownFormIndex : -1, PreviewPictureLoads);
  std::string error;
  const bool written = WritePagesToPdf(
      fileName,
      [&](ShownPage& shown) {
        // The number counts through the whole batch and does not start again with each form,
        // because the pages end up in one file.
        ShowOutputStatus(" 轉換第 "_b5 + std::to_string(walk.PagesRead() + 1) + " 頁 PDF 檔資料中 ......"_b5);
        return walk.Next(shown);
      },
      FileDrawOptions(), error);
  QApplication::restoreOverrideCursor();
  if (!written) {
    ShowOutputStatus(" 轉換 PDF 檔發生錯誤"_b5);
    ShowMessageBox("轉換 PDF 檔發生錯誤 !\r\n\r\n"_b5 + error, mtError, mbOK, 0);
    return false;
  }
  OutputFiles().push_back(fileName);
  ShowOutputStatus(" 轉換 PDF 檔完成 ..."_b5);
  return true;
}

void TAdjustViewForm::RealFontPrintAllForms() { RealFontPrintBatch(false); }

// The printer is chosen once and serves all parts, each printed whole in one copy. The indexes are
// left on the last part printed; RunBatchButton notes them beforehand and puts them back. Without
// an installed font dialog nothing happens.
void TAdjustViewForm::RealFontPrintBatch(bool dataFiles) {
  const auto& choose = HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts;
  if (!choose) return;
  PrinterFontChoice choice;
  BreakOff->SetBreakOffCaption(QStringLiteral("實體字列印中，要中斷請按此扭！"), 20);
  BreakOff->Interrupted = false;
  BreakOff->show();
  if (!choose(LocalizeWording("設定實體字列表機"_b5), 1, PageCount, choice)) {
    BreakOff->hide();
    return;
  }
  const int parts =
      static_cast<int>(dataFiles ? composer_.DataFileList.size() : composer_.FormRefList.size());
  const bool toWait = Global.Settings.On("ToWait");
  for (int part = 0; part < parts && !BreakOff->Interrupted; ++part) {
    // The printer waits for paper between forms (data files), not after
    // the last; Cancel ends the batch.
    if (part > 0 && toWait && !PaperReady()) break;
    (dataFiles ? ShownDataFileIndex : ShownFormIndex) = part;
    // PrintPagesInPrinterFonts reads the shown form and data file, so the window has to be moved
    // to the part before it is called.
    CurrentPage = 1;
    ShowPage();
    PrintPagesInPrinterFonts(choice.Port, choice.Model, 1, 1, PageCount);
  }
  BreakOff->hide();
}

// Common frame of the batch buttons: edits are saved and the output files cleared, the command
// runs, then the position is restored and the files are offered for mailing. The batch functions
// may move the shown form, data file and page freely, because they are put back here.
void TAdjustViewForm::RunBatchButton(int tag) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // MailOutputFiles offers whatever is in this list, so files of an earlier output must be gone
  // before the new run adds its own.
  OutputFiles().clear();
  SavePageComponents();
  const int shownPage = CurrentPage, shownForm = ShownFormIndex, shownFile = ShownDataFileIndex;
  ExcelTarget.Clear();
  QApplication::restoreOverrideCursor();
  const bool manyFiles = !composer_.DataFileList.empty();
  switch (tag) {
    case 0:
    case 2:
      if (manyFiles)
        PrintAllDataFiles(tag == 2);
      else
        PrintAllForms(tag == 2);
      break;
    case 1:
      if (manyFiles)
        RealFontPrintAllDataFiles();
      else
        RealFontPrintAllForms();
      break;
    case 3: ExportBatchToOnePDFWithDialog(); break;
    case 4: ExportBatchToOneWordWithDialog(); break;
    case 5:
      // With a list of data files this button runs no devices; the steps after the switch still
      // take place.
      if (!manyFiles) ExportAllForms();
      break;
    default: break;
  }
  ShownFormIndex = shownForm;
  ShownDataFileIndex = shownFile;
  CurrentPage = shownPage;
  ShowPage();
  MailOutputFiles();
}

// Without an XML rule the PDF copy follows every printed form. With one, the copy is tied to the
// sending: it is made only for the form the rule names and only after the XML file was sent, so a
// failed sending also means no copy.
void TAdjustViewForm::RunAfterPrintHooks(const std::string& formRef) {
  const std::string rule = Global.Settings.Text("AutoSendXMLToFTP");
  if (rule.empty()) {
    WriteAutoPdfCopy(formRef);
    return;
  }
  const auto& send = HooksOf<PrintingHooks>().Installed().SendXmlFileToFtp;
  std::string baseName;
  if (ReadXmlFtpRule(rule, Global.ProgramPath).FormRef != formRef || !send || !send(rule, formRef, baseName))
    return;
  // The name the sending reported reaches WriteAutoPdfCopy through this member, giving the PDF the
  // same base name as the XML file. It is emptied afterwards so that it does not serve a later
  // form.
  xmlBaseName_ = baseName;
  WriteAutoPdfCopy(formRef);
  xmlBaseName_.clear();
}

// PlanAutoPdfCopy decides whether, where and under which name a copy is made; this method collects
// the settings for it, tells the user about refusals and does the writing. The two functions
// passed along let the plan look at the disk.
void TAdjustViewForm::WriteAutoPdfCopy(const std::string& formRef) {
  AutoPdfCopyRequest request;
  request.Folder = Global.Settings.Text("AutoCreatePDFPath");
  request.FormList = Global.Settings.Text("AutoCreatePDFForm");
  request.FormRef = formRef;
  request.XmlRule = !Global.Settings.Text("AutoSendXMLToFTP").empty();
  request.BaseName =
      request.XmlRule ? xmlBaseName_ : RemoveFileExt(NameOfPath(composer_.CurrentDataFilePath));
  request.CompanyShortName = Global.OwnCompanyName;
  request.Now = Now();
  const AutoPdfCopyPlan plan = PlanAutoPdfCopy(request, FolderExistsOnDisk, LocalFileExists);
  switch (plan.Result) {
    case AutoPdfCopyPlan::Outcome::None: return;
    case AutoPdfCopyPlan::Outcome::MissingFolder:
      ShowMessageBox("匯出 PDF 的目錄不存在 !\r\n"_b5 + request.Folder, mtWarning, mbOK, 0);
      return;
    case AutoPdfCopyPlan::Outcome::TooManyCopies:
      ShowMessageBox("已列印超過 100 次 !"_b5, mtWarning, mbOK, 0);
      return;
    case AutoPdfCopyPlan::Outcome::Write: break;
  }
  if (plan.Ask && ShowMessageBox("是否匯出 PDF 檔 ?"_b5, mtConfirmation, mbYes | mbNo, 0) != mrYes) return;
  const bool background = PrintBkgCBox->isChecked();
  // The plan's background choice travels through the check box, because FileDrawOptions reads it
  // from there. The user's own setting is put back at the end.
  PrintBkgCBox->setChecked(plan.Background);
  // The export processes events at each status text, so without this lock the user could close the
  // window while its pages are still being written.
  SetWritingPdfCopy(true);
  // The printed form need not be the shown one, so its position is looked up by reference. If the
  // reference is not in the list the shown form is used; if it is there twice, the later entry is
  // used.
  int form = ShownFormIndex;
  for (int i = 0; i < static_cast<int>(composer_.FormRefList.size()); ++i) {
    std::vector<std::string> devices;
    if (SplitBatchEntry(composer_.FormRefList[i], devices, true) == formRef) form = i;
  }
  const int shownForm = ShownFormIndex;
  // ExportPagesToPdf takes its pages from the form at this index. It is changed without a call of
  // ShowPage, so the window keeps displaying its page while the copy is written.
  ShownFormIndex = form;
  ShownPage first;
  // The length comes from the form's own first page, not from PageCount, which belongs to the
  // window. If that page does not load the count is 0 and no file is written.
  const int pages = LoadOutputPage(form, 1, first) ? std::max(first.PageCount, 1) : 0;
  if (pages > 0) ExportPagesToPdf(plan.FileName, 1, pages);
  ShownFormIndex = shownForm;
  SetWritingPdfCopy(false);
  PrintBkgCBox->setChecked(background);
}

// Called as a form is printed, once for its first page by a page printer and before the sending by
// printer-font printing. It does nothing unless the switch is on and a folder is set.
void TAdjustViewForm::ExportAfterPrintByCode(const std::string& formRef) {
  const std::string folder = Global.Settings.Text("SO_ExportPath");
  if (!Global.Settings.On("SO_PrintAutoSend") || folder.empty()) return;
  const std::size_t dot = formRef.find('.');
  // The second argument is the part after the first dot: "A.B" passes "B", and a reference without
  // a dot is passed whole.
  if (!IsSoExportForm(formRef, dot == std::string::npos ? formRef : formRef.substr(dot + 1))) return;
  // The folder is created with its missing parents, so the writer finds it ready.
  QDir().mkpath(QtFromBig5(folder));
  const auto& exportByCode = HooksOf<PrintingHooks>().Installed().ExportByCode;
  if (exportByCode)
    exportByCode("SOTXT", (folder.back() == '/' ? folder : folder + "/") +
                              RemoveFileExt(NameOfPath(composer_.CurrentDataFilePath)) + ".TXT");
}

// Offers the list to the mail and FTP dialog when the setting is on and something was written. The
// feature depends on two tables in the database; if either is missing or the database cannot be
// asked, the output ends quietly without the offer, since the files themselves are already
// written.
void TAdjustViewForm::MailOutputFiles() {
  if (!Global.Settings.On("UsageEMailFTP") || OutputFiles().empty()) return;
  const auto& mail = HooksOf<PrintingHooks>().Installed().MailOutputFiles;
  if (!mail) return;
  try {
    const auto database = FindDatabase("");
    if (!database || !database->TableExists("EMailFTP") || !database->TableExists("EmailLog")) return;
  } catch (const std::exception&) {
    return;
  }
  std::vector<std::string> files;
  // A file can be in the list and no longer on disk, for instance when it was moved after writing,
  // so only those still found are passed on.
  for (const std::string& file : OutputFiles())
    if (LocalFileExists(file)) files.push_back(file);
  mail(files);
}

}  // namespace vyr
