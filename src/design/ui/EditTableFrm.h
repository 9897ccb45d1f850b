// TEditTableFrm, the editor of the loaded master form: its forms, the
// entries and fields placed on the current form, the entry and field
// dictionaries and the parameters, each in a grid over its work table of
// WorkMainPath, with the checks and cascades of the designer on every store
// and delete. Closing after a change checks and saves the master form; F4
// abandons every change.
#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "design/TransferPickLists.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class QPushButton;

namespace vyr {

class Table;
class TMKGrid;
struct TMKGridColumn;
class TFormOptionList;
class TRowEditBoxes;

class TEditTableFrm : public QDialog {
  Q_OBJECT

 public:
  // The pages in their order, each over one table.
  enum Page { FormPage, FormEntryPage, FormFieldPage, EntryPage, FieldPage, CodePage, PageCount };

  explicit TEditTableFrm(QWidget* owner = nullptr);
  ~TEditTableFrm() override;

  // Set by every store, delete and bulk operation; read by the caller.
  bool EditorChanged = false;
  // True when the master form was written back on closing.
  bool Saved = false;

  Table& PageTable(Page page) const;
  // Stores the pending edit of every table; false when one was refused.
  bool StoreAll();
  void InsertRow(Page page);
  void DeleteRow(Page page);
  void ExitBtnClick();
  // F4: asks, and on Yes reads the file back and closes without saving.
  void AbandonEdits();
  void RefreshAllBtnClick();
  void CompareSBtnClick();
  // Writes the tables as text where the user chooses.
  void ToTextSBtnClick();
  // Lists the numbers of the page's rows and moves to the one picked.
  void PickRowNumber(Page page);
  // Moves the print places of many placed fields (TChangeFieldPosFrm).
  void ChangePosSBtnClick();
  // The layout adjuster on the current form.
  void AdjustFormBtnClick();
  // Forms of another master-form file taken into this one (the tables read
  // again), or forms of this one written into another file.
  void ImportFormSBtnClick();
  void ExportSBtnClick();
  // The current form's font on every form; the current field's print mode
  // on every field of its type and number.
  void SetAllFontSBtnClick();
  void SetAllModeSBtnClick();
  // The form picker over the form list: the list moves to the form chosen.
  void PickForm();
  // The raw grid editor of every table.
  void ToGridSBtnClick();
  // The lookup table of the current entry or field, and one of its columns.
  void SelectLookupTableClick(Page page);
  void SelectLookupFieldClick(Page page);
  // The column of the lookup table for the list pair number (1 to 12).
  void SelectListFieldClick(Page page, int number);
  // "選擇圖檔": the picture of the current form or placed entry.
  void SelectImageFileClick(Page page);
  // The sub-pages of the formula page, in their order.
  enum FormulaSubPage {
    ParameterSubPage,
    IPTransferSubPage,
    BodyTransferSubPage,
    SwitchSubPage,
    FormulaHelpSubPage
  };
  void ShowFormulaSubPage(FormulaSubPage subPage);
  // The Item and Packing fields with the fields that receive them.
  Table& TransferTable() const { return *transferTable_; }
  // The fields of the chosen source body with the fields of the destination
  // body that receive them ("來源欄", "目的欄").
  Table& BodyTransferTable() const { return *bodyTransferTable_; }
  void ChooseTransferSource(TransferBody source);
  void ChooseTransferDestination(TransferBody destination);
  TransferBody TransferDestination() const { return transferDestination_; }
  // "預設值": each source field sends to the destination field of its number.
  void FillTransferDefaultsClick();
  // Shows only the forms of that class in the form list; empty shows all.
  void ApplyClassFilter(const std::string& formClass);
  // The table a page edits ("CB20" ...).
  static const char* PageTableName(Page page);
  // The second panel of a page ("其他....") or its main panel.
  void ShowOtherPanel(Page page, bool other);
  bool OtherPanelShown(Page page) const;
  // A click on a list shows its page until the first number picker opens.
  bool PageSwitchingByClick() const { return clickSwitching_; }
  // Esc: drops the pending edit of every table; false when none was pending.
  bool CancelPendingEdits();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  // A key that is no digit, wherever it is typed, forgets the digits typed
  // into the lists; a click on a list forgets that list's digits.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Reading another master-form file (import, export, comparison) sets the
  // format and file dates of the one being edited back as they were.
  struct KeptMasterFormDates {
    KeptMasterFormDates();
    ~KeptMasterFormDates();
    KeptMasterFormDates(const KeptMasterFormDates&) = delete;
    KeptMasterFormDates& operator=(const KeptMasterFormDates&) = delete;
    std::string FormatDate, FileDate;
  };
  void OpenTables();
  void CloseTables();
  void InstallRules(Page page);
  void FollowCurrentForm();
  void RefreshGrids();
  int CurrentFormNo() const;
  // Opening: the class filter and the form list start where the user works.
  void StartOnCurrentForm();

  std::array<std::unique_ptr<Table>, PageCount> tables_;
  // Digits typed into the entry and field lists, per page, and the row
  // colours of the lists.
  void AddGridTypingAndColours();
  void TypeAheadDigit(Page page, char digit);
  // I, P, S, T or X typed into the field dictionary: its first field of
  // that type, or no move when it lists none.
  void JumpToFieldType(char type);
  std::array<std::string, PageCount> typeAhead_;
  void WatchKeysAndClicks();
  // The form list and the dictionaries by name (true) or by number.
  void ToggleListOrder(Page page);
  std::array<bool, PageCount> byName_{};
  // The form list's two worked-out columns: by number, the number right
  // aligned in 8 characters and the name; by name, the name and the number.
  void SetFormListColumns();
  // The letters typed into the form list; the list goes to the first form
  // whose name begins with them, and when none does they are forgotten.
  void FindFormByTypedName(char typed);
  std::string formListSearch_;
  std::array<TMKGrid*, PageCount> grids_{};
  void FillClassFilter();
  // The window's layout: the captioned columns of the lists, each page's
  // navigator, the page a click on a list shows and what a page shows.
  static std::vector<TMKGridColumn> ListGridColumns(Page page);
  QWidget* PageNavigator(Page page, QWidget* parent);
  QWidget* FormulaNavigator(const char* name, Table& rows, TMKGrid* grid, QWidget* parent);
  QWidget* WithNavigator(TMKGrid* grid, const char* name, Table& rows);
  void SwitchPageByClick(Page page);
  void ReturnToFormPage();
  void PageShown(int page);
  // The field dictionary lists every field on its own page, the Item and
  // Packing fields or the source body's on the transfer sub-pages, and the
  // fields of the current form's body type elsewhere.
  void ApplyFieldView();
  QWidget* FormGridsPanel = nullptr;
  bool clickSwitching_ = true;
  bool formulaPageOpened_ = false;
  bool fieldViewAll_ = true;
  std::vector<std::string> fieldViewTypes_;
  void BuildFormulaPage(QVBoxLayout* column, TMKGrid* parameterGrid);
  bool StoreTransferMap();

  TMKGrid* FormNoDBGrid = nullptr;
  QComboBox* ClassCBox = nullptr;
  TFormOptionList* OptionCListBox = nullptr;
  std::string classFilter_;
  QTabWidget* FormulaPageControl = nullptr;
  TMKGrid* TransferDBGrid = nullptr;
  TMKGrid* SwitchDBGrid = nullptr;
  std::unique_ptr<Table> transferTable_;
  // The body transfer sub-page and the receiving-field lists of both maps.
  void BuildBodyTransferPage();
  void InstallTransferColumns(TMKGrid* grid, bool bodyPage);
  void SetBodyTransferColumns();
  void FollowIPTransferRow();
  std::unique_ptr<Table> bodyTransferTable_;
  TMKGrid* BodyTransferDBGrid = nullptr;
  QButtonGroup* SourceRGroup = nullptr;
  QButtonGroup* DestinationRGroup = nullptr;
  TransferBody transferSource_ = TransferBody::Item;
  TransferBody transferDestination_ = TransferBody::ETrade;
  std::vector<std::string> packingPickList_, itemPickList_, destinationPickList_;
  std::string ipPickListType_;
  // The parameter rows ("P") or the processing switches ("F") of CB2F0.
  std::string codeType_ = "P";
  QTabWidget* PageControl = nullptr;
  // The values a row had when it became current, for the cascades.
  int oldFormNo_ = 0, oldEntryNo_ = 0, oldFieldNo_ = 0, oldFormEntryNo_ = 0;
  std::string oldFormType_, newFormClass_;
  bool closing_ = false;

  // The edit boxes of each page and the two panels they lie on.
  void BuildEditBoxes(Page page, QVBoxLayout* column);
  void LoadBoxes(Page page);
  void ApplyPanelRules();
  void BoxChanged(Page page, const std::string& column);
  // The fourth decimal is named after the rounding switch FI12 as it stands
  // and offered only while the switch is on.
  void RenewDecimalCodes();
  std::array<TRowEditBoxes*, PageCount> boxes_{};
  std::array<QStackedWidget*, PageCount> panels_{};

  // The list pairs "Data1" to "Data12" of the entry and field dictionaries.
  static constexpr int kListPairs = 12;
  void BuildListPages(Page page, QVBoxLayout* column);
  void ShowFirstListPage(Page page);
  void PickLookupFieldInto(Page page, const std::string& column);
  std::array<QTabWidget*, PageCount> listPages_{};
  // The entry the current placed field belongs to: its number and place.
  void BuildFieldEntryBoxes(QVBoxLayout* column);
  void LoadFieldEntryBoxes();
  QLineEdit* fieldEntryNoEdit_ = nullptr;
  QLineEdit* fieldEntryVPosEdit_ = nullptr;
};

// Opens the editor on the loaded master form; true when it was saved.
bool EditMasterFormTables(QWidget* owner);

}  // namespace vyr
