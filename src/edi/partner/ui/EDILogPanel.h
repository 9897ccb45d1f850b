// The log area of the partner EDI export windows: the read-only findings of
// an export with a button to save them and one to close the area. Hidden
// until an export has something to say.
#pragma once

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vyr {

struct EDILogPanel {
  QWidget* MsgPanel = nullptr;
  QPlainTextEdit* MsgMemo = nullptr;
  QPushButton* SaveSBtn = nullptr;
  QPushButton* ExitSBtn = nullptr;
};

// Captions are UTF-8, passed through the regional wording.
EDILogPanel BuildEDILogPanel(QWidget* parent, const char* saveCaption, const char* exitCaption);

}  // namespace vyr
