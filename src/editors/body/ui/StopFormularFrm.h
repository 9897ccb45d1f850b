// "進階暫停公式": ticks the body formula statements, header entry formulas
// and processing switches that the open data file suspends; OK writes the
// three lists, Cancel leaves them.
#pragma once

#include <QDialog>

#include <vector>

#include "editors/body/SuspensionLists.h"

class QListWidget;
class QPushButton;
class QTabWidget;

namespace vyr {

class TStopFormularFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TStopFormularFrm(QWidget* parent = nullptr);

  void OkBtnClick();

  QTabWidget* FormularPageControl = nullptr;
  QListWidget* BodyCListBox = nullptr;
  QListWidget* EntryCListBox = nullptr;
  QListWidget* FormularCListBox = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  std::vector<SuspensionItem> bodyItems_, entryItems_, switchItems_;
};

}  // namespace vyr
