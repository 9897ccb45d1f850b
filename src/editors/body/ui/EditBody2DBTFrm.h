// "單位長度及小數位數設成和主表單一樣": the data file's numeric body fields
// whose unit length or decimals differ from the master form's; OK takes the
// master form's values over for the ticked ones (result 6).
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "editors/body/UnitLengthSync.h"

class QListWidget;
class QPushButton;

namespace vyr {

class TEditBody2DBTFrm : public QDialog {
  Q_OBJECT

 public:
  // The modal result of OK, also when nothing was ticked.
  static constexpr int kSyncDone = 6;

  explicit TEditBody2DBTFrm(std::string bodyType, QWidget* parent = nullptr);

  void OkBtnClick();
  void SelectAll(bool ticked);

  QListWidget* FieldsCListBox = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* SelectAllBtn = nullptr;
  QPushButton* NoneSelectBtn = nullptr;
  std::vector<std::string> ChangedFields;

 private:
  std::string bodyType_;
  std::vector<UnitSyncDifference> differences_;
};

}  // namespace vyr
