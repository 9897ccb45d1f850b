// The clearance-status query window "報單通關流程查詢(單一窗口)": the portal's
// login-free query page in an embedded browser engine. It chooses the status
// page of the declaration kind, fills and starts the query, reads the result
// table page by page into status and date lines, and derives the clearance
// way and the release date from them when confirmed.
#pragma once

#include <QDialog>
#include <string>

#include "edi/singlewindow/portal/PortalFetch.h"
#include "edi/singlewindow/portal/StatusQuery.h"

class QPushButton;
class QTimer;
class QWebEngineView;

namespace vyr {

class TReadDXStatusFrm : public QDialog {
  Q_OBJECT

 public:
  TReadDXStatusFrm(const StatusQueryRecord& record, const PortalSettings& settings, QWidget* owner = nullptr);

  // The query and, after a confirmation, its answer (AppWay, RLDate).
  const StatusQueryRecord& Record() const { return record_; }
  const StatusLines& Lines() const { return lines_; }
  int PageStep() const { return pageStep_; }
  int RowTotal() const { return rowTotal_; }

  // Confirms the lines read: the window closes with 6 from the write-back
  // button, else with 1, when the query may take what the lines give.
  void OKBtnClick(bool readBack = false);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Start();
  void DocumentComplete(bool ok);
  void FillQuery();
  void ConfirmTimerTimer();
  void ApplyReading(const QString& json);
  void ShowConfirmButtons();

  QWebEngineView* WebBrowser1;
  QPushButton* OKBtn;
  QPushButton* ReadBackBtn;
  QPushButton* SeaBoxBtn;
  QTimer* ConfirmTimer;
  // Stands in for the page's document events while the status page's
  // script builds its query fields: the filling is tried again until they
  // are there.
  QTimer* StepTimer;
  StatusQueryRecord record_;
  PortalSettings settings_;
  StatusLines lines_;
  std::string pageId_;
  int pageStep_ = -1;
  int rowTotal_ = 0;
  bool firstShown_ = true, filling_ = false, reading_ = false;
};

// Runs the query in the window, shown modally for at most 180000 ms; the
// window's result (1 or 6 confirmed, 2 nothing) with the answer in record.
int RunStatusQueryWindow(StatusQueryRecord& record);

// Installs the window as the clearance-status query of the file manager and
// the message window.
void InstallStatusQueryWindow();

}  // namespace vyr
