// The customs duty-notice list: it lists the notices of MH5110 (newest
// reply first) and on its first showing reads the new reply files of the
// EDI programs' reply folders, which the list shows once built again. It
// prints the current notice's certificate (on A4 or on the pre-printed form
// at the offsets of the settings) and the statistics list of the notices.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "edi/flat/replies/NoticeListFilters.h"
#include "edi/flat/replies/NoticeLists.h"
#include "edi/flat/replies/ReplyReadReport.h"
#include "platform/report/ReportDocument.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace vyr {

class NoticeDetailPane;

class TReport5110Frm : public QDialog {
  Q_OBJECT

 public:
  explicit TReport5110Frm(QWidget* owner = nullptr);
  ~TReport5110Frm() override;

  // Lists the notices and reads the reply folders (once per form).
  void ListAndReadReplies();
  // Rebuilds the list from the filter.
  void OpenDutyNoticeList();
  const std::vector<DutyListRow>& Rows() const { return rows_; }
  const ReplyReadReport& ReadReport() const { return report_; }
  void StopReading() { stopRequested_ = true; }
  DutyListFilter Filter;
  // The current notice's certificate, marked printed; false without a row.
  bool PrepareCertificate(bool preprinted, ReportDocument& document);
  // The statistics of the listed notices; false after "沒有資料可列印！".
  bool PrepareStatistics(ReportDocument& document);
  // "遠端的 <alias>" and "本地的 VYR" of the list's pop-up menu: the notices
  // of the remote office's database (the local ones again when it cannot
  // be reached) or of the program's own.
  void RemoteMenuClick();
  void LocalMenuClick();
  // The database the list reads: "" the program's own.
  const std::string& DatabaseName() const { return database_; }
  // The detail pane follows the list's current notice: its header fields
  // and its tax lines.
  void ShowDutyDetail();
  // The pre-printed form's offsets in the dialog, stored when confirmed.
  void SetOffsetsClick();
  // The list shows the single-window notices (EDIH5110) and prints their
  // certificate with the payment barcodes.
  bool SingleWindow() const { return singleWindow_; }
  // The settings key of an offset: "DX5110HOffset" or "EDI5110HOffset" ...
  std::string OffsetKey(const char* axis) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<DutyListRow> rows_;
  ReplyReadReport report_;
  bool repliesRead_ = false;
  bool stopRequested_ = false;
  QTableWidget* listGrid_ = nullptr;
  QPushButton* stopBtn_ = nullptr;
  QCheckBox* chineseNameBox_ = nullptr;
  QLabel* remoteLabel_ = nullptr;
  std::string database_;
  bool singleWindow_ = false;
  NoticeDetailPane* detailPane_ = nullptr;
  QTableWidget* taxGrid_ = nullptr;

  void BuildDetailPane(QVBoxLayout* layout);

  void BuildRemoteMenu();
  void SwitchDatabase(const std::string& database);

  void PrintCertificate(bool preprinted);
  void PrintPaymentCertificate(bool preprinted);
  void PrintStatistics();
};

}  // namespace vyr
