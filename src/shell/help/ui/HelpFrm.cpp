/*
 * Shows the help window: a tree of topics beside an editable page, with buttons to save, print,
 * expand and convert. Selecting a topic leads through TreeViewClick, which settles unsaved
 * changes, to LoadPage, which fills the editor. page_ is the page in the editor, modified_ tells
 * that the user changed it, and loading_ marks changes made by the code itself so that the signal
 * handlers ignore them. HelpNo must be set before the window is first shown, as ShowHelpWindow
 * does.
 */
#include "shell/help/ui/HelpFrm.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "platform/report/render/FontAliases.h"
#include "shell/help/HelpPages.h"
#include "shell/help/HelpTopics.h"
#include "shell/help/ui/RichTextDocument.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using namespace forms;

namespace {

// Item data role that holds a topic's page number; SelectedPage reads it back.
constexpr int kPageRole = Qt::UserRole + 1;

constexpr int kHelpWidth = 960;
constexpr int kHelpHeight = 680;
// Room beside the longest topic for its indentation and the scroll bar.
constexpr int kTopicMargin = 60;

QToolButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  return button;
}

}  // namespace

THelpFrm::THelpFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("HelpFrm");
  setWindowTitle(Caption("操作說明"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* title = new QLabel(Caption("系統操作說明"), this);
  top->addWidget(title);
  HelpFileNameLabel = new QLabel(this);
  HelpFileNameLabel->setObjectName("HelpFileNameLabel");
  top->addWidget(HelpFileNameLabel);
  top->addStretch();
  FullExapndSBtn = Button(this, "FullExapndSBtn", QStringLiteral("+"));
  FullExapndSBtn->setToolTip(Caption("全部展開"));
  GBLabel = Button(this, "GBLabel", Caption("簡體字"));
  GBLabel->setToolTip(Caption("轉換成簡體字"));
  SaveSBtn = Button(this, "SaveSBtn", Caption("存檔 (&S)"));
  PrintSBtn = Button(this, "PrintSBtn", Caption("列印 (&P)"));
  ExitSBtn = Button(this, "ExitSBtn", Caption("離開 (&X)"));
  for (QToolButton* button : {FullExapndSBtn, GBLabel, SaveSBtn, PrintSBtn, ExitSBtn}) top->addWidget(button);
  layout->addLayout(top);

  Splitter = new QSplitter(this);
  Splitter->setObjectName("Splitter");
  TreeView = new QTreeWidget(Splitter);
  TreeView->setObjectName("TreeView");
  TreeView->setHeaderHidden(true);
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView->setMinimumWidth(80);
  // The topic stays marked while the reader is in the page, the topic under
  // the mouse lights up, and a right click opens its topic as a left one does.
  TreeView->setMouseTracking(true);
  TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  HelpREdit = new QTextEdit(Splitter);
  HelpREdit->setObjectName("HelpREdit");
  // Lines wrap at the window's edge; only what cannot wrap needs the
  // horizontal scroll bar.
  HelpREdit->setLineWrapMode(QTextEdit::WidgetWidth);
  HelpREdit->setMinimumWidth(80);
  layout->addWidget(Splitter, 1);

  // Holds the chain of ancestors of the next item. For the depths 0, 1, 1 the second child cuts
  // the list back to one entry, which drops its sibling and leaves the parent at the end. A depth
  // may therefore exceed the one before by one at most; a larger step would fill the list with
  // null pointers.
  std::vector<QTreeWidgetItem*> parents;
  for (const HelpTopic& topic : HelpTopics()) {
    parents.resize(static_cast<std::size_t>(topic.Depth));
    auto* item = parents.empty() ? new QTreeWidgetItem(TreeView) : new QTreeWidgetItem(parents.back());
    item->setText(0, Caption(topic.Caption));
    item->setData(0, kPageRole, topic.Page);
    // Kept in the order of HelpTopics(), so that an index from FirstTopicOfPage also finds the
    // tree item.
    nodes_.push_back(item);
    parents.push_back(item);
  }

  GBLabel->setVisible(HelpConversionOffered());
  // Reacts to a change of the current item, so the keyboard opens topics as well as the mouse.
  connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
    if (!loading_) TreeViewClick();
  });
  connect(HelpREdit, &QTextEdit::textChanged, this, [this] {
    if (!loading_) modified_ = true;
  });
  connect(TreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QTreeWidgetItem* item = TreeView->itemAt(at)) TreeView->setCurrentItem(item);
  });
  connect(SaveSBtn, &QToolButton::clicked, this, &THelpFrm::SaveSBtnClick);
  connect(PrintSBtn, &QToolButton::clicked, this, &THelpFrm::PrintSBtnClick);
  connect(ExitSBtn, &QToolButton::clicked, this, &THelpFrm::close);
  connect(FullExapndSBtn, &QToolButton::clicked, this, &THelpFrm::FullExapndSBtnClick);
  connect(GBLabel, &QToolButton::clicked, this, &THelpFrm::GBLabelClick);
  PrepareForm(this);
  QPalette palette = TreeView->palette();
  // A negative panel colour means none is set, and the tree keeps its own background.
  if (Global.SysPanelColor >= 0) palette.setColor(QPalette::Base, ReportQColor(Global.SysPanelColor));
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  TreeView->setPalette(palette);
}

void THelpFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events can come again, for example after the window was hidden; size, position and first
  // page are set up once.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void THelpFrm::FormShow() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Wide enough for the topics and a page of text, on screens small ones too.
    const QSize room = screen->availableGeometry().size() * 9 / 10;
    // The window takes at most nine tenths of the usable screen: 1000 by 700 pixels give a limit
    // of 900 by 630 in place of 960 by 680.
    resize(QSize(kHelpWidth, kHelpHeight).boundedTo(room));
    // The tree gets at least a quarter of the width, 240 of 960 pixels. The cast is needed because
    // QTreeView makes sizeHintForColumn protected, while its base class has it public.
    const int topics =
        std::max(static_cast<QAbstractItemView*>(TreeView)->sizeHintForColumn(0) + kTopicMargin, width() / 4);
    Splitter->setSizes({topics, width() - topics});
    const QRect area = screen->geometry();
    move((area.width() - width()) / 2, area.width() > 800 ? (area.height() - height()) / 2 : 0);
  }
  // -1 means that no page was asked for, and page_ keeps its value.
  if (HelpNo != -1) page_ = HelpNo;
  ShowPage(page_);
  SaveSBtn->setEnabled(Global.CanHelp);
  PrintSBtn->setEnabled(Global.CanPrint);
}

void THelpFrm::LoadPage(int page) {
  // Filling the editor fires textChanged, which would otherwise mark the fresh page as changed.
  loading_ = true;
  RichDocument document;
  if (LoadHelpPage(page, document)) {
    FillTextDocument(*HelpREdit->document(), document);
  } else {
    SetDefaultPageLook(*HelpREdit->document());
  }
  HelpFileNameLabel->setText(Q(HelpPageLabel(page)));
  modified_ = false;
  loading_ = false;
}

void THelpFrm::ShowPage(int page) {
  page_ = page;
  LoadPage(page);
  if (const int topic = FirstTopicOfPage(page); topic >= 0) {
    // LoadPage has cleared the flag, so it is set again; without it, marking the topic would run
    // TreeViewClick. A page that no topic shows leaves the selection as it is.
    loading_ = true;
    TreeView->setCurrentItem(nodes_[static_cast<std::size_t>(topic)]);
    loading_ = false;
  }
  modified_ = false;
}

int THelpFrm::SelectedPage() const {
  const QTreeWidgetItem* item = TreeView->currentItem();
  return item ? item->data(0, kPageRole).toInt() : page_;
}

void THelpFrm::GuardChanges() {
  if (!modified_) return;
  // Saving writes to page_, so this has to run before page_ moves to another page.
  if (ConfirmSaveHelpChanges()) SaveSBtnClick();
  modified_ = false;
}

void THelpFrm::TreeViewClick() {
  // The tree already stands on the new topic here, while page_ still names the page whose text is
  // in the editor.
  GuardChanges();
  const int page = SelectedPage();
  // Several topics can share a page; moving between them does not load it again.
  if (page != page_) {
    page_ = page;
    LoadPage(page);
  }
  modified_ = false;
}

void THelpFrm::SaveSBtnClick() {
  SaveHelpPage(page_, FromTextDocument(*HelpREdit->document()));
  modified_ = false;
}

void THelpFrm::PrintSBtnClick() {
  QPrinter printer;
  printer.setDocName(Q(HelpPrintTitle(page_)));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) HelpREdit->document()->print(&printer);
}

void THelpFrm::FullExapndSBtnClick() {
  // ShowPage below loads the page from its file again, so edits have to be settled first.
  GuardChanges();
  const int page = SelectedPage();
  loading_ = true;
  TreeView->expandAll();
  loading_ = false;
  ShowPage(page);
}

void THelpFrm::GBLabelClick() {
  if (!LocalizeAllHelpPages()) return;
  ShowPage(0);
}

void THelpFrm::closeEvent(QCloseEvent* event) {
  // Changes are settled here, but the window closes whatever the answer was.
  GuardChanges();
  event->accept();
}

void ShowHelpWindow(QWidget* owner, int helpNo) {
  THelpFrm help(owner);
  // Set before exec(), because the first show event reads it to choose the page.
  help.HelpNo = helpNo;
  help.exec();
}

bool ShowHelpOnF1(QWidget* owner, const QKeyEvent* event, int helpNo) {
  if (event->key() != Qt::Key_F1) return false;
  ShowHelpWindow(owner, helpNo);
  return true;
}

}  // namespace vyr
