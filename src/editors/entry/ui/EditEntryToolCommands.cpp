// The header editor's small tools and its form list's commands: the editing
// area's font, the underline options, the case numbers, the check-result
// viewer, the combined form and the form picker.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <algorithm>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/dialogs/CheckResultViewer.h"
#include "editors/entry/dialogs/CombinedForm.h"
#include "editors/entry/dialogs/ui/CustomProjectNoFrm.h"
#include "editors/entry/dialogs/ui/ETradeViwerFrm.h"
#include "editors/entry/dialogs/ui/FormDescFrm.h"
#include "editors/entry/dialogs/ui/SelectFontFrm.h"
#include "editors/entry/dialogs/ui/SetUnderlineFrm.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/interaction/UiPort.h"

namespace vyr {

namespace {

// The editor's grid shows values at most this large.
constexpr int kEntryGridFontLimit = 12;

}  // namespace

// Adds the small tools to the given menu. Two of them depend on the setup: the case numbers may be
// hidden and the check viewer may be disabled.
void TEditEntryFrm::BuildToolCommands(QMenu* tools) {
  QAction* font =
      tools->addAction(Caption("選擇編輯區的字體"), this, &TEditEntryFrm::SelectFont1MenuItemClick);
  font->setObjectName("SelectFont1MenuItem");
  QAction* underline =
      tools->addAction(Caption("修改底線列印選擇"), this, &TEditEntryFrm::SetUnderline1MenuItemClick);
  underline->setObjectName("SetUnderline1MenuItem");
  // The case numbers are the firm Kestrane's own: the entry shows for it
  // alone, while its key works for everyone.
  QAction* caseNumbers =
      tools->addAction(Caption("Kestrane之客戶案號"), this, &TEditEntryFrm::CustomerProjectNo1MenuItemClick);
  caseNumbers->setObjectName("CustomerProjectNo1MenuItem");
  caseNumbers->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Q")));
  caseNumbers->setVisible(OwnFirmIsKestrane());
  // A hidden action does not answer its shortcut, so a second action on the form itself carries
  // the key. It is made only when the menu entry is hidden: two live actions with the same key
  // would be ambiguous to Qt and neither would be triggered.
  if (!OwnFirmIsKestrane()) {
    auto* caseKey = new QAction(this);
    caseKey->setShortcut(caseNumbers->shortcut());
    connect(caseKey, &QAction::triggered, this, &TEditEntryFrm::CustomerProjectNo1MenuItemClick);
    addAction(caseKey);
  }
  // Shift+F8 reads the trade-facilitation check: without its field map the
  // command stays off, as the sender does.
  QAction* viewer =
      tools->addAction(Caption("閱讀 eTrade 邏輯檢查結果"), this, &TEditEntryFrm::eTradeLogicalViewer1Click);
  viewer->setObjectName("eTradeLogicalViewer1");
  viewer->setShortcut(QKeySequence(QStringLiteral("Shift+F8")));
  viewer->setEnabled(Global.XNoMap2Found);
}

void TEditEntryFrm::BuildFormListCommands() {
  auto* names = new QMenu(formNoDBGrid_);
  names->setObjectName("NamePopupMenu");
  QAction* combine = names->addAction(Caption("合併"), this, &TEditEntryFrm::CombineFormClick);
  combine->setObjectName("CombineForm");
  // Combining needs at least two forms, so the list must allow several rows to be selected.
  formNoDBGrid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  formNoDBGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scrolling widget reports the click in its viewport's coordinates, so the viewport does the
  // mapping; the grid's own would be off by the header and frame.
  connect(formNoDBGrid_, &QWidget::customContextMenuRequested, this,
          [this, names](const QPoint& at) { names->popup(formNoDBGrid_->viewport()->mapToGlobal(at)); });
  connect(formNoDBGrid_, &QTableWidget::cellDoubleClicked, this, &TEditEntryFrm::FormNoDBGridDblClick);
  const std::string keptFont = Global.Settings.Text("CustomerEditorFont");
  // The kept size counts only together with a kept font name; without a name the fonts stay as
  // they are.
  if (!keptFont.empty()) ApplyEditorFont(keptFont, Global.Settings.Number("CustomerEditorSize"));
}

void TEditEntryFrm::ApplyEditorFont(const std::string& name, int size) {
  dataMemo_->setFont(EditorQFont(name, size));
  // The memo takes the full size and the grid stops at the limit: size 16 gives 16 and 12, size 10
  // gives 10 in both.
  entryDataMKGrid_->setFont(EditorQFont(name, std::min(size, kEntryGridFontLimit)));
}

void TEditEntryFrm::SelectFont1MenuItemClick() {
  TSelectFontFrm form(this);
  if (form.exec() == QDialog::Accepted) ApplyEditorFont(form.FontName, form.FontSize);
}

void TEditEntryFrm::SetUnderline1MenuItemClick() {
  PullMemo();
  // Flushed before the dialog opens, so that an edit still pending is not left behind while the
  // dialog works; the entries are read again after it.
  editor_.LeaveAndFlushEntry();
  TSetUnderlineFrm form(this);
  if (form.exec() != QDialog::Accepted) return;
  editor_.MarkChanged();
  RefreshShownEntries();
}

void TEditEntryFrm::CustomerProjectNo1MenuItemClick() {
  PullMemo();
  editor_.LeaveAndFlushEntry();
  DataSet* entry = editor_.EntryTable();
  if (entry == nullptr) return;
  // The dialog works on the editor's own table, which must stay open until the dialog is done.
  TCustomProjectNoFrm form(*entry, this);
  if (form.exec() != QDialog::Accepted) return;
  editor_.MarkChanged();
  RefreshShownEntries();
}

// Brings the screen in line with a table that a dialog may have changed. The order matters: the
// table is read first, then the current entry is loaded from it, and only then are the list and
// the input drawn.
void TEditEntryFrm::RefreshShownEntries() {
  if (DataSet* entry = editor_.EntryTable()) {
    try {
      entry->Refresh();
    } catch (const DbError&) {
      // The list shows what the table held before.
    }
  }
  // A negative row means that no entry is current; the list is still filled.
  if (editor_.CurrentRow >= 0) editor_.ShowEntryAt(editor_.CurrentRow);
  FillEntries();
  ShowEntry();
}

void TEditEntryFrm::eTradeLogicalViewer1Click() {
  if (!Global.XNoMap2Found) return;
  PullMemo();
  editor_.LeaveAndFlushEntry();
  const DXSenderOutcome outcome = RunTradeCheckViewer(kCheckViewerFromHeader, this);
  // Done whatever the answer was, since only mrYes goes on to the jump below.
  RefreshShownEntries();
  if (outcome.ModalResult != mrYes) return;
  // The refresh has just shown an entry again, so that entry has to be left before the jump moves
  // to another.
  editor_.LeaveAndFlushEntry();
  const int itemNo = editor_.FollowSenderJump(outcome);
  ShowEntry();
  // A number above 0 points at a line item, which this editor cannot show. It is left, as after
  // the file manager, for the line items to be opened.
  if (itemNo > 0) ExitSBtnClick();
}

void TEditEntryFrm::CombineFormClick() {
  // The set drops duplicates and keeps the rows in list order. The current row counts even when it
  // is not selected: rows 5 and 2 selected with row 2 current give 2 and 5, while a single row
  // ends the command.
  std::set<int> rows;
  for (const QModelIndex& index : formNoDBGrid_->selectionModel()->selectedRows()) rows.insert(index.row());
  if (formNoDBGrid_->currentRow() >= 0) rows.insert(formNoDBGrid_->currentRow());
  if (rows.size() < 2) return;
  PullMemo();
  editor_.LeaveAndFlushEntry();
  std::vector<int> formNos;
  // Column 1 carries the form number as its user data; the row index itself says nothing about the
  // form.
  for (const int row : rows) formNos.push_back(formNoDBGrid_->item(row, 1)->data(Qt::UserRole).toInt());
  const int combined = RunMultiSelect(formNos);
  formNoDBGrid_->clearSelection();
  // 0 means that no combined form was made.
  if (combined == 0) return;
  // The combined form stands among all classes.
  if (classCBox_->currentIndex() > 0) {
    // The flag marks the change as the program's own and not the user's choice of a class, so the
    // filter is cleared by hand below.
    filling_ = true;
    classCBox_->setCurrentIndex(0);
    filling_ = false;
    editor_.ClassFilter.clear();
  }
  // The list is read again before the selection, because the new form is not in the old one.
  editor_.ListForms();
  editor_.SelectForm(combined);
  FillForms();
}

void TEditEntryFrm::FormNoDBGridDblClick() {
  FormDescRequest request;
  request.HelpNo = 2011;
  request.FormNo = editor_.CurrentFormNo;
  request.SortByNumber = false;
  request.FormFilter = "([MasterForm] = True)";
  if (!editor_.ClassFilter.empty()) {
    // The class goes in as a parameter, so quotes in its text cannot break the filter.
    request.FormFilter += " and ([Class] = :Class)";
    request.FormFilterParams["Class"] = editor_.ClassFilter;
  }
  request.FormFiltered = true;
  request.FormFolder = Global.WorkMainPath;
  if (RunFormDescriptions(request, this) != kDialogOK) return;
  PullMemo();
  // The dialog returns its choice in request.FormNo, the same field that held the current form on
  // the way in.
  ShowForm(request.FormNo);
  // The grid row is looked up by form number. If the chosen form is not listed, this loop leaves
  // the selection alone.
  for (int row = 0; row < formNoDBGrid_->rowCount(); ++row) {
    if (formNoDBGrid_->item(row, 1)->data(Qt::UserRole).toInt() != request.FormNo) continue;
    formNoDBGrid_->clearSelection();
    formNoDBGrid_->selectRow(row);
  }
}

}  // namespace vyr
