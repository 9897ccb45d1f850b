// The options of the two firm registers: "列印受託辦理長期委任廠商名冊"
// (year text, numbering, sort column, customs office) and
// "列印進口貨櫃落地追蹤檢查廠商名冊" (sort column), and the printouts the
// firm selection starts with the codes chosen in it.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "refdata/RegisterPaging.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class DataSet;

class TSelectTWCOReport4Frm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectTWCOReport4Frm(QWidget* parent = nullptr);

  RegisterSort Sort() const;

  QLineEdit* YearEdit = nullptr;
  QRadioButton* BySYSRBtn = nullptr;
  QRadioButton* ByKeyRBtn = nullptr;
  QRadioButton* NotRBtn = nullptr;
  QRadioButton* CodeNoRBtn = nullptr;
  QRadioButton* NameRBtn = nullptr;
  QRadioButton* BrokerRBtn = nullptr;
  QRadioButton* BANCodeRBtn = nullptr;
  QCheckBox* NoValueCBox = nullptr;
  QLineEdit* CustomsEdit = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

class TSelectTWCOReport5Frm : public QDialog {
  Q_OBJECT

 public:
  // hasTrace: the firm table has the tracking number column.
  explicit TSelectTWCOReport5Frm(bool hasTrace, QWidget* parent = nullptr);

  RegisterSort Sort() const;

  QRadioButton* NotRBtn = nullptr;
  QRadioButton* NameRBtn = nullptr;
  QRadioButton* BANCodeRBtn = nullptr;
  QRadioButton* TraceRBtn = nullptr;
  QCheckBox* NoValueCBox = nullptr;
  QPushButton* OkBtn = nullptr;
};

// The printouts, each previewed: the power-of-attorney summary over the
// selection's open firm cursor (every firm when all are chosen) with its
// date filter; the long-term register after its options (nothing when
// they are cancelled); the container-tracking register after its options.
void PrintAppointSummary(DataSet& firms, const std::vector<std::string>& codes, bool allChosen,
                         TDateTime startFilter, TDateTime endFilter, QWidget* parent);
void PrintLongTermRegister(const std::vector<std::string>& codes, QWidget* parent);
void PrintContainerRegister(const std::vector<std::string>& codes, QWidget* parent);

}  // namespace vyr
