// The print preview's adjusting window: its tool bar, keys and popup menu.
#include "print/preview/ui/AdjustViewForm.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/printing/PrintUnits.h"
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
#include "print/preview/ui/AdjustEditTextForm.h"
#include "print/preview/ui/AdjustImageFrm.h"
#include "print/preview/ui/AdjustViewPaper.h"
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

// Builds the adjusting window around a scrolled page and turns buttons, keys, wheel and popup
// entries into calls of its editing, paging, printing and export methods. The constructor creates
// the widgets and then the popup menu, which needs the paper and the status panels to exist. The
// first showEvent arranges the tool bar for the composer's forms and data files, sizes the window
// and queues the composing of the first page. The popup entries also hold state: their ticks are
// the print switches read through Switch, and their enabled state decides whether some keys act.
// Closing passes through done, which refuses while a PDF copy is being written.
bool PreviewPictureLoads(const std::string& name) {
  QImage picture;
  return LoadImageFile(picture, name, false);
}

// The hint is the caption too, unless a shorter caption is given: the long
// hints of the batch buttons would not fit the tool bar as captions.
QToolButton* TAdjustViewForm::Button(const char* name, const QString& hint, const QString& caption) {
  auto* button = new QToolButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  button->setText(caption.isEmpty() ? hint : caption);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

// Order matters: BackPanel and StatusPanels come before BuildPopupMenu, which connects to the one
// and whose switches write into the other. PopupEntry can be used only after that call, so the
// handlers connected earlier may reach it because they run later, on a click.
TAdjustViewForm::TAdjustViewForm(FormPageComposer& composer, QWidget* parent)
    : QDialog(parent), composer_(composer) {
  setObjectName(QStringLiteral("AdjustViewForm"));
  setWindowTitle(QStringLiteral("調整表單"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("BtnPanel"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 2, 2, 2);
  UnLockSBtn = Button("UnLockSBtn", QStringLiteral("切換成可移動資料"));
  LockSBtn = Button("LockSBtn", QStringLiteral("切換成不能移動資料"));
  MoveSingleSBtn = Button("MoveSingleSBtn", QStringLiteral("切換成單項移動"));
  MoveGroupSBtn = Button("MoveGroupSBtn", QStringLiteral("切換成群組移動"));
  NewSBtn = Button("NewSBtn", QStringLiteral("新增文字"));
  EditSBtn = Button("EditSBtn", QStringLiteral("修改文字內容"));
  DelSBtn = Button("DelSBtn", QStringLiteral("刪除資料"));
  FirstSBtn = Button("FirstSBtn", QStringLiteral("第一頁"));
  PriorSBtn = Button("PriorSBtn", QStringLiteral("上一頁"));
  NextSBtn = Button("NextSBtn", QStringLiteral("下一頁"));
  LastSBtn = Button("LastSBtn", QStringLiteral("最後一頁"));
  PrinterSetupSBtn = Button("PrinterSetupSBtn", QStringLiteral("列印"));
  RealFontPrtSBtn = Button("RealFontPrtSBtn", QStringLiteral("實體字列印"));
  OutTextSBtn = Button("OutTextSBtn", QStringLiteral("輸出資料"));
  BatchPrtStrSBtn =
      Button("BatchPrtStrSBtn", QStringLiteral("依批次設定做單筆資料的輸出"), QStringLiteral("單筆批次輸出"));
  BatchPrtSBtn = Button("BatchPrtSBtn", QStringLiteral("以目前設定的印表機做整批資料的輸出"),
                        QStringLiteral("整批列印"));
  BatchRealSBtn = Button("BatchRealSBtn", QStringLiteral("實體字批次列印"));
  BatchFaxSBtn = Button("BatchFaxSBtn", QStringLiteral("批次傳真"));
  BatchPDFSBtn = Button("BatchPDFSBtn", QStringLiteral("批次轉出PDF成一個檔案"), QStringLiteral("批次PDF"));
  BatchWordSBtn =
      Button("BatchWordSBtn", QStringLiteral("批次轉出MSWord成一個檔案"), QStringLiteral("批次Word"));
  BatchPrtStrsSBtn = Button("BatchPrtStrsSBtn", QStringLiteral("依批次設定做整批資料的輸出"),
                            QStringLiteral("整批批次輸出"));
  PrintBkgCBox = new QCheckBox(QStringLiteral("底圖"), this);
  PrintBkgCBox->setObjectName(QStringLiteral("PrintBkgCBox"));
  BatchFormCBox = new QComboBox(this);
  BatchFormCBox->setObjectName(QStringLiteral("BatchFormCBox"));
  DBDFileCBox = new QComboBox(this);
  DBDFileCBox->setObjectName(QStringLiteral("DBDFileCBox"));
  ExitSBtn = Button("ExitSBtn", QStringLiteral("離開&X"));
  for (QWidget* widget : std::initializer_list<QWidget*>{
           UnLockSBtn,      LockSBtn,      MoveSingleSBtn,   MoveGroupSBtn, NewSBtn,       EditSBtn,
           DelSBtn,         FirstSBtn,     PriorSBtn,        NextSBtn,      LastSBtn,      PrinterSetupSBtn,
           RealFontPrtSBtn, OutTextSBtn,   BatchPrtStrSBtn,  BatchPrtSBtn,  BatchRealSBtn, BatchFaxSBtn,
           BatchPDFSBtn,    BatchWordSBtn, BatchPrtStrsSBtn, PrintBkgCBox})
    row->addWidget(widget);
  // Only the two lists have a stretch factor, so they take the width that the buttons leave over.
  row->addWidget(BatchFormCBox, 1);
  row->addWidget(DBDFileCBox, 1);
  row->addWidget(ExitSBtn);
  // The toolbar never makes the window wider than the screen: the buttons
  // a job does not need are hidden before the window is first shown.
  bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout->addWidget(bar);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setAlignment(Qt::AlignCenter);
  ScrollBox->setBackgroundRole(QPalette::Dark);
  BackPanel = new PaperView(*this);
  ScrollBox->setWidget(BackPanel);
  // The filter sees wheel events before the scroll area does, which lets eventFilter replace its
  // scrolling.
  ScrollBox->viewport()->installEventFilter(this);
  layout->addWidget(ScrollBox, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("PrevStatusBar"));
  status->setSizeGripEnabled(false);
  // The handlers address the panels by index: 1 shows the moving mode, 2 the reprint switches and
  // 3 the Chinese-text switches. The last panel is left-aligned and stretches over the rest of the
  // bar.
  const int widths[5] = {148, 104, 47, 79, 50};
  for (int i = 0; i < 5; ++i) {
    StatusPanels[i] = new QLabel(status);
    StatusPanels[i]->setMinimumWidth(widths[i]);
    if (i < 4) StatusPanels[i]->setAlignment(Qt::AlignCenter);
    status->addWidget(StatusPanels[i], i == 4 ? 1 : 0);
  }
  layout->addWidget(status);

  PrevTimer = new QTimer(this);
  PrevTimer->setObjectName(QStringLiteral("PrevTimer"));
  PrevTimer->setInterval(300);
  connect(PrevTimer, &QTimer::timeout, this, [this] {
    // A QTimer repeats, so without the stop reject would be called again every 300 ms whenever
    // done keeps the window open. The timer is only prepared here, not started.
    PrevTimer->stop();
    reject();
  });

  // Locked and in group move at the start.
  UnLockSBtn->show();
  LockSBtn->hide();
  MoveSingleSBtn->show();
  MoveGroupSBtn->hide();
  // Printer-font printing works once its dialog is installed; one Word
  // file of the batch once the Word writer is.
  RealFontPrtSBtn->setEnabled(Global.CanPrint && HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts);
  EditSBtn->setEnabled(false);
  OutTextSBtn->setEnabled(Global.CanExport);
  BatchWordSBtn->setEnabled(Global.CanExport && HooksOf<PrintingHooks>().Installed().ExportPagesToOffice);
  BatchRealSBtn->setEnabled(Global.CanPrint && HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts);
  DelSBtn->setEnabled(false);
  PrinterSetupSBtn->setEnabled(Global.CanPrint);
  PrintBkgCBox->setVisible(Global.CanPrint);
  PrintBkgCBox->setChecked(Global.PrintBackground);

  connect(UnLockSBtn, &QToolButton::clicked, this, [this] { SetMovingAllowed(true); });
  connect(LockSBtn, &QToolButton::clicked, this, [this] { SetMovingAllowed(false); });
  connect(MoveSingleSBtn, &QToolButton::clicked, this, [this] { SetGroupMove(false); });
  connect(MoveGroupSBtn, &QToolButton::clicked, this, [this] { SetGroupMove(true); });
  connect(DelSBtn, &QToolButton::clicked, this, [this] { DeleteSelection(); });
  connect(NewSBtn, &QToolButton::clicked, this, [this] { AddText(); });
  connect(EditSBtn, &QToolButton::clicked, this, [this] { EditText(); });
  // Page numbers count from 1 to PageCount. The neighbouring page is requested without a range
  // check here: on page 1 PriorSBtn passes 0.
  connect(FirstSBtn, &QToolButton::clicked, this, [this] { GoToPage(1); });
  connect(PriorSBtn, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage - 1); });
  connect(NextSBtn, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage + 1); });
  connect(LastSBtn, &QToolButton::clicked, this, [this] { GoToPage(PageCount); });
  connect(PrinterSetupSBtn, &QToolButton::clicked, this, [this] { PrintWithDialog(); });
  connect(RealFontPrtSBtn, &QToolButton::clicked, this, [this] { RealFontPrintWithDialog(); });
  connect(OutTextSBtn, &QToolButton::clicked, this, [this] {
    // The page on screen goes into the file with its edits; a failing step
    // leaves the window as it is.
    try {
      // The steps depend on their order: the edits must be saved before the export reads the
      // pages, and the list of output files is emptied first so that the mail step gets only those
      // of this export.
      SavePageComponents();
      OutputFiles().clear();
      const int kind = Global.Settings.Number("PreviewExportType");
      // A missing or zero setting falls back to text output.
      ExportPagesWithDialog(kind > 0 ? kind : kOutputText, 1, 0);
      MailOutputFiles();
    } catch (const std::exception&) {
    }
  });
  connect(BatchPrtStrSBtn, &QToolButton::clicked, this, [this] { OutputFormByDeviceList(true); });
  // RunBatchButton gets the position in this list, from 0 for BatchPrtSBtn to 5 for
  // BatchPrtStrsSBtn, so a button inserted or moved here changes the numbers of those after it.
  // Each handler keeps its own copy of the number. BatchPrtStrSBtn is not in the list, having its
  // own call above.
  int tag = 0;
  for (QToolButton* batch :
       {BatchPrtSBtn, BatchRealSBtn, BatchFaxSBtn, BatchPDFSBtn, BatchWordSBtn, BatchPrtStrsSBtn})
    connect(batch, &QToolButton::clicked, this, [this, button = tag++] { RunBatchButton(button); });
  // The kind is the file type chosen; a name typed without extension takes
  // the type's.
  AskExportFile = [](std::string& fileName, int& kind) {
    SaveDialogRequest request;
    request.Title = "輸出資料"_b5;
    request.Filter = LocalizeWording(OutputKindFilter());
    // The incoming fileName is split into folder and name to give the dialog its start values.
    request.InitialFolder = FolderOfPath(fileName);
    request.FileName = NameOfPath(fileName);
    request.FilterIndex = kind;
    const SaveDialogAnswer answer = ShowTypedSaveDialog(request);
    // A cancelled dialog returns before either reference is written, so the caller keeps its
    // former name and kind.
    if (answer.Path.empty()) return false;
    fileName = answer.Path;
    kind = answer.FilterIndex;
    return true;
  };
  // The activated signal comes only from a choice by the user, so filling the lists in
  // ArrangeToolbar does not switch form or data file.
  connect(BatchFormCBox, &QComboBox::activated, this, [this](int index) { ChooseForm(index); });
  connect(DBDFileCBox, &QComboBox::activated, this, [this](int index) { ChooseDataFile(index); });
  connect(ExitSBtn, &QToolButton::clicked, this, [this] { accept(); });
  BuildPopupMenu();
  BreakOff = new TBreakOffForm(this);
  PrepareForm(this, false);
  // A provisional size: the first showEvent sets the height from the screen, and the width too
  // unless the window stands beside the layout adjuster.
  resize(1000, 800);
}

TAdjustViewForm::~TAdjustViewForm() {
  // The picture dialog holds a reference to this window, so it goes first, before the hook runs
  // and while the window is still whole.
  pictureDialog_.reset();
  const auto& closed = HooksOf<PrintingHooks>().Installed().PreviewClosed;
  // The hook is optional and is told only about a preview that belongs to the layout adjuster.
  if (LayoutAdjusterMode && closed) closed();
}

// Combines the zoom with the ratio of the paper widget's resolution to ScreenPixelsPerInch. With
// 120 against 96 dots per inch, a zoom of 100 gives 1.25 and a zoom of 200 gives 2.5.
double TAdjustViewForm::Scale() const {
  return ZoomPercent / 100.0 * BackPanel->logicalDpiX() / ScreenPixelsPerInch();
}

void TAdjustViewForm::showEvent(QShowEvent* event) {
  // A window can be shown more than once, for instance after being hidden; arranging, sizing and
  // composing happen the first time only, so a later show keeps the user's size and page.
  if (firstShow_) {
    ExcelTarget.Clear();
    ArrangeToolbar();
    // The preview takes the screen's height (less a strip) and, unless it
    // sits beside the layout adjuster, its whole width.
    if (const QScreen* screen = this->screen()) {
      const QRect area = screen->availableGeometry();
      const int left = LayoutAdjusterMode ? x() : area.left();
      const int width = LayoutAdjusterMode ? this->width() : area.width();
      // An available height of 1040 gives 1010; the lower bound of 200 takes over once less than
      // 230 is available.
      setGeometry(left, area.top(), width, std::max(area.height() - 30, 200));
    }
  }
  QDialog::showEvent(event);
  if (!firstShow_) return;
  firstShow_ = false;
  // The zero timer lets showEvent finish and control return to the event loop before composing
  // starts, so a long composition does not hold up the showing of the window.
  QTimer::singleShot(0, this, [this] { ComposeAndShowFirstPage(); });
}

// One of three arrangements results. A single data file is enough to show DBDFileCBox, and it
// takes precedence over the forms. Without data files, two or more forms show BatchFormCBox. With
// neither, both lists and the batch buttons are hidden.
void TAdjustViewForm::ArrangeToolbar() {
  const std::vector<std::string> files = composer_.DataFileLines();
  const bool manyFiles = !composer_.DataFileList.empty();
  const bool manyForms = composer_.FormRefList.size() >= 2;
  BatchFormCBox->clear();
  for (const std::string& form : composer_.FormRefList) BatchFormCBox->addItem(QtFromBig5(form));
  DBDFileCBox->clear();
  for (const std::string& file : files) DBDFileCBox->addItem(QtFromBig5(file));
  BatchFormCBox->setVisible(!manyFiles && manyForms);
  DBDFileCBox->setVisible(manyFiles);
  for (QToolButton* batch : {BatchPrtStrSBtn, BatchPrtSBtn, BatchRealSBtn, BatchFaxSBtn, BatchPDFSBtn,
                             BatchWordSBtn, BatchPrtStrsSBtn})
    batch->setVisible(manyFiles || manyForms);
  // This must follow the loop above, which has just made these two visible along with the other
  // batch buttons.
  if (manyFiles) {
    BatchPrtStrSBtn->hide();
    BatchPrtStrsSBtn->hide();
  }
}

// Carries out the keys that the popup menu displays, since its entries do not act on them for the
// window. A key handled here does not reach QDialog; the rest do, among them Escape, which rejects
// the dialog.
void TAdjustViewForm::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers keys = event->modifiers();
  // Only plain Ctrl or plain Alt rules the help out, so Shift+F1 opens it as well.
  if (event->key() == Qt::Key_F1 && keys != Qt::ControlModifier && keys != Qt::AltModifier) {
    ShowHelpPage(1043);
    return;
  }
  // The modifiers are compared as a whole: Ctrl+Shift+C is not Ctrl+C and goes on to QDialog.
  if (keys == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_T: return Align(AlignSide::Up);
      case Qt::Key_B: return Align(AlignSide::Bottom);
      case Qt::Key_L: return Align(AlignSide::Left);
      case Qt::Key_R: return Align(AlignSide::Right);
      case Qt::Key_D:
        // A disabled entry still uses up the key; it just does nothing. The same holds for Ctrl+M,
        // Ctrl+U and Ctrl+V below.
        if (PopupEntry("DelComponent")->isEnabled()) DeleteSelection();
        return;
      case Qt::Key_A: return AddText();
      // The key stands for the transparent variant; the opaque one is reached only from the menu.
      case Qt::Key_I: return AddPictureFromFile(true);
      case Qt::Key_M:
        if (PopupEntry("AdjustImage")->isEnabled()) OpenPictureDialog(clickedPicture_);
        return;
      case Qt::Key_U:
        if (PopupEntry("EditText")->isEnabled()) EditText();
        return;
      // Needs no check of an entry, since CopySelection returns by itself when there is nothing to
      // copy.
      case Qt::Key_C: return CopySelection();
      case Qt::Key_V:
        if (PopupEntry("PasteComponent")->isEnabled()) Paste();
        return;
      default: break;
    }
  } else if (keys == Qt::AltModifier) {
    switch (event->key()) {
      case Qt::Key_L: return SetMovingAllowed(false);
      case Qt::Key_U: return SetMovingAllowed(true);
      case Qt::Key_G: return SetGroupMove(true);
      case Qt::Key_S: return SetGroupMove(false);
      case Qt::Key_X: accept(); return;
      default: break;
    }
  }
  QDialog::keyPressEvent(event);
}

bool TAdjustViewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    const bool up = wheel->angleDelta().y() > 0;
    QScrollBar* bar = ScrollBox->verticalScrollBar();
    // Each wheel event moves 25 units whatever its strength. From 10, one step up gives -15 and is
    // held at 0; the scroll bar itself limits the other end.
    bar->setValue(std::max(0, bar->value() + (up ? -25 : 25)));
    // With Ctrl the page is scrolled and zoomed by the same event, the scroll coming first.
    if (wheel->modifiers() == Qt::ControlModifier) ZoomStep(up);
    // Returning true keeps the event from the scroll area, which would otherwise scroll a second
    // time.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Finds an entry by the object name that BuildPopupMenu gave it, and returns null for an unknown
// name. Most callers use the result without a check, so renaming an entry means changing the name
// in each of them.
QAction* TAdjustViewForm::PopupEntry(const char* name) const {
  return PrevPopupMenu->findChild<QAction*>(QString::fromLatin1(name));
}

// An unknown name counts as switched off.
bool TAdjustViewForm::Switch(const char* name) const {
  QAction* entry = PopupEntry(name);
  return entry && entry->isChecked();
}

bool TAdjustViewForm::ReprintMode() const {
  return Switch("RepairPrtForForm") || Switch("RepairPrtForPrint");
}

void TAdjustViewForm::BuildPopupMenu() {
  PrevPopupMenu = new QMenu(this);
  PrevPopupMenu->setObjectName(QStringLiteral("PrevPopupMenu"));
  auto add = [this](const char* name, const QString& caption, const QString& keys, auto handler) {
    auto* entry = new QAction(caption, PrevPopupMenu);
    entry->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) entry->setShortcut(QKeySequence(keys));
    // Limits the shortcut to the menu itself, where it serves to display the key. In the window
    // keyPressEvent answers the same keys, with checks of its own.
    entry->setShortcutContext(Qt::WidgetShortcut);
    connect(entry, &QAction::triggered, this, handler);
    PrevPopupMenu->addAction(entry);
    return entry;
  };
  add("AddText", QStringLiteral("新增文字"), QStringLiteral("Ctrl+A"), [this] { AddText(); });
  add("AddGraphic1", QStringLiteral("新增圖檔(透空)"), QStringLiteral("Ctrl+I"),
      [this] { AddPictureFromFile(true); });
  add("AddGraphic2", QStringLiteral("新增圖檔(不透空)"), QString(), [this] { AddPictureFromFile(false); });
  add("DelComponent", QStringLiteral("刪除資料"), QStringLiteral("Ctrl+D"), [this] { DeleteSelection(); });
  add("CopyComponent", QStringLiteral("複製"), QStringLiteral("Ctrl+C"), [this] { CopySelection(); });
  add("Copy2Windows", QStringLiteral("複製至 Windows 剪貼簿"), QString(), [this] {
    // Puts only plain text on the clipboard, without the program's own block, so a later Paste
    // takes its plain-text path and loses the fonts and pictures. An empty selection leaves the
    // clipboard alone.
    const std::string text = CopySelectionText(page_);
    if (!text.empty()) QGuiApplication::clipboard()->setText(QtFromBig5(text));
  });
  add("PasteComponent", QStringLiteral("貼上"), QStringLiteral("Ctrl+V"), [this] { Paste(); });
  PrevPopupMenu->addSeparator();
  add("EditText", QStringLiteral("更改文字內容"), QStringLiteral("Ctrl+U"), [this] { EditText(); });
  add("AdjustImage", QStringLiteral("變更圖檔"), QStringLiteral("Ctrl+M"),
      [this] { OpenPictureDialog(clickedPicture_); });
  PrevPopupMenu->addSeparator();
  add("AlignUp", QStringLiteral("向上靠齊"), QStringLiteral("Ctrl+T"), [this] { Align(AlignSide::Up); });
  add("AlignBottom", QStringLiteral("向下靠齊"), QStringLiteral("Ctrl+B"),
      [this] { Align(AlignSide::Bottom); });
  add("AlignLeft", QStringLiteral("向左靠齊"), QStringLiteral("Ctrl+L"), [this] { Align(AlignSide::Left); });
  add("AlignRight", QStringLiteral("向右靠齊"), QStringLiteral("Ctrl+R"),
      [this] { Align(AlignSide::Right); });
  PrevPopupMenu->addSeparator();
  add("LockComponent", QStringLiteral("不能移動資料"), QStringLiteral("Alt+L"),
      [this] { SetMovingAllowed(false); });
  add("UnLockComponent", QStringLiteral("允許移動資料"), QStringLiteral("Alt+U"),
      [this] { SetMovingAllowed(true); });
  PrevPopupMenu->addSeparator();
  add("MoveGroup", QStringLiteral("群組移動"), QStringLiteral("Alt+G"), [this] { SetGroupMove(true); });
  add("MoveSingle", QStringLiteral("單項移動"), QStringLiteral("Alt+S"), [this] { SetGroupMove(false); });
  PrevPopupMenu->addSeparator();
  // The print switches: at most one of each pair, shown in the status bar.
  const auto pair = [this](const char* first, const char* second, int panel, const char* text) {
    for (const char* name : {first, second}) {
      QAction* entry = PopupEntry(name);
      entry->setCheckable(true);
      // Comparing the pointers is enough, as name is a copy of either first or second.
      const char* other = name == first ? second : first;
      connect(entry, &QAction::toggled, this, [this, other, panel, text](bool on) {
        if (on) PopupEntry(other)->setChecked(false);
        // Unticking the other entry runs its handler inside this one. Example: with the second
        // ticked, ticking the first calls the second's handler with on false; it finds the first
        // ticked and keeps the text, and so does the outer call. The panel is emptied only when
        // both are off.
        const bool any = Switch(other) || on;
        StatusPanels[panel]->setText(any ? QtFromBig5(LocalizeWording(Utf8ToBig5(text))) : QString());
      });
    }
  };
  // These four do nothing when chosen: their tick is the whole effect, and it is read later
  // through Switch.
  add("DelCCharPrint", QStringLiteral("剔除中文列印"), QString(), [] {});
  add("CCharTranSpacePrint", QStringLiteral("空白取代中文列印"), QString(), [] {});
  add("RepairPrtForForm", QStringLiteral("依版面位置補印資料"), QString(), [] {});
  add("RepairPrtForPrint", QStringLiteral("依列表機位置補印資料"), QString(), [] {});
  pair("DelCCharPrint", "CCharTranSpacePrint", 3, "只印英文");
  pair("RepairPrtForForm", "RepairPrtForPrint", 2, "補印");
  PrevPopupMenu->addSeparator();
  add("ExitPrev", QStringLiteral("離開"), QStringLiteral("Alt+X"), [this] { accept(); });
  for (const char* name : {"LockComponent", "UnLockComponent", "MoveGroup", "MoveSingle"})
    PopupEntry(name)->setCheckable(true);
  // These ticks have to agree with the buttons shown at the start and with the modes in
  // selection_. SetMovingAllowed and SetGroupMove leave the buttons alone when the mode is
  // unchanged, so a mismatch would stay until the mode really changes.
  PopupEntry("LockComponent")->setChecked(true);
  PopupEntry("MoveGroup")->setChecked(true);
  // Follows copying in other programs too, so the paste entry is current before the menu opens or
  // Ctrl+V is pressed.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteEntry(); });
  BackPanel->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives relative to the paper, while popup expects screen coordinates.
  connect(BackPanel, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PrevPopupMenu->popup(BackPanel->mapToGlobal(at)); });
}

// accept, reject and the window's close button all end here, so this one check covers every way of
// closing. While WritingPdfCopy is set the window stays open and its result is not set.
void TAdjustViewForm::done(int result) {
  if (WritingPdfCopy) {
    ShowMessageBox("正在轉 PDF 檔中，請稍待再關閉視窗 !"_b5, mtWarning, mbOK, 0);
    return;
  }
  QDialog::done(result);
}

}  // namespace vyr
