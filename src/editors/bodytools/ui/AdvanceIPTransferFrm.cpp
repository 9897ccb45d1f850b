/*
 * Shows the invoice and packing rows of a source folder in two grids and lets the user copy, sum,
 * insert and delete rows between and within them. The grids are only views: an action turns grid
 * rows into 1-based record numbers, works on the tables or through transfer_, then has ShowRows
 * read the tables again. The radio buttons and the blank-row box are read by TakeOptions just
 * before a transfer, so the controls hold the current options. Row edits are posted at once, so
 * Cancel takes nothing back here; OK differs in clearing the marks and in the result code the
 * caller receives.
 */
#include "editors/bodytools/ui/AdvanceIPTransferFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/AdvanceIPTransfer.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Field is looked up in the open table by name; Title is UTF-8 and is converted to Big5 before it
// is localized.
struct TransferGridColumn {
  const char* Field;
  const char* Title;
};

constexpr TransferGridColumn kInvoiceColumns[] = {
    {"F1", "項次"}, {"F4", "貨 品 名 稱"}, {"F5", "數  量"}, {"F6", "單  價"}, {"F7", "總 金 額"}};
// Order matters: ShowRows swaps index 2 (F4) with the last entry (F16), and hides whichever column
// is last. A column added at the end or before F4 would break both.
constexpr TransferGridColumn kPackingColumns[] = {
    {"F1", "項次"},   {"F2", "箱  號"}, {"F4", "貨 品 名 稱"},        {"F5", "數  量"},
    {"F6", "淨  重"}, {"F8", "毛  重"}, {"F16", "貨 品 名 稱 (碼單)"}};

// Returns the pointer it was given, with its own type, so a control can be created, named and
// stored in one expression.
template <class Widget>
Widget* TransferControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TAdvanceIPTransferFrm::TAdvanceIPTransferFrm(const AdvancedTransferDialog& values, QWidget* parent)
    : QDialog(parent), folder_(values.SourceFolder) {
  setObjectName("AdvanceIPTransferFrm");
  setWindowTitle(QString::fromUtf8("進階發票與裝箱間資料互傳"));
  // Opened outside the try below, so an exception from this table ends the construction, while
  // CB22D may fail without stopping the window.
  cb22_ = std::make_unique<Table>("CB22", Global.WorkMainPath);
  cb22_->Open();
  cb22d_ = std::make_unique<Table>("CB22D", Global.WorkDataPath);
  try {
    cb22d_->Open();
  } catch (const std::exception&) {
    cb22d_.reset();  // every target takes the default definition
  }
  // Must follow both Open calls, as it is handed the tables; a null CB22D stands for the failed
  // open. The header declares the tables before transfer_, so they are destroyed after it; keep
  // that order.
  transfer_ = std::make_unique<AdvanceIPTransfer>(folder_, *cb22_, cb22d_.get());
  // These two options are set once from the caller's values; TakeOptions refreshes the other three
  // before each transfer.
  transfer_->Options.FI36Active = values.SwitchActive;
  transfer_->Options.FI36Parameter = values.SwitchParameter;

  auto* layout = new QVBoxLayout(this);
  auto* splitter = TransferControl(new QSplitter(Qt::Horizontal, this), "DataSplitter");
  itemGrid_ = MakeGrid("ItemDBGrid");
  packingGrid_ = MakeGrid("PackingDBGrid");
  // Builds one side: title, grid and navigator row. The packing flag is captured by value in the
  // button actions, so one set of edit methods serves both sides.
  const auto panel = [this, splitter](QTableWidget* grid, const char* title, bool packing,
                                      const char* navigatorName, const char* deleteName) {
    auto* box = new QWidget(splitter);
    box->setMinimumWidth(40);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QLabel(QString::fromUtf8(title), box));
    grid->setParent(box);
    boxLayout->addWidget(grid);
    auto* navigator = TransferControl(new QWidget(box), navigatorName);
    auto* navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(0, 0, 0, 0);
    const auto navButton = [navigator, navLayout](const char* text, const char* hint, auto action) {
      auto* button = new QToolButton(navigator);
      button->setText(QString::fromUtf8(text));
      button->setToolTip(QString::fromUtf8(hint));
      QObject::connect(button, &QToolButton::clicked, navigator, action);
      navLayout->addWidget(button);
    };
    navButton("|<", "第一筆", [grid] { grid->setCurrentCell(0, 0); });
    navButton("<", "上一筆", [grid] { grid->setCurrentCell(std::max(0, grid->currentRow() - 1), 0); });
    // The moves are clamped to the grid: with 5 rows and row 4 current, min(4, 5) stays on row 4.
    // On an empty grid the result is -1, which means no current cell.
    navButton(">", "下一筆",
              [grid] { grid->setCurrentCell(std::min(grid->rowCount() - 1, grid->currentRow() + 1), 0); });
    navButton(">|", "至尾筆", [grid] { grid->setCurrentCell(grid->rowCount() - 1, 0); });
    navButton("+", "增加空白行", [this, packing] { InsertBlankRow(packing); });
    navButton("-", "刪除一行", [this, packing] { DeleteRow(packing); });
    auto* whole = TransferControl(new QPushButton("--", navigator), deleteName);
    whole->setToolTip(QString::fromUtf8("刪除整項 (Ctrl+-)"));
    connect(whole, &QPushButton::clicked, this, [this, packing] { DeleteWholeItem(packing); });
    navLayout->addWidget(whole);
    navLayout->addStretch();
    boxLayout->addWidget(navigator);
  };
  panel(itemGrid_, "發票/報關資料", false, "ItemNavigator", "ItemDeleteBitBtn");
  panel(packingGrid_, "裝箱單資料", true, "PackingDBNavigator", "PackingDeleteBitBtn");
  layout->addWidget(splitter, 1);
  // The invoice side takes half of the screen less 21 pixels.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // On a screen 1920 wide the sides get 960 - 21 = 939 and 1920 - 960 + 21 = 981, which add up
    // to the full width even when it is odd.
    const int width = screen->availableGeometry().width();
    splitter->setSizes({width / 2 - 21, width - width / 2 + 21});
  }

  auto* actions = new QHBoxLayout;
  const auto transferButton = [this, actions](const char* name, const char* hint, const char* text,
                                              void (TAdvanceIPTransferFrm::*click)()) {
    auto* button = TransferControl(new QPushButton(QString::fromUtf8(text), this), name);
    button->setToolTip(QString::fromUtf8(hint));
    // Keeps a focused transfer button from becoming the dialog's default button in place of OK.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, click);
    actions->addWidget(button);
  };
  transferButton("OneToPackingSBtn", "傳已選擇的發票資料至裝箱單", ">",
                 &TAdvanceIPTransferFrm::OneToPackingSBtnClick);
  transferButton("AllToPackingSBtn", "傳全部的發票資料至裝箱單", ">>",
                 &TAdvanceIPTransferFrm::AllToPackingSBtnClick);
  transferButton("OneToItemSBtn", "傳已選擇的裝箱單資料至發票", "<",
                 &TAdvanceIPTransferFrm::OneToItemSBtnClick);
  transferButton("AllToItemSBtn", "傳全部的裝箱單資料至發票", "<<",
                 &TAdvanceIPTransferFrm::AllToItemSBtnClick);
  transferButton("SumToItemSBtn", "傳相加後的裝箱單資料至發票", "<+",
                 &TAdvanceIPTransferFrm::SumToItemSBtnClick);
  layout->addLayout(actions);

  auto* options = new QHBoxLayout;
  // Each choice needs its own QButtonGroup: radio buttons with the same parent exclude one another
  // by default, so without groups only one of the six could be checked.
  const auto radio = [this, options](QButtonGroup* group, const char* name, const char* text) {
    auto* button = TransferControl(new QRadioButton(QString::fromUtf8(text), this), name);
    group->addButton(button);
    options->addWidget(button);
    return button;
  };
  auto* position = new QButtonGroup(this);
  radio(position, "ToBottomRBtn", "傳至底部")->setChecked(true);
  toCurrentBtn_ = radio(position, "ToCurrentRBtn", "傳至目前位置");
  auto* unit = new QButtonGroup(this);
  oneItemBtn_ = radio(unit, "OneItemRBtn", "傳整項");
  oneItemBtn_->setChecked(true);
  radio(unit, "OneLineRBtn", "傳單行");
  auto* names = new QButtonGroup(this);
  pack1Btn_ = radio(names, "Pack1RBtn", "裝箱單");
  pack1Btn_->setChecked(true);
  radio(names, "Pack2RBtn", "碼單");
  // Connected after the initial setChecked, so no reload runs during setup. One connection is
  // enough, because toggled also fires when the other button of the group unchecks this one.
  connect(pack1Btn_, &QRadioButton::toggled, this, [this] { ShowPackingNames(); });
  areEmptyBox_ =
      TransferControl(new QCheckBox(QString::fromUtf8("資料互傳時要留空白行"), this), "AreEmptyCBox");
  // The setting gives only the starting state; a change made here is not written back to it by
  // this window.
  areEmptyBox_->setChecked(Global.Settings.On("KeepSpaceLine"));
  options->addWidget(areEmptyBox_);
  options->addStretch();
  auto* ok = TransferControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKSBtn");
  auto* cancel = TransferControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelSBtn");
  ok->setDefault(true);
  options->addWidget(ok);
  options->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &TAdvanceIPTransferFrm::OKSBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(options);

  // Has to come after the radio buttons exist, since loading the packing side reads pack1Btn_.
  ShowRows(false);
  ShowRows(true);
  ShowPackingNames();
  setWindowState(windowState() | Qt::WindowMaximized);
  PrepareForm(this);
}

// Defined here, where Table and AdvanceIPTransfer are complete types; the header only
// forward-declares them, and unique_ptr needs the full type to delete.
TAdvanceIPTransferFrm::~TAdvanceIPTransferFrm() = default;

// Cells cannot be edited, so rows change only through the buttons and keys. The event filter lets
// this window see Insert and the delete keys before the grid handles them.
QTableWidget* TAdvanceIPTransferFrm::MakeGrid(const char* name) {
  auto* grid = TransferControl(new QTableWidget(this), name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->installEventFilter(this);
  return grid;
}

// Rebuilds one grid from its table, opened afresh so that it shows what the last action stored.
// The current row number is saved first because clearing the grid loses it; a multiple selection
// is not restored.
void TAdvanceIPTransferFrm::ShowRows(bool packing) {
  QTableWidget* grid = packing ? packingGrid_ : itemGrid_;
  const int current = grid->currentRow();
  Table table(packing ? "Packing" : "Item", folder_);
  table.Open();
  std::vector<TransferGridColumn> columns;
  if (packing)
    columns.assign(std::begin(kPackingColumns), std::end(kPackingColumns));
  else
    columns.assign(std::begin(kInvoiceColumns), std::end(kInvoiceColumns));
  // Swaps whole entries, so heading, field and width move together: the name column then shows F16
  // and F4 goes last.
  if (packing && !pack1Btn_->isChecked()) std::swap(columns[2], columns.back());
  grid->clear();
  grid->setColumnCount(static_cast<int>(columns.size()));
  grid->setRowCount(table.RecordCount());
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const std::string title = Utf8ToBig5(columns[static_cast<std::size_t>(c)].Title);
    grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QtFromBig5(LocalizeWording(title))));
    const Field* field = table.FindField(columns[static_cast<std::size_t>(c)].Field);
    // The width follows the field size: size 30 gives 30 * 8 + 4 = 244 pixels, and a field the
    // table lacks counts as size 4, giving 36.
    grid->setColumnWidth(c, (field != nullptr ? field->Size() : 4) * 8 + 4);
  }
  // A table without FA simply shows no row in the done colour.
  Field* mark = table.FindField("FA");
  int row = 0;
  for (table.First(); !table.Eof(); table.Next(), ++row) {
    const bool done = mark != nullptr && mark->AsBoolean();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
      Field* field = table.FindField(columns[static_cast<std::size_t>(c)].Field);
      auto* cell = new QTableWidgetItem(field != nullptr ? QtFromBig5(field->AsString()) : QString());
      if (done) {
        cell->setBackground(QtColor(Global.SysGridDoneColor));
        cell->setForeground(Qt::black);
      }
      grid->setItem(row, c, cell);
    }
  }
  // Keeps the user's place as far as the rows allow: with row 9 current and 8 rows left, clamp
  // gives 7. No current row (-1) becomes row 0.
  if (grid->rowCount() > 0) grid->setCurrentCell(std::clamp(current, 0, grid->rowCount() - 1), 0);
  // Set on every load, because the last column is shown only while the PK16 role is mapped to F16.
  if (packing) grid->setColumnHidden(grid->columnCount() - 1, Global.Roles.BodyField("PK16") != "F16");
}

void TAdvanceIPTransferFrm::ShowPackingNames() { ShowRows(true); }

// Gives record numbers, one above the grid rows. The set puts them in ascending order whatever the
// order of clicking: grid rows 5 and then 2 become {3, 6}. With nothing selected the current row
// stands in, and the result is empty when there is none either.
std::vector<int> TAdvanceIPTransferFrm::SelectedRows(const QTableWidget* grid) const {
  std::set<int> rows;
  for (const QModelIndex& index : grid->selectionModel()->selectedRows()) rows.insert(index.row() + 1);
  if (rows.empty() && grid->currentRow() >= 0) rows.insert(grid->currentRow() + 1);
  return {rows.begin(), rows.end()};
}

// Record number of the current row; 0 means none, which callers must test or clamp before using it
// as a position.
int TAdvanceIPTransferFrm::CurrentRow(const QTableWidget* grid) const {
  return grid->currentRow() >= 0 ? grid->currentRow() + 1 : 0;
}

void TAdvanceIPTransferFrm::TakeOptions() {
  transfer_->Options.ToCurrent = toCurrentBtn_->isChecked();
  transfer_->Options.WholeItem = oneItemBtn_->isChecked();
  transfer_->Options.KeepEmptyRows = areEmptyBox_->isChecked();
}

// Common path of the four copy buttons. The type letter names the source side, while the position
// passed is the current row of the target side. Both grids are reloaded afterwards, and each keeps
// its row number as the new count allows.
void TAdvanceIPTransferFrm::RunTransfer(bool toPacking, bool all) {
  TakeOptions();
  QTableWidget* source = toPacking ? itemGrid_ : packingGrid_;
  QTableWidget* target = toPacking ? packingGrid_ : itemGrid_;
  const std::string type = toPacking ? "I" : "P";
  if (all)
    transfer_->TransferAll(type, CurrentRow(target));
  else
    transfer_->TransferSelected(type, SelectedRows(source), CurrentRow(target));
  ShowRows(false);
  ShowRows(true);
}

void TAdvanceIPTransferFrm::OneToPackingSBtnClick() { RunTransfer(true, false); }
void TAdvanceIPTransferFrm::AllToPackingSBtnClick() { RunTransfer(true, true); }
void TAdvanceIPTransferFrm::OneToItemSBtnClick() { RunTransfer(false, false); }
void TAdvanceIPTransferFrm::AllToItemSBtnClick() { RunTransfer(false, true); }

void TAdvanceIPTransferFrm::SumToItemSBtnClick() {
  // Summing works by whole items, so the choice is switched before TakeOptions reads it; the radio
  // button stays switched for later transfers.
  oneItemBtn_->setChecked(true);
  TakeOptions();
  transfer_->SumToItem(SelectedRows(packingGrid_), CurrentRow(itemGrid_));
  ShowRows(false);
  ShowRows(true);
}

void TAdvanceIPTransferFrm::DeleteWholeItem(bool packing) {
  QTableWidget* grid = packing ? packingGrid_ : itemGrid_;
  Table table(packing ? "Packing" : "Item", folder_);
  table.Open();
  // Leaves before SetRecNo, since an empty table has no record 1 to move to.
  if (table.RecordCount() == 0) return;
  table.SetRecNo(std::max(1, CurrentRow(grid)));
  // The qualifier is needed: inside the class the plain name finds the member, which takes a bool
  // and hides the free function.
  vyr::DeleteWholeItem(table, Global.Roles.BodyField(packing ? "PK00" : "IV00"));
  // Taken before the reload, as the table's position after the deletion decides the row to select;
  // 0 means no rows are left.
  const int at = table.RecordCount() > 0 ? table.RecNo() : 0;
  ShowRows(packing);
  if (at > 0) grid->setCurrentCell(at - 1, 0);
}

void TAdvanceIPTransferFrm::InsertBlankRow(bool packing) {
  QTableWidget* grid = packing ? packingGrid_ : itemGrid_;
  Table table(packing ? "Packing" : "Item", folder_);
  table.Open();
  // Inserts at the current row, or appends when there is none or the grid's row lies beyond the
  // table, so an empty body can get its first row.
  const int at = CurrentRow(grid);
  if (at > 0 && at <= table.RecordCount()) {
    table.SetRecNo(at);
    table.Insert();
  } else {
    table.Append();
  }
  table.Post();
  // Read after Post, when the row has its place. ShowRows returns to the old row number, so the
  // new row is selected afterwards: record 3 is grid row 2.
  const int made = table.RecNo();
  ShowRows(packing);
  grid->setCurrentCell(made - 1, 0);
}

void TAdvanceIPTransferFrm::DeleteRow(bool packing) {
  QTableWidget* grid = packing ? packingGrid_ : itemGrid_;
  Table table(packing ? "Packing" : "Item", folder_);
  table.Open();
  const int at = CurrentRow(grid);
  // Nothing is deleted without a current row that exists in the table. After removing the last of
  // 5 rows, ShowRows clamps row 4 to row 3.
  if (at < 1 || at > table.RecordCount()) return;
  table.SetRecNo(at);
  table.Delete();
  ShowRows(packing);
}

// Insert and Ctrl+- (or Alt+-, main or keypad minus) act on the grid they
// are typed in.
bool TAdvanceIPTransferFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == itemGrid_ || watched == packingGrid_)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad keys carry an extra modifier; masking it lets the keypad minus match. The comparison
    // is exact, so Ctrl+Shift+minus passes through.
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool packing = watched == packingGrid_;
    if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
      InsertBlankRow(packing);
      return true;
    }
    if (key->key() == Qt::Key_Minus && (mods == Qt::ControlModifier || mods == Qt::AltModifier)) {
      DeleteWholeItem(packing);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TAdvanceIPTransferFrm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The keypad Enter also carries the keypad modifier, so without the mask it would not count as
  // OK. Other keys go on to QDialog, where Esc rejects.
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
    ShowHelpPage(1057);
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
    OKSBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TAdvanceIPTransferFrm::OKSBtnClick() {
  // Only this path clears the marks, and it does so before the window closes; Cancel leaves them
  // in place.
  transfer_->ClearMarks();
  accept();
}

// The caller's values are only read; the outcome is the result code and the changed tables in the
// folder.
int RunAdvanceIPTransferForm(AdvancedTransferDialog& dialog) {
  TAdvanceIPTransferFrm form(dialog, QApplication::activeWindow());
  return form.exec() == QDialog::Accepted ? kDialogOK : kDialogCancel;
}

}  // namespace vyr
