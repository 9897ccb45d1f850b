// The customs release-notice list: on its first showing it reads the new
// reply files of the EDI programs' reply folders (a stop button ends the
// scan), then lists the notices of EDIH5204 by the release-list filter and
// prints the current one.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "edi/flat/replies/NoticeLists.h"
#include "edi/flat/replies/ReplyReadReport.h"
#include "platform/report/ReportDocument.h"

class QCheckBox;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace vyr {

class NoticeDetailPane;

class TReport5204Frm : public QDialog {
  Q_OBJECT

 public:
  explicit TReport5204Frm(QWidget* owner = nullptr);

  // Reads the reply folders (once per form) and lists the notices.
  void ReadRepliesAndList();
  // Rebuilds the list from the current filter.
  void OpenReleaseList();
  const std::vector<ReleaseListRow>& Rows() const { return rows_; }
  const ReplyReadReport& ReadReport() const { return report_; }
  // The stop button: the reply scan ends after the current file.
  void StopReading() { stopRequested_ = true; }
  // The current notice's page, marked printed; false after "找不到對應的 …
  // 報單號碼！" when the notice is gone (or no row is current).
  bool PrepareReleaseNotice(ReportDocument& document);
  // "列印放行通知 (&P)": the page in the preview, then the list again.
  void PrintBtnClick();
  // The detail pane follows the list's current notice: its header fields,
  // the four marks and its containers.
  void ShowReleaseDetail();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<ReleaseListRow> rows_;
  ReplyReadReport report_;
  bool repliesRead_ = false;
  bool stopRequested_ = false;
  QTableWidget* listGrid_ = nullptr;
  QPushButton* stopBtn_ = nullptr;
  NoticeDetailPane* detailPane_ = nullptr;
  std::array<QCheckBox*, 4> markBoxes_{};
  QTableWidget* containerGrid_ = nullptr;

  void BuildDetailPane(QVBoxLayout* layout);
};

}  // namespace vyr
