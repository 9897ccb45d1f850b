// TEditLibraryFrm, the editor of the loaded sub-form library: lists of its
// sub-forms, the current sub-form's items and fields (CB20L, CB23L, CB24L)
// and the master form's entry and field dictionaries (read-only) on the
// left, each list's row shown in boxes on its page on the right. Storing a
// sub-form checks it against the master form, copies its master-form form
// on its first store and carries renames, body types and deletions to its
// items and fields. Closing after a change writes the library file.
#pragma once

#include <QColor>
#include <QDialog>

#include <array>
#include <memory>
#include <string>

#include "design/RequiredFormRows.h"

class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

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
  // The edit boxes of a page; those of the dictionaries only show.
  TRowEditBoxes* PageBoxes(Sheet sheet) const { return boxes_[sheet]; }
  bool OtherPanelShown(Sheet sheet) const;
  // Stores the pending edit of every table; false when one was refused.
  bool PostAll();
  // 增加 on a page: a sub-form with its defaults; an item or field of the
  // current sub-form with its sequence and defaults (a field needs a body
  // item, and brings the sub-form and that item to one body type).
  void InsertRow(Sheet sheet);
  void ExitBtnClick();
  // 匯入副表單 / 匯出副表單 over the edited library; an import marks it changed.
  void TransferSubForms(bool import);
  // 使用總表名稱, 將所有表單的字型設定為本張的字型, 將同欄位號碼的列印模式改成相同.
  void RefreshAllBtnClick();
  void SetAllFontSBtnClick();
  void SetAllModeSBtnClick();
  // 使用表格式編輯: the raw grid view; a changed row marks the library changed.
  void ToGridSBtnClick();

  // 調整表單版面位置: the library is written first, then the layout adjuster
  // opens on the current sub-form and writes the library again itself.
  void AdjustFormBtnClick();
  // 批次更改欄位水平位置 over the library's CB24L.
  void ChangePosSBtnClick();
  // 選擇圖檔 of the 表單 and 項次 pages.
  void SelectImageFileClick(Sheet sheet);

  // A click on a list: its page is shown (the field list also moves the item
  // list to the field's item); the list's type-ahead starts again.
  void ListClick(Sheet sheet);
  // A double click on the item, field or a dictionary list: the number
  // picker over its rows.
  void PickListNumber(Sheet sheet);
  // A digit typed into a list (every list but the sub-forms'); another key
  // empties every list's type-ahead.
  void TypeAheadDigit(Sheet sheet, char digit);
  void ClearTypeAhead();
  const std::string& TypeAheadBuffer(Sheet sheet) const { return typeAhead_[sheet]; }
  // A click on the title of a dictionary list: number order and name order
  // in turn.
  void ToggleDictionaryOrder(Sheet sheet);
  bool DictionaryByName(Sheet sheet) const { return sheet == EntrySheet ? entriesByName_ : fieldsByName_; }
  // F1 on the sub-form list: the form picker over CB20L, moving to the one
  // picked.
  void PickSubFormByDescription();
  // The text colour of a list row (row in the list's order): grey for a
  // sub-form not offered for printing, the required-item colour for an item
  // or field the master form's form marks as required; false for the default.
  bool ListRowColour(Sheet sheet, int row, QColor& colour) const;

  // F4: after the question, the library's tables are read again from its
  // file and the editor closes without writing it.
  void DiscardChanges();

 protected:
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void InstallSubFormRules(Table& forms);
  void InstallItemAndFieldRules();
  // What a changed box of a sub-form, item or field does to the rest of its
  // row.
  void ItemOrFieldBoxChanged(Sheet sheet, const std::string& column);
  int oldItemEntryNo_ = 0;
  // Reads the library tables again after a batch change, which marks the
  // library changed.
  void RefreshLibrarySheets();
  // The boxes of a sub-form page below its grid, and their rules.
  QWidget* BuildPageBoxes(Sheet sheet, QWidget* parent);
  void LoadPageBoxes(Sheet sheet);
  void ApplyLibraryPanelRules();
  // Shows the current rows again in every page's boxes.
  void LoadAllPageBoxes();
  // The five lists on the left, narrowed to their columns.
  void BuildListGrids(QVBoxLayout* column);
  // The read-only boxes of a dictionary page with their list pairs.
  QWidget* BuildDictionaryBoxes(Sheet sheet, QWidget* parent);
  // The field dictionary lists the sub-form's body type, or every type
  // while its own page is shown.
  void LinkFieldDefinitions(bool allTypes);
  // The current sub-form's required items and fields, for the list colours.
  void ReadRequiredRows();
  // Puts a dictionary list into the order chosen, on its current row.
  void OrderDictionary(Sheet sheet);
  bool entriesByName_ = false, fieldsByName_ = false;
  // The 欄位 page shows the current item's number (read-only) and its
  // vertical place above the field's boxes.
  QWidget* BuildFieldItemBoxes(QWidget* parent);
  std::array<TRowEditBoxes*, 2> fieldItemBoxes_{};

  std::array<std::unique_ptr<Table>, SheetCount> tables_;
  std::array<TMKGrid*, SheetCount> grids_{};
  std::array<QWidget*, SheetCount> pages_{};
  std::array<TRowEditBoxes*, SheetCount> boxes_{};
  std::array<QTabWidget*, SheetCount> listPairs_{};
  std::array<std::string, SheetCount> typeAhead_;
  // The master form's forms (CB20), read-only, for the layout adjuster.
  std::unique_ptr<Table> masterForms_;
  RequiredFormRows required_;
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
