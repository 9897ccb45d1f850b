// TSwitchFileMgrFrm ("在檔案管理員與查詢檔之間移動檔案"): for a move of
// registry rows between the file manager and a query file, which query
// table to use and whether the data files go to another folder too.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class TSwitchFileMgrFrm : public QDialog {
 public:
  // names: the query tables offered (none: only the folder choice shows),
  // starting on proposal.
  TSwitchFileMgrFrm(const std::vector<std::string>& names, const std::string& proposal,
                    QWidget* owner = nullptr);

  void OKBtnClick();

  // After OK: 1 the files stay in their folders, 2 they move into
  // TargetFolder; 0 until then.
  int MoveMode = 0;
  std::string TargetFolder;
  std::string QueryFileName;

 private:
  QComboBox* FileBakNameCBox;
  QRadioButton *DonotMoveRBtn, *DoMoveRBtn;
  QLineEdit* SelectPathEdit;
  QPushButton *SelectPathSBtn, *OKBtn, *CancelBtn;
};

}  // namespace vyr
