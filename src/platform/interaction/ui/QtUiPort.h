// The desktop program's user-interaction port: Qt message dialogs and a
// progress dialog with Cancel.
#pragma once

#include <memory>

#include "platform/interaction/UiPort.h"

class QProgressDialog;

namespace vyr {

class QtUiPort : public UiPort {
 public:
  QtUiPort();
  ~QtUiPort() override;
  int ShowMessage(const MessageRequest& request) override;
  bool Progress(std::int64_t done, std::int64_t total, const std::string& text) override;
  void ProgressDone() override;

 private:
  std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace vyr
