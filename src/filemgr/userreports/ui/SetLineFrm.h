// TSetLineFrm, the line dialog of the layout editor ("新增直線" / "修改直線"):
// kind, length, thickness, place and the fill-page switch of one line, and
// the group options offered when several lines are selected. It changes the
// line it is given.
#pragma once

#include <QDialog>

#include "filemgr/userreports/ReportLayout.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace vyr {

class TSetLineFrm : public QDialog {
  Q_OBJECT

 public:
  TSetLineFrm(const QString& caption, ReportLayoutLine& line, const ReportPageGeometry& page, bool group,
              QWidget* parent = nullptr);

  // The group options ticked (LineGroup bits) and whether the line was set
  // horizontal.
  int GroupParts() const;
  bool Horizontal() const;

  void OkBtnClick();

  QRadioButton* HLineRBtn = nullptr;
  QRadioButton* VLineRBtn = nullptr;
  QWidget* HLinePanel = nullptr;
  QWidget* VLinePanel = nullptr;
  QLineEdit* HLineWidthEdit = nullptr;
  QLineEdit* VLineHeightEdit = nullptr;
  QCheckBox* QWidthCBox = nullptr;
  QCheckBox* QHeightCBox = nullptr;
  QCheckBox* AlignWidthCBox = nullptr;
  QCheckBox* AlignHeightCBox = nullptr;
  QLineEdit* HPosEdit = nullptr;
  QLineEdit* VPosEdit = nullptr;
  QLineEdit* LineWidthEdit = nullptr;
  QCheckBox* AlignLeftCBox = nullptr;
  QCheckBox* AlignTopCBox = nullptr;
  QCheckBox* AlignPenCBox = nullptr;
  QCheckBox* DrawFullCBox = nullptr;
  QCheckBox* AlignFillCBox = nullptr;

 private:
  void ShowKind(bool horizontal);
  bool ReadNumber(QLineEdit* edit, const char* message, int& value);

  ReportLayoutLine& line_;
  ReportPageGeometry page_;
};

}  // namespace vyr
