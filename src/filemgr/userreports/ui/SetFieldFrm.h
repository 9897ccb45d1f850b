// TSetFieldFrm ("設定 [進階自定報表] 的資料庫欄位"): the list of the user
// columns of the custom report data, and FileXRep rebuilt to match it.
#pragma once

#include <QDialog>

#include <vector>

#include "filemgr/userreports/ReportUserColumns.h"

class QTableWidget;
class QTableWidgetItem;

namespace vyr {

class TSetFieldFrm : public QDialog {
 public:
  explicit TSetFieldFrm(QWidget* parent = nullptr);

  // The rows as the grid holds them, in order (types as letters).
  std::vector<UserColumnRow> Rows() const;
  bool Changed() const { return changed_; }

  // Appends a row; the navigator's insert puts one at the current row.
  void AddBtnClick();
  void InsertRowHere();
  void DeleteBtnClick();
  // Drops what is being typed in the current cell.
  void DropTyping();
  // Reads the list again as FileXRep holds it, dropping the changes.
  void ReloadRows();
  // Rebuilds FileXRep from the list; false (with the message shown and the
  // offending row current) when the list or the database refused.
  bool GenTableBtnClick();
  void OkBtnClick();

  QTableWidget* DBStructGrid = nullptr;

 protected:
  void done(int result) override;

 private:
  void AddRow(const UserColumnRow& row, int at, int seq);
  // A typed order number: a repeated one is refused and goes back, else the
  // rows are shown in the new order.
  void SeqEdited(QTableWidgetItem* item);
  // The order number for a row inserted at the current one (the numbers are
  // made steps of 10 first when they are not).
  int InsertSeqHere();

  bool changed_ = false;
  bool loading_ = false;
  bool closing_ = false;
};

}  // namespace vyr
