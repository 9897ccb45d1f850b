// TEditFileMgrFrm ("管理資訊維護"): the listed registry rows edited in
// place, in a grid and on two pages of edits of the current row, with the
// row's batch-print list, the registry reports over the rows chosen and a
// purge of rows whose data file is gone.
#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace vyr {

class DataSet;
class TMKGrid;

class TEditFileMgrFrm : public QDialog {
 public:
  // rows: the file manager's listing, edited in place with its own rules;
  // chosen: the rows chosen there, chosen here too.
  TEditFileMgrFrm(DataSet& rows, const std::vector<std::string>& chosen, QWidget* owner = nullptr);

  void Page1BtnClick();
  void Page2BtnClick();
  // The purge of the rows whose data file does not exist, after asking.
  void DeleteFileMessageMenuItemClick();
  void BatchStrEditSBtnClick();
  // The registry reports over the rows chosen in the file manager, opened
  // from the current row and back on it afterwards.
  void PrintBtnClick();
  // Shows the current row in the edits.
  void ShowCurrentRow();

 private:
  QWidget* BuildPage(const char* name, const std::vector<std::pair<const char*, const char*>>& fields);
  void StoreEdit(const std::string& field, QLineEdit* edit);
  // The batch-print list of the row, stored when the memo is left changed.
  void StoreToDoList();
  bool eventFilter(QObject* watched, QEvent* event) override;

  DataSet& rows_;
  std::vector<std::string> chosen_;
  bool showing_ = false;
  std::vector<std::pair<std::string, QLineEdit*>> edits_;
  QPlainTextEdit* ToDoListMemo = nullptr;
  TMKGrid* FMEditDBGrid;
  QWidget *Page1Panel, *Page2Panel;
  QLabel* FileBakLabel;
  QMenu* popupMenu_;
  QPushButton *Page1Btn, *Page2Btn, *PrintBtn, *BatchStrEditSBtn, *ExitBtn;
};

}  // namespace vyr
