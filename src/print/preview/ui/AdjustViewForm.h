// The preview window of the page composer: the composed pages of a job
// shown one at a time on paper, moved between pages, forms and data files,
// zoomed, their components selected, dragged, aligned and deleted, and
// handed to printing.
#pragma once

#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/preview/PreviewPage.h"
#include "print/preview/PreviewSelection.h"
#include "print/printing/BatchOutput.h"
#include "print/printing/PrintingHooks.h"

class QAction;
class QCheckBox;
class QMenu;
class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;

namespace vyr {

class FormPageComposer;
class QtPagePrinter;
class TAdjustImageFrm;
class TBreakOffForm;
class TPrintDlgForm;
struct PrintClass;
class PaperView;
struct PageDrawOptions;

// Whether a picture of a page loads (its file found and read).
bool PreviewPictureLoads(const std::string& name);

class TAdjustViewForm : public QDialog {
 public:
  // The composer holds the job; with ComposeOnShow it is composed when the
  // window first shows, else it has been composed already.
  explicit TAdjustViewForm(FormPageComposer& composer, QWidget* parent = nullptr);
  ~TAdjustViewForm() override;

  // Composes a deferred job and shows its first page; a failure starts
  // PrevTimer, which closes the window. False on failure.
  bool ComposeAndShowFirstPage();
  // Shows page CurrentPage of the chosen form and data file.
  void ShowPage();
  // Writes the shown page back when it was edited, at 100 %.
  void SavePageComponents();
  // The simple print dialog (or, with PrintByClass, the advanced one with
  // its print classes), then the pages it asks for.
  void PrintWithDialog();
  // The printer-setup dialog, then every form of the shown data file, each
  // its own job (pausing where WindowsToWait asks); a fax printer or fax
  // takes all pages as one job.
  void PrintAllForms(bool fax);
  // The printer-font dialog, then the chosen pages in printer fonts to its
  // port.
  void RealFontPrintWithDialog();
  // A Ctrl + wheel step.
  void ZoomStep(bool up);
  void GoToPage(int page);
  void ChooseForm(int index);
  void ChooseDataFile(int index);
  void DeleteSelection();
  void Align(AlignSide side);
  void SetMovingAllowed(bool allowed);
  void SetGroupMove(bool group);
  // The text dialog for a new text at the press point, or on the text
  // pressed last; copying the selection and pasting it back.
  void AddText();
  // The picture dialog on a picture of the shown page (one at a time; it
  // closes when another page shows), and what it reports back.
  void OpenPictureDialog(int slot);
  void PictureChanged();
  // A picture file at the press point at its physical size.
  void AddPictureFromFile(bool transparent);
  // With a reprint switch on: only the selected texts and pictures of the
  // shown page, at their places or moved to the top of the paper.
  void ReprintSelectedItems();
  void RealFontReprintSelected();
  // The popup menu's entry of that name, and whether a switch is ticked.
  QAction* PopupEntry(const char* name) const;
  bool Switch(const char* name) const;
  TAdjustImageFrm* PictureDialog() { return pictureDialog_.get(); }
  void EditText();
  void CopySelection();
  void Paste();
  // While the PDF copy after an output is written the window cannot be
  // left: the exit button is off and closing is refused with a message.
  void SetWritingPdfCopy(bool writing);
  void done(int result) override;

  // Exports of the shown form's pages: the save dialog with its ten kinds
  // (false when cancelled), a file in a kind, and the writers. Each file
  // written goes into OutputFiles().
  bool ExportPagesWithDialog(int kind, int fromPage, int toPage);
  bool ExportPagesToFile(const std::string& fileName, int kind);
  // The writers report a failure themselves and answer false.
  bool ExportPagesByKind(const std::string& fileName, int kind, int fromPage, int toPage);
  bool ExportPagesAsText(const std::string& fileName, int fromPage, int toPage);
  // Hands a Word or Excel file of the given parts to the installed writer;
  // the written file joins the output files.
  bool ExportPartsToOffice(int kind, const std::string& fileName,
                           const std::vector<OfficeExportJob::Part>& parts);
  // The width of "W" and the line height of a font at the screen's resolution.
  FontCellMeasure CellMeasure() const;
  bool ExportPagesAsImages(const std::string& fileName, int kind, int fromPage, int toPage);
  // Says where an output asked for in a dialog went: the file, or the names
  // of the pictures written one a page.
  void TellWrittenFiles(const std::vector<std::string>& written);
  // The file an output of the shown form proposes (export folder and name,
  // without extension).
  std::string ProposedOutputFile() const;
  bool ExportPagesToPdf(const std::string& fileName, int fromPage, int toPage);
  // The shown form's batch line run device by device; true when interrupted.
  bool OutputFormByDeviceList(bool byButton);
  // Every form's device list; an interruption ends the batch (true).
  bool ExportAllForms();
  // The shown form on the printer a device token names.
  void PrintToNamedPrinter(const std::string& token);
  // All pages of the batch in one PDF file.
  void ExportBatchToOnePDFWithDialog();
  bool ExportBatchToOnePDF(const std::string& fileName);
  // One Word document of the batch (kind 2 to 5): every form of the shown
  // data file, or the shown form of every data file, each part starting on
  // a new page. The dialog asks for the file and the kind first.
  void ExportBatchToOneWordWithDialog();
  // The save dialog of the batch commands, proposing the export folder and
  // name; the chosen folder is kept. False when cancelled.
  bool AskBatchExportFile(std::string& fileName, int& kind);
  bool ExportBatchToOneWord(const std::string& fileName, int kind);
  // A batch button by its tag (0 print, 1 printer fonts, 2 fax, 3 one PDF,
  // 4 one Word file, 5 every form's devices).
  void RunBatchButton(int tag);
  // Every form of the shown data file in printer fonts through the batch
  // layout of the printer-font dialog.
  void RealFontPrintAllForms();
  // The shown form of every data file: printed after the printer dialog
  // (each data file its own job, the after-print steps after each), or
  // faxed as one job; with PrintByClass through the advanced dialog.
  void PrintAllDataFiles(bool fax);
  // The shown form of every data file in printer fonts, one dialog for all.
  void RealFontPrintAllDataFiles();
  // After a form printed on a printer: the XML rule and the PDF copy.
  void RunAfterPrintHooks(const std::string& formRef);
  void WriteAutoPdfCopy(const std::string& formRef);
  // An "SO" form printed: its text export by the code SOTXT.
  void ExportAfterPrintByCode(const std::string& formRef);
  // Offers the files the last output wrote to the mail and FTP dialog.
  void MailOutputFiles();
  void ShowOutputStatus(const std::string& text);
  // The shown form's reference and its batch devices.
  std::string ShownFormRef() const;
  // The reference of the batch's form at that position (empty outside).
  std::string FormRefAt(int form) const;
  std::vector<std::string> ShownFormDevices() const;
  std::vector<std::string>& OutputFiles();
  // A file device's pages written to the file its target names.
  void ExportPagesFromDevice(int kind, const std::string& target, int from, int to);
  // Pages from..to of the shown form in printer fonts to the port.
  void PrintPagesInPrinterFonts(const std::string& port, int model, int copies, int from, int to);
  // The pause for paper of printer-font printing, the interrupt window
  // hidden while it asks; false on Cancel.
  bool PaperReady();
  // The save dialog: the proposed file and kind in, the chosen ones out;
  // false when cancelled. Tests answer it.
  std::function<bool(std::string& fileName, int& kind)> AskExportFile;
  ExcelTargetMemory ExcelTarget;

  // Opened by the layout adjuster beside itself, which learns when it closes.
  bool LayoutAdjusterMode = false;
  int CurrentPage = 1;
  int PageCount = 1;
  int ZoomPercent = 100;
  bool PageEdited = false;
  bool WritingPdfCopy = false;
  int ShownFormIndex = 0, ShownDataFileIndex = 0;
  std::string StatusText;
  ShownPage& Page() { return page_; }
  PreviewSelection& Selection() { return selection_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class PaperView;
  QToolButton* Button(const char* name, const QString& hint, const QString& caption = {});
  void ArrangeToolbar();
  // Status panel 1: the move mode and the lock; a lock in single move
  // reads "單筆 / 鎖位".
  void UpdateModeStatus(bool locking = false);
  // The commands that follow the selection and the component last
  // pressed: deleting follows the selection, editing a text the pressed
  // text, changing a picture the pressed picture; while the picture
  // dialog shows no picture is added, changed or deleted.
  void ClearPageSelection();
  void SetDeleteEnabled(bool enabled);
  void SelectionChanged();
  enum class Pressed { Paper, Text, Picture };
  void PressedOn(Pressed pressed);
  bool PictureDialogShowing() const;
  void UpdatePasteEntry();
  void ReadBodyPrintMode();
  double Scale() const;
  void BuildPopupMenu();
  // Shows the interrupt window for an output and lets it stop the printer.
  void WatchInterrupt(QtPagePrinter& printer, const QString& caption);
  bool ReprintMode() const;
  // Prints the dialog's range of the shown form, with the class when given.
  void PrintRange(const TPrintDlgForm& dialog, const PrintClass* printClass);
  // Shows the page about to print and asks for paper; false on Cancel.
  bool PauseAt(int form, int page);
  // Pixels between the lines of a text in the font.
  int LineHeightOf(const FontSpec& font) const;
  // Loads page `page` of the shown data file's form for an output.
  bool LoadOutputPage(int form, int page, ShownPage& shown) const;
  PageDrawOptions FileDrawOptions() const;
  std::string BatchFileName(const std::string& target, const std::string& extension) const;
  void WatchPrinter(QtPagePrinter& printer);
  // Says which PDF files a print wrote (none for a printer).
  static void TellPrintedPdfFiles(const std::vector<std::string>& files);
  // The after-print steps of the form printed whole.
  void FormPrinted(int form);
  // Every form of the shown data file, or the shown form of every data
  // file, after the printer dialog; in printer fonts after its dialog.
  void PrintBatch(bool fax, bool dataFiles);
  void RealFontPrintBatch(bool dataFiles);
  // The shown form of every data file through the chosen print class.
  void PrintAllDataFilesByClass();

  FormPageComposer& composer_;
  ShownPage page_;
  PreviewSelection selection_;
  bool firstShow_ = true;
  QPoint pressPoint_;        // page pixels
  int clickedText_ = -1;     // the text pressed last
  int newTextCounter_ = 0;   // numbers the "TempE-" texts
  std::string xmlBaseName_;  // the XML file sent before a PDF copy
  std::unique_ptr<TAdjustImageFrm> pictureDialog_;
  int clickedPicture_ = -1;
  QToolButton *UnLockSBtn, *LockSBtn, *MoveSingleSBtn, *MoveGroupSBtn, *NewSBtn, *EditSBtn, *DelSBtn;
  QToolButton *FirstSBtn, *PriorSBtn, *NextSBtn, *LastSBtn, *PrinterSetupSBtn, *RealFontPrtSBtn, *OutTextSBtn;
  QToolButton *BatchPrtStrSBtn, *BatchPrtSBtn, *BatchRealSBtn, *BatchFaxSBtn, *BatchPDFSBtn, *BatchWordSBtn,
      *BatchPrtStrsSBtn, *ExitSBtn;
  QCheckBox* PrintBkgCBox;
  QComboBox *BatchFormCBox, *DBDFileCBox;
  QScrollArea* ScrollBox;
  PaperView* BackPanel;
  QLabel* StatusPanels[5];
  QTimer* PrevTimer;
  QMenu* PrevPopupMenu = nullptr;

 public:
  // The interrupt window of this preview's outputs.
  TBreakOffForm* BreakOff = nullptr;
};

}  // namespace vyr
