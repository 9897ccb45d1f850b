// The panel the converter windows show while they convert: the step, the
// count of pieces read so far and a stop button. It turns the conversion's
// progress reports into what the user sees, letting the screen update
// between them, and tells the conversion when the user asked to stop.
#pragma once

#include <QFrame>

#include "exchange/import/convert/PdfToText.h"

class QLabel;
class QPushButton;

namespace vyr {

class ConverterRunPanel : public QFrame {
 public:
  explicit ConverterRunPanel(QWidget* parent);

  // Shows the panel with the hourglass cursor and a fresh stop flag; the
  // reports of the returned progress go to the panel.
  ConverterProgress Begin();
  // Hides the panel and restores the cursor.
  void End();
  bool StopAsked() const { return stopAsked_; }

  QLabel* DoLabel;
  QLabel* CountLabel;
  QPushButton* CancelBtn;

 private:
  bool stopAsked_ = false;
  bool running_ = false;
};

}  // namespace vyr
