/*
 * Puts a desk calculator on screen and builds two dialogs around it: one hands the shown number
 * back, the other turns it into words. Clicks and key strokes alike end in TSCalculator::Press,
 * which passes a key number to the DeskCalculator and then redraws both displays from it, so the
 * arithmetic state lives in that one object. Both dialogs filter their children's key presses to
 * take form keys such as Enter first. InstallCalculatorTools registers the dialogs as hooks, and
 * each call runs a fresh form.
 */
#include "editors/entry/ui/CalculatorFrms.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/SayTotal.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/ui/EntryChoiceFrms.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The key pad below the display: row, column and caption of each key; the
// plus key spans two rows.
struct PadKey {
  // Key is the number given to DeskCalculator::Press and the suffix of the button's object name,
  // as in "Key29". Row and Column count from 0 within the pad; the constructor moves the rows down
  // by one for the display.
  int Key, Row, Column;
  const char* Caption;
};
// Row 5, column 4 has no entry because the plus key at row 4 reaches down into it. The two empty
// captions are left to Refresh, which writes the factor keys' captions from the calculator.
constexpr PadKey kPad[] = {
    {6, 0, 5, "C"},   {7, 1, 0, "MC"},  {8, 1, 1, ""},   {9, 1, 2, ""},    {10, 1, 3, "√"},  {11, 1, 4, "％"},
    {12, 1, 5, "CE"}, {13, 2, 0, "MR"}, {14, 2, 1, "7"}, {15, 2, 2, "8"},  {16, 2, 3, "9"},  {17, 2, 4, " ±"},
    {18, 2, 5, "←"},  {19, 3, 0, "MS"}, {20, 3, 1, "4"}, {21, 3, 2, "5"},  {22, 3, 3, "6"},  {23, 3, 4, " ×"},
    {24, 3, 5, " ÷"}, {25, 4, 0, "M+"}, {26, 4, 1, "1"}, {27, 4, 2, "2"},  {28, 4, 3, "3"},  {29, 4, 4, "＋"},
    {30, 4, 5, "－"}, {31, 5, 0, "M-"}, {32, 5, 1, "0"}, {33, 5, 2, "00"}, {34, 5, 3, "﹒"}, {36, 5, 5, "＝"},
};

// The key a keyboard key presses; 0 for none.
int CalculatorKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  const bool ctrl = event.modifiers() & Qt::ControlModifier;
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  // Ctrl is settled first and completely: a Ctrl combination that is no memory key returns 0
  // instead of falling through, so Ctrl+A does not press factor A.
  if (ctrl) {
    switch (key) {
      case Qt::Key_C: return DeskCalculator::kMemoryClear;
      case Qt::Key_R: return DeskCalculator::kMemoryRecall;
      case Qt::Key_S: return DeskCalculator::kMemoryStore;
      case Qt::Key_Equal: return DeskCalculator::kMemoryAdd;
      case Qt::Key_Minus: return DeskCalculator::kMemorySubtract;
      default: return 0;
    }
  }
  // A shifted digit of the main row is refused, since Shift makes it another character there; with
  // the keypad modifier the digit counts even with Shift. Key_7 alone gives DigitKey(7), while
  // Shift+7 on the main row falls to the switch below and ends as 0.
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(shift && !keypad))
    return DeskCalculator::DigitKey(key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Escape: return DeskCalculator::kClear;
    case Qt::Key_Delete: return DeskCalculator::kClearEntry;
    case Qt::Key_Backspace: return DeskCalculator::kBack;
    case Qt::Key_Return:
    case Qt::Key_Enter: return DeskCalculator::kEquals;
    // Covers keyboards that report the unshifted key: Shift with = is then the plus sign. Where Qt
    // reports Key_Plus itself, the case below takes it.
    case Qt::Key_Equal: return shift ? DeskCalculator::kPlus : DeskCalculator::kEquals;
    case Qt::Key_Percent: return DeskCalculator::kPercent;
    case Qt::Key_Asterisk: return DeskCalculator::kTimes;
    case Qt::Key_Plus: return DeskCalculator::kPlus;
    case Qt::Key_Minus: return DeskCalculator::kMinus;
    case Qt::Key_Period: return DeskCalculator::kPoint;
    case Qt::Key_Slash: return DeskCalculator::kDivide;
    case Qt::Key_A: return DeskCalculator::kFactorA;
    case Qt::Key_B: return DeskCalculator::kFactorB;
    case Qt::Key_Q: return DeskCalculator::kRoot;
    case Qt::Key_S: return DeskCalculator::kSign;
    default: return 0;
  }
}

// Figures and operators typed anywhere but in the result field: the
// calculator key they press, or 0. Letters stay with the currency grid,
// where they find a currency by its code.
int TypedFigureKeyOf(const QKeyEvent& event) {
  // Ctrl and Alt combinations are left alone, so shortcuts and button mnemonics still work while
  // the focus is outside the calculator.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
  // This list is narrower than CalculatorKeyOf: Enter and Esc are missing because the form uses
  // them, and letters because the grid does. The translation itself stays in CalculatorKeyOf, so a
  // key means the same in both places.
  switch (event.key()) {
    case Qt::Key_Period:
    case Qt::Key_Percent:
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Slash:
    case Qt::Key_Equal:
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return CalculatorKeyOf(event);
    default: break;
  }
  // The range test only lets digits through; CalculatorKeyOf may still answer 0, as for a shifted
  // digit of the main row.
  return event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9 ? CalculatorKeyOf(event) : 0;
}

}  // namespace

TSCalculator::TSCalculator(QWidget* parent) : QFrame(parent) {
  setObjectName("SCalculator");
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setFocusPolicy(Qt::StrongFocus);
  auto* grid = new QGridLayout(this);
  lcd_ = new QLabel(this);
  lcd_->setObjectName("LCD");
  lcd_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lcd_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The grid has six columns. The display fills row 0; the memory display takes columns 0 to 2 of
  // row 1 and shares that row with the pad's first key, C, in column 5.
  grid->addWidget(lcd_, 0, 0, 1, 6);
  memory_ = new QLabel(this);
  memory_->setObjectName("MemoryLCD");
  memory_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  memory_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  grid->addWidget(memory_, 1, 0, 1, 3);
  for (const PadKey& pad : kPad) {
    auto* button = new QPushButton(Caption(pad.Caption), this);
    button->setObjectName(QStringLiteral("Key%1").arg(pad.Key));
    // Without focus of its own a clicked button leaves the keyboard focus where it was, so
    // clicking and typing can be mixed.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(40, 28);
    // Pad row 4 becomes grid row 5, so the plus key with its row span of 2 covers grid rows 5 and
    // 6.
    grid->addWidget(button, pad.Row + 1, pad.Column, pad.Key == DeskCalculator::kPlus ? 2 : 1, 1);
    connect(button, &QPushButton::clicked, this, [this, key = pad.Key] { Press(key); });
    keys_[pad.Key] = button;
  }
  // Both calls need keys_ filled: SetLook dresses the buttons found in it, and Refresh writes to
  // the two factor keys.
  SetLook(look_);
  Refresh();
}

namespace {

// A label or key in its font, font colour and background.
void Dress(QWidget* widget, const CalendarFont& font, std::int32_t background) {
  // The font is set on the widget and the colours through its style sheet. Each call replaces the
  // whole sheet, so a later look leaves nothing of the earlier one.
  widget->setFont(CalendarQFont(font));
  widget->setStyleSheet(QStringLiteral("color: %1; background: %2;")
                            .arg(CalendarQColor(font.Color).name(), CalendarQColor(background).name()));
}

// The font group of a key.
const CalendarFont& KeyFont(const CalculatorLook& look, int key) {
  switch (key) {
    case DeskCalculator::kClear:
    case DeskCalculator::kClearEntry: return look.Clear;
    case DeskCalculator::kMemoryClear:
    case DeskCalculator::kMemoryRecall:
    case DeskCalculator::kMemoryStore:
    case DeskCalculator::kMemoryAdd:
    case DeskCalculator::kMemorySubtract: return look.Memory;
    case DeskCalculator::kFactorA:
    case DeskCalculator::kFactorB: return look.Operator3;
    case DeskCalculator::kRoot:
    case DeskCalculator::kPercent:
    case DeskCalculator::kSign:
    case DeskCalculator::kBack: return look.Operator2;
    case DeskCalculator::kTimes:
    case DeskCalculator::kDivide:
    case DeskCalculator::kPlus:
    case DeskCalculator::kMinus:
    case DeskCalculator::kEquals: return look.Operator1;
    // What no case names uses the numeral font: the digits, 00 and the decimal point.
    default: return look.Numeral;
  }
}

}  // namespace

void TSCalculator::SetLook(const CalculatorLook& look) {
  look_ = look;
  QPalette panel = palette();
  panel.setColor(QPalette::Window, CalendarQColor(look_.PanelColor));
  setPalette(panel);
  // A plain child widget does not paint its palette's Window colour unless it is told to fill its
  // background; without this the panel colour would not show.
  setAutoFillBackground(true);
  Dress(lcd_, look_.LCDFont, look_.LCDColor);
  Dress(memory_, look_.MemoryFont, look_.MemoryColor);
  for (const auto& [key, button] : keys_) Dress(button, KeyFont(look_, key), look_.ButtonColor);
}

QPushButton* TSCalculator::KeyButton(int key) const {
  // Looked up with find because operator[] would add a null button for an unknown number, which
  // SetLook would later dereference. The number 35, for instance, is not on the pad and gives
  // nullptr.
  const auto found = keys_.find(key);
  return found == keys_.end() ? nullptr : found->second;
}

void TSCalculator::SetAValue(double value, const std::string& caption) {
  // The calculator itself judges the value, and its false return brings up the message. Refresh
  // follows in either case, so the key's caption matches what the calculator holds after the
  // attempt.
  if (!calculator_.SetFactorA(value, caption))
    ShowMessageBox(LocalizeWording("數值不可為 0 !"_b5), mtError, mbOK);
  Refresh();
}

void TSCalculator::SetBValue(double value, const std::string& caption) {
  if (!calculator_.SetFactorB(value, caption))
    ShowMessageBox(LocalizeWording("數值不可為 0 !"_b5), mtError, mbOK);
  Refresh();
}

void TSCalculator::Press(int key) {
  // The common path for clicks, the panel's own keys and figures passed on by TSayTotalFrm.
  // Calling calculator_.Press directly would leave the displays behind.
  calculator_.Press(key);
  Refresh();
}

void TSCalculator::Refresh() {
  lcd_->setText(QtFromBig5(calculator_.Display()));
  memory_->setText(QtFromBig5(calculator_.MemoryDisplay()));
  // The factor captions change with SetAValue and SetBValue, so they are rewritten along with the
  // displays. Both numbers must be in kPad: operator[] on an absent one would insert a null
  // pointer and the call would fail.
  keys_[DeskCalculator::kFactorA]->setText(QtFromBig5(calculator_.CaptionA()));
  keys_[DeskCalculator::kFactorB]->setText(QtFromBig5(calculator_.CaptionB()));
}

void TSCalculator::keyPressEvent(QKeyEvent* event) {
  const int key = CalculatorKeyOf(*event);
  // An unknown key goes to the base class, which ignores it, so Qt offers it to the parent dialog
  // next.
  if (key == 0) return QFrame::keyPressEvent(event);
  Press(key);
  event->accept();
}

TSCalculatorFrm::TSCalculatorFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SCalculatorFrm");
  setWindowTitle(Caption("線上計算機"));
  auto* layout = new QVBoxLayout(this);
  SCalculator = new TSCalculator(this);
  // The caption tells the user what the key does with the value: 0.05 multiplies and 21 divides,
  // for amounts of 5% tax and the tax contained in a total. For 2100 they give 105 and 100.
  SCalculator->SetAValue(0.05, "×5%"_b5);
  SCalculator->SetBValue(21, "÷21"_b5);
  layout->addWidget(SCalculator);
  auto* function = new QHBoxLayout;
  okPanel_ = CaptionButton(this, "OkBtn", "傳 回(O)");
  connect(static_cast<QPushButton*>(okPanel_), &QPushButton::clicked, this, &TSCalculatorFrm::OkBtnClick);
  QPushButton* exit = CaptionButton(this, "ExitBtn", "離 開(X)");
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  function->addStretch();
  function->addWidget(okPanel_);
  function->addWidget(exit);
  layout->addLayout(function);
  // The loop after this call has to come last in the constructor, because findChildren returns
  // only the widgets that exist at that moment; a child added later would handle its keys
  // unfiltered.
  PrepareForm(this);
  // The form's keys come before the calculator's: Enter hands the shown value
  // back rather than computing, Esc leaves rather than clearing.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void TSCalculatorFrm::showEvent(QShowEvent* event) {
  // ReturnEnabled is set by the caller between construction and exec, so the button's visibility
  // can be decided only when the form is shown.
  okPanel_->setVisible(ReturnEnabled);
  QDialog::showEvent(event);
  SCalculator->setFocus();
}

void TSCalculatorFrm::OkBtnClick() {
  // An error is no number: nothing is handed back while it shows.
  if (SCalculator->Calculator().HasError()) return;
  // Stored before accept, since the caller reads Result as soon as exec returns.
  Result = SCalculator->Value();
  accept();
}

bool TSCalculatorFrm::FormKey(QKeyEvent* event) {
  // Enter and Alt+O act as 傳 回 also where it is not offered: the window
  // closes with the value shown, which a caller without a return ignores.
  return SmallDialogKey(
      event, [this] { OkBtnClick(); }, [this] { reject(); }, 1201);
}

bool TSCalculatorFrm::eventFilter(QObject* watched, QEvent* event) {
  // The type test comes first and makes the cast valid. Returning true ends the event here, so the
  // calculator does not also receive an Enter that has closed the form; typing = still reaches it
  // and computes.
  if (event->type() == QEvent::KeyPress && FormKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void TSCalculatorFrm::keyPressEvent(QKeyEvent* event) {
  // The filter sits on the children only; this covers keys sent to the dialog itself. Keys the
  // children ignored also arrive here, after the filter has already passed them over.
  if (FormKey(event)) return;
  QDialog::keyPressEvent(event);
}

TSayTotalFrm::TSayTotalFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SayTotalFrm");
  setWindowTitle(Caption("Say Total 小幫手"));
  auto* layout = new QGridLayout(this);
  // Starts with no rows; showEvent fills the grid each time the form is shown.
  currencyGrid_ = new QTableWidget(0, 2, this);
  currencyGrid_->setObjectName("CurrencyDBGrid");
  currencyGrid_->setHorizontalHeaderLabels({Caption("代碼"), Caption("中 文 名 稱")});
  currencyGrid_->setColumnWidth(0, 38);
  currencyGrid_->setColumnWidth(1, 192);
  currencyGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  currencyGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  currencyGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  currencyGrid_->verticalHeader()->hide();
  auto* currencies = new QVBoxLayout;
  currencies->addWidget(currencyGrid_, 1);
  // The currency navigator moves through the rows only.
  auto* navigator = new GridRowNavigator(this, "CurrencyDBNavigator", currencyGrid_, {}, {});
  currencies->addWidget(navigator);
  layout->addLayout(currencies, 0, 0);
  SCalculator = new TSCalculator(this);
  SCalculator->SetAValue(0.05, "×5%"_b5);
  SCalculator->SetBValue(21, "÷21"_b5);
  layout->addWidget(SCalculator, 0, 1);
  auto* buttons = new QHBoxLayout;
  // The lambda copies the buttons pointer and this. The action parameter is auto because every
  // lambda passed below has its own type.
  const auto add = [this, buttons](const char* name, const char* caption, const char* hint, auto action) {
    QPushButton* button = CaptionButton(this, name, caption);
    button->setToolTip(Caption(hint));
    connect(button, &QPushButton::clicked, this, action);
    buttons->addWidget(button);
  };
  add("DoSayTotalBtn", "&Say Total", "以貨幣方式 Say Total", [this] { SayCurrency(true); });
  add("NotSayBBtn", "S", "以貨幣方式 Say Total  (不含 Say Total 字樣)", [this] { SayCurrency(false); });
  add("SayOtherBtn", "S&ay Other", "以其他方式 Say Total", [this] { SayOther(true); });
  add("NotSayOtherBBtn", "S", "以其他方式 Say Total (不含 Say Total 字樣)", [this] { SayOther(false); });
  add("DoCSay1BitBtn", "中文大寫(&C)", "轉成大寫中文數字", [this] { SayChinese(1); });
  add("DoCSay1ABitBtn", "S", "轉成大寫中文數字(不加新台幣字樣)", [this] { SayChinese(2); });
  add("DoCSay2BitBtn", "中文大寫(&H)", "轉成大寫中文數字", [this] { SayChinese(3); });
  add("DoCSay2ABitBtn", "S", "轉成大寫中文數字(不加新台幣字樣)", [this] { SayChinese(4); });
  layout->addLayout(buttons, 1, 0, 1, 2);
  resultEdit_ = new QLineEdit(this);
  resultEdit_->setObjectName("ResultEdit");
  layout->addWidget(resultEdit_, 2, 0, 1, 2);
  auto* closing = new QHBoxLayout;
  closing->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定(&O)");
  connect(ok, &QPushButton::clicked, this, &TSayTotalFrm::OKBtnClick);
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消(&X)");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  closing->addWidget(ok);
  closing->addWidget(cancel);
  layout->addLayout(closing, 3, 0, 1, 2);
  PrepareForm(this);
  // The form's keys come before its controls'.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TSayTotalFrm::~TSayTotalFrm() = default;

void TSayTotalFrm::showEvent(QShowEvent* event) {
  // The currencies, on the declaration's own (the first row without it).
  const std::string own =
      Global.Roles.EY[0] > 0 ? Trim(ReadWorkEntryField(Global.Roles.EY[0])) : std::string();
  // Emptied first, so showing the form again does not list the currencies twice.
  currencyGrid_->setRowCount(0);
  int chosen = 0;
  try {
    Query rows("");
    rows.SetSQL("Select `Currency`, `ChnName`, `Code` From `Currency`");
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const int row = currencyGrid_->rowCount();
      currencyGrid_->insertRow(row);
      const std::string currency = Trim(rows.FieldByName("Currency").AsString());
      auto* code = new QTableWidgetItem(QtFromBig5(currency));
      // The grid shows the Currency column, but the wording works with Code, which travels hidden
      // in the item's user data. SayCurrency reads it from there, whereas ChosenCurrency returns
      // the visible text.
      code->setData(Qt::UserRole, QtFromBig5(Trim(rows.FieldByName("Code").AsString())));
      currencyGrid_->setItem(row, 0, code);
      currencyGrid_->setItem(row, 1,
                             new QTableWidgetItem(QtFromBig5(rows.FieldByName("ChnName").AsString())));
      // The search does not stop at a match, so with duplicate currencies the last one is chosen;
      // with no match, row 0 stays chosen.
      if (!own.empty() && currency == own) chosen = row;
    }
  } catch (const std::exception&) {
    // Without the table the words take the open file's currency.
  }
  if (currencyGrid_->rowCount() > 0) currencyGrid_->selectRow(chosen);
  QDialog::showEvent(event);
}

std::string TSayTotalFrm::ChosenCurrency() const {
  const int row = currencyGrid_->currentRow();
  // currentRow is -1 while nothing is current, and item may return null for an empty cell; both
  // end as an empty string.
  const QTableWidgetItem* item = row >= 0 ? currencyGrid_->item(row, 0) : nullptr;
  return item ? Big5FromQt(item->text()) : std::string();
}

void TSayTotalFrm::SayCurrency(bool withPrefix) {
  // An error of the calculator has no words.
  if (SCalculator->Calculator().HasError()) return;
  const int row = currencyGrid_->currentRow();
  const QTableWidgetItem* item = row >= 0 ? currencyGrid_->item(row, 0) : nullptr;
  // Without a current row the code is empty and the words are still made. Only a calculator error
  // stops the method, and then the result field keeps its previous text.
  const std::string code = item ? Big5FromQt(item->data(Qt::UserRole).toString()) : std::string();
  resultEdit_->setText(
      QtFromBig5(SayTotalText(withPrefix ? "SAY TOTAL" : "", 99, code, SCalculator->Value(), "")));
}

void TSayTotalFrm::SayOther(bool withPrefix) {
  if (SCalculator->Calculator().HasError()) return;
  resultEdit_->setText(
      QtFromBig5(SayTotalText(withPrefix ? "SAY TOTAL" : "", 98, "", SCalculator->Value(), "")));
}

void TSayTotalFrm::SayChinese(int form) {
  if (SCalculator->Calculator().HasError()) return;
  resultEdit_->setText(QtFromBig5(ChineseAmountText(form, SCalculator->Value())));
}

void TSayTotalFrm::OKBtnClick() {
  // Takes the field as it stands, including anything typed or corrected by hand after a text
  // button filled it.
  Result = Big5FromQt(resultEdit_->text());
  accept();
}

bool TSayTotalFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Alt with an arrow moves the focus between the areas, before the form keys are looked at. Other
  // Alt combinations drop out of the switch and go on to SmallDialogKey.
  if (key->modifiers() & Qt::AltModifier) {
    switch (key->key()) {
      case Qt::Key_Left: currencyGrid_->setFocus(); return true;
      case Qt::Key_Up:
      case Qt::Key_Right: SCalculator->setFocus(); return true;
      case Qt::Key_Down: resultEdit_->setFocus(); return true;
      default: break;
    }
  }
  if (SmallDialogKey(
          key, [this] { OKBtnClick(); }, [this] { reject(); }, 1061))
    return true;
  // The amount is typed as on the desk calculator, wherever the focus is.
  auto* target = qobject_cast<QWidget*>(watched);
  // The result field keeps its figures for editing, and the calculator handles its own keys.
  // Elsewhere a 7 typed in the currency grid, say, is pressed on the calculator and the grid never
  // sees it, while an A gives 0 and goes on to the grid.
  if (target && target != resultEdit_ && target != SCalculator && !SCalculator->isAncestorOf(target)) {
    if (const int figure = TypedFigureKeyOf(*key)) {
      SCalculator->Press(figure);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TSayTotalFrm::keyPressEvent(QKeyEvent* event) {
  if (SmallDialogKey(
          event, [this] { OKBtnClick(); }, [this] { reject(); }, 1061))
    return;
  QDialog::keyPressEvent(event);
}

void InstallCalculatorTools() {
  InstallHook(&EntryToolHooks::Calculator, [](double& result, bool returnEnabled) {
    // The active modal window becomes the parent, so the dialog opens above it; with none active
    // the parent is null.
    TSCalculatorFrm form(QApplication::activeModalWidget());
    form.ReturnEnabled = returnEnabled;
    // On leaving without acceptance the caller's result variable stays untouched and false is
    // returned.
    if (form.exec() != QDialog::Accepted) return false;
    result = form.Result;
    return true;
  });
  InstallHook(&EntryToolHooks::SayTotalWizard, [] {
    TSayTotalFrm form(QApplication::activeModalWidget());
    // Cancelling gives an empty string, and so does OK on an empty field; the caller sees no
    // difference between them.
    return form.exec() == QDialog::Accepted ? form.Result : std::string();
  });
}

}  // namespace vyr
