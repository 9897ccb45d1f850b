/*
 * Edits the output devices of a single batch-print line: Windows printers, font printers and file
 * outputs, with their page settings. The line is parsed into choice_, shown in the widgets and
 * written back to Line when OK is pressed. Page settings go into choice_ through a panel that
 * serves one device at a time and blocks the main controls meanwhile; ticks, ports and file names
 * are gathered from the widgets on OK. Callers come in through a hook that changes their line only
 * when the dialog was accepted.
 */
#include "print/dialogs/ui/BatchStrSelectForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/printing/BatchPrintLists.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

namespace {

// sizePolicy() returns a copy, so the changed policy has to be set back to take effect.
void KeepPlaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

// A single slot number names the page settings of one device. With three font printers and six
// file outputs, slots 0 to 2 and 3 to 8 are theirs, and the Windows printers start at 10. A fourth
// font printer would collide with slot 3, an eighth file output with slot 10.
constexpr int kFirstPrinterSlot = 10;
constexpr int kFirstFileSlot = 3;

// The font-printer tables share one index, kind, which also picks the entry of
// choice_.FontPrinters. A new order must be made in all of them alike.
const char* const kFontBoxNames[kFontPrinterKinds] = {"UsePuMeCBox", "UseDLCBox", "UseEpsonCBox"};
const char* const kPortBoxNames[kFontPrinterKinds] = {"PuMePortCBox", "DLPortCBox", "EpsonPortCBox"};
const char* const kFontPageNames[kFontPrinterKinds] = {"SetPuMePageSBtn", "SetDLPageSBtn",
                                                       "SetEpsonPageSBtn"};
const char* const kFontCaptions[kFontPrinterKinds] = {"使用普美印表機", "使用富士通 DL 系列印表機",
                                                      "使用 Epson 系列印表機"};
// The file tables, the filters included, are indexed by the same kind as choice_.Files, and
// kExcelOutput must go on naming the Excel entry.
const char* const kFileBoxNames[kFileOutputKinds] = {"ToWordCBox", "ToExcelCBox", "ToTextCBox",
                                                     "ToPDFCBox",  "ToJPGCBox",   "ToTIFCBox"};
const char* const kFileEditNames[kFileOutputKinds] = {"ToWordEdit", "ToExcelEdit", "ToTextEdit",
                                                      "ToPDFEdit",  "ToJPGEdit",   "ToTIFEdit"};
const char* const kFilePageNames[kFileOutputKinds] = {"SetWordPageSBtn", "SetExcelPageSBtn",
                                                      "SetTextPageSBtn", "SetPDFPageSBtn",
                                                      "SetJPGPageSBtn",  "SetTIFPageSBtn"};
const char* const kFileCaptions[kFileOutputKinds] = {"轉Word檔", "轉Excel檔", "轉文字檔",
                                                     "轉PDF檔",  "轉JPG圖檔", "轉TIF圖檔"};
// The save dialog's types of each file output, in the order of the
// variants a line marks with "{n}".
const char* const kFileFilters[kFileOutputKinds] = {
    "Word 檔案(*.DOC) - 字串格式|*.DOC|Word 檔案(*.DOC) - 圖文框格式|*.DOC|"
    "Word 檔案(*.DOC) - Word97字串格式|*.DOC|Word 檔案(*.DOC) - 150DPI字串格式|*.DOC",
    "Excel 檔案 [*.XLS]|*.XLS|Excel 檔案(*.XLS) - 每項轉成一列|*.XLS",
    "文字檔 [*.TXT]|*.TXT",
    "PDF 檔案 [*.PDF]|*.PDF",
    "JPG 圖檔 [*.JPG]|*.JPG",
    "TIF 圖檔 [*.TIF]|*.TIF"};

}  // namespace

// Converted to Big5 because the dialog keeps its device names and lines in that encoding and
// converts them back only for display.
std::vector<std::string> InstalledPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(Big5FromQt(name));
  return names;
}

// An empty printers function counts as no printers installed.
TBatchStrSelectForm::TBatchStrSelectForm(const std::string& line, PrinterListSource printers, QWidget* parent)
    : QDialog(parent), Line(line), printers_(printers ? printers() : std::vector<std::string>()) {
  setObjectName(QStringLiteral("BatchStrSelectForm"));
  // From here on a printer has the same index in printers_, choice_.Printers and the row widgets
  // built later.
  choice_ = ParseBatchDeviceLine(line, printers_);
  setWindowTitle(QtFromBig5(LocalizeWording("設定表單 "_b5) + choice_.FormReference));
  auto* layout = new QVBoxLayout(this);
  MainPanel = new QWidget(this);
  auto* main = new QHBoxLayout(MainPanel);
  main->setContentsMargins(0, 0, 0, 0);

  auto* printerSide = new QVBoxLayout;
  WinCLBox = new QListWidget(MainPanel);
  WinCLBox->setObjectName(QStringLiteral("WinCLBox"));
  NonePrintLB = new QLabel(QStringLiteral("Window 沒有安裝印表機"), MainPanel);
  NonePrintLB->setObjectName(QStringLiteral("NonePrintLB"));
  printerSide->addWidget(WinCLBox, 1);
  printerSide->addWidget(NonePrintLB);
  main->addLayout(printerSide, 1);

  auto* devices = new QGridLayout;
  int row = 0;
  // row runs on into the next loop, so the file outputs continue the same grid below the font
  // printers.
  for (int kind = 0; kind < kFontPrinterKinds; ++kind, ++row) {
    fontBoxes_[kind] =
        new QCheckBox(QString::fromUtf8(kFontCaptions[kind]) + QStringLiteral(" ......"), MainPanel);
    fontBoxes_[kind]->setObjectName(QString::fromLatin1(kFontBoxNames[kind]));
    portBoxes_[kind] = new QComboBox(MainPanel);
    portBoxes_[kind]->setObjectName(QString::fromLatin1(kPortBoxNames[kind]));
    portBoxes_[kind]->addItems({QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3")});
    fontPageButtons_[kind] = NamedButton(kFontPageNames[kind], QStringLiteral("頁"), MainPanel);
    devices->addWidget(fontBoxes_[kind], row, 0);
    devices->addWidget(portBoxes_[kind], row, 1);
    devices->addWidget(fontPageButtons_[kind], row, 3);
    // clicked fires for the user's click but not for setChecked, so ShowChoice can set the boxes
    // without running the handler.
    connect(fontBoxes_[kind], &QCheckBox::clicked, this,
            [this, kind](bool on) { FontPrinterTicked(kind, on); });
    // Picking a port counts as ticking its printer.
    connect(portBoxes_[kind], &QComboBox::activated, this, [this, kind] { FontPrinterTicked(kind, true); });
    connect(fontPageButtons_[kind], &QPushButton::clicked, this, [this, kind] { OpenPagePanel(kind); });
  }
  for (int kind = 0; kind < kFileOutputKinds; ++kind, ++row) {
    fileBoxes_[kind] = new QCheckBox(QString::fromUtf8(kFileCaptions[kind]), MainPanel);
    fileBoxes_[kind]->setObjectName(QString::fromLatin1(kFileBoxNames[kind]));
    fileEdits_[kind] = new QLineEdit(MainPanel);
    fileEdits_[kind]->setObjectName(QString::fromLatin1(kFileEditNames[kind]));
    // kind counts from 0 and these names from 1, so the first button is GetFileName1SBtn.
    auto* fileButton = NamedButton(("GetFileName" + std::to_string(kind + 1) + "SBtn").c_str(),
                                   QStringLiteral("..."), MainPanel);
    filePageButtons_[kind] = NamedButton(kFilePageNames[kind], QStringLiteral("頁"), MainPanel);
    devices->addWidget(fileBoxes_[kind], row, 0);
    devices->addWidget(fileEdits_[kind], row, 1);
    devices->addWidget(fileButton, row, 2);
    devices->addWidget(filePageButtons_[kind], row, 3);
    connect(fileBoxes_[kind], &QCheckBox::clicked, this, [this, kind](bool on) { FileTicked(kind, on); });
    // Typing a name ticks the row; emptying the box leaves the tick as it is. textEdited is not
    // sent for setText, so names filled in by code do not come back here.
    connect(fileEdits_[kind], &QLineEdit::textEdited, this, [this, kind](const QString& text) {
      if (!text.trimmed().isEmpty() && !fileBoxes_[kind]->isChecked()) {
        fileBoxes_[kind]->setChecked(true);
        // setChecked sends no clicked signal, so the handler is called directly to show the page
        // button.
        FileTicked(kind, true);
      }
    });
    connect(fileButton, &QPushButton::clicked, this, [this, kind] { GetFileNameSBtnClick(kind); });
    connect(filePageButtons_[kind], &QPushButton::clicked, this,
            [this, kind] { OpenPagePanel(kFirstFileSlot + kind); });
  }
  // A page button appears while its row is ticked; its place stays reserved
  // so that ticking a row does not squeeze the file-name boxes.
  for (QPushButton* button : fontPageButtons_) KeepPlaceWhenHidden(button);
  for (QPushButton* button : filePageButtons_) KeepPlaceWhenHidden(button);
  for (QLineEdit* edit : fileEdits_) edit->setMinimumWidth(220);
  devices->setColumnStretch(1, 1);
  main->addLayout(devices);
  layout->addWidget(MainPanel, 1);

  SetPagePanel = new QWidget(this);
  SetPagePanel->setObjectName(QStringLiteral("SetPagePanel"));
  auto* pages = new QHBoxLayout(SetPagePanel);
  SPageEdit = new QLineEdit(SetPagePanel);
  SPageEdit->setObjectName(QStringLiteral("SPageEdit"));
  EPageEdit = new QLineEdit(SetPagePanel);
  EPageEdit->setObjectName(QStringLiteral("EPageEdit"));
  PageCntEdit = new QLineEdit(SetPagePanel);
  PageCntEdit->setObjectName(QStringLiteral("PageCntEdit"));
  PageCntLB = new QLabel(QStringLiteral("份數"), SetPagePanel);
  pages->addWidget(new QLabel(QStringLiteral("指定要列印的頁數 從"), SetPagePanel));
  pages->addWidget(SPageEdit);
  pages->addWidget(new QLabel(QStringLiteral("至"), SetPagePanel));
  pages->addWidget(EPageEdit);
  pages->addWidget(new QLabel(QStringLiteral("頁 (N 代表最後一頁)"), SetPagePanel));
  pages->addWidget(PageCntLB);
  pages->addWidget(PageCntEdit);
  auto* pageOk = NamedButton("OKSetPageBitBtn", QStringLiteral("確  定"), SetPagePanel);
  auto* pageCancel = NamedButton("CancelSetPageBitBtn", QStringLiteral("取  消"), SetPagePanel);
  // Kept as a member because EditPageExit has to recognise this button when it holds the focus.
  CancelSetPageBitBtn = pageCancel;
  SPageEdit->installEventFilter(this);
  EPageEdit->installEventFilter(this);
  pages->addWidget(pageOk);
  pages->addWidget(pageCancel);
  connect(pageOk, &QPushButton::clicked, this, [this] { OKSetPageBitBtnClick(); });
  connect(pageCancel, &QPushButton::clicked, this, [this] { CancelSetPageBitBtnClick(); });
  SetPagePanel->hide();
  layout->addWidget(SetPagePanel);

  auto* buttons = new QHBoxLayout;
  OKBtn = NamedButton("OKBtn", QStringLiteral("確 定(&O)"), this);
  CancelBtn = NamedButton("CancelBtn", QStringLiteral("取 消(&C)"), this);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });

  // The file dialog sits behind a function member, so another can be put in its place. An empty
  // path means that nothing was chosen, and variant then keeps the caller's value.
  ChooseFile = [this](int kind, int& variant) {
    SaveDialogRequest request;
    request.Title = Big5FromQt(windowTitle());
    request.Filter = Utf8ToBig5(kFileFilters[kind]);
    request.InitialFolder = UserFilesFolder();
    const SaveDialogAnswer answer = ShowTypedSaveDialog(request);
    if (answer.Path.empty()) return std::string();
    // The chosen type's position tells variants with the same extension apart, such as the four
    // Word types, which are all *.DOC.
    variant = answer.FilterIndex;
    return answer.Path;
  };

  // The printer rows must exist before ShowChoice, which goes through them to set their ticks.
  BuildPrinterList();
  ShowChoice();
  PrepareForm(this);
}

void TBatchStrSelectForm::BuildPrinterList() {
  // Each printer row carries its own page button, shown while it is ticked.
  for (std::size_t i = 0; i < printers_.size(); ++i) {
    auto* item = new QListWidgetItem(WinCLBox);
    auto* rowWidget = new QWidget(WinCLBox);
    auto* rowLayout = new QHBoxLayout(rowWidget);
    rowLayout->setContentsMargins(2, 0, 2, 0);
    auto* box = new QCheckBox(QtDataCaption(printers_[i]), rowWidget);
    box->setObjectName(QStringLiteral("WinPrinter%1CBox").arg(i));
    auto* pageButton =
        NamedButton(("SetWinPage" + std::to_string(i) + "SBtn").c_str(), QStringLiteral("頁"), rowWidget);
    rowLayout->addWidget(box, 1);
    rowLayout->addWidget(pageButton);
    // A list item does not take its height from the widget placed on it; without this hint the row
    // would be sized as if it were empty.
    item->setSizeHint(rowWidget->sizeHint());
    WinCLBox->setItemWidget(item, rowWidget);
    printerBoxes_.push_back(box);
    printerPageButtons_.push_back(pageButton);
    const int row = static_cast<int>(i);
    // toggled, unlike clicked, also fires when code changes the tick, so choice_ and the page
    // button follow in both cases.
    connect(box, &QCheckBox::toggled, this, [this, row](bool on) {
      choice_.Printers[static_cast<std::size_t>(row)].Ticked = on;
      printerPageButtons_[static_cast<std::size_t>(row)]->setVisible(on);
    });
    connect(pageButton, &QPushButton::clicked, this, [this, row] { OpenPagePanel(kFirstPrinterSlot + row); });
  }
  WinCLBox->setVisible(!printers_.empty());
  NonePrintLB->setVisible(printers_.empty());
}

void TBatchStrSelectForm::ShowChoice() {
  for (std::size_t i = 0; i < printerBoxes_.size(); ++i) {
    printerBoxes_[i]->setChecked(choice_.Printers[i].Ticked);
    // toggled is sent only on a change. A box that was and stays unticked sends nothing, so its
    // page button has to be hidden here.
    printerPageButtons_[i]->setVisible(choice_.Printers[i].Ticked);
  }
  for (int kind = 0; kind < kFontPrinterKinds; ++kind) {
    const auto& use = choice_.FontPrinters[static_cast<std::size_t>(kind)];
    fontBoxes_[kind]->setChecked(use.Ticked);
    // Port counts from 1 and the combo box from 0: port 2 selects index 1, LPT2. Port 0 gives -1,
    // which shows no selection.
    portBoxes_[kind]->setCurrentIndex(use.Port - 1);
    fontPageButtons_[kind]->setVisible(use.Ticked);
  }
  for (int kind = 0; kind < kFileOutputKinds; ++kind) {
    const auto& use = choice_.Files[static_cast<std::size_t>(kind)];
    fileBoxes_[kind]->setChecked(use.Ticked);
    fileEdits_[kind]->setText(QtFromBig5(use.File));
    // Excel outputs the whole workbook: it has no page range.
    filePageButtons_[kind]->setVisible(use.Ticked && kind != kExcelOutput);
  }
}

void TBatchStrSelectForm::FontPrinterTicked(int kind, bool ticked) {
  // For a click the box already has this state; when a port was picked, this is what ticks it.
  fontBoxes_[kind]->setChecked(ticked);
  // A ticked printer needs a port, so an empty selection becomes LPT1.
  if (ticked && portBoxes_[kind]->currentIndex() < 0) portBoxes_[kind]->setCurrentIndex(0);
  fontPageButtons_[kind]->setVisible(ticked);
}

void TBatchStrSelectForm::FileTicked(int kind, bool ticked) {
  // Ticking a row with a blank name fills in "*"; unticking leaves the name in place.
  if (ticked && fileEdits_[kind]->text().trimmed().isEmpty()) fileEdits_[kind]->setText(QStringLiteral("*"));
  filePageButtons_[kind]->setVisible(ticked && kind != kExcelOutput);
}

// The ranges are tested from the highest down, so each test needs only a lower bound: slot 11 is
// Printers[1], slot 4 is Files[1] and slot 2 is FontPrinters[2]. The result refers into choice_,
// so writing to it changes the setting itself. The slot must belong to an existing device; -1, the
// mark for a closed panel, must not be passed.
DevicePages& TBatchStrSelectForm::Slot(int slot) {
  if (slot >= kFirstPrinterSlot)
    return choice_.Printers[static_cast<std::size_t>(slot - kFirstPrinterSlot)].Pages;
  if (slot >= kFirstFileSlot) return choice_.Files[static_cast<std::size_t>(slot - kFirstFileSlot)].Pages;
  return choice_.FontPrinters[static_cast<std::size_t>(slot)].Pages;
}

void TBatchStrSelectForm::OpenPagePanel(int slot) {
  pageSlot_ = slot;
  const DevicePages& pages = Slot(slot);
  SPageEdit->setText(QtFromBig5(pages.From));
  EPageEdit->setText(QtFromBig5(pages.To));
  // Filled even when the box is hidden, because confirming writes its text back. Otherwise a font
  // printer or file output would take over the value left by the device edited before it.
  PageCntEdit->setText(QtFromBig5(pages.Extra));
  // Copies belong to printers; a device's further value rides along unseen.
  const bool printer = slot >= kFirstPrinterSlot;
  PageCntEdit->setVisible(printer);
  PageCntLB->setVisible(printer);
  // Disabled until the panel closes, so that no other page button can change pageSlot_ and the OK
  // button cannot accept the dialog with a page entry half done.
  MainPanel->setEnabled(false);
  OKBtn->setEnabled(false);
  CancelBtn->setEnabled(false);
  SetPagePanel->show();
  SPageEdit->setFocus();
}

// Returns whether the entries were stored. Both page texts are checked before either is written,
// so a wrong one leaves choice_ unchanged and the panel open with the focus on the faulty box.
bool TBatchStrSelectForm::OKSetPageBitBtnClick() {
  if (pageSlot_ < 0) return false;
  for (QLineEdit* edit : {SPageEdit, EPageEdit}) {
    if (ValidPageText(Trim(Big5FromQt(edit->text())))) continue;
    ShowMessageBox("輸入頁數資料不正確！"_b5, mtError, mbOK);
    edit->setFocus();
    return false;
  }
  DevicePages& pages = Slot(pageSlot_);
  pages.From = Trim(Big5FromQt(SPageEdit->text()));
  pages.To = Trim(Big5FromQt(EPageEdit->text()));
  pages.Extra = Trim(Big5FromQt(PageCntEdit->text()));
  // Cancelling only resets the panel and does not touch choice_, so it also serves to close the
  // panel after storing.
  CancelSetPageBitBtnClick();
  return true;
}

void TBatchStrSelectForm::CancelSetPageBitBtnClick() {
  pageSlot_ = -1;
  SetPagePanel->hide();
  MainPanel->setEnabled(true);
  OKBtn->setEnabled(true);
  CancelBtn->setEnabled(true);
}

void TBatchStrSelectForm::GetFileNameSBtnClick(int kind) {
  // Starts at the first type of the filter, which holds if ChooseFile does not set it.
  int variant = 1;
  const std::string chosen = ChooseFile ? ChooseFile(kind, variant) : std::string();
  if (Trim(chosen).empty()) return;
  fileEdits_[kind]->setText(QtFromBig5(FileTargetFromDialog(kind, chosen, variant)));
  fileBoxes_[kind]->setChecked(true);
  // Called after the name is in place, so that FileTicked finds it and does not put "*" there.
  FileTicked(kind, true);
}

// Gathers the ticks, ports and names; the page settings are already in choice_ from the page
// panel.
void TBatchStrSelectForm::OKBtnClick() {
  for (std::size_t i = 0; i < printerBoxes_.size(); ++i)
    choice_.Printers[i].Ticked = printerBoxes_[i]->isChecked();
  for (int kind = 0; kind < kFontPrinterKinds; ++kind) {
    auto& use = choice_.FontPrinters[static_cast<std::size_t>(kind)];
    use.Ticked = fontBoxes_[kind]->isChecked();
    // The reverse of ShowChoice: index 0 is stored as port 1, and no selection (-1) as port 0.
    use.Port = portBoxes_[kind]->currentIndex() + 1;
  }
  for (int kind = 0; kind < kFileOutputKinds; ++kind) {
    auto& use = choice_.Files[static_cast<std::size_t>(kind)];
    use.Ticked = fileBoxes_[kind]->isChecked();
    use.File = Trim(Big5FromQt(fileEdits_[kind]->text()));
  }
  // Written with the same printers_ the line was parsed with, so the indexes agree. Cancelling
  // skips this and leaves Line as it was given.
  Line = WriteBatchDeviceLine(choice_, printers_);
  accept();
}

bool TBatchStrSelectForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == SPageEdit || watched == EPageEdit)) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window taking the focus (the message itself) is no leaving.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      auto* edit = static_cast<QLineEdit*>(watched);
      // Put off until the focus change is complete, because EditPageExit asks which widget has the
      // focus now, and a message box opened inside the focus event would disturb the change. With
      // this as context, the call is dropped if the dialog is destroyed first.
      QTimer::singleShot(0, this, [this, edit] { EditPageExit(edit); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TBatchStrSelectForm::EditPageExit(QLineEdit* edit) {
  // Cancelling the panel leaves it without a check.
  if (checkingPage_ || !SetPagePanel->isVisible() || QApplication::focusWidget() == CancelSetPageBitBtn)
    return;
  if (ValidPageText(Trim(Big5FromQt(edit->text())))) return;
  // Bars a second check while the message is up; the focus moving on could otherwise bring up
  // another one.
  checkingPage_ = true;
  ShowMessageBox("輸入頁數資料不正確！"_b5, mtError, mbOK);
  checkingPage_ = false;
  edit->setFocus();
}

void TBatchStrSelectForm::keyPressEvent(QKeyEvent* event) {
  // While the panel is open, Enter and Escape act on it and not on the dialog. This must come
  // before the Enter case below, which calls OKBtnClick directly and would not be stopped by the
  // disabled OK button.
  if (SetPagePanel->isVisible()) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      OKSetPageBitBtnClick();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      CancelSetPageBitBtnClick();
      return;
    }
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OKBtnClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1132);
    return;
  }
  // With the panel closed, Escape is handled here by QDialog, which rejects the dialog.
  QDialog::keyPressEvent(event);
}

void InstallBatchDeviceDialog() {
  InstallBatchDeviceDialogHook([](std::string& line) {
    // The printer list is passed as a function that the constructor calls, so each dialog shows
    // the printers installed at that moment.
    TBatchStrSelectForm form(line, InstalledPrinterNames, QApplication::activeModalWidget());
    if (form.exec() != QDialog::Accepted) return false;
    line = form.Line;
    return true;
  });
}

}  // namespace vyr
