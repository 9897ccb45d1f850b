/*
 * Builds and drives the modal window for batch work on one X601 source: a one-row source grid, an
 * editable item grid and the buttons that split, check, send and print. Item data belongs to table
 * X601Son2; an edit goes back by item number, and the grid is refilled from the table after each
 * run. The split, check and send passes run on the GUI thread between BeginRun and EndRun and poll
 * StopRequested so that clicks get through. hasSource_ gates the actions, and filling_ tells
 * changes made by code from those of the user.
 */
#include "edi/singlewindow/x601/ui/SplitX601DataFrm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/forms/ColorShades.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/SenderOperations.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/singlewindow/x601/X601Split.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/DBaseAddFrm.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

using namespace literals;

namespace {

// The item grid's columns: the X601Son2 column, its heading and whether the
// user edits it in the grid.
struct X601GridColumn {
  const char* Column;
  const char* Heading;
  bool Editable;
};
// The cell handlers index this table by grid column, so its order is the display order. ItemNo
// must stay first: ItemEdited and DeleteItemClick read a row's item number from column 0. Each
// Column is also the field name used to read and write X601Son2.
constexpr X601GridColumn kX601GridColumns[] = {
    {"ItemNo", "項次", false},          {"NewFileName", "資料檔名稱", false},
    {"DOCNo", "申請書號碼", true},      {"MsgID", "訊息編號", false},
    {"Description", "貨品名稱", false}, {"MCode", "製造商代號", true},
    {"MName", "製造商名稱", true},      {"MAddress", "製造商地址", true},
    {"CDate", "有效日期", false},       {"Content", "成分", true},
    {"BCode", "包裝材質", true},        {"BNote", "包裝規格", true},
    {"Printed", "列印", true},          {"Created", "已產生", false},
    {"Sum", "已加總", false},           {"Checked", "已檢查", false},
    {"Send", "已傳輸", false},          {"MSame", "同上製造商", true},
    {"GSame", "同上其他", true},        {"Same1", "同上日期", true},
    {"Same2", "同上成分", true},        {"Same3", "同上材質", true},
    {"Same4", "同上規格", true},
};
// The combo box index is the index in this array. The text is UTF-8 here but Big5 in source_ and
// X601Son1, so it is converted before it is compared or stored.
constexpr const char* kBigMarks[] = {"不管", "頭項", "每項"};

// The prefix test catches Same1 to Same4; MSame and GSame do not begin with "Same" and are tested
// by name.
bool IsCopyBox(const std::string& column) {
  return column == "MSame" || column == "GSame" || column.starts_with("Same");
}

// Columns shown as check boxes. Stored "T" is ticked and other text, empty included, is not; an
// edit writes "T" or "F".
bool IsFlagColumn(const std::string& column) {
  return column == "Printed" || column == "Created" || column == "Sum" || column == "Checked" ||
         column == "Send" || IsCopyBox(column);
}

}  // namespace

TSplitX601DataFrm::TSplitX601DataFrm(X601SplitCaller caller, QWidget* owner)
    : QDialog(owner), caller_(std::move(caller)) {
  setObjectName("SplitX601DataFrm");
  setWindowTitle(Caption("X601 批次處理"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  fileLabel_ = new QLabel(this);
  fileLabel_->setObjectName("FileNameLabel");
  top->addWidget(fileLabel_, 1);
  top->addWidget(new QLabel(Caption("品名標題列"), this));
  bigMarkCBox_ = new QComboBox(this);
  bigMarkCBox_->setObjectName("BigMarkDBComboBox");
  for (const char* mark : kBigMarks) bigMarkCBox_->addItem(Caption(mark));
  // Connected after the entries are added, because the first addItem moves the index from -1 to 0
  // and would report a change the user did not make.
  connect(bigMarkCBox_, &QComboBox::currentIndexChanged, this, [this](int index) { BigMarkChanged(index); });
  top->addWidget(bigMarkCBox_);
  userIDCBox_ = new QComboBox(this);
  userIDCBox_->setObjectName("UserIDCBox");
  top->addWidget(userIDCBox_);
  layout->addLayout(top);

  sourceGrid_ = new QTableWidget(0, 3, this);
  sourceGrid_->setObjectName("X601Son1DBGrid");
  sourceGrid_->setHorizontalHeaderLabels(
      {Caption("資料檔路徑"), Caption("資料檔名稱"), Caption("申請書號碼")});
  sourceGrid_->verticalHeader()->hide();
  sourceGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sourceGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // ShowSource puts at most one row here, so the height is capped and the spare room goes to the
  // item grid.
  sourceGrid_->setMaximumHeight(3 * sourceGrid_->verticalHeader()->defaultSectionSize());
  auto* deleteSource = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), sourceGrid_);
  // Both grids bind Ctrl+Del. The widget context makes each shortcut work only while its own grid
  // has the focus; with a window-wide context the two would be ambiguous and Qt would activate
  // neither.
  deleteSource->setContext(Qt::WidgetShortcut);
  connect(deleteSource, &QShortcut::activated, this, [this] { DeleteSourceClick(); });
  layout->addWidget(sourceGrid_);

  itemGrid_ = new QTableWidget(0, static_cast<int>(std::size(kX601GridColumns)), this);
  itemGrid_->setObjectName("X601Son2DBGrid");
  QStringList headings;
  for (const X601GridColumn& column : kX601GridColumns) headings << Caption(column.Heading);
  itemGrid_->setHorizontalHeaderLabels(headings);
  itemGrid_->verticalHeader()->hide();
  connect(itemGrid_, &QTableWidget::cellChanged, this,
          [this](int row, int column) { ItemEdited(row, column); });
  connect(itemGrid_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { ItemDoubleClicked(row, column); });
  auto* deleteItem = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), itemGrid_);
  deleteItem->setContext(Qt::WidgetShortcut);
  connect(deleteItem, &QShortcut::activated, this, [this] { DeleteItemClick(); });
  SetSelectionColor(
      QtColor(static_cast<std::int32_t>(ShadeColor(static_cast<std::uint32_t>(Global.SysPanelColor), 40))));
  layout->addWidget(itemGrid_, 1);

  resultPanel_ = new QWidget(this);
  resultPanel_->setObjectName("ResultPanel");
  auto* panel = new QVBoxLayout(resultPanel_);
  resultMemo_ = new QPlainTextEdit(resultPanel_);
  resultMemo_->setObjectName("ResultMemo");
  resultMemo_->setReadOnly(true);
  panel->addWidget(resultMemo_);
  closeBtn_ = CaptionButton(resultPanel_, "CloseBtn", "關 閉(&C)");
  connect(closeBtn_, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  panel->addWidget(closeBtn_);
  resultPanel_->hide();
  layout->addWidget(resultPanel_, 1);

  auto* buttons = new QHBoxLayout;
  const struct {
    const char* Name;
    const char* Caption;
    void (TSplitX601DataFrm::*Click)();
    // Address of the member that receives the created button, so that one loop can create, store
    // and connect all of them.
    QPushButton** Button;
  } kButtons[] = {{"DoBtn", "執行分割", &TSplitX601DataFrm::DoBtnClick, &doBtn_},
                  {"LogicalCheckBtn", "邏輯檢查", &TSplitX601DataFrm::LogicalCheckBtnClick, &checkBtn_},
                  {"SendBtn", "立即傳輸", &TSplitX601DataFrm::SendBtnClick, &sendBtn_},
                  {"PrintBtn", "列   印", &TSplitX601DataFrm::PrintBtnClick, &printBtn_},
                  {"StopBtn", "Stop", &TSplitX601DataFrm::StopBtnClick, &stopBtn_}};
  for (const auto& button : kButtons) {
    *button.Button = CaptionButton(this, button.Name, button.Caption, false);
    // The method pointer is copied into the lambda, since kButtons is gone once the constructor
    // returns.
    connect(*button.Button, &QPushButton::clicked, this, [this, click = button.Click] { (this->*click)(); });
    buttons->addWidget(*button.Button);
  }
  stopBtn_->hide();
  // The batch print comes from the file manager; without it nothing prints.
  printBtn_->setEnabled(static_cast<bool>(caller_.BatchPrint));
  auto* exit = CaptionButton(this, "ExitBtn", "離開(&X)", false);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  // The window is 1024 pixels wide, or the screen's width on a smaller one.
  const QScreen* screen = QGuiApplication::primaryScreen();
  resize(screen ? std::min(1024, screen->availableGeometry().width()) : 1024, 640);
  ShowAccountBox();
}

// The zero timer puts FormActivate off until control is back in the event loop, so its question
// box does not open inside the show event.
void TSplitX601DataFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!activated_) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

// The entries must stand in the order of accounts_, because SendBtnClick uses the box's index to
// pick from that list. The index is set even when the box is hidden, as the send reads it either
// way. An empty or non-numeric setting counts as 0.
void TSplitX601DataFrm::ShowAccountBox() {
  accounts_ = ReadVANAccounts(LoadETradeSettings().VANID, "T");
  const AccountChoice choice =
      ChooseSendAccount(accounts_, std::atoi(ReadSystemINI("System", "eTradeUsageIDPSW").c_str()));
  userIDCBox_->clear();
  for (const std::string& name : choice.Names) userIDCBox_->addItem(QtFromBig5(name));
  userIDCBox_->setCurrentIndex(choice.Index);
  userIDCBox_->setVisible(choice.Offered);
}

// activated_ is set before the question, whose own event loop could otherwise bring a second call
// in. The condition chain asks only when the lookup failed and adds only on Yes; the source is
// then looked up again so that source_ holds the stored row. After a No or a failed add hasSource_
// stays false and the window shows with its actions disabled.
void TSplitX601DataFrm::FormActivate() {
  if (activated_) return;
  activated_ = true;
  hasSource_ = FindX601Source(caller_.Folder, caller_.Name, source_);
  if (!hasSource_ &&
      ShowMessageBox("DBD 檔名稱："_b5 + caller_.Name + "\r\n\r\n" + "新增這一筆嗎 ?"_b5, mtConfirmation,
                     mbYes | mbNo) == mrYes &&
      AddX601SourceFile(caller_.Folder, caller_.Name))
    hasSource_ = FindX601Source(caller_.Folder, caller_.Name, source_);
  ShowSource();
}

// Brings the whole window in line with hasSource_ and source_, so both must be set before the
// call. Without a source the grids are emptied and the label shows only the caller's file name.
void TSplitX601DataFrm::ShowSource() {
  for (QPushButton* button : {doBtn_, checkBtn_, sendBtn_}) button->setEnabled(hasSource_);
  printBtn_->setEnabled(hasSource_ && caller_.BatchPrint);
  bigMarkCBox_->setEnabled(hasSource_);
  fileLabel_->setText(QtFromBig5(hasSource_ ? source_.Folder + source_.Name + ".DBD" : caller_.Name));
  sourceGrid_->setRowCount(hasSource_ ? 1 : 0);
  if (hasSource_) {
    const std::string values[] = {source_.Folder, source_.Name, source_.DOCNo};
    for (int c = 0; c < 3; ++c) sourceGrid_->setItem(0, c, new QTableWidgetItem(QtFromBig5(values[c])));
    sourceGrid_->resizeColumnsToContents();
  }
  // setCurrentIndex signals at once, and without the flag BigMarkChanged would write the mark just
  // read back to X601Son1. A mark that matches no entry leaves the box as it was.
  filling_ = true;
  for (int i = 0; i < static_cast<int>(std::size(kBigMarks)); ++i)
    if (source_.BigMark == Utf8ToBig5(kBigMarks[i])) bigMarkCBox_->setCurrentIndex(i);
  filling_ = false;
  FillItems();
}

void TSplitX601DataFrm::DeleteSourceClick() {
  if (!hasSource_ || !stopBtn_->isHidden()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  DeleteX601Source(source_.Folder, source_.Name);
  // Cleared before ShowSource, which then empties both grids and disables the buttons.
  hasSource_ = false;
  source_ = {};
  ShowSource();
  // As on coming back to the window, the file manager's file is offered for
  // registering afresh.
  activated_ = false;
  FormActivate();
}

// currentRow is -1 when no cell is current. The row is deleted by source name and the item number
// in column 0, not by its place in the grid.
void TSplitX601DataFrm::DeleteItemClick() {
  const int row = itemGrid_->currentRow();
  if (!hasSource_ || !stopBtn_->isHidden() || row < 0 || !itemGrid_->item(row, 0)) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  DeleteX601Item(source_.Name, itemGrid_->item(row, 0)->text().toInt());
  FillItems();
}

// Walks all of X601Son2 and passes over rows of other sources, comparing names without regard to
// case. Emptying the grid destroys its cells, so a cell pointer must not be used after this call.
void TSplitX601DataFrm::FillItems() {
  // Filling the cells raises cellChanged; without the flag each value would be written back
  // through ItemEdited.
  filling_ = true;
  itemGrid_->setRowCount(0);
  if (hasSource_) {
    Table items("X601Son2");
    items.SetOpenMode(OpenMode::ReadOnly);
    items.Open();
    for (items.First(); !items.Eof(); items.Next()) {
      if (!Big5SameText(items.FieldByName("DBDFileName").AsString(), source_.Name)) continue;
      const int row = itemGrid_->rowCount();
      itemGrid_->insertRow(row);
      for (int c = 0; c < static_cast<int>(std::size(kX601GridColumns)); ++c) {
        const X601GridColumn& column = kX601GridColumns[c];
        auto* cell = new QTableWidgetItem;
        std::string text;
        // Read as a date to get the display format; a date of 0 or below is shown as blank.
        if (column.Column == std::string("CDate")) {
          const TDateTime date = items.FieldByName("CDate").AsDateTime();
          text = date > 0 ? DateToDisplayText(date) : std::string();
        } else {
          text = items.FieldByName(column.Column).AsString();
        }
        if (IsFlagColumn(column.Column)) {
          // setFlags replaces the default flags, which drops text editing for these cells. Status
          // columns such as Checked also lack the user-checkable flag, so they show their state
          // but cannot be ticked.
          cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                         (column.Editable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
          cell->setCheckState(text == "T" ? Qt::Checked : Qt::Unchecked);
        } else {
          cell->setText(QtFromBig5(text));
          if (!column.Editable) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        }
        // The item number names the goods it stands for.
        if (c == 0)
          cell->setToolTip(QtFromBig5("報單項次("_b5 + items.FieldByName("Description").AsString() + ")"));
        itemGrid_->setItem(row, c, cell);
      }
    }
  }
  itemGrid_->resizeColumnsToContents();
  filling_ = false;
}

// Receives each cellChanged, whether from typing, a tick or the code set by ItemDoubleClicked, and
// saves that one value.
void TSplitX601DataFrm::ItemEdited(int row, int column) {
  if (filling_ || !hasSource_) return;
  const X601GridColumn& edited = kX601GridColumns[column];
  if (!edited.Editable) return;
  const QTableWidgetItem* cell = itemGrid_->item(row, column);
  const std::string value = IsFlagColumn(edited.Column) ? (cell->checkState() == Qt::Checked ? "T" : "F")
                                                        : Big5FromQt(cell->text());
  const int itemNo = itemGrid_->item(row, 0)->text().toInt();
  // A ticked copy box takes the previous row's values; the grid shows them
  // once the edit is over.
  if (IsCopyBox(edited.Column) && value == "T") {
    // Only ticking comes this way; unticking a copy box goes on below and just stores "F".
    CopyPreviousItemValues(source_.Name, itemNo, edited.Column);
    // Refilling at once would destroy the cell whose change signal is still being delivered.
    QTimer::singleShot(0, this, [this] { FillItems(); });
    return;
  }
  Table items("X601Son2");
  items.Open();
  // The record is found by source name and item number, so the grid's row order does not matter. A
  // failed post is cancelled and the table keeps its former value.
  for (items.First(); !items.Eof(); items.Next())
    if (Big5SameText(items.FieldByName("DBDFileName").AsString(), source_.Name) &&
        items.FieldByName("ItemNo").AsInteger() == itemNo) {
      try {
        items.Edit();
        items.FieldByName(edited.Column).SetAsString(value);
        items.Post();
      } catch (const DbError&) {
        items.Cancel();
      }
      return;
    }
}

// source_ is changed first, so later passes of this window use the new mark even if the row is not
// found or the post fails. Index -1 means no entry is selected.
void TSplitX601DataFrm::BigMarkChanged(int index) {
  if (filling_ || !hasSource_ || index < 0) return;
  source_.BigMark = Utf8ToBig5(kBigMarks[index]);
  Table sources("X601Son1");
  sources.Open();
  if (!sources.Locate("DBDFilePath;DBDFileName", {source_.Folder, source_.Name}, {true, false})) return;
  try {
    sources.Edit();
    sources.FieldByName("BigMark").SetAsString(source_.BigMark);
    sources.Post();
  } catch (const DbError&) {
    sources.Cancel();
  }
}

bool TSplitX601DataFrm::StopRequested() {
  // The passes occupy the GUI thread, so a click on Stop is delivered only here. Other clicks are
  // delivered too, which is why BeginRun disables the action buttons: one of them could start a
  // second pass inside the first.
  QCoreApplication::processEvents();
  return stop_;
}

void TSplitX601DataFrm::SetSelectionColor(const QColor& color) {
  QPalette palette = itemGrid_->palette();
  palette.setColor(QPalette::Highlight, color);
  itemGrid_->setPalette(palette);
}

// The packing material is a code of table X601_12, picked from the list.
void TSplitX601DataFrm::ItemDoubleClicked(int row, int column) {
  if (!hasSource_ || kX601GridColumns[column].Column != std::string("BCode")) return;
  QTableWidgetItem* cell = itemGrid_->item(row, column);
  if (!cell) return;
  TDBaseAddFrm picker(this);
  picker.TableName = "X601_12";
  picker.ReturnField = "Code";
  picker.ReturnValue = Big5FromQt(cell->text());
  if (picker.exec() != QDialog::Accepted) return;
  // Setting the text raises cellChanged, and ItemEdited then stores the code; nothing needs
  // writing here.
  cell->setText(QtFromBig5(picker.ReturnValue));
}

// Must be paired with EndRun. stop_ is cleared so that a Stop from an earlier run does not end
// this one at its first poll.
void TSplitX601DataFrm::BeginRun(bool withPanel) {
  stop_ = false;
  SetSelectionColor(Qt::yellow);
  stopBtn_->show();
  for (QPushButton* button : {doBtn_, checkBtn_, sendBtn_, printBtn_}) button->setEnabled(false);
  if (withPanel) {
    resultMemo_->clear();
    resultPanel_->show();
  }
}

// Refills the grid last, to show the flags the pass has written to the item rows. The result panel
// stays open for reading until CloseBtnClick.
void TSplitX601DataFrm::EndRun() {
  stop_ = false;
  SetSelectionColor(
      QtColor(static_cast<std::int32_t>(ShadeColor(static_cast<std::uint32_t>(Global.SysPanelColor), 40))));
  stopBtn_->hide();
  for (QPushButton* button : {doBtn_, checkBtn_, sendBtn_}) button->setEnabled(true);
  printBtn_->setEnabled(static_cast<bool>(caller_.BatchPrint));
  FillItems();
}

void TSplitX601DataFrm::ShowLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) resultMemo_->appendPlainText(QtFromBig5(line));
}

// An empty memo gives one empty line, not an empty list, because splitting empty text yields one
// empty part.
std::vector<std::string> TSplitX601DataFrm::ResultLines() const {
  std::vector<std::string> lines;
  for (const QString& line : resultMemo_->toPlainText().split('\n')) lines.push_back(Big5FromQt(line));
  return lines;
}

// Runs without the result panel, as the split pass returns a count and no lines.
void TSplitX601DataFrm::DoBtnClick() {
  if (!hasSource_) return;
  BeginRun(false);
  SplitX601File(source_, caller_.RowValues, [this] { return StopRequested(); });
  EndRun();
}

void TSplitX601DataFrm::LogicalCheckBtnClick() {
  if (!hasSource_) return;
  BeginRun(true);
  // The panel shows each file's lines as the next file is taken up.
  std::vector<std::string> lines;
  // Number of lines already in the memo. With 3 shown and 5 in the list, showNew appends the lines
  // at index 3 and 4 and sets this to 5.
  std::size_t shown = 0;
  const auto showNew = [&] {
    ShowLines({lines.begin() + static_cast<std::ptrdiff_t>(shown), lines.end()});
    shown = lines.size();
  };
  CheckX601ItemFiles(
      source_,
      [&] {
        // New lines go in before the poll, whose event processing also paints them.
        showNew();
        return StopRequested();
      },
      lines);
  // Takes the lines added since the pass last polled for Stop.
  showNew();
  EndRun();
}

void TSplitX601DataFrm::SendBtnClick() {
  if (!hasSource_ || ShowMessageBox("確定要立即傳輸嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // Asked before BeginRun, so no run is open when the user cancels. The grid is refilled even
  // then, since message IDs may already have been changed by the answers.
  if (!PrepareX601Send(source_)) {
    FillItems();
    return;
  }
  const int account = userIDCBox_->currentIndex();
  // With no account selected the index is -1 and the send gets an empty name.
  const std::string name = account >= 0 && account < static_cast<int>(accounts_.size())
                               ? accounts_[static_cast<std::size_t>(account)].Name
                               : std::string();
  BeginRun(true);
  std::vector<std::string> lines;
  std::size_t shown = 0;
  const auto showNew = [&] {
    ShowLines({lines.begin() + static_cast<std::ptrdiff_t>(shown), lines.end()});
    shown = lines.size();
  };
  SendX601ItemFiles(
      source_, name,
      [&] {
        showNew();
        return StopRequested();
      },
      lines);
  showNew();
  EndRun();
}

// Not a run: the caller's function does the printing, without a Stop button. go false means the
// user stopped the questions, so the window says nothing; an empty list with go true is reported.
void TSplitX601DataFrm::PrintBtnClick() {
  if (!hasSource_ || !caller_.BatchPrint) return;
  bool go = true;
  const std::vector<std::string> files = X601FilesToPrint(source_, go);
  if (!go) return;
  if (files.empty()) {
    ShowMessageBox("沒有檔案可列印 !"_b5, mtInformation, mbOK);
    return;
  }
  caller_.BatchPrint(files);
}

// Only sets the flag. The click arrives inside StopRequested's event processing, which then
// returns true, and it is for the pass to end.
void TSplitX601DataFrm::StopBtnClick() {
  stop_ = true;
  stopBtn_->hide();
}

// Refuses while Stop is shown, because a running pass still appends to the memo.
void TSplitX601DataFrm::CloseBtnClick() {
  if (stopBtn_->isVisible()) return;
  resultPanel_->hide();
  resultMemo_->clear();
}

}  // namespace vyr
