// "查詢海運訂艙單回覆": the partner's sea booking replies of the reply folder
// read into KZWSOASK and listed newest first, the last two weeks unless all
// are asked for; supervisors keep the reply folder.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vyr {

class TKZWSOASKFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TKZWSOASKFrm(QWidget* parent = nullptr);

  void FormCreate();
  void FormShow();
  // pressed: the user's button, which reports; the opening reads silently.
  void ReadASKBtnClick(bool pressed);
  void SetDirBtnClick();
  void SelectDirSBtnClick();
  void MessageDirEditChange();
  void ShowAllCBoxClick();
  void KZWSOASKDBGridTitleClick(int column);
  void ExitBtnClick();
  const std::string& SortField() const { return sortField_; }

  QLabel* ASKDirLabel = nullptr;
  QLineEdit* MessageDirEdit = nullptr;
  QToolButton* SelectDirSBtn = nullptr;
  QPushButton* SetDirBtn = nullptr;
  QPushButton* ReadASKBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
  QCheckBox* ShowAllCBox = nullptr;
  QTableWidget* KZWSOASKDBGrid = nullptr;
  QPushButton *FirstBtn = nullptr, *PriorBtn = nullptr, *NextBtn = nullptr, *LastBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MoveTo(int row);

  std::string sortField_ = "MessageDate";
  bool hasReplies_ = false, shown_ = false;
};

}  // namespace vyr
