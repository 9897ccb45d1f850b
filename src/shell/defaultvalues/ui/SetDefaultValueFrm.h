// "還原成表單檔的預設值": the list of body fields and header entries that are
// set back to the master form's defaults (table ValueMap, one list per
// import/export type), applied to the open data file by the OK button or to
// chosen data files by the batch button, which the cancel button stops.
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vyr {

class Table;
class TMKGrid;

class TSetDefaultValueFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetDefaultValueFrm(QWidget* parent = nullptr);
  ~TSetDefaultValueFrm() override;

  // Stores a pending row; false when it was refused (the message shown).
  bool PostPending();
  // Deletes the current row after the user confirms.
  void DeleteRow();
  void OKBtnClick();
  void BatchBtnClick();
  void CancelBtnClick() { stopRequested_ = true; }
  // False when the list could not be opened.
  bool ListOpen() const;
  Table& Rows() { return *table_; }

  TMKGrid* FieldDBGrid = nullptr;
  QWidget* Navigator = nullptr;
  QCheckBox* EmptyCBox = nullptr;
  QCheckBox* DecimalCBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* BatchBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
  QWidget* MessagePanel = nullptr;
  QLabel* MessageLabel = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  bool FormKey(QKeyEvent* event);
  void InstallListRules();
  void Navigate(const std::function<void()>& move);

  std::unique_ptr<Table> table_;
  bool stopRequested_ = false;
};

}  // namespace vyr
