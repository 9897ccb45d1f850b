// The settings of the trade-facilitation sender: the VAN, the folders, the
// send and receive modes, the partner formats, and the purge of old transfer
// files.
#pragma once

#include <QDialog>

#include <map>
#include <string>

#include "edi/etrade/ETradeSettings.h"

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyr {

class TeTradeSettingFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TeTradeSettingFrm(QWidget* owner = nullptr);

  void VANIDRGroupClick();
  void OKBtnClick();
  void DoDeleteBtnClick();
  // The accounts form of the chosen VAN, and of the partner exchange.
  void SetUVCIDSBtnClick();
  void SetSeaCargoIDSBtnClick();

  // The settings as the form holds them.
  ETradeSettings Settings() const;

 private:
  // The browse button of a folder edit.
  void SelectPath(QLineEdit* edit);
  void FillPurgeList();
  void ShowAccountButtons();

  ETradeSettings settings_;
  QFormLayout* folderForm_;
  QRadioButton* tvRBtn_;
  QRadioButton* uvcRBtn_;
  std::map<std::string, QLineEdit*> edits_;
  std::map<std::string, QHBoxLayout*> folderRows_;
  std::map<std::string, QCheckBox*> boxes_;
  QLineEdit* deleteStartDateEdit_;
  QListWidget* fileListBox_;
  QPushButton* setUVCIDSBtn_;
  QPushButton* setSeaCargoIDSBtn_;
  bool hasAccounts_ = false;
  bool purging_ = false;  // the purge panel stands where the hand-over folders were
};

// The line after a message that one of the sender's folders is missing: the
// folders are set in this form, under the sender's settings menu.
std::string FolderSettingHint();

}  // namespace vyr
