/*
 * Edits the layout rows of one message in a grid, with the database as the reference between
 * edits: OpenRows loads rows_ and FillGrid draws them, grid row r standing for rows_[r]. A changed
 * cell only marks its row in editedRow_ and newRow_; PostCurrentRow gathers the cells into a
 * record, has it written and loads everything again. Insert, export, import, print, a change of
 * message and closing post first and stop when the row is refused. filling_ mutes the grid's
 * signals while code and not the user changes cells.
 */
#include "edi/flat/ui/EDIAppFrm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/flat/LayoutEditing.h"
#include "edi/flat/LayoutPrint.h"
#include "edi/flat/LayoutText.h"
#include "platform/db/Query.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// Grid columns: the layout columns and the start position in the record.
enum Column {
  kRecName,
  kSeq,
  kPos,
  kLength,
  kCName,
  kEName,
  kAttr,
  kFix,
  kType,
  kField,
  kLine,
  kStart,
  kWidth,
  kPart,
  kCheck,
  kColumns
};
// Indexed by Column, so a column added to the enum needs its title at the same place here. 開始位置
// stands twice on purpose: at kPos for the position computed in FillGrid, at kStart for the row's
// own StartPos.
const char* const kTitles[kColumns] = {"記錄",     "序號",     "開始位置",   "傳送長度", "中文名稱",
                                       "英文名稱", "屬性",     "固定字串",   "項次類別", "項次號碼",
                                       "資料行數", "開始位置", "擷取的寬度", "擷取部份", "邏輯檢查"};

// A zero in the optional number columns means no value and shows as an empty cell. GridRow gets
// the zero back, because atoi of an empty string is 0.
QString NumberText(int value) { return value == 0 ? QString() : QString::number(value); }

// A cell of a coded column: the caption from the list is shown, the stored
// code is kept under Qt::UserRole.
QTableWidgetItem* CodeItem(const std::vector<CodeEntry>& entries, const std::string& code) {
  auto* item = new QTableWidgetItem(QtFromBig5(LayoutCodeCaption(entries, code)));
  // Set even for an empty code: CellText takes the code whenever this role holds a value and would
  // otherwise work from the caption.
  item->setData(Qt::UserRole, QtFromBig5(code));
  return item;
}

// Edits a coded column with a list of the captions; choosing a caption stores
// its code. A stored code outside the list is offered as it is, so opening the
// editor never changes it.
class LayoutCodeDelegate : public QStyledItemDelegate {
 public:
  LayoutCodeDelegate(const std::vector<CodeEntry>& entries, QObject* parent)
      : QStyledItemDelegate(parent), entries_(entries) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    // The entry coded with a blank is stored as an empty string, each other one as a string of its
    // single character.
    for (const CodeEntry& entry : entries_)
      box->addItem(QtFromBig5(CodeEntryCaption(entry)),
                   entry.Code == ' ' ? QString() : QString(QChar::fromLatin1(entry.Code)));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    const QString code = index.data(Qt::UserRole).toString();
    int at = box->findData(code);
    if (at < 0) {
      box->addItem(code, code);
      at = box->count() - 1;
    }
    box->setCurrentIndex(at);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // The code is written before the caption. Each change raises cellChanged, and the handler
    // reads the attribute from Qt::UserRole, so it sees the new code already at the first of the
    // two signals.
    model->setData(index, box->currentData(), Qt::UserRole);
    model->setData(index, box->currentText(), Qt::DisplayRole);
  }

 private:
  // Held by reference, so the list must live longer than the delegate.
  const std::vector<CodeEntry>& entries_;
};

}  // namespace

TEDIAppFrm::TEDIAppFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("EDIAppFrm");
  setWindowTitle(Caption("定義介面檔匯出格式"));
  resize(960, 560);
  auto* layout = new QVBoxLayout(this);
  MessageNameLabel = new QLabel(this);
  MessageNameLabel->setObjectName("MessageNameLabel");
  MessageList = new QComboBox(this);
  MessageList->setObjectName("MessageList");
  layout->addWidget(MessageNameLabel);
  layout->addWidget(MessageList);
  EDIAppGrid = new QTableWidget(0, kColumns, this);
  EDIAppGrid->setObjectName("EDIAppGrid");
  QStringList titles;
  for (const char* title : kTitles) titles << QString::fromUtf8(title);
  EDIAppGrid->setHorizontalHeaderLabels(titles);
  EDIAppGrid->verticalHeader()->hide();
  layout->addWidget(EDIAppGrid, 1);
  // The grid is made the parent of the delegates because setItemDelegateForColumn does not take
  // ownership of them.
  EDIAppGrid->setItemDelegateForColumn(kAttr, new LayoutCodeDelegate(LayoutAttributeEntries(), EDIAppGrid));
  EDIAppGrid->setItemDelegateForColumn(kType, new LayoutCodeDelegate(LayoutTypeEntries(), EDIAppGrid));
  EDIAppGrid->setItemDelegateForColumn(kPart, new LayoutCodeDelegate(LayoutPartEntries(), EDIAppGrid));
  auto* notes = new QHBoxLayout;
  auto noteLabel = [&](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    notes->addWidget(label);
    return label;
  };
  FixStringLabel = noteLabel("FixStringLabel");
  FixStringNote = noteLabel("FixStringNote");
  MinLengthLabel = noteLabel("MinLengthLabel");
  MinLengthNote = noteLabel("MinLengthNote");
  MinLengthDefault = noteLabel("MinLengthDefault");
  notes->addStretch(1);
  layout->addLayout(notes);
  auto* buttons = new QHBoxLayout;
  InsertBtn = new QPushButton(Caption("新增"), this);
  InsertBtn->setObjectName("InsertBtn");
  DeleteBtn = new QPushButton(Caption("刪除"), this);
  DeleteBtn->setObjectName("DeleteBtn");
  ExportMsgBtn = new QPushButton(Caption("匯出格式"), this);
  ExportMsgBtn->setObjectName("ExportMsgBtn");
  ImportMsgBtn = new QPushButton(Caption("匯入格式"), this);
  ImportMsgBtn->setObjectName("ImportMsgBtn");
  PrintBtn = new QPushButton(Caption("列印"), this);
  PrintBtn->setObjectName("PrintBtn");
  ExitBtn = new QPushButton(Caption("離開 (&X)"), this);
  ExitBtn->setObjectName("ExitBtn");
  for (QPushButton* button : {InsertBtn, DeleteBtn, ExportMsgBtn, ImportMsgBtn, PrintBtn, ExitBtn})
    buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(InsertBtn, &QPushButton::clicked, this, [this] { InsertBtnClick(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(ExportMsgBtn, &QPushButton::clicked, this, [this] { ExportLayoutToText(); });
  connect(ImportMsgBtn, &QPushButton::clicked, this, [this] { ImportLayoutFromText(); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintLayout(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
  // activated comes only from a choice by the user, so filling the list in ShowMessageLayout does
  // not lead back here. The pending row is posted first, while MessageCode still names the message
  // it belongs to.
  connect(MessageList, &QComboBox::activated, this, [this](int) {
    if (!PostCurrentRow()) return;
    // The cut is made on the Big5 bytes, in the same way as in ShowMessageLayout, which finds the
    // entry again by comparing this code. Both places must change together.
    MessageCode = Trim(Utf8ToBig5(MessageList->currentText().toStdString()).substr(0, 6));
    OpenRows();
  });
  connect(EDIAppGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    // A move within the same row posts nothing.
    if (row == previous || filling_) return;
    if (previous >= 0) PostCurrentRow();
    // Posting loads the grid again, so the current row is asked for anew instead of relying on the
    // argument.
    const int current = EDIAppGrid->currentRow();
    if (current >= 0) AdjustControlsForAttribute(CellText(current, kAttr));
  });
  connect(EDIAppGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (filling_) return;
    // The marks are set only at the first change of a row. The newRow_ that InsertBtnClick sets
    // thus survives while the user types on in the inserted row.
    if (editedRow_ != row) {
      editedRow_ = row;
      newRow_ = row >= static_cast<int>(rows_.size());
    }
    if (column == kAttr && row == EDIAppGrid->currentRow()) AdjustControlsForAttribute(CellText(row, kAttr));
  });
}

// Callers fill in MessageCode, MessageName and FlatMode after construction, so the layout can only
// be read at showing and not in the constructor.
void TEDIAppFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowMessageLayout();
}

// Columns are hidden for the whole grid, so those in sight suit the attribute of the current row
// only. Hidden cells keep their values, and GridRow still reads and posts them.
void TEDIAppFrm::AdjustControlsForAttribute(const std::string& attribute) {
  const LayoutRowControls controls = LayoutControlsForAttribute(attribute, FlatMode != 0);
  EDIAppGrid->setColumnHidden(kType, !controls.TypeShown);
  EDIAppGrid->setColumnHidden(kField, !controls.FieldNoShown);
  EDIAppGrid->setColumnHidden(kLine, !controls.LineNoShown);
  EDIAppGrid->setColumnHidden(kStart, !controls.StartPosShown);
  // One column serves two uses: the width to cut out or, for attributes that have one, the minimum
  // length. The title set below tells which of them applies.
  EDIAppGrid->setColumnHidden(kWidth, !controls.WidthShown && !controls.MinLengthShown);
  EDIAppGrid->setColumnHidden(kPart, !controls.PartShown);
  EDIAppGrid->setColumnHidden(kCheck, !controls.CheckShown);
  auto title = [&](int column, const std::string& text) {
    EDIAppGrid->setHorizontalHeaderItem(column, new QTableWidgetItem(QtFromBig5(text)));
  };
  title(kField, controls.FieldNoCaption);
  title(kLine, controls.LineNoCaption);
  title(kFix, controls.FixStringCaption);
  title(kWidth, controls.MinLengthShown ? controls.MinLengthCaption : LocalizeWording("擷取的寬度"_b5));
  FixStringLabel->setText(QtFromBig5(controls.FixStringCaption));
  FixStringNote->setText(QtFromBig5(controls.FixStringNote));
  MinLengthLabel->setText(QtFromBig5(controls.MinLengthCaption));
  MinLengthNote->setText(QtFromBig5(controls.MinLengthNote));
  MinLengthDefault->setText(QtFromBig5(controls.MinLengthDefault));
  for (QLabel* label : {MinLengthLabel, MinLengthNote, MinLengthDefault})
    label->setVisible(controls.MinLengthShown);
}

// Runs at showing and after an import. In list mode the chosen entry decides MessageCode: a code
// that matches no entry falls to entry 0 and takes that entry's code. With an empty list the code
// stays as the caller set it.
void TEDIAppFrm::ShowMessageLayout() {
  // An editor opened on a list of messages keeps its list after an import.
  const bool list = listMode_ || MessageCode == "5205" || MessageCode == "All";
  listMode_ = list;
  MessageNameLabel->setVisible(!list);
  MessageList->setVisible(list);
  MessageNameLabel->setText(QtFromBig5(MessageCode + " " + MessageName));
  if (list) {
    MessageList->clear();
    Query messages;
    messages.SetSQL(
        "SELECT `EDINo`, `CName` FROM `EDIMsg` WHERE `Mode` = 'Z' AND `Reference` = 'Z' ORDER BY `EDINo`");
    messages.Open();
    for (messages.First(); !messages.Eof(); messages.Next())
      MessageList->addItem(QtFromBig5(messages.Fields(0).AsString() + " " + messages.Fields(1).AsString()));
    int chosen = 0;
    for (int i = 0; i < MessageList->count(); ++i)
      if (Trim(Utf8ToBig5(MessageList->itemText(i).toStdString()).substr(0, 6)) == MessageCode) chosen = i;
    if (MessageList->count() > 0) {
      MessageList->setCurrentIndex(chosen);
      MessageCode = Trim(Utf8ToBig5(MessageList->itemText(chosen).toStdString()).substr(0, 6));
    }
  }
  OpenRows();
}

// Replaces the grid by what the database holds, so anything not posted before is lost.
// DeleteBtnClick uses this to drop a row that was never written.
void TEDIAppFrm::OpenRows() {
  rows_ = LoadLayoutRows(MessageCode);
  FillGrid();
}

// Draws rows_ and computes the start position, which is not stored. It begins at 1 for each record
// and grows by the length of every row: lengths 3, 5 and 2 start at 1, 4 and 9. A change of
// RecName begins a new count, so the rows of one record must stand together and in order.
void TEDIAppFrm::FillGrid() {
  filling_ = true;
  EDIAppGrid->setRowCount(static_cast<int>(rows_.size()));
  std::string record;
  int position = 1;
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const EDIAppRec& row = rows_[static_cast<std::size_t>(r)];
    if (r == 0 || row.RecName != record) position = 1;
    record = row.RecName;
    // A row without a sequence has no place in its record.
    const QString cells[kColumns] = {QtFromBig5(row.RecName),
                                     QString::number(row.SEQ),
                                     row.SEQ > 0 ? QString::number(position) : QString(),
                                     QString::number(row.Length),
                                     QtFromBig5(row.CName),
                                     QtFromBig5(row.EName),
                                     QString(),
                                     QtFromBig5(row.FixString),
                                     QString(),
                                     NumberText(row.FieldNo),
                                     NumberText(row.LineNo),
                                     NumberText(row.StartPos),
                                     NumberText(row.Width),
                                     QString(),
                                     QtFromBig5(row.LogicalCheck)};
    // The strings for the three coded columns are left empty above, since their items must carry
    // the code beside the caption and come from CodeItem.
    for (int c = 0; c < kColumns; ++c) {
      QTableWidgetItem* item = c == kAttr   ? CodeItem(LayoutAttributeEntries(), row.Attribute)
                               : c == kType ? CodeItem(LayoutTypeEntries(), row.Type)
                               : c == kPart ? CodeItem(LayoutPartEntries(), row.Part)
                                            : new QTableWidgetItem(cells[c]);
      // The position follows from the lengths, so typing one would have no effect; GridRow does
      // not read this column either.
      if (c == kPos) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      EDIAppGrid->setItem(r, c, item);
    }
    position += row.Length;
  }
  EDIAppGrid->resizeColumnsToContents();
  // Grid and database agree again, so no row counts as edited.
  editedRow_ = -1;
  newRow_ = false;
  filling_ = false;
  // The signals were muted during the fill, so the columns and labels are matched to the current
  // row here. Without a row the empty attribute decides them.
  const int current = EDIAppGrid->currentRow();
  AdjustControlsForAttribute(current >= 0 && !rows_.empty() ? CellText(current, kAttr) : std::string());
}

// The stored text of a cell: the code of a coded column (a cell typed in
// without the list gives its caption's code or the text itself).
std::string TEDIAppFrm::CellText(int row, int column) const {
  const QTableWidgetItem* item = EDIAppGrid->item(row, column);
  // An inserted row has items only where InsertBtnClick or the user put them; a missing one counts
  // as empty text.
  if (!item) return {};
  const QVariant code = item->data(Qt::UserRole);
  if (code.isValid()) return Trim(Utf8ToBig5(code.toString().toStdString()));
  const std::string text = Utf8ToBig5(item->text().trimmed().toStdString());
  switch (column) {
    case kAttr: return LayoutCodeOfText(LayoutAttributeEntries(), text);
    case kType: return LayoutCodeOfText(LayoutTypeEntries(), text);
    case kPart: return LayoutCodeOfText(LayoutPartEntries(), text);
    default: return text;
  }
}

// Reads a grid row back into a record, the reverse of FillGrid. Numbers go through atoi, so empty
// text or text that does not begin with a number becomes 0.
EDIAppRec TEDIAppFrm::GridRow(int row) const {
  auto text = [&](int c) { return CellText(row, c); };
  auto number = [&](int c) { return std::atoi(text(c).c_str()); };
  EDIAppRec rec;
  rec.EDINo = MessageCode;
  rec.RecName = text(kRecName);
  rec.SEQ = number(kSeq);
  rec.Length = number(kLength);
  rec.CName = text(kCName);
  rec.EName = text(kEName);
  rec.Attribute = text(kAttr);
  rec.FixString = text(kFix);
  rec.Type = text(kType);
  rec.FieldNo = number(kField);
  rec.LineNo = number(kLine);
  rec.StartPos = number(kStart);
  rec.Width = number(kWidth);
  rec.Part = text(kPart);
  // In flat mode the check is posted empty, whatever the cell holds.
  rec.LogicalCheck = FlatMode ? std::string() : text(kCheck);
  return rec;
}

// Returns true when nothing is being edited. A missing attribute or a duplicate key leaves cells
// and marks untouched, so the user can correct the row and post again. After any other result the
// rows are loaded anew, which clears the marks and computes the positions afresh.
bool TEDIAppFrm::PostCurrentRow() {
  if (editedRow_ < 0) return true;
  const int row = editedRow_;
  // Points into rows_ and is valid only until OpenRows replaces the vector. Null tells
  // PostLayoutRow that the row has no stored record yet.
  const EDIAppRec* original = newRow_ ? nullptr : &rows_[static_cast<std::size_t>(row)];
  const LayoutPost result = PostLayoutRow(GridRow(row), original);
  if (result == LayoutPost::NoAttribute || result == LayoutPost::DuplicateKey) return false;
  OpenRows();
  return true;
}

// Puts a new row in front of the current one and gives it that row's record name with a proposed
// sequence. Without a current row it goes to the top, and the proposal starts from an empty record
// name.
void TEDIAppFrm::InsertBtnClick() {
  if (!PostCurrentRow()) return;
  const int current = EDIAppGrid->currentRow();
  EDIAppRec at;
  at.EDINo = MessageCode;
  if (current >= 0 && current < static_cast<int>(rows_.size())) at = rows_[static_cast<std::size_t>(current)];
  const int seq = ProposeLayoutSeq(MessageCode, at.RecName, at.SEQ);
  rows_ = LoadLayoutRows(MessageCode);
  FillGrid();
  const int insertAt = current < 0 ? 0 : current;
  // FillGrid has just switched this off, and the insertion must be muted as well, or moving to the
  // new row would post.
  filling_ = true;
  EDIAppGrid->insertRow(insertAt);
  EDIAppGrid->setItem(insertAt, kRecName, new QTableWidgetItem(QtFromBig5(at.RecName)));
  // At -1 there is no sequence to propose; the cell stays empty and would be read as 0.
  if (seq != -1) EDIAppGrid->setItem(insertAt, kSeq, new QTableWidgetItem(QString::number(seq)));
  // The new row lives in the grid until it is posted.
  rows_.insert(rows_.begin() + insertAt, EDIAppRec{});
  EDIAppGrid->setCurrentCell(insertAt, kCName);
  filling_ = false;
  // The row counts as edited before anything is typed, so leaving it or closing the window tries
  // to post it.
  editedRow_ = insertAt;
  newRow_ = true;
}

void TEDIAppFrm::DeleteBtnClick() {
  const int current = EDIAppGrid->currentRow();
  if (current < 0 || current >= static_cast<int>(rows_.size())) return;
  // A row that was never written has no record to delete, so no question is asked.
  if (newRow_ && current == editedRow_) {
    OpenRows();
    return;
  }
  // The stored record is handed over, not the cells, so unposted typing in the key does not change
  // which row is deleted.
  if (DeleteLayoutRowAsked(rows_[static_cast<std::size_t>(current)])) OpenRows();
}

void TEDIAppFrm::ExportLayoutToText() {
  if (!PostCurrentRow()) return;
  SaveDialogRequest request;
  request.Title = "選擇匯出格式的文字檔名稱"_b5;
  request.Filter = "文字檔[*.TXT]|*.TXT"_b5;
  request.InitialFolder = UserFilesFolder();
  request.FileName = MessageCode + ".TXT";
  std::string file = ShowSaveDialog(request);
  if (file.empty()) return;
  // The dot is looked for only behind the last slash, so one in a folder name is no extension:
  // /a.b/5204 becomes /a.b/5204.TXT. Without a slash find_last_of gives npos, and npos + 1 wraps
  // to 0, the start of the name.
  if (file.find('.', file.find_last_of('/') + 1) == std::string::npos) file += ".TXT";
  if (!SaveStringsWithPrompt(
          BuildLayoutText(MessageCode, MessageName, FlatMode != 0, LoadLayoutRows(MessageCode)), file))
    return;
  ShowMessageBox("匯出資料完成 !"_b5, mtInformation, mbOK);
}

void TEDIAppFrm::ImportLayoutFromText() {
  if (!PostCurrentRow()) return;
  OpenDialogRequest request;
  request.Title = "選擇匯入格式的文字檔名稱"_b5;
  request.Filter = "文字檔[*.TXT]|*.TXT"_b5;
  request.InitialFolder = UserFilesFolder();
  if (!MessageCode.empty()) request.FileName = MessageCode + ".TXT";
  const std::string file = ShowOpenDialog(request).Path;
  if (file.empty()) return;
  // Set once a file is chosen, before it is read, so the editor returns OK and callers read their
  // lists again even when the text is refused.
  imported_ = true;
  std::vector<std::string> lines;
  if (!LoadTextLines(file, lines)) return;
  const LayoutImport result = ImportLayoutText(lines, FlatMode != 0);
  if (!result.Accepted) return;
  // The editor shows the layout it just imported, also when the text was
  // of another message than the one it was opened on (or none, on a new
  // database).
  if (!result.Code.empty()) {
    MessageCode = result.Code;
    MessageName = result.Title;
  }
  ShowMessageLayout();
  ShowMessageBox("匯入資料完成 !"_b5, mtInformation, mbOK);
}

void TEDIAppFrm::PrintLayout() {
  // The printout gets only the code, the name and the mode, not the grid, so a pending row has to
  // be written first to appear in it.
  if (!PostCurrentRow()) return;
  LayoutPrintout printout(MessageCode, MessageName, FlatMode != 0);
  QtTextMeasurer measurer;
  PreviewReport(printout.Prepare(measurer), this);
}

// Exit, Esc and the window's close box all write the row being edited
// first; a row the editor refuses keeps the window open. After an import the
// editor returns OK so that the caller reads its lists again.
void TEDIAppFrm::reject() {
  if (!PostCurrentRow()) return;
  if (imported_) {
    QDialog::accept();
  } else {
    QDialog::reject();
  }
}

void TEDIAppFrm::keyPressEvent(QKeyEvent* event) {
  // Alt+X clicks the button and so leaves through reject(), which posts the pending row.
  if (event->key() == Qt::Key_X && event->modifiers() == Qt::AltModifier) {
    ExitBtn->click();
    return;
  }
  if (!ShowHelpOnF1(this, event, 1072)) QDialog::keyPressEvent(event);
}

}  // namespace vyr
