// The twin editors of the database export formats: TSetExportFormatFrm
// ("定義表頭尾資料匯出至資料庫的格式", header formats of JRWForm) and
// TSetExportBodyFrm ("定義表身資料匯出至資料庫的格式", item formats of
// JRWBody). One format at a time: its settings above, its rows in a grid
// with the detail of the current row beside it.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "common/db/ExportDBaseFormats.h"
#include "exchange/dbexport/DbExportFormatRows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace vyr {

class TExportFormatEditor : public QDialog {
  Q_OBJECT

 public:
  TExportFormatEditor(bool items, QWidget* owner);
  bool Items() const { return items_; }

  // The format shown; -1 when none.
  int Current() const { return current_; }
  TExportDBaseEntry* CurrentFormat();
  void FormShow();
  void CodeCBoxClick(int position);
  void CodeCBoxExit();
  void DatabaseTypeCBoxClick();
  void DatabaseNameEditExit();
  void SearchBtnClick();
  void ExcelSBtnClick();
  void ByEntrySBtnClick();
  void SetAppWatSBtnClick();
  void OneItemRBtnClick(bool oneItem);
  void DeleteBtnClick();
  void DupFormatBtnClick();
  void ExportBtnClick();
  void ImportBtnClick();
  void PrintBtnClick();
  void ExitBtnClick();
  // Rows: the grid's row chosen, a new row, the row posted, deleted.
  void SelectRow(int index);
  void InsertRow();
  bool PostRow();
  // Posts a new row, or the current row when its detail fields were edited;
  // false when the row checks refused it (the row stays in editing).
  bool PostPending();
  void DeleteRow();

  // Input boxes (caption, prompt, value): false on cancel. Replaced by tests.
  std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> AskText;

  QComboBox *DefaultCodeCBox = nullptr, *CustomerCBox = nullptr, *CodeCBox = nullptr,
            *DatabaseTypeCBox = nullptr, *DatabaseModeCBox = nullptr, *MySQLAliasCBox = nullptr,
            *LoginUserCBox = nullptr, *ExportIECBox = nullptr, *ExportSYSCBox = nullptr,
            *ItemBodyCBox = nullptr;
  QLineEdit* DatabaseNameEdit = nullptr;
  QLabel* MySQLAliasLB = nullptr;
  QCheckBox *JRWAutoCBox = nullptr, *JRWClearCBox = nullptr, *BMarkCBox = nullptr, *TotalCBox = nullptr,
            *SubTotalCBox = nullptr, *SpaceCBox = nullptr;
  QRadioButton *OneLineRBtn = nullptr, *OneItemRBtn = nullptr, *ByItemNoRBtn = nullptr, *ByQTYRBtn = nullptr;
  QToolButton *SearchBtn = nullptr, *ExcelSBtn = nullptr, *ByEntrySBtn = nullptr, *SetAppWatSBtn = nullptr;
  QTableWidget* FormatDBGrid = nullptr;
  // The detail of the current row.
  QLineEdit *SEQEdit = nullptr, *LineEdit = nullptr, *StartPosEdit = nullptr, *DataLenEdit = nullptr,
            *ShowNameEdit = nullptr, *FieldNameEdit = nullptr, *FieldLengthEdit = nullptr,
            *NoteEdit = nullptr;
  QComboBox *DataTypeCBox = nullptr, *DataFromCBox = nullptr, *ConditionCBox = nullptr,
            *FieldTypeCBox = nullptr;
  QCheckBox *KeyCBox = nullptr, *DelKeyCBox = nullptr;
  QLabel *LineLabel = nullptr, *StartPosLabel = nullptr, *DataLenLabel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillCodeLists();
  void LoadCustomerChoices();
  void ShowFormatControls();
  void StoreFormatControls();
  void ShowAliasChoice();
  void SetLineCaption(bool pages);
  void ReloadRows(int select);
  void ShowRow(const DbExportFormatRow& row);
  DbExportFormatRow RowOfControls() const;
  bool RowEdited() const;
  void SaveSettings();
  void AddFormat(const std::string& code, const TExportDBaseEntry* copyFrom);
  int FormatCount() const;
  TExportDBaseEntry& FormatAt(int index);

  bool items_;
  int current_ = -1;
  int codeEntered_ = -1;
  bool shown_ = false;
  bool closed_ = false;
  std::vector<std::string> customerLines_;
  int customerWidth_ = 8;
  std::vector<DbExportFormatRow> rows_;
  int row_ = -1;
  bool inserting_ = false;
  // The detail fields as the current row was shown, to tell an edited row.
  DbExportFormatRow shownRow_;
  std::vector<std::string> touchedCodes_;
};

class TSetExportFormatFrm : public TExportFormatEditor {
  Q_OBJECT

 public:
  explicit TSetExportFormatFrm(QWidget* owner = nullptr) : TExportFormatEditor(false, owner) {}
};

class TSetExportBodyFrm : public TExportFormatEditor {
  Q_OBJECT

 public:
  explicit TSetExportBodyFrm(QWidget* owner = nullptr) : TExportFormatEditor(true, owner) {}
};

// Opens the family's editor modally; true when it was left by its exit button.
bool OpenExportFormatEditor(QWidget* owner, bool items);

}  // namespace vyr
