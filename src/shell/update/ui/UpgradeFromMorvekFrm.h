// The update form: asks the update service once when first shown, shows a
// one-line progress text while packages arrive and install, and waits for
// its close button.
#pragma once

#include <QDialog>

#include <memory>

#include "shell/update/UpdateSession.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vyr {

class TUpgradeFromMorvekFrm : public QDialog, public UpdateView {
  Q_OBJECT

 public:
  explicit TUpgradeFromMorvekFrm(QWidget* parent = nullptr);
  ~TUpgradeFromMorvekFrm() override;

  int UpdateType = -1;
  std::string TargetPath;  // the folder of the VAN transport tools (kind 3)

  void ShowProgress(const std::string& big5) override;
  void ShowHost(const std::string& big5) override;
  void ShowNewProgram(const std::string& big5) override;
  bool ChooseEntries(UpdateChoices& choices, const std::string& hostText) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FirstActivation();

  bool firstActivation_ = true;
  QLabel* hostLabel_;
  QLabel* messageLabel_;
  QLabel* newExeLabel_;
  QProgressBar* progressBar_;
  QPushButton* closeButton_;
};

}  // namespace vyr
