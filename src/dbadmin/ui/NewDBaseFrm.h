// TNewDBaseFrm (新建資料庫): a user's own new table, defined field by field
// in a grid over the work table DBStruct and created on OK.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vyr {

class DbError;
class Table;
class TMKGrid;

class TNewDBaseFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TNewDBaseFrm(QWidget* parent = nullptr);
  ~TNewDBaseFrm() override;

  // After OK: the folder and file of the table in the local mode, the table
  // name in the shared mode.
  std::string CreatedName;

  void FormShow();
  void OKBtnClick();
  void SelDBaseSBtnClick();
  Table& Rows() { return *rows_; }

  QLineEdit* DBaseEdit = nullptr;
  QToolButton* SelDBaseSBtn = nullptr;
  TMKGrid* DBStructDBGrid = nullptr;
  QWidget* DBaseDBNavigator = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  bool PostPendingRow();
  // The refusal of a row's save: a row without a name is dropped quietly
  // (its own steps stopped it), a number met twice has the form's message.
  void ReportRowError(const DbError& error);
  void DropWorkTable();
  // Enter runs OK and Esc Cancel wherever the focus is, F1 shows the help.
  bool FormKey(const QKeyEvent& key);

  std::unique_ptr<Table> rows_;
  int pendingSeq_ = 10;
  bool shown_ = false;
};

}  // namespace vyr
