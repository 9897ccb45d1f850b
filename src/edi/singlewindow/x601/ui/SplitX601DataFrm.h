// The X601 batch window: a registered source data file, its items with the
// values that differ per item, and the buttons that write, check, send and
// print one data file per item.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "edi/etrade/MessageDispatch.h"
#include "edi/singlewindow/x601/X601SplitRun.h"
#include "platform/db/Variant.h"

class QColor;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vyr {

// What the file manager hands the window: its current row's data file and
// column values (the registry rows of the new files take them), and the
// batch print of files (empty: printing is not offered).
struct X601SplitCaller {
  std::string Folder, Name;
  std::vector<std::pair<std::string, Variant>> RowValues;
  std::function<void(const std::vector<std::string>& paths)> BatchPrint;
};

class TSplitX601DataFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSplitX601DataFrm(X601SplitCaller caller, QWidget* owner = nullptr);

  // Finds the caller's file among the sources, offering to add it.
  void FormActivate();
  void DoBtnClick();
  void LogicalCheckBtnClick();
  void SendBtnClick();
  void PrintBtnClick();
  void StopBtnClick();
  void CloseBtnClick();
  // Ctrl+Del in the source grid deletes the registered source with its item
  // rows, in the item grid the current item row; each asks first.
  void DeleteSourceClick();
  void DeleteItemClick();

  bool HasSource() const { return hasSource_; }
  // The result panel's lines.
  std::vector<std::string> ResultLines() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowAccountBox();
  void FillItems();
  // The source row and the buttons that need one.
  void ShowSource();
  void ItemEdited(int row, int column);
  void ItemDoubleClicked(int row, int column);
  // The grid's selected rows: the panel colour shaded, yellow while a run goes.
  void SetSelectionColor(const QColor& color);
  void BigMarkChanged(int index);
  // Lets the window's messages through; true once Stop was pressed.
  bool StopRequested();
  void BeginRun(bool withPanel);
  void EndRun();
  void ShowLines(const std::vector<std::string>& lines);

  X601SplitCaller caller_;
  X601SplitSource source_;
  bool hasSource_ = false, activated_ = false, stop_ = false, filling_ = false;
  std::vector<VanAccountLine> accounts_;
  QLabel* fileLabel_ = nullptr;
  QComboBox* bigMarkCBox_ = nullptr;
  QComboBox* userIDCBox_ = nullptr;
  QTableWidget* sourceGrid_ = nullptr;
  QTableWidget* itemGrid_ = nullptr;
  QWidget* resultPanel_ = nullptr;
  QPlainTextEdit* resultMemo_ = nullptr;
  QPushButton *doBtn_ = nullptr, *checkBtn_ = nullptr, *sendBtn_ = nullptr, *printBtn_ = nullptr,
              *stopBtn_ = nullptr, *closeBtn_ = nullptr;
};

}  // namespace vyr
