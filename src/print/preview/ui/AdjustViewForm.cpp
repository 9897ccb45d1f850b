#include "print/preview/ui/AdjustViewForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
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

bool PreviewPictureLoads(const std::string& name) {
  QImage picture;
  return LoadImageFile(picture, name, false);
}

namespace {

constexpr int kSelectedColor = 0x0000FF;  // red, as the platform numbers colours
// The program's own clipboard block of copied components.
constexpr char kClipboardMimeType[] = "application/x-vyrclipboard";

}  // namespace

// The paper: the shown page drawn at the zoom, the selection in red, and
// the mouse handling of selecting, dragging and the rubber band.
class PaperView : public QWidget {
 public:
  explicit PaperView(TAdjustViewForm& form) : QWidget(nullptr), form_(form) {
    setObjectName(QStringLiteral("BackPanel"));
    setMouseTracking(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    ShownPage shown = form_.page_;
    for (PageText& text : shown.Texts)
      if (text.Selected) text.Font.Color = kSelectedColor;
    DrawShownPage(painter, shown, form_.Scale(), PageDrawOptions{});
    painter.setPen(QPen(Qt::red, 1));
    for (const PagePicture& picture : shown.Pictures) {
      if (picture.Visible && picture.Selected)
        painter.drawRect(QRectF(picture.Left * form_.Scale(), picture.Top * form_.Scale(),
                                picture.Width * form_.Scale() - 1, picture.Height * form_.Scale() - 1));
    }
    if (banding_) {
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      painter.drawRect(QRect(press_, corner_).normalized());
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    press_ = event->position().toPoint();
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool left = event->button() == Qt::LeftButton;
    const bool ctrl = keys == Qt::ControlModifier;
    const bool plain = keys == Qt::NoModifier;
    const QPointF at = event->position() / form_.Scale();
    ShownPage& page = form_.page_;
    PreviewSelection& selection = form_.selection_;
    textHit_ = HitText(at);
    pictureHit_ = textHit_ < 0 ? HitPicture(at) : -1;
    form_.pressPoint_ = at.toPoint();
    form_.clickedText_ = textHit_;
    form_.clickedPicture_ = pictureHit_;
    form_.EditSBtn->setEnabled(textHit_ >= 0);
    if (textHit_ >= 0) {
      if (left && ctrl) {
        SelectTextGroup(page, selection, textHit_, true);
      } else if (left && plain) {
        PressText(page, selection, textHit_);
      }
      form_.DelSBtn->setEnabled(true);
    } else if (pictureHit_ >= 0) {
      if (left && plain) {
        form_.PageEdited = true;
        if (!page.Pictures[pictureHit_].Selected) {
          ClearSelection(page, selection);
          page.Pictures[pictureHit_].Selected = true;
        }
        form_.DelSBtn->setEnabled(true);
      }
    } else if (left && ctrl) {
      ClearSelection(page, selection);
      banding_ = true;
      corner_ = press_;
    } else if (event->button() != Qt::RightButton) {
      ClearSelection(page, selection);
      form_.DelSBtn->setEnabled(false);
    }
    update();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (banding_) {
      corner_ = event->position().toPoint();
      update();
      return;
    }
    if (!(event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)) return;
    if (!form_.selection_.MovingAllowed) return;
    const QPoint moved = event->position().toPoint() - press_;
    const int dx = static_cast<int>(std::lround(moved.x() / form_.Scale()));
    const int dy = static_cast<int>(std::lround(moved.y() / form_.Scale()));
    if (textHit_ >= 0) {
      form_.PageEdited = true;
      if (!MoveSelectedTexts(form_.page_, form_.selection_, dx, dy)) return;
    } else if (pictureHit_ >= 0) {
      if (dx == 0 && dy == 0) return;
      form_.page_.Pictures[pictureHit_].Left += dx;
      form_.page_.Pictures[pictureHit_].Top += dy;
    } else {
      return;
    }
    press_ += QPoint(static_cast<int>(std::lround(dx * form_.Scale())),
                     static_cast<int>(std::lround(dy * form_.Scale())));
    update();
  }

  void mouseReleaseEvent(QMouseEvent*) override {
    if (!banding_) return;
    banding_ = false;
    const double scale = form_.Scale();
    const int hits = SelectByBand(form_.page_, form_.selection_, static_cast<int>(press_.x() / scale),
                                  static_cast<int>(press_.y() / scale), static_cast<int>(corner_.x() / scale),
                                  static_cast<int>(corner_.y() / scale));
    form_.DelSBtn->setEnabled(hits > 0);
    update();
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    mousePressEvent(event);
    if (textHit_ >= 0 && event->button() == Qt::LeftButton) form_.EditText();
    if (pictureHit_ >= 0 && event->button() == Qt::LeftButton) form_.OpenPictureDialog(pictureHit_);
  }

 private:
  int HitText(QPointF at) const {
    const auto& texts = form_.page_.Texts;
    for (int i = static_cast<int>(texts.size()) - 1; i >= 0; --i) {
      const PageText& text = texts[i];
      if (text.Visible &&
          QRectF(text.Left, text.Top, std::max(text.Width, 1), std::max(text.Height, 1)).contains(at))
        return i;
    }
    return -1;
  }
  int HitPicture(QPointF at) const {
    const auto& pictures = form_.page_.Pictures;
    for (int i = static_cast<int>(pictures.size()) - 1; i >= 0; --i) {
      const PagePicture& picture = pictures[i];
      if (picture.Visible && QRectF(picture.Left, picture.Top, picture.Width, picture.Height).contains(at))
        return i;
    }
    return -1;
  }

  TAdjustViewForm& form_;
  QPoint press_, corner_;
  bool banding_ = false;
  int textHit_ = -1, pictureHit_ = -1;
};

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
  ScrollBox->viewport()->installEventFilter(this);
  layout->addWidget(ScrollBox, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("PrevStatusBar"));
  status->setSizeGripEnabled(false);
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
  connect(FirstSBtn, &QToolButton::clicked, this, [this] { GoToPage(1); });
  connect(PriorSBtn, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage - 1); });
  connect(NextSBtn, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage + 1); });
  connect(LastSBtn, &QToolButton::clicked, this, [this] { GoToPage(PageCount); });
  connect(PrinterSetupSBtn, &QToolButton::clicked, this, [this] { PrintWithDialog(); });
  connect(RealFontPrtSBtn, &QToolButton::clicked, this, [this] { RealFontPrintWithDialog(); });
  connect(OutTextSBtn, &QToolButton::clicked, this, [this] {
    OutputFiles().clear();
    const int kind = Global.Settings.Number("PreviewExportType");
    ExportPagesWithDialog(kind > 0 ? kind : kOutputText, 1, 0);
    MailOutputFiles();
  });
  connect(BatchPrtStrSBtn, &QToolButton::clicked, this, [this] { OutputFormByDeviceList(true); });
  int tag = 0;
  for (QToolButton* batch :
       {BatchPrtSBtn, BatchRealSBtn, BatchFaxSBtn, BatchPDFSBtn, BatchWordSBtn, BatchPrtStrsSBtn})
    connect(batch, &QToolButton::clicked, this, [this, button = tag++] { RunBatchButton(button); });
  AskExportFile = [this](std::string& fileName, int& kind) {
    QFileDialog dialog(this, QString(), QtFromBig5(fileName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = QtFromBig5(LocalizeWording(OutputKindFilter())).split(QLatin1Char('|'));
    QStringList names;
    for (qsizetype i = 0; i + 1 < filters.size(); i += 2)
      names << filters[i].trimmed() + QStringLiteral(" (") + QString(filters[i + 1]).replace(';', ' ') + ')';
    dialog.setNameFilters(names);
    if (kind >= 1 && kind <= names.size()) dialog.selectNameFilter(names[kind - 1]);
    dialog.setDefaultSuffix(QtFromBig5(OutputKindExtension(kind)));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, names](const QString& filter) {
      dialog.setDefaultSuffix(QtFromBig5(OutputKindExtension(static_cast<int>(names.indexOf(filter)) + 1)));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = Big5FromQt(dialog.selectedFiles().first());
    kind = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
  };
  connect(BatchFormCBox, &QComboBox::activated, this, [this](int index) { ChooseForm(index); });
  connect(DBDFileCBox, &QComboBox::activated, this, [this](int index) { ChooseDataFile(index); });
  connect(ExitSBtn, &QToolButton::clicked, this, [this] { accept(); });
  BuildPopupMenu();
  BreakOff = new TBreakOffForm(this);
  PrepareForm(this, false);
  resize(1000, 800);
}

TAdjustViewForm::~TAdjustViewForm() {
  pictureDialog_.reset();
  const auto& closed = HooksOf<PrintingHooks>().Installed().PreviewClosed;
  if (LayoutAdjusterMode && closed) closed();
}

double TAdjustViewForm::Scale() const {
  return ZoomPercent / 100.0 * BackPanel->logicalDpiX() / ScreenPixelsPerInch();
}

void TAdjustViewForm::showEvent(QShowEvent* event) {
  if (firstShow_) {
    ExcelTarget.Clear();
    ArrangeToolbar();
    // The preview takes the screen's height (less a strip) and, unless it
    // sits beside the layout adjuster, its whole width.
    if (const QScreen* screen = this->screen()) {
      const QRect area = screen->availableGeometry();
      const int left = LayoutAdjusterMode ? x() : area.left();
      const int width = LayoutAdjusterMode ? this->width() : area.width();
      setGeometry(left, area.top(), width, std::max(area.height() - 30, 200));
    }
  }
  QDialog::showEvent(event);
  if (!firstShow_) return;
  firstShow_ = false;
  QTimer::singleShot(0, this, [this] { ComposeAndShowFirstPage(); });
}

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
  if (manyFiles) {
    BatchPrtStrSBtn->hide();
    BatchPrtStrsSBtn->hide();
  }
}

bool TAdjustViewForm::ComposeAndShowFirstPage() {
  ArrangeToolbar();
  setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool composed = true;
  try {
    if (composer_.ComposeOnShow) composed = composer_.ComposeDeferred();
  } catch (const std::exception&) {
    composed = false;
  }
  QApplication::restoreOverrideCursor();
  setEnabled(true);
  composer_.Pages().Close();
  if (!composed) {
    PrevTimer->start();
    return false;
  }
  StatusText = composer_.MissingFontsText();
  BatchFormCBox->setCurrentIndex(0);
  DBDFileCBox->setCurrentIndex(0);
  CurrentPage = 1;
  ShowPage();
  UpdateModeStatus();
  return true;
}

void TAdjustViewForm::ReadBodyPrintMode() {
  selection_.BodyPrintMode.clear();
  const std::string& table = composer_.SourceFormTable;
  if (ShownFormIndex >= static_cast<int>(composer_.FormRefList.size()) ||
      (table != "CB20" && table != "CB20L"))
    return;
  std::string form = composer_.FormRefList[ShownFormIndex];
  const auto dot = form.find('.');
  if (dot != std::string::npos) form.resize(dot);
  try {
    Query mode(composer_.SourceFormFolder);
    mode.SetSQL("SELECT `BodyPrintMode` FROM `" + table + "` WHERE `FormName` = :name");
    mode.ParamByName("name").SetAsString(form);
    mode.Open();
    if (!mode.IsEmpty()) selection_.BodyPrintMode = mode.FieldByName("BodyPrintMode").AsString();
  } catch (const DbError&) {
  }
}

void TAdjustViewForm::ShowPage() {
  // The picture dialog works on a picture of the page it was opened on.
  pictureDialog_.reset();
  const bool shown = LoadShownPage(composer_.PageFolder(), ShownDataFileIndex, ShownFormIndex, CurrentPage,
                                   page_, PreviewPictureLoads);
  if (shown) PageCount = std::max(page_.PageCount, 1);
  ClearSelection(page_, selection_);
  ReadBodyPrintMode();
  PageEdited = false;
  DelSBtn->setEnabled(false);
  const PageNavigation nav = NavigationFor(CurrentPage, PageCount);
  FirstSBtn->setEnabled(nav.First);
  PriorSBtn->setEnabled(nav.Prior);
  NextSBtn->setEnabled(nav.Next);
  LastSBtn->setEnabled(nav.Last);
  BackPanel->setFixedSize(static_cast<int>(std::lround(page_.Width * Scale())),
                          static_cast<int>(std::lround(page_.Height * Scale())));
  if (LayoutAdjusterMode) {
    // Beside the layout adjuster, at the right edge of the screen.
    const QScreen* screen = this->screen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    const QWidget* adjuster = parentWidget();
    const WindowPlace place =
        BesideLayoutAdjuster(BackPanel->width(), screenWidth, adjuster ? adjuster->height() : height());
    setGeometry(place.Left, place.Top, place.Width, place.Height);
  }
  ScrollBox->horizontalScrollBar()->setValue(0);
  ScrollBox->verticalScrollBar()->setValue(0);
  const std::string formRef = ShownFormIndex < static_cast<int>(composer_.FormRefList.size())
                                  ? composer_.FormRefList[ShownFormIndex]
                                  : std::string();
  setWindowTitle(QtFromBig5(LocalizeWording("預覽列印  < "_b5) + formRef + " -- " + page_.FormDesc + " > (") +
                 DBDFileCBox->currentText() + QStringLiteral(")"));
  StatusPanels[0]->setText(QtFromBig5(LocalizeWording("頁數 : "_b5) + std::to_string(CurrentPage) + " / " +
                                      std::to_string(PageCount)));
  std::string status = StatusText;
  if (!page_.AddPrintName.empty() && status.rfind(LocalizeWording(" 加印 "_b5), 0) != 0)
    StatusText = status = LocalizeWording(" 加印 "_b5 + page_.AddPrintName) + "  " + status;
  StatusPanels[4]->setText(QtFromBig5(status));
  BackPanel->update();
}

void TAdjustViewForm::SavePageComponents() {
  if (!PageEdited) return;
  try {
    composer_.Pages().SavePageComponents(ShownDataFileIndex, ShownFormIndex, CurrentPage,
                                         TextComponentsOf(page_), PictureComponentsOf(page_));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK, 0);
  }
  composer_.Pages().Close();
  PageEdited = false;
}

void TAdjustViewForm::GoToPage(int page) {
  if (page < 1 || page > PageCount || page == CurrentPage) return;
  SavePageComponents();
  CurrentPage = page;
  ShowPage();
}

void TAdjustViewForm::ChooseForm(int index) {
  if (index < 0 || index == ShownFormIndex) return;
  SavePageComponents();
  ShownFormIndex = index;
  CurrentPage = 1;
  ShowPage();
}

void TAdjustViewForm::ChooseDataFile(int index) {
  if (index < 0 || index == ShownDataFileIndex) return;
  SavePageComponents();
  ShownDataFileIndex = index;
  CurrentPage = 1;
  ShowPage();
}

void TAdjustViewForm::ZoomStep(bool up) {
  ZoomPercent = NextZoom(ZoomPercent, up);
  BackPanel->setFixedSize(static_cast<int>(std::lround(page_.Width * Scale())),
                          static_cast<int>(std::lround(page_.Height * Scale())));
  BackPanel->update();
}

void TAdjustViewForm::DeleteSelection() {
  bool any = false;
  for (PageText& text : page_.Texts) {
    if (text.Visible && text.Selected) {
      text.Visible = false;
      any = true;
    }
  }
  for (PagePicture& picture : page_.Pictures) {
    if (picture.Visible && picture.Selected) {
      picture.Visible = false;
      any = true;
    }
  }
  if (!any) return;
  ClearSelection(page_, selection_);
  PageEdited = true;
  DelSBtn->setEnabled(false);
  BackPanel->update();
}

void TAdjustViewForm::Align(AlignSide side) {
  if (!AlignSelectedTexts(page_, selection_, side)) return;
  PageEdited = true;
  BackPanel->update();
}

void TAdjustViewForm::SetMovingAllowed(bool allowed) {
  selection_.MovingAllowed = allowed;
  LockSBtn->setVisible(allowed);
  UnLockSBtn->setVisible(!allowed);
  UpdateModeStatus();
}

void TAdjustViewForm::SetGroupMove(bool group) {
  ClearSelection(page_, selection_);
  selection_.GroupMove = group;
  MoveSingleSBtn->setVisible(group);
  MoveGroupSBtn->setVisible(!group);
  UpdateModeStatus();
  BackPanel->update();
}

void TAdjustViewForm::UpdateModeStatus() {
  const std::string group = selection_.GroupMove ? "群組"_b5 : "單筆"_b5;
  const std::string move = selection_.MovingAllowed ? "移動"_b5 : "鎖住"_b5;
  StatusPanels[1]->setText(QtFromBig5(LocalizeWording(group + " / " + move)));
}

void TAdjustViewForm::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers keys = event->modifiers();
  if (event->key() == Qt::Key_F1 && keys != Qt::ControlModifier && keys != Qt::AltModifier) {
    ShowHelpPage(1043);
    return;
  }
  if (keys == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_T: return Align(AlignSide::Up);
      case Qt::Key_B: return Align(AlignSide::Bottom);
      case Qt::Key_L: return Align(AlignSide::Left);
      case Qt::Key_R: return Align(AlignSide::Right);
      case Qt::Key_D:
        if (DelSBtn->isEnabled()) DeleteSelection();
        return;
      case Qt::Key_A: return AddText();
      case Qt::Key_U:
        if (EditSBtn->isEnabled()) EditText();
        return;
      case Qt::Key_C: return CopySelection();
      case Qt::Key_V: return Paste();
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
    bar->setValue(std::max(0, bar->value() + (up ? -25 : 25)));
    if (wheel->modifiers() == Qt::ControlModifier) ZoomStep(up);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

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
  SavePageComponents();
  if (ReprintMode()) {
    ReprintSelectedItems();
    return;
  }
  if (Global.Settings.On("PrintByClass")) {
    TAdvancePrintDialogFrm dialog(this, PageCount, CurrentPage, composer_.ComposeOnShow);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintRange(dialog, &dialog.Classes[dialog.ChosenClass()]);
    return;
  }
  TPrintDlgForm dialog(this, PageCount, CurrentPage, composer_.ComposeOnShow,
                       Global.Settings.On("WindowsToWait"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintRange(dialog, nullptr);
}

void TAdjustViewForm::PrintRange(const TPrintDlgForm& dialog, const PrintClass* printClass) {
  const int shownPage = CurrentPage;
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
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    ShowMessageBox("列印時發生錯誤 !\r\n\r\n"_b5 + error.what(), mtError, mbOK, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  QApplication::restoreOverrideCursor();
  BreakOff->hide();
  CurrentPage = shownPage;
  ShowPage();
}

void TAdjustViewForm::PrintAllForms(bool fax) { PrintBatch(fax, false); }

void TAdjustViewForm::PrintBatch(bool fax, bool dataFiles) {
  SavePageComponents();
  if (dataFiles && !fax && Global.Settings.On("PrintByClass")) {
    PrintAllDataFilesByClass();
    return;
  }
  QPrinter& printer = ProgramPrinter();
  QPrintDialog setup(&printer, this);
  if (setup.exec() != QDialog::Accepted) return;
  const int shownForm = ShownFormIndex, shownFile = ShownDataFileIndex, shownPage = CurrentPage;
  // The parts of the batch, each its own job: the forms of the shown data
  // file, or the shown form of every data file.
  const int parts =
      static_cast<int>(dataFiles ? composer_.DataFileList.size() : composer_.FormRefList.size());
  const auto formOf = [=](int part) { return dataFiles ? shownForm : part; };
  const auto fileOf = [=](int part) { return dataFiles ? part : shownFile; };
  std::vector<int> counts;
  for (int part = 0; part < parts; ++part) {
    ShownPage first;
    LoadShownPage(composer_.PageFolder(), fileOf(part), formOf(part), 1, first, PreviewPictureLoads);
    counts.push_back(first.HasDescription ? std::max(first.PageCount, 1) : 0);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    QtPagePrinter out(printer, [=, this](int part, int page, ShownPage& shown) {
      return LoadShownPage(composer_.PageFolder(), fileOf(part), formOf(part), page, shown,
                           PreviewPictureLoads);
    });
    WatchPrinter(out);
    out.Pause = [=, this](int part, int page) {
      ShownDataFileIndex = fileOf(part);
      return PauseAt(formOf(part), page);
    };
    out.SetFormPrinted([=, this](int part) {
      ShownDataFileIndex = fileOf(part);
      FormPrinted(formOf(part));
    });
    WatchInterrupt(out, QStringLiteral("列印中，要中斷請按此扭！"));
    if (fax || IsFaxPrinter(printer))
      PrintAllPagesAsOneJob(counts, out);
    else
      // Over the data files with a later form shown, the first pauses too.
      PrintForms(counts, Global.Settings.On("WindowsToWait"), false, out, dataFiles && shownForm > 0);
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    ShowMessageBox("列印時發生錯誤 !\r\n\r\n"_b5 + error.what(), mtError, mbOK, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  QApplication::restoreOverrideCursor();
  BreakOff->hide();
  ShownFormIndex = shownForm;
  ShownDataFileIndex = shownFile;
  CurrentPage = shownPage;
  ShowPage();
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

int TAdjustViewForm::LineHeightOf(const FontSpec& font) const {
  if ((font.Name.empty() || font.Name == page_.FontName) && std::lround(font.Size) == page_.FontSize)
    return MMToPixels(kDefaultLineHeightMM);
  const QFontMetricsF metrics(ReportQFont(font, 1, BackPanel->logicalDpiY()), BackPanel);
  const int height = static_cast<int>(std::lround(metrics.boundingRect(QStringLiteral("W")).height()));
  return height + static_cast<int>(std::lround(height / 12.0));
}

void TAdjustViewForm::AddText() {
  TAdjustEditTextForm dialog(this, QtFromBig5(LocalizeWording("增加字串資料"_b5)));
  TextDialogValues values;
  values.Font.Name = page_.FontName;
  values.Font.Size = page_.FontSize > 0 ? page_.FontSize : 11;
  dialog.LoadDialogValues(values);
  if (dialog.exec() != QDialog::Accepted) return;
  AddPageText(page_, pressPoint_.x(), pressPoint_.y(), dialog.Values, LineHeightOf(dialog.Values.Font),
              newTextCounter_);
  PageEdited = true;
  BackPanel->update();
}

void TAdjustViewForm::EditText() {
  TextDialogValues values;
  if (EditedTextOf(page_, clickedText_, values) < 0) return;
  ClearSelection(page_, selection_);
  TAdjustEditTextForm dialog(this, QtFromBig5(LocalizeWording("修改字串資料"_b5)));
  dialog.LoadDialogValues(values);
  if (dialog.exec() != QDialog::Accepted) return;
  ChangePageText(page_, clickedText_, dialog.Values, LineHeightOf(dialog.Values.Font));
  PageEdited = true;
  BackPanel->update();
}

void TAdjustViewForm::CopySelection() {
  const std::string block = CopySelectionBlock(page_);
  if (block.empty()) return;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kClipboardMimeType),
                QByteArray(block.data(), static_cast<qsizetype>(block.size())));
  data->setText(QtFromBig5(CopySelectionText(page_)));
  QGuiApplication::clipboard()->setMimeData(data);
  pasteCount_ = 0;
}

void TAdjustViewForm::Paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return;
  ClearSelection(page_, selection_);
  // The program's own block first: it keeps fonts, underline rows and
  // pictures that the plain text beside it loses.
  if (data->hasFormat(QString::fromLatin1(kClipboardMimeType))) {
    const QByteArray bytes = data->data(QString::fromLatin1(kClipboardMimeType));
    if (PasteBlock(page_, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                   15 * (pasteCount_ + 1), newTextCounter_)) {
      ++pasteCount_;
      PageEdited = true;
    }
  } else if (data->hasText()) {
    PastePlainText(page_, Utf8ToBig5(data->text().toStdString()), pressPoint_.x(), pressPoint_.y(),
                   MMToPixels(kDefaultLineHeightMM), newTextCounter_);
    PageEdited = true;
  }
  BackPanel->update();
}

void TAdjustViewForm::OpenPictureDialog(int slot) {
  pictureDialog_.reset();
  if (slot < 0 || slot >= static_cast<int>(page_.Pictures.size()) || !page_.Pictures[slot].Visible) return;
  pictureDialog_ = std::make_unique<TAdjustImageFrm>(*this, slot);
  pictureDialog_->show();
}

void TAdjustViewForm::PictureChanged() {
  PageEdited = true;
  BackPanel->update();
}

QAction* TAdjustViewForm::PopupEntry(const char* name) const {
  return PrevPopupMenu->findChild<QAction*>(QString::fromLatin1(name));
}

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
      const char* other = name == first ? second : first;
      connect(entry, &QAction::toggled, this, [this, other, panel, text](bool on) {
        if (on) PopupEntry(other)->setChecked(false);
        const bool any = Switch(other) || on;
        StatusPanels[panel]->setText(any ? QtFromBig5(LocalizeWording(Utf8ToBig5(text))) : QString());
      });
    }
  };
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
  PopupEntry("LockComponent")->setChecked(true);
  PopupEntry("MoveGroup")->setChecked(true);
  BackPanel->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BackPanel, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PrevPopupMenu->popup(BackPanel->mapToGlobal(at)); });
}

void TAdjustViewForm::AddPictureFromFile(bool transparent) {
  pictureDialog_.reset();
  const QString chosen = QFileDialog::getOpenFileName(
      this, QtFromBig5(LocalizeWording("新增圖檔"_b5)), QString(),
      QStringLiteral(
          "Bitmaps (*.bmp);;Jpg [*.jpg] (*.jpg);;Tiff [*.tif] (*.tif);;所有圖檔 (*.bmp *.jpg *.tif)"));
  if (chosen.isEmpty()) return;
  const std::string file = Utf8ToBig5(chosen.toStdString());
  QImage picture;
  int width = 0, height = 0;
  if (LoadImageFile(picture, file, false) && !picture.isNull()) {
    const int dpi = GetBitmapDPI(picture);
    width = PictureLengthOnPage(picture.width(), dpi);
    height = PictureLengthOnPage(picture.height(), dpi);
  }
  page_.Pictures.push_back({file, transparent, pressPoint_.y(), pressPoint_.x(), width, height});
  PageEdited = true;
  BackPanel->update();
}

void TAdjustViewForm::ReprintSelectedItems() {
  QPrinter& printer = ProgramPrinter();
  QPrintDialog setup(&printer, this);
  if (setup.exec() != QDialog::Accepted) return;
  // Only the selected shown items, moved up so that the first selected text
  // stands at the top when printing at the printer's positions.
  const bool atPrinter = Switch("RepairPrtForPrint");
  ShownPage selected = page_;
  int shift = 0;
  if (atPrinter) {
    bool found = false;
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
  } catch (const std::exception& error) {
    ShowMessageBox("列印時發生錯誤 !\r\n\r\n"_b5 + error.what(), mtError, mbOK, 0);
  }
}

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
  PrintInPrinterFonts(choice.Port, PrinterFontChunks({lines}, job, false),
                      Global.Settings.On("CheckRealPrinter"), {}, {});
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

void TAdjustViewForm::SetWritingPdfCopy(bool writing) {
  WritingPdfCopy = writing;
  ExitSBtn->setEnabled(!writing);
}

void TAdjustViewForm::done(int result) {
  if (WritingPdfCopy) {
    ShowMessageBox("正在轉 PDF 檔中，請稍待再關閉視窗 !"_b5, mtWarning, mbOK, 0);
    return;
  }
  QDialog::done(result);
}

}  // namespace vyr
