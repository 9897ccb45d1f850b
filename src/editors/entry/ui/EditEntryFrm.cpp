#include "editors/entry/ui/EditEntryFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/EditRights.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/ShownWording.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/search/SearchResults.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "edi/etrade/ui/XSenderFrm.h"
#include "edi/flat/ui/DoToEDIFrm.h"
#include "editors/body/EditorTables.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/ui/CalculatorFrms.h"
#include "editors/entry/ui/CalendarFrm.h"
#include "editors/entry/ui/OriginCriteriaFrm.h"
#include "editors/entry/ui/ToDateFrm.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/MemoText.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/FieldBoxes.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The one-line value cell: typing inserts or overwrites by the program's
// typing mode, which its Insert key switches (modeChanged shows it), and
// with the UpperCaseOn setting letters go in upper case, as they do in the
// memo. The list makes its delegate the event filter of every cell editor it
// opens, the first key that opens it included.
class OneLineCellDelegate : public QStyledItemDelegate {
 public:
  OneLineCellDelegate(QObject* parent, std::function<void()> modeChanged)
      : QStyledItemDelegate(parent), modeChanged_(std::move(modeChanged)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
      if (key->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        GridInsertMode() = !GridInsertMode();
        modeChanged_();
        return true;
      }
      // Overwriting: the character typed takes the place of the one after
      // the caret.
      auto* cell = qobject_cast<QLineEdit*>(object);
      if (cell != nullptr && !GridInsertMode() && modifiers == Qt::NoModifier && !cell->hasSelectedText() &&
          !key->text().isEmpty() && key->text().at(0).isPrint() &&
          cell->cursorPosition() < cell->text().size())
        cell->cursorForward(true, 1);
    }
    return UpperCaseTypedLetter(object, event) || QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  std::function<void()> modeChanged_;
};

QPushButton* BarButton(QWidget* parent, const char* name, const char* caption, bool enabled) {
  auto* button = new QPushButton(Caption(caption), parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  if (!enabled) MarkCommandUnbuilt(button);
  return button;
}

bool KeyUsageClassic() { return Global.Settings.Text("KeyUsage") == "1"; }

// An entry with a lookup after a store ("X", "A") or on demand only ("S").
bool HasLookup(const std::string& mode) {
  const std::string upper = Big5UpperCase(mode);
  return upper == "X" || upper == "A" || upper == "S";
}

// The caret's line and column (from 1), the typing mode and the counts of
// lines and characters of the input, as a Big5 text counts them.
std::string MemoPositionText(const std::vector<std::string>& lines, int row, int column, bool insertMode) {
  std::size_t characters = 0;
  for (const std::string& line : lines) characters += line.size();
  return "(" + std::to_string(row + 1) + ":" + std::to_string(column + 1) + ") " +
         (insertMode ? "INS" : "OVR") + " " + "[共 "_b5 + std::to_string(lines.size()) + "行 "_b5 +
         std::to_string(characters) + "字]"_b5;
}

}  // namespace

TEntryDataMemo::TEntryDataMemo(TEditEntryFrm* form, QWidget* parent) : QPlainTextEdit(parent), form_(form) {
  setObjectName("DataMemo");
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
  // Masks and values stand column under column: a fixed-pitch font.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TEntryDataMemo::keyPressEvent(QKeyEvent* event) {
  if (form_ != nullptr && form_->MemoKey(event)) return;
  QPlainTextEdit::keyPressEvent(event);
}

void TEntryDataMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (form_ != nullptr) form_->MemoLeft();
}

TEditEntryFrm::TEditEntryFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("EditEntryFrm");
  ForgetAskedRegistryCustomer();
  setWindowTitle(Caption("修改表頭 / 表尾資料"));
  auto* layout = new QVBoxLayout(this);
  menu_ = new QMenuBar(this);
  menu_->setObjectName("MainMenu");
  layout->setMenuBar(menu_);
  BuildMenu();

  vSplitter_ = new QSplitter(Qt::Horizontal, this);
  vSplitter_->setObjectName("VSplitter");
  auto* left = new QWidget(vSplitter_);
  left->setObjectName("EntryDBGridPanel");
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  classPanel_ = new QWidget(left);
  classPanel_->setObjectName("ClassPanel");
  auto* classRow = new QHBoxLayout(classPanel_);
  classRow->setContentsMargins(0, 0, 0, 0);
  classRow->addWidget(new QLabel(Caption("類 別"), classPanel_));
  classCBox_ = new QComboBox(classPanel_);
  classCBox_->setObjectName("ClassCBox");
  classRow->addWidget(classCBox_, 1);
  leftLayout->addWidget(classPanel_);
  formNoDBGrid_ = new QTableWidget(0, 2, left);
  formNoDBGrid_->setObjectName("FormNoDBGrid");
  formNoDBGrid_->setHorizontalHeaderLabels({Caption("表單名稱"), Caption("號碼")});
  formNoDBGrid_->setColumnWidth(0, 68);
  formNoDBGrid_->setColumnWidth(1, 44);
  formNoDBGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  formNoDBGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  formNoDBGrid_->verticalHeader()->hide();
  formNoDBGrid_->horizontalHeader()->setStretchLastSection(true);
  left->setMinimumWidth(140);
  leftLayout->addWidget(formNoDBGrid_);

  hSplitter_ = new QSplitter(Qt::Vertical, vSplitter_);
  hSplitter_->setObjectName("HSplitter");
  auto* top = new QWidget(hSplitter_);
  top->setObjectName("RightTopPanel");
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->addWidget(BarButton(top, "CharMapSBtn", "符號", true));
  connect(findChild<QPushButton*>("CharMapSBtn"), &QPushButton::clicked, this,
          &TEditEntryFrm::CharMapSBtnClick);
  // The lookup button follows the entry shown: off until an entry with a
  // lookup is picked.
  bar->addWidget(BarButton(top, "AltDSBtn", "參考資料庫", true));
  findChild<QPushButton*>("AltDSBtn")->setEnabled(false);
  connect(findChild<QPushButton*>("AltDSBtn"), &QPushButton::clicked, this,
          [this] { RunOnMemo([this] { editor_.RunEntryLookups(true); }); });
  const EntryToolHooks& tools = InstalledEntryToolHooks();
  QPushButton* calculator = BarButton(top, "CalculatorSBtn", "計算機", bool(tools.Calculator));
  connect(calculator, &QPushButton::clicked, this, &TEditEntryFrm::CalculatorSBtnClick);
  QPushButton* calendar = BarButton(top, "CalendarSBtn", "日曆", bool(tools.Calendar));
  connect(calendar, &QPushButton::clicked, this, [] {
    if (const auto& show = InstalledEntryToolHooks().Calendar) show();
  });
  QPushButton* sayTotal = BarButton(top, "SayTotalSBtn", "Say Total", bool(tools.SayTotalWizard));
  connect(sayTotal, &QPushButton::clicked, this, &TEditEntryFrm::DoSayTotalWizardClick);
  for (QPushButton* button : {calculator, calendar, sayTotal}) bar->addWidget(button);
  QPushButton* formula = BarButton(top, "AltFSBtn", "執行預設公式", true);
  connect(formula, &QPushButton::clicked, this,
          [this] { RunOnMemo([this] { editor_.RunEntryDefaultFormula(); }); });
  QPushButton* lineFormula = BarButton(top, "AltGSBtn", "執行編輯區公式", true);
  connect(lineFormula, &QPushButton::clicked, this,
          [this] { RunOnMemo([this] { editor_.ExecuteEditAreaFormula(); }); });
  QPushButton* switchList = BarButton(top, "SwitchSBtn", "切換", true);
  switchList->setToolTip(Caption("切換項次名稱顯示方式"));
  connect(switchList, &QPushButton::clicked, this,
          [this] { ShowSortAndSearchDialog(EntryChoiceDialog::Switch); });
  QPushButton* save = BarButton(top, "SaveSBtn", "存檔", true);
  connect(save, &QPushButton::clicked, this, &TEditEntryFrm::SaveSBtnClick);
  QPushButton* font = BarButton(top, "SelectFontBtn", "字體", true);
  font->setToolTip(Caption("選擇編輯區的字體"));
  connect(font, &QPushButton::clicked, this, &TEditEntryFrm::SelectFont1MenuItemClick);
  // With the file manager's button in the exit bar the buttons are
  // narrower and their captions shorter; a button is 6 pixels narrower than
  // its panel.
  const bool fileManagerButton = Global.Settings.On("DataEditFileMgr");
  QPushButton* loadData = BarButton(top, "LoadDataSBtn", "管理員", true);
  loadData->setVisible(fileManagerButton);
  connect(loadData, &QPushButton::clicked, this, &TEditEntryFrm::LoadDataSBtnClick);
  QPushButton* preview = BarButton(top, "PreviewSBtn", fileManagerButton ? "列  印" : "列印表單", true);
  connect(preview, &QPushButton::clicked, this, &TEditEntryFrm::PreviewSBtnClick);
  QPushButton* body = BarButton(top, "EditBodySBtn", fileManagerButton ? "表  身" : "輸入表身", true);
  connect(body, &QPushButton::clicked, this, &TEditEntryFrm::EditBodyDataSBtnClick);
  QPushButton* exit = BarButton(top, "ExitSBtn", fileManagerButton ? "主選單" : "回主選單", true);
  connect(exit, &QPushButton::clicked, this, &TEditEntryFrm::ExitSBtnClick);
  for (QPushButton* button : {loadData, preview, body, exit})
    button->setFixedWidth((fileManagerButton ? 63 : 76) - 6);
  for (QPushButton* button : {formula, lineFormula, switchList, save, font, loadData, preview, body, exit})
    bar->addWidget(button);
  // The navigator moves through the entries; in one-line mode its Post and
  // Cancel store or drop the value being typed in the row.
  auto* navigator = new QWidget(top);
  navigator->setObjectName("EntryDataDBNavigator");
  auto* navigatorLayout = new QHBoxLayout(navigator);
  navigatorLayout->setContentsMargins(0, 0, 0, 0);
  for (const char* move : {"First", "Prior", "Next", "Last", "Post", "Cancel"}) {
    auto* button = new QToolButton(navigator);
    button->setObjectName(QStringLiteral("Nav") + QLatin1String(move));
    LabelNavigatorButton(button, move);
    button->setFocusPolicy(Qt::NoFocus);
    navigatorLayout->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, move] { NavigateEntries(move); });
  }
  bar->addStretch();
  topLayout->addLayout(bar);
  // The navigator takes a row of its own: beside the buttons the bar would
  // outgrow the screen.
  auto* navigatorRow = new QHBoxLayout;
  navigatorRow->addWidget(navigator);
  navigatorRow->addStretch();
  topLayout->addLayout(navigatorRow);
  entryDataMKGrid_ = new QTableWidget(0, 4, top);
  entryDataMKGrid_->setObjectName("EntryDataMKGrid");
  entryDataMKGrid_->setHorizontalHeaderLabels(
      {Caption("項次"), Caption("項 次 名 稱"), Caption("行數"), Caption("資        料")});
  for (const auto& [column, width] : {std::pair{0, 46}, {1, 218}, {2, 42}, {3, 282}})
    entryDataMKGrid_->setColumnWidth(column, width);
  entryDataMKGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  entryDataMKGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  entryDataMKGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  entryDataMKGrid_->verticalHeader()->hide();
  entryDataMKGrid_->horizontalHeader()->setStretchLastSection(true);
  topLayout->addWidget(entryDataMKGrid_);
  entryLBox_ = new QListWidget(top);
  entryLBox_->setObjectName("EntryLBox");
  entryLBox_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Four columns of numbers and names where the screen is wide enough.
  if (QGuiApplication::primaryScreen() != nullptr &&
      QGuiApplication::primaryScreen()->geometry().width() > 800) {
    entryLBox_->setFlow(QListView::TopToBottom);
    entryLBox_->setWrapping(true);
    entryLBox_->setResizeMode(QListView::Adjust);
  }
  entryLBox_->hide();
  topLayout->addWidget(entryLBox_);
  connect(entryLBox_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (filling_ || row < 0 || row == editor_.CurrentRow) return;
    PullMemo();
    editor_.ShowEntryAt(row);
    ShowEntry();
  });

  auto* down = new QWidget(hSplitter_);
  down->setObjectName("RightDownPanel");
  auto* downLayout = new QVBoxLayout(down);
  downLayout->setContentsMargins(0, 0, 0, 0);
  auto* info = new QHBoxLayout;
  entryInfoLabel_ = new QLabel(down);
  entryInfoLabel_->setObjectName("EntryInfoLabel");
  // The lamp before the label marks an entry with a lookup and runs it.
  gLedImg_ = new QToolButton(down);
  gLedImg_->setObjectName("GLedImg");
  gLedImg_->setText(QStringLiteral("\u25CF"));
  gLedImg_->setToolTip(Caption("參考資料庫"));
  gLedImg_->setAutoRaise(true);
  gLedImg_->setFocusPolicy(Qt::NoFocus);
  gLedImg_->setStyleSheet(QStringLiteral("color: green"));
  gLedImg_->hide();
  connect(gLedImg_, &QToolButton::clicked, this,
          [this] { RunOnMemo([this] { editor_.RunEntryLookups(true); }); });
  escCmdLabel_ = new QLabel(down);
  escCmdLabel_->setObjectName("ESCCmdLabel");
  info->addWidget(gLedImg_);
  info->addWidget(entryInfoLabel_, 1);
  info->addWidget(escCmdLabel_);
  downLayout->addLayout(info);
  dataMemo_ = new TEntryDataMemo(this, down);
  dataMemo_->setOverwriteMode(!GridInsertMode());
  downLayout->addWidget(dataMemo_);
  layout->addWidget(vSplitter_);
  vSplitter_->setStretchFactor(1, 1);
  vSplitter_->setSizes({150, 750});
  // The entry list takes what the window gains or loses; the input keeps its
  // height, at least the 72 pixels that show a few lines.
  hSplitter_->setStretchFactor(0, 1);
  hSplitter_->setStretchFactor(1, 0);
  hSplitter_->setChildrenCollapsible(false);
  down->setMinimumHeight(72);
  connect(hSplitter_, &QSplitter::splitterMoved, this, &TEditEntryFrm::InputAreaMoved);

  connect(classCBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_) return;
    editor_.ClassFilter = index <= 0 ? std::string() : Big5FromQt(classCBox_->currentText());
    // The class chosen stays for the next opening of either editor.
    FormClassFilter() = editor_.ClassFilter;
    editor_.ListForms();
    FillForms();
  });
  connect(formNoDBGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (filling_ || row < 0) return;
    PullMemo();
    ShowForm(formNoDBGrid_->item(row, 1)->data(Qt::UserRole).toInt());
  });
  if (Global.Settings.On("EntryOneLineEdit")) {
    // One-line mode: values are typed into the data column, which the
    // current cell never leaves.
    oneLine_ = std::make_unique<OneLineEntries>(editor_);
    entryDataMKGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    entryDataMKGrid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed);
    connect(entryDataMKGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
      if (row >= 0 && column != 3)
        QTimer::singleShot(0, this, [this, row] { entryDataMKGrid_->setCurrentCell(row, 3); });
    });
    connect(entryDataMKGrid_, &QTableWidget::itemChanged, this, &TEditEntryFrm::OneLineValueChanged);
    entryDataMKGrid_->setItemDelegateForColumn(3, new OneLineCellDelegate(entryDataMKGrid_, [this] {
                                                 dataMemo_->setOverwriteMode(!GridInsertMode());
                                                 ShowMemoPosition();
                                               }));
  }
  for (const char* name : {"NavPost", "NavCancel"})
    findChild<QToolButton*>(QLatin1String(name))->setVisible(oneLine_ != nullptr);
  connect(entryDataMKGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (filling_ || row < 0 || row == editor_.CurrentRow) return;
    PullMemo();
    editor_.ShowEntryAt(row);
    ShowEntry();
  });
  // A row clicked is an entry to type in: the caret goes to its input (in
  // one-line mode the grid's data cell is the input).
  for (auto signal : {&QTableWidget::clicked, &QTableWidget::doubleClicked})
    connect(entryDataMKGrid_, signal, this, [this] {
      if (!oneLine_ && dataMemo_->isEnabled()) dataMemo_->setFocus();
    });
  formNoDBGrid_->installEventFilter(this);
  // A click on the form list's titles switches it between by name (the
  // name first) and by number (the number first).
  connect(formNoDBGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
    PullMemo();
    editor_.FormsByNumber = !editor_.FormsByNumber;
    QHeaderView* titles = formNoDBGrid_->horizontalHeader();
    titles->moveSection(titles->visualIndex(1), editor_.FormsByNumber ? 0 : 1);
    editor_.ListForms();
    FillForms();
  });
  // A click on the number title orders the entries by number and back to
  // the order the form holds them in; the name title orders them by name
  // and, clicked again, returns to the form's order.
  connect(entryDataMKGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column > 1) return;
    PullMemo();
    const int entryNo = editor_.CurrentEntryNo;
    if (column == 0) {
      editor_.EntriesByName = false;
      editor_.EntriesByNumber = !editor_.EntriesByNumber;
    } else if (editor_.EntriesByName) {
      editor_.EntriesByName = false;
      editor_.EntriesByNumber = false;
    } else {
      editor_.EntriesByName = true;
    }
    editor_.SelectForm(editor_.CurrentFormNo);
    FillEntries();
    for (std::size_t row = 0; row < editor_.Entries.size(); ++row)
      if (editor_.Entries[row].EntryNo == entryNo) editor_.ShowEntryAt(static_cast<int>(row));
    ShowEntry();
  });
  connect(dataMemo_, &QPlainTextEdit::cursorPositionChanged, this, &TEditEntryFrm::ShowMemoPosition);
  connect(dataMemo_, &QPlainTextEdit::textChanged, this, [this] {
    if (pushing_) return;
    // Typing warns of the input limits; what the formulas write does not.
    editor_.Memo.Changed = true;
    PullMemo();
    editor_.CheckTypingLimits();
  });
  showPanel_ = new QLabel(Caption("加 總 中..."), this);
  showPanel_->setObjectName("ShowPanel");
  showPanel_->setAlignment(Qt::AlignCenter);
  showPanel_->setFrameShape(QFrame::Panel);
  showPanel_->setAutoFillBackground(true);
  showPanel_->hide();
  editor_.SumRunning = [this](bool running) {
    showPanel_->setVisible(running);
    if (running) {
      showPanel_->raise();
      showPanel_->repaint();
    }
  };
  entryDataMKGrid_->installEventFilter(this);
  BuildEditPopupMenu();
  BuildSysPopupMenu();
  BuildFormListCommands();
  PreviewFormKeys(this, [this](QKeyEvent* key) { return FocusKey(*key); });
  PrepareForm(this);
  ApplyEditorColours();
  resize(900, 640);
  setWindowState(windowState() | Qt::WindowMaximized);
}

// The dialog's own destructor hides it, and the memo losing the focus then
// must not call back into the part of the form already destroyed.
TEditEntryFrm::~TEditEntryFrm() { dataMemo_->DetachForm(); }

void TEditEntryFrm::BuildMenu() {
  // The menu commands of the editor's tools.
  QMenu* tools = menu_->addMenu(Caption("功能"));
  tools->setObjectName("ToolsMenu");
  toolsMenu_ = tools;
  // Alt+S opens the combined dialog; these two open its halves.
  QAction* switchList = tools->addAction(Caption("切換項次名稱顯示方式  Alt+S"), this,
                                         [this] { ShowSortAndSearchDialog(EntryChoiceDialog::Switch); });
  switchList->setObjectName("SwitchSMenu");
  QAction* searchData = tools->addAction(Caption("搜尋本檔內表頭尾資料  Alt+S"), this,
                                         [this] { ShowSortAndSearchDialog(EntryChoiceDialog::SearchData); });
  searchData->setObjectName("MenuSearchData");
  BuildDeclarationDialogCommands(tools);
  AddToolCommands(tools);
  // F8 sends by the trade-facilitation field map: without it the command
  // stays off.
  QAction* sender =
      tools->addAction(Caption("貿易便捷化 XML 訊息"), this, &TEditEntryFrm::eTradeSender1Click);
  sender->setObjectName("eTradeSender1");
  sender->setShortcut(QKeySequence(QStringLiteral("F8")));
  sender->setEnabled(Global.XNoMap2Found);
  sender->setVisible(Global.XNoMap2Found);
  QAction* check = tools->addAction(Caption("通關資料檢查"), this, &TEditEntryFrm::PMLogicCheckAClick);
  check->setObjectName("PMLogicCheckA");
  check->setShortcut(QKeySequence(QStringLiteral("F5")));
  // With an EDI sender at hand, F5_DoToEDI (its air-freight twin in air
  // mode) makes the check send.
  if (Global.CanEDI && Global.EDIProgramFound && Global.Settings.On("F5_DoToEDI"))
    check->setText(Caption("傳送 EDI 通關訊息"));
  if (!InstalledEntryToolHooks().LogicCheck) MarkCommandUnbuilt(check);
  QAction* toDate = tools->addAction(Caption("日期的轉換"), this, &TEditEntryFrm::ToDateFormatClick);
  toDate->setObjectName("ToDateFormat");
  toDate->setShortcut(QKeySequence(QStringLiteral("Alt+T")));
  if (!InstalledEntryToolHooks().ToDate) MarkCommandUnbuilt(toDate);
  QAction* netWeight = tools->addAction(Caption("取得淨重"), this, &TEditEntryFrm::DoGetNNWClick);
  netWeight->setObjectName("DoGetNNW");
  netWeight->setShortcut(QKeySequence(QStringLiteral("Alt+W")));
  BuildToolCommands(tools);
  QMenu* file = menu_->addMenu(Caption("檔案"));
  QAction* save = file->addAction(Caption("存檔"), this, &TEditEntryFrm::PMSaveDataClick);
  save->setObjectName("PMSaveData");
  save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  // The keys of these entries are the form's own (F10 to F12, F4, Alt+X):
  // the menu only names them.
  struct Leave {
    const char* Name;
    const char* Caption;
    const char* Keys;
    void (TEditEntryFrm::*Run)();
  };
  for (const Leave& leave :
       {Leave{"MMenuInputData", "輸入表身", "F12", &TEditEntryFrm::EditBodyDataSBtnClick},
        Leave{"MMenuPrintData", "列印表單", "F11", &TEditEntryFrm::PreviewSBtnClick},
        Leave{"MenuFileManage", "檔案管理員", "F10", &TEditEntryFrm::LoadDataSBtnClick},
        Leave{"PMAbortAll", "放棄這次的修改並離開", "F4", &TEditEntryFrm::PMAbortAllClick},
        Leave{"ToMainMenu", "回主選單", "Alt+X", &TEditEntryFrm::ExitSBtnClick}}) {
    QAction* action =
        file->addAction(Caption(leave.Caption) + '\t' + QLatin1String(leave.Keys), this, leave.Run);
    action->setObjectName(leave.Name);
  }
}

bool TEditEntryFrm::LoadEditorData() {
  editor_.CalledFromBodyEditor = CalledFromBodyEditor;
  if (!editor_.LoadEditorData()) return false;
  ApplyReadOnlyState();
  filling_ = true;
  std::vector<std::string> classes;
  ListFormClasses(classes, true, "Where (`MasterForm` = :On)", {{"On", Variant(true)}});
  classCBox_->clear();
  for (const std::string& name : classes) classCBox_->addItem(QtFromBig5(name));
  classPanel_->setVisible(classCBox_->count() > 2);
  editor_.RestoreClassFilter();
  if (!editor_.ClassFilter.empty())
    classCBox_->setCurrentIndex(std::max(0, classCBox_->findText(QtFromBig5(editor_.ClassFilter))));
  filling_ = false;
  FillForms();
  // Back at the entry the editor was left at in this data file.
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  if (slot.EntryNo > 0 && slot.FormNo == editor_.CurrentFormNo && editor_.CurrentEntryNo != slot.EntryNo &&
      editor_.JumpToEntryNo(slot.EntryNo, false, false))
    ShowEntry();
  return true;
}

void TEditEntryFrm::NavigateEntries(const std::string& move) {
  if (move == "Post" || move == "Cancel") {
    if (!oneLine_) return;
    QLineEdit* cell = OpenCellEditor();
    if (cell == nullptr) return;
    QAbstractItemDelegate* delegate = entryDataMKGrid_->itemDelegateForColumn(3);
    if (move == "Post") emit delegate->commitData(cell);
    emit delegate->closeEditor(cell);
    return;
  }
  const int count = static_cast<int>(editor_.Entries.size());
  if (count == 0) return;
  const int at = editor_.CurrentRow;
  const int row = move == "First"   ? 0
                  : move == "Prior" ? std::max(0, at - 1)
                  : move == "Next"  ? std::min(count - 1, at + 1)
                                    : count - 1;
  if (row == at) return;
  PullMemo();
  editor_.ShowEntryAt(row);
  ShowEntry();
}

void TEditEntryFrm::ApplyReadOnlyState() {
  setWindowTitle(ShownWording(editor_.EditorCaption));
  // The form named in the caption while the form list is hidden.
  if (!firstShow_) ApplyFormList(false);
  ApplyEditorColours();
  if (oneLine_)
    entryDataMKGrid_->setEditTriggers(editor_.ReadOnlyMode ? QAbstractItemView::NoEditTriggers
                                                           : QAbstractItemView::AnyKeyPressed |
                                                                 QAbstractItemView::DoubleClicked |
                                                                 QAbstractItemView::EditKeyPressed);
  dataMemo_->setReadOnly(editor_.ReadOnlyMode);
}

void TEditEntryFrm::FillForms() {
  filling_ = true;
  formNoDBGrid_->setRowCount(static_cast<int>(editor_.Forms.size()));
  int current = -1;
  for (std::size_t row = 0; row < editor_.Forms.size(); ++row) {
    const EntryFormRow& form = editor_.Forms[row];
    formNoDBGrid_->setItem(static_cast<int>(row), 0, new QTableWidgetItem(QtFromBig5(form.FormName)));
    auto* number = new QTableWidgetItem(QString::number(form.FormNo).rightJustified(5));
    number->setData(Qt::UserRole, form.FormNo);
    formNoDBGrid_->setItem(static_cast<int>(row), 1, number);
    if (form.FormNo == editor_.CurrentFormNo) current = static_cast<int>(row);
  }
  filling_ = false;
  const int wanted = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].FormNo;
  if (current < 0) {
    for (std::size_t row = 0; row < editor_.Forms.size(); ++row)
      if (editor_.Forms[row].FormNo == wanted) current = static_cast<int>(row);
  }
  if (current < 0 && !editor_.Forms.empty()) current = 0;
  if (current >= 0) {
    formNoDBGrid_->setCurrentCell(current, 0);
    ShowForm(editor_.Forms[static_cast<std::size_t>(current)].FormNo);
  }
}

void TEditEntryFrm::ShowForm(int formNo) {
  editor_.SelectForm(formNo);
  FillEntries();
  ShowEntry();
}

void TEditEntryFrm::FillEntries() {
  filling_ = true;
  if (oneLine_) oneLine_->Fill();
  entryDataMKGrid_->setRowCount(static_cast<int>(editor_.Entries.size()));
  for (std::size_t row = 0; row < editor_.Entries.size(); ++row) {
    const EntryListRow& entry = editor_.Entries[row];
    const int at = static_cast<int>(row);
    for (int column = 0; column < 3; ++column) {
      auto* item = new QTableWidgetItem(column == 0   ? QString::number(entry.EntryNo)
                                        : column == 1 ? QtFromBig5(entry.EntryName)
                                                      : QString());
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      // The number and name of an entry the declaration must have stand out,
      // and so does its line count while it has no value.
      if (column < 2 && entry.IsM) item->setForeground(PlatformColour(Global.EntryIsMColor));
      entryDataMKGrid_->setItem(at, column, item);
    }
    entryDataMKGrid_->setItem(at, 3, new QTableWidgetItem);
    ShowListedValue(at);
  }
  filling_ = false;
}

void TEditEntryFrm::ShowListedValue(int row) {
  const bool filling = filling_;
  filling_ = true;
  const auto [lines, data] = oneLine_ ? std::pair{oneLine_->Rows()[static_cast<std::size_t>(row)].Lines,
                                                  oneLine_->Rows()[static_cast<std::size_t>(row)].Data}
                                      : editor_.ListedValue(editor_.Entries[static_cast<std::size_t>(row)]);
  QTableWidgetItem* count = entryDataMKGrid_->item(row, 2);
  count->setText(QString::number(lines));
  const bool required =
      row < static_cast<int>(editor_.Entries.size()) && editor_.Entries[static_cast<std::size_t>(row)].IsM;
  count->setForeground(required && lines == 0 ? PlatformColour(Global.EntryIsMColor) : QColor(Qt::black));
  entryDataMKGrid_->item(row, 3)->setText(QtFromBig5(data));
  filling_ = filling;
}

void TEditEntryFrm::OneLineValueChanged(QTableWidgetItem* item) {
  if (filling_ || !oneLine_ || item->column() != 3) return;
  const int row = item->row();
  if (!oneLine_->Post(row, Big5FromQt(item->text()))) {
    // Refused: the user shortens the value in the cell.
    QTimer::singleShot(0, this, [this, row] { entryDataMKGrid_->editItem(entryDataMKGrid_->item(row, 3)); });
    return;
  }
  ShowListedValue(row);
  PushMemo();
}

void TEditEntryFrm::ShowEntry() {
  // The navigator offers only the moves that lead somewhere.
  const int last = static_cast<int>(editor_.Entries.size()) - 1;
  for (const auto& [name, enabled] : {std::pair{"NavFirst", editor_.CurrentRow > 0},
                                      {"NavPrior", editor_.CurrentRow > 0},
                                      {"NavNext", editor_.CurrentRow < last},
                                      {"NavLast", editor_.CurrentRow < last}})
    findChild<QToolButton*>(QLatin1String(name))->setEnabled(enabled);
  if (std::exchange(editor_.WorkFolderReread, false)) {
    // Read anew under the editor: without Entry no data file is left to edit.
    if (editor_.EntryTable() == nullptr) {
      editor_.ClosingConfirmed = true;
      close();
      return;
    }
    FillEntries();
  }
  // The form list follows a jump into another form.
  for (int row = 0; row < formNoDBGrid_->rowCount(); ++row) {
    if (formNoDBGrid_->item(row, 1)->data(Qt::UserRole).toInt() != editor_.CurrentFormNo) continue;
    if (formNoDBGrid_->currentRow() != row) {
      filling_ = true;
      formNoDBGrid_->setCurrentCell(row, 0);
      filling_ = false;
    }
    break;
  }
  if (entryDataMKGrid_->rowCount() != static_cast<int>(editor_.Entries.size())) FillEntries();
  ShowEntryList();
  // The entry shown before shows what leaving it stored, however it was left.
  if (shownRow_ != editor_.CurrentRow && shownRow_ >= 0 && shownRow_ < entryDataMKGrid_->rowCount())
    ShowListedValue(shownRow_);
  shownRow_ = editor_.CurrentRow;
  if (editor_.CurrentRow >= 0 && editor_.CurrentRow < entryDataMKGrid_->rowCount()) {
    filling_ = true;
    entryDataMKGrid_->setCurrentCell(editor_.CurrentRow, oneLine_ ? 3 : 0);
    filling_ = false;
    if (oneLine_) oneLine_->Fill();
    ShowListedValue(editor_.CurrentRow);
  }
  entryInfoLabel_->setText(QtFromBig5(editor_.InfoText));
  // The label of an entry the declaration must have is in the scheme's
  // colour of required entries.
  const bool required = editor_.CurrentRow >= 0 &&
                        editor_.CurrentRow < static_cast<int>(editor_.Entries.size()) &&
                        editor_.Entries[static_cast<std::size_t>(editor_.CurrentRow)].IsM;
  QPalette infoPalette = entryInfoLabel_->palette();
  infoPalette.setColor(QPalette::WindowText,
                       required ? PlatformColour(Global.EntryIsMColor) : QColor(Qt::black));
  entryInfoLabel_->setPalette(infoPalette);
  // The lookup's lamp and button show on an entry with a lookup; the
  // button needs the right to the reference databases.
  const bool hasLookup = HasLookup(editor_.EntryLookupMode);
  auto* lookupButton = findChild<QPushButton*>("AltDSBtn");
  lookupButton->setVisible(hasLookup);
  lookupButton->setEnabled(Global.CanDBase && hasLookup);
  gLedImg_->setVisible(hasLookup);
  if (auto* memoLookup = findChild<QAction*>("DoLookupTable")) memoLookup->setVisible(hasLookup);
  // The net-weight line is made on the net-net weight entry alone.
  if (auto* netWeight = findChild<QAction*>("DoGetNNW"))
    netWeight->setVisible(Global.Roles.EY[45] > 0 && editor_.CurrentEntryNo == Global.Roles.EY[45]);
  dataMemo_->setEnabled(editor_.MemoEnabled);
  dataMemo_->setReadOnly(editor_.ReadOnlyMode);
  UpdateSerialNoMenuItems();
  PushMemo();
  ShowEscState();
}

void TEditEntryFrm::PullMemo() {
  if (pushing_) return;
  std::vector<std::string> lines;
  const QString text = dataMemo_->toPlainText();
  if (!text.isEmpty())
    for (const QString& line : text.split('\n')) lines.push_back(Big5FromQt(line));
  // A final line break ends the last line; it starts none.
  if (text.endsWith('\n')) lines.pop_back();
  const QTextCursor cursor = dataMemo_->textCursor();
  const QString head = cursor.block().text().left(cursor.positionInBlock());
  MemoCaret caret{cursor.blockNumber(), static_cast<int>(Big5FromQt(head).size())};
  if (!hiddenMaskLine_.empty()) {
    // The value line stays under its mask even when the input was emptied.
    if (lines.empty()) lines.emplace_back();
    lines.insert(lines.begin(), hiddenMaskLine_);
    ++caret.Row;
  }
  editor_.Memo.Lines = std::move(lines);
  editor_.Memo.Caret = caret;
}

void TEditEntryFrm::PushMemo() {
  pushing_ = true;
  hiddenMaskLine_ = MemoMaskLine(editor_.Memo);
  const int hidden = hiddenMaskLine_.empty() ? 0 : 1;
  const std::vector<std::string>& lines = editor_.Memo.Lines;
  QStringList text;
  for (std::size_t row = static_cast<std::size_t>(hidden); row < lines.size(); ++row)
    text << QtFromBig5(lines[row]);
  const bool changed = editor_.Memo.Changed;
  if (dataMemo_->toPlainText() != text.join('\n')) dataMemo_->setPlainText(text.join('\n'));
  editor_.Memo.Changed = changed;
  editor_.Memo.ClampCaret();
  // A caret on the hidden mask line shows at the start of the value.
  const MemoCaret caret = editor_.Memo.Caret.Row < hidden ? MemoCaret{hidden, 0} : editor_.Memo.Caret;
  QTextCursor cursor = dataMemo_->textCursor();
  const QTextBlock block = dataMemo_->document()->findBlockByNumber(caret.Row - hidden);
  if (block.isValid()) {
    const std::string line = static_cast<std::size_t>(caret.Row) < lines.size()
                                 ? lines[static_cast<std::size_t>(caret.Row)]
                                 : std::string();
    cursor.setPosition(
        block.position() +
        static_cast<int>(QtFromBig5(line.substr(0, static_cast<std::size_t>(caret.Col))).size()));
    dataMemo_->setTextCursor(cursor);
  }
  pushing_ = false;
}

void TEditEntryFrm::RunOnMemo(const std::function<void()>& command) {
  PullMemo();
  const bool changed = editor_.Memo.Changed;
  command();
  editor_.Memo.Changed = editor_.Memo.Changed || changed;
  ShowEntry();
}

void TEditEntryFrm::JumpToPriorTab() {
  RunOnMemo([this] { CaretToPriorMaskField(editor_.Memo); });
}

void TEditEntryFrm::MemoLeft() {
  if (pushing_ || filling_ || editor_.ShowingEntry || !editor_.Memo.Changed) return;
  PullMemo();
  editor_.LeaveEntry();
  if (editor_.CurrentRow >= 0 && editor_.CurrentRow < entryDataMKGrid_->rowCount())
    ShowListedValue(editor_.CurrentRow);
  PushMemo();
}

void TEditEntryFrm::JumpToEntryClick(bool next) {
  PullMemo();
  if (next) {
    editor_.JumpNextPending = true;
    editor_.GoToNextEntry();
  } else {
    editor_.JumpPriorPending = true;
    editor_.GoToPriorEntry();
  }
  ShowEntry();
}

void TEditEntryFrm::ShowEscState() {
  if (!editor_.EscCommandMode) {
    ShowMemoPosition();
    return;
  }
  escCmdLabel_->setText(QStringLiteral("ESC ") +
                        (editor_.EscCount > 0 ? QString::number(editor_.EscCount) : QString()));
}

void TEditEntryFrm::ShowMemoPosition() {
  if (editor_.EscCommandMode) return;
  const QString text = dataMemo_->toPlainText();
  std::vector<std::string> lines;
  if (!text.isEmpty())
    for (const QString& line : text.split('\n')) lines.push_back(Big5FromQt(line));
  // A final line break ends the last line; it starts none.
  if (text.endsWith('\n')) lines.pop_back();
  const QTextCursor cursor = dataMemo_->textCursor();
  const int column =
      static_cast<int>(Big5FromQt(cursor.block().text().left(cursor.positionInBlock())).size());
  escCmdLabel_->setText(
      QtFromBig5(LocalizeWording(MemoPositionText(lines, cursor.blockNumber(), column, GridInsertMode()))));
}

bool TEditEntryFrm::MemoKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  const bool none = modifiers == Qt::NoModifier;
  const bool ctrl = modifiers == Qt::ControlModifier;
  const bool alt = modifiers == Qt::AltModifier;
  if (KeyUsageClassic() && key == Qt::Key_Escape) {
    editor_.EscCommandMode = !editor_.EscCommandMode;
    editor_.EscCount = 0;
    ShowEscState();
    return true;
  }
  if (KeyUsageClassic() && editor_.EscCommandMode && key == Qt::Key_Home) {
    // ESC, Home: the entry is stored and the editor left.
    PullMemo();
    editor_.LeaveEntry();
    editor_.Memo.Changed = false;
    editor_.EscCommandMode = false;
    ShowEscState();
    editor_.ClosingConfirmed = false;
    close();
    return true;
  }
  if (editor_.EscCommandMode && !event->text().isEmpty()) {
    PullMemo();
    const QString typed = event->text().left(1);
    const EntryEditor::EscAction action = editor_.EscCommandKey(typed.at(0).toLatin1());
    ShowEntry();
    // A count being typed is echoed with the character that made it.
    if (editor_.EscCommandMode)
      escCmdLabel_->setText(QStringLiteral("ESC ") +
                            (editor_.EscCount > 0 ? QString::number(editor_.EscCount) : QString()) +
                            QStringLiteral(" ") + typed + QStringLiteral(" "));
    if (action == EntryEditor::EscAction::Close) {
      editor_.ClosingConfirmed = false;
      close();
    } else if (action == EntryEditor::EscAction::Calculator) {
      CalculatorSBtnClick();
    }
    return true;
  }
  if (KeyUsageClassic() && key == Qt::Key_End && none) {
    // End runs the line's commands where the line holds any.
    PullMemo();
    const std::size_t row = static_cast<std::size_t>(editor_.Memo.Caret.Row);
    if (row >= editor_.Memo.Lines.size() || editor_.Memo.Lines[row].find("//") == std::string::npos)
      return false;
    RunOnMemo([this] { editor_.ExecuteEditAreaFormula(); });
    return true;
  }
  if (key == Qt::Key_Insert) {
    GridInsertMode() = !GridInsertMode();
    // The caret shows the mode; the overwriting itself is the editor's.
    dataMemo_->setOverwriteMode(!GridInsertMode());
    ShowMemoPosition();
    return true;
  }
  if ((key == Qt::Key_Tab && none) || key == Qt::Key_Backtab) {
    JumpToEntryClick(key == Qt::Key_Tab);
    return true;
  }
  if (key == Qt::Key_A && ctrl) {
    JumpToPriorTab();
    return true;
  }
  struct Command {
    int Key;
    bool Ctrl;
    std::function<void()> Run;
  };
  const Command commands[] = {
      {Qt::Key_Left, true, [this] { CaretToPriorMaskField(editor_.Memo); }},
      {Qt::Key_F, true, [this] { CaretToNextMaskField(editor_.Memo); }},
      {Qt::Key_Right, true, [this] { CaretToNextMaskField(editor_.Memo); }},
      {Qt::Key_B, true, [this] { SplitMemoLine(editor_.Memo); }},
      {Qt::Key_T, true, [this] { EraseAfterCursor(editor_.Memo); }},
      {Qt::Key_N, true, [this] { InsertBlankLines(editor_.Memo, 1); }},
      {Qt::Key_Y, true, [this] { DeleteLines(editor_.Memo, 1); }},
      {Qt::Key_F, false, [this] { editor_.RunEntryDefaultFormula(); }},
      {Qt::Key_G, false, [this] { editor_.ExecuteEditAreaFormula(); }},
  };
  for (const Command& command : commands) {
    if (key != command.Key || !(command.Ctrl ? ctrl : alt)) continue;
    RunOnMemo(command.Run);
    return true;
  }
  if (key == Qt::Key_T && alt) {
    ToDateFormatClick();
    return true;
  }
  if (key == Qt::Key_W && alt) {
    DoGetNNWClick();
    return true;
  }
  if (key == Qt::Key_L && ctrl) {
    dataMemo_->selectAll();
    return true;
  }
  if (key == Qt::Key_D && modifiers == (Qt::ControlModifier | Qt::AltModifier)) {
    PullMemo();
    editor_.WriteBackToDBase();
    ShowEntry();
    return true;
  }
  // Looking up reads the reference table; the pickers themselves keep
  // users without the right from changing it.
  if (key == Qt::Key_D && alt && HasLookup(editor_.EntryLookupMode)) {
    RunOnMemo([this] { editor_.RunEntryLookups(true); });
    return true;
  }
  if (key == Qt::Key_Down && none) {
    PullMemo();
    AppendLineAtEnd(editor_.Memo);
    if (editor_.Memo.Changed) PushMemo();
    return false;
  }
  const QString typed = event->text();
  // Chosen text is replaced by the key in either typing mode.
  const bool overwrite = !GridInsertMode() && !dataMemo_->textCursor().hasSelection();
  if (Global.UpperCaseOn && typed.size() == 1 && typed.at(0) >= QChar('a') && typed.at(0) <= QChar('z') &&
      !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    // Letters go in upper case, in either typing mode.
    if (overwrite) {
      RunOnMemo([this, typed] { OverwriteKeyPress(editor_.Memo, Big5FromQt(typed.toUpper())); });
      return true;
    }
    dataMemo_->insertPlainText(typed.toUpper());
    return true;
  }
  if (overwrite && !typed.isEmpty() && typed.at(0) >= QChar(' ') && !(modifiers & Qt::ControlModifier)) {
    RunOnMemo([this, typed] { OverwriteKeyPress(editor_.Memo, Big5FromQt(typed)); });
    return true;
  }
  return false;
}

// Letters and digits typed in the form list go to the first form whose name
// begins with them; any other key starts the typing again.
bool TEditEntryFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == entryDataMKGrid_ && event->type() == QEvent::KeyPress)
    return EntryGridKey(static_cast<QKeyEvent*>(event));
  if (watched != formNoDBGrid_ || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !oneLine_) {
    dataMemo_->setFocus();
    return true;
  }
  // F1 on the form list picks a form by its description.
  if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
    FormNoDBGridDblClick();
    return true;
  }
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (text.size() != 1 || !text.at(0).isLetterOrNumber() || text.at(0).unicode() > 0x7f) {
    formNameTypeAhead_.clear();
    return false;
  }
  formNameTypeAhead_ += Big5FromQt(text.toUpper());
  for (int row = 0; row < formNoDBGrid_->rowCount(); ++row) {
    if (Big5FromQt(formNoDBGrid_->item(row, 0)->text()).rfind(formNameTypeAhead_, 0) != 0) continue;
    formNoDBGrid_->setCurrentCell(row, 0);
    return true;
  }
  formNameTypeAhead_.clear();
  return true;
}

bool TEditEntryFrm::FocusKey(const QKeyEvent& key) {
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
  switch (key.key()) {
    case Qt::Key_Left: formNoDBGrid_->setFocus(); return true;
    case Qt::Key_Up:
    case Qt::Key_Right:
      if (oneLine_) {
        // One-line mode: the grid's data column is the input.
        entryDataMKGrid_->setFocus();
        if (entryDataMKGrid_->currentRow() >= 0)
          entryDataMKGrid_->setCurrentCell(entryDataMKGrid_->currentRow(), 3);
      } else if (key.key() == Qt::Key_Up) {
        entryDataMKGrid_->setFocus();
      } else {
        dataMemo_->setFocus();
      }
      return true;
    case Qt::Key_Down: dataMemo_->setFocus(); return true;
    default: return false;
  }
}

void TEditEntryFrm::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool none = modifiers == Qt::NoModifier;
  const bool alt = modifiers == Qt::AltModifier;
  switch (event->key()) {
    case Qt::Key_F1:
      if (none) ShowHelpPage(2011);
      return;
    case Qt::Key_F4:
      if (none) PMAbortAllClick();
      return;
    case Qt::Key_F3:
      if (none) PMParameterAClick();
      return;
    case Qt::Key_F5:
      if (none) PMLogicCheckAClick();
      return;
    case Qt::Key_F7:
      if (none) PMShowAndHideFormNameClick();
      return;
    case Qt::Key_F9:
      if (modifiers == Qt::ShiftModifier) {
        if (const auto& show = InstalledEntryToolHooks().Calendar) show();
        return;
      }
      break;
    case Qt::Key_F10:
      if (none) {
        LoadDataSBtnClick();
        return;
      }
      if (modifiers == Qt::ShiftModifier) {
        CalculatorSBtnClick();
        return;
      }
      break;
    case Qt::Key_F11:
      if (!alt) PreviewSBtnClick();
      return;
    case Qt::Key_1:
      if (alt) {
        if (const auto& show = InstalledEntryToolHooks().Calendar) show();
        return;
      }
      break;
    case Qt::Key_S:
      if (alt) {
        ShowSortAndSearchDialog();
        return;
      }
      break;
    case Qt::Key_F12:
      if (!alt) EditBodyDataSBtnClick();
      return;
    case Qt::Key_X:
      if (alt) {
        ExitSBtnClick();
        return;
      }
      break;
    case Qt::Key_8:
      if (alt) {
        CalculatorSBtnClick();
        return;
      }
      break;
    case Qt::Key_4:
      if (alt) {
        DoSayTotalWizardClick();
        return;
      }
      break;
    case Qt::Key_Escape:
      // Esc does not close the editor: leaving goes through the save question.
      return;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

void TEditEntryFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!firstShow_) return;
  firstShow_ = false;
  SizeInputArea();
  ApplyFormList(false);
  // Told once, as the editor comes up, that nothing typed here is kept.
  CheckModifyRight();
  if (StartEntryNo > 0 && editor_.StartAtEntryNo(StartEntryNo)) ShowEntry();
  if (editor_.TakePendingEntryJump(false) != -1) ShowEntry();
  dataMemo_->setFocus();
  // Started for the file manager: it opens once, over the editor.
  if (Big5UpperCase(Global.CommandLine.Mgr) == "YES") {
    Global.CommandLine.Mgr.clear();
    QTimer::singleShot(0, this, &TEditEntryFrm::LoadDataSBtnClick);
  }
}

void TEditEntryFrm::ExitSBtnClick() {
  PullMemo();
  const int answer = editor_.AskAndSave();
  if (answer == mrCancel) {
    ShowIfReread();
    return;
  }
  editor_.ExitCode = 1;
  editor_.ClosingConfirmed = true;
  close();
}

// The calculator's result goes in at the caret as plain text, apart from the
// text on either side; it is offered only while the entry's text has the
// focus, else the calculator is for looking only.
void TEditEntryFrm::CalculatorSBtnClick() {
  const auto& calculate = InstalledEntryToolHooks().Calculator;
  double result = 0;
  const bool intoEntry = !editor_.ReadOnlyMode && (dataMemo_->hasFocus() || OneLineGridFocused());
  if (!calculate || !calculate(result, intoEntry) || !intoEntry) return;
  InsertAtCaret(FloatToPlainText(result));
}

void TEditEntryFrm::DoSayTotalWizardClick() {
  const auto& wizard = InstalledEntryToolHooks().SayTotalWizard;
  const std::string words = wizard ? wizard() : std::string();
  if (Trim(words).empty()) return;
  InsertAtCaret(words);
}

bool TEditEntryFrm::OneLineGridFocused() const {
  const QWidget* focused = QApplication::focusWidget();
  return oneLine_ && focused != nullptr &&
         (focused == entryDataMKGrid_ || entryDataMKGrid_->isAncestorOf(focused));
}

void TEditEntryFrm::InsertAtCaret(const std::string& text) {
  if (!OneLineGridFocused()) {
    RunOnMemo([this, text] { InsertTextAtCaret(editor_.Memo, text, true); });
    return;
  }
  // One-line mode with the list focused: the text becomes the row's value,
  // being typed until the row is posted or left.
  const int row = entryDataMKGrid_->currentRow();
  if (row < 0 || editor_.ReadOnlyMode) return;
  QLineEdit* cell = OpenCellEditor();
  if (cell == nullptr) {
    entryDataMKGrid_->setCurrentCell(row, 3);
    entryDataMKGrid_->editItem(entryDataMKGrid_->item(row, 3));
    cell = OpenCellEditor();
  }
  if (cell == nullptr) return;
  cell->setText(QtFromBig5(text));
  pushing_ = true;
  dataMemo_->setPlainText(QtFromBig5(text));
  pushing_ = false;
}

QLineEdit* TEditEntryFrm::OpenCellEditor() const {
  for (QLineEdit* cell : entryDataMKGrid_->viewport()->findChildren<QLineEdit*>())
    if (!cell->isHidden()) return cell;
  return nullptr;
}

void TEditEntryFrm::PMLogicCheckAClick() {
  const auto& check = InstalledEntryToolHooks().LogicCheck;
  if (!check) return;
  PullMemo();
  const int answer = editor_.PrepareLogicCheck();
  if (answer == mrNo) {
    close();
    return;
  }
  ShowEntry();
  if (answer == mrYes) check();
}

void TEditEntryFrm::eTradeSender1Click() {
  if (!Global.XNoMap2Found) return;
  PullMemo();
  editor_.PrepareMessageSender();
  ShowEntry();
  editor_.KeepPlaceInSlot();
  const DXSenderOutcome outcome = OpenMessageSenderFromEditor(true);
  if (outcome.ModalResult != 6 && outcome.ModalResult != 1) return;
  // A finding of a file that could not be opened points nowhere here.
  const bool fileOpen = editor_.OpenSenderDataFile(outcome);
  if (!ReopenAfterTool()) return;
  if (!fileOpen) {
    ShowEntry();
    return;
  }
  const int itemNo = editor_.FollowSenderJump(outcome);
  ShowEntry();
  if (itemNo > 0) ExitSBtnClick();
}

void TEditEntryFrm::SaveSBtnClick() { SaveData(false); }

void TEditEntryFrm::PMSaveDataClick() { SaveData(true); }

void TEditEntryFrm::SaveData(bool fromMenu) {
  PullMemo();
  if (editor_.SaveDataCommand(fromMenu) == mrNo) {
    close();
    return;
  }
  ShowEntry();
}

void TEditEntryFrm::ToDateFormatClick() {
  RunOnMemo([this] { editor_.ConvertValueLineDate(); });
}

void TEditEntryFrm::DoGetNNWClick() {
  // Only the net-net weight entry makes a net line.
  if (Global.Roles.EY[45] <= 0 || editor_.CurrentEntryNo != Global.Roles.EY[45]) return;
  RunOnMemo([this] { editor_.AddNetWeightLine(); });
}

void TEditEntryFrm::PMAbortAllClick() {
  PullMemo();
  if (editor_.AbandonChanges(true)) {
    editor_.ClosingConfirmed = true;
    close();
    return;
  }
  ShowEntry();
}

void TEditEntryFrm::EditBodyDataSBtnClick() {
  if (!LeaveAndAsk()) return;
  OpenLineItems(-1, -1, -1);
}

void TEditEntryFrm::OpenLineItems(int jumpKind, int jumpRow, int jumpField) {
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  slot.FormNo = editor_.CurrentFormNo;
  slot.EntryNo = editor_.CurrentEntryNo;
  if (CalledFromBodyEditor) {
    // Back to the waiting line items.
    editor_.ExitCode = 0;
    editor_.ClosingConfirmed = true;
    close();
    return;
  }
  const int formNo = editor_.CurrentFormNo;
  const int entryNo = editor_.CurrentEntryNo;
  CloseFormOfClass<TCharMapFrm>();
  editor_.CloseEditorTables(false);
  bool leaveBoth = true;
  {
    std::optional<BusyCursor> busy(std::in_place);
    TEditBodyFrm body(this);
    body.OpenedFromEntryEditor = true;
    body.JumpBodyKind = jumpKind;
    body.JumpRecNo = jumpRow;
    body.JumpFieldNo = jumpField;
    busy.reset();
    ShowEditBodyForm(body);
    leaveBoth = body.ReturnToMainMenu;
  }
  if (!editor_.LoadEditorData()) {
    editor_.ClosingConfirmed = true;
    close();
    return;
  }
  ApplyReadOnlyState();
  // The line items leave the form they were on in the slot: a form the user
  // moved to there is the one shown here, else the form and entry this
  // editor was left on.
  const int slotFormNo = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].FormNo;
  const bool moved = slotFormNo > 0 && slotFormNo != formNo;
  editor_.CurrentFormNo = moved ? slotFormNo : formNo;
  FillForms();
  if (!moved) editor_.JumpToEntryNo(entryNo, false, false);
  ShowEntry();
  if (leaveBoth) {
    editor_.ExitCode = 1;
    editor_.ClosingConfirmed = true;
    close();
  }
}

void TEditEntryFrm::closeEvent(QCloseEvent* event) {
  if (!editor_.ClosingConfirmed) {
    PullMemo();
    if (editor_.AskAndSave() == mrCancel) {
      // A save answered by reading the file again shows what was read; with
      // no data file left to edit the editor closes all the same.
      ShowIfReread();
      if (!editor_.ClosingConfirmed) {
        event->ignore();
        return;
      }
    }
    editor_.ClosingConfirmed = true;
  }
  editor_.CloseEditorTables(true);
  QDialog::closeEvent(event);
}

void RunEditEntryForm(int entryNo) {
  TEditEntryFrm form(QApplication::activeWindow());
  form.StartEntryNo = entryNo;
  bool loaded = false;
  {
    const BusyCursor busy;
    loaded = form.LoadEditorData();
  }
  if (loaded) form.exec();
}

void RunEditDataForms() {
  bool toHeader = false;
  {
    TEditBodyFrm body(QApplication::activeWindow());
    if (!ShowEditBodyForm(body)) return;
    toHeader = !body.ReturnToMainMenu;
  }
  if (toHeader) RunEditEntryForm(-1);
}

void InstallEditEntryForms() {
  InstallHook(&WorkFileHooks::OpenEntryEditor, [](int entryNo) { RunEditEntryForm(entryNo); });
  InstallHook(&WorkFileHooks::OpenDataEditors, [] { RunEditDataForms(); });
  InstallToDateForm();
  InstallHook(&EntryLookupHooks::PickLookupRow, PickLookupRowInWindow);
  InstallHook(&EntryLookupHooks::EditOriginCriteria, EditOriginCriteriaInWindow);
  InstallCalculatorTools();
  InstallHook(&EntryToolHooks::Calendar, ShowCalendar);
  InstallHook(&EntryToolHooks::LogicCheck, OpenEditorsEDICommand);
  InstallHook(&EntryToolHooks::TradeSender, [](bool hasData) {
    TXSenderFrm form(QApplication::activeWindow(), 1, hasData);
    DXSenderOutcome outcome;
    if (form.exec() != QDialog::Accepted) return outcome;
    outcome.ModalResult = form.ReturnedFile.empty() ? 6 : 1;
    outcome.FileToOpen = form.ReturnedFile;
    outcome.JumpEntryNo = form.EntryTarget;
    outcome.JumpItemNo = form.ItemTarget;
    outcome.JumpFieldRef = form.GotoTarget;
    outcome.JumpMode = form.GotoMessage;
    return outcome;
  });
}

}  // namespace vyr
