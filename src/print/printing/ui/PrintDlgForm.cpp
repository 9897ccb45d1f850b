/*
 * Lets the user choose a printer or PDF file, the pages and the copies, and leaves the answers in
 * public fields for the caller to read after OK. A printer choice acts at once on the shared
 * ProgramPrinter, so the box can be rebuilt from that printer and Cancel has to put the first
 * choice back. The number edits go through clamp functions when they are left or stepped, and the
 * ones in use go through them again on Print. Print then settles the destination, asks about
 * replacing a PDF file and lets ReadyToPrint object before the dialog closes.
 */
#include "print/printing/ui/PrintDlgForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/printing/render/PrinterDevice.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/printing/PrintSequence.h"

namespace vyr {

using namespace literals;

namespace {

// The clamps get the typed text, not the up-down's value, which lags behind the typing while
// keyboard tracking is off.
std::string EditNumberText(const QLineEdit* edit) { return Utf8ToBig5(edit->text().toStdString()); }

// The up-down and its edit show the number, also where the edit held a
// text the up-down's value did not follow.
void ShowUpDownNumber(QSpinBox* upDown, QLineEdit* edit, int number) {
  // Without the blocker, setValue would emit valueChanged and run the same exit handler again from
  // inside itself.
  const QSignalBlocker quiet(upDown);
  upDown->setValue(number);
  if (edit->text() != QString::number(number)) edit->setText(QString::number(number));
}

const QString kAskPdfCaption = QStringLiteral("列印到 PDF 檔案...");

// The printer box's items keep the choice they stand for; one item asks
// for a PDF file.
constexpr int kPrinterNameRole = Qt::UserRole;
// Empty for a printer's item, filled for an item that stands for a PDF file.
constexpr int kPdfFileRole = Qt::UserRole + 1;
// Set on the asking item alone; for the others itemData returns an invalid value, which toBool
// reads as false.
constexpr int kAskPdfRole = Qt::UserRole + 2;

}  // namespace

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// QSpinBox creates its line edit itself, so the edit is found as a child and renamed; the
// constructor fetches it the same way. The value starts at the lower end, 1.
QSpinBox* NumberUpDown(QWidget* parent, const char* name, const char* editName, int maximum) {
  auto* upDown = new QSpinBox(parent);
  upDown->setObjectName(QLatin1String(name));
  upDown->setRange(1, maximum);
  upDown->setSingleStep(1);
  upDown->setValue(1);
  upDown->findChild<QLineEdit*>()->setObjectName(QLatin1String(editName));
  return upDown;
}

// A page count below 1 is taken as 1, so the up-downs have a valid range. currentPage is kept as
// passed, without a check against the page count.
TPrintDlgForm::TPrintDlgForm(QWidget* parent, int pageCount, int currentPage, bool currentAllowed, bool pause)
    : QDialog(parent), pageCount_(std::max(pageCount, 1)), currentPage_(currentPage) {
  setObjectName(QStringLiteral("PrintDlgForm"));
  setWindowTitle(QStringLiteral("列印對話盒"));
  auto* layout = new QVBoxLayout(this);
  Layout = layout;

  auto* printerBox = new QGroupBox(QStringLiteral(" 印表機 "), this);
  PrinterBox = printerBox;
  auto* printerRow = new QHBoxLayout(printerBox);
  PrintCBox = new QComboBox(printerBox);
  PrintCBox->setObjectName(QStringLiteral("PrintCBox"));
  PrintCBox->setPlaceholderText(QStringLiteral("沒有印表機"));
  // Taken before ProposePdfFile or the user can change the shared printer, because CancelBtnClick
  // goes back to this choice.
  shownChoice_ = CurrentPrinterChoice(ProgramPrinter());
  ShowPrinterChoices();
  auto* detail = NamedButton("PrtDetailBtn", QStringLiteral("內 容"), printerBox);
  printerRow->addWidget(PrintCBox, 1);
  printerRow->addWidget(detail);
  layout->addWidget(printerBox);

  auto* rangeBox = new QGroupBox(QStringLiteral(" 列印範圍 "), this);
  auto* rangeRow = new QHBoxLayout(rangeBox);
  PrtAllRBtn = new QRadioButton(QStringLiteral("全部"), rangeBox);
  PrtAllRBtn->setObjectName(QStringLiteral("PrtAllRBtn"));
  PrtCurRBtn = new QRadioButton(QStringLiteral("本頁"), rangeBox);
  PrtCurRBtn->setObjectName(QStringLiteral("PrtCurRBtn"));
  PrtRangeRBtn = new QRadioButton(QStringLiteral("頁數"), rangeBox);
  PrtRangeRBtn->setObjectName(QStringLiteral("PrtRangeRBtn"));
  PrtAllRBtn->setChecked(true);
  PrtCurRBtn->setEnabled(currentAllowed);
  PagePanel = new QWidget(rangeBox);
  PagePanel->setObjectName(QStringLiteral("PagePanel"));
  auto* pages = new QHBoxLayout(PagePanel);
  pages->setContentsMargins(0, 0, 0, 0);
  // Both up-downs go up to the page count.
  SUpDown = NumberUpDown(PagePanel, "SUpDown", "StartPageEdit", pageCount_);
  StartPageEdit = SUpDown->findChild<QLineEdit*>();
  EUpDown = NumberUpDown(PagePanel, "EUpDown", "EndPageEdit", pageCount_);
  // NumberUpDown starts at 1, so the end is moved to the last page: a job of 12 pages offers 1 to
  // 12.
  EUpDown->setValue(pageCount_);
  EndPageEdit = EUpDown->findChild<QLineEdit*>();
  // With tracking on, each key would emit valueChanged and run the clamp in the middle of a
  // number: typing 10 would already be checked at the 1.
  for (QSpinBox* upDown : {SUpDown, EUpDown}) upDown->setKeyboardTracking(false);
  pages->addWidget(new QLabel(QStringLiteral("從"), PagePanel));
  pages->addWidget(SUpDown);
  pages->addWidget(new QLabel(QStringLiteral("至"), PagePanel));
  pages->addWidget(EUpDown);
  pages->addWidget(new QLabel(QStringLiteral("頁"), PagePanel));
  // Hidden to match 全部, which starts checked; clicks on the three radio buttons show or hide it
  // from here on.
  PagePanel->hide();
  rangeRow->addWidget(PrtAllRBtn);
  rangeRow->addWidget(PrtCurRBtn);
  rangeRow->addWidget(PrtRangeRBtn);
  rangeRow->addWidget(PagePanel);
  layout->addWidget(rangeBox);

  auto* copiesBox = new QGroupBox(QStringLiteral(" 列印份數 "), this);
  auto* copiesGrid = new QGridLayout(copiesBox);
  CopiesUpDown = NumberUpDown(copiesBox, "CopiesUpDown", "CopiesEdit", 99);
  CopiesUpDown->setKeyboardTracking(false);
  CopiesEdit = CopiesUpDown->findChild<QLineEdit*>();
  OrderPageCBox = new QCheckBox(QStringLiteral("自動分頁"), copiesBox);
  OrderPageCBox->setObjectName(QStringLiteral("OrderPageCBox"));
  OrderPageCBox->setChecked(true);
  OrderPanel = new QLabel(QStringLiteral("1 2 3, 1 2 3"), copiesBox);
  OrderPanel->setObjectName(QStringLiteral("OrderPanel"));
  NoneOrderPanel = new QLabel(QStringLiteral("1 1, 2 2, 3 3"), copiesBox);
  NoneOrderPanel->setObjectName(QStringLiteral("NoneOrderPanel"));
  // Matches the ticked OrderPageCBox; its toggled handler below keeps exactly one of the two
  // samples showing.
  NoneOrderPanel->hide();
  copiesGrid->addWidget(new QLabel(QStringLiteral("份數"), copiesBox), 0, 0);
  copiesGrid->addWidget(CopiesUpDown, 0, 1);
  copiesGrid->addWidget(OrderPageCBox, 1, 0, 1, 2);
  copiesGrid->addWidget(OrderPanel, 0, 2, 2, 1);
  copiesGrid->addWidget(NoneOrderPanel, 0, 3, 2, 1);
  layout->addWidget(copiesBox);

  WinWaitCBox = new QCheckBox(QStringLiteral("換頁時印表機要暫停列印換紙"), this);
  WinWaitCBox->setObjectName(QStringLiteral("WinWaitCBox"));
  WinWaitCBox->setChecked(pause);
  layout->addWidget(WinWaitCBox);

  auto* buttons = new QHBoxLayout;
  auto* print = NamedButton("PrintBtn", QStringLiteral("列 印 (&P)"), this);
  auto* cancel = NamedButton("CancelBtn", QStringLiteral("取 消 (&X)"), this);
  print->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  // activated comes only from a pick by the user, so ShowPrinterChoices can clear and refill the
  // box without choosing a printer by accident.
  connect(PrintCBox, &QComboBox::activated, this, [this] { PrintCBoxClick(); });
  connect(detail, &QPushButton::clicked, this, [this] { PrtDetailBtnClick(); });
  connect(PrtAllRBtn, &QRadioButton::clicked, PagePanel, &QWidget::hide);
  connect(PrtCurRBtn, &QRadioButton::clicked, PagePanel, &QWidget::hide);
  connect(PrtRangeRBtn, &QRadioButton::clicked, PagePanel, &QWidget::show);
  connect(StartPageEdit, &QLineEdit::editingFinished, this, [this] { FromPageEditExit(); });
  connect(EndPageEdit, &QLineEdit::editingFinished, this, [this] { EndPageEditExit(); });
  connect(CopiesEdit, &QLineEdit::editingFinished, this, [this] { CopiesEditExit(); });
  // A step of an up-down checks its value as leaving the edit does.
  connect(SUpDown, &QSpinBox::valueChanged, this, [this] { FromPageEditExit(); });
  connect(EUpDown, &QSpinBox::valueChanged, this, [this] { EndPageEditExit(); });
  connect(CopiesUpDown, &QSpinBox::valueChanged, this, [this] { CopiesEditExit(); });
  connect(OrderPageCBox, &QCheckBox::toggled, this, [this](bool on) {
    OrderPanel->setVisible(on);
    NoneOrderPanel->setVisible(!on);
  });
  connect(print, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  // EUpDown got its value before its handler was connected, so LastPage still holds 1 here.
  // FromPageEditExit checks the start against it, so it must be the page count before the user
  // touches the start.
  LastPage = pageCount_;
  PrepareForm(this);
}

// Rebuilds the box from the system's printers and the choice in force. With printers but no
// current choice nothing is selected and the placeholder shows. With neither, the asking item is
// the only one and is selected.
void TPrintDlgForm::ShowPrinterChoices() {
  const PrinterChoice current = CurrentPrinterChoice(ProgramPrinter());
  PrintCBox->clear();
  const auto add = [this](const PrinterChoice& choice) {
    PrintCBox->addItem(PrinterChoiceText(choice));
    PrintCBox->setItemData(PrintCBox->count() - 1, choice.Name, kPrinterNameRole);
    PrintCBox->setItemData(PrintCBox->count() - 1, choice.PdfFile, kPdfFileRole);
  };
  const auto addAskPdf = [this] {
    PrintCBox->addItem(kAskPdfCaption);
    PrintCBox->setItemData(PrintCBox->count() - 1, true, kAskPdfRole);
  };
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  const QString shown = PrinterChoiceText(current);
  for (const QString& name : printers) add({name, {}});
  // A choice the system does not list, such as a PDF file, gets an item of its own, or there would
  // be nothing to select. With printers A and B and a PDF file in force, the box holds A, B, the
  // file and the asking item.
  if (!shown.isEmpty() && PrintCBox->findText(shown) < 0) add(current);
  addAskPdf();
  if (!shown.isEmpty())
    PrintCBox->setCurrentIndex(PrintCBox->findText(shown));
  else
    PrintCBox->setCurrentIndex(printers.isEmpty() ? PrintCBox->count() - 1 : -1);
  PrintCBox->setToolTip(printers.isEmpty() ? QStringLiteral("這台電腦沒有印表機：表單印到 PDF 檔。")
                                           : QString());
}

void TPrintDlgForm::PrintCBoxClick() {
  const int index = PrintCBox->currentIndex();
  if (index < 0) return;
  if (PrintCBox->itemData(index, kAskPdfRole).toBool()) {
    // Cancelled: the box shows the choice in force again.
    if (!AskPdfFile()) ShowPrinterChoices();
    return;
  }
  // Takes effect on the shared printer at once, not on Print. A printer's item passes an empty
  // file.
  ChoosePrinter({PrintCBox->itemData(index, kPrinterNameRole).toString(),
                 PrintCBox->itemData(index, kPdfFileRole).toString()});
}

// While the jobs go to a printer, the proposal is only kept for AskPdfFile. While they go to a PDF
// file, the printer is pointed at the new name: D:/Out/A.PDF in force and a proposal of
// C:\Files\B.PDF give D:/Out/B.PDF.
void TPrintDlgForm::ProposePdfFile(const std::string& file) {
  pdfProposal_ = file;
  const QString current = CurrentPrinterChoice(ProgramPrinter()).PdfFile;
  if (file.empty() || current.isEmpty()) return;
  // The folder stays the one chosen for the PDF files; the name is this
  // print's own.
  const QString proposed = QFileInfo(current).dir().filePath(QtFromBig5(NameOfPath(file)));
  if (proposed == current) return;
  ChoosePrinter({{}, proposed});
  ShowPrinterChoices();
}

void TPrintDlgForm::OfferPause(bool offered) {
  WinWaitCBox->setVisible(offered);
  // PrintBtnClick reads the box into Pause whether it shows or not, so a hidden box must not keep
  // its tick. Offering the question again does not bring the tick back.
  if (!offered) WinWaitCBox->setChecked(false);
}

// Splits the proposal into folder and name for the save dialog, then makes the answer the
// printer's choice and refreshes the box. A cancel returns before anything has changed.
bool TPrintDlgForm::AskPdfFile() {
  const std::string proposal = pdfProposal_.empty() ? UserFilesFolder() + "VYR.PDF" : pdfProposal_;
  SaveDialogRequest request;
  request.Title = "列印到 PDF 檔案"_b5;
  request.Filter = "PDF 檔案 (*.PDF)|*.PDF"_b5;
  request.InitialFolder = FolderOfPath(proposal);
  request.FileName = NameOfPath(proposal);
  std::string file = ShowSaveDialog(request);
  if (file.empty()) return false;
  // The save dialog asked about replacing the file it named; a name that
  // takes ".PDF" here is a file it did not ask about.
  const bool asked = !ExtractFileExt(NameOfPath(file)).empty();
  if (!asked) file += ".PDF";
  // If the user names REPORT, the file becomes REPORT.PDF and nothing is remembered, so
  // ConfirmPdfReplace asks when that file exists. If the user names REPORT.PDF, it is remembered
  // and not asked about twice.
  confirmedPdf_ = asked ? QtFromBig5(file) : QString();
  ChoosePrinter({{}, QtFromBig5(file)});
  ShowPrinterChoices();
  return true;
}

bool TPrintDlgForm::ConfirmPdfReplace() {
  const QString file = CurrentPrinterChoice(ProgramPrinter()).PdfFile;
  // Three cases need no question: the job goes to a printer, the file was already asked about, or
  // it does not exist yet. The remembered name is compared as exact text.
  if (file.isEmpty() || file == confirmedPdf_ || !QFileInfo::exists(file)) return true;
  return ShowMessageBox(
             "PDF 檔 ["_b5 + Big5FromQt(QDir::toNativeSeparators(file)) + "] 已存在，要覆蓋嗎 ?"_b5,
             mtConfirmation, mbYes | mbNo, 0) == mrYes;
}

// QPrintDialog works directly on the shared printer, so after OK its changes are in force already
// and only the box has to catch up.
void TPrintDlgForm::PrtDetailBtnClick() {
  QPrintDialog setup(&ProgramPrinter(), this);
  if (setup.exec() != QDialog::Accepted) return;
  // The printer's own dialog asks before it names a file that exists.
  confirmedPdf_ = CurrentPrinterChoice(ProgramPrinter()).PdfFile;
  ShowPrinterChoices();
}

// The start is checked against the LastPage in force, and EndPageEditExit checks the end against
// FirstPage, so the order in which the two run can matter.
void TPrintDlgForm::FromPageEditExit() {
  FirstPage = ClampFirstPage(EditNumberText(StartPageEdit), LastPage);
  ShowUpDownNumber(SUpDown, StartPageEdit, FirstPage);
}

void TPrintDlgForm::EndPageEditExit() {
  // The end has two bounds: the start already settled and the document's page count.
  LastPage = ClampLastPage(EditNumberText(EndPageEdit), FirstPage, pageCount_);
  ShowUpDownNumber(EUpDown, EndPageEdit, LastPage);
}

void TPrintDlgForm::CopiesEditExit() {
  Copies = ClampCopies(EditNumberText(CopiesEdit));
  ShowUpDownNumber(CopiesUpDown, CopiesEdit, Copies);
}

// Each refusal returns with the dialog still open, so the user can correct the answers and press
// Print again; the public fields are then written anew.
void TPrintDlgForm::PrintBtnClick() {
  if (PrtAllRBtn->isChecked()) {
    FirstPage = 1;
    LastPage = pageCount_;
  } else if (PrtCurRBtn->isChecked()) {
    FirstPage = LastPage = currentPage_;
  } else {
    // Print can be pressed while a typed number has not been checked, so both edits are read once
    // more, the start first because the end is checked against it.
    FromPageEditExit();
    EndPageEditExit();
  }
  CopiesEditExit();
  Collate = OrderPageCBox->isChecked();
  Pause = WinWaitCBox->isChecked();
  // A job with nowhere to go (no printer, no file) asks for the PDF file.
  if (!PrinterBox->isHidden() && PrinterChoiceText(CurrentPrinterChoice(ProgramPrinter())).isEmpty() &&
      !AskPdfFile())
    return;
  // A dialog that hides its printer box skips both PDF questions. isHidden tells of the box's own
  // state, where isVisible would also depend on its parents. A file just chosen through AskPdfFile
  // passes here without a second question if the save dialog asked about it.
  if (!PrinterBox->isHidden() && !ConfirmPdfReplace()) return;
  // Runs last, when the pages, copies and other fields are set, so an override can read them and
  // still keep the dialog open by returning false.
  if (!ReadyToPrint()) return;
  accept();
}

void TPrintDlgForm::CancelBtnClick() {
  // Only the printer needs undoing, since it was changed while the dialog was open; the other
  // answers count only after OK. The comparison avoids setting an unchanged printer again.
  if (CurrentPrinterChoice(ProgramPrinter()) != shownChoice_) ChoosePrinter(shownChoice_);
  reject();
}

}  // namespace vyr
