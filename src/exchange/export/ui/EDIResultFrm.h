// The customs reply result picker ("轉入通關回應訊息"): the release date and
// cargo status of a logistics-centre declaration, with what the latest
// customs reply proposes, written back into the header on OK.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vyr {

class TEDIResultFrm : public QDialog {
  Q_OBJECT

 public:
  TEDIResultFrm(std::string declarationNo, QWidget* parent = nullptr);

  // Selects the status item of the status text ("001" ... "003"; none else).
  void SelectStatusItem(const std::string& status);
  void OKBtnClick();

 private:
  void FormShow();

  std::string declarationNo_;
  QLineEdit *DeclNoEdit = nullptr, *FormerDeclNoEdit = nullptr, *ReleaseDateEdit = nullptr,
            *StatusTimeEdit = nullptr, *RemarkEdit = nullptr;
  QComboBox *KindCBox = nullptr, *StatusCBox = nullptr;
  QLabel *OldReleaseDateLabel = nullptr, *OldStatusLabel = nullptr, *OldStatusTimeLabel = nullptr;
};

}  // namespace vyr
