/*
 * Shows the currencies in one grid and the chosen currency's fields and rate periods beside it,
 * and writes edits to the rate tables as rows are left. Grid rows match `currencies_` and
 * `periods_` by index, and a grid row past the end of `periods_` is a new period not yet posted.
 * `shownRow_` is the currency the fields belong to, and moves on after the old row's edits have
 * been posted. Code that fills a grid sets `filling_`, which keeps the change handlers quiet
 * meanwhile. Actions that reload the lists or close with OK first call `PostPendingPeriod` and
 * then `PostCurrency`, and stop when either refuses.
 */
#include "editors/entry/dialogs/ui/SetCurrencyFrm.h"

#include "editors/entry/dialogs/ui/RateChart.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/update/ui/UpgradeFromMorvekFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kRateHelpPage = 1103;
// The update form's kind for the exchange-rate tables.
constexpr int kRateTablesUpdate = 1;
// The chart needs a spread of periods to say anything.
constexpr int kChartPeriods = 9;
// Start, end, buying, selling and basic rate.
constexpr int kPeriodColumns = 5;

// A date of zero or below stands for no date and gives an empty cell; others are zero-padded, so 5
// March 2024 reads 2024/03/05.
QString RateDateText(TDateTime date) {
  if (date <= 0) return {};
  const DateParts parts = DecodeDate(date);
  return QString::asprintf("%04d/%02d/%02d", parts.Year, parts.Month, parts.Day);
}

// A grid filter that hands keys to the form before the grid sees them.
class RateGridKeys : public QObject {
 public:
  // The callback answers true when it has taken the key. The parent given to QObject owns the
  // filter, so nobody deletes it by hand.
  RateGridKeys(QObject* parent, std::function<bool(QKeyEvent*)> key)
      : QObject(parent), key_(std::move(key)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // The type test comes first: it makes the cast valid and lets other events through to the
    // grid. A true result stops the event here.
    return event->type() == QEvent::KeyPress && key_(static_cast<QKeyEvent*>(event));
  }

 private:
  std::function<bool(QKeyEvent*)> key_;
};

}  // namespace

// Editing needs one of the two rights, read once here; `readOnly_` then holds for the life of the
// dialog. The lists are filled at the end, because filling reaches down to the chart button, the
// hint label and the chart panel, which must exist by then.
TSetCurrencyFrm::TSetCurrencyFrm(QWidget* parent)
    : QDialog(parent), readOnly_(!(Global.CanDBase || Global.Supervisor)) {
  setObjectName("SetCurrencyFrm");
  setWindowTitle(Caption("設定匯率資料庫"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  currencyDBGrid_ = new QTableWidget(0, 2, this);
  currencyDBGrid_->setObjectName("CurrencyDBGrid");
  currencyDBGrid_->setHorizontalHeaderLabels({Caption("代碼"), Caption("中 文 名 稱")});
  currencyDBGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  currencyDBGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  currencyDBGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  currencyDBGrid_->verticalHeader()->hide();
  currencyDBGrid_->horizontalHeader()->setStretchLastSection(true);
  // Qt delivers a key event already accepted, so `CurrencyGridKey` must call `ignore()` for each
  // key the grid should still get; a plain return swallows the key.
  currencyDBGrid_->installEventFilter(new RateGridKeys(this, [this](QKeyEvent* event) {
    CurrencyGridKey(event);
    return event->isAccepted();
  }));
  connect(currencyDBGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
    // The grid has already moved when this runs, while `shownRow_` still names the row being left.
    if (filling_ || row == shownRow_) return;
    if (!PostPendingPeriod() || !PostCurrency()) {
      // Going back to the old row raises the same signal again; `filling_` keeps that from posting
      // a second time.
      filling_ = true;
      currencyDBGrid_->setCurrentCell(shownRow_, 0);
      filling_ = false;
      return;
    }
    // Both posts above find their currency through `shownRow_`, so it may change only after they
    // succeed.
    shownRow_ = row;
    ShowCurrentCurrency();
  });
  connect(currencyDBGrid_, &QTableWidget::cellDoubleClicked, this, [this] { OKBtnClick(); });
  top->addWidget(currencyDBGrid_, 1);

  auto* right = new QVBoxLayout;
  detailPanel_ = new QWidget(this);
  detailPanel_->setObjectName("DetailPanel");
  auto* detail = new QVBoxLayout(detailPanel_);
  auto* fields = new QFormLayout;
  // The order here is relied on elsewhere: `ShowCurrentCurrency` and `PostCurrency` pair these
  // edits by index with their own lists of five, and index 0 must stay the currency code.
  const std::pair<const char*, const char*> names[] = {{"CurrencyEdit", "貨幣代碼："},
                                                       {"CodeEdit", "貨幣符號："},
                                                       {"ChnNameEdit", "中文名稱："},
                                                       {"EngNameEdit", "英文名稱："},
                                                       {"DecNameEdit", "小數敘述："}};
  for (const auto& [name, caption] : names) {
    auto* edit = new QLineEdit(detailPanel_);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly_);
    fields->addRow(Caption(caption), edit);
    fieldEdits_.push_back(edit);
  }
  fieldEdits_[0]->setMaxLength(3);
  detail->addLayout(fields);
  currencyPoolDBGrid_ = new QTableWidget(0, kPeriodColumns, detailPanel_);
  currencyPoolDBGrid_->setObjectName("CurrencyPoolDBGrid");
  currencyPoolDBGrid_->setHorizontalHeaderLabels({Caption("開始日期"), Caption("截止日期"),
                                                  Caption("買入匯率"), Caption("賣出匯率"),
                                                  Caption("基本匯率")});
  currencyPoolDBGrid_->verticalHeader()->hide();
  if (readOnly_) currencyPoolDBGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  currencyPoolDBGrid_->installEventFilter(new RateGridKeys(this, [this](QKeyEvent* event) {
    PeriodGridKey(event);
    return event->isAccepted();
  }));
  // This signal also comes when code sets an item, so each fill of this grid has to run under
  // `filling_`, or the half-filled rows would be posted.
  connect(currencyPoolDBGrid_, &QTableWidget::cellChanged, this, &TSetCurrencyFrm::PeriodCellChanged);
  // A new period is posted when its row is left: without both dates it
  // stays, and the user is told.
  connect(currencyPoolDBGrid_, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previousRow, int previousColumn) {
            // Only a row at index `periods_.size()` is checked: with 4 stored periods, rows 0 to 3
            // are posted cell by cell, and leaving row 4 posts the new one.
            if (filling_ || row == previousRow || previousRow != static_cast<int>(periods_.size())) return;
            if (PostPendingPeriod()) return;
            filling_ = true;
            // The previous column can be -1 when no cell was current, hence the lower bound of 0.
            currencyPoolDBGrid_->setCurrentCell(previousRow, std::max(previousColumn, 0));
            filling_ = false;
          });
  detail->addWidget(currencyPoolDBGrid_, 1);
  // A new database has the currencies but no rates: the user is told where
  // they come from.
  noRatesLabel_ =
      new QLabel(Caption("這個貨幣還沒有匯率資料：按 [線上更新] 從網站更新匯率，或按 [轉入] 匯入匯率檔。"),
                 detailPanel_);
  noRatesLabel_->setObjectName("NoRatesLabel");
  noRatesLabel_->setWordWrap(true);
  detail->addWidget(noRatesLabel_);
  right->addWidget(detailPanel_, 1);

  // The chart takes the place of the details while it is open.
  imagePanel_ = new QWidget(this);
  imagePanel_->setObjectName("ImagePanel");
  auto* imageLayout = new QVBoxLayout(imagePanel_);
  image_ = new QLabel(imagePanel_);
  image_->setObjectName("ChartImage");
  image_->setMinimumSize(320, 200);
  imageLayout->addWidget(image_, 1);
  QPushButton* closeChart = CaptionButton(imagePanel_, "CloseBBtn", "關閉");
  connect(closeChart, &QPushButton::clicked, this, [this] {
    imagePanel_->hide();
    detailPanel_->show();
  });
  imageLayout->addWidget(closeChart, 0, Qt::AlignRight);
  imagePanel_->hide();
  right->addWidget(imagePanel_, 1);
  top->addLayout(right, 2);
  layout->addLayout(top, 1);

  auto* buttons = new QHBoxLayout;
  QPushButton* import = CaptionButton(this, "ImportBtn", "轉 入");
  import->setEnabled(!readOnly_);
  connect(import, &QPushButton::clicked, this, &TSetCurrencyFrm::ImportBtnClick);
  QPushButton* update = CaptionButton(this, "FromMorvekSBtn", "線上更新");
  update->setToolTip(Caption("從網站更新匯率資料"));
  update->setEnabled(!readOnly_);
  connect(update, &QPushButton::clicked, this, &TSetCurrencyFrm::FromMorvekSBtnClick);
  showGraphicSBtn_ = CaptionButton(this, "ShowGraphicSBtn", "顯示統計圖");
  connect(showGraphicSBtn_, &QPushButton::clicked, this, &TSetCurrencyFrm::ShowGraphicSBtnClick);
  retentionCBox_ = new QCheckBox(Caption("保留    旬"), this);
  retentionCBox_->setObjectName("RetentionCBox");
  retentionCBox_->setChecked(Global.RetentionCheck);
  // Zero is shown as an empty field, and `StoreRetention` turns an empty field back into 0.
  retentionEdit_ =
      new QLineEdit(Global.RetentionDays > 0 ? QString::number(Global.RetentionDays) : QString(), this);
  retentionEdit_->setObjectName("RetentionEdit");
  retentionEdit_->setToolTip(Caption("更新時只保留幾旬資料"));
  retentionEdit_->setMaximumWidth(48);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{import, update, showGraphicSBtn_, retentionCBox_, retentionEdit_})
    buttons->addWidget(widget);
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定(&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  connect(ok, &QPushButton::clicked, this, &TSetCurrencyFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &TSetCurrencyFrm::CancelBtnClick);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(720, 460);
  PrepareForm(this);

  // The first import starts in the database folder; later ones start where the last file was
  // chosen, for as long as this dialog lives.
  importFolder_ = Global.DatabasePath;
  FillCurrencies(DataFileCurrency());
  PreviewFormKeys(this, [this](QKeyEvent* key) { return FormKey(key); });
}

// Reloads the currencies and shows the given one, or the first when it isn't in the list, or none
// when the list is empty. The fields and periods are loaded afresh too, so text not yet posted is
// lost; callers that want it kept post first.
void TSetCurrencyFrm::FillCurrencies(const std::string& current) {
  currencies_ = ReadCurrencyRows();
  filling_ = true;
  currencyDBGrid_->setRowCount(static_cast<int>(currencies_.size()));
  int at = currencies_.empty() ? -1 : 0;
  for (std::size_t row = 0; row < currencies_.size(); ++row) {
    currencyDBGrid_->setItem(static_cast<int>(row), 0,
                             new QTableWidgetItem(QtFromBig5(currencies_[row].Currency)));
    currencyDBGrid_->setItem(static_cast<int>(row), 1,
                             new QTableWidgetItem(QtFromBig5(currencies_[row].ChnName)));
    if (currencies_[row].Currency == current) at = static_cast<int>(row);
  }
  currencyDBGrid_->setCurrentCell(at, 0);
  filling_ = false;
  // The row handler was muted during the fill, so the shown row is set and drawn by hand.
  shownRow_ = at;
  ShowCurrentCurrency();
}

// Empty both when no row is shown and when the row is a new currency whose code hasn't been posted
// yet.
std::string TSetCurrencyFrm::CurrentCurrency() const {
  return shownRow_ >= 0 && shownRow_ < static_cast<int>(currencies_.size())
             ? currencies_[static_cast<std::size_t>(shownRow_)].Currency
             : std::string();
}

// Moving the grid runs the row handler, which may refuse to leave the old row and go back. The
// code is therefore compared again after the move, and true means the currency is really shown.
bool TSetCurrencyFrm::SelectCurrency(const std::string& code) {
  for (std::size_t row = 0; row < currencies_.size(); ++row)
    if (currencies_[row].Currency == code) {
      currencyDBGrid_->setCurrentCell(static_cast<int>(row), 0);
      return CurrentCurrency() == code;
    }
  return false;
}

// Without a valid row the default `CurrencyRow` blanks the fields, and `FillPeriods` then empties
// the period grid.
void TSetCurrencyFrm::ShowCurrentCurrency() {
  CurrencyRow shown;
  if (shownRow_ >= 0 && shownRow_ < static_cast<int>(currencies_.size()))
    shown = currencies_[static_cast<std::size_t>(shownRow_)];
  const std::string values[] = {shown.Currency, shown.Code, shown.ChnName, shown.EngName, shown.DecName};
  for (std::size_t i = 0; i < fieldEdits_.size(); ++i) fieldEdits_[i]->setText(QtFromBig5(values[i]));
  FillPeriods();
}

void TSetCurrencyFrm::FillPeriods() {
  // Cleared before the read, so that a failed read leaves an empty grid and not the rates of the
  // currency shown before.
  periods_.clear();
  try {
    if (!CurrentCurrency().empty()) periods_ = ReadCurrencyPeriods(CurrentCurrency());
  } catch (const DbError& error) {
    ShowDBEngineError("TSetCurrencyFrm", error);
  }
  filling_ = true;
  // The row count is cut to the stored periods, which also drops a new row still being typed.
  currencyPoolDBGrid_->setRowCount(static_cast<int>(periods_.size()));
  for (std::size_t row = 0; row < periods_.size(); ++row) {
    const RatePeriod& period = periods_[row];
    const QString texts[] = {RateDateText(period.SDate), RateDateText(period.EDate),
                             QString::fromStdString(GeneralFloatText(period.BuyingRate)),
                             QString::fromStdString(GeneralFloatText(period.SellingRate)),
                             QString::fromStdString(GeneralFloatText(period.BasicRate))};
    for (int column = 0; column < kPeriodColumns; ++column)
      currencyPoolDBGrid_->setItem(static_cast<int>(row), column, new QTableWidgetItem(texts[column]));
  }
  // The newest period is the one looked at.
  if (!periods_.empty()) currencyPoolDBGrid_->setCurrentCell(static_cast<int>(periods_.size()) - 1, 0);
  filling_ = false;
  // The test is strict: 9 periods leave the button off, 10 turn it on.
  showGraphicSBtn_->setEnabled(static_cast<int>(periods_.size()) > kChartPeriods);
  // A new currency without a code gets no hint, since it can't have rates yet.
  noRatesLabel_->setVisible(periods_.empty() && !CurrentCurrency().empty());
  if (imagePanel_->isVisible()) DrawChart();
}

// True means the row may be left: the edits were written, nothing had changed, or there was
// nothing to post. On false the fields keep what was typed.
bool TSetCurrencyFrm::PostCurrency() {
  if (readOnly_ || shownRow_ < 0 || shownRow_ >= static_cast<int>(currencies_.size())) return true;
  CurrencyRow& stored = currencies_[static_cast<std::size_t>(shownRow_)];
  CurrencyRow edited;
  std::string* targets[] = {&edited.Currency, &edited.Code, &edited.ChnName, &edited.EngName,
                            &edited.DecName};
  for (std::size_t i = 0; i < fieldEdits_.size(); ++i) *targets[i] = Big5FromQt(fieldEdits_[i]->text());
  // Just the code is trimmed; the other fields are compared and stored with their spaces.
  edited.Currency = Trim(edited.Currency);
  if (edited.Currency == stored.Currency && edited.Code == stored.Code && edited.ChnName == stored.ChnName &&
      edited.EngName == stored.EngName && edited.DecName == stored.DecName)
    return true;
  try {
    // The old code goes along with the edited row, so a changed code can still be matched to its
    // stored row; for a row added with Insert the old code is empty.
    if (!PostCurrencyRow(stored.Currency, edited)) return false;
  } catch (const DbError& error) {
    ShowDBEngineError("TSetCurrencyFrm.PostCurrency", error);
    return false;
  }
  // The copy in memory follows after the table has taken the row. After a refusal it still holds
  // the old values, so the next attempt sees the edit as a change again.
  stored = edited;
  currencyDBGrid_->item(shownRow_, 0)->setText(QtFromBig5(edited.Currency));
  currencyDBGrid_->item(shownRow_, 1)->setText(QtFromBig5(edited.ChnName));
  return true;
}

// Posts one row of the period grid. The grid's signal calls it with the edited column;
// `PostPendingPeriod` calls it with column -1, meaning that a new row is being left.
void TSetCurrencyFrm::PeriodCellChanged(int row, int column) {
  if (filling_ || readOnly_ || row < 0 || CurrentCurrency().empty()) return;
  const bool added = row >= static_cast<int>(periods_.size());
  // An existing row starts from its stored values, so a cell whose text can't be read keeps the
  // old date or rate.
  RatePeriod period = added ? RatePeriod{} : periods_[static_cast<std::size_t>(row)];
  period.Currency = CurrentCurrency();
  // The start date before the edit identifies the stored period, even when that date is what was
  // changed; 0 marks a new one.
  const TDateTime original = added ? 0 : period.SDate;
  const auto text = [&](int c) {
    QTableWidgetItem* item = currencyPoolDBGrid_->item(row, c);
    return item ? Trim(Big5FromQt(item->text())) : std::string();
  };
  TDateTime date = 0;
  // A date is taken only when it reads as one, ROC or Gregorian.
  if (!text(0).empty() && ParseDateText(text(0), date)) period.SDate = date;
  if (!text(1).empty() && ParseDateText(text(1), date)) period.EDate = date;
  double rate = 0;
  if (TryTextToFloat(text(2), rate)) period.BuyingRate = rate;
  if (TryTextToFloat(text(3), rate)) period.SellingRate = rate;
  if (TryTextToFloat(text(4), rate)) period.BasicRate = rate;
  // A new row is posted once both its dates are given, or when it is left.
  if (added && (period.SDate <= 0 || period.EDate <= 0) && column >= 0) return;
  // Stays false after a database error too, so an error is handled below like a refusal.
  bool posted = false;
  try {
    posted = PostRatePeriod(original, period);
  } catch (const DbError& error) {
    ShowDBEngineError("TSetCurrencyFrm.PostRatePeriod", error);
  }
  // Appending keeps the index in step: the new row stood at `periods_.size()`, which is the place
  // it takes now.
  if (posted && added) periods_.push_back(period);
  if (posted && !added) periods_[static_cast<std::size_t>(row)] = period;
  // A new row refused as it is left stays as typed, to be completed.
  if (!posted && added && column < 0) return;
  // Reading the table again puts a refused edit back to its stored values and shows accepted dates
  // in the grid's own format. It is skipped for a new row posted on being left, because the refill
  // would move the current cell while the user is going elsewhere.
  if (!posted || column >= 0) {
    const int keep = row;
    FillPeriods();
    // A new row refused while being typed is gone after the refill: with 4 periods it was row 4,
    // the grid now has rows 0 to 3, and the cursor stays on the last of them.
    if (keep < currencyPoolDBGrid_->rowCount())
      currencyPoolDBGrid_->setCurrentCell(keep, std::max(column, 0));
  }
}

// Settles a new period before its currency or the dialog is left; true when nothing is left
// waiting.
bool TSetCurrencyFrm::PostPendingPeriod() {
  const int pending = static_cast<int>(periods_.size());
  if (readOnly_ || currencyPoolDBGrid_->rowCount() <= pending) return true;
  bool typed = false;
  // Cells holding nothing but spaces count as untouched.
  for (int column = 0; column < kPeriodColumns; ++column)
    if (QTableWidgetItem* item = currencyPoolDBGrid_->item(pending, column);
        item && !item->text().trimmed().isEmpty())
      typed = true;
  if (!typed) {
    // A row added and left untouched is dropped.
    filling_ = true;
    // Removing the row can move the current cell, which would otherwise bring the row handler in
    // here again.
    currencyPoolDBGrid_->removeRow(pending);
    filling_ = false;
    return true;
  }
  PeriodCellChanged(pending, -1);
  // Success shows in the counts: with 4 periods and 5 grid rows, a posted row makes both 5, while
  // a refused one leaves 5 against 4.
  return currencyPoolDBGrid_->rowCount() <= static_cast<int>(periods_.size());
}

// Plain letters search for a currency code, Ctrl+Delete deletes the shown currency and Insert adds
// one; other keys go on to the grid.
void TSetCurrencyFrm::CurrencyGridKey(QKeyEvent* event) {
  const int key = event->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z && event->modifiers() == Qt::NoModifier) {
    const char letter = static_cast<char>('A' + (key - Qt::Key_A));
    // A fourth letter starts a new search.
    searchText_ = searchText_.size() >= 3 ? std::string(1, letter) : searchText_ + letter;
    // While the shown code still begins with the letters typed, the row stays: on USD, typing U
    // and then S moves nothing.
    if (CurrentCurrency().rfind(searchText_, 0) != 0) {
      PostCurrency();
      if (SelectCurrency(searchText_)) {
        searchText_.clear();
      } else {
        bool found = false;
        // The whole search text is tried first, then the last letter alone. With AUD, JPY and USD
        // listed, A finds AUD; J then makes AJ, which fits none, so J alone finds JPY and the
        // search goes on from J. The loop works on copies, so `searchText_` may be assigned inside
        // it.
        for (const std::string& prefix : {searchText_, std::string(1, letter)}) {
          for (std::size_t row = 0; row < currencies_.size() && !found; ++row)
            if (currencies_[row].Currency.rfind(prefix, 0) == 0) {
              currencyDBGrid_->setCurrentCell(static_cast<int>(row), 0);
              searchText_ = prefix;
              found = true;
            }
          if (found) break;
        }
        if (!found) searchText_.clear();
      }
    }
    // Taken even when nothing was found, so the grid's own keyboard search doesn't also move the
    // row.
    event->accept();
    return;
  }
  // A key other than a plain letter ends the search, so the next letter begins afresh.
  searchText_.clear();
  if (key == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && !readOnly_ &&
      !CurrentCurrency().empty()) {
    try {
      // When the deletion is refused, the list and the shown row stay as they are.
      if (DeleteCurrencyRow(CurrentCurrency())) FillCurrencies({});
    } catch (const DbError& error) {
      ShowDBEngineError("TSetCurrencyFrm.DeleteCurrencyRow", error);
    }
    event->accept();
    return;
  }
  if (key == Qt::Key_Insert && !readOnly_) {
    // A new currency is typed into the fields and posted when left.
    if (!PostCurrency()) return;
    // The blank entry keeps `currencies_` in step with the new grid row, and is what
    // `PostCurrency` later compares the typed fields with.
    currencies_.push_back(CurrencyRow{});
    filling_ = true;
    const int row = currencyDBGrid_->rowCount();
    currencyDBGrid_->insertRow(row);
    // Both items must exist, since `PostCurrency` sets their text without a null check.
    currencyDBGrid_->setItem(row, 0, new QTableWidgetItem);
    currencyDBGrid_->setItem(row, 1, new QTableWidgetItem);
    currencyDBGrid_->setCurrentCell(row, 0);
    filling_ = false;
    shownRow_ = row;
    ShowCurrentCurrency();
    fieldEdits_[0]->setFocus();
    event->accept();
    return;
  }
  event->ignore();
}

void TSetCurrencyFrm::PeriodGridKey(QKeyEvent* event) {
  const int row = currencyPoolDBGrid_->currentRow();
  // Deletes stored periods only; a new row not yet posted lies past the end of `periods_`.
  if (!readOnly_ && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && row >= 0 &&
      row < static_cast<int>(periods_.size())) {
    try {
      // A period is identified by its currency and start date.
      if (DeleteRatePeriod(CurrentCurrency(), periods_[static_cast<std::size_t>(row)].SDate)) FillPeriods();
    } catch (const DbError& error) {
      ShowDBEngineError("TSetCurrencyFrm.DeleteRatePeriod", error);
    }
    event->accept();
    return;
  }
  // A period needs a currency with a code, because `PeriodCellChanged` posts nothing without one.
  // The row isn't added to `periods_` here; that happens once it is posted.
  if (!readOnly_ && event->key() == Qt::Key_Insert && !CurrentCurrency().empty()) {
    filling_ = true;
    const int added = currencyPoolDBGrid_->rowCount();
    currencyPoolDBGrid_->insertRow(added);
    for (int column = 0; column < kPeriodColumns; ++column)
      currencyPoolDBGrid_->setItem(added, column, new QTableWidgetItem);
    currencyPoolDBGrid_->setCurrentCell(added, 0);
    filling_ = false;
    event->accept();
    return;
  }
  event->ignore();
}

bool TSetCurrencyFrm::FormKey(QKeyEvent* event) {
  if (event->modifiers() == Qt::AltModifier) {
    switch (event->key()) {
      case Qt::Key_Left: currencyDBGrid_->setFocus(); return true;
      case Qt::Key_Up:
      case Qt::Key_Right: fieldEdits_[0]->setFocus(); return true;
      case Qt::Key_Down: currencyPoolDBGrid_->setFocus(); return true;
      case Qt::Key_O: OKBtnClick(); return true;
      case Qt::Key_X: CancelBtnClick(); return true;
      default: break;
    }
  }
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(kRateHelpPage);
    return true;
  }
  return false;
}

// The chart is a picture drawn to the label's size, so a resize needs a new one.
void TSetCurrencyFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (imagePanel_->isVisible()) DrawChart();
}

// Text that is no number and negative numbers both become 0: "-3" is stored as 0, "12" as 12. The
// running settings and the settings file are written together.
void TSetCurrencyFrm::StoreRetention() {
  Global.RetentionCheck = retentionCBox_->isChecked();
  Global.RetentionDays = std::max(0, TextToIntDef(Big5FromQt(retentionEdit_->text()), 0));
  WriteSystemINIBool("System", "RetentionCheck", Global.RetentionCheck);
  WriteSystemINIInt("System", "RetentionDays", Global.RetentionDays);
}

// Rows posted earlier stay in the tables; Cancel takes nothing back. A refused period keeps the
// dialog open, while the result of posting the currency's fields doesn't hold up closing. The
// retention settings aren't stored.
void TSetCurrencyFrm::CancelBtnClick() {
  if (!PostPendingPeriod()) return;
  PostCurrency();
  reject();
}

void TSetCurrencyFrm::OKBtnClick() {
  if (!PostPendingPeriod() || !PostCurrency()) return;
  const std::string currency = CurrentCurrency();
  // A file held read-only is looked at, not changed: the tables can still
  // be browsed and kept, but nothing is picked into it.
  if (SlotHeldReadOnly(Global.CurrentSlot)) {
    StoreRetention();
    reject();
    return;
  }
  // With no currency shown nothing is picked, and the dialog still closes with OK.
  if (!currency.empty()) {
    try {
      PickCurrencyForDataFile(currency);
    } catch (const DbError& error) {
      ShowDBEngineError("TSetCurrencyFrm.OKBtnClick", error);
      // An error while picking keeps the dialog open, with the retention settings not yet stored.
      return;
    }
  }
  StoreRetention();
  accept();
}

void TSetCurrencyFrm::ImportBtnClick() {
  // Posted first, because the refill after the import overwrites the fields and the period grid.
  if (readOnly_ || !PostPendingPeriod() || !PostCurrency()) return;
  OpenDialogRequest request;
  request.Title = "轉入匯率檔"_b5;
  request.Filter =
      "GC331 匯率文字檔 [*.TXT]|*.TXT|GC331 匯率 html 檔 [*.html]|*.html|GC331 複製貼上檔 [*.*]|*.*"_b5;
  request.InitialFolder = importFolder_;
  request.FileMustExist = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // An empty path means that no file was chosen.
  if (answer.Path.empty()) return;
  importFolder_ = FolderOfPath(answer.Path);
  // The filters count from 1 in the order listed above: 2 is the html file, 3 the pasted text, and
  // anything else is read as the plain text file.
  const RateFileKind kind = answer.FilterIndex == 2   ? RateFileKind::Html
                            : answer.FilterIndex == 3 ? RateFileKind::Pasted
                                                      : RateFileKind::Text;
  ImportRateFile(answer.Path, kind);
  // Reloads from the tables whatever the import did, then goes to the first currency.
  FillCurrencies(currencies_.empty() ? std::string() : currencies_.front().Currency);
  currencyDBGrid_->setCurrentCell(currencyDBGrid_->rowCount() > 0 ? 0 : -1, 0);
}

void TSetCurrencyFrm::FromMorvekSBtnClick() {
  // Stored before the update form opens, so that the number of periods to keep is already in force
  // for the update.
  StoreRetention();
  if (!PostPendingPeriod() || !PostCurrency()) return;
  {
    TUpgradeFromMorvekFrm form(this);
    form.UpdateType = kRateTablesUpdate;
    form.exec();
  }
  // Runs however the update form was closed, since the tables may have changed in either case.
  FillCurrencies(DataFileCurrency());
}

// The two panels share one column, so the details are hidden before the chart is shown; the close
// button swaps them back.
void TSetCurrencyFrm::ShowGraphicSBtnClick() {
  detailPanel_->hide();
  imagePanel_->show();
  DrawChart();
}

void TSetCurrencyFrm::DrawChart() {
  std::string title;
  if (shownRow_ >= 0 && shownRow_ < static_cast<int>(currencies_.size()))
    title = currencies_[static_cast<std::size_t>(shownRow_)].ChnName;
  // Each side is raised to its minimum on its own: a label of 300 by 500 gives a chart of 320 by
  // 500. This covers a label that hasn't been laid out yet.
  image_->setPixmap(QPixmap::fromImage(DrawRateChart(title + "對臺幣的匯率"_b5, CurrentCurrency(), periods_,
                                                     image_->size().expandedTo({320, 200}))));
}

// The dialog is built inside the try, because its constructor already reads the tables. False
// therefore means either Cancel or a database error that was shown to the user.
bool RunSetCurrencyForm(QWidget* parent) {
  try {
    TSetCurrencyFrm form(parent);
    return form.exec() == QDialog::Accepted;
  } catch (const DbError& error) {
    ShowDBEngineError("TSetCurrencyFrm", error);
    return false;
  }
}

}  // namespace vyr
