// TTWApplicationFrm ("單一窗口簽審資料"): the single-window permit and
// inspection applications of a declaration, one a row, each with its fields
// on pages, its item numbers, attached documents, inspection marks and
// alcohol consent numbers; OK writes them back as XML into the entry.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editors/entry/dialogs/permits/PermitApplications.h"
#include "editors/entry/dialogs/permits/PermitCodePickers.h"
#include "editors/entry/dialogs/permits/PermitItemNumbers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vyr {

class GridRowNavigator;

class TTWApplicationFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TTWApplicationFrm(const std::vector<std::string>& entryLines, QWidget* parent = nullptr);

  // After OK (result 6): the applications as the entry's XML lines.
  std::vector<std::string> EntryLines;

  void OkBtnClick();
  void ExitBtnClick();
  // Prints the current application from a copy of the work tables.
  void PrintBtnClick();
  // Opens the print dialog on the copy at the kind's form; empty: TPrintForm.
  std::function<void(const std::string& kind)> PrintCopyHook;
  void GetMsgIDSBtnClick();
  void InsertApplication();
  void DeleteApplication();
  // The buttons 匯入, 匯出 and 匯入代理人資料: the current application to or
  // from the header entries by the kind in the kind box.
  enum class PermitTransfer { Import, Export, Agent };
  void Transfer(PermitTransfer direction);
  // The kind chosen in the kind box: its layout and its agency.
  void eTradeTypeDBCBoxClick(bool pickedByUser);
  const std::vector<PermitApplication>& Applications() const { return applications_; }
  // The entry's lines could not be read at all (the reason was shown): the
  // window is not opened.
  bool ReadFailed() const { return readFailed_; }

  // The code pickers: a field's picker button, a double click on a coded
  // column of the documents or the marks, and on the documents' file name.
  void PickFieldCode(const std::string& field);
  void DocumentCellPicked(int row, int column);
  void MarkCellPicked(int row, int column);
  // Answers in place of the code picker (tests); empty: the picker of the
  // main database's code tables.
  struct CodePick {
    std::string Table, FilterField, FilterValue;
    std::vector<std::string> HiddenFields;
  };
  std::function<bool(const CodePick& pick, std::string& code)> PickCodeHook;

 protected:
  void reject() override;

 private:
  QWidget* BuildFieldPage(const std::string& page);
  QTableWidget* BuildGrid(const char* name, const std::vector<const char*>& titles);
  void ShowApplication(int index);
  void TakeApplication();
  // Posts the rows being edited in the lists and takes the boxes into the
  // current application; false, with the key violation shown, when a row or
  // the application repeats a key, and the step stops.
  bool PostApplication();
  bool RowRepeatsKey(QTableWidget* grid, int row) const;
  std::vector<PermitMarkRow> MarkRows() const;
  void ShowApplicationList();
  void ApplyKindLayout(const std::string& kind);
  void Changed() { dataModified_ = true; }
  bool PickCode(const PermitCodePicker& picker, std::string& code);
  QWidget* WithPickerButton(QLineEdit* edit, const std::string& field);
  void ConnectGridPickers();

  std::vector<PermitApplication> applications_;
  int current_ = -1;
  bool filling_ = false;
  // The agency as it stood when the user entered its box.
  QString agencyOnEnter_;
  bool dataModified_ = false;
  bool readFailed_ = false;
  // Some lines could not be read (they were named): the window only shows
  // what was read, and OK is off.
  bool viewOnly_ = false;
  QTableWidget* applicationGrid_;
  QComboBox* kindBox_;
  QTabWidget* pages_;
  QLineEdit* itemNoEdit_;
  QTableWidget* documentGrid_;
  QTableWidget* markGrid_;
  QTableWidget* consentGrid_;
  std::map<std::string, QLineEdit*> edits_;
  std::map<std::string, QLabel*> labels_;
  std::map<std::string, QPushButton*> pickerButtons_;
  std::vector<GridRowNavigator*> detailNavigators_;
  std::vector<int> docColumnWidths_;  // the documents' design widths
  int lastFileFilter_ = 1;            // the attachment dialog's file type last chosen
};

// Opens the window on an entry's lines: 6 with the new lines after OK, 2 on
// Cancel without changes, 7 when the user left without saving.
int RunTWApplicationWindow(std::vector<std::string>& lines);

}  // namespace vyr
