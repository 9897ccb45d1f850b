// The EDI sending dialog "傳送 EDI 通關資料" of the editors: the open data
// file, its importer or exporter and the EDI folder or box.
#pragma once

#include <QDialog>

#include "edi/flat/DirectSending.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vyr {

class TDoToEDIFrm : public QDialog {
 public:
  explicit TDoToEDIFrm(QWidget* owner = nullptr);

  void OkBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DirectSendingChoice choice_;
  QComboBox* EDIPathCBox = nullptr;
  QLabel* EDIPathLabel = nullptr;
  QLabel* FileNameLabel = nullptr;
  QLabel* CustomerLabel = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

// The editors' customs command on the saved data file: with F5_DoToEDI the
// EDI sending dialog, otherwise the logic-check result window; modal,
// without owner.
void OpenEditorsEDICommand();

}  // namespace vyr
