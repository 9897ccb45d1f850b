// TAdjCellWidthFrm, the print width of one entry label of the layout
// adjuster: steps of millimetres or a width typed in, shown on the label at
// once; Cancel gives the label its width back.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace vyr {

class TAdjCellWidthFrm : public QDialog {
  Q_OBJECT

 public:
  // The label changes in place; panelLeft and scrollTop place the dialog
  // near it on the screen.
  TAdjCellWidthFrm(QLabel* label, int panelLeft, int scrollTop, QWidget* owner = nullptr);

  // The working width in mm.
  double WidthMM() const { return widthMM_; }
  // Adds millimetres (the step buttons).
  void StepWidth(double mm);
  // Takes the typed width when it is a number above 0.
  void SetWidthEditExit();

  QLineEdit* SetWidthEdit = nullptr;

 protected:
  void reject() override;

 private:
  void ApplyWidth();
  void PlaceNearLabel(int panelLeft, int scrollTop);

  QLabel* label_;
  int keptWidth_;
  double widthMM_;
};

}  // namespace vyr
