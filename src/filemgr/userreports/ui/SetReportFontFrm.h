// TSetReportFontFrm ("設定報表的字串參數"): the property dialog of one printed
// text of a user report. It only shows and collects values; its callers fill
// it, read it back after OK and store what it gives.
#pragma once

#include <QDialog>

#include <functional>

#include "filemgr/userreports/ReportElementProperties.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace vyr {

class TSetReportFontFrm : public QDialog {
 public:
  explicit TSetReportFontFrm(const ReportElementProperties& values, QWidget* parent = nullptr);

  // The font the sample text shows; taken from the dialog on OK only.
  ReportElementFont ChosenFont;

  // The font picker behind the set-font button, starting on a font: true
  // with the font changed after OK. Tests put their own here.
  std::function<bool(ReportElementFont& font)> ChooseFont;

  // What the controls hold now (numbers that are no whole numbers as 0).
  ReportElementProperties Values() const;

  void TitleEditChange();
  void SetFontSBtnClick();
  void AutoSizeCBoxClick();
  void OkBtnClick();

  QLabel* TitleLabel = nullptr;
  QLineEdit* TitleEdit = nullptr;
  QCheckBox* AutoSizeCBox = nullptr;
  QWidget* SizePanel = nullptr;
  QLineEdit* WidthEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QCheckBox* GroupSizeCBox = nullptr;
  QRadioButton* LeftRBtn = nullptr;
  QRadioButton* CenterRBtn = nullptr;
  QRadioButton* RightRBtn = nullptr;
  QCheckBox* GroupAlignCBox = nullptr;
  QLineEdit* TopEdit = nullptr;
  QLineEdit* LeftEdit = nullptr;
  QLineEdit* RowEdit = nullptr;
  QLineEdit* ColumnEdit = nullptr;
  QCheckBox* GroupFontCBox = nullptr;

 private:
  void ShowSample(const ReportElementFont& font);

  ReportElementFont sampleFont_;
};

// The look of a report text on a label: the font by name through the alias
// table, the style bits and the stored colour.
void ShowReportFont(QLabel* label, const ReportElementFont& font);

// The system's font dialog with a colour button, on the program's font names:
// a family left as it was keeps the name it was given. True after OK.
bool PickReportFont(QWidget* parent, ReportElementFont& font);

// Shows the dialog modally over the values; true with the values replaced by
// the dialog's after OK, false with them untouched after Cancel.
bool EditReportElementProperties(QWidget* parent, ReportElementProperties& values);

}  // namespace vyr
