// TSetPageFooterFrm ("設定表尾區參數"): whether a user report prints its page
// footer, the footer's date, page number and row count with their titles,
// where the footer prints, and the band's frame and height.
#pragma once

#include <QDialog>

#include <string>

#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ui/BandEditorControls.h"

class QCheckBox;

namespace vyr {

class TSetPageFooterFrm : public QDialog {
 public:
  explicit TSetPageFooterFrm(const std::string& settings, QWidget* parent = nullptr);

  // After OK: the settings text with section PageFooter written in full.
  std::string SettingsText;

  void OkBtnClick();

  QCheckBox* FooterPrintCBox = nullptr;
  QCheckBox* DatePrintCBox = nullptr;
  QCheckBox* PagePrintCBox = nullptr;
  QCheckBox* CountPrintCBox = nullptr;
  QCheckBox* CountPrintLastPageCBox = nullptr;
  QCheckBox* SummaryCBox = nullptr;
  BandItemLabel* DateFormatLabel = nullptr;
  BandItemLabel* DateTitleLabel = nullptr;
  BandItemLabel* PageFormatLabel = nullptr;
  BandItemLabel* PageTitleLabel = nullptr;
  BandItemLabel* CountFormatLabel = nullptr;
  BandItemLabel* CountTitleLabel = nullptr;
  BandFrameControls FooterFrame;
};

// Opens the editor; true after OK with the text replaced.
bool EditPageFooter(QWidget* parent, std::string& settings);

}  // namespace vyr
