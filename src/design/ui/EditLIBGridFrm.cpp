/*
 * Shows five definition tables in plain grids stacked in one layout, of which ShowSheet makes one
 * visible. The three library tables open for editing from WorkLibraryPath, the two dictionaries
 * read-only from WorkMainPath. The buttons act on the table that shown_ names at the moment of the
 * click, and pending rows are posted before an insert, a change of sheet or closing. Rows go into
 * the work tables only: the dialog's result tells the caller whether any was stored or deleted,
 * and no library file is written here.
 */
#include "design/ui/EditLIBGridFrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/LibraryGridColumns.h"
#include "design/ui/DefinitionTableGrid.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

struct LibraryGridSheet {
  const char* Table;
  bool Library;  // in WorkLibraryPath; else the master form's, read-only
  const char* Button;
  const char* Caption;  // before the file's name
};

// Indexed by Sheet, so the rows must stay in the order of that enum.
const LibraryGridSheet kLibraryGridSheets[TEditLIBGridFrm::SheetCount] = {
    {"CB20L", true, "表單總表", "修改副表單檔 (表單總表) "},
    {"CB23L", true, "表單項次", "修改副表單檔 (表單項次) "},
    {"CB24L", true, "表單欄位", "修改副表單檔 (表單欄位) "},
    {"CB21", false, "項次總表", "參考主表單檔 (項次總表.唯讀) "},
    {"CB22", false, "欄位總表", "參考主表單檔 (欄位總表.唯讀) "},
};

}  // namespace

TEditLIBGridFrm::TEditLIBGridFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TEditLIBGridFrm");
  resize(1100, 720);
  auto* layout = new QVBoxLayout(this);
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    const LibraryGridSheet& info = kLibraryGridSheets[sheet];
    const std::string name = info.Table;
    tables_[sheet] =
        std::make_unique<Table>(name, info.Library ? Global.WorkLibraryPath : Global.WorkMainPath);
    Table& table = *tables_[sheet];
    if (!info.Library) table.SetOpenMode(OpenMode::ReadOnly);
    table.Events.AfterPost = [this](DataSet&) { Changed = true; };
    table.Events.AfterDelete = [this](DataSet&) { Changed = true; };
    table.Open();
    // The column test captures the table name by value, because the grid goes on using it after
    // this pass of the loop has ended.
    TMKGrid* grid = MakeDefinitionTableGrid(
        this, table, LibraryGridColumns(name),
        [name](const std::string& field) { return IsLibraryMillimetreColumn(name, field); }, !info.Library);
    grids_[sheet] = grid;
    layout->addWidget(grid, 1);
  }
  auto* navigator = new QHBoxLayout;
  navigator->addStretch();
  // The moves get the table through a callback, so they follow shown_ instead of staying with the
  // sheet shown when the buttons were made.
  AddDefinitionMoves(
      this, navigator, [this]() -> Table& { return *tables_[shown_]; }, [this] { PostAll(); },
      [this] { grids_[shown_]->DataChanged(); });
  QPushButton* insert = CaptionButton(this, "InsertBtn", "增加", false);
  QPushButton* remove = CaptionButton(this, "DeleteBtn", "刪除", false);
  QPushButton* post = CaptionButton(this, "PostBtn", "存檔", false);
  QPushButton* cancel = CaptionButton(this, "CancelEditBtn", "取消", false);
  insert->setToolTip(Caption("增加"));
  remove->setToolTip(Caption("刪除"));
  post->setToolTip(Caption("存檔"));
  cancel->setToolTip(Caption("取消"));
  for (QPushButton* button : {insert, remove, post, cancel}) navigator->addWidget(button);
  navigator->addStretch();
  layout->addLayout(navigator);
  // The table buttons stay centred however the window is sized.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (Sheet sheet : {FormSheet, FormEntrySheet, FormFieldSheet, EntrySheet, FieldSheet}) {
    // Gives object names such as "CB20LBtn"; the temporary string lives until CaptionButton has
    // returned.
    QPushButton* button = CaptionButton(this, (std::string(kLibraryGridSheets[sheet].Table) + "Btn").c_str(),
                                        kLibraryGridSheets[sheet].Button, false);
    connect(button, &QPushButton::clicked, this, [this, sheet] { ShowSheet(sheet); });
    buttons->addWidget(button);
  }
  QPushButton* exit = CaptionButton(this, "ExitBtn", "離開", false);
  buttons->addWidget(exit);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(insert, &QPushButton::clicked, this, [this] {
    if (!kLibraryGridSheets[shown_].Library) return;
    // Any row still in edit is stored before the new one is begun.
    PostAll();
    tables_[shown_]->Insert();
    grids_[shown_]->DataChanged();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    Table& table = *tables_[shown_];
    // Eof and Bof both true mean an empty table, where there is no row to delete.
    if (!kLibraryGridSheets[shown_].Library || (table.Eof() && table.Bof())) return;
    try {
      table.Delete();
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
    grids_[shown_]->DataChanged();
  });
  connect(post, &QPushButton::clicked, this, [this] { PostAll(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    Table& table = *tables_[shown_];
    // Only a row in edit or being inserted has anything to cancel; the grid is redrawn either way.
    if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert) table.Cancel();
    grids_[shown_]->DataChanged();
  });
  connect(exit, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  ShowSheet(FormSheet);
  // Cleared once set-up is done, so the dialog's result tells only of stores and deletes made
  // while it is open.
  Changed = false;
}

// The handlers capture this form, so they are detached before Close can set any of them off.
TEditLIBGridFrm::~TEditLIBGridFrm() {
  for (auto& table : tables_) {
    table->DetachEvents();
    table->Close();
  }
}

void TEditLIBGridFrm::PostAll() { PostDefinitionTables(tables_); }

// Posting comes first, so no row is left in edit on a sheet that is about to be hidden.
void TEditLIBGridFrm::ShowSheet(Sheet sheet) {
  PostAll();
  shown_ = sheet;
  for (int other = 0; other < SheetCount; ++other) grids_[other]->setVisible(other == sheet);
  grids_[sheet]->DataChanged();
  const LibraryGridSheet& info = kLibraryGridSheets[sheet];
  // The file name is already Big5, so only the caption is converted and localized, and the name is
  // joined on afterwards.
  const std::string file = info.Library ? Global.LibraryFolder + Global.LibraryFileName
                                        : Global.MasterFormFolder + Global.MasterFormName;
  setWindowTitle(QtFromBig5(LocalizeWording(Utf8ToBig5(info.Caption)) + file));
}

// The result carries the answer: Accepted when a row was stored or deleted, Rejected when nothing
// changed.
void TEditLIBGridFrm::ExitBtnClick() {
  PostAll();
  done(Changed ? QDialog::Accepted : QDialog::Rejected);
}

// Esc and the window's close button post pending rows as well. ExitBtnClick ends in done, which
// does not call reject again.
void TEditLIBGridFrm::reject() { ExitBtnClick(); }

bool EditLibraryGrids(QWidget* owner) {
  TEditLIBGridFrm form(owner);
  // Maximised as it opens modal: shown before, it would not block the editor behind it.
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  return form.exec() == QDialog::Accepted;
}

}  // namespace vyr
