// "以 HS2002 稅則選擇 HS2007 稅則": the new tariff code of an old one that
// maps to several, with the descriptions of both.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "editors/body/BodyToolHooks.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace vyr {

class THS2002To2007MapFrm : public QDialog {
  Q_OBJECT

 public:
  explicit THS2002To2007MapFrm(QWidget* parent = nullptr);

  void SetValues(const HsMapDialog& values);
  // The candidate chosen: empty without one.
  std::string ChosenCode() const;

 private:
  void ShowCandidate();

  QLabel* hs2002Label_;
  QPlainTextEdit* hs2002Memo_;
  QTableWidget* grid_;
  QPlainTextEdit* hs2007Memo_;
  std::vector<std::string> codes_;
};

int RunHS2002To2007MapForm(HsMapDialog& dialog);

}  // namespace vyr
