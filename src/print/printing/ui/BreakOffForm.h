// The interrupt window of long outputs ("中斷工作"): one button that stops
// the output running; each output clears it as it starts.
#pragma once

#include <QDialog>

class QPushButton;

namespace vyr {

class TBreakOffForm : public QDialog {
 public:
  explicit TBreakOffForm(QWidget* parent);
  // The button's caption (through the wording) and font size.
  void SetBreakOffCaption(const QString& caption, int fontSize);
  bool Interrupted = false;

 private:
  void BreakOffSBtnClick();
  QPushButton* BreakOffSBtn;
};

}  // namespace vyr
