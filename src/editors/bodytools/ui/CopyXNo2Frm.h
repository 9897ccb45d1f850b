// "表身資料互傳": the source body and the options of the transfer into the
// body the line-item editor shows (declaration, certificate or other-form
// items).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "editors/bodytools/TradeItemTransfer.h"

class QCheckBox;
class QRadioButton;

namespace vyr {

class TCopyXNo2Frm : public QDialog {
  Q_OBJECT

 public:
  TCopyXNo2Frm(bool fi36Active, int fi36Parameter, const std::string& bodyType, const std::string& formName,
               QWidget* parent = nullptr);

  void OKBtnClick();

 private:
  struct KeyBox {
    QCheckBox* Box;
    const char* Key;
  };
  QCheckBox* AddKeyBox(std::vector<KeyBox>& boxes, const char* name, const char* caption, const char* key,
                       bool importOnly);

  bool fi36Active_;
  int fi36Parameter_;
  std::string target_;
  QRadioButton* itemBtn_;
  QRadioButton* eTradeBtn_;
  QRadioButton* bodyBtn_;
  QCheckBox* defaultBox_;
  QCheckBox* clearBox_;
  QCheckBox* totalLineBox_;
  QCheckBox* bigTotalBox_;
  QCheckBox* partNoPrefixBox_;
  QCheckBox* namePrefixBox_;
  GoodsNamePrefix namePrefix_;
  QCheckBox* deleteDotBox_;
  QCheckBox* cccode8Box_;
  std::vector<KeyBox> itemBoxes_, nameBoxes_, quantityBoxes_;
  QWidget* certificatePanel_;
};

// Shows the window modally; true when it closed with OK (the body changed).
bool RunCopyXNo2Form(bool fi36Active, int fi36Parameter, const std::string& bodyType,
                     const std::string& formName);

}  // namespace vyr
