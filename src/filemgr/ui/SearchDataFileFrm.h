// TSearchDataFileFrm, the content search of the registered data files: one
// or two texts looked for in the files' header values and body rows, the
// hits listed in a memo that a double click turns into the file and place
// to open.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "filemgr/FileMgrHooks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class DataSet;

class TSearchDataFileFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSearchDataFileFrm(QWidget* owner = nullptr);

  // In: the file manager's listing, searched when only the shown rows are
  // asked for.
  DataSet* FileListDataSet = nullptr;
  // Out after OK: the picked file (empty: none) and the place of the hit.
  std::string PickedFile;
  int PickedKind = 1, PickedNumber = 0, PickedFieldNo = 0;

  void ExecBtnClick();
  // A double click on the result line at index.
  void PickLine(int index);
  std::vector<std::string> ResultLines() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRadioButton *AllRBtn = nullptr, *PartRBtn = nullptr;
  QCheckBox *EntryCBox = nullptr, *InvoiceCBox = nullptr, *PackingCBox = nullptr, *StatisCBox = nullptr;
  QCheckBox *eTradeCBox = nullptr, *BodyCBox = nullptr, *F4OnlyCBox = nullptr;
  QCheckBox *CaseSensitiveCBox = nullptr, *CareSpaceCBox = nullptr;
  QLineEdit *Search1Edit = nullptr, *Search2Edit = nullptr;
  QComboBox* ConditionCBox = nullptr;
  QPlainTextEdit* ResultMemo = nullptr;
  QLabel *ShowPanel = nullptr, *CanAgentLabel = nullptr;
  QPushButton *StopBBtn = nullptr, *ExecBtn = nullptr, *ExitBtn = nullptr, *ClearBBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  bool stopRequested_ = false;
};

// The search over a listing as the file manager runs it: the form shown
// modally; what was picked, or nothing.
DataFileSearchHit ShowDataFileSearch(DataSet& rows);
// Installs the form as the file manager's content search.
void InstallDataFileSearchForm();

}  // namespace vyr
