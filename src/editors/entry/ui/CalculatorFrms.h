// The calculator panel (TSCalculator), the calculator window
// (TSCalculatorFrm, "線上計算機") that can hand the shown value back, and the
// amount-in-words helper (TSayTotalFrm, "Say Total 小幫手") built around it.
#pragma once

#include <QDialog>
#include <QFrame>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "editors/entry/DeskCalculator.h"
#include "editors/entry/ui/SCalendar.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vyr {

// The looks of the calculator as its form settings keep them (colours as
// blue-green-red numbers): the display, the memory display, the keys with a
// font for each group of keys, and the panel.
struct CalculatorLook {
  std::int32_t LCDColor = 14745328;
  CalendarFont LCDFont{"MS Sans Serif", 14, false, 0, false};
  std::int32_t MemoryColor = 7993331;
  CalendarFont MemoryFont{"MS Sans Serif", 10, false, 0, false};
  std::int32_t ButtonColor = 13487296;
  CalendarFont Clear{"Times New Roman", 12, false, 0x0000FF, true};
  CalendarFont Memory{"Times New Roman", 12, false, 0xFF0000, false};
  CalendarFont Numeral{"MS Sans Serif", 14, false, 0, false};
  CalendarFont Operator1{"Times New Roman", 14, false, 0xFF00FF, false};
  CalendarFont Operator2{"Times New Roman", 14, false, 0x808000, false};
  CalendarFont Operator3{"Times New Roman", 12, false, 0x000080, false};
  std::int32_t PanelColor = 11969575;
};

class TSCalculator : public QFrame {
  Q_OBJECT

 public:
  explicit TSCalculator(QWidget* parent = nullptr);

  DeskCalculator& Calculator() { return calculator_; }
  // Sets a factor key: 0 is refused with "數值不可為 0 !".
  void SetAValue(double value, const std::string& caption);
  void SetBValue(double value, const std::string& caption);
  double Value() const { return calculator_.Value(); }
  // Presses the key of that number and shows the result.
  void Press(int key);
  QPushButton* KeyButton(int key) const;
  // The LCD, Memory and Buttons properties and the panel colour.
  const CalculatorLook& Look() const { return look_; }
  void SetLook(const CalculatorLook& look);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();

  DeskCalculator calculator_;
  CalculatorLook look_;
  QLabel* lcd_;
  QLabel* memory_;
  std::map<int, QPushButton*> keys_;
};

class TSCalculatorFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSCalculatorFrm(QWidget* parent = nullptr);

  bool ReturnEnabled = false;  // set by the caller: 傳 回 is offered
  double Result = 0;           // after OK
  TSCalculator* SCalculator;

  void OkBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Enter, Alt+O, Esc, Alt+X and F1 of the form; true when taken.
  bool FormKey(QKeyEvent* event);

  QWidget* okPanel_;
};

class TSayTotalFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSayTotalFrm(QWidget* parent = nullptr);
  ~TSayTotalFrm() override;

  std::string Result;  // the text of the result field after OK
  TSCalculator* SCalculator;

  // The text buttons: currency words with or without "SAY TOTAL" (99), the
  // other unit's words (98), and the Chinese capital forms 1 to 4.
  void SayCurrency(bool withPrefix);
  void SayOther(bool withPrefix);
  void SayChinese(int form);
  void OKBtnClick();
  // The currency row chosen in the grid ("" without rows).
  std::string ChosenCurrency() const;
  QLineEdit* ResultEdit() const { return resultEdit_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTableWidget* currencyGrid_;
  QLineEdit* resultEdit_;
};

// Installs the calculator and the amount-in-words helper as the header
// editor's tools.
void InstallCalculatorTools();

}  // namespace vyr
