// "列印報表(&P)" of the reply window: the choice of customer, days, kinds of
// message and reply and platforms for the send and reply report; OK reads
// the rows and shows the report in the preview, or says there are none.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "edi/etrade/browser/SendReplyReport.h"
#include "platform/report/ReportDocument.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vyr {

class TSelecteTradeReportFrm : public QDialog {
  Q_OBJECT

 public:
  // customer: the code of the reply window's current row, selected in the
  // customer list; database: where the send log is read ("" the main one).
  TSelecteTradeReportFrm(const std::string& customer, const std::string& database, QWidget* owner = nullptr);

  // The choice as the controls stand.
  SendReplyReportChoice Choice() const;
  // Chooses the month (1 to 12) in the month list: both dates follow.
  void ChooseMonth(int month);
  // Reads the rows of the choice; false with "沒有符合條件的資料！" when there
  // are none (or the log cannot be read), else the pages in document.
  bool PrepareDocument(ReportDocument& document) const;
  // "確 定 (&O)": the report in the preview.
  void OkBtnClick();
  // "搜尋客戶名稱".
  void SearchCustomerClick();

 private:
  std::string database_;
  std::vector<std::string> customers_;
  QComboBox* customerBox_ = nullptr;
  QCheckBox* allCustomersBox_ = nullptr;
  QLineEdit* startDateEdit_ = nullptr;
  QLineEdit* endDateEdit_ = nullptr;
  QComboBox* monthBox_ = nullptr;
  std::vector<std::pair<QCheckBox*, bool SendReplyReportChoice::*>> boxes_;

  QCheckBox* AddBox(QWidget* group, const char* name, const char* caption,
                    bool SendReplyReportChoice::*member, bool checked);
  void SelectCustomerCode(const std::string& code);
};

}  // namespace vyr
