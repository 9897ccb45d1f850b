// TDBaseReplaceFrm (替代資料庫欄位值): up to ten pairs of old and new values
// replaced in one field of the table the hub shows.
#pragma once

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vyr {

class TDBaseReplaceFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBaseReplaceFrm(QWidget* parent = nullptr);

  // Given by the hub before showing.
  std::string TableName;
  std::string Description;
  std::string FieldName;
  std::string FieldCaption;
  std::string DatabaseName;

  void FormShow();
  void OKBtnClick();
  // Closes with mrYes after a run (the hub then reads the table again),
  // else mrCancel.
  void ExitBtnClick();

  QLabel* DBaseNameLabel = nullptr;
  QLabel* FieldNameLabel = nullptr;
  std::array<QLineEdit*, 10> OldEdits{};
  std::array<QLineEdit*, 10> NewEdits{};
  QPushButton* OKBtn = nullptr;
  QPushButton* ExitBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  bool ran_ = false;
  bool shown_ = false;
};

}  // namespace vyr
