// TJRWEditFrm, "匯出的資料庫維護": a filled Paradox or dBase target shown with
// the column titles of the format that wrote it. Cells are edited in place
// (no new rows); a posted change or a deleted row is written back into the
// file at once. Memo fields are shown in the memo editor, read-only.
#pragma once

#include <QDialog>

#include <string>

#include "exchange/dbexport/ExportTargetView.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace vyr {

class TJRWEditFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TJRWEditFrm(QWidget* owner = nullptr);
  // The target's folder (with its delimiter) and file name, and the format
  // table (JRWForm or JRWBody) that names its columns. False (reported)
  // when the file cannot be read.
  bool SetTarget(const std::string& folder, const std::string& fileName, const std::string& formatTable);
  void ShowMemo(int row, int column);
  // Writes the grid's rows into the file; false (reported) when a cell does
  // not fit its field or the file cannot be written, the edits kept.
  bool PostEdits();
  // Reads the file again, dropping edits not yet written.
  void CancelEdits();
  // Asks, then deletes the current row and writes the file.
  void DeleteCurrentRow();
  void ExitBitBtnClick();
  bool Modified() const { return modified_; }

  QLabel* TitleLabel = nullptr;
  QTableWidget* DataDBGrid = nullptr;
  QToolButton *FirstBtn = nullptr, *PriorBtn = nullptr, *NextBtn = nullptr, *LastBtn = nullptr,
              *DeleteBtn = nullptr, *PostBtn = nullptr, *CancelBtn = nullptr;
  ExportTargetView View;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void FillGrid();
  // The ellipsis button of a memo cell, which opens the memo editor.
  void AddMemoButton(int row, int column);
  void MoveTo(int row);

  std::string path_, formatTable_;
  bool modified_ = false;
  bool filling_ = false;
};

}  // namespace vyr
