// TLoadFileMgrDataFrm, 填補檔案管理資訊: the registry rows of a chosen scope
// read again from their data files, copied into the data files or moved
// into the send log, with a stop button between rows.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "filemgr/LoadFileMgrData.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vyr {

class DataSet;

class TLoadFileMgrDataFrm : public QDialog {
  Q_OBJECT

 public:
  // rows: the caller's listing (wholeList: it holds the whole registry) and
  // the bookmarks chosen in its grid; scope the button checked unless a
  // remembered choice overrides it.
  TLoadFileMgrDataFrm(DataSet& rows, std::vector<std::string> selected, LoadScope scope, bool wholeList,
                      QWidget* owner = nullptr);

  // The rows the last run worked on.
  int Done() const { return done_; }
  // The run as the controls set it.
  LoadFileMgrDataRun RunOfControls() const;
  void ExecBtnClick();

 private:
  void ShowRunning(bool running);

  DataSet& rows_;
  std::vector<std::string> selected_;
  bool wholeList_ = false;
  bool stop_ = false;
  int done_ = 0;
  int rememberedScope_ = 0;
  QRadioButton* scopeButtons_[6] = {};
  QCheckBox *DelFirstCBox = nullptr, *DefaultCBox = nullptr;
  QCheckBox *OrderNoCBox = nullptr, *CustomNoCBox = nullptr, *MAWBNoCBox = nullptr, *HAWBNoCBox = nullptr;
  QRadioButton *CopyAllRBtn = nullptr, *Has2AllRBtn = nullptr, *Has2NilRBtn = nullptr;
  QWidget *ScopePanel = nullptr, *EDIBasePanel = nullptr, *ToDBDPanel = nullptr;
  QPushButton *ExecBtn = nullptr, *ExitBtn = nullptr, *StopBBtn = nullptr;
  QPushButton *MoveDataSBtn = nullptr, *CopyToDBDSBtn = nullptr;
  QLabel* ShowPanel = nullptr;
};

}  // namespace vyr
