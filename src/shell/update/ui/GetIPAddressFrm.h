// "取得 IP 位置": asks the service host which address it sees this
// workstation from and shows the answer in large type.
#pragma once

#include <QDialog>

#include "shell/update/ServiceChannel.h"

class QLabel;
class QPushButton;

namespace vyr {

class TGetIPAddressFrm : public QDialog {
  Q_OBJECT

 public:
  // settings: where the host is (the program's settings when not given).
  explicit TGetIPAddressFrm(QWidget* parent = nullptr,
                            std::optional<ServiceChannelSettings> settings = std::nullopt);

  // Asks the host and shows its answer, or tells why none came.
  void Query();

  QLabel* GetIPPanel = nullptr;
  QPushButton* OkBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ServiceChannelSettings settings_;
  bool asked_ = false;
};

}  // namespace vyr
