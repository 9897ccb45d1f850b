// The car picker of vehicle certificates: the cars' body numbers to choose
// from, and whether each car's sequence number prints.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vyr {

class TSelCarNoForm : public QDialog {
 public:
  explicit TSelCarNoForm(QWidget* owner = nullptr);

  void SetBodyNumbers(const std::vector<std::string>& numbers);
  std::vector<bool> Selected() const;

  QListWidget* CarNoLBox = nullptr;
  QCheckBox* PrtCarNoCBox = nullptr;
  QPushButton* SelAllBitBtn = nullptr;
  QPushButton* OKBitBtn = nullptr;
  QPushButton* CancelBitBtn = nullptr;

  void SelAllBitBtnClick();
  void OKBitBtnClick();
};

// Installs the picker as the composer's choice of cars.
void InstallCarPicker();

}  // namespace vyr
