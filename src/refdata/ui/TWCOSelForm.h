// "選擇要列印的國內廠商": the domestic firms to print and the printout, the
// firms of the last search chosen at a click; and the base it shares with
// the foreign firms' selection.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "refdata/render/TWCOReports.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace vyr {

class DataSet;

class TFirmSelectForm : public QDialog {
  Q_OBJECT

 public:
  // The codes to choose from, in table order.
  void SetCodes(const std::vector<std::string>& codes);
  // The chosen codes in list order; every code when none is chosen.
  std::vector<std::string> ChosenCodes() const;

  void SelAllBitBtnClick();
  // Adds the codes of the last search to the choice.
  void BySearchBitBtnClick();
  void CancelBitBtnClick() { reject(); }
  // How many columns the code list shows.
  int ListColumns() const { return listColumns_; }

  QListWidget* CodeLBox = nullptr;
  QRadioButton* SimpleRBtn = nullptr;
  QRadioButton* DetailRBtn = nullptr;
  QPushButton* OKBitBtn = nullptr;
  QPushButton* CancelBitBtn = nullptr;
  QPushButton* SelAllBitBtn = nullptr;
  QPushButton* BySearchBitBtn = nullptr;

 protected:
  // columns: the code list's fixed column count; 0: one column for every
  // 106 pixels of the dialog's width, at least 2.
  TFirmSelectForm(QWidget* parent, const char* name, const char* listName, const char* caption, int columns);
  void resizeEvent(QResizeEvent* event) override;
  // The layout of the printout choices.
  QVBoxLayout* Choices() const { return choices_; }
  // Shows the listing over the firms in a modal preview.
  void PreviewListing(FirmListing listing, DataSet& firms);

 private:
  QVBoxLayout* choices_ = nullptr;
  int fixedColumns_ = 0;
  int listColumns_ = 0;
};

class Table;

class TSelTWCOForm : public TFirmSelectForm {
  Q_OBJECT

 public:
  explicit TSelTWCOForm(QWidget* parent = nullptr);
  ~TSelTWCOForm() override;

  // The power-of-attorney date filter of the summary; 0: none.
  double AppointStartFilter = 0;
  double AppointEndFilter = 0;

  // Opens TWCO (the rows of the current VAN id for anyone but a supervisor)
  // and lists its codes.
  void FormShow();
  // Runs the chosen printout; result 1.
  void OKBitBtnClick();

  QRadioButton* AppointRBtn = nullptr;
  QRadioButton* AppointNameRBtn = nullptr;
  QRadioButton* TraceRBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Table> table_;
  bool shown_ = false;
};

}  // namespace vyr
