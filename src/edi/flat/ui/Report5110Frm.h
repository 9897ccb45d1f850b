// The customs duty-notice list: it lists the notices of MH5110 (newest
// reply first) and on its first showing reads the new reply files of the
// EDI programs' reply folders, which the list shows once built again.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "edi/flat/replies/NoticeListFilters.h"
#include "edi/flat/replies/NoticeLists.h"
#include "edi/flat/replies/ReplyReadReport.h"

class QPushButton;
class QTableWidget;

namespace vyr {

class TReport5110Frm : public QDialog {
  Q_OBJECT

 public:
  explicit TReport5110Frm(QWidget* owner = nullptr);

  // Lists the notices and reads the reply folders (once per form).
  void ListAndReadReplies();
  // Rebuilds the list from the filter.
  void OpenDutyNoticeList();
  const std::vector<DutyListRow>& Rows() const { return rows_; }
  const ReplyReadReport& ReadReport() const { return report_; }
  void StopReading() { stopRequested_ = true; }
  DutyListFilter Filter;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<DutyListRow> rows_;
  ReplyReadReport report_;
  bool repliesRead_ = false;
  bool stopRequested_ = false;
  QTableWidget* listGrid_ = nullptr;
  QPushButton* stopBtn_ = nullptr;
};

}  // namespace vyr
