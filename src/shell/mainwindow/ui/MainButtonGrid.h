// The fifteen lettered main buttons: each a speed button alone in a panel of
// its letter ("T_Panel" holding "T_Btn"), laid out three to a row in the
// fixed command order.
#pragma once

#include <QString>

#include <array>
#include <string>
#include <string_view>

class QFrame;
class QToolButton;
class QWidget;

namespace vyr {

inline constexpr std::string_view kMainButtonOrder = "TIVDUCBSOPLMXNA";

struct MainButton {
  char Letter = 0;
  QFrame* Panel = nullptr;
  QToolButton* Button = nullptr;
};

using MainButtons = std::array<MainButton, kMainButtonOrder.size()>;

// The caption a button is built with ("載入主表單檔 <T>").
QString MainButtonCaption(char letter);

// "T_Btn" for 'T'.
std::string MainButtonName(char letter);

// Builds the panels and buttons into mainPanel (which gets the grid layout).
MainButtons BuildMainButtons(QWidget* mainPanel);

// Colours one button's panel and caption (platform colour numbers).
void PaintMainButton(const MainButton& button, int panelColour, int fontColour);

}  // namespace vyr
