#include "shell/mainwindow/ui/MainButtonGrid.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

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

QString MainButtonCaption(char letter) {
  switch (letter) {
    case 'T': return QStringLiteral("載入主表單檔 <T>");
    case 'I': return QStringLiteral("輸入表身資料 <I>");
    case 'V': return QStringLiteral("資料庫維護   <V>");
    case 'D': return QStringLiteral("載入資料檔   <D>");
    case 'U': return QStringLiteral("輸入表頭/表尾<U>");
    case 'C': return QStringLiteral("資料檔維護   <C>");
    case 'B': return QStringLiteral("輸入資料     <B>");
    case 'S': return QStringLiteral("轉入進口資料 <S>");
    case 'O': return QStringLiteral("資料匯出     <O>");
    case 'P': return QStringLiteral("列印表單     <P>");
    case 'L': return QStringLiteral("作 BreakDown <L>");
    case 'M': return QStringLiteral("資料匯入     <M>");
    case 'X': return QStringLiteral("結束操作     <X>");
    case 'N': return QStringLiteral("EDI 通關系統 <N>");
    case 'A': return QStringLiteral("表單檔維護   <A>");
    default: return {};
  }
}

std::string MainButtonName(char letter) { return std::string(1, letter) + "_Btn"; }

MainButtons BuildMainButtons(QWidget* mainPanel) {
  auto* grid = new QGridLayout(mainPanel);
  grid->setSpacing(8);
  MainButtons buttons;
  for (std::size_t index = 0; index < kMainButtonOrder.size(); ++index) {
    const char letter = kMainButtonOrder[index];
    MainButton& button = buttons[index];
    button.Letter = letter;
    button.Panel = new QFrame(mainPanel);
    button.Panel->setObjectName(QString(QChar(letter)) + "_Panel");
    button.Panel->setFrameShape(QFrame::Panel);
    button.Panel->setFrameShadow(QFrame::Raised);
    button.Panel->setAutoFillBackground(true);
    auto* inner = new QHBoxLayout(button.Panel);
    inner->setContentsMargins(3, 3, 3, 3);
    button.Button = new QToolButton(button.Panel);
    button.Button->setObjectName(QString::fromStdString(MainButtonName(letter)));
    button.Button->setText(MainButtonCaption(letter));
    button.Button->setAutoRaise(true);
    button.Button->setFocusPolicy(Qt::NoFocus);
    button.Button->setMouseTracking(true);
    button.Button->setFixedSize(kButtonSize);
    button.Button->setFont(CaptionFont());
    inner->addWidget(button.Button);
    grid->addWidget(button.Panel, static_cast<int>(index) / kColumns, static_cast<int>(index) % kColumns);
  }
  return buttons;
}

void PaintMainButton(const MainButton& button, int panelColour, int fontColour) {
  QPalette panel = button.Panel->palette();
  panel.setColor(QPalette::Window, PlatformColour(panelColour));
  button.Panel->setPalette(panel);
  QPalette caption = button.Button->palette();
  caption.setColor(QPalette::ButtonText, PlatformColour(fontColour));
  caption.setColor(QPalette::WindowText, PlatformColour(fontColour));
  button.Button->setPalette(caption);
}

}  // namespace vyr
