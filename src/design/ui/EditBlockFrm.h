// TEditBlockFrm, the editor of the loaded master form's blocks (CB25): the
// list of names, the memo and note of the current block, storing and
// deleting rows, block import and export, and the formula help. Closing
// after a change writes the master-form file.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vyr {

class TEditBlockFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditBlockFrm(QWidget* owner = nullptr);

  QListWidget* BlockDBGrid = nullptr;
  QLineEdit* BlockNameEdit = nullptr;
  QPlainTextEdit* BlockDBMemo = nullptr;
  QLineEdit* NoteDBEdit = nullptr;
  // The navigator BlockDBNavigator: first, prior, next, last, insert,
  // delete, post and cancel.
  QWidget* BlockDBNavigator = nullptr;
  QPushButton* FirstBtn = nullptr;
  QPushButton* PriorBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QPushButton* LastBtn = nullptr;
  QPushButton* InsertBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* PostBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QToolButton* ImportFormSBtn = nullptr;
  QToolButton* ExportSBtn = nullptr;
  QToolButton* ShowHelpSBtn = nullptr;
  QPushButton* ExitBtn = nullptr;

  // Set by every stored or deleted row and by an import.
  bool Changed = false;
  // True while the shown row is new or has edits not yet stored.
  bool Editing() const { return inserting_ || dirty_; }

  // Moves to the first, prior, next or last block (-2, -1, 1, 2), storing
  // the shown one first; a refused store keeps it.
  void MoveRow(int move);
  void InsertRow();
  // Stores the shown row; false when it was refused and stays in edit.
  bool PostRow();
  void CancelRow();
  void DeleteRow();
  void ImportFormSBtnClick();
  void ExportSBtnClick();
  void ShowBlockHelp();
  void ExitBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void LoadNames(const std::string& current);
  void ShowRow(const std::string& name);
  void RowChosen();

  std::string shown_;  // the stored name of the row shown; empty when new
  bool inserting_ = false;
  bool dirty_ = false;
  bool loading_ = false;
  bool closing_ = false;
};

}  // namespace vyr
