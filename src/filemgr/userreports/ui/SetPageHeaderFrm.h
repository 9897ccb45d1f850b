// TSetPageHeaderFrm ("設定表頭區參數"): the start date, end date, preparer and
// page count of a user report's page header with their titles, and the
// header band's frame and height (columns of the report row the caller
// hands in and stores back).
#pragma once

#include <QDialog>

#include <string>

#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ui/BandEditorControls.h"

class QCheckBox;

namespace vyr {

class TSetPageHeaderFrm : public QDialog {
 public:
  TSetPageHeaderFrm(const std::string& settings, const BandFrameSettings& frame, QWidget* parent = nullptr);

  // After OK: the settings text with section PageHeader written in full, and
  // the frame (a pen width or height that is no number as 1).
  std::string SettingsText;
  BandFrameSettings Frame;

  void OkBtnClick();

  QCheckBox* StartDatePrintCBox = nullptr;
  QCheckBox* EndDatePrintCBox = nullptr;
  QCheckBox* LoginUserCBox = nullptr;
  QCheckBox* TotalPageCBox = nullptr;
  BandItemLabel* StartDateFormatLabel = nullptr;
  BandItemLabel* StartDateTitleLabel = nullptr;
  BandItemLabel* EndDateFormatLabel = nullptr;
  BandItemLabel* EndDateTitleLabel = nullptr;
  BandItemLabel* LoginUserNameLabel = nullptr;
  BandItemLabel* LoginUserTitleLabel = nullptr;
  BandItemLabel* TotalPageFormatLabel = nullptr;
  BandItemLabel* TotalPageTitleLabel = nullptr;
  BandFrameControls HeaderFrame;
};

// Opens the editor; true after OK with the text and the frame replaced.
bool EditPageHeader(QWidget* parent, std::string& settings, BandFrameSettings& frame);

}  // namespace vyr
