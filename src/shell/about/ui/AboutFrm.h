// The about box ("版本說明"): the product's identity, version date and logo.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace vyr {

class TAboutFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutFrm(QWidget* owner = nullptr);

  // The program file whose modification time the caption shows; the running
  // executable unless a caller sets another.
  std::string ProgramFile;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void BigPanelClick();
  void AgentPanelClick();

  QFrame* logoPanel_ = nullptr;
  QLabel* logoImage_ = nullptr;
  QFrame* bigPanel_ = nullptr;
  QFrame* agentPanel_ = nullptr;
  QLabel* vyrIcon_ = nullptr;
  QLabel* smallImage_ = nullptr;
  std::vector<QLabel*> productIcons_;
  QLabel* databaseLine_ = nullptr;
};

}  // namespace vyr
