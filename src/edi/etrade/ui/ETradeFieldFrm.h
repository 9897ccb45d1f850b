// The field-map editor "貿易便捷化傳送欄位設定": the kinds, the rows of the
// chosen kind with the boxes of one row, the body the kind reads its items
// from, the rows of other kinds that read the same field, the text export
// and import of a kind and its two printouts.
#pragma once

#include <QDialog>

#include <map>
#include <string>
#include <vector>

#include "edi/etrade/FieldMap.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace vyr {

class TeTradeFieldFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TeTradeFieldFrm(QWidget* owner = nullptr);

  // The kinds listed and the one chosen.
  std::vector<std::string> Kinds() const { return kinds_; }
  std::string CurrentKind() const;
  const std::vector<FieldMapRow>& Rows() const { return rows_; }
  int CurrentRow() const { return current_; }

  void ChooseKind(const std::string& kind);
  void ChooseRow(int row);
  // The navigator.
  void InsertBtnClick();
  void DeleteBtnClick();
  // Saves the edited row; false (after the message) when it is refused, and
  // the edit stays.
  bool PostBtnClick();
  void CancelBtnClick();
  // Asks, then gives every body reference of the kind the chosen letter.
  void BodyCBoxClick(int choice);
  void ExportBtnClick();
  void ImportBtnClick();
  void PrintBtnClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Esc leaves the editor as its exit button does: through closeEvent.
  void reject() override;

 private:
  void BuildControls();
  void LoadKinds(const std::string& select);
  void ShowRow();
  FieldMapRow EditedRow() const;
  bool Pending() const;
  // Saves a pending edit; false when it was refused.
  bool PostPending();
  void ShowUsers();

  std::vector<std::string> kinds_;
  std::vector<FieldMapRow> rows_;
  int current_ = -1;
  // A new row not saved yet sits at the end of rows_.
  bool inserting_ = false;
  int bodyChoice_ = 0;
  bool filling_ = false;
  QListWidget* kindList_ = nullptr;
  QTableWidget* rowGrid_ = nullptr;
  QTableWidget* usersGrid_ = nullptr;
  QComboBox* bodyBox_ = nullptr;
  QComboBox* typeBox_ = nullptr;
  std::map<std::string, QLineEdit*> edits_;
  std::map<std::string, QCheckBox*> switches_;
};

}  // namespace vyr
