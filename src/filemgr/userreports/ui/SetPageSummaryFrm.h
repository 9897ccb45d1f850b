// TSetPageSummaryFrm ("設定加總區參數"): whether a user report prints its
// summary band, the row count with its title, the column sums (added from
// the report's numeric columns, edited, deleted, made alike), and the band's
// frame and height.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ui/BandEditorControls.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vyr {

class TSetPageSummaryFrm : public QDialog {
 public:
  // numericFields: the columns that can be summed, each its name, a blank
  // and its caption (a user column may be its name alone).
  TSetPageSummaryFrm(const std::string& settings, const std::vector<std::string>& numericFields,
                     QWidget* parent = nullptr);

  // After OK: the settings text with section Summary written in full.
  std::string SettingsText;
  std::vector<SumItem> Sums;

  // Asks which properties the sums share; replaceable by tests.
  std::function<bool(const std::string& format, SumCopyChoice& choice)> ChooseSameProperties;

  void SumLBoxClick();
  void AddBtnClick();
  void DoAddBtnClick();
  void CancelAddBtnClick();
  void EditBtnClick();
  void DeleteBtnClick();
  void ToSameBtnClick();
  void OkBtnClick();

  QCheckBox* SummaryPrintCBox = nullptr;
  QCheckBox* CountPrintCBox = nullptr;
  BandItemLabel* CountFormatLabel = nullptr;
  BandItemLabel* CountTitleLabel = nullptr;
  QListWidget* SumLBox = nullptr;
  BandItemLabel* SumFormatLabel = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* EditBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* ToSameBtn = nullptr;
  QWidget* SelectPanel = nullptr;
  QListWidget* FNameLBox = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  BandFrameControls SummaryFrame;

 private:
  void SelectSum(int index);
  int Selected() const;

  SummaryItems items_;
};

// Opens the editor; true after OK with the text replaced.
bool EditPageSummary(QWidget* parent, std::string& settings, const std::vector<std::string>& numericFields);

}  // namespace vyr
