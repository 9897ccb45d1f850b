// The small stay-on-top wait window shown while the program waits on
// something outside it (a printer port, the JUVC client): a line of text, and
// a stop button that can be shown once the wait has gone on for a while. A
// double click on the text or the stop button asks whether to stop waiting
// and hides the window on Yes; the waiting code polls `Stopped`.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace vyr {

class TPrtMsgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrtMsgForm(QWidget* parent = nullptr);

  // Sets the text (Big5).
  void SetCaptionText(const std::string& text);
  void ShowStopButton();
  // Centres the window on the primary screen, shows it without waiting and
  // lets the screen update.
  void ShowWaiting();
  // Asks whether to stop waiting; hides the window on Yes.
  void AskToStop();
  // True once the user ended the wait (the window is no longer showing).
  bool Stopped() const;

  QLabel* CaptionLabel;
  QPushButton* StopBtn;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool shown_ = false;
};

}  // namespace vyr
