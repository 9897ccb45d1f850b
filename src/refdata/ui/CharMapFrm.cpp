/*
 * Shows a small window from which symbols and phrases are picked and sent out through the
 * TextPicked signal. LoadLists reads the phrase file and fills the fixed symbol tab, the phrase
 * list and as many extra tabs as the data calls for; it runs on construction and again after the
 * file was edited. Extra tabs are kept between loads and hidden when not needed: tabCount_ tells
 * how many tabs are in use, and tabLists_[n] belongs to tab page n + 1. A button or a click on an
 * item ends in Send.
 */
#include "refdata/ui/CharMapFrm.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/FieldChecks.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/render/QtText.h"
#include "refdata/Phrases.h"

namespace vyr {

namespace {

constexpr int kPhraseHelpTopic = 1139;
constexpr int kCharMapHelpTopic = 1203;

QListWidget* SymbolList(QWidget* parent, const QString& name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setViewMode(QListView::IconMode);
  list->setFlow(QListView::LeftToRight);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// A tab page "TabSheet" + n holding its symbol list.
void AddTabPage(QTabWidget* pages, QListWidget* list, int number, const QString& caption) {
  auto* page = new QWidget(pages);
  page->setObjectName("TabSheet" + QString::number(number));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // The list was created as a child of the tab widget; it moves into the page, whose layout then
  // sizes it.
  list->setParent(page);
  layout->addWidget(list);
  pages->addTab(page, caption);
}

void FillList(QListWidget* list, const std::vector<std::string>& items) {
  list->clear();
  for (const std::string& item : items) list->addItem(QtFromBig5(item));
}

}  // namespace

// A tool window of its owner: above the form that opened it, not above the
// other programs' windows.
TCharMapFrm::TCharMapFrm(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName("CharMapFrm");
  setWindowTitle(Caption("選取特殊符號及辭彙"));
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter_ = splitter;
  CharPageControl = new QTabWidget(splitter);
  CharPageControl->setObjectName("CharPageControl");
  ListBox1 = SymbolList(CharPageControl, "ListBox1");
  AddTabPage(CharPageControl, ListBox1, 1, Caption("自訂符號"));
  PhraseListBox = new QListWidget(splitter);
  PhraseListBox->setObjectName("PhraseListBox");
  splitter->addWidget(CharPageControl);
  splitter->addWidget(PhraseListBox);
  layout->addWidget(splitter, 1);
  auto* commands = new QHBoxLayout;
  // The pairs hold the addresses of the member pointers, so the loop can create the buttons and
  // store them; names must keep the same order.
  const std::pair<QPushButton**, const char*> buttons[] = {
      {&CharBtn, "符號"}, {&PhraseBtn, "辭彙"}, {&EditBtn, "編輯"}, {&CloseBtn, "關閉"}};
  const char* names[] = {"CharBtn", "PhraseBtn", "EditBtn", "CloseBtn"};
  for (std::size_t i = 0; i < 4; ++i) {
    *buttons[i].first = new QPushButton(Caption(buttons[i].second), this);
    (*buttons[i].first)->setObjectName(names[i]);
    commands->addWidget(*buttons[i].first);
  }
  layout->addLayout(commands);
  connect(CharBtn, &QPushButton::clicked, this, &TCharMapFrm::CharBtnClick);
  connect(PhraseBtn, &QPushButton::clicked, this, &TCharMapFrm::PhraseBtnClick);
  connect(EditBtn, &QPushButton::clicked, this, &TCharMapFrm::EditBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TCharMapFrm::CloseBtnClick);
  connect(ListBox1, &QListWidget::itemClicked, this, &TCharMapFrm::CharBtnClick);
  connect(PhraseListBox, &QListWidget::itemClicked, this, &TCharMapFrm::PhraseBtnClick);
  PrepareForm(this);
  resize(420, 360);
  // The lists are filled and the layout is settled first because PlaceWindow works from the
  // window's final width.
  LoadLists();
  layout->activate();  // the lists and buttons may widen it
  PlaceWindow();
}

void TCharMapFrm::PlaceWindow() {
  // 50 pixels below the top of the screen, the right edge (with the frame)
  // 50 pixels left of the screen's right edge.
  const QScreen* screen =
      parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // Zero until the window has its frame, which is why showEvent places the window again. On a
  // screen 1920 pixels wide, a window of 420 with 2 pixels of frame goes to x = 1448.
  const int frameWidth = frameGeometry().width() - geometry().width();
  move(area.x() + area.width() - 50 - width() - frameWidth, area.y() + 50);
}

std::string TCharMapFrm::PhraseFileName() { return Global.BaseDatabasePath + "Phrase.TXT"; }

void TCharMapFrm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TCharMapFrm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The frame is known once the window is shown for the first time.
  if (!placed_) {
    // Done once, so that a window the user has moved is not put back when EditBtnClick hides and
    // shows it again.
    placed_ = true;
    PlaceWindow();
  }
  FormResize();
}

void TCharMapFrm::FormResize() {
  const int lists = SymbolPanelHeight(height());
  splitter_->setSizes({lists, std::max(0, splitter_->height() - lists)});
  std::vector<QListWidget*> symbolLists{ListBox1};
  symbolLists.insert(symbolLists.end(), tabLists_.begin(), tabLists_.end());
  for (QListWidget* list : symbolLists) {
    const int width = list->viewport()->width();
    const int columns = SymbolColumnCount(width, list->font().pointSize());
    // The viewport is divided evenly among the columns: 400 pixels and 8 columns give cells of 50.
    // A cell is at least 1 pixel wide even if the list has no width yet; the column count must not
    // be 0.
    list->setGridSize(QSize(std::max(1, width / columns), list->fontMetrics().height() + 6));
  }
}

QListWidget* TCharMapFrm::OpenTab(const QString& caption, const QString& fontName) {
  ++tabCount_;
  // tabCount_ includes the fixed first tab: raised from 1 to 2, it gives index 0 in tabLists_ and
  // page 1 in the tab widget.
  const std::size_t index = static_cast<std::size_t>(tabCount_ - 2);
  if (index < tabLists_.size()) {
    QListWidget* list = tabLists_[index];
    CharPageControl->setTabVisible(tabCount_ - 1, true);
    CharPageControl->setTabText(tabCount_ - 1, caption);
    list->clear();
    return list;
  }
  QListWidget* list = SymbolList(CharPageControl, "ListBox" + QString::number(tabCount_));
  if (!fontName.isEmpty()) {
    QFont font = list->font();
    font.setFamily(fontName);
    font.setPointSize(20);
    list->setFont(font);
  }
  // Connected on creation alone: a reused tab keeps its connection, and a second one would send a
  // clicked symbol twice.
  connect(list, &QListWidget::itemClicked, this, &TCharMapFrm::CharBtnClick);
  AddTabPage(CharPageControl, list, tabCount_, caption);
  tabLists_.push_back(list);
  return list;
}

void TCharMapFrm::LoadLists() {
  ListBox1->clear();
  PhraseListBox->clear();
  // Just the fixed tab counts as in use from here; OpenTab then hands out the kept tabs again,
  // starting with the second.
  tabCount_ = 1;
  PhraseLists lists;
  const bool loaded = LoadPhraseFile(PhraseFileName(), IsMainlandMode(), lists);
  if (loaded) {
    // The user-defined characters of the loaded master forms.
    if (Global.ValueSwitches.XMLForm) {
      // Declared outside the try block, so characters read before a DbError still get their tab.
      std::vector<std::string> characters;
      try {
        Table map("DXBigMap");
        map.SetOpenMode(OpenMode::ReadOnly);
        map.Open();
        for (; !map.Eof(); map.Next()) {
          const std::string big5 = map.FieldByName("Big5").AsString();
          // std::string compares bytes as unsigned, so with ExtendedBig5 the codes from FA 40 up
          // are kept while F9 FE, for instance, is left out.
          if (!Global.ExtendedBig5 || big5 >= "\xFA\x40") characters.push_back(big5);
        }
      } catch (const DbError&) {
        // No table: no tab.
      }
      if (!characters.empty())
        FillList(OpenTab(Caption("造字區"), QStringLiteral("全字庫正楷體")), characters);
    }
    if (Global.ExtendedBig5) {
      const std::string editorFont = Global.Settings.Text("CustomerEditorFont");
      const QString font = editorFont.empty() ? QStringLiteral("新細明體") : QtFromBig5(editorFont);
      FillList(OpenTab(Caption("UTF8符號"), font), Big5ExtensionCharacters());
    }
    FillList(ListBox1, lists.Symbols);
    FillList(PhraseListBox, lists.Phrases);
    for (const PhraseTab& tab : lists.Tabs)
      FillList(OpenTab(QtDataCaption(tab.Caption), QString()), tab.Items);
  }
  // Hides tabs left over from an earlier load: with 4 pages and 3 in use, the page at index 3. If
  // the file could not be loaded, this hides the extra tabs altogether.
  for (int tab = tabCount_; tab < CharPageControl->count(); ++tab) CharPageControl->setTabVisible(tab, false);
  // A current row lets the buttons send something before the user has clicked an item.
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  if (PhraseListBox->count() > 0) PhraseListBox->setCurrentRow(0);
  FormResize();
}

void TCharMapFrm::Send(const std::string& big5) { emit TextPicked(QtFromBig5(PickedPhraseText(big5))); }

void TCharMapFrm::CharBtnClick() {
  // Tab 0 is ListBox1 and tab n is tabLists_[n - 1]. With no current tab the index is -1, the list
  // stays null and nothing is sent.
  const int tab = CharPageControl->currentIndex();
  QListWidget* list = tab == 0 ? ListBox1
                      : tab > 0 && static_cast<std::size_t>(tab) <= tabLists_.size()
                          ? tabLists_[static_cast<std::size_t>(tab - 1)]
                          : nullptr;
  if (list && list->currentItem()) Send(Big5FromQt(list->currentItem()->text()));
}

void TCharMapFrm::PhraseBtnClick() {
  if (PhraseListBox->currentItem()) Send(Big5FromQt(PhraseListBox->currentItem()->text()));
}

void TCharMapFrm::EditBtnClick() {
  hide();
  std::string fileName = PhraseFileName();
  // On a result other than mrOk the lists stay as they were; the window comes back either way.
  if (EditTextFileDialog(fileName, false, LocalizeWording(Utf8ToBig5("編輯特殊符號及辭彙")), kPhraseHelpTopic,
                         false) == mrOk)
    LoadLists();
  show();
}

void TCharMapFrm::keyPressEvent(QKeyEvent* event) {
  // The modifiers must equal Alt exactly, so Ctrl+Alt+X goes on to the base class.
  if (event->key() == Qt::Key_X && event->modifiers() == Qt::AltModifier) {
    close();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    showMinimized();
    ShowHelpPage(kCharMapHelpTopic);
    showNormal();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vyr
