// TEditLibraryFrm, the editor of the loaded sub-form library: its sub-forms,
// their items and their fields in grids over CB20L, CB23L and CB24L, with the
// master form's entry and field dictionaries beside them read-only. Storing
// a sub-form checks it against the master form, copies its master-form form
// on its first store and carries renames, body types and deletions to its
// items and fields. Closing after a change writes the library file.
#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>

class QStackedWidget;

namespace vyr {

class Table;
class TFormOptionList;
class TMKGrid;
class TRowEditBoxes;

class TEditLibraryFrm : public QDialog {
  Q_OBJECT

 public:
  enum Sheet { FormSheet, FormEntrySheet, FormFieldSheet, EntrySheet, FieldSheet, SheetCount };

  explicit TEditLibraryFrm(QWidget* owner = nullptr);
  ~TEditLibraryFrm() override;

  // Set by every store and delete; the library is written at close then.
  bool LibraryChanged = false;
  // The sub-form's options on the second panel of the 表單 page.
  TFormOptionList* OptionCListBox = nullptr;

  Table& SheetTable(Sheet sheet) const { return *tables_[sheet]; }
  TMKGrid* SheetGrid(Sheet sheet) const { return grids_[sheet]; }
  void ShowSheet(Sheet sheet);
  Sheet Shown() const { return shown_; }
  // The edit boxes of a sub-form page (表單, 項次, 欄位); nullptr for another.
  TRowEditBoxes* PageBoxes(Sheet sheet) const { return sheet <= FormFieldSheet ? boxes_[sheet] : nullptr; }
  bool OtherPanelShown(Sheet sheet) const;
  // Stores the pending edit of every table; false when one was refused.
  bool PostAll();
  void ExitBtnClick();
  // 匯入副表單 / 匯出副表單 over the edited library; an import marks it changed.
  void TransferSubForms(bool import);
  // 使用總表名稱, 將所有表單的字型設定為本張的字型, 將同欄位號碼的列印模式改成相同.
  void RefreshAllBtnClick();
  void SetAllFontSBtnClick();
  void SetAllModeSBtnClick();
  // 使用表格式編輯: the raw grid view; a changed row marks the library changed.
  void ToGridSBtnClick();

  // F4: after the question, the library's tables are read again from its
  // file and the editor closes without writing it.
  void DiscardChanges();

 protected:
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void InstallSubFormRules(Table& forms);
  // Reads the library tables again after a batch change, which marks the
  // library changed.
  void RefreshLibrarySheets();
  // The boxes of a sub-form page below its grid, and their rules.
  QWidget* BuildPageBoxes(Sheet sheet, QWidget* parent);
  void LoadPageBoxes(Sheet sheet);
  void ApplyLibraryPanelRules();
  // Shows the current rows again in every page's boxes.
  void LoadAllPageBoxes();

  std::array<std::unique_ptr<Table>, SheetCount> tables_;
  std::array<TMKGrid*, SheetCount> grids_{};
  std::array<QWidget*, SheetCount> pages_{};
  std::array<TRowEditBoxes*, FormFieldSheet + 1> boxes_{};
  std::array<QStackedWidget*, FormFieldSheet + 1> panels_{};
  Sheet shown_ = FormSheet;
  // The sub-form as it was when its row became current.
  std::string oldName_, oldType_;
  int oldNo_ = 0;
  std::string deletingName_;
  int deletingNo_ = 0;
  bool inserting_ = false;
  bool closing_ = false;
};

}  // namespace vyr
