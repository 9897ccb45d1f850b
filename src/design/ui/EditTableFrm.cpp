/*
 * Builds and runs a dialog that edits six work tables, each with its own page and grid. Stores and
 * deletes run through the handlers InstallRules sets on each table, which check the row, carry a
 * changed number or type into related rows and set EditorChanged. The current row of the form list
 * decides which placed entries and fields are shown, by way of AfterScroll and FollowCurrentForm.
 * The operations here start with StoreAll, which posts pending edits and reads related tables
 * again, and they stop when it returns false. ExitBtnClick closes the tables before the master
 * form is written, while AbandonEdits cancels and closes without writing.
 */
#include "design/ui/EditTableFrm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/SeqNumbers.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/MasterFormBoxRules.h"
#include "design/MasterFormCascades.h"
#include "design/MasterFormCompare.h"
#include "design/MasterFormEditing.h"
#include "design/MasterFormFormatDates.h"
#include "design/MasterFormRowChecks.h"
#include "design/MasterFormTextDump.h"
#include "design/ui/FormOptionList.h"
#include "edi/etrade/ui/ETradeFieldFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kEditTableHelpPage = 1141;

struct PageInfo {
  const char* Table;
  const char* Caption;
  const char* GridName;
};

// Indexed by the Page enum, so the rows must stand in the order of its values. The array size does
// not catch two rows swapped, and a missing row would leave null pointers.
const PageInfo kPages[TEditTableFrm::PageCount] = {
    {"CB20", "表單", "FormDBGrid"},     {"CB23", "項次", "FormEntryDBGrid"},
    {"CB24", "欄位", "FormBodyDBGrid"}, {"CB21", "項次總表", "EntryDBGrid"},
    {"CB22", "欄位總表", "BodyDBGrid"}, {"CB2F0", "公式", "CodeDBGrid"},
};

int RowInt(DataSet& row, const char* name) { return static_cast<int>(row.FieldByName(name).AsInteger()); }
// Trimmed so that a padded column still compares equal to a bare value such as "E" or the class
// chosen in the filter.
std::string RowLetter(DataSet& row, const char* name) { return Trim(row.FieldByName(name).AsString()); }

// A refusal whose message the check has shown already.
[[noreturn]] void RefuseQuietly() { throw DbError(DbErrorKind::General, 0, "refused"); }

// True only for Yes; whatever else the box returns counts as a refusal.
bool AskDeletion(const std::string& description) {
  return ShowMessageBox(description + "\r\n" + "確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) ==
         mrYes;
}

}  // namespace

TEditTableFrm::TEditTableFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TEditTableFrm");
  // The parts are joined as Big5 bytes and converted to Qt text once, as a whole.
  setWindowTitle(QtFromBig5(LocalizeWording("修改主表單檔 ("_b5) + Global.MasterFormFile + ") " +
                            LocalizeWording("(主表單檔版本："_b5) + Global.MasterFormFormatDate + ")"));
  resize(1100, 780);
  // The tables come first because the grids and boxes below are bound to them. Their events can
  // therefore run before the widgets exist, which is why the handlers and RefreshGrids test widget
  // pointers for null.
  OpenTables();
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  ClassCBox = new QComboBox(this);
  ClassCBox->setObjectName("ClassCBox");
  ClassCBox->setToolTip(Caption("表單類別"));
  // Filled before the signal is connected, so that adding the first item does not run
  // ApplyClassFilter on a half-built window.
  FillClassFilter();
  connect(ClassCBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) ApplyClassFilter(ClassCBox->itemData(index).toByteArray().toStdString());
  });
  left->addWidget(ClassCBox);
  FormNoDBGrid = new TMKGrid(this);
  FormNoDBGrid->setObjectName("FormNoDBGrid");
  FormNoDBGrid->SetDataSet(tables_[FormPage].get());
  SetFormListColumns();
  FormNoDBGrid->AppendAtEnd = false;
  FormNoDBGrid->setMaximumWidth(240);
  connect(FormNoDBGrid, &QAbstractItemView::doubleClicked, this, [this] { PickForm(); });
  connect(FormNoDBGrid, &QAbstractItemView::clicked, this, [this] { ReturnToFormPage(); });
  grids_[FormPage] = FormNoDBGrid;
  left->addWidget(FormNoDBGrid, 1);
  layout->addLayout(left);

  // The entry and field dictionaries stand above every page; the entries and
  // fields of the current form below them, while their pages are shown.
  auto* right = new QVBoxLayout;
  layout->addLayout(right, 1);
  auto* dictionaries = new QHBoxLayout;
  right->addLayout(dictionaries, 2);
  FormGridsPanel = new QWidget(this);
  FormGridsPanel->setObjectName("FormGridsPanel");
  auto* placed = new QHBoxLayout(FormGridsPanel);
  placed->setContentsMargins(0, 0, 0, 0);
  right->addWidget(FormGridsPanel, 2);
  for (Page page : {EntryPage, FieldPage, FormEntryPage, FormFieldPage}) {
    // The two dictionaries belong to the dialog itself, the placed entries and fields to
    // FormGridsPanel, so that the latter pair can be shown or hidden together.
    TMKGrid* grid = new TMKGrid(page == EntryPage || page == FieldPage ? this : FormGridsPanel);
    grid->setObjectName(kPages[page].GridName);
    grid->SetDataSet(tables_[page].get());
    grid->SetColumns(ListGridColumns(page));
    // Rows are edited in the page's boxes; the grid lists them.
    grid->GridModel()->RowReadOnly = [](int) { return true; };
    grid->AppendAtEnd = false;
    grids_[page] = grid;
    (page == EntryPage || page == FieldPage ? dictionaries : placed)
        ->addWidget(grid, page == FieldPage ? 3 : 2);
    // A double click on a row's header and one on a cell both open the number picker, a single
    // click on a cell switches the page.
    connect(grid->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this, page] { PickRowNumber(page); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, page] { PickRowNumber(page); });
    connect(grid, &QAbstractItemView::clicked, this, [this, page] { SwitchPageByClick(page); });
  }

  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  right->addWidget(PageControl, 3);
  for (int page = 0; page < PageCount; ++page) {
    auto* sheet = new QWidget(PageControl);
    auto* column = new QVBoxLayout(sheet);
    auto* buttons = new QHBoxLayout;
    const Page which = static_cast<Page>(page);
    // The parameter page is the last to get its grid: the form list was entered in grids_ above
    // and four more in the loop before. After this loop no slot of grids_ is null, which InsertRow
    // relies on.
    if (which == CodePage) {
      TMKGrid* grid = new TMKGrid(sheet);
      grid->setObjectName(kPages[page].GridName);
      grid->SetDataSet(tables_[page].get());
      grids_[page] = grid;
      BuildFormulaPage(column, grid);
    } else {
      BuildEditBoxes(which, column);
      column->addWidget(PageNavigator(which, sheet));
    }
    if (which == FormPage) {
      QPushButton* names = CaptionButton(sheet, "RefreshAllBtn", "使用總表名稱", false);
      QPushButton* compare = CaptionButton(sheet, "CompareSBtn", "比較兩個表格檔", false);
      QPushButton* dump = CaptionButton(sheet, "ToTextSBtn", "轉成文字檔", false);
      connect(dump, &QPushButton::clicked, this, [this] { ToTextSBtnClick(); });
      buttons->addWidget(dump);
      connect(names, &QPushButton::clicked, this, [this] { RefreshAllBtnClick(); });
      connect(compare, &QPushButton::clicked, this, [this] { CompareSBtnClick(); });
      buttons->addWidget(names);
      buttons->addWidget(compare);
      QPushButton* shift = CaptionButton(sheet, "ChangePosSBtn", "批次更改欄位水平位置", false);
      connect(shift, &QPushButton::clicked, this, [this] { ChangePosSBtnClick(); });
      buttons->addWidget(shift);
      QPushButton* adjust = CaptionButton(sheet, "AdjustFormBtn", "調整表單的版面位置", false);
      connect(adjust, &QPushButton::clicked, this, [this] { AdjustFormBtnClick(); });
      buttons->addWidget(adjust);
      QPushButton* grids = CaptionButton(sheet, "ToGridSBtn", "使用表格式編輯", false);
      connect(grids, &QPushButton::clicked, this, [this] { ToGridSBtnClick(); });
      buttons->addWidget(grids);
      QPushButton* import = CaptionButton(sheet, "ImportFormSBtn", "匯入主表單", false);
      connect(import, &QPushButton::clicked, this, [this] { ImportFormSBtnClick(); });
      buttons->addWidget(import);
      QPushButton* exportForms = CaptionButton(sheet, "ExportSBtn", "匯出主表單", false);
      connect(exportForms, &QPushButton::clicked, this, [this] { ExportSBtnClick(); });
      buttons->addWidget(exportForms);
      QPushButton* fonts = CaptionButton(sheet, "SetAllFontSBtn", "將所有表單的字型設定為本張的字型", false);
      connect(fonts, &QPushButton::clicked, this, [this] { SetAllFontSBtnClick(); });
      buttons->addWidget(fonts);
    }
    if (which == FormFieldPage) {
      QPushButton* modes = CaptionButton(sheet, "SetAllModeSBtn", "將同欄位號碼的列印模式改成相同", false);
      connect(modes, &QPushButton::clicked, this, [this] { SetAllModeSBtnClick(); });
      buttons->addWidget(modes);
    }
    if (which == FormPage || which == FormEntryPage) {
      QPushButton* picture =
          CaptionButton(sheet, which == FormPage ? "FOpenSBtn" : "EOpenSBtn", "選擇圖檔", false);
      connect(picture, &QPushButton::clicked, this, [this, which] { SelectImageFileClick(which); });
      buttons->addWidget(picture);
    }
    if (which == EntryPage || which == FieldPage) {
      QPushButton* table = CaptionButton(sheet, "SelectTableSBtn", "選擇資料庫", false);
      QPushButton* field = CaptionButton(sheet, "SelectFieldSBtn", "選擇資料庫欄位", false);
      connect(table, &QPushButton::clicked, this, [this, which] { SelectLookupTableClick(which); });
      connect(field, &QPushButton::clicked, this, [this, which] { SelectLookupFieldClick(which); });
      buttons->addWidget(table);
      buttons->addWidget(field);
    }
    buttons->addStretch();
    QPushButton* exit = CaptionButton(sheet, "ExitBtn", "離 開", false);
    connect(exit, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    buttons->addWidget(exit);
    column->addLayout(buttons);
    PageControl->addTab(sheet, Caption(kPages[page].Caption));
  }
  // Connected only after the tabs are added, because QTabWidget emits currentChanged when its
  // first tab arrives. PageShown is called by hand below for the page that is already current.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) { PageShown(page); });
  AddGridTypingAndColours();
  StartOnCurrentForm();
  // Loaded by hand because the scroll events of OpenTables came before the option list was made
  // and skipped it.
  OptionCListBox->LoadFrom(*tables_[FormPage]);
  FollowCurrentForm();
  PageShown(FormPage);
}

void TEditTableFrm::StartOnCurrentForm() {
  // The filter starts on the class last chosen in a form list, the list on
  // the form the user works on.
  if (const std::string formClass = Trim(Global.EditFormClass); !formClass.empty()) {
    const int index = ClassCBox->findData(QByteArray::fromStdString(formClass));
    // Index 0 is the entry for all classes and -1 means not found; both leave the list unfiltered.
    // Any other index fires the combo's signal and so runs ApplyClassFilter.
    if (index > 0) ClassCBox->setCurrentIndex(index);
  }
  // Must follow the class choice, since ApplyClassFilter ends on the first form of the list and
  // would undo the move.
  tables_[FormPage]->Locate("FormNo", {Variant(static_cast<std::int64_t>(Global.WorkFormNo))});
}

const char* TEditTableFrm::PageTableName(Page page) { return kPages[page].Table; }

void TEditTableFrm::FillClassFilter() {
  ClassCBox->clear();
  // Item 0 stands for every class and carries empty data, which the form filter takes as no
  // restriction. ExitBtnClick and StartOnCurrentForm count on it being at index 0.
  ClassCBox->addItem(Caption("全部"), QByteArray());
  Query classes(Global.WorkMainPath);
  classes.SetSQL("Select Distinct Class From CB20 Where FormNo <> " + std::to_string(kDesignerHiddenFormNo) +
                 " Order By Class");
  classes.Open();
  for (classes.First(); !classes.Eof(); classes.Next()) {
    const std::string formClass = Trim(classes.Fields(0).AsString());
    // Forms without a class get no item of their own; they are reached through the entry for all
    // classes.
    if (formClass.empty()) continue;
    // The label is converted for display, but the item data keeps the raw Big5 bytes, so it can be
    // compared with table text without converting back.
    ClassCBox->addItem(QtFromBig5(formClass), QByteArray::fromStdString(formClass));
  }
}

void TEditTableFrm::ApplyClassFilter(const std::string& formClass) {
  // A refused store leaves classFilter_ and the list as they were, with the offending row still
  // pending.
  if (!StoreAll()) return;
  classFilter_ = formClass;
  Table& forms = *tables_[FormPage];
  // The filter function reads classFilter_, and the table is not told when that changes. Switching
  // filtering off and on makes it apply the new class.
  forms.SetFiltered(false);
  forms.SetFiltered(true);
  forms.First();
  FollowCurrentForm();
}

// C++ destroys this class's members, tables_ among them, before the QWidget base deletes its
// children. Left to the base, the grids would outlive the tables they point to.
TEditTableFrm::~TEditTableFrm() {
  // The grids and boxes read the tables until they go: they go first.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  // After a normal exit this is a second round on tables already closed; it matters when the
  // dialog is destroyed without ExitBtnClick or AbandonEdits having run.
  CloseTables();
}

Table& TEditTableFrm::PageTable(Page page) const { return *tables_[page]; }

int TEditTableFrm::CurrentFormNo() const {
  Table& forms = *tables_[FormPage];
  // Eof and Bof together mean an empty list. The result 0 then stands for no form, and InsertRow
  // refuses to place an entry or field on it.
  return forms.Eof() && forms.Bof() ? 0 : RowInt(forms, "FormNo");
}

void TEditTableFrm::OpenTables() {
  for (int page = 0; page < PageCount; ++page) {
    tables_[page] = std::make_unique<Table>(kPages[page].Table, Global.WorkMainPath);
    // Rules and filters are set before the tables are opened, so the first rows read already pass
    // through them.
    InstallRules(static_cast<Page>(page));
  }
  Table& forms = *tables_[FormPage];
  forms.SetOnFilterRecord([this](DataSet& row) {
    return RowInt(row, "FormNo") != kDesignerHiddenFormNo &&
           (classFilter_.empty() || RowLetter(row, "Class") == classFilter_);
  });
  forms.SetFiltered(true);
  Table& fields = *tables_[FieldPage];
  fields.SetOnFilterRecord([this](DataSet& row) {
    // Lists the whole dictionary while fieldViewAll_ is set, otherwise only fields whose type is
    // in fieldViewTypes_.
    return fieldViewAll_ || std::find(fieldViewTypes_.begin(), fieldViewTypes_.end(),
                                      RowLetter(row, "Type")) != fieldViewTypes_.end();
  });
  fields.SetFiltered(true);
  Table& codes = *tables_[CodePage];
  // The table holds parameters and switches together; codeType_ picks which of the two kinds is
  // seen, starting with "P".
  codes.SetOnFilterRecord([this](DataSet& row) { return RowLetter(row, "Type") == codeType_; });
  codes.SetFiltered(true);
  for (auto& table : tables_) table->Open();
  forms.First();
}

void TEditTableFrm::CloseTables() {
  for (Table* transfers : {transferTable_.get(), bodyTransferTable_.get()})
    if (transfers) {
      // Events are detached before closing so that no handler runs on a table that is going away.
      transfers->DetachEvents();
      transfers->Close();
    }
  for (auto& table : tables_)
    if (table) {
      table->DetachEvents();
      table->Close();
    }
}

void TEditTableFrm::InstallRules(Page page) {
  Table& table = *tables_[page];
  const std::string name = kPages[page].Table;
  // The handlers outlive this call, so name and page are captured by value. Throwing here stops
  // the store, and StoreAll then stays silent because the error code is 0.
  table.Events.BeforePost = [this, name, page](DataSet& row) {
    if (!CheckMasterFormRowBeforeStore(name, row, {Global.WorkMainPath, oldFormType_})) RefuseQuietly();
    if (page == FormPage) newFormClass_ = RowLetter(row, "Class");
  };
  table.Events.AfterPost = [this, name, page](DataSet& row) {
    const std::string folder = Global.WorkMainPath;
    switch (page) {
      case FormPage: {
        const int formNo = RowInt(row, "FormNo");
        // With a form changed from 5 to 8 this gets 5 and 8, and the type change below addresses
        // 8, since the rows bear the new number by then. Setting oldFormNo_ to 8 afterwards makes
        // a second store pass 8 and 8 instead of 5 again.
        RenumberFormRows(folder, oldFormNo_, formNo);
        ChangeFormBodyType(folder, formNo, oldFormType_, RowLetter(row, "FormType"));
        oldFormNo_ = formNo;
        oldFormType_ = RowLetter(row, "FormType");
        if (OptionCListBox) OptionCListBox->LoadFrom(row);
        // A new class joins the class filter, which keeps the class chosen.
        if (const std::string formClass = newFormClass_;
            ClassCBox && !formClass.empty() &&
            ClassCBox->findData(QByteArray::fromStdString(formClass)) < 0) {
          // Refilling the combo changes its index, and without the blocker that would call
          // ApplyClassFilter, and through it StoreAll, in the middle of this store.
          const QSignalBlocker quiet(ClassCBox);
          FillClassFilter();
          ClassCBox->setCurrentIndex(
              std::max(ClassCBox->findData(QByteArray::fromStdString(classFilter_)), 0));
        }
        break;
      }
      case EntryPage:
        // The old number must be read before it is overwritten on the next line; it is the only
        // record of what the row was called before the store.
        RenumberDictionaryEntry(folder, oldEntryNo_, RowInt(row, "EntryNo"));
        oldEntryNo_ = RowInt(row, "EntryNo");
        break;
      case FieldPage:
        RenumberDictionaryField(folder, RowLetter(row, "Type"), oldFieldNo_, RowInt(row, "FieldNo"));
        oldFieldNo_ = RowInt(row, "FieldNo");
        break;
      case FormEntryPage:
        // Fields are attached only when the entry's type is not "E" and its number differs from
        // the remembered one: 3 stored as 7 makes the call with 7, while 3 stored again as 3 does
        // not.
        if (RowLetter(row, "Type") != "E" && RowInt(row, "EntryNo") != oldFormEntryNo_)
          AttachFormFieldsToEntry(folder, RowInt(row, "FormNo"), RowInt(row, "EntryNo"));
        oldFormEntryNo_ = RowInt(row, "EntryNo");
        break;
      case FormFieldPage:
        AttachFormFieldsToEntry(folder, RowInt(row, "FormNo"), RowInt(row, "EntryNo"));
        break;
      default: break;
    }
    RaiseMasterFormFormatDate(MasterFormRowFormatDate(name, row));
    // Set only after a successful post; ExitBtnClick checks and saves when it is true.
    EditorChanged = true;
    if (page == CodePage) RenewDecimalCodes();
    LoadBoxes(page);
  };
  table.Events.AfterCancel = [this, page](DataSet&) { LoadBoxes(page); };
  table.Events.AfterScroll = [this, page](DataSet& row) {
    LoadBoxes(page);
    // An empty table has no row to read, so the remembered values are left as they are.
    if (row.Eof() && row.Bof()) return;
    switch (page) {
      case FormPage:
        oldFormNo_ = RowInt(row, "FormNo");
        oldFormType_ = RowLetter(row, "FormType");
        if (OptionCListBox) OptionCListBox->LoadFrom(row);
        // While the dialog closes, the other tables may be closing too, so the ranges and grids
        // are no longer made to follow.
        if (!closing_) FollowCurrentForm();
        break;
      case EntryPage: oldEntryNo_ = RowInt(row, "EntryNo"); break;
      case FieldPage: oldFieldNo_ = RowInt(row, "FieldNo"); break;
      case FormEntryPage: oldFormEntryNo_ = RowInt(row, "EntryNo"); break;
      default: break;
    }
  };
  // Each refusal throws before the row is touched, which keeps the row. The error code 0 tells
  // DeleteRow to show nothing more.
  table.Events.BeforeDelete = [this, page](DataSet& row) {
    const std::string folder = Global.WorkMainPath;
    switch (page) {
      case FormPage:
        if (!AskDeletion("表單號碼："_b5 + std::to_string(RowInt(row, "FormNo")))) RefuseQuietly();
        break;
      case EntryPage: {
        const int entryNo = RowInt(row, "EntryNo");
        if (!AskDeletion("項次總表號碼："_b5 + std::to_string(entryNo))) RefuseQuietly();
        // A dictionary entry in use can still go after a second Yes, whereas a dictionary field in
        // use, in the next case, is refused outright.
        if (const int uses = CountDictionaryEntryUses(folder, entryNo);
            uses > 0 && ShowMessageBox("有 "_b5 + std::to_string(uses) + " 個表單用到此項次。"_b5 + "\r\n" +
                                           "確定要刪除請按 [是]，"_b5 + "\r\n" + "若不要刪除請按 [否]。"_b5,
                                       mtConfirmation, mbYes | mbNo) != mrYes)
          RefuseQuietly();
        break;
      }
      case FieldPage: {
        const std::string type = RowLetter(row, "Type");
        const int fieldNo = RowInt(row, "FieldNo");
        if (!AskDeletion("欄位總表：( "_b5 + type + " )" + std::to_string(fieldNo))) RefuseQuietly();
        if (const int uses = CountBodyFieldUses(folder, type, fieldNo); uses > 0) {
          ShowMessageBox("有 "_b5 + std::to_string(uses) + " 個表單用到此欄位，不可刪除 !"_b5, mtError, mbOK);
          RefuseQuietly();
        }
        break;
      }
      case FormEntryPage:
        if (!AskDeletion("表單("_b5 + std::to_string(RowInt(row, "FormNo")) + ") 的項次："_b5 +
                         std::to_string(RowInt(row, "EntryNo"))))
          RefuseQuietly();
        break;
      case FormFieldPage:
        if (!AskDeletion("表單("_b5 + std::to_string(RowInt(row, "FormNo")) + ") 的欄位："_b5 +
                         std::to_string(RowInt(row, "FieldNo"))))
          RefuseQuietly();
        break;
      // Rows of the parameter page cannot be deleted, whichever way the delete was started.
      default: RefuseQuietly();
    }
    // Kept now because AfterDelete runs when the row is gone and can no longer read its number
    // from it.
    if (page == FormPage) oldFormNo_ = RowInt(row, "FormNo");
  };
  table.Events.AfterDelete = [this, page](DataSet&) {
    if (page == FormPage) DeleteFormRows(Global.WorkMainPath, oldFormNo_);
    EditorChanged = true;
  };
}

// Limits the placed entries and fields to the current form by a range with the same number at both
// ends: form 12 gives 12 to 12. Tables not open yet are skipped. Call it after whatever changes
// the current form or its number.
void TEditTableFrm::FollowCurrentForm() {
  const int formNo = CurrentFormNo();
  for (Page page : {FormEntryPage, FormFieldPage}) {
    Table& table = *tables_[page];
    if (!table.Active()) continue;
    table.SetRange({Variant(static_cast<std::int64_t>(formNo))},
                   {Variant(static_cast<std::int64_t>(formNo))});
  }
  ApplyFieldView();
  RefreshGrids();
}

void TEditTableFrm::RefreshGrids() {
  for (TMKGrid* grid : grids_)
    if (grid) grid->DataChanged();
  for (int page = 0; page < PageCount; ++page) LoadBoxes(static_cast<Page>(page));
  if (FormNoDBGrid) FormNoDBGrid->DataChanged();
}

// The first refusal ends the loop and brings its page to the front. Tables posted before it stay
// posted, and later ones keep their pending edits.
bool TEditTableFrm::StoreAll() {
  for (int page = 0; page < PageCount; ++page) {
    Table& table = *tables_[page];
    if (table.State() != DataSetState::Edit && table.State() != DataSetState::Insert) continue;
    try {
      table.Post();
    } catch (const DbError& error) {
      // Code 0 marks a refusal the user has already been told about. For other codes a known
      // wording is shown as a warning, and the error's own text as an error when there is none.
      if (error.Code() != 0) {
        const std::string text = MasterFormStoreErrorText(kPages[page].Table, error.Code());
        ShowMessageBox(text.empty() ? std::string(error.what()) : text, text.empty() ? mtError : mtWarning,
                       mbOK);
      }
      if (PageControl) PageControl->setCurrentIndex(page);
      return false;
    }
  }
  if (!StoreTransferMap()) return false;
  // A renumbering or a retyping moved rows of the other tables.
  for (Page page : {FormEntryPage, FormFieldPage, EntryPage, FieldPage}) tables_[page]->Refresh();
  // The post may have given the form a new number, so the ranges are set again before the callers
  // go on.
  FollowCurrentForm();
  return true;
}

void TEditTableFrm::InsertRow(Page page) {
  if (page == CodePage || !StoreAll()) return;
  Table& table = *tables_[page];
  // Read after StoreAll, because storing a pending form row can change its number.
  const int formNo = CurrentFormNo();
  int seq = 0;
  if (page == FormEntryPage || page == FormFieldPage) {
    if (formNo == 0) return;
    if (page == FormFieldPage && !ReadyBodyEntryForNewField(*tables_[FormPage], *tables_[FormEntryPage]))
      return;
    // Taken before Insert, while the table still stands on the row at whose place the new one
    // goes.
    seq = GetInsertSeqHere(table);
  }
  table.Insert();
  // A new form joins the class the list shows.
  SetNewMasterFormRowDefaults(kPages[page].Table, table, page == FormPage ? classFilter_ : std::string());
  if (page == FormEntryPage || page == FormFieldPage) {
    // These columns are written after the general defaults, so that the current form and the
    // chosen place win. The row stays pending; the next StoreAll posts it.
    table.FieldByName("FormNo").SetAsInteger(formNo);
    table.FieldByName("SEQ").SetAsInteger(seq);
  }
  if (page == FormFieldPage) {
    table.FieldByName("Type").SetAsString(RowLetter(*tables_[FormPage], "FormType"));
    // A new field goes to the current placed entry, the one ReadyBodyEntryForNewField has just
    // passed.
    table.FieldByName("EntryNo").SetAsInteger(RowInt(*tables_[FormEntryPage], "EntryNo"));
  }
  grids_[page]->DataChanged();
  LoadBoxes(page);
}

void TEditTableFrm::DeleteRow(Page page) {
  if (page == CodePage || !StoreAll()) return;
  Table& table = *tables_[page];
  if (table.Eof() && table.Bof()) return;
  try {
    table.Delete();
  } catch (const DbError& error) {
    if (error.Code() != 0) ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Nothing is pending here; the call serves to read the related tables again and renew the ranges
  // and grids after the delete.
  StoreAll();
}

void TEditTableFrm::RefreshAllBtnClick() {
  // The renaming below is given a folder, not these tables, so pending edits must be posted first.
  // The second StoreAll makes the open tables read what it changed.
  if (!StoreAll()) return;
  if (UseDictionaryNames(Global.WorkMainPath, CurrentFormNo())) EditorChanged = true;
  StoreAll();
}

void TEditTableFrm::CompareSBtnClick() {
  if (!StoreAll()) return;
  OpenDialogRequest request;
  request.Filter = "表格檔 (*.DBT)|*.DBT"_b5;
  request.InitialFolder = Global.MasterFormFolder;
  request.FileMustExist = true;
  const std::string file = ShowOpenDialog(request).Path;
  if (file.empty()) return;
  std::vector<std::string> lines;
  std::string log;
  {
    // The block ends the life of this object, and so puts the dates back, before the message and
    // the memo window are shown.
    const KeptMasterFormDates kept;
    log = CompareWithMasterFormFile(file, lines);
  }
  if (log.empty()) return;
  ShowMessageBox("比較出來的資料在 "_b5 + log, mtInformation, mbOK);
  ShowMemoLines(log, lines, this);
}

void TEditTableFrm::ToTextSBtnClick() {
  if (!StoreAll()) return;
  // The rows as the lists show them, the placed entries and fields those of
  // the first form of the list.
  Table& forms = *tables_[FormPage];
  forms.First();
  FollowCurrentForm();
  Table& codes = *tables_[CodePage];
  // Until the formula page is opened the parameter list holds every row.
  if (!formulaPageOpened_) codes.SetFiltered(false);
  // Collected before the parameter filter is restored, since the dump reads the rows through the
  // tables as they are filtered now.
  const std::vector<std::string> lines =
      MasterFormTextDumpLines(Global.MasterFormFile, {{"CB20", &forms},
                                                      {"CB21", tables_[EntryPage].get()},
                                                      {"CB22", tables_[FieldPage].get()},
                                                      {"CB23", tables_[FormEntryPage].get()},
                                                      {"CB24", tables_[FormFieldPage].get()},
                                                      {"CB2F0", &codes}});
  if (!formulaPageOpened_) {
    codes.SetFiltered(true);
    codes.First();
  }
  RefreshGrids();
  std::string file = Global.MasterFormFile;
  const std::size_t slash = file.rfind(kPathDelim);
  // Only a dot after the last separator starts an extension: MAIN.DBT becomes MAIN.TXT, while
  // FORMS.V2/MAIN has its dot in the folder name and becomes FORMS.V2/MAIN.TXT.
  if (const std::size_t dot = file.rfind('.');
      dot != std::string::npos && (slash == std::string::npos || dot > slash))
    file.resize(dot);
  file += ".TXT";
  // A master form kept in the program's own folder has its dump in the user's.
  if (!Global.ProgramPath.empty() && file.starts_with(Global.ProgramPath))
    file = UserDataFilesFolder() + file.substr(file.rfind(kPathDelim) + 1);
  // Starts as the proposed name and is passed by address, so that the message can name the file
  // really written.
  std::string written = file;
  if (SaveStringsWithPrompt(lines, file, &written))
    ShowMessageBox("已經轉成 "_b5 + written, mtInformation, mbOK);
}

void TEditTableFrm::ExitBtnClick() {
  if (!StoreAll()) return;
  if (EditorChanged) {
    // Every form is listed, so the form the check names can be shown.
    ClassCBox->setCurrentIndex(0);
    // When the check stops, the callback brings up the page concerned, and for a form also its row
    // and body type box. The dialog then stays open, because Passed is false.
    const ParameterCheckResult check =
        ParameterCheck(Global.WorkMainPath, [this](const ParameterCheckResult& stop) {
          if (stop.Stop == ParameterCheckStop::Parameters) {
            PageControl->setCurrentIndex(CodePage);
            ShowFormulaSubPage(ParameterSubPage);
          }
          if (stop.Stop == ParameterCheckStop::Forms) {
            tables_[FormPage]->Locate("FormNo", {Variant(static_cast<std::int64_t>(stop.FormNo))});
            PageControl->setCurrentIndex(FormPage);
            ShowOtherPanel(FormPage, false);
            if (auto* bodyType = findChild<QComboBox*>("FormFormTypeCBox")) bodyType->setFocus();
          }
        });
    if (!check.Passed) return;
  }
  // From here on the form list's scroll event no longer moves the ranges of the other tables.
  closing_ = true;
  // The lists and pages make way for a notice while the file is written.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();
  auto* notice = new QLabel(Caption("...存 檔 中..."), this);
  notice->setObjectName("SavingNotice");
  notice->setAlignment(Qt::AlignCenter);
  notice->setFrameShape(QFrame::Panel);
  notice->resize(240, 60);
  notice->move((width() - notice->width()) / 2, (height() - notice->height()) / 2);
  notice->show();
  // Painted at once, because the closing and saving below hold up the event loop and an ordinary
  // update would come too late.
  notice->repaint();
  CloseTables();
  if (EditorChanged) {
    notice->setText(Caption(".. 存 檔 中 .."));
    notice->repaint();
    // Runs after CloseTables, so the work tables are no longer held open here. Without a change
    // Saved stays false, though the dialog is accepted all the same.
    Saved = SaveEditedMasterForm();
  }
  QDialog::accept();
}

void TEditTableFrm::AbandonEdits() {
  if (ShowMessageBox("確定要放棄修改的內容，直接離開嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  EditorChanged = false;
  closing_ = true;
  // Pending rows are cancelled rather than left to the close, so none of them is posted on the way
  // out.
  for (auto& table : tables_)
    if (table->State() == DataSetState::Edit || table->State() == DataSetState::Insert) table->Cancel();
  CloseTables();
  AbandonMasterFormEdits();
  // The base version is named on purpose: this class's own reject() runs ExitBtnClick, which would
  // store and save instead.
  QDialog::reject();
}

// Qt calls reject() when the window is closed by its frame, so that way out is checked and saved
// like the exit button, and a refused store keeps the window open.
void TEditTableFrm::reject() { ExitBtnClick(); }

void TEditTableFrm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F4: AbandonEdits(); return;
    case Qt::Key_Escape:
      // Esc drops a row's pending edit; with none it leaves as "離 開".
      if (!CancelPendingEdits()) ExitBtnClick();
      return;
    case Qt::Key_F8: {
      TeTradeFieldFrm fields(this);
      fields.exec();
      return;
    }
    case Qt::Key_F1: {
      // F1 has two meanings: with the focus in the form list it opens the form picker, elsewhere
      // the help page.
      if (FormNoDBGrid->hasFocus())
        PickForm();
      else
        ShowHelpWindow(this, kEditTableHelpPage);
      return;
    }
    case Qt::Key_X:
      // Only Alt+X leaves; a plain X goes on to the base class.
      if (event->modifiers() & Qt::AltModifier) {
        ExitBtnClick();
        return;
      }
      break;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

bool EditMasterFormTables(QWidget* owner) {
  TEditTableFrm form(owner);
  form.exec();
  // The answer is Saved, not the result of exec(), which is also "accepted" when nothing was
  // changed.
  return form.Saved;
}

}  // namespace vyr
