// The line-item editor's speed buttons of the grid screen: "存檔", the
// calculator, the symbol picker, the calendar and the menu of the condensed list and the break
// down. The declaration-style screens have buttons of their own.
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "common/forms/ui/MKGrid.h"
#include "common/text/Wording.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/ui/CalendarFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

QWidget* TEditBodyFrm::BuildGridSpeedButtons() {
  auto* panel = new QFrame(this);
  panel->setObjectName("SpeedButtonPanel");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(2, 0, 2, 0);
  const auto button = [panel, row](const char* name, const char* caption) {
    auto* made = new QPushButton(QtFromBig5(LocalizeWording(Utf8ToBig5(caption))), panel);
    made->setObjectName(name);
    made->setToolTip(made->text());
    made->setFocusPolicy(Qt::NoFocus);
    row->addWidget(made);
    return made;
  };
  connect(button("AltCSBtn", "存檔"), &QPushButton::clicked, this, [this] { SaveClick(true); });
  connect(button("CalculatorSBtn", "計算機"), &QPushButton::clicked, this, [this] { CalculatorClick(); });
  QPushButton* charMap = button("CharMapSBtn", "符號");
  charMap->setToolTip(QtFromBig5(LocalizeWording(Utf8ToBig5("選取特殊符號及辭彙"))));
  connect(charMap, &QPushButton::clicked, this, [this] { SelectPhraseClick(); });
  connect(button("CalendarSBtn", "日曆"), &QPushButton::clicked, this, [this] {
    TCalendarFrm calendar(this);
    calendar.exec();
  });
  QPushButton* lists = button("AltWBtn", "濃縮表");
  auto* menu = new QMenu(lists);
  menu->setObjectName("AltWPopupMenu");
  // Each entry offers itself where its command runs: the condensed list on
  // the items of the grid screen, the break down on the packing list.
  const auto entry = [this, menu](const char* name, const char* caption, const char* command,
                                  void (TEditBodyFrm::*run)()) {
    QAction* made = menu->addAction(QtFromBig5(LocalizeWording(Utf8ToBig5(caption))));
    made->setObjectName(name);
    made->setEnabled(false);
    connect(menu, &QMenu::aboutToShow, this, [this, made, command] {
      const QAction* shown = findChild<QAction*>(command);
      made->setEnabled(shown != nullptr && shown->isVisible() && !DeclarationScreen);
    });
    connect(made, &QAction::triggered, this, run);
  };
  entry("AltWCondenseItem", "製作濃縮表", "CondenseReport", &TEditBodyFrm::MakeCondensedList);
  entry("AltWBreakDownItem", "製作 Break Down", "BreakDownReport", &TEditBodyFrm::MakeBreakDown);
  connect(lists, &QPushButton::clicked, this, [this, lists, menu] {
    if (ReadOnlyData) return;
    PostData();
    menu->popup(lists->mapToGlobal(QPoint(0, lists->height())));
  });
  row->addStretch(1);
  return panel;
}

}  // namespace vyr
