// Where the declaration-style screens sit in the line-item editor: the
// panel of the screen centred at its printed size or filling the window
// ("全螢幕"), and the tariff strip directly above it.
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/startup/StartupSettings.h"

namespace vyr {

namespace {

constexpr int kPanelWidth = 787;
constexpr int kPanelHeight = 542;
constexpr int kStripHeight = 70;

}  // namespace

bool RoomyEditorScreen() {
  int width = ScreenWidthPixels();
  if (width <= 0)
    if (const QScreen* screen = QGuiApplication::primaryScreen()) width = screen->geometry().width();
  return width <= 0 || width > 800;
}

void TEditBodyFrm::PlaceSpecialPanels() {
  DeclarationScreenWidgets& screens = *declaration_;
  auto* column = new QVBoxLayout(screens.SpecialMainPanel);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  screens.SpaceAbove = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  // A plain widget: a layout gives an empty spacer no height of its own.
  screens.StripBalance = new QWidget(screens.SpecialMainPanel);
  screens.StripBalance->setObjectName("StripBalance");
  screens.StripBalance->setFixedHeight(kStripHeight);
  screens.StripBalance->hide();
  screens.SpaceBelow = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  screens.TopsPanel = BuildDeclarationTariffStrip(screens.SpecialMainPanel);
  column->addItem(screens.SpaceAbove);
  column->addWidget(screens.TopsPanel);
  // One of the two panels shows at a time.
  column->addWidget(screens.ISpecialEditPanel);
  column->addWidget(screens.ESpecialEditPanel);
  column->addWidget(screens.StripBalance);
  column->addItem(screens.SpaceBelow);
}

void TEditBodyFrm::ShareWindowHeight() {
  // The row of the form list and the data grid keeps its share of the
  // height even with both hidden: the screen in use takes it all.
  auto* main = qobject_cast<QVBoxLayout*>(layout());
  if (main == nullptr) return;
  for (int i = 0; i < main->count(); ++i)
    if (QLayout* row = main->itemAt(i)->layout(); row != nullptr && row->indexOf(dataMKGrid_) >= 0)
      main->setStretch(i, DeclarationScreen ? 0 : 1);
  if (declaration_ != nullptr)
    main->setStretchFactor(declaration_->SpecialMainPanel, DeclarationScreen ? 1 : 0);
}

void TEditBodyFrm::LayoutSpecialPanels() {
  DeclarationScreenWidgets& screens = *declaration_;
  const bool fullSize = Global.Settings.On("QWXBodyFullSize");
  const bool strip = Global.Settings.On("ShowCCCodeNote") && RoomyEditorScreen();
  auto* column = static_cast<QVBoxLayout*>(screens.SpecialMainPanel->layout());
  const Qt::Alignment alignment = fullSize ? Qt::Alignment() : Qt::AlignHCenter;
  for (QWidget* panel : {screens.ISpecialEditPanel, screens.ESpecialEditPanel}) {
    if (fullSize) {
      panel->setMinimumSize(0, 0);
      panel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
      panel->setFixedSize(kPanelWidth, kPanelHeight);
    }
    column->setStretchFactor(panel, fullSize ? 1 : 0);
    column->setAlignment(panel, alignment);
  }
  // The strip is as wide as the panel, right above it.
  if (fullSize) {
    screens.TopsPanel->setMinimumWidth(0);
    screens.TopsPanel->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    screens.TopsPanel->setFixedWidth(kPanelWidth);
  }
  column->setAlignment(screens.TopsPanel, alignment);
  screens.TopsPanel->setVisible(strip);
  // Centred, the room above and below is shared alike and the balance under
  // the panel matches the strip over it, so that the panel itself is centred.
  const QSizePolicy::Policy room = fullSize ? QSizePolicy::Fixed : QSizePolicy::Expanding;
  screens.SpaceAbove->changeSize(0, 0, QSizePolicy::Minimum, room);
  screens.SpaceBelow->changeSize(0, 0, QSizePolicy::Minimum, room);
  screens.StripBalance->setVisible(strip && !fullSize);
  column->invalidate();
  if (DeclarationScreen) DisplayHint();
}

void TEditBodyFrm::AddFullSizeBox(QWidget* panel, QBoxLayout* boxes, const char* name) {
  auto* box = new QCheckBox(QtFromBig5(LocalizeWording(Utf8ToBig5("全螢幕"))), panel);
  box->setObjectName(name);
  boxes->addWidget(box);
  const bool roomy = RoomyEditorScreen();
  if (!roomy && Global.Settings.On("QWXBodyFullSize")) {
    Global.Settings.Switches["QWXBodyFullSize"] = false;
    WriteSystemINIBool("System", "QWXBodyFullSize", false);
  }
  box->setVisible(roomy);
  box->setChecked(roomy && Global.Settings.On("QWXBodyFullSize"));
  connect(box, &QCheckBox::toggled, this, [this](bool on) {
    if (!declaration_->DisplayBoxesReady) return;
    Global.Settings.Switches["QWXBodyFullSize"] = on;
    WriteSystemINIBool("System", "QWXBodyFullSize", on);
    // Both screens' boxes show the one setting.
    for (const char* other : {"IFullSizeCBox", "EFullSizeCBox"})
      if (auto* twin = findChild<QCheckBox*>(other); twin != nullptr && twin->isChecked() != on) {
        const QSignalBlocker quiet(twin);
        twin->setChecked(on);
      }
    LayoutSpecialPanels();
    SpecialGrid()->SetSelectedIndex(0);
  });
}

}  // namespace vyr
