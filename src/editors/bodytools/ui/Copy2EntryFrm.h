// "拷貝副檔的表頭資料至主檔": header and footer entries of a secondary data
// file copied into the main file, one entry, a form's, all or the selected
// ones, or a secondary text added to the main one.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "editors/bodytools/HeaderCopy.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace vyr {

class Table;

class TCopy2EntryFrm : public QDialog {
  Q_OBJECT

 public:
  // slot: the secondary file copied from.
  explicit TCopy2EntryFrm(int slot, QWidget* parent = nullptr);
  ~TCopy2EntryFrm() override;

  int CurrentEntryNo() const;
  void SelectEntry(int entryNo);
  void ClassChanged();
  // A double click on the form list: the form-description window picks the
  // form whose entries are listed.
  void FormNoDBGridDblClick();
  void OverWriteBtnClick();
  // Puts the secondary text before (0), after (1) or at the cursor (2) of
  // the main text.
  void AddSecondText(int where);
  void SaveDBDFileBtnClick();
  void ExitBtnClick();

 protected:
  void reject() override;
  // Leaving the main memo stores its edits.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowForms();
  void ShowEntries();
  void LoadMemos();
  void SaveMasterMemo();
  void MainChanged();
  std::vector<int> EntriesToCopy() const;

  int slot_;
  std::unique_ptr<Table> mainEntry_, secondEntry_;
  std::vector<HeaderCopyForm> forms_;
  std::vector<HeaderCopyEntry> entries_;
  int shownEntryNo_ = 0;
  bool memoChanged_ = false;
  bool loading_ = false;
  bool closing_ = false;

  QLabel *masterNameLabel_, *secondNameLabel_;
  QWidget* classPanel_;
  QComboBox* classCBox_;
  QTableWidget *formGrid_, *entryGrid_;
  QPlainTextEdit *secondMemo_, *masterMemo_;
  QRadioButton *oneByOne_, *oneSheet_, *allEntries_, *selected_;
  QCheckBox* keepCBox_;
  QPushButton *addFirstBtn_, *addLastBtn_, *addCursorBtn_, *saveBtn_;
};

}  // namespace vyr
