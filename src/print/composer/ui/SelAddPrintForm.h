// The added-print choice: which added data print with the goods names and
// the other declaration items, used now and kept in the data file on
// request.
#pragma once

#include <QDialog>
#include <string>

#include "print/composer/AddedPrintChoice.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyr {

class TSelAddPrintForm : public QDialog {
 public:
  // The composer's work folder and the data file (empty: none to save to).
  TSelAddPrintForm(std::string workFolder, std::string dataFilePath, QWidget* owner = nullptr);

  // The choices' states, and which of them may be changed.
  void SetChecks(const AddedPrintChecks& checks, const std::array<bool, kAddedPrintCount>& enabled);
  AddedPrintChecks Checks() const;
  // 1 use the choices without showing the dialog, 2 show it, -1 neither
  // show it nor use its choices; a stored selection sets the choices.
  int LoadSavedSelection();
  // Stores the choices under entry 10902 with the mode letter.
  void SaveSetting(char mode);

  QCheckBox* PrintOneOfAddingCBox = nullptr;
  QListWidget* SelectionListBox = nullptr;
  QRadioButton* Save1RBtn = nullptr;
  QRadioButton* Save2RBtn = nullptr;
  QRadioButton* Save3RBtn = nullptr;
  QRadioButton* Save4RBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  void OKBtnClick();

 private:
  std::string workFolder_, dataFilePath_;
};

// Installs the dialog as the composer's added-print choice.
void InstallAddedPrintChooser();

}  // namespace vyr
