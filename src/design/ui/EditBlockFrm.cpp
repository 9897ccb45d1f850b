/*
 * Edits the CB25 rows in the work folder of the master form one at a time. The list holds the
 * stored names. ShowRow reads one row into the boxes, typing marks it dirty, and PostRow hands the
 * boxes to PostBlock and then rebuilds the list. Choosing another name, moving, inserting,
 * importing, exporting and leaving all go through PostRow first, and a refused row stops them.
 * While loading_ is set, changes the code itself makes to the list and boxes count neither as
 * edits nor as choices.
 */
#include "design/ui/EditBlockFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "design/BlockFormulaHelp.h"
#include "design/BlockTransfer.h"
#include "design/MasterFormBlocks.h"
#include "design/MasterFormExchange.h"
#include "design/ui/BlockTransferFrms.h"
#include "design/ui/EditTextFileFrm.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kEditBlockHelpPage = 1148;

QToolButton* HintButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Caption(text));
  button->setToolTip(Caption(hint));
  return button;
}

}  // namespace

TEditBlockFrm::TEditBlockFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TEditBlockFrm");
  setWindowTitle(Caption("修改區塊資料"));
  resize(760, 520);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(Caption("區塊資料名稱"), this));
  BlockDBGrid = new QListWidget(this);
  BlockDBGrid->setObjectName("BlockDBGrid");
  left->addWidget(BlockDBGrid);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(Caption("區塊資料名稱"), this), 0, 0);
  BlockNameEdit = new QLineEdit(this);
  BlockNameEdit->setObjectName("BlockNameEdit");
  BlockNameEdit->setMaxLength(15);
  fields->addWidget(BlockNameEdit, 0, 1);
  fields->addWidget(new QLabel(Caption("備註"), this), 1, 0);
  NoteDBEdit = new QLineEdit(this);
  NoteDBEdit->setObjectName("NoteDBEdit");
  NoteDBEdit->setMaxLength(40);
  fields->addWidget(NoteDBEdit, 1, 1);
  right->addLayout(fields);
  BlockDBMemo = new QPlainTextEdit(this);
  BlockDBMemo->setObjectName("BlockDBMemo");
  BlockDBMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  BlockDBMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BlockDBMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The font name is stored in Big5, so it is converted for Qt; an empty setting leaves the memo
  // its default font.
  if (const std::string font = Global.Settings.Text("CustomerEditorFont"); !font.empty())
    BlockDBMemo->setFont(QFont(QtFromBig5(font)));
  right->addWidget(BlockDBMemo, 1);

  auto* navigator = new QHBoxLayout;
  BlockDBNavigator = new QWidget(this);
  BlockDBNavigator->setObjectName("BlockDBNavigator");
  auto* moves = new QHBoxLayout(BlockDBNavigator);
  moves->setContentsMargins(0, 0, 0, 0);
  // The buttons are children of BlockDBNavigator, so hiding or disabling that one widget acts on
  // all of them.
  const auto navigatorButton = [this, moves](const char* name, const char* text) {
    QPushButton* button = CaptionButton(BlockDBNavigator, name, text, false);
    button->setToolTip(Caption(text));
    moves->addWidget(button);
    return button;
  };
  FirstBtn = navigatorButton("FirstBtn", "第一筆");
  PriorBtn = navigatorButton("PriorBtn", "上一筆");
  NextBtn = navigatorButton("NextBtn", "下一筆");
  LastBtn = navigatorButton("LastBtn", "至尾筆");
  InsertBtn = navigatorButton("InsertBtn", "增加");
  DeleteBtn = navigatorButton("DeleteBtn", "刪除");
  PostBtn = navigatorButton("PostBtn", "存檔");
  CancelBtn = navigatorButton("CancelBtn", "取消");
  navigator->addWidget(BlockDBNavigator);
  ImportFormSBtn = HintButton(this, "ImportFormSBtn", "匯入", "匯入主表單");
  ExportSBtn = HintButton(this, "ExportSBtn", "匯出", "匯出主表單");
  ShowHelpSBtn = HintButton(this, "ShowHelpSBtn", "說明", "說明");
  for (QToolButton* button : {ImportFormSBtn, ExportSBtn, ShowHelpSBtn}) navigator->addWidget(button);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開(&X)", false);
  navigator->addWidget(ExitBtn);
  right->addLayout(navigator);
  layout->addLayout(right, 3);

  // The memo's textChanged fires for setPlainText and clear too, unlike the line edits'
  // textEdited, so without the loading_ test just showing a row would mark it as edited.
  const auto markDirty = [this] {
    if (!loading_) dirty_ = true;
  };
  connect(BlockNameEdit, &QLineEdit::textEdited, this, markDirty);
  connect(NoteDBEdit, &QLineEdit::textEdited, this, markDirty);
  connect(BlockDBMemo, &QPlainTextEdit::textChanged, this, markDirty);
  connect(BlockDBGrid, &QListWidget::currentRowChanged, this, [this] { RowChosen(); });
  for (const auto& [button, move] :
       {std::pair{FirstBtn, -2}, std::pair{PriorBtn, -1}, std::pair{NextBtn, 1}, std::pair{LastBtn, 2}})
    connect(button, &QPushButton::clicked, this, [this, move] { MoveRow(move); });
  connect(InsertBtn, &QPushButton::clicked, this, [this] { InsertRow(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteRow(); });
  connect(PostBtn, &QPushButton::clicked, this, [this] { PostRow(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelRow(); });
  connect(ImportFormSBtn, &QToolButton::clicked, this, [this] { ImportFormSBtnClick(); });
  connect(ExportSBtn, &QToolButton::clicked, this, [this] { ExportSBtnClick(); });
  connect(ShowHelpSBtn, &QToolButton::clicked, this, [this] { ShowBlockHelp(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

  // Centred across the screen; down the screen too unless it is a small one.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // On a 1920 by 1080 screen the 760 by 520 window goes to x 580 and y 280. On a screen 800 wide
    // or less it starts at the top edge, and the max keeps the title bar on screen when the window
    // is taller than the screen.
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2,
         area.y() + (area.width() > 800 ? std::max(0, (area.height() - height()) / 2) : 0));
  }

  QApplication::setOverrideCursor(Qt::WaitCursor);
  LoadNames({});
  QApplication::restoreOverrideCursor();
}

// Rebuilds the list from the stored names and shows the row called current, or the first row when
// current is empty or not found. An empty list shows blank boxes.
void TEditBlockFrm::LoadNames(const std::string& current) {
  loading_ = true;
  BlockDBGrid->clear();
  int row = 0;
  for (const std::string& name : ListBlockNames(Global.WorkMainPath)) {
    auto* item = new QListWidgetItem(QtFromBig5(name), BlockDBGrid);
    // The stored Big5 name goes along with the item, so lookups and comparisons use the exact
    // bytes and not the displayed text converted back.
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    if (name == current) row = BlockDBGrid->count() - 1;
  }
  loading_ = false;
  if (BlockDBGrid->count() > 0) {
    BlockDBGrid->setCurrentRow(row);
    // Called directly because the selection alone may not load the row: after a store RowChosen
    // finds the name already shown and returns early.
    ShowRow(BlockDBGrid->item(row)->data(Qt::UserRole).toByteArray().toStdString());
  } else {
    ShowRow({});
  }
}

// Fills the boxes from the row called name and makes it the shown, unedited row. An empty name, or
// one the table does not hold, leaves the memo and note blank.
void TEditBlockFrm::ShowRow(const std::string& name) {
  loading_ = true;
  std::string memo, note;
  if (!name.empty()) {
    Table blocks("CB25", Global.WorkMainPath);
    blocks.SetOpenMode(OpenMode::ReadOnly);
    blocks.Open();
    if (blocks.FindKey({Variant(name)})) {
      memo = blocks.FieldByName("Memo").AsString();
      note = blocks.FieldByName("Note").AsString();
    }
  }
  shown_ = name;
  BlockNameEdit->setText(QtFromBig5(name));
  BlockDBMemo->setPlainText(QtFromBig5(memo));
  NoteDBEdit->setText(QtFromBig5(note));
  inserting_ = false;
  dirty_ = false;
  loading_ = false;
}

// Moving to another row stores the shown one first; a refused row keeps the
// list where it was.
void TEditBlockFrm::RowChosen() {
  if (loading_) return;
  QListWidgetItem* item = BlockDBGrid->currentItem();
  // Copied out before PostRow runs, since its LoadNames clears the list and with it deletes this
  // item.
  const std::string chosen = item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
  if (chosen == shown_ && !inserting_) return;
  if (Editing() && !PostRow()) return;
  ShowRow(chosen);
}

void TEditBlockFrm::MoveRow(int move) {
  if (Editing() && !PostRow()) return;
  const int count = BlockDBGrid->count();
  if (count == 0) return;
  // With no row selected currentRow is -1, which counts as the first row here. It is read after
  // PostRow, because a store rebuilds the list and can change the position.
  const int current = std::max(0, BlockDBGrid->currentRow());
  // The clamp stops a step at either end: in a list of 5, next from row 4 gives 5 and is held at
  // 4.
  const int row = move == -2 ? 0 : move == 2 ? count - 1 : std::clamp(current + move, 0, count - 1);
  BlockDBGrid->setCurrentRow(row);
}

// Only empties the boxes; nothing is written until PostRow. With inserting_ set, Editing() is true
// even for an untouched new row, so leaving it tries to store it.
void TEditBlockFrm::InsertRow() {
  if (Editing() && !PostRow()) return;
  loading_ = true;
  shown_.clear();
  BlockNameEdit->clear();
  BlockDBMemo->clear();
  NoteDBEdit->clear();
  loading_ = false;
  inserting_ = true;
  dirty_ = false;
  BlockNameEdit->setFocus();
}

// Returns true at once when nothing is pending, so callers can use it as a plain gate before they
// go on.
bool TEditBlockFrm::PostRow() {
  if (!Editing()) return true;
  // The memo's lines end in CR LF as the file keeps them.
  std::string memo = Big5FromQt(BlockDBMemo->toPlainText());
  std::string stored;
  // Qt returns the memo's lines parted by a single LF, so "A", LF, "B" becomes "A", CR, LF, "B".
  for (char c : memo) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  const std::string name = Big5FromQt(BlockNameEdit->text());
  // A new row passes an empty old name, an edited one the name it was read under, so a changed
  // name still leads to the stored row.
  const BlockPostResult result = PostBlock(Global.WorkMainPath, inserting_ ? std::string() : shown_, name,
                                           stored, Big5FromQt(NoteDBEdit->text()));
  if (result != BlockPostResult::Stored) {
    // The list stays on the row being edited.
    loading_ = true;
    // Finds the edited row by its stored name, not by the name typed. For a new row nothing
    // matches and the selection stays as it is.
    for (int row = 0; row < BlockDBGrid->count(); ++row)
      if (!inserting_ && BlockDBGrid->item(row)->data(Qt::UserRole).toByteArray().toStdString() == shown_)
        BlockDBGrid->setCurrentRow(row);
    loading_ = false;
    return false;
  }
  Changed = true;
  // Both flags are cleared before LoadNames, whose selection can call RowChosen; with one still
  // set, the row would be posted a second time.
  inserting_ = false;
  dirty_ = false;
  LoadNames(name);
  return true;
}

// Drops the edits by reading the stored row again; ShowRow clears both edit flags.
void TEditBlockFrm::CancelRow() {
  // A new row given up shows the block the list stands on again.
  const QListWidgetItem* item = BlockDBGrid->currentItem();
  const std::string shown =
      inserting_ && item ? item->data(Qt::UserRole).toByteArray().toStdString() : shown_;
  ShowRow(shown);
}

void TEditBlockFrm::DeleteRow() {
  // A new row has nothing stored to delete, so it is given up without a question.
  if (inserting_) {
    CancelRow();
    return;
  }
  if (shown_.empty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  DeleteBlock(Global.WorkMainPath, shown_);
  Changed = true;
  LoadNames({});
}

void TEditBlockFrm::ImportFormSBtnClick() {
  if (!PostRow()) return;
  // The state is taken before the dialog runs and put back afterwards, whether the import was
  // accepted or cancelled.
  const KeptMasterFormState dates;
  TImportBlockFrm dialog(this);
  if (dialog.exec() == QDialog::Accepted) {
    Changed = true;
    // Stays on the block shown before if the list still has it, else goes to the first one.
    LoadNames(shown_);
  }
  dates.Restore();
}

void TEditBlockFrm::ExportSBtnClick() {
  if (!PostRow()) return;
  const KeptMasterFormState dates;
  TExportBlockFrm dialog(this);
  dialog.exec();
  dates.Restore();
}

void TEditBlockFrm::ShowBlockHelp() {
  TEditTextFileFrm viewer(this);
  viewer.TextMode = true;
  viewer.ReadOnly = true;
  viewer.Title = LocalizeWording("區塊內設定表身及表頭尾公式"_b5);
  viewer.Text = BlockFormulaHelpText();
  viewer.exec();
}

// A refused row keeps the window open. The master-form file is written once here, and only when a
// row was stored, deleted or imported.
void TEditBlockFrm::ExitBtnClick() {
  if (!PostRow()) return;
  closing_ = true;
  if (Changed) SaveDBTFile(Global.WorkMainPath, Global.MasterFormFile, true);
  accept();
}

// Qt sends both Esc and the window's close button here, so they store the row and save the file
// just as the exit button does. Once closing_ is set the call goes straight to QDialog.
void TEditBlockFrm::reject() {
  if (closing_) {
    QDialog::reject();
    return;
  }
  ExitBtnClick();
}

void TEditBlockFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, kEditBlockHelpPage);
    return;
  }
  if (event->key() == Qt::Key_X && (event->modifiers() & Qt::AltModifier)) {
    ExitBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
