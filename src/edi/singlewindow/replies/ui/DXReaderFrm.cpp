#include "edi/singlewindow/replies/ui/DXReaderFrm.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>

#include <algorithm>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/browser/SingleWindowSupport.h"
#include "edi/etrade/transport/XmlView.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "print/dialogs/ui/ShowMemoFrm.h"

namespace vyr {

using namespace literals;

namespace {

// The designed colours (platform colour numbers); the user's colour scheme
// replaces them as it does on every form.
constexpr int kReaderFormColour = 6594753;
constexpr int kReaderPanelColour = 8834275;

void FillWith(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QFrame* StripPanel(QWidget* parent, const char* name, QBoxLayout*& layout) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  layout = new QHBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  return panel;
}

// The window's fixed-pitch font: the Fixedsys cell is 16 pixels high and 8
// wide, and the designed column widths count on it with little room around
// the text. The font standing in for it is sized so that its characters and
// the margins the grids draw around a cell's text fit those widths: ten
// characters in 75 pixels.
QFont FixedCellFont() {
  QFont font(QStringLiteral("Fixedsys"));
  font.setFamilies(FontFamiliesFor("Fixedsys"));
  font.setStyleHint(QFont::TypeWriter);
  int pixels = 16;
  for (; pixels > 11; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetricsF(font).horizontalAdvance(QStringLiteral("0000000000")) <= 75) break;
  }
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

TDXReaderFrm::TDXReaderFrm(QWidget* owner) : TXReaderFrm(owner, true) {
  AddMenuItems();
  ArrangeWindow();
  ApplyLook();
}

void TDXReaderFrm::ArrangeWindow() {
  auto* main = qobject_cast<QVBoxLayout*>(layout());
  auto* splitter = findChild<QSplitter*>("X000Panel");
  if (!main || !splitter || !sendLogGrid_) return;
  // The button rows above the grid give their widgets up to the strip.
  while (main->count() > 0 && main->itemAt(0)->layout()) delete main->takeAt(0);
  splitter->setObjectName("ReplyAreaSplitter");
  auto* upper = new QFrame;
  upper->setObjectName("X000Panel");
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(4, 4, 4, 0);
  upperLayout->setSpacing(2);
  splitter->insertWidget(0, upper);
  upperLayout->addWidget(sendLogGrid_, 1);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);

  QBoxLayout* strip = nullptr;
  QFrame* buttons = StripPanel(upper, "BtnsPanel", strip);
  strip->setContentsMargins(0, 0, 0, 0);
  upperLayout->addWidget(buttons);
  QBoxLayout* navigation = nullptr;
  QBoxLayout* selection = nullptr;
  QBoxLayout* commands = nullptr;
  strip->addWidget(StripPanel(buttons, "NavigatorPanel", navigation), 1);
  strip->addWidget(StripPanel(buttons, "SelectionPanel", selection));
  strip->addWidget(StripPanel(buttons, "BtnPanel", commands));
  const auto place = [this](QBoxLayout* into, const char* name) {
    if (auto* widget = findChild<QWidget*>(name)) into->addWidget(widget);
  };
  for (const char* name : {"X000BaseDBNavigator", "SetQueryBtn", "ReadASKBtn", "BrokerBoxCBox"})
    place(navigation, name);
  navigation->addStretch(1);
  place(navigation, "CountPanel");
  for (const char* name : {"HasX101CBox", "HasInsuranceCBox"}) place(selection, name);
  for (const char* name : {"PrintBtn", "DeleteBtn", "ExitBtn"}) place(commands, name);
  if (auto* exit = findChild<QPushButton*>("ExitBtn")) exit->setText(Caption("離開(&X)"));
  if (countPanel_) countPanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A reply panel taller than its area scrolls rather than pressing its
  // lines together.
  if (auto* scroll = findChild<QScrollArea*>("ReplyPanelScroll"); scroll && scroll->widget()->layout())
    scroll->widget()->layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

void TDXReaderFrm::ApplyLook() {
  setFont(FixedCellFont());
  // One message a line at the height of the window's font.
  sendLogGrid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  historyGrid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  FillWith(this, ReportQColor(kReaderFormColour));
  auto* upper = findChild<QWidget*>("X000Panel");
  if (!upper) return;
  FillWith(upper, ReportQColor(kReaderPanelColour));
  PrepareForm(this);
  // The panels below the grid and the reply panels take the upper area's
  // colour, the user's scheme included.
  const QColor panels = upper->palette().color(QPalette::Window);
  for (const char* name : {"BtnsPanel", "NavigatorPanel", "SelectionPanel", "BtnPanel", "X001Panel"})
    if (auto* panel = findChild<QWidget*>(name)) FillWith(panel, panels);
  if (auto* scroll = findChild<QScrollArea*>("ReplyPanelScroll")) FillWith(scroll->widget(), panels);
}

void TDXReaderFrm::AddMenuItems() {
  auto* menu = findChild<QMenu*>("PopupMenu");
  if (!menu) return;
  menu->addSeparator();
  auto* action = new QAction(Caption("顯示申報的原始 XML 檔"), this);
  action->setObjectName("ShowXMLFileMenuItem");
  menu->addAction(action);
  addAction(action);
  connect(action, &QAction::triggered, this, [this] { ShowDeclaredXMLFile(); });
}

const SendLogRow* TDXReaderFrm::CurrentRow() const {
  const int row = sendLogGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(Listing().Rows.size())) return nullptr;
  return &Listing().Rows[row];
}

void TDXReaderFrm::ShowDeclaredXMLFile() {
  const SendLogRow* message = CurrentRow();
  if (!message) return;
  if (message->XMLFileName.empty()) {
    ShowMessageBox("沒有 XML 檔案名稱 !"_b5, mtInformation, mbOK);
    return;
  }
  const std::string file = DeclaredXmlFile(message->XMLFileName);
  if (!LocalFileExists(file)) {
    ShowMessageBox("找不到檔案："_b5 + message->XMLFileName, mtInformation, mbOK);
    return;
  }
  XmlViewRequest request;
  request.File = file;
  request.ViewOnly = true;
  ShowXMLFile(request);
}

void TDXReaderFrm::ShowAttachedFiles() {
  const SendLogRow* message = CurrentRow();
  if (!message) return;
  ShowMemoLines("檢附文件檔案"_b5, SplitTextLines(message->Attach), this);
}

void TDXReaderFrm::OpenCurrentDataFile() {
  // Opened from the single-window sender, the window reads no data file.
  if (OpenMode == kReplyWindowForSender) return;
  TXReaderFrm::OpenCurrentDataFile();
}

bool TDXReaderFrm::SendLogCellCommand(const std::string& field) {
  if (field == "XMLFileName") {
    ShowDeclaredXMLFile();
    return true;
  }
  if (field == "AddFiles") {
    ShowAttachedFiles();
    return true;
  }
  return false;
}

void TDXReaderFrm::showEvent(QShowEvent* event) {
  if (auto* read = findChild<QAction*>("ReadDBDMenuItem")) {
    read->setVisible(OpenMode != kReplyWindowForSender);
    read->setEnabled(OpenMode != kReplyWindowForSender);
  }
  // The window spans the screen's width, centred from top to bottom, when
  // it first shows.
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && !placed_) {
    placed_ = true;
    const QRect area = screen->availableGeometry();
    const int height = std::min(std::max(this->height(), 570), area.height());
    setGeometry(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
  }
  TXReaderFrm::showEvent(event);
}

void InstallSingleWindowReplyWindow() {
  InstallHook(&SingleWindowReplyHooks::OpenReplyWindow, []() -> std::string {
    TDXReaderFrm form(QApplication::activeWindow());
    form.OpenMode = SingleWindowReplyOpenMode();
    return form.exec() == QDialog::Accepted ? form.ReturnedFile : std::string();
  });
}

}  // namespace vyr
