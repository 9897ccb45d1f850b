// The window "輸出入簽審規定說明": the text of an import or export regulation
// quoted in the single-window result list, with a button that goes on to the
// finding when jumping is allowed.
#pragma once

#include <QDialog>

#include <string>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace vyr {

class TShowEDICCCodeHintFrm : public QDialog {
  Q_OBJECT

 public:
  // Modal results: the jump button gives 6 (Yes), leaving gives 2 (Cancel).
  static constexpr int kJump = 6;
  static constexpr int kLeave = 2;

  explicit TShowEDICCCodeHintFrm(QWidget* parent = nullptr);

  // 1 offers the jump button.
  int JumpAllowed = 0;

  QFrame* MainPanel = nullptr;
  QPlainTextEdit* HintMemo = nullptr;
  QPushButton* BackBtn = nullptr;
  QPushButton* ExitBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Installs the window as the regulation hint of the result list.
void InstallRegulationHintForm();

}  // namespace vyr
