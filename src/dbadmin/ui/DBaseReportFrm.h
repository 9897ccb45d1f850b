// The hub's table printout: TDBasePrintSelFontFrm (選擇資料庫列印的字型)
// chooses font, paper and orientation; the list is laid out on the report
// and shown in the report preview, from which it is printed or exported.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "dbadmin/TablePrintout.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vyr {

class DataSet;

class TDBasePrintSelFontFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBasePrintSelFontFrm(QWidget* parent = nullptr);

  // The choice after OK.
  PrintoutChoice Choice() const;
  void SetFontSBtnClick();

  QLabel* FontLabel = nullptr;
  QToolButton* SetFontSBtn = nullptr;
  QRadioButton* PaperA4 = nullptr;
  QRadioButton* PaperA3 = nullptr;
  QRadioButton* PaperB4 = nullptr;
  QRadioButton* Portrait = nullptr;
  QRadioButton* Landscape = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

 private:
  void ShowFont();
  PrintoutChoice choice_;
};

// The printout of the rows the hub shows: measured on those rows, printed
// from the table with the same filter (a user who sees only his VAN
// account's rows prints only those). Nothing happens when the font choice
// is cancelled.
void PrintHubTable(QWidget* parent, DataSet& shown, const std::vector<bool>& chosen,
                   const std::string& databaseName, const std::string& tableName);

}  // namespace vyr
