// The program's message box as a Qt dialog: the caption of its type, the
// buttons of its set, and the answer codes the callers compare with.
#pragma once

#include <QMessageBox>

#include <cstdint>

#include "platform/interaction/UiPort.h"

namespace vyr {

// Enter presses the default button (OK when present, else Yes); Esc answers
// as Cancel, else No, else OK; the close box answers Cancel. Each button
// carries its answer in the property "vyrAnswer".
class MessageBoxDlg : public QMessageBox {
  Q_OBJECT

 public:
  explicit MessageBoxDlg(const MessageRequest& request, QWidget* parent = nullptr);

  // The answer once the dialog has closed.
  int Answer() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::uint16_t buttons_;
  int answer_ = mrNone;
};

// Shows the message modally and returns the answer.
int ExecMessageBox(const MessageRequest& request, QWidget* parent = nullptr);

}  // namespace vyr
