// The fifteen lettered main buttons: each a speed button alone in a panel of
// its letter ("T_Panel" holding "T_Btn"), laid out three to a row in the
// fixed command order.
#pragma once

#include <array>
#include <string>

#include "mainwindow/MainCommands.h"

class QFrame;
class QToolButton;
class QWidget;

namespace vyr {

struct MainButtonWidget {
  int Index = 0;
  std::string Name;  // "T_Btn"
  QFrame* Panel = nullptr;
  QToolButton* Button = nullptr;
};

using MainButtonWidgets = std::array<MainButtonWidget, kMainCommandCount>;

// Builds the panels and buttons into mainPanel (which gets the grid layout).
MainButtonWidgets BuildMainButtons(QWidget* mainPanel);

// Colours one button's panel and caption (platform colour numbers).
void PaintMainButton(const MainButtonWidget& button, int panelColour, int fontColour);

}  // namespace vyr
