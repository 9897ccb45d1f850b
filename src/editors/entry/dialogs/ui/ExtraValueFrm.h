// TExtraValueFrm ("報單應加減費用及明細"): the fee lines of the declaration as
// rows of a grid; saving writes them and their totals into the header and
// recomputes the declaration value.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "editors/entry/dialogs/FeeLines.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vyr {

class GridRowNavigator;

class TExtraValueFrm : public QDialog {
  Q_OBJECT

 public:
  // The entry's lines and the number mode of the two totals; returnShown
  // shows "儲存並回原項次", which saves and closes with Yes (6).
  TExtraValueFrm(const std::vector<std::string>& lines, int decimalsMode, bool returnShown,
                 QWidget* parent = nullptr);

  // The saved lines, after OK or Yes.
  const std::vector<std::string>& EntryLines() const { return entryLines_; }
  // Saves and closes with result.
  void SaveAndClose(int result);
  void AddRowClick();
  void DeleteRowClick();

 private:
  std::vector<FeeRow> GridRows() const;
  void ShowRecordLabel();

  int decimalsMode_;
  std::vector<std::string> entryLines_;
  QTableWidget* extraValueDBGrid_;
  QLabel* recordLabel_;
  GridRowNavigator* navigator_ = nullptr;
};

// The dialog over lines as the header command and the value dialogs open
// it; the modal result (1 OK, 6 Yes, 2 Cancel), lines replaced on a save.
int RunExtraValueForm(std::vector<std::string>& lines, int decimalsMode, bool returnShown);

}  // namespace vyr
