/*
 * Draws small imitations of four program screens and keeps two lists for them: which widget shows
 * which screen colour, and which widget picks one when pressed. The Build functions create the
 * widgets and enter them in these lists, while the grids are coloured and connected separately.
 * Fill then reads the table rows into the grids, and Paint colours the widgets from a
 * ColorWorkingCopy. A press or a cell click ends in pick_, which hands the colour to the owner.
 * All four Build functions have to run before Fill or Paint, because both use the grids without
 * checking that they exist.
 */
#include "shell/colors/ui/ColorSamples.h"

#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/colors/ColorWorkingCopy.h"
#include "shell/colors/MiniatureColors.h"

namespace vyr {

using C = ScreenColor;

namespace {

constexpr int kParadoxMode = 2;

QFrame* Frame(QWidget* parent, const char* name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Raised);
  return frame;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// The palette is copied, changed in the given roles and set back, so roles not named keep their
// colours. That lets one widget carry a background part and a text part, as the main window's
// buttons do.
void SetPaletteColor(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& color) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : roles) palette.setColor(role, color);
  widget->setPalette(palette);
}

// The header is a widget with a palette of its own, so the title colour is set there and can
// differ from that of the cells.
void SetTitleColor(QTableWidget* grid, const QColor& color) {
  SetPaletteColor(grid->horizontalHeader(), {QPalette::Button, QPalette::Window}, color);
}

// The text must be Big5; numbers can be passed as they are because ASCII is the same in Big5.
// Leaving out Qt::ItemIsEditable keeps the cell read-only but selectable.
QTableWidgetItem* Cell(const std::string& big5) {
  auto* item = new QTableWidgetItem(QtFromBig5(big5));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

// LocalizeWording gets Big5 text, so the UTF-8 literal is converted before it and the result
// becomes a QString after it.
QString ColorCaption(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is ignored,
// and the unsigned cast keeps a negative value from being shifted with its sign.
QColor QtColor(std::int32_t color) {
  const auto value = static_cast<std::uint32_t>(color);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// Red 0, green 128 and blue 255 are joined as 0 | 0x8000 | 0xFF0000 = 0x00FF8000. Alpha is
// dropped, so the top byte is zero.
std::int32_t PlatformColor(const QColor& color) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                   static_cast<std::uint32_t>(color.green()) << 8 |
                                   static_cast<std::uint32_t>(color.blue()) << 16);
}

ColorSamples::ColorSamples(QObject* parent, PickHandler pick) : QObject(parent), pick_(std::move(pick)) {
  // The mode is read once, so painting and clicking the rate rows go by the same value for the
  // life of this object.
  paradoxMode_ = Global.DatabaseMode == kParadoxMode;
}

// Nothing changes on screen until the next Paint. A widget may be entered once for each role. The
// pointer is kept bare, so the widget must still exist whenever Paint runs.
void ColorSamples::Show(QWidget* widget, ScreenColor color, Role role) {
  parts_.push_back({widget, color, role});
}

void ColorSamples::Clickable(QWidget* widget, ScreenColor color) {
  clicks_.emplace_back(widget, color);
  widget->installEventFilter(this);
}

// Returning true ends the press here, so neither the widget nor its parent handles it further. A
// plain label that was not registered passes its press up to its parent, which then picks the
// colour of the frame around it.
bool ColorSamples::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
  // A grid without rows emits no cellClicked, so the press is caught at the viewport and reported
  // as a pick without a cell. Once there are rows, the press goes on to the grid and cellClicked
  // does the work.
  if (itemGrid_ != nullptr && watched == itemGrid_->viewport() && itemGrid_->rowCount() == 0) {
    pick_(ItemCellPick(std::nullopt));
    return true;
  }
  // The first entry for a widget wins, so registering the same widget again with another colour
  // has no effect.
  for (const auto& [object, color] : clicks_) {
    if (object == watched) {
      pick_(color);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

QFrame* ColorSamples::ColorFrame(QWidget* parent, const char* name, ScreenColor color) {
  QFrame* frame = Frame(parent, name);
  Show(frame, color);
  Clickable(frame, color);
  return frame;
}

// The arrows are just text in a label; a press on them reaches the frame and picks its colour.
QWidget* ColorSamples::Navigator(QWidget* parent, const char* name, ScreenColor color) {
  QFrame* navigator = ColorFrame(parent, name, color);
  auto* row = new QHBoxLayout(navigator);
  row->setContentsMargins(2, 1, 2, 1);
  row->addWidget(new QLabel(QStringLiteral("|◀  ◀  ▶  ▶|"), navigator));
  row->addStretch();
  return navigator;
}

// The number of titles fixes the number of columns. The grid starts with no rows; Fill and
// ShowRates set them later.
QTableWidget* ColorSamples::Grid(QWidget* parent, const char* name,
                                 std::initializer_list<const char*> titles) {
  auto* grid = new QTableWidget(0, static_cast<int>(titles.size()), parent);
  grid->setObjectName(name);
  QStringList labels;
  for (const char* title : titles) labels << ColorCaption(title);
  grid->setHorizontalHeaderLabels(labels);
  grid->verticalHeader()->setDefaultSectionSize(18);
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The title picks rely on sectionClicked, which the header emits only while its sections are
  // clickable.
  grid->horizontalHeader()->setSectionsClickable(true);
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

// Serves both editors, each with its own pair of colours. The lambdas capture the colours by value
// because they run long after this call has returned.
QTableWidget* ColorSamples::FormList(QWidget* parent, const char* name, ScreenColor cells,
                                     ScreenColor title) {
  QTableWidget* grid = Grid(parent, name, {"表單名稱"});
  grid->setMaximumWidth(110);
  connect(grid, &QTableWidget::cellClicked, this, [this, cells] { pick_(cells); });
  connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, title] { pick_(title); });
  return grid;
}

// Columns 1 and 2 are the goods name F4 and the quantity F5.
ItemCell ColorSamples::ItemCellAt(int row, int column) const {
  // The row is not checked here: the grid takes its row count from items_, so a row of the grid is
  // a valid index. ItemCell counts rows from 1, so row 0, column 2 with a blank F1 gives 1, true,
  // false and the row's AnyFilled.
  const ItemRowView& item = items_[static_cast<std::size_t>(row)];
  return ItemCell{row + 1, column >= 1, !Trim(item.F1).empty(), item.AnyFilled};
}

QWidget* ColorSamples::BuildMainWindow(QWidget* parent) {
  static const char* const kButtons[] = {"載入主表單檔", "載入資料檔",   "輸入表身資料", "輸入表頭/表尾",
                                         "EDI 通關系統", "轉入進口資料", "作 BreakDown", "資料庫維護",
                                         "資料檔維護",   "表單檔維護",   "資料匯出",     "資料匯入",
                                         "列印表單",     "結束操作",     "輸入資料"};
  QFrame* back = ColorFrame(parent, "MainBackPanel", C::MainBackColor);
  auto* layout = new QVBoxLayout(back);
  QFrame* master = ColorFrame(back, "MasterPanel", C::MainMasterPanelColor);
  auto* buttons = new QGridLayout(master);
  // The bound has to match the length of kButtons. Three buttons go in a row, so i = 7 lands in
  // row 2, column 1.
  for (int i = 0; i < 15; ++i) {
    QLabel* button =
        Label(master, ("MainBtnPanel" + std::to_string(i + 1)).c_str(), ColorCaption(kButtons[i]));
    button->setFrameShape(QFrame::Panel);
    button->setFrameShadow(QFrame::Raised);
    button->setAlignment(Qt::AlignCenter);
    // The first button stands for the selected state and the other fourteen for the normal one, so
    // both pairs of colours are visible together.
    const bool selected = i == 0;
    Show(button, selected ? C::MainSelectedBtnColor : C::MainMasterBtnColor);
    Show(button, selected ? C::MainSelectedFNTColor : C::MainMasterFNTColor, Role::Text);
    // A click picks the button colour, not the font colour; the font colours are picked from the
    // list of samples beside the miniature.
    Clickable(button, selected ? C::MainSelectedBtnColor : C::MainMasterBtnColor);
    buttons->addWidget(button, i / 3, i % 3);
  }
  layout->addWidget(master, 1);

  QFrame* bottom = ColorFrame(back, "BottomPanel", C::MainBottomPanelColor);
  auto* names = new QGridLayout(bottom);
  const struct {
    const char* Name;
    const char* Text;
    ScreenColor Color;
    int Row, Column;
  } labels[] = {
      {"FormTitleLabel", "主表單名稱：", C::MainTitleFontColor, 0, 0},
      {"FormNameLabel", "出口報單", C::MainTitleFontColor, 0, 1},
      {"IETypeLabel", "[出口]", C::MainIETitleFontColor, 0, 2},
      {"ReadOnlyTitleLabel", "資料檔唯讀：", C::MainReadOnlyColor, 1, 0},
      {"ReadOnlyNameLabel", "A1150001.DBD", C::MainReadOnlyColor, 1, 1},
  };
  // Only a text colour is registered for these labels, so the bottom panel's colour stays visible
  // behind them and a click picks the text colour.
  for (const auto& text : labels) {
    QLabel* label = Label(bottom, text.Name, ColorCaption(text.Text));
    Show(label, text.Color, Role::Text);
    Clickable(label, text.Color);
    names->addWidget(label, text.Row, text.Column);
  }
  logo_ = Label(bottom, "LogoImage", {});
  logo_->setMaximumSize(120, 48);
  logo_->setScaledContents(true);
  names->addWidget(logo_, 0, 3, 2, 1);
  layout->addWidget(bottom);
  return back;
}

QWidget* ColorSamples::BuildCurrencyScreen(QWidget* parent) {
  QFrame* window = ColorFrame(parent, "SysBackPanel", C::SysBackColor);
  auto* layout = new QVBoxLayout(window);
  QFrame* panel = ColorFrame(window, "SysDataPanel", C::SysPanelColor);
  auto* grids = new QGridLayout(panel);
  currencyGrid_ = Grid(panel, "CurrencyDBGrid", {"代碼"});
  currencyGrid_->setMaximumWidth(110);
  rateGrid_ = Grid(panel, "CurrPoolDBGrid", {"開始日期", "買入匯率", "賣出匯率"});
  // The currency list spans rows 0 to 2 beside the name, the rates and their navigator; its own
  // navigator follows in row 3.
  grids->addWidget(currencyGrid_, 0, 0, 3, 1);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(Label(panel, "ChnNameLabel", ColorCaption("貨幣名稱：")));
  chnNameEdit_ = new QLineEdit(panel);
  chnNameEdit_->setObjectName("ChnNameEdit");
  chnNameEdit_->setReadOnly(true);
  Show(chnNameEdit_, C::SysEditColor);
  Clickable(chnNameEdit_, C::SysEditColor);
  nameRow->addWidget(chnNameEdit_);
  grids->addLayout(nameRow, 0, 1);
  grids->addWidget(rateGrid_, 1, 1);
  grids->addWidget(Navigator(panel, "CurrencyNavigator", C::SysPanelColor), 3, 0);
  grids->addWidget(Navigator(panel, "CurrPoolNavigator", C::SysPanelColor), 2, 1);
  layout->addWidget(panel);
  for (QTableWidget* grid : {currencyGrid_, rateGrid_}) {
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { pick_(C::SysGridTitleColor); });
  }
  // RateCellColor counts rows from 1, so the grid's row 0 is passed as 1.
  connect(rateGrid_, &QTableWidget::cellClicked, this,
          [this](int row, int) { pick_(RateCellColor(paradoxMode_, row + 1)); });
  // A click here picks by the current row of the rate grid. Without rates the row passed is 0, and
  // the same results when no rate cell is current, as currentRow() is then -1.
  connect(currencyGrid_, &QTableWidget::cellClicked, this, [this](int, int) {
    pick_(RateCellColor(paradoxMode_, rateGrid_->rowCount() > 0 ? rateGrid_->currentRow() + 1 : 0));
  });
  connect(currencyGrid_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowRates(row); });
  return window;
}

// The prefix keeps object names of the two editors apart: "Body" gives BodyBoxPanel, BodyToolPanel
// and BodyNavigator. The layouts are returned so that the caller can go on adding its own tools
// and grids.
ColorSamples::EditorScreen ColorSamples::EditorFrame(QWidget* parent, const std::string& prefix,
                                                     ScreenColor box, ScreenColor base) {
  EditorScreen screen;
  screen.Box = ColorFrame(parent, (prefix + "BoxPanel").c_str(), box);
  screen.Layout = new QVBoxLayout(screen.Box);
  QFrame* top = ColorFrame(screen.Box, (prefix + "ToolPanel").c_str(), base);
  screen.Tools = new QHBoxLayout(top);
  screen.Tools->addWidget(Navigator(top, (prefix + "Navigator").c_str(), base));
  screen.Layout->addWidget(top);
  return screen;
}

// Call this after the other tools have been added: the stretch takes up the free space and pushes
// the exit label to the right end.
void ColorSamples::AddExitPanel(const EditorScreen& screen, const std::string& prefix, ScreenColor button) {
  QWidget* top = screen.Tools->parentWidget();
  QLabel* exit = Label(top, (prefix + "ExitPanel").c_str(), ColorCaption("回主選單"));
  exit->setFrameShape(QFrame::Panel);
  exit->setFrameShadow(QFrame::Raised);
  exit->setMargin(4);
  Show(exit, button);
  Clickable(exit, button);
  screen.Tools->addStretch();
  screen.Tools->addWidget(exit);
}

QWidget* ColorSamples::BuildItemScreen(QWidget* parent) {
  const EditorScreen screen = EditorFrame(parent, "Body", C::BodyBoxColor, C::BodyBaseColor);
  QWidget* box = screen.Box;
  screen.Tools->addWidget(Label(box, "RowCountLabel", ColorCaption("(第幾行 / 共有多少行)")));
  // The editor's tool buttons stand on its base panel and take its colour.
  int tool = 0;
  for (const char* caption : {"列印表單", "輸入表頭"}) {
    QLabel* button = Label(screen.Tools->parentWidget(), ("BodyToolButton" + std::to_string(++tool)).c_str(),
                           ColorCaption(caption));
    button->setFrameShape(QFrame::Panel);
    button->setFrameShadow(QFrame::Raised);
    button->setMargin(2);
    Show(button, C::BodyBaseColor);
    Clickable(button, C::BodyBaseColor);
    screen.Tools->addWidget(button);
  }
  AddExitPanel(screen, "Body", C::BodyButtonColor);
  QVBoxLayout* layout = screen.Layout;

  auto* grids = new QHBoxLayout;
  bodyFormGrid_ = FormList(box, "FormNoDBGrid", C::BodyFormGridColor, C::BodyFormTitleColor);
  itemGrid_ = Grid(box, "ItemDBGrid", {"項次", "貨  品  名  稱", "數  量"});
  // Mouse events of a table arrive at its viewport, so the filter goes there; eventFilter needs it
  // for the case of an empty grid.
  itemGrid_->viewport()->installEventFilter(this);
  grids->addWidget(bodyFormGrid_);
  grids->addWidget(itemGrid_, 1);
  layout->addLayout(grids, 1);
  // Column 1 is the goods name, whose title is told apart from the other two.
  connect(itemGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { pick_(ItemTitlePick(column == 1)); });
  connect(itemGrid_, &QTableWidget::cellClicked, this,
          [this](int row, int column) { pick_(ItemCellPick(ItemCellAt(row, column))); });
  return box;
}

QWidget* ColorSamples::BuildHeaderScreen(QWidget* parent) {
  const EditorScreen screen = EditorFrame(parent, "Entry", C::EntryBoxColor, C::EntryBaseColor);
  QWidget* box = screen.Box;
  entryFormulaLabel_ = Label(box, "EntryFormulaLabel", ColorCaption("項次名稱及預設公式"));
  screen.Tools->addWidget(entryFormulaLabel_);
  QLabel* required = Label(box, "EntryIsMLabel", ColorCaption("(必要欄位的顏色)"));
  Show(required, C::EntryIsMColor, Role::Text);
  Clickable(required, C::EntryIsMColor);
  // This label is made clickable but not entered with Show, because Paint decides its colour from
  // entryIsMPicked_.
  Clickable(entryFormulaLabel_, C::EntryIsMColor);
  screen.Tools->addWidget(required);
  AddExitPanel(screen, "Entry", C::EntryButtonColor);
  QVBoxLayout* layout = screen.Layout;

  auto* grids = new QHBoxLayout;
  entryFormGrid_ = FormList(box, "EntryFormNoDBGrid", C::EntryFormGridColor, C::EntryFormTitleColor);
  entryGrid_ = Grid(box, "EntryDBGrid", {"項次", "行數", "資      料"});
  entryMemo_ = new QPlainTextEdit(box);
  entryMemo_->setObjectName("DataMemo");
  entryMemo_->setReadOnly(true);
  Show(entryMemo_, C::EntryDataMemoColor);
  // The memo is painted through its own palette, but presses arrive at its viewport, so that is
  // the object to register.
  Clickable(entryMemo_->viewport(), C::EntryDataMemoColor);
  auto* right = new QVBoxLayout;
  right->addWidget(entryGrid_, 2);
  right->addWidget(entryMemo_, 1);
  grids->addWidget(entryFormGrid_);
  grids->addLayout(right, 1);
  layout->addLayout(grids, 1);
  connect(entryGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this] { pick_(C::EntryDataTitleColor); });
  connect(entryGrid_, &QTableWidget::cellClicked, this,
          [this](int row, int) { pick_(HeaderRowColor(row + 1)); });
  connect(entryGrid_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowEntryData(row); });
  return box;
}

void ColorSamples::SetLogo(const QPixmap& logo) {
  if (logo_ != nullptr) logo_->setPixmap(logo);
}

// Keeps copies of the currency, item and entry rows but only a borrowed pointer to the rate table,
// which ShowRates reads again whenever the current currency changes. The tables therefore have to
// stay open while the user can move through the currency list.
void ColorSamples::Fill(ColorMiniatureTables& tables) {
  ratePool_ = tables.CurrPool.get();
  currencies_ = ReadCurrencyRows(tables.Currency.get());
  items_ = ReadItemRows(tables.Item.get());
  entries_ = ReadHeaderRows(tables.Entry.get());
  const std::vector<std::string> forms = ReadFormNames(tables.Forms.get());

  currencyGrid_->setRowCount(static_cast<int>(currencies_.size()));
  for (std::size_t i = 0; i < currencies_.size(); ++i)
    currencyGrid_->setItem(static_cast<int>(i), 0, Cell(currencies_[i].Code));
  // Both editors list the same form names.
  for (QTableWidget* grid : {bodyFormGrid_, entryFormGrid_}) {
    grid->setRowCount(static_cast<int>(forms.size()));
    for (std::size_t i = 0; i < forms.size(); ++i) grid->setItem(static_cast<int>(i), 0, Cell(forms[i]));
  }
  itemGrid_->setRowCount(static_cast<int>(items_.size()));
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const int row = static_cast<int>(i);
    itemGrid_->setItem(row, 0, Cell(items_[i].F1));
    itemGrid_->setItem(row, 1, Cell(items_[i].F4));
    itemGrid_->setItem(row, 2, Cell(items_[i].F5));
  }
  entryGrid_->setRowCount(static_cast<int>(entries_.size()));
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const int row = static_cast<int>(i);
    entryGrid_->setItem(row, 0, Cell(std::to_string(entries_[i].EntryNo)));
    entryGrid_->setItem(row, 1, Cell(std::to_string(entries_[i].LineCount)));
    entryGrid_->setItem(row, 2, Cell(entries_[i].FirstLine));
  }
  // Setting items makes no cell current, so the first currency and entry are shown by direct
  // calls. With no rows, -1 clears the dependent fields.
  ShowRates(currencies_.empty() ? -1 : 0);
  ShowEntryData(entries_.empty() ? -1 : 0);
}

// Any row outside currencies_, such as -1 for no current cell, empties the name and the rate grid
// instead of reading past the vector.
void ColorSamples::ShowRates(int currencyRow) {
  const bool valid = currencyRow >= 0 && currencyRow < static_cast<int>(currencies_.size());
  rates_ = valid ? ReadRateRows(ratePool_, currencies_[static_cast<std::size_t>(currencyRow)].Code)
                 : std::vector<RateRowView>{};
  chnNameEdit_->setText(valid ? QtFromBig5(currencies_[static_cast<std::size_t>(currencyRow)].ChnName)
                              : QString());
  rateGrid_->setRowCount(static_cast<int>(rates_.size()));
  for (std::size_t i = 0; i < rates_.size(); ++i) {
    const int row = static_cast<int>(i);
    rateGrid_->setItem(row, 0, Cell(rates_[i].SDate));
    rateGrid_->setItem(row, 1, Cell(QString::number(rates_[i].BuyingRate).toStdString()));
    rateGrid_->setItem(row, 2, Cell(QString::number(rates_[i].SellingRate).toStdString()));
  }
  // The new cells have no background of their own yet, so the grids are painted again. During the
  // first Fill nothing has been painted and painted_ is still null.
  if (painted_ != nullptr) PaintGrids(*painted_);
}

void ColorSamples::ShowEntryData(int row) {
  const bool valid = row >= 0 && row < static_cast<int>(entries_.size());
  entryMemo_->setPlainText(valid ? QtFromBig5(entries_[static_cast<std::size_t>(row)].Data) : QString());
}

// Remembers the address of the copy, not its values, so a later ShowRates paints with whatever the
// copy holds by then.
void ColorSamples::Paint(const ColorWorkingCopy& copy) {
  painted_ = &copy;
  for (const Part& part : parts_) {
    const QColor color = QtColor(copy.Value(part.Color));
    if (part.PartRole == Role::Text) {
      SetPaletteColor(part.Widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, color);
      continue;
    }
    // Frames and labels draw their background from Window, edit fields from Base, so all the
    // background roles are set alike. Frames and labels fill it only with autoFillBackground on,
    // which text parts skip.
    SetPaletteColor(part.Widget, {QPalette::Window, QPalette::Base, QPalette::Button}, color);
    part.Widget->setAutoFillBackground(true);
  }
  const QColor required = entryIsMPicked_ ? QtColor(copy.Value(C::EntryIsMColor)) : QColor(Qt::black);
  SetPaletteColor(entryFormulaLabel_, {QPalette::WindowText}, required);
  PaintGrids(copy);
}

// Paints in layers: fill gives each grid its general colours, and the loops below then override
// single cells. They must come after fill, which would otherwise wipe them out. Those loops use
// item() without a null check, so ShowRates and Fill must put an item in every cell of the rate,
// item and entry grids.
void ColorSamples::PaintGrids(const ColorWorkingCopy& copy) {
  const auto fill = [&copy](QTableWidget* grid, ScreenColor cells, ScreenColor title) {
    SetPaletteColor(grid, {QPalette::Base}, QtColor(copy.Value(cells)));
    SetTitleColor(grid, QtColor(copy.Value(title)));
    for (int row = 0; row < grid->rowCount(); ++row)
      for (int column = 0; column < grid->columnCount(); ++column)
        if (QTableWidgetItem* item = grid->item(row, column)) item->setBackground(QtColor(copy.Value(cells)));
  };
  fill(currencyGrid_, C::SysEditColor, C::SysGridTitleColor);
  fill(rateGrid_, C::SysEditColor, C::SysGridTitleColor);
  fill(bodyFormGrid_, C::BodyFormGridColor, C::BodyFormTitleColor);
  fill(itemGrid_, C::BodyDataGridColor, C::BodyDataTitleColor);
  fill(entryFormGrid_, C::EntryFormGridColor, C::EntryFormTitleColor);
  fill(entryGrid_, C::EntryDataGridColor, C::EntryDataTitleColor);

  // Whether a row counts as done depends only on the mode and its number, so the black text never
  // has to be taken back on a repaint.
  for (int row = 0; row < rateGrid_->rowCount(); ++row) {
    if (!IsDoneRateRow(paradoxMode_, row + 1)) continue;
    for (int column = 0; column < rateGrid_->columnCount(); ++column) {
      rateGrid_->item(row, column)->setBackground(QtColor(copy.Value(C::SysGridDoneColor)));
      rateGrid_->item(row, column)->setForeground(QColor(Qt::black));
    }
  }
  // The setting is read at each painting, so a change to it shows the next time the grids are
  // painted.
  const bool fixColor = Global.Settings.On("BodyGridFixColor");
  for (int row = 0; row < itemGrid_->rowCount(); ++row) {
    for (int column = 0; column < itemGrid_->columnCount(); ++column) {
      const ScreenColor color = ItemCellColor(ItemCellAt(row, column), fixColor);
      itemGrid_->item(row, column)->setBackground(QtColor(copy.Value(color)));
    }
  }
  if (QTableWidgetItem* goods = itemGrid_->horizontalHeaderItem(1))
    goods->setForeground(QtColor(copy.Value(C::BodyIsMColor)));
  for (int row = 0; row < entryGrid_->rowCount(); ++row)
    for (int column = 0; column < entryGrid_->columnCount(); ++column)
      entryGrid_->item(row, column)->setBackground(QtColor(copy.Value(HeaderRowColor(row + 1))));
}

}  // namespace vyr
