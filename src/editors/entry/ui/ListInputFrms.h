// The grid windows of two header entries: the invoices (TAppInvoiceFrm) and
// the containers (TContainerFrm) of a declaration, one row a line of the entry.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "editors/entry/ContainerRows.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/InputWindowLists.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace vyr {

class GridRowNavigator;

// A grid of text cells with its navigator and the three closing buttons: OK
// (1), "儲存並回原項次" (Yes, 6, shown when the request asks) and Cancel (2).
// OK and Yes close only when Save accepts; the lines stay as given otherwise.
class TListInputFrm : public QDialog {
  Q_OBJECT

 public:
  std::vector<std::string> Lines() const { return lines_; }

 protected:
  TListInputFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                const char* gridName, const QStringList& titles, int helpPage, QWidget* parent);
  // Turns the grid into lines; false keeps the window open. checked is false
  // for Yes, which saves without the checks.
  virtual bool Save(bool checked) = 0;

  // The trimmed Big5 text of a cell; rows whose cells are all blank are not
  // rows of the list.
  std::string Cell(int row, int column) const;
  std::vector<int> FilledRows() const;
  void SetRow(int row, const std::vector<std::string>& cells);
  void AddRow(const std::vector<std::string>& cells);
  void UpdateRecordLabel();
  // The column's cells edit with an ellipsis button that runs click.
  void AddEllipsisButton(int column, std::function<void(int row)> click);
  // Enter and Alt+O act as OK, Esc and Alt+X as Cancel wherever the focus
  // is, a cell being typed included.
  void PreviewOkAndCancelKeys();
  // The column's cells edit in a box offering items.
  void AddPickList(int column, const QStringList& items);
  // Captions OK and Cancel as the window names them.
  void CaptionCloseButtons(const char* ok, const char* cancel);
  // After a row was added or deleted by the navigator.
  virtual void RowsChanged() {}
  // The navigator's insert: a row at the end, made current.
  virtual void InsertRowClick();
  // Asks "以插入方式增加 ..." and adds a row before the current one (Yes), at
  // the end (OK) or none (Cancel); the new row is current at column.
  void AskAndInsertRow(int column);

  QVBoxLayout* optionArea_ = nullptr;
  QTableWidget* grid_ = nullptr;
  GridRowNavigator* navigator_ = nullptr;
  std::vector<std::string> lines_;
  // Whether the navigator's delete asks first.
  bool askBeforeDelete_ = true;

 private:
  void Close(int result);
  void DeleteRow();

  QLabel* recordLabel_ = nullptr;
  int helpPage_ = 0;
};

// Invoice numbers and amounts: rows in number order, a number once.
class TAppInvoiceFrm : public TListInputFrm {
  Q_OBJECT

 public:
  TAppInvoiceFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                 QWidget* parent = nullptr);

 private:
  bool Save(bool checked) override;
  // False, after saying so, when the row's number stands in another row.
  bool PostRow(int row);

  bool moving_ = false;
};

// Container numbers, types, loading methods, quantities and, as the user
// chooses, shipping-order details, seal numbers and verified gross masses,
// with the options the data file keeps for them. A typed row is stored when
// the cursor leaves it, as a table row is posted.
class TContainerFrm : public TListInputFrm {
  Q_OBJECT

 public:
  TContainerFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                QWidget* parent = nullptr);

  void CopyBtnClick();
  void PasteCartonNoMenuItemClick();
  void CopyToMenuItemClick(bool blanksOnly);
  // Shows the columns the SO, seal and VGM boxes ask for.
  void SIContainerCBoxClick();
  // Opens the type or method picker for the current row (Style or By column).
  void EditButtonClick(int column);

 protected:
  void RowsChanged() override;

 private:
  bool Save(bool checked) override;
  std::vector<ContainerRow> Rows() const;
  ContainerRow GridRow(int row) const;
  void PutRow(int row, ContainerRow container);
  void ShowRows(const std::vector<ContainerRow>& rows);
  void TakeOptions();
  void SortBoxClick(QCheckBox* box);
  void AddContainerImport(QHBoxLayout* row);
  void ImportContainers(bool checked);
  void CellChanged(int row, int column, int previousRow, int previousColumn);
  void ItemChanged(int row, int column);
  // Stores the typed row: false when it was refused and the cursor must stay.
  bool PostRow(int row);
  bool PostPending();
  void UpdateCount();

  ContainerOptions options_;
  ContainerDefaults defaults_;
  bool soUnitShown_ = false;
  bool showFinished_ = false;
  bool loading_ = false;
  bool moving_ = false;
  int editedRow_ = -1;
  QCheckBox* ascending_ = nullptr;
  QCheckBox* descending_ = nullptr;
  QCheckBox* qtyUnit_ = nullptr;
  QCheckBox* checkNumbers_ = nullptr;
  QRadioButton* elevenOnly_ = nullptr;
  QCheckBox* checkCount_ = nullptr;
  QLineEdit* count_ = nullptr;
  QRadioButton* notDescribed_ = nullptr;
  QRadioButton* chinese_ = nullptr;
  QRadioButton* english_ = nullptr;
  QCheckBox* printQty_ = nullptr;
  QCheckBox* outStyle_ = nullptr;
  QCheckBox* siContainer_ = nullptr;
  QCheckBox* sealNos_ = nullptr;
  QCheckBox* vgm_ = nullptr;
};

}  // namespace vyr
