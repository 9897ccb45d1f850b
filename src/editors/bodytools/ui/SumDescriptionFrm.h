// "同品名相加選項": how the items of one description are merged.
#pragma once

#include <QDialog>

#include "editors/formula/SameDescriptionSum.h"

class QCheckBox;
class QRadioButton;

namespace vyr {

class TSumDescriptionFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSumDescriptionFrm(QWidget* parent = nullptr);

  void SetOptions(const SumDescriptionOptions& options, bool blockMarked);
  SumDescriptionOptions Options() const;

 private:
  // None of these pointers has an initializer, so the constructor must set each one before
  // SetOptions or Options may use it.
  QRadioButton* mode1RBtn_;
  QRadioButton* mode2RBtn_;
  QCheckBox* doMarkCBox_;
  QCheckBox* doSortCBox_;
  QCheckBox* unitPriceCBox_;
  QCheckBox* unitCBox_;
  QCheckBox* buyCodeCBox_;
  QCheckBox* sellCodeCBox_;
  QCheckBox* byTaxCBox_;
  QCheckBox* byCountryCBox_;
  QCheckBox* calPriceCBox_;
};

// The options come in by non-const reference, so this one object can carry choices back to the
// caller as well.
int RunSumDescriptionForm(SumDescriptionOptions& options, bool blockMarked);

}  // namespace vyr
