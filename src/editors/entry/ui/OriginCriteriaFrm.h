// TX101OriginalFrm ("原產地認定標準"): the origin criteria of a certificate
// of origin ticked in five boxes and written into the entry's lines.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;

namespace vyr {

class TX101OriginalFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TX101OriginalFrm(QWidget* parent = nullptr);

  // Set before the dialog shows; changed only by OK.
  std::vector<std::string> EntryLines;

  // Writes the ticked codes into EntryLines and closes with OK; without a
  // ticked box it says so and stays.
  void OKBtnClick();
  QCheckBox* Box(int index) const { return boxes_[static_cast<std::size_t>(index)]; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QCheckBox*, 5> boxes_{};
};

// The origin-criteria window installed for the header editor's
// reference-database command and for the //E window of its kind.
bool EditOriginCriteriaInWindow(std::vector<std::string>& lines);

}  // namespace vyr
