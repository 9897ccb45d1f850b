// The layout editor "定義介面檔匯出格式": the rows of EDIApp of one message
// in a grid, with insert, delete, the layout text export and import, and the
// printout. Callers set MessageCode, MessageName and FlatMode before showing.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "edi/flat/EDILayout.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vyr {

class TEDIAppFrm : public QDialog {
 public:
  explicit TEDIAppFrm(QWidget* owner = nullptr);

  std::string MessageCode;
  std::string MessageName;
  int FlatMode = 0;

  void ShowMessageLayout();
  // Shows the row controls and the labels that belong to the attribute code.
  void AdjustControlsForAttribute(const std::string& attribute);
  void ExportLayoutToText();
  void ImportLayoutFromText();
  void PrintLayout();
  void InsertBtnClick();
  void DeleteBtnClick();
  // Writes the edited row; false when the editor refused it.
  bool PostCurrentRow();
  const std::vector<EDIAppRec>& Rows() const { return rows_; }
  bool Imported() const { return imported_; }
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenRows();
  void FillGrid();
  EDIAppRec GridRow(int row) const;
  std::string CellText(int row, int column) const;

  QLabel* MessageNameLabel = nullptr;
  QComboBox* MessageList = nullptr;
  QTableWidget* EDIAppGrid = nullptr;
  QLabel* FixStringLabel = nullptr;
  QLabel* FixStringNote = nullptr;
  QLabel* MinLengthLabel = nullptr;
  QLabel* MinLengthNote = nullptr;
  QLabel* MinLengthDefault = nullptr;
  QPushButton* InsertBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* ExportMsgBtn = nullptr;
  QPushButton* ImportMsgBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
  std::vector<EDIAppRec> rows_;
  // The grid row being edited and its key before the edit; -1 when none.
  int editedRow_ = -1;
  bool newRow_ = false;
  bool filling_ = false;
  bool imported_ = false;
  bool listMode_ = false;
};

}  // namespace vyr
