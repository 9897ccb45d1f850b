// "國內廠商資料查詢(從國貿局經貿資訊網)": a domestic firm's registered data
// fetched from the trade bureau's public firm registry by business id, away
// from the window thread behind a busy window with a stop button.
#pragma once

#include <QObject>

#include <string>

#include "refdata/FirmLookupHooks.h"

class QWidget;

namespace vyr {

class PortalFetcher;

class TGetTWCOFrm : public QObject {
  Q_OBJECT

 public:
  explicit TGetTWCOFrm(QWidget* owner = nullptr);

  std::string BusinessID;
  // The answer; empty after creation and after a look-up that found nothing.
  std::string CName, EName, Boss, CAddress, EAddress, TelNo1, TelNo2, FaxNo, EMail;

  // 1 when the registry answered with the firm (the fields are filled), 2
  // otherwise, after a message that says why; the wait ends after 180
  // seconds on the program's clock or when the user stops it.
  int QueryFirmByWebHelper();

  // The fetch to use in place of the network (tests); not owned.
  void SetFetcher(PortalFetcher* fetcher) { fetcher_ = fetcher; }

 private:
  QWidget* owner_;
  PortalFetcher* fetcher_ = nullptr;
};

// The look-up as the other windows reach it (FirmLookupHooks).
int QueryFirmThroughRegistry(const std::string& businessNo, FirmLookupResult& firm);

}  // namespace vyr
