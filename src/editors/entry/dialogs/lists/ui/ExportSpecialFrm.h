// The special requests of an export declaration: six answers and the copy
// counts of sheets 3 to 7, handed in and out as the values of entries 16112,
// 16044, 16086, 16090, 16084, 10828 and 16088.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "editors/entry/EntryWindows.h"

class QLineEdit;

namespace vyr {

class TExportSpecialFrm : public QDialog {
  Q_OBJECT

 public:
  TExportSpecialFrm(const EntryWindowRequest& request, const std::vector<std::string>& values,
                    QWidget* parent = nullptr);

  // The seven values as stored by OK or "儲存並回原項次"; as handed in after
  // Cancel.
  std::vector<std::string> Values() const { return values_; }

 private:
  void LoadSpecialValues();
  void StoreSpecialValues();

  std::vector<std::string> values_;
  std::array<QLineEdit*, 6> answers_{};
  std::array<QLineEdit*, 5> copies_{};
};

}  // namespace vyr
