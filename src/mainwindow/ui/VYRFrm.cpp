/*
 * Builds the main window and turns Qt events into its commands. The constructor makes the panels
 * first, then the menu with its connections and hooks, and last the colours and the first drawing
 * of the state. One event filter serves the main buttons, the import/export label and the logos,
 * and sends their clicks to the command methods. The first show queues the activation step, and
 * each show or resize centres the button grid again.
 */
#include "mainwindow/ui/VYRFrm.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/render/QtText.h"
#include "session/UserSession.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/about/AboutInfo.h"
#include "shell/about/ui/FormSplash.h"
#include "shell/about/ui/ProductPictures.h"
#include "shell/settings/EnvironmentSettings.h"

namespace vyr {

namespace {

// The automatic background fill makes the palette's Window colour visible on a child widget;
// without it the colours set in ApplyMainColours would not show on the panels. The parent owns the
// panel.
QFrame* Panel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setAutoFillBackground(true);
  return panel;
}

QLabel* WindowLabel(QWidget* parent, const char* name, const QString& caption = {}) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

QLabel* Logo(QWidget* parent, const char* name) {
  auto* image = WindowLabel(parent, name);
  image->setCursor(Qt::PointingHandCursor);
  return image;
}

}  // namespace

// The order matters: ApplyMainColours dereferences the widgets that BuildPanels creates, so it
// cannot run earlier.
TVYRFrm::TVYRFrm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("VYRFrm");
  // The program's title until the session names the operator.
  setWindowTitle(QtFromBig5(LocalizeWording(Global.ProductTitle)));
  QFont font(QStringLiteral("標楷體"));
  font.setPixelSize(16);
  setFont(font);
  setFocusPolicy(Qt::StrongFocus);
  resize(800, 600);
  BuildPanels();
  BuildMenu();
  ConnectMenu();
  InstallHooks();
  ApplyMainColours();
  DrawState();
  // The main window has colours of its own: only its fonts and wording are prepared.
  PrepareForm(this, false, false, true);
  // The program runs in air mode once its main window stands; the long
  // goods-name rule holds from the day it came into force.
  Global.SeaMode = false;
  Global.AirMode = true;
  // Worked out once, at construction: the first day itself counts, so 2023-08-08 gives true and
  // 2023-08-07 false, and a program left running past midnight keeps its answer.
  Global.LongGoodsNameRule = Today() >= EncodeDate(2023, 8, 8);
  Global.MainWindowReady = true;
}

// The time-correction hook holds a lambda that captures this window, so it is emptied before the
// members go; the recent-file hook is emptied with it.
TVYRFrm::~TVYRFrm() {
  InstallTimeCorrectionMarkHook(nullptr);
  InstallHook(&WorkFileHooks::RecentFileOpened, {});
}

void TVYRFrm::BuildPanels() {
  BackgroupPanel = Panel(this, "BackgroupPanel");
  setCentralWidget(BackgroupPanel);
  auto* column = new QVBoxLayout(BackgroupPanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // MainPanel has no layout around it: FormResize centres it by hand.
  TopPanel = Panel(BackgroupPanel, "TopPanel");
  // The stretch of 1 gives spare height to this panel, while the two bands below it are added
  // without any.
  column->addWidget(TopPanel, 1);
  MainPanel = Panel(TopPanel, "MainPanel");
  MainPanel->setFrameShape(QFrame::Panel);
  MainPanel->setFrameShadow(QFrame::Raised);
  buttons_ = BuildMainButtons(MainPanel);
  // With no layout around it the panel must take its size from its contents here, since FormResize
  // reads its width to centre it.
  MainPanel->adjustSize();
  // The 20 pixels from the top stay for good as far as centring goes: FormResize changes only the
  // horizontal position.
  MainPanel->move(0, 20);
  for (const MainButtonWidget& button : buttons_) button.Button->installEventFilter(this);

  MainBottomPanel = Panel(BackgroupPanel, "MainBottomPanel");
  MainBottomPanel->setFrameShape(QFrame::Panel);
  MainBottomPanel->setFrameShadow(QFrame::Sunken);
  auto* band = new QHBoxLayout(MainBottomPanel);
  TableTitleLabel = WindowLabel(MainBottomPanel, "TableTitleLabel", QStringLiteral("主表單檔名稱："));
  TableNameLabel = WindowLabel(MainBottomPanel, "TableNameLabel");
  DataTitleLabel = WindowLabel(MainBottomPanel, "DataTitleLabel", QStringLiteral("資料檔名稱："));
  DataNameLabel = WindowLabel(MainBottomPanel, "DataNameLabel");
  ImportExportLabel = WindowLabel(MainBottomPanel, "ImportExportLabel");
  ImportExportLabel->setToolTip(QStringLiteral("進出口切換"));
  ImportExportLabel->setCursor(Qt::PointingHandCursor);
  ImportExportLabel->installEventFilter(this);
  band->addWidget(TableTitleLabel);
  band->addWidget(TableNameLabel, 1);
  band->addWidget(DataTitleLabel);
  band->addWidget(DataNameLabel, 1);
  band->addWidget(ImportExportLabel);
  column->addWidget(MainBottomPanel);

  BottomPanel = Panel(BackgroupPanel, "BottomPanel");
  auto* bottom = new QHBoxLayout(BottomPanel);
  LogoPanel = Panel(BottomPanel, "LogoPanel");
  auto* logos = new QHBoxLayout(LogoPanel);
  MorvekImage = Logo(LogoPanel, "MorvekImage");
  VYREDIImage = Logo(LogoPanel, "VYREDIImage");
  VYREDI2Image = Logo(LogoPanel, "VYREDI2Image");
  logos->addWidget(MorvekImage);
  logos->addWidget(VYREDIImage);
  logos->addWidget(VYREDI2Image);
  BelongToPanel = Panel(BottomPanel, "BelongToPanel");
  auto* belong = new QHBoxLayout(BelongToPanel);
  QWXImage = Logo(BelongToPanel, "QWXImage");
  belong->addWidget(QWXImage);
  bottom->addWidget(LogoPanel);
  bottom->addStretch(1);
  bottom->addWidget(BelongToPanel);
  column->addWidget(BottomPanel);

  // Only the product logo shows; the other pictures stay empty.
  LoadPictureInto(MorvekImage, AboutLogoFile(Global.ProgramPath, Global.LogoName));
  VYREDIImage->hide();
  VYREDI2Image->hide();
  QWXImage->hide();
  for (QLabel* image : {MorvekImage, VYREDIImage, VYREDI2Image, QWXImage}) image->installEventFilter(this);
}

// Looks the name up with find, so an unknown name gives null and adds no empty entry to the map.
QAction* TVYRFrm::MenuEntry(const std::string& name) const {
  const auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : found->second;
}

// Reads the colours from Global at each call, so calling it again after a change of settings
// repaints the window. Both helpers copy the widget's palette and replace a single role, which
// leaves its other colours as they were.
void TVYRFrm::ApplyMainColours() {
  const auto paint = [](QWidget* widget, int colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, PlatformColour(colour));
    widget->setPalette(palette);
  };
  const auto fontColour = [](QWidget* widget, int colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, PlatformColour(colour));
    widget->setPalette(palette);
  };
  for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(TopPanel),
                          static_cast<QWidget*>(BackgroupPanel), static_cast<QWidget*>(BottomPanel),
                          static_cast<QWidget*>(LogoPanel), static_cast<QWidget*>(BelongToPanel)})
    paint(widget, Global.MainBackColor);
  paint(MainPanel, Global.MainMasterPanelColor);
  for (const MainButtonWidget& button : buttons_)
    PaintMainButton(button, Global.MainMasterBtnColor, Global.MainMasterFNTColor);
  paint(MainBottomPanel, Global.MainBottomPanelColor);
  for (QLabel* label : {TableTitleLabel, TableNameLabel, DataTitleLabel, DataNameLabel})
    fontColour(label, Global.MainTitleFontColor);
  fontColour(ImportExportLabel, Global.MainIETitleFontColor);
}

// Rounds down to whole pixels, also below zero: 800 against 601 leaves 199, so x is 99; 600
// against 601 leaves -1, so x is -1, where integer division would give 0. The background's width
// can stand for TopPanel's, the real parent, because the column has no margins.
void TVYRFrm::FormResize() {
  const int difference = BackgroupPanel->width() - MainPanel->width();
  MainPanel->move(static_cast<int>(std::floor(difference / 2.0)), MainPanel->y());
}

// The qualified name reaches the free function; unqualified, it would find this member instead.
void TVYRFrm::HideManifestMenu() {
  Run([](MainWindowState& state) { vyr::HideManifestMenu(state); });
}

void TVYRFrm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// Returning true ends the event here, so a handled release does not reach the widget's own
// handling as well. Pointer moves only report the button and travel on. A release on a disabled
// button matches no branch and goes to the base class.
bool TVYRFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
    for (const MainButtonWidget& button : buttons_)
      if (watched == button.Button) MenuBtnMouseMove(button);
  } else if (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (const MainButtonWidget& button : buttons_)
      if (watched == button.Button && button.Button->isEnabled()) {
        MainBtnClick(button);
        return true;
      }
    if (watched == ImportExportLabel) {
      ImportExportLabelClick();
      return true;
    }
    if (watched == MorvekImage || watched == VYREDIImage || watched == VYREDI2Image || watched == QWXImage) {
      MorvekImageClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// A window can be shown more than once, so the flag keeps later shows from queueing the activation
// again. The zero timer runs it from the event loop after this handler has returned, and having
// this window as context drops the call if the window is destroyed first.
void TVYRFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormResize();
  if (activationQueued_) return;
  activationQueued_ = true;
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

}  // namespace vyr
