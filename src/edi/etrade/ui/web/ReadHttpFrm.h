// The program's own browser window for an agency's query page: it opens the
// page and, once the first page has loaded, types the stored log-in into the
// page's fields and presses its query button. A page without those fields is
// shown as it comes.
#pragma once

#include <QDialog>

#include <string>

class QWebEngineView;

namespace vyr {

struct AgencySite;

class TReadHttpForm : public QDialog {
  Q_OBJECT

 public:
  // The window's caption is the agency's page name.
  explicit TReadHttpForm(const AgencySite& site, QWidget* owner = nullptr);

 private:
  void DocumentComplete(bool ok);

  QWebEngineView* MyWebBrowser;
  std::string key_, id_, password_;
  bool filled_ = false;
};

}  // namespace vyr
