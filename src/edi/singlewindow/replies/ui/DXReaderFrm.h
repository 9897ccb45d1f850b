// The single-window reply window "關港貿單一窗口簽審回覆訊息": the reply
// window of the trade-facilitation messages arranged for the single window.
// It lists the single-window, trade-facilitation and partner messages of the
// send log by its own kinds and words, reads the replies of the plug-in's
// accounts, the VANs and the partners on its first showing and by its read
// button, and keeps its own column layout (DXReader.FLE).
#pragma once

#include "edi/etrade/ui/XReaderFrm.h"

namespace vyr {

class TDXReaderFrm : public TXReaderFrm {
  Q_OBJECT

 public:
  explicit TDXReaderFrm(QWidget* owner);
};

// Installs the window as SingleWindowReplyHooks::OpenReplyWindow: shown
// modally, it gives the data file the user chose to open (empty for none).
void InstallSingleWindowReplyWindow();

}  // namespace vyr
