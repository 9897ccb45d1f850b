/*
 * Edits a library of sub-forms in its work tables, with a page of boxes and a list grid for each
 * of five sheets. The item and field tables are linked to the current sub-form, so moving in CB20L
 * changes what they show. Most of the work hangs on table events: checks run before a store,
 * renames are carried to the dependent rows after it, and the boxes are then reloaded. PostAll is
 * the gate before changing sheets, batch edits, transfers and leaving; a refused row stops them.
 * Leaving writes the library file if something changed, while F4 reads the file back over the work
 * tables.
 */
#include "design/ui/EditLibraryFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/LibraryTransfer.h"
#include "design/SubFormBatchEdits.h"
#include "design/SubFormItemRules.h"
#include "design/SubFormRules.h"
#include "design/ui/DefinitionTableGrid.h"
#include "design/ui/EditLIBGridFrm.h"
#include "design/ui/LibraryTransferFrms.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kEditLibraryHelpPage = 1142;

struct LibrarySheetInfo {
  const char* Table;
  bool Library;  // in WorkLibraryPath; else the master form's, read-only
  const char* Caption;
  const char* Button;
};

// Indexed by sheet number, so the order must match the Sheet enum; the last column is the object
// name of the page button.
const LibrarySheetInfo kLibrarySheets[TEditLibraryFrm::SheetCount] = {
    {"CB20L", true, "表單", "CB20LBtn"},    {"CB23L", true, "項次", "CB23LBtn"},
    {"CB24L", true, "欄位", "CB24LBtn"},    {"CB21", false, "項次總表", "CB21Btn"},
    {"CB22", false, "欄位總表", "CB22Btn"},
};

// Code 0 marks a refusal the user already knows about. Thrown from a BeforePost or BeforeDelete
// handler it stops the operation, and the catch blocks around Post and Delete show no second
// message for it.
[[noreturn]] void RefuseLibraryRow() { throw DbError(DbErrorKind::General, 0, "refused"); }

std::string LibraryRowText(DataSet& row, const char* name) { return Trim(row.FieldByName(name).AsString()); }
int LibraryRowInt(DataSet& row, const char* name) {
  return static_cast<int>(row.FieldByName(name).AsInteger());
}

}  // namespace

TEditLibraryFrm::TEditLibraryFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TEditLibraryFrm");
  setWindowTitle(QtFromBig5(LocalizeWording("修改副表單檔 ("_b5) + Global.LibraryFolder +
                            Global.LibraryFileName + ") / " + LocalizeWording("使用主表單檔 ("_b5) +
                            Global.MasterFormFolder + Global.MasterFormName + ") " +
                            LocalizeWording("(副表單檔版本："_b5) + Global.LibraryFormatDate + ")"));
  resize(1100, 720);
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    const LibrarySheetInfo& info = kLibrarySheets[sheet];
    tables_[sheet] =
        std::make_unique<Table>(info.Table, info.Library ? Global.WorkLibraryPath : Global.WorkMainPath);
    if (!info.Library) tables_[sheet]->SetOpenMode(OpenMode::ReadOnly);
  }
  // A sub-form's items and fields are its rows by name and number together.
  for (Sheet detail : {FormEntrySheet, FormFieldSheet})
    tables_[detail]->SetMaster(tables_[FormSheet].get(), "FormName;FormNo", "FormName;FormNo");
  // The sub-forms come first in this order, so the master table is open before the items and
  // fields that are linked to it.
  for (auto& table : tables_) table->Open();
  LinkFieldDefinitions(false);
  masterForms_ = std::make_unique<Table>("CB20", Global.WorkMainPath);
  masterForms_->SetOpenMode(OpenMode::ReadOnly);
  masterForms_->Open();
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    if (!kLibrarySheets[sheet].Library) continue;
    const std::string name = kLibrarySheets[sheet].Table;
    // Each stored row can alter the library's format date. InstallSubFormRules later replaces this
    // handler for CB20L with its own, which therefore repeats both steps.
    tables_[sheet]->Events.AfterPost = [this, name](DataSet& row) {
      LibraryChanged = true;
      Global.LibraryFormatDate = LibraryRowFormatDate(name, row, Global.LibraryFormatDate);
    };
    tables_[sheet]->Events.AfterDelete = [this](DataSet&) { LibraryChanged = true; };
  }

  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  auto* lists = new QVBoxLayout;
  body->addLayout(lists);
  BuildListGrids(lists);
  auto* pageColumn = new QVBoxLayout;
  body->addLayout(pageColumn, 1);
  auto* pageButtons = new QHBoxLayout;
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    QPushButton* button =
        CaptionButton(this, kLibrarySheets[sheet].Button, kLibrarySheets[sheet].Caption, false);
    connect(button, &QPushButton::clicked, this, [this, sheet] { ShowSheet(static_cast<Sheet>(sheet)); });
    pageButtons->addWidget(button);
  }
  pageButtons->addStretch();
  pageColumn->addLayout(pageButtons);
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    const Sheet which = static_cast<Sheet>(sheet);
    auto* page = new QWidget(this);
    page->setObjectName(QString(kLibrarySheets[sheet].Table) + "Page");
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The comparison relies on the library sheets standing before the dictionary sheets in the
    // enum.
    pageLayout->addWidget(
        which <= FormFieldSheet ? BuildPageBoxes(which, page) : BuildDictionaryBoxes(which, page), 1);
    if (which == FormSheet || which == FormEntrySheet) {
      QPushButton* picture =
          CaptionButton(page, which == FormSheet ? "FOpenSBtn" : "EOpenSBtn", "選擇圖檔", false);
      connect(picture, &QPushButton::clicked, this, [this, which] { SelectImageFileClick(which); });
      pageLayout->addWidget(picture, 0, Qt::AlignLeft);
    }
    pages_[sheet] = page;
    pageColumn->addWidget(page, 1);
  }
  // The rules must be installed before the loop below wraps the handlers. Assigned after it, they
  // would replace the wrappers, and the boxes would no longer follow the tables.
  InstallSubFormRules(*tables_[FormSheet]);
  InstallItemAndFieldRules();
  // Every move, store, insert and cancel shows the current rows in the boxes;
  // a sub-form that becomes current brings its required items and fields.
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    DataSetEvents& events = tables_[sheet]->Events;
    for (auto* event : {&events.AfterScroll, &events.AfterPost, &events.AfterInsert, &events.AfterCancel}) {
      // The handler already in place is copied and runs first. Storing a sub-form thus first
      // carries its new name and number to the items and fields, then reads the required rows, and
      // only then fills the boxes.
      auto before = *event;
      *event = [this, before, sheet](DataSet& row) {
        if (before) before(row);
        if (sheet == FormSheet) ReadRequiredRows();
        LoadAllPageBoxes();
      };
    }
  }
  // The tables were opened before these handlers existed, so the first row has to be loaded by
  // hand.
  ReadRequiredRows();
  LoadAllPageBoxes();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  AddDefinitionMoves(
      this, buttons, [this]() -> Table& { return *tables_[shown_]; }, [this] { PostAll(); },
      [this] { grids_[shown_]->DataChanged(); });
  QPushButton* insert = CaptionButton(this, "InsertBtn", "增加", false);
  QPushButton* remove = CaptionButton(this, "DeleteBtn", "刪除", false);
  QPushButton* post = CaptionButton(this, "PostBtn", "存檔", false);
  QPushButton* cancel = CaptionButton(this, "CancelEditBtn", "取消", false);
  QPushButton* importForms = CaptionButton(this, "ImportFormSBtn", "匯入副表單", false);
  QPushButton* exportForms = CaptionButton(this, "ExportSBtn", "匯出副表單", false);
  QPushButton* adjust = CaptionButton(this, "AdjustFormBtn", "調整表單版面位置", false);
  QPushButton* refreshNames = CaptionButton(this, "RefreshAllBtn", "使用總表名稱", false);
  QPushButton* toGrid = CaptionButton(this, "ToGridSBtn", "使用表格式編輯", false);
  QPushButton* shift = CaptionButton(this, "ChangePosSBtn", "批次更改欄位水平位置", false);
  QPushButton* allFonts = CaptionButton(this, "SetAllFontSBtn", "將所有表單的字型設定為本張的字型", false);
  QPushButton* allModes = CaptionButton(this, "SetAllModeSBtn", "將同欄位號碼的列印模式改成相同", false);
  QPushButton* exit = CaptionButton(this, "Exit1Btn", "離 開", false);
  insert->setToolTip(Caption("增加"));
  remove->setToolTip(Caption("刪除"));
  post->setToolTip(Caption("存檔"));
  cancel->setToolTip(Caption("取消"));
  for (QPushButton* button : {insert, remove, post, cancel, importForms, exportForms, adjust, refreshNames,
                              toGrid, shift, allFonts, allModes, exit})
    buttons->addWidget(button);
  connect(adjust, &QPushButton::clicked, this, [this] { AdjustFormBtnClick(); });
  connect(refreshNames, &QPushButton::clicked, this, [this] { RefreshAllBtnClick(); });
  connect(toGrid, &QPushButton::clicked, this, [this] { ToGridSBtnClick(); });
  connect(shift, &QPushButton::clicked, this, [this] { ChangePosSBtnClick(); });
  connect(allFonts, &QPushButton::clicked, this, [this] { SetAllFontSBtnClick(); });
  connect(allModes, &QPushButton::clicked, this, [this] { SetAllModeSBtnClick(); });
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(insert, &QPushButton::clicked, this, [this] { InsertRow(shown_); });
  connect(remove, &QPushButton::clicked, this, [this] {
    Table& table = *tables_[shown_];
    // The dictionary sheets are read-only, and Eof together with Bof means the table is empty; in
    // both cases there is nothing to delete.
    if (!kLibrarySheets[shown_].Library || (table.Eof() && table.Bof())) return;
    try {
      table.Delete();
    } catch (const DbError& error) {
      // Code 0 comes from answering no to the question in BeforeDelete, so it needs no message.
      if (error.Code() != 0) ShowMessageBox(error.what(), mtError, mbOK);
    }
    grids_[shown_]->DataChanged();
  });
  connect(post, &QPushButton::clicked, this, [this] { PostAll(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    Table& table = *tables_[shown_];
    if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert) table.Cancel();
    grids_[shown_]->DataChanged();
  });
  connect(importForms, &QPushButton::clicked, this, [this] { TransferSubForms(true); });
  connect(exportForms, &QPushButton::clicked, this, [this] { TransferSubForms(false); });
  connect(exit, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  ShowSheet(FormSheet);
}

TEditLibraryFrm::~TEditLibraryFrm() {
  // The lists and boxes read the tables until they go: they go first.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  // The handlers reach for the grids and boxes just deleted, so they are detached before any table
  // closes.
  for (auto& table : tables_) table->DetachEvents();
  // Closes in reverse order, the items and fields before the sub-form table they are linked to.
  for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) (*it)->Close();
  masterForms_->Close();
}

// Sets the rules for storing and deleting a sub-form. Items and fields find their sub-form by name
// and number, so the stored name, type and number are remembered whenever a row becomes current;
// after a store they tell which dependent rows to change.
void TEditLibraryFrm::InstallSubFormRules(Table& forms) {
  const auto remember = [this](DataSet& row) {
    if (row.Eof() && row.Bof()) return;
    oldName_ = LibraryRowText(row, "FormName");
    oldType_ = LibraryRowText(row, "FormType");
    oldNo_ = LibraryRowInt(row, "FormNo");
  };
  // Called once by hand, because the table already stands on a row before the scroll handler is
  // set.
  remember(forms);
  forms.Events.AfterScroll = remember;
  forms.Events.AfterInsert = [this](DataSet& row) {
    // A new row has no stored key yet, so the values of the row left behind must not be taken for
    // its old ones.
    oldName_.clear();
    oldType_.clear();
    oldNo_ = 0;
    row.FieldByName("TitleType").SetAsString("2");
    row.FieldByName("TailerType").SetAsString("L");
    for (const char* off : {"Orientation", "PMValue", "CombineE"}) row.FieldByName(off).SetAsBoolean(false);
    for (const char* on : {"PrintV", "CombineD"}) row.FieldByName(on).SetAsBoolean(true);
    row.FieldByName("AddItemLineNo").SetAsInteger(0);
    row.FieldByName("AddBodyLineNo").SetAsInteger(0);
    row.FieldByName("SpaceLines").SetAsInteger(1);
  };
  forms.Events.BeforePost = [this](DataSet& row) {
    // Kept for AfterPost, which must tell a new sub-form from an edited one.
    inserting_ = row.State() == DataSetState::Insert;
    const std::string name = LibraryRowText(row, "FormName");
    const int formNo = LibraryRowInt(row, "FormNo");
    if (!CheckSubFormBeforeStore(Global.WorkLibraryPath, Global.WorkMainPath, row,
                                 inserting_ ? "" : oldType_))
      RefuseLibraryRow();
    // Items and fields belong to a sub-form by name and number together: a
    // second sub-form of one name would take another's rows as its own.
    if (SubFormNameTaken(Global.WorkLibraryPath, name, formNo) && (inserting_ || name != oldName_)) {
      // Reached only for a new row or a changed name. A sub-form that keeps its name can still be
      // stored, whatever other rows carry that name.
      ShowMessageBox(LocalizeWording("此筆資料的表單號碼或名稱重覆 !"_b5), mtWarning, mbOK);
      RefuseLibraryRow();
    }
  };
  forms.Events.AfterPost = [this](DataSet& row) {
    const std::string folder = Global.WorkLibraryPath;
    const std::string name = LibraryRowText(row, "FormName");
    const std::string type = LibraryRowText(row, "FormType");
    const int formNo = LibraryRowInt(row, "FormNo");
    if (inserting_) {
      // A new sub-form has no items or fields of its own yet, so they are brought in from the
      // master form.
      CopyMasterFormIntoSubForm(folder, Global.WorkMainPath, name, formNo);
    } else {
      // The order matters, as each step finds the rows by the key the step before left. When
      // sub-form A number 1 becomes B number 3, the types are changed under A and 1, the name goes
      // from A to B for number 1, and the number then goes from 1 to 3 under B. Renumbering first
      // would look for rows under B that do not exist yet.
      RetypeSubFormRows(folder, oldName_, oldNo_, oldType_, type);
      RenameSubFormRows(folder, oldName_, name, oldNo_);
      RenumberSubFormRows(folder, name, oldNo_, formNo);
    }
    inserting_ = false;
    // The row stays current without a scroll, so the new key is remembered here; otherwise a
    // second edit would start from the old one.
    oldName_ = name;
    oldType_ = type;
    oldNo_ = formNo;
    LibraryChanged = true;
    Global.LibraryFormatDate = LibraryRowFormatDate("CB20L", row, Global.LibraryFormatDate);
    for (Sheet sheet : {FormEntrySheet, FormFieldSheet}) {
      // The dependent rows were changed in the work folder and not through these tables, so both
      // have to read them again.
      tables_[sheet]->Refresh();
      grids_[sheet]->DataChanged();
    }
  };
  forms.Events.BeforeDelete = [this](DataSet& row) {
    // Name and number are kept now, because AfterDelete needs them to find the items and fields
    // once the row itself is gone.
    deletingName_ = LibraryRowText(row, "FormName");
    deletingNo_ = LibraryRowInt(row, "FormNo");
    if (ShowMessageBox(LocalizeWording("表單名稱："_b5) + LibraryRowText(row, "FormName") + "\r\n" +
                           LocalizeWording("確定要刪除這筆資料嗎 ?"_b5),
                       mtConfirmation, mbYes | mbNo) != mrYes)
      RefuseLibraryRow();
  };
  forms.Events.AfterDelete = [this](DataSet&) {
    // Removes the items and fields of the deleted sub-form, which would otherwise stay behind
    // under a key no sub-form has.
    DeleteSubFormRows(Global.WorkLibraryPath, deletingName_, deletingNo_);
    LibraryChanged = true;
    for (Sheet sheet : {FormEntrySheet, FormFieldSheet}) {
      tables_[sheet]->Refresh();
      grids_[sheet]->DataChanged();
    }
  };
}

// When a pending row is refused the switch does not happen, and the sheet with its unfinished row
// stays in view.
void TEditLibraryFrm::ShowSheet(Sheet sheet) {
  if (!PostAll()) return;
  const Sheet left = shown_;
  shown_ = sheet;
  for (int at = 0; at < SheetCount; ++at) pages_[at]->setVisible(at == sheet);
  // The link is changed only when the field dictionary is entered or left; going from CB22 to
  // CB20L, for example, calls it with false.
  if (sheet == FieldSheet || left == FieldSheet) LinkFieldDefinitions(sheet == FieldSheet);
  if (sheet == FormFieldSheet) {
    // The item list shows the item the current field lies in.
    Table& fields = *tables_[FormFieldSheet];
    // An empty field table has no current EntryNo to look up, so the item list then stays where it
    // is.
    if (!(fields.Eof() && fields.Bof()))
      tables_[FormEntrySheet]->Locate("EntryNo", {fields.FieldByName("EntryNo").Value()});
  }
  // Sheets without list pairs hold null here; the others start at their first tab.
  if (listPairs_[sheet]) listPairs_[sheet]->setCurrentIndex(0);
  for (TMKGrid* grid : grids_) grid->DataChanged();
  LoadAllPageBoxes();
}

void TEditLibraryFrm::LoadAllPageBoxes() {
  for (int sheet = 0; sheet < SheetCount; ++sheet) LoadPageBoxes(static_cast<Sheet>(sheet));
}

// Stores whatever is pending, table by table, and stops at the first failure, leaving that row and
// any later ones unstored. With nothing in edit it returns true, so callers may use it freely as a
// gate, but they must stop when it returns false.
bool TEditLibraryFrm::PostAll() {
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    Table& table = *tables_[sheet];
    if (table.State() != DataSetState::Edit && table.State() != DataSetState::Insert) continue;
    try {
      table.Post();
    } catch (const DbError& error) {
      // A refusal has shown its own message; an engine error shows the
      // table's text for it, else the engine's.
      if (error.Code() != 0) {
        const std::string text = SubFormStoreErrorText(kLibrarySheets[sheet].Table, error.Code());
        ShowMessageBox(text.empty() ? std::string(error.what()) : text, text.empty() ? mtError : mtWarning,
                       mbOK);
      }
      return false;
    }
  }
  return true;
}

void TEditLibraryFrm::TransferSubForms(bool import) {
  if (!PostAll()) return;
  // The dates are taken before the dialog runs and restored after it on every path, cancelled or
  // not. Only an accepted import replaces them with dates worked out from the source library.
  LibraryDates kept = LibraryDates::Current();
  if (import) {
    TImportLibraryFrm form(1, this);
    if (form.exec() == QDialog::Accepted) {
      // The library now holds what the source's format date allows.
      kept = ReceivingLibraryDates(kept, form.SourceDates());
      RefreshLibrarySheets();
    }
  } else {
    TExportLibraryFrm form(1, this);
    form.exec();
  }
  kept.Restore();
}

// For changes made in the work folder past these tables: marks the library as changed and reads
// everything again. The sub-forms come first, since the items and fields shown depend on the
// current one.
void TEditLibraryFrm::RefreshLibrarySheets() {
  LibraryChanged = true;
  for (Sheet sheet : {FormSheet, FormEntrySheet, FormFieldSheet}) {
    tables_[sheet]->Refresh();
    grids_[sheet]->DataChanged();
  }
  LoadAllPageBoxes();
}

void TEditLibraryFrm::RefreshAllBtnClick() {
  Table& forms = *tables_[FormSheet];
  // Posting comes before the current row is read, so the names are taken for the sub-form as
  // stored.
  if (!PostAll() || (forms.Eof() && forms.Bof())) return;
  try {
    TakeDictionaryNames(Global.WorkLibraryPath, Global.WorkMainPath, LibraryRowText(forms, "FormName"),
                        LibraryRowInt(forms, "FormNo"), LibraryRowText(forms, "FormType"));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Runs after an error as well, since some of the names may have been changed by then.
  RefreshLibrarySheets();
}

void TEditLibraryFrm::SetAllFontSBtnClick() {
  Table& forms = *tables_[FormSheet];
  if (!PostAll() || (forms.Eof() && forms.Bof())) return;
  // The current sub-form's font and size are the pattern for the others; a false answer leaves the
  // sheets as they are.
  if (AskSetEveryFormFont(Global.WorkLibraryPath, DesignTables::Library, LibraryRowText(forms, "FontName"),
                          LibraryRowInt(forms, "FontSize")))
    RefreshLibrarySheets();
}

void TEditLibraryFrm::SetAllModeSBtnClick() {
  Table& fields = *tables_[FormFieldSheet];
  if (!PostAll() || (fields.Eof() && fields.Bof())) return;
  // Type and number tell which fields are meant, and the current field's Attribute is the print
  // mode they are to get.
  if (AskSetFieldPrintModes(Global.WorkLibraryPath, DesignTables::Library, LibraryRowText(fields, "Type"),
                            LibraryRowInt(fields, "FieldNo"), LibraryRowText(fields, "Attribute")))
    RefreshLibrarySheets();
}

void TEditLibraryFrm::ToGridSBtnClick() {
  if (!PostAll()) return;
  // The grid view opens its own tables on the same files, so pending rows are stored before it and
  // the sheets read again after it, when it reports a change.
  if (EditLibraryGrids(this)) RefreshLibrarySheets();
}

// A refused row keeps the editor open. The library file is written only here, and only when
// something was changed.
void TEditLibraryFrm::ExitBtnClick() {
  if (!PostAll()) return;
  closing_ = true;
  if (LibraryChanged) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveDBLFile(Global.WorkLibraryPath, Global.LibraryFolder + Global.LibraryFileName);
    QApplication::restoreOverrideCursor();
  }
  accept();
}

// Leaves without saving: after a yes, the work folder is filled again from the library file, so
// rows already posted are undone along with the pending one. A no changes nothing.
void TEditLibraryFrm::DiscardChanges() {
  if (ShowMessageBox(LocalizeWording("確定要放棄修改的內容，直接離開嗎 ?"_b5), mtConfirmation,
                     mbYes | mbNo) != mrYes)
    return;
  // The tables let go of the work folder before it is emptied and read.
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    if (!kLibrarySheets[sheet].Library) continue;
    Table& table = *tables_[sheet];
    // Cancelled first, so that closing the table finds no half-finished row.
    if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert) table.Cancel();
    table.DetachEvents();
    table.Close();
  }
  LibraryChanged = false;
  ReadLibraryIntoFolder(Global.LibraryFolder + Global.LibraryFileName, Global.WorkLibraryPath);
  closing_ = true;
  // Calls the base class directly, because this class's own reject leads to saving.
  QDialog::reject();
}

void TEditLibraryFrm::keyPressEvent(QKeyEvent* event) {
  // F4 discards, F1 opens the help and Alt+X leaves with saving. A plain X and all other keys go
  // on to QDialog, which turns Esc into reject.
  switch (event->key()) {
    case Qt::Key_F4: DiscardChanges(); return;
    case Qt::Key_F1: {
      ShowHelpWindow(this, kEditLibraryHelpPage);
      return;
    }
    case Qt::Key_X:
      if (event->modifiers() & Qt::AltModifier) {
        ExitBtnClick();
        return;
      }
      break;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

// Esc and the window's close button come here and are treated as the exit button, so they save.
// Once closing_ is set the dialog is on its way out and the call passes straight through.
void TEditLibraryFrm::reject() {
  if (closing_) {
    QDialog::reject();
    return;
  }
  ExitBtnClick();
}

}  // namespace vyr
