// The settings of the trade-facilitation sender: the VAN, the folders, the
// send and receive modes, the partner formats, and the purge of old transfer
// files.
#pragma once

#include <QDialog>

#include <map>
#include <string>

#include "edi/etrade/ETradeSettings.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace vyr {

class TeTradeSettingFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TeTradeSettingFrm(QWidget* owner = nullptr);

  void VANIDRGroupClick();
  void OKBtnClick();
  void DoDeleteBtnClick();

  // The settings as the form holds them.
  ETradeSettings Settings() const;

 private:
  void FillPurgeList();

  ETradeSettings settings_;
  QRadioButton* tvRBtn_;
  QRadioButton* uvcRBtn_;
  std::map<std::string, QLineEdit*> edits_;
  std::map<std::string, QCheckBox*> boxes_;
  QLineEdit* deleteStartDateEdit_;
  QListWidget* fileListBox_;
};

}  // namespace vyr
