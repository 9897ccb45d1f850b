// The layout of the master-form editor as the user moves about it: the
// captioned columns of its lists, the navigator of each page, the pages a
// click on a list shows, what each page shows when it comes up, the field
// dictionary's rows following the page and the form, and Esc dropping a
// row's pending edit.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/text/Wording.h"
#include "design/TransferPickLists.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/FormOptionList.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

TMKGridColumn ListColumn(const char* field, const char* caption) {
  TMKGridColumn column;
  column.FieldName = field;
  column.Title = LocalizeWording(Utf8ToBig5(caption));
  column.ReadOnly = true;
  return column;
}

const char* const kPageNavigatorNames[TEditTableFrm::PageCount] = {
    "FormDBNavigator",  "FormEntryDBNavigator", "FormBodyDBNavigator",
    "EntryDBNavigator", "BodyDBNavigator",      "CodeDBNavigator",
};

bool InEdit(const DataSet& rows) {
  return rows.State() == DataSetState::Edit || rows.State() == DataSetState::Insert;
}

// The box that takes a page's new row number; nullptr on the other pages.
const char* NumberBoxName(TEditTableFrm::Page page) {
  switch (page) {
    case TEditTableFrm::FormPage: return "FormFormNoEdit";
    case TEditTableFrm::FormEntryPage: return "EntrySEQEdit";
    case TEditTableFrm::FormFieldPage: return "BodySEQEdit";
    default: return nullptr;
  }
}

}  // namespace

std::vector<TMKGridColumn> TEditTableFrm::ListGridColumns(Page page) {
  switch (page) {
    case EntryPage: return {ListColumn("EntryNo", "號碼"), ListColumn("EntryName", "項 次 名 稱  (總表)")};
    case FieldPage:
      return {ListColumn("Type", "類"), ListColumn("FieldNo", "欄位"),
              ListColumn("FieldName", "欄 位 名 稱  (總表)")};
    case FormEntryPage:
      return {ListColumn("SEQ", "序"), ListColumn("EntryNo", " 項次 "),
              ListColumn("EntryName", "項 次 名 稱")};
    case FormFieldPage:
      return {ListColumn("SEQ", "序"), ListColumn("FieldNo", "欄位"), ListColumn("FieldName", "欄 位 名 稱")};
    default: return {};
  }
}

QWidget* TEditTableFrm::PageNavigator(Page page, QWidget* parent) {
  Table& rows = *tables_[page];
  std::vector<NavigatorAction> moves = StandardNavigatorActions(rows);
  // A move stores the pending edits first, with the editor's own messages.
  for (const char* name : {"First", "Prior", "Next", "Last"}) {
    std::function<void()> move;
    for (const NavigatorAction& action : moves)
      if (std::string(action.Name) == name) move = action.Run;
    ReplaceNavigatorAction(moves, name, [this, move] {
      if (StoreAll()) move();
    });
  }
  // Insert and delete first take a value still being typed into the page's
  // number box.
  const auto takeTyping = [this, page] {
    if (const char* name = NumberBoxName(page))
      if (auto* box = findChild<QLineEdit*>(name); box != nullptr && box->isEnabled()) box->setFocus();
  };
  ReplaceNavigatorAction(moves, "Insert", [this, page, takeTyping] {
    takeTyping();
    InsertRow(page);
  });
  ReplaceNavigatorAction(moves, "Delete", [this, page, takeTyping] {
    takeTyping();
    DeleteRow(page);
  });
  ReplaceNavigatorAction(moves, "Post", [this] { StoreAll(); });
  ReplaceNavigatorAction(moves, "Cancel", [this, page] {
    if (InEdit(*tables_[page])) tables_[page]->Cancel();
    if (page != FormPage) return;
    if (OptionCListBox) OptionCListBox->LoadFrom(*tables_[FormPage]);
    FollowCurrentForm();
  });
  QWidget* bar = NavigatorBar(parent, kPageNavigatorNames[page], rows, grids_[page], moves,
                              [this, page] { LoadBoxes(page); });
  // A click on a button takes the focus, so a box left half typed writes its
  // column before the button acts.
  for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
    button->setFocusPolicy(Qt::StrongFocus);
  return bar;
}

QWidget* TEditTableFrm::FormulaNavigator(const char* name, Table& rows, TMKGrid* grid, QWidget* parent) {
  std::vector<NavigatorAction> moves;
  for (NavigatorAction& action : StandardNavigatorActions(rows)) {
    const std::string move = action.Name;
    if (move == "Insert" || move == "Delete") continue;
    if (move == "Post")
      action.Run = [this] { StoreAll(); };
    else if (move != "Cancel")
      action.Run = [this, run = action.Run] {
        if (StoreAll()) run();
      };
    moves.push_back(action);
    // The parameters and switches are also put into edit from here.
    if (move == "Last" && &rows == tables_[CodePage].get())
      moves.push_back({"Edit", [this] {
                         Table& codes = *tables_[CodePage];
                         if (!codes.IsEmpty() && !InEdit(codes)) codes.Edit();
                       }});
  }
  QWidget* bar = NavigatorBar(parent, name, rows, grid, moves);
  for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
    button->setFocusPolicy(Qt::StrongFocus);
  return bar;
}

void TEditTableFrm::SwitchPageByClick(Page page) {
  if (!clickSwitching_ || PageControl->currentIndex() == page) return;
  if (!StoreAll()) return;
  PageControl->setCurrentIndex(page);
}

void TEditTableFrm::ReturnToFormPage() {
  const int shown = PageControl ? PageControl->currentIndex() : FormPage;
  if (!clickSwitching_ || (shown != EntryPage && shown != FieldPage)) return;
  if (!StoreAll()) return;
  PageControl->setCurrentIndex(FormPage);
}

void TEditTableFrm::PageShown(int shown) {
  const Page page = static_cast<Page>(shown);
  StoreAll();
  FormGridsPanel->setVisible(page == FormEntryPage || page == FormFieldPage);
  if (page == FormEntryPage || page == FormFieldPage) ShowOtherPanel(page, false);
  if (page == FormFieldPage) {
    // The entry the field belongs to becomes the current placed entry.
    Table& fields = *tables_[FormFieldPage];
    if (!(fields.Eof() && fields.Bof()))
      tables_[FormEntryPage]->Locate("EntryNo", {fields.FieldByName("EntryNo").Value()});
    grids_[FormEntryPage]->DataChanged();
    LoadBoxes(FormEntryPage);
  }
  if (page == FieldPage) RenewDecimalCodes();
  if (page == EntryPage || page == FieldPage) ShowFirstListPage(page);
  if (page == CodePage) {
    formulaPageOpened_ = true;
    ShowFormulaSubPage(ParameterSubPage);
  }
  // The field dictionary in name order keeps the types apart except on its
  // own page.
  if (byName_[FieldPage]) {
    Table& fields = *tables_[FieldPage];
    std::vector<Variant> current;
    if (!(fields.Eof() && fields.Bof()))
      current = {fields.FieldByName("Type").Value(), fields.FieldByName("FieldNo").Value()};
    fields.SetIndexName(page == FieldPage ? "FieldNameKey" : "TypeNameKey");
    if (!current.empty()) fields.Locate("Type;FieldNo", current);
  }
  ApplyFieldView();
  LoadBoxes(page);
}

void TEditTableFrm::ApplyFieldView() {
  if (PageControl == nullptr) return;
  const int page = PageControl->currentIndex();
  bool all = page == FieldPage;
  std::vector<std::string> types;
  if (page == CodePage && FormulaPageControl && FormulaPageControl->currentIndex() == IPTransferSubPage)
    types = {"I", "P"};
  else if (page == CodePage && FormulaPageControl &&
           FormulaPageControl->currentIndex() == BodyTransferSubPage)
    types = {TransferBodyType(transferSource_)};
  else if (!all) {
    Table& forms = *tables_[FormPage];
    if (!(forms.Eof() && forms.Bof())) types = {Trim(forms.FieldByName("FormType").AsString())};
  }
  if (all == fieldViewAll_ && types == fieldViewTypes_) return;
  Table& fields = *tables_[FieldPage];
  if (InEdit(fields)) return;
  std::vector<Variant> current;
  if (!(fields.Eof() && fields.Bof()))
    current = {fields.FieldByName("Type").Value(), fields.FieldByName("FieldNo").Value()};
  fieldViewAll_ = all;
  fieldViewTypes_ = types;
  fields.SetFiltered(false);
  fields.SetFiltered(true);
  if (current.empty() || !fields.Locate("Type;FieldNo", current)) fields.First();
  grids_[FieldPage]->DataChanged();
  LoadBoxes(FieldPage);
}

TEditTableFrm::KeptMasterFormDates::KeptMasterFormDates()
    : FormatDate(Global.MasterFormFormatDate), FileDate(Global.MasterFormFileDate) {}

TEditTableFrm::KeptMasterFormDates::~KeptMasterFormDates() {
  Global.MasterFormFormatDate = FormatDate;
  Global.MasterFormFileDate = FileDate;
}

bool TEditTableFrm::CancelPendingEdits() {
  bool cancelled = false;
  for (int page = 0; page < PageCount; ++page)
    if (InEdit(*tables_[page])) {
      tables_[page]->Cancel();
      grids_[page]->DataChanged();
      cancelled = true;
    }
  for (Table* transfers : {transferTable_.get(), bodyTransferTable_.get()})
    if (transfers && InEdit(*transfers)) {
      transfers->Cancel();
      cancelled = true;
    }
  if (cancelled) {
    FollowCurrentForm();
    if (TransferDBGrid) TransferDBGrid->DataChanged();
    if (BodyTransferDBGrid) BodyTransferDBGrid->DataChanged();
  }
  return cancelled;
}

}  // namespace vyr
