// The short-name dialog "產生客戶簡稱": how many bytes of a firm's Chinese
// name (or of its code) become the customer short name of firms that have
// none.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vyr {

class TCreateCustomerFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCreateCustomerFrm(QWidget* parent = nullptr);

  // Valid after Accepted.
  int ShortNameLength = 0;
  bool FromCode = false;

  void OKBtnClick();

  QLineEdit* ByteEdit = nullptr;
  QCheckBox* FromCodeCBox = nullptr;
  QPlainTextEdit* HelpMemo = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace vyr
