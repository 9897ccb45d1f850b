// The single-window reply window "關港貿單一窗口簽審回覆訊息": the reply
// window of the trade-facilitation messages arranged for the single window.
// It lists the single-window, trade-facilitation and partner messages of the
// send log by its own kinds and words, reads the replies of the plug-in's
// accounts, the VANs and the partners on its first showing and by its read
// button, and keeps its own column layout (DXReader.FLE). Beyond the shared
// window it shows a message's declared XML file and attached files and
// leaves the data file alone in open mode 4.
#pragma once

#include "edi/etrade/ui/XReaderFrm.h"

namespace vyr {

class TDXReaderFrm : public TXReaderFrm {
  Q_OBJECT

 public:
  explicit TDXReaderFrm(QWidget* owner);

  // Set by the caller before showing; 4 (the single-window sender's mode)
  // turns the data-file commands off.
  int OpenMode = 0;

  // "顯示申報的原始 XML 檔" and the XMLFileName column: the file the current
  // message was sent as, in the XML viewer.
  void ShowDeclaredXMLFile();
  // The AddFiles column: the current message's attached files ("檢附文件檔案").
  void ShowAttachedFiles();
  void OpenCurrentDataFile() override;

 protected:
  bool SendLogCellCommand(const std::string& field) override;
  void showEvent(QShowEvent* event) override;

 private:
  const SendLogRow* CurrentRow() const;
  void AddMenuItems();
  // The message grid with its button strip along the foot, over the replies
  // and their panels; the window's fixed-pitch font and its colours.
  void ArrangeWindow();
  void ApplyLook();
  bool placed_ = false;
};

// Installs the window as SingleWindowReplyHooks::OpenReplyWindow: shown
// modally in the open mode asked for, it gives the data file the user chose
// to open (empty for none).
void InstallSingleWindowReplyWindow();

}  // namespace vyr
