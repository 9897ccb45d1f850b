// The portal's manifest query in an embedded browser engine: it opens the
// login-free query page, chooses the manifest query, fills the registration
// and manifest numbers, presses the query button and reads the answer and
// the container pages that the portal's page scripts build.
#pragma once

#include <QWidget>
#include <string>

#include "edi/singlewindow/portal/ManifestQuery.h"

class QTimer;
class QWebEngineView;

namespace vyr {

class ManifestBrowser : public QWidget {
  Q_OBJECT

 public:
  explicit ManifestBrowser(QWidget* parent = nullptr);

  // Loads the query page (Big5 numbers, filled in once the page offers the
  // query fields).
  void Start(const std::string& url, const std::string& regCode, const std::string& manifest);
  bool Started() const { return started_; }

  // The answer read so far: the result block's values and the containers
  // in the portal's order.
  const ManifestQueryRecord& Answer() const { return answer_; }
  // The result was read and the container list reached the announced total.
  bool AnswerComplete() const;
  int PageStep() const { return pageStep_; }
  int ContainerTotal() const { return containerTotal_; }

 signals:
  // After each reading of the answer page.
  void AnswerRead();

 private:
  void DocumentComplete(bool ok);
  void DownloadComplete();
  void ConfirmTimerTimer();
  void ApplyReading(const QString& json);

  QWebEngineView* WebBrowser1;
  QTimer* ConfirmTimer;
  // Stands in for the download events of the page: the page steps are
  // tried again while the query is being filled in.
  QTimer* StepTimer;
  QString url_;
  std::string regCode_, manifest_;
  ManifestQueryRecord answer_;
  int pageStep_ = 0;
  int containerTotal_ = 0;
  bool started_ = false, stepping_ = false, reading_ = false, found_ = false;
};

}  // namespace vyr
