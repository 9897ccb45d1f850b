/*
 * Edits five tables of the working master form in plain grids, all built at once in the
 * constructor and hidden except for the one in shown_. One row of buttons serves them all, since
 * each handler looks up shown_ when it is clicked. Pending edits are stored before switching,
 * inserting, searching and leaving. Every store or delete sets Changed through the table events,
 * and ExitBtnClick turns that into the dialog's result, which EditMasterFormGrids hands to its
 * caller.
 */
#include "design/ui/EditTBLGridFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/InputBoxes.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/MasterFormGridColumns.h"
#include "design/MasterFormSearch.h"
#include "design/ui/DefinitionTableGrid.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/ShowMemoFrm.h"

namespace vyr {

using namespace literals;

namespace {

struct GridSheetInfo {
  const char* Table;
  const char* Caption;
  const char* Button;
};

// Indexed by Sheet, so the rows must keep the order of that enum: FormFieldSheet is 2 and finds
// "CB24" here.
const GridSheetInfo kGridSheets[TEditTBLGridFrm::SheetCount] = {
    {"CB20", "表單總表", "CB20Btn"}, {"CB23", "表單項次", "CB23Btn"}, {"CB24", "表單欄位", "CB24Btn"},
    {"CB21", "項次總表", "CB21Btn"}, {"CB22", "欄位總表", "CB22Btn"},
};

}  // namespace

TEditTBLGridFrm::TEditTBLGridFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TEditTBLGridFrm");
  resize(1100, 720);
  auto* layout = new QVBoxLayout(this);
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    const std::string name = kGridSheets[sheet].Table;
    tables_[sheet] = std::make_unique<Table>(name, Global.WorkMainPath);
    Table& table = *tables_[sheet];
    table.Events.AfterPost = [this](DataSet&) { Changed = true; };
    table.Events.AfterDelete = [this](DataSet&) { Changed = true; };
    table.Open();
    // The column test keeps its own copy of the table name, because the grid may call it long
    // after this loop's variable is gone.
    TMKGrid* grid = MakeDefinitionTableGrid(
        this, table, MasterFormGridColumns(name),
        [name](const std::string& field) { return IsMillimetreGridColumn(name, field); }, false);
    grids_[sheet] = grid;
    layout->addWidget(grid, 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (Sheet sheet : {FormSheet, FormEntrySheet, FormFieldSheet, EntrySheet, FieldSheet}) {
    QPushButton* button = CaptionButton(this, kGridSheets[sheet].Button, kGridSheets[sheet].Caption, false);
    connect(button, &QPushButton::clicked, this, [this, sheet] { ShowSheet(sheet); });
    buttons->addWidget(button);
  }
  // The table is fetched through a callback and not passed once, so the move buttons follow
  // whichever sheet is shown.
  AddDefinitionMoves(
      this, buttons, [this]() -> Table& { return *tables_[shown_]; }, [this] { PostAll(); },
      [this] { grids_[shown_]->DataChanged(); });
  QPushButton* insert = CaptionButton(this, "InsertBtn", "增加", false);
  QPushButton* remove = CaptionButton(this, "DeleteBtn", "刪除", false);
  QPushButton* post = CaptionButton(this, "PostBtn", "存檔", false);
  QPushButton* cancel = CaptionButton(this, "CancelEditBtn", "取消", false);
  QPushButton* search = CaptionButton(this, "SearchBtn", "搜  尋", false);
  QPushButton* exit = CaptionButton(this, "ExitBtn", "離開(&X)", false);
  insert->setToolTip(Caption("增加"));
  remove->setToolTip(Caption("刪除"));
  post->setToolTip(Caption("存檔"));
  cancel->setToolTip(Caption("取消"));
  for (QPushButton* button : {insert, remove, post, cancel, search, exit}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(insert, &QPushButton::clicked, this, [this] {
    PostAll();
    tables_[shown_]->Insert();
    grids_[shown_]->DataChanged();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    Table& table = *tables_[shown_];
    // With no row at all there is nothing to delete, and the click is ignored.
    if (table.Eof() && table.Bof()) return;
    try {
      table.Delete();
    } catch (const DbError& error) {
      // A refused delete is reported here and goes no further; the grid is redrawn in either case.
      ShowMessageBox(error.what(), mtError, mbOK);
    }
    grids_[shown_]->DataChanged();
  });
  connect(post, &QPushButton::clicked, this, [this] { PostAll(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    Table& table = *tables_[shown_];
    // Cancel is called only when a row is really being edited or inserted; otherwise the button
    // just redraws the grid.
    if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert) table.Cancel();
    grids_[shown_]->DataChanged();
  });
  connect(search, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  connect(exit, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  // The typed text is turned into Big5, the encoding the search works with. The caller must look
  // at the result first, since the text is filled in even when the box is cancelled.
  AskSearchText = [this](std::string& text) {
    QString typed;
    const bool ok = AskInputText(this, Caption("表單檔搜尋"), Caption("輸入要搜尋的字串　　"), typed);
    text = Big5FromQt(typed);
    return ok;
  };
  ShowSheet(FormSheet);
  // Cleared last, so that nothing done while building the dialog counts as a change by the user.
  Changed = false;
}

TEditTBLGridFrm::~TEditTBLGridFrm() {
  for (auto& table : tables_) {
    // The handlers hold a pointer to this dialog, so they are taken off before closing can set off
    // any of them.
    table->DetachEvents();
    table->Close();
  }
}

Table& TEditTBLGridFrm::SheetTable(Sheet sheet) const { return *tables_[sheet]; }

void TEditTBLGridFrm::PostAll() { PostDefinitionTables(tables_); }

void TEditTBLGridFrm::ShowSheet(Sheet sheet) {
  PostAll();
  shown_ = sheet;
  for (int other = 0; other < SheetCount; ++other) grids_[other]->setVisible(other == sheet);
  grids_[sheet]->DataChanged();
  // Only the wording goes through LocalizeWording; the file name is joined afterwards and stays
  // exactly as it is.
  setWindowTitle(
      QtFromBig5(LocalizeWording("修改主表單檔 ("_b5 + Utf8ToBig5(kGridSheets[sheet].Caption) + ") ") +
                 Global.MasterFormFile));
}

void TEditTBLGridFrm::SearchBtnClick() {
  // The search is given the working path, so edits still pending in a grid must be stored to be
  // found.
  PostAll();
  std::string text;
  if (!AskSearchText(text) || text.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<std::string> lines =
      MasterFormSearchLines(Global.WorkMainPath, Global.MasterFormFile, text);
  const std::string file = SaveMasterFormSearch(lines);
  // The wait cursor is taken back before any box opens. An empty file name then ends the search
  // without showing the lines.
  QApplication::restoreOverrideCursor();
  if (file.empty()) return;
  ShowMessageBox("搜尋結果的資料在 "_b5 + file, mtInformation, mbOK);
  ShowMemoLines(file, lines, this);
}

void TEditTBLGridFrm::ExitBtnClick() {
  // Must come before Changed is read: storing a last pending edit sets the flag through AfterPost.
  PostAll();
  done(Changed ? QDialog::Accepted : QDialog::Rejected);
}

// Qt sends Esc and the window's close button here, so both store pending edits and report changes
// just like the exit button.
void TEditTBLGridFrm::reject() { ExitBtnClick(); }

bool EditMasterFormGrids(QWidget* owner) {
  TEditTBLGridFrm form(owner);
  // Maximised as it opens modal: shown before, it would not block the editor behind it.
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  return form.exec() == QDialog::Accepted;
}

}  // namespace vyr
