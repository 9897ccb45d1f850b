// "製作 Break Down": the user picks one of the ways of making breakdown
// tables from the open data file's packing list, with its options; OK makes
// them, stores them in the header and shows them.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "editors/body/ItemCommandDialogs.h"
#include "editors/bodytools/BreakDownWays.h"

class QCheckBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vyr {

class TBreakDownFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TBreakDownFrm(QWidget* parent = nullptr);

  // The way and options the controls show.
  BreakDownOptions ChosenOptions() const;
  void OKBtnClick();

  // Shows the result lines; the memo viewer unless replaced.
  std::function<void(const std::string& title, const std::vector<std::string>& lines)> ShowResult;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AllModeRBtnClick();
  QRadioButton* RadioOf(BreakDownWay way) const;

  std::vector<std::pair<BreakDownWay, QRadioButton*>> ways_;
  QWidget* AskPanel;
  QWidget* WorkPanel;  // shown in place of the choice while the tables are made
  QProgressBar* MainPBar;
  QCheckBox* MixCBox;
  QCheckBox* SpliteByPOCBox;
  QCheckBox* ColorOnlyCBox;
  QCheckBox* InputColorCBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  // The editors of the size orders and of the PO/style words.
  QPushButton* EditSizeOrderBtn;
  QPushButton* EditSizeOrder4Btn;
  QPushButton* EditPOStyleSBtn;
  QPushButton* EditPOSBtn;
};

// The line-item editor's and the main window's breakdown command.
int RunBreakDownForm(BreakDownDialog& dialog);

}  // namespace vyr
