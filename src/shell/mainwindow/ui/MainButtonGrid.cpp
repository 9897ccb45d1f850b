/*
 * Builds the grid of command buttons and colours them on request. BuildMainButtons wraps each tool
 * button in its own raised panel and returns plain pointers to both; PaintMainButton later takes
 * one such entry and touches only its palettes. The widgets belong to their Qt parents, so the
 * returned pointers hold only while mainPanel lives.
 */
#include "shell/mainwindow/ui/MainButtonGrid.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

#include "platform/text/render/QtText.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

namespace {

constexpr int kColumns = 3;
constexpr QSize kButtonSize(248, 50);

// The captions are padded with blanks so that the letters line up: a font
// of even widths keeps them so.
QFont CaptionFont() {
  QFont font(QStringLiteral("標楷體"));
  // If the named face is missing, this hint steers Qt to a typewriter-style substitute, which
  // keeps the padded captions aligned.
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(18);
  return font;
}

}  // namespace

MainButtonWidgets BuildMainButtons(QWidget* mainPanel) {
  auto* grid = new QGridLayout(mainPanel);
  grid->setSpacing(8);
  MainButtonWidgets buttons;
  for (int index = 0; index < kMainCommandCount; ++index) {
    MainButtonWidget& button = buttons[static_cast<std::size_t>(index)];
    button.Index = index;
    button.Name = MainButtonName(index);
    button.Panel = new QFrame(mainPanel);
    button.Panel->setObjectName(QString(QChar(kMainLetters[index])) + "_Panel");
    button.Panel->setFrameShape(QFrame::Panel);
    button.Panel->setFrameShadow(QFrame::Raised);
    button.Panel->setAutoFillBackground(true);
    auto* inner = new QHBoxLayout(button.Panel);
    inner->setContentsMargins(3, 3, 3, 3);
    button.Button = new QToolButton(button.Panel);
    button.Button->setObjectName(QString::fromStdString(button.Name));
    button.Button->setText(QtFromBig5(MainButtonCaption(index)));
    button.Button->setAutoRaise(true);
    // A click must not pull the keyboard focus away from the window.
    button.Button->setFocusPolicy(Qt::NoFocus);
    // Move events then arrive while no mouse button is held.
    button.Button->setMouseTracking(true);
    button.Button->setFixedSize(kButtonSize);
    button.Button->setFont(CaptionFont());
    inner->addWidget(button.Button);
    // Index 7 lands in row 2, column 1, as 7 / 3 = 2 and 7 % 3 = 1.
    grid->addWidget(button.Panel, index / kColumns, index % kColumns);
  }
  return buttons;
}

void PaintMainButton(const MainButtonWidget& button, int panelColour, int fontColour) {
  QPalette panel = button.Panel->palette();
  panel.setColor(QPalette::Window, PlatformColour(panelColour));
  button.Panel->setPalette(panel);
  QPalette caption = button.Button->palette();
  caption.setColor(QPalette::ButtonText, PlatformColour(fontColour));
  caption.setColor(QPalette::WindowText, PlatformColour(fontColour));
  button.Button->setPalette(caption);
}

}  // namespace vyr
