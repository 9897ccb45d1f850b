// The container window's pickers: container types (TSelContainStyleFrm) and
// loading methods (TSelContainByFrm), each a list of its code table of the
// main database returning the chosen Code with OK.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QHBoxLayout;
class QTableWidget;

namespace vyr {

class DbError;

// A read-only list of every column of a code table of the main database; the
// header list windows pick their codes from it too.
class TContainerCodePicker : public QDialog {
  Q_OBJECT

 public:
  std::string SelectedCode;
  // Returns the current row's code with OK.
  void SelectSBtnClick();
  // Makes the row of this code current; false when there is none.
  bool GoToCode(const std::string& code);
  QTableWidget* Grid() const { return grid_; }
  // Why the code table could not be read (the list then stays empty); none
  // when it was read.
  const DbError* OpenError() const { return openError_.get(); }

 protected:
  TContainerCodePicker(QWidget* parent, const char* name, const char* caption, const std::string& table,
                       const char* selectCaption, const char* exitCaption);
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void FitColumns();

  QHBoxLayout* buttons_ = nullptr;
  QTableWidget* grid_ = nullptr;
  std::string table_;
  std::vector<std::string> codes_;
  std::shared_ptr<const DbError> openError_;
};

// Container types, of VYR37A for XML master forms (with the size buttons and
// the search) and of VYR37 otherwise.
class TSelContainStyleFrm : public TContainerCodePicker {
  Q_OBJECT

 public:
  explicit TSelContainStyleFrm(QWidget* parent = nullptr);
  // Shows the first type whose code starts at or after letter, with the
  // types after it.
  void SizeBtnClick(char letter);
  void SearchSBtnClick();
};

class TSelContainByFrm : public TContainerCodePicker {
  Q_OBJECT

 public:
  explicit TSelContainByFrm(QWidget* parent = nullptr);
};

}  // namespace vyr
