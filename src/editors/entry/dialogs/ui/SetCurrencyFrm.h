// TSetCurrencyFrm ("設定匯率資料庫"): the currencies and their ten-day rate
// periods, customs rate files read in, the online rate update, a chart of
// a currency's rates, and the currency picked for the open data file.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "editors/entry/dialogs/RateTables.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vyr {

class TSetCurrencyFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetCurrencyFrm(QWidget* parent = nullptr);

  // Writes the chosen currency and its rate into the open data file and
  // closes with OK; over a read-only data file it closes with Cancel.
  void OKBtnClick();
  // Posts what is pending, then closes with Cancel.
  void CancelBtnClick();
  void ImportBtnClick();
  void FromMorvekSBtnClick();
  void ShowGraphicSBtnClick();
  // The currency row shown; false when there is none.
  bool SelectCurrency(const std::string& code);
  std::string CurrentCurrency() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The form's keys, seen before its grids' and fields': Alt with an arrow
  // moves between the lists and the fields, Alt+O selects, Alt+X cancels,
  // F1 opens the help page. True when taken.
  bool FormKey(QKeyEvent* event);
  void FillCurrencies(const std::string& current);
  void ShowCurrentCurrency();
  void FillPeriods();
  // The edits of the currency's fields posted; false when refused.
  bool PostCurrency();
  // Posts a new period row being typed (an untouched one is dropped); false
  // when refused (a date missing), the row kept as typed.
  bool PostPendingPeriod();
  void PeriodCellChanged(int row, int column);
  void CurrencyGridKey(QKeyEvent* event);
  void PeriodGridKey(QKeyEvent* event);
  void StoreRetention();
  void DrawChart();

  bool readOnly_;
  bool filling_ = false;
  std::vector<CurrencyRow> currencies_;
  std::vector<RatePeriod> periods_;
  int shownRow_ = -1;
  std::string searchText_;
  QTableWidget* currencyDBGrid_;
  QTableWidget* currencyPoolDBGrid_;
  std::vector<QLineEdit*> fieldEdits_;
  QWidget* detailPanel_;
  QWidget* imagePanel_;
  QLabel* image_;
  QLabel* noRatesLabel_ = nullptr;
  QPushButton* showGraphicSBtn_;
  QCheckBox* retentionCBox_;
  QLineEdit* retentionEdit_;
  std::string importFolder_;
};

// Opens the dialog on the open data file; true after OK.
bool RunSetCurrencyForm(QWidget* parent);

}  // namespace vyr
