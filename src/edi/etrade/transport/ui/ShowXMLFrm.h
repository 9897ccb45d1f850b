// The XML data file viewer: the file's folder, name and text, with the
// choice to confirm or cancel the action on it (or only to leave it in
// view-only mode), and buttons that open the file, or a re-indented copy,
// in the text editor.
#pragma once

#include <QDialog>

#include "edi/etrade/transport/XmlView.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vyr {

class TShowXMLFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TShowXMLFrm(XmlViewRequest request, QWidget* owner = nullptr);

  // Loads the file into the window; a missing file is reported and leaves
  // the text empty.
  void LoadFile();
  void OKBtnClick();
  void ExitBtnClick();
  void CallNotepadBtnClick();
  void ExpandSBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  XmlViewRequest request_;
  bool loaded_ = false;
  QLabel* pathLabel_;
  QLabel* nameLabel_;
  QPlainTextEdit* dataMemo_;
  QPushButton* callNotepadBtn_;
};

// Installs the window as the program's XML viewer.
void InstallXmlViewer();

}  // namespace vyr
