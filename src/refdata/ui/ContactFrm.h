// The contact persons of one domestic firm "聯絡人資料庫維護", per
// import/export kind, in table Contact.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QPushButton;

namespace vyr {

class TMKGrid;
class Table;

class TContactFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TContactFrm(QWidget* parent = nullptr);
  ~TContactFrm() override;

  // Set before exec(): the firm's code and name.
  std::string FirmCode, FirmName;

  void FormShow();
  void ExitBtnClick();

  Table& ContactTable() { return *table_; }

  TMKGrid* ContactDBGrid = nullptr;
  QWidget* ExaminationDBNavigator = nullptr;
  QPushButton* ExitBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Posts a pending edit; false (shown) when the database refuses it.
  bool PostPending();

  std::unique_ptr<Table> table_;
  bool shown_ = false;
};

}  // namespace vyr
