// The advanced print dialog ("列印對話盒" with print classes): seven named
// classes of a first-page side A and an other-pages side B, kept in VYR.INI,
// beside the range and copies of the simple dialog.
#pragma once

#include <array>

#include "print/printing/PrintClasses.h"
#include "print/printing/ui/PrintDlgForm.h"

class QTabWidget;

namespace vyr {

class TAdvancePrintDialogFrm : public TPrintDlgForm {
 public:
  TAdvancePrintDialogFrm(QWidget* parent, int pageCount, int currentPage, bool currentAllowed);

  // The classes as the tabs show them, and the chosen one (the active tab).
  PrintClasses Classes;
  int ChosenClass() const;
  // Tabs into the classes, classes into VYR.INI.
  void SavePrintClasses();

 protected:
  bool ReadyToPrint() override;

 private:
  struct SideControls {
    QComboBox *Printer, *PaperSrc, *PaperSize, *WinWait;
    QLineEdit *HAdj, *VAdj;
    QRadioButton *Portrait, *Landscape;
    QPushButton* Detail;
  };
  // The side's printer, paper size and orientation through the printer's
  // own dialog, read back on OK.
  void PrinterDetailClick(SideControls& side);
  void ShowPrintClasses();
  void ReadPrintClassesFromDialog();
  void FillPaperSizes(SideControls& side);
  void ClearSide(int index, bool sideA);

  QTabWidget* PrinterPageControl;
  std::array<QLineEdit*, kPrintClassCount> nameEdits_{};
  std::array<std::array<SideControls, 2>, kPrintClassCount> sides_{};
};

}  // namespace vyr
