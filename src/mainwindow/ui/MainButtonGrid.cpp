#include "mainwindow/ui/MainButtonGrid.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

#include "common/forms/ColorShades.h"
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
    button.Button->setFocusPolicy(Qt::NoFocus);
    button.Button->setMouseTracking(true);
    button.Button->setFixedSize(kButtonSize);
    button.Button->setFont(CaptionFont());
    inner->addWidget(button.Button);
    grid->addWidget(button.Panel, index / kColumns, index % kColumns);
  }
  return buttons;
}

// The button takes its panel's colour also where the style raises it under
// the pointer, and a caption that would not stand out from it is drawn in
// black or white. A button whose tool is not there is greyed: its caption
// lies halfway between the readable colour and the panel.
void PaintMainButton(const MainButtonWidget& button, int panelColour, int fontColour) {
  const auto panelValue = static_cast<std::uint32_t>(panelColour);
  const std::uint32_t readable = ReadableTextColor(panelValue, static_cast<std::uint32_t>(fontColour));
  const QColor background = PlatformColour(panelColour);
  const QColor text = PlatformColour(static_cast<int>(readable));
  const QColor greyed = PlatformColour(static_cast<int>(BlendColor(panelValue, readable)));
  QPalette panel = button.Panel->palette();
  panel.setColor(QPalette::Window, background);
  button.Panel->setPalette(panel);
  QPalette caption = button.Button->palette();
  caption.setColor(QPalette::Button, background);
  caption.setColor(QPalette::Window, background);
  caption.setColor(QPalette::ButtonText, text);
  caption.setColor(QPalette::WindowText, text);
  caption.setColor(QPalette::Disabled, QPalette::ButtonText, greyed);
  caption.setColor(QPalette::Disabled, QPalette::WindowText, greyed);
  button.Button->setPalette(caption);
}

}  // namespace vyr
