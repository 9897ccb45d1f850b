// The choice of what to download from the update list: one tickable line per
// entry, the ones that need an update ticked, the ones that cannot be
// installed greyed out.
#pragma once

#include <QDialog>

#include <string>

#include "shell/update/UpdateList.h"

class QLabel;
class QListWidget;

namespace vyr {

class TSelectDownloadFileFrm : public QDialog {
  Q_OBJECT

 public:
  TSelectDownloadFileFrm(UpdateChoices& choices, const std::string& hostText, QWidget* parent = nullptr);

  // Copies the ticks back into the choices (after OK).
  void ReadTicks();
  QListWidget* CheckLBox() const { return checkList_; }

 private:
  void ClearAllBtnClick();

  UpdateChoices& choices_;
  QListWidget* checkList_;
};

}  // namespace vyr
