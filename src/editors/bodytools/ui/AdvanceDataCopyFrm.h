// "進階資料檔拷貝": line-item rows of a source beside the same body of the
// open data file, copied by selection, all at once or by item numbers, and
// the header values of a source data file; OK saves the data file, Cancel
// puts the bodies back as they were.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "common/registry/GridLayouts.h"
#include "editors/body/BodyToolHooks.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace vyr {

class Table;

class TAdvanceDataCopyFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAdvanceDataCopyFrm(AdvanceDataCopyDialog& dialog, QWidget* parent = nullptr);
  ~TAdvanceDataCopyFrm() override;

  // False when the source data file could not be read: the window has
  // nothing to show.
  bool Opened() const { return opened_; }

  void OneSelectionSBtnClick();
  void DoAllSBtnClick();
  void CopyByNoSBtnClick();
  void EntrySBtnClick();
  void OKSBtnClick();
  void CancelSBtnClick();

  // Checked, the target grid's cells can be edited and its column
  // replaced; the box and its menu twin follow each other.
  void NotReadOnlyCBoxClick(bool editable);
  // A blank target row before the current one, posted at once.
  void InsertSBtnClick();
  void DeleteSBtnClick();
  void SrcInsertSBtnClick();
  void SrcDeleteSBtnClick();

  // The target grid's columns: the picker adds fields after the last
  // column or replaces the current one; the default drops the saved layout.
  void AddFielMenuItemClick();
  void ReplaceFieldmenuItemClick();
  void DefaultFieldMenuItemClick();
  // What the picker's OK does: the layout is saved for the body kind.
  void ApplyPickedColumns(int column, bool replace, const std::vector<int>& fieldNos);
  // A column dragged from visual place from to to; kept in the layout the
  // next pick saves.
  void ObjDBGridColumnMoved(int logical, int from, int to);

  void reject() override;  // Esc and the close box cancel

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenCopyTables(int kind);
  void ShowRows(QTableWidget* grid, Table& table, const FileMgrGridColumns& columns, bool source);
  void ShowTables(int targetRow);
  void PickCopyColumns(int column, bool replace);
  void ObjCellChanged(QTableWidgetItem* cell);
  void MarkTargetChanged();

  AdvanceDataCopyDialog& dialog_;
  int kind_ = 0;
  bool opened_ = false;
  bool modified_ = false;
  FileMgrGridColumns targetColumns_, sourceColumns_;
  std::unique_ptr<Table> target_, source_;
  QTableWidget* objGrid_;
  QTableWidget* srcGrid_;
  // The titles over the target and the source grid.
  QLabel* objTitle_ = nullptr;
  QLabel* srcTitle_ = nullptr;
  std::array<QRadioButton*, 4> kindBtns_{};
  QRadioButton* toCurrentBtn_;
  QCheckBox* notSpaceBox_;
  QCheckBox* notReadOnlyBox_;
  QAction* notReadOnlyItem_;
  QPushButton* deleteBtn_;
  QPushButton* entryBtn_;
  ItemCopyDialog byNumber_;  // kept between uses of the by-number dialog
};

// Shows the window modally: kDialogOK after OK, else kDialogCancel.
int RunAdvanceDataCopyForm(AdvanceDataCopyDialog& dialog);

}  // namespace vyr
