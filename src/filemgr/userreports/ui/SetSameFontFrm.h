// TSetSameFontFrm ("加總的字型設成一樣"): which properties of the chosen column
// sum the summary editor copies to all the other sums.
#pragma once

#include <QDialog>

#include <string>

#include "filemgr/userreports/ReportBandItems.h"

class QCheckBox;

namespace vyr {

class TSetSameFontFrm : public QDialog {
 public:
  // The sum's display format is shown in the caption of the format box.
  explicit TSetSameFontFrm(const std::string& format, QWidget* parent = nullptr);

  SumCopyChoice Choice() const;

  QCheckBox* FormatCBox = nullptr;
  QCheckBox* FontCBox = nullptr;
  QCheckBox* AutoSizeCBox = nullptr;
  QCheckBox* AlignmentCBox = nullptr;
  QCheckBox* VPosCBox = nullptr;
  QCheckBox* HeightCBox = nullptr;
  QCheckBox* WidthCBox = nullptr;
};

}  // namespace vyr
