// TEditEntryFrm, the header/footer editor: the master forms on the left, the
// entries of the chosen form, the value memo of the current entry and the
// info panel. Every decision is the core editor's; the form shows its state
// and hands it the user's keys.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>

#include <memory>
#include <string>

#include "editors/entry/EntryEditor.h"
#include "editors/entry/OneLineEntries.h"

class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;

namespace vyr {

class TEditEntryFrm;

// The value memo: passes its keys to the editor before typing them.
class TEntryDataMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  TEntryDataMemo(TEditEntryFrm* form, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TEditEntryFrm* form_;
};

class TEditEntryFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditEntryFrm(QWidget* parent = nullptr);
  ~TEditEntryFrm() override;

  // Set by the caller before the form is shown: the entry to open at (-1
  // none), and whether the line-item editor opened it.
  int StartEntryNo = -1;
  bool CalledFromBodyEditor = false;
  // Read by the line-item editor after the form closed: 1 closes it too.
  int ExitCode() const { return editor_.ExitCode; }

  EntryEditor& Editor() { return editor_; }
  // Opens the tables; false when Entry cannot be opened (reported).
  bool LoadEditorData();
  // The form list's row of the form: its entries shown.
  void ShowForm(int formNo);
  // Shows the editor's current entry in the grid, the memo and the labels.
  void ShowEntry();

  // Commands of the buttons and keys.
  void ExitSBtnClick();
  void SaveSBtnClick();
  void ToDateFormatClick();
  void DoGetNNWClick();
  void EditBodyDataSBtnClick();
  void PMAbortAllClick();
  void CalculatorSBtnClick();
  void DoSayTotalWizardClick();
  // Runs a core command on the memo: the memo's text goes to the editor and
  // comes back with its caret.
  void RunOnMemo(const std::function<void()>& command);
  // A key of the memo; true when the editor took it.
  bool MemoKey(QKeyEvent* event);
  void MemoLeft();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillForms();
  void FillEntries();
  void ShowListedValue(int row);
  void OneLineValueChanged(QTableWidgetItem* item);
  void PullMemo();
  void PushMemo();
  void ShowEscState();
  void BuildMenu();

  EntryEditor editor_;
  std::unique_ptr<OneLineEntries> oneLine_;
  bool firstShow_ = true;
  bool filling_ = false;
  bool pushing_ = false;
  // The entry row last shown, refreshed once it is left.
  int shownRow_ = -1;
  std::string formNameTypeAhead_;
  QMenuBar* menu_;
  QComboBox* classCBox_;
  QTableWidget* formNoDBGrid_;
  QTableWidget* entryDataMKGrid_;
  TEntryDataMemo* dataMemo_;
  QLabel* entryInfoLabel_;
  QLabel* escCmdLabel_;
  QSplitter* vSplitter_;
  QSplitter* hSplitter_;
};

// Opens the header/footer editor modally on the open data file at an entry
// (-1: where it was left).
void RunEditEntryForm(int entryNo);
// Button B: the line items, and the header editor after them when they were
// left for it.
void RunEditDataForms();
// Installs the two behind the main window's hooks.
void InstallEditEntryForms();

}  // namespace vyr
