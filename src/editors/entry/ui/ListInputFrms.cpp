/*
 * Runs dialogs that edit a declaration's list lines in a grid: a shared base window, one for
 * invoice numbers with amounts and one for containers. Each window parses the lines it is given
 * into rows, and the grid holds the working copy until a closing button posts the open cell and
 * calls the window's Save, which writes lines_ again. Rows are checked as the cursor leaves them.
 * In the container window loading_ and moving_ silence the grid's signals while code changes the
 * grid, and editedRow_ names the row still to be stored. TakeOptions has to run before options_ is
 * used, since the boxes hold the current choice.
 */
#include "editors/entry/ui/ListInputFrms.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/declaration/Containers.h"
#include "common/forms/ColorShades.h"
#include "common/forms/ui/EllipsisCellDelegate.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/GridTypingMode.h"
#include "common/forms/ui/PickListDelegate.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/ContainerImport.h"
#include "editors/entry/ui/ContainerPickers.h"
#include "editors/entry/ui/EntryChoiceFrms.h"
#include "editors/entry/ui/SetContainerDBaseFrm.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace vyr::literals;

namespace {

QCheckBox* OptionBox(QWidget* parent, const char* name, const char* caption, bool on) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

}  // namespace

// Builds the common frame: an option area left empty for the derived window to fill, the grid
// without rows, then one line with navigator, record label and closing buttons. Rows are added by
// the derived constructor.
TListInputFrm::TListInputFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                             const char* gridName, const QStringList& titles, int helpPage, QWidget* parent)
    : QDialog(parent), lines_(lines), helpPage_(helpPage) {
  setObjectName(QString::fromStdString(request.Form));
  setWindowTitle(QtFromBig5(LocalizeWording(request.Caption)));
  auto* layout = new QVBoxLayout(this);
  optionArea_ = new QVBoxLayout;
  layout->addLayout(optionArea_);
  grid_ = new QTableWidget(0, static_cast<int>(titles.size()), this);
  grid_->setObjectName(gridName);
  grid_->setHorizontalHeaderLabels(titles);
  grid_->verticalHeader()->hide();
  layout->addWidget(grid_);
  auto* navigator = new QHBoxLayout;
  QString navigatorName = grid_->objectName();
  // The navigator is named after the grid without its ending: ContainerMKGrid gives
  // ContainerDBNavigator and EDIAppDBGrid gives EDIAppDBNavigator. The plain ending stands last
  // because it also matches the two longer ones.
  for (const char* suffix : {"MKGrid", "DBGrid", "Grid"}) {
    if (navigatorName.endsWith(QLatin1String(suffix))) {
      navigatorName.chop(static_cast<int>(std::strlen(suffix)));
      break;
    }
  }
  navigator_ = new GridRowNavigator(
      this, (navigatorName + "DBNavigator").toLatin1().constData(), grid_, [this] { InsertRowClick(); },
      [this] { DeleteRow(); },
      [this] {
        UpdateRecordLabel();
        RowsChanged();
      });
  recordLabel_ = new QLabel(this);
  recordLabel_->setObjectName("RecordLabel");
  navigator->addWidget(navigator_);
  navigator->addWidget(recordLabel_);
  navigator->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確定(&O)");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { Close(kWindowOk); });
  QPushButton* back = CaptionButton(this, "ReturnBtn", "儲存並回原項次");
  back->setVisible(request.ReturnShown);
  connect(back, &QPushButton::clicked, this, [this] { Close(kWindowYes); });
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取消(&X)");
  // Cancel goes straight to done, past Close, so neither the open cell is posted nor Save called.
  connect(cancel, &QPushButton::clicked, this, [this] { done(kWindowCancel); });
  navigator->addWidget(ok);
  navigator->addWidget(back);
  navigator->addWidget(cancel);
  layout->addLayout(navigator);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [this] { ShowHelpPage(helpPage_); });
  connect(grid_, &QTableWidget::currentCellChanged, this, &TListInputFrm::UpdateRecordLabel);
  resize(620, 400);
}

// A cell without an item reads as empty, and so does one holding only blanks, because the text is
// trimmed. The checks for filled rows and equal numbers rest on this.
std::string TListInputFrm::Cell(int row, int column) const {
  const QTableWidgetItem* item = grid_->item(row, column);
  return item ? Trim(Big5FromQt(item->text())) : std::string();
}

// A row counts as filled as soon as one cell has text, hidden columns included. The row numbers
// come back in ascending order, and blank rows between them are left out.
std::vector<int> TListInputFrm::FilledRows() const {
  std::vector<int> rows;
  for (int row = 0; row < grid_->rowCount(); ++row) {
    for (int column = 0; column < grid_->columnCount(); ++column) {
      if (!Cell(row, column).empty()) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}

// Gives each column of the row a new item, with empty text where cells is too short; cells beyond
// the last column are ignored. Code that later calls setText on a cell without asking for its item
// depends on this. Flags set on the former items are lost.
void TListInputFrm::SetRow(int row, const std::vector<std::string>& cells) {
  for (int column = 0; column < grid_->columnCount(); ++column) {
    const std::size_t at = static_cast<std::size_t>(column);
    grid_->setItem(row, column, new QTableWidgetItem(at < cells.size() ? QtFromBig5(cells[at]) : QString()));
  }
}

void TListInputFrm::AddRow(const std::vector<std::string>& cells) {
  grid_->insertRow(grid_->rowCount());
  SetRow(grid_->rowCount() - 1, cells);
  UpdateRecordLabel();
}

// "3/5"; "New/4" on a row being added (not counted yet); nothing without rows.
void TListInputFrm::UpdateRecordLabel() {
  const int count = grid_->rowCount();
  const int current = grid_->currentRow();
  // A blank current row is the one being added: with five rows and the cursor on a blank one the
  // label reads "New/4".
  const std::vector<int> filled = FilledRows();
  if (count > 0 && current >= 0 && std::find(filled.begin(), filled.end(), current) == filled.end()) {
    recordLabel_->setText(QStringLiteral("New/%1").arg(count - 1));
    return;
  }
  // Without a current row the index is -1 and is shown as the first row, so five rows give "1/5".
  recordLabel_->setText(count == 0 ? QString()
                                   : QStringLiteral("%1/%2").arg(std::max(current, 0) + 1).arg(count));
}

// Finds the buttons by the object names the constructor gave them, so renaming either button there
// has to be repeated here.
void TListInputFrm::CaptionCloseButtons(const char* ok, const char* cancel) {
  findChild<QPushButton*>("OKBtn")->setText(Caption(ok));
  findChild<QPushButton*>("CancelBtn")->setText(Caption(cancel));
}

// The row must exist before the cursor is put on it. The move sends currentCellChanged, through
// which a derived window checks or stores the row just left.
void TListInputFrm::InsertRowClick() {
  AddRow({});
  grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  RowsChanged();
}

void TListInputFrm::AskAndInsertRow(int column) {
  const int answer = ShowMessageBox("以插入方式增加，按 [Yes] 鈕，\r\n增加在最後一行，按 [Ok] 鈕。"_b5,
                                    mtConfirmation, mbYes | mbOK | mbCancel);
  // Yes puts the new row above the current one. Yes without a current row falls through to the
  // second branch and adds at the end, as OK does; any other answer only gives the focus back to
  // the grid.
  if (answer == mrYes && grid_->currentRow() >= 0) {
    const int row = grid_->currentRow();
    grid_->insertRow(row);
    SetRow(row, {});
    grid_->setCurrentCell(row, column);
    UpdateRecordLabel();
    RowsChanged();
  } else if (answer == mrYes || answer == mrOk) {
    AddRow({});
    grid_->setCurrentCell(grid_->rowCount() - 1, column);
    RowsChanged();
  }
  grid_->setFocus();
}

void TListInputFrm::AddEllipsisButton(int column, std::function<void(int row)> click) {
  // The table does not take ownership of a column delegate, so the grid is passed as its parent to
  // have it deleted with the grid.
  grid_->setItemDelegateForColumn(column, new EllipsisCellDelegate(std::move(click), grid_));
}

void TListInputFrm::AddPickList(int column, const QStringList& items) {
  grid_->setItemDelegateForColumn(
      column, new PickListDelegate([items] { return items; }, QStringLiteral("PickListBox"), grid_));
}

// Called by a derived window that wants the closing keys handled before the focused cell sees
// them. The keys take the same two paths as the buttons: OK through Close, cancel straight to
// done.
void TListInputFrm::PreviewOkAndCancelKeys() {
  PreviewFormKeys(this, [this](QKeyEvent* key) {
    return SmallDialogKey(
        key, [this] { Close(kWindowOk); }, [this] { done(kWindowCancel); }, helpPage_);
  });
}

void TListInputFrm::Close(int result) {
  // A cell still being typed belongs to the rows saved.
  if (!navigator_->Post()) return;
  // Only OK passes true to Save; the return button passes false, which lets a window skip its
  // final checks. When Save refuses, the window stays open with its rows.
  if (Save(result == kWindowOk)) done(result);
}

void TListInputFrm::DeleteRow() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  // The question comes only when askBeforeDelete_ is set; otherwise the row goes at once.
  if (askBeforeDelete_ && ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  grid_->removeRow(row);
  UpdateRecordLabel();
  RowsChanged();
}

TAppInvoiceFrm::TAppInvoiceFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                               QWidget* parent)
    : TListInputFrm(request, lines, "EDIAppDBGrid", {Caption("發票號碼"), Caption("金額")}, 1035, parent) {
  const std::vector<InvoiceRow> rows = ReadInvoiceLines(lines);
  // An invoice without an amount gets an empty cell, which keeps it apart from an amount of 0.
  for (const InvoiceRow& row : rows)
    AddRow({row.Invoice, row.Amount ? GeneralFloatText(*row.Amount) : std::string()});
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  grid_->setFocus();
  // Both rows stay in the grid; OK refuses them until one is changed.
  const std::string duplicate = DuplicateInvoice(rows);
  if (!duplicate.empty()) ShowMessageBox("發票號碼重複 : "_b5 + duplicate, mtWarning, mbOK);
  // Enter and Alt+O save, Esc and Alt+X cancel, also while a cell is typed.
  PreviewOkAndCancelKeys();
  // A number typed twice is refused as the row is left or posted, and the
  // cursor stays on it.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    // Moves within a row need no check, and previous may be -1 or past the end once rows have
    // gone. moving_ keeps the jump back to the refused row from being checked as a move of its
    // own.
    if (moving_ || previous == row || previous < 0 || previous >= grid_->rowCount()) return;
    if (PostRow(previous)) return;
    moving_ = true;
    grid_->setCurrentCell(previous, 0);
    moving_ = false;
  });
  connect(navigator_->findChild<QAbstractButton*>("NavPost"), &QAbstractButton::clicked, this,
          [this] { PostRow(grid_->currentRow()); });
}

// Compares the row's trimmed number with those of the other filled rows and only reports the
// result; the cells are left as typed. A row without a number passes, so blank rows can be left
// freely.
bool TAppInvoiceFrm::PostRow(int row) {
  if (row < 0 || row >= grid_->rowCount()) return true;
  const std::string number = Cell(row, 0);
  if (number.empty()) return true;
  for (int other : FilledRows()) {
    if (other == row || Cell(other, 0) != number) continue;
    ShowMessageBox("發票號碼重複 !"_b5, mtWarning, mbOK);
    return false;
  }
  return true;
}

bool TAppInvoiceFrm::Save(bool) {
  std::vector<InvoiceRow> rows;
  for (int row : FilledRows()) {
    // The number holds 12 bytes, as its column of the line does.
    InvoiceRow invoice{std::string(Big5SafeHead(Cell(row, 0), 12)), std::nullopt};
    // A blank amount stays unset instead of becoming 0; text that is no number is taken as 0.
    if (!Cell(row, 1).empty()) invoice.Amount = TextToFloatOrDefault(Cell(row, 1), 0);
    rows.push_back(invoice);
  }
  // Checked again after the cut to 12 bytes: two numbers that differ only from the 13th byte on
  // pass PostRow but are equal here. A refusal returns before lines_ is touched.
  if (!DuplicateInvoice(rows).empty()) {
    ShowMessageBox("發票號碼重複 !"_b5, mtWarning, mbOK);
    return false;
  }
  lines_ = InvoiceLines(rows);
  return true;
}

namespace {

QStringList ContainerGridTitles() {
  QStringList titles;
  for (const std::string& title : ContainerColumnTitles()) titles << QtFromBig5(LocalizeWording(title));
  return titles;
}

constexpr int ColumnOf(ContainerColumn column) { return static_cast<int>(column); }

QRadioButton* OptionRadio(QWidget* parent, QButtonGroup* group, const char* name, const char* caption) {
  auto* radio = new QRadioButton(Caption(caption), parent);
  radio->setObjectName(name);
  group->addButton(radio);
  return radio;
}

}  // namespace

// Reads the stored options first, because the boxes take their starting state from them. Then come
// the boxes, the grid's signals and menu, and last the rows, so that the column layout finds both
// boxes and rows in place.
TContainerFrm::TContainerFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                             QWidget* parent)
    : TListInputFrm(request, lines, "ContainerMKGrid", ContainerGridTitles(), 1034, parent),
      options_(ReadContainerOptions()) {
  // The navigator's post stores the typed row as leaving it does.
  connect(navigator_->findChild<QAbstractButton*>("NavPost"), &QAbstractButton::clicked, this,
          [this] { PostPending(); });
  auto* row = new QHBoxLayout;
  ascending_ = OptionBox(this, "SortMS2BCBox", "由小至大", options_.Ascending);
  descending_ = OptionBox(this, "SortMB2SCBox", "由大至小", options_.Descending);
  qtyUnit_ = OptionBox(this, "QtyUnitCBox", "帶出件數", options_.QtyUnit);
  checkNumbers_ = OptionBox(this, "CheckContainerCBox", "檢查貨櫃號碼", options_.CheckNumbers);
  // Radio buttons with the same parent form one exclusive set in Qt. The length and description
  // choices therefore each have a group, or picking one would clear the other.
  auto* lengths = new QButtonGroup(this);
  elevenOnly_ = OptionRadio(this, lengths, "Only11RBtn", "僅11碼");
  // Not kept as a member: TakeOptions reads only elevenOnly_, and when that is off the check goes
  // by length.
  QRadioButton* byLength = OptionRadio(this, lengths, "Include12RBtn", "按長度");
  (options_.ElevenOnly ? elevenOnly_ : byLength)->setChecked(true);
  checkCount_ = OptionBox(this, "CheckCBox", "檢查貨櫃數量", options_.CheckCount);
  count_ = new QLineEdit(this);
  count_->setObjectName("ContainerEdit");
  for (QWidget* widget : std::initializer_list<QWidget*>{ascending_, descending_, qtyUnit_, checkNumbers_,
                                                         elevenOnly_, byLength, checkCount_})
    row->addWidget(widget);
  row->addWidget(new QLabel(Caption("貨櫃數量"), this));
  row->addWidget(count_);
  QPushButton* copy = CaptionButton(this, "CopyBtn", "複製(&J)");
  connect(copy, &QPushButton::clicked, this, &TContainerFrm::CopyBtnClick);
  row->addWidget(copy);
  if (Global.Settings.On("ImportContainer")) AddContainerImport(row);
  optionArea_->addLayout(row);

  auto* details = new QHBoxLayout;
  auto* describe = new QButtonGroup(this);
  notDescribed_ = OptionRadio(this, describe, "NotRBtn", "不帶");
  chinese_ = OptionRadio(this, describe, "CRBtn", "帶中文");
  english_ = OptionRadio(this, describe, "ERBtn", "帶英文");
  (options_.Describe == 1 ? chinese_ : options_.Describe == 2 ? english_ : notDescribed_)->setChecked(true);
  printQty_ = OptionBox(this, "PrintQTYUnitCBox", "印出件數", options_.PrintQty);
  outStyle_ = OptionBox(this, "OutStyleCBox", "帶出代號", options_.OutStyle);
  siContainer_ = OptionBox(this, "SIContainerCBox", "SO  資料", options_.SIContainer);
  sealNos_ = OptionBox(this, "SealNoCBox", "封條號碼", options_.SealNos);
  vgm_ = OptionBox(this, "VGMCBox", "VGM 資料", options_.VGM);
  for (QWidget* widget : std::initializer_list<QWidget*>{notDescribed_, chinese_, english_, printQty_,
                                                         outStyle_, siContainer_, sealNos_, vgm_})
    details->addWidget(widget);
  details->addStretch();
  optionArea_->addLayout(details);
  for (QCheckBox* box : {siContainer_, sealNos_, vgm_})
    connect(box, &QCheckBox::clicked, this, &TContainerFrm::SIContainerCBoxClick);
  connect(ascending_, &QCheckBox::clicked, this, [this] { SortBoxClick(ascending_); });
  connect(descending_, &QCheckBox::clicked, this, [this] { SortBoxClick(descending_); });

  count_->setMaximumWidth(60);
  for (ContainerColumn column : {ContainerColumn::Style, ContainerColumn::StyleShort, ContainerColumn::By,
                                 ContainerColumn::QtyUnit, ContainerColumn::SOUnit, ContainerColumn::Kind,
                                 ContainerColumn::WUnit, ContainerColumn::VUnit, ContainerColumn::VGM})
    grid_->setColumnWidth(ColumnOf(column), 50);
  // The button's row argument is ignored; EditButtonClick works on the grid's current row.
  for (ContainerColumn column : {ContainerColumn::Style, ContainerColumn::By})
    AddEllipsisButton(ColumnOf(column), [this, column](int) { EditButtonClick(ColumnOf(column)); });
  connect(grid_, &QTableWidget::currentCellChanged, this, &TContainerFrm::CellChanged);
  connect(grid_, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { ItemChanged(item->row(), item->column()); });
  // With this policy the actions added to the grid make up its context menu.
  grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto addAction = [this](const char* name, const char* caption, auto handler) {
    auto* action = new QAction(Caption(caption), grid_);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    grid_->addAction(action);
  };
  addAction("PasteCartonNoMenuItem", "從剪貼簿貼上貨櫃號碼", [this] { PasteCartonNoMenuItemClick(); });
  addAction("CopyToAllMenuItem", "拷貝貨櫃種類及裝運方式至全部", [this] { CopyToMenuItemClick(false); });
  addAction("CopyToSpaceMenuItem", "拷貝貨櫃種類及裝運方式至空白欄位", [this] { CopyToMenuItemClick(true); });

  // Without the quantity table the switch is off for the rest of the run.
  CargoQtyInUse();
  std::vector<ContainerRow> rows = ReadContainerLines(lines, options_);
  ReadContainerDetails(rows);
  ShowRows(rows);
  // LayContainerColumns takes the former state of the SO unit column as input, so it is given a
  // starting value before the first layout.
  soUnitShown_ = options_.SIContainer;
  SIContainerCBoxClick();
  count_->setText(rows.empty() ? QString() : QString::number(rows.size()));
  // Until now UpdateCount does nothing, so filling the grid cannot overwrite the count. From here
  // on it follows the rows.
  showFinished_ = true;
  CaptionCloseButtons("確 定 (&O)", "取 消 (&X)");
  ShareGridInsertMode(grid_);
  PrepareForm(this);
  grid_->setFocus();
  resize(900, 460);
}

// Containers another system keeps for the declaration join the list once
// the window is up, and again after their settings were changed.
void TContainerFrm::AddContainerImport(QHBoxLayout* row) {
  auto* settings = new QToolButton(this);
  settings->setObjectName("ContainerSBtn");
  settings->setText("...");
  settings->setToolTip(Caption("設定轉入櫃號的檔案及欄位名稱"));
  row->addWidget(settings);
  connect(settings, &QToolButton::clicked, this, [this] {
    // The window stands darker behind its settings window.
    const QPalette normal = palette();
    QPalette shaded = normal;
    shaded.setColor(
        QPalette::Window,
        ReportQColor(static_cast<int>(ShadeColor(static_cast<std::uint32_t>(Global.SysBackColor), 30))));
    setPalette(shaded);
    TSetContainerDBaseFrm dialog(this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    setPalette(normal);
    if (accepted) ImportContainers(true);
  });
  // Runs once control is back in the event loop, after the constructor has ended. The count is
  // written directly, so it appears even with the count check on, when UpdateCount would leave the
  // box alone.
  QTimer::singleShot(0, this, [this] {
    ImportContainers(false);
    const std::size_t rows = FilledRows().size();
    count_->setText(rows == 0 ? QString() : QString::number(rows));
  });
}

// Each container taken over is stored as a typed row is; checked runs the
// row checks (an empty number, the check digit), which the import of the
// opening window skips. A refused row ends the import after its message.
void TContainerFrm::ImportContainers(bool checked) {
  std::vector<std::string> listed;
  // The numbers already in the list go along to the import.
  for (const ContainerRow& row : Rows()) listed.push_back(row.Container);
  ImportContainerNumbers(ReadContainerImportSettings(), ReadContainerDeclarationKeys(), listed,
                         [this, checked](ContainerRow& row) {
                           if (checked) {
                             TakeOptions();
                             if (PrepareContainerPost(row, defaults_, options_) == ContainerPost::Refuse)
                               return false;
                           }
                           grid_->insertRow(grid_->rowCount());
                           PutRow(grid_->rowCount() - 1, row);
                           // A container taken over also feeds the defaults, so rows typed
                           // afterwards can take their type and method from it.
                           defaults_.TakePosted(row);
                           if (row.Qty > 0) qtyUnit_->setChecked(true);
                           return true;
                         });
  if (checked) UpdateCount();
  UpdateRecordLabel();
}

// Reads the hidden columns as well, so values the current layout does not show survive a rewrite
// of the row.
ContainerRow TContainerFrm::GridRow(int row) const {
  std::vector<std::string> cells;
  for (int column = 0; column < kContainerColumns; ++column) cells.push_back(Cell(row, column));
  return ContainerFromCells(cells);
}

// Blank rows are skipped, so an index into this list is not a grid row. Code that writes back to
// the grid needs FilledRows to get from one to the other.
std::vector<ContainerRow> TContainerFrm::Rows() const {
  std::vector<ContainerRow> rows;
  for (int row : FilledRows()) rows.push_back(GridRow(row));
  return rows;
}

// Writes the row's cells with the names looked up for its type and method.
void TContainerFrm::PutRow(int row, ContainerRow container) {
  std::vector<ContainerRow> one{std::move(container)};
  LookUpContainerNames(one);
  // The former value is put back rather than false, because ShowRows calls this with loading_
  // already on and needs it to stay on. While it is on, ItemChanged does not take the written
  // cells for typing.
  const bool loading = loading_;
  loading_ = true;
  SetRow(row, ContainerCells(one[0]));
  for (int column = 0; column < kContainerColumns; ++column) {
    // Looked-up names are not for typing. SetRow has just made new, editable items, so the flag
    // has to be taken off at each write.
    if (!IsContainerLookupColumn(column)) continue;
    QTableWidgetItem* item = grid_->item(row, column);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  }
  loading_ = loading;
}

void TContainerFrm::ShowRows(const std::vector<ContainerRow>& rows) {
  // Both flags are needed while the grid is rebuilt: loading_ stops ItemChanged from marking rows
  // as edited, and moving_ stops CellChanged from posting rows as the cursor shifts.
  loading_ = true;
  moving_ = true;
  grid_->setRowCount(0);
  for (const ContainerRow& row : rows) {
    grid_->insertRow(grid_->rowCount());
    PutRow(grid_->rowCount() - 1, row);
  }
  // The old number would point at some other row of the new list, so nothing is pending after a
  // rebuild.
  editedRow_ = -1;
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  moving_ = false;
  loading_ = false;
  UpdateRecordLabel();
}

// Copies the state of the boxes into options_, which is otherwise only a snapshot from the last
// call.
void TContainerFrm::TakeOptions() {
  options_.Ascending = ascending_->isChecked();
  options_.Descending = descending_->isChecked();
  options_.QtyUnit = qtyUnit_->isChecked();
  options_.CheckNumbers = checkNumbers_->isChecked();
  options_.ElevenOnly = elevenOnly_->isChecked();
  options_.CheckCount = checkCount_->isChecked();
  options_.Count = Big5FromQt(count_->text().trimmed());
  // The same numbers the constructor reads: 1 for Chinese, 2 for English, 0 for neither.
  options_.Describe = chinese_->isChecked() ? 1 : english_->isChecked() ? 2 : 0;
  options_.PrintQty = printQty_->isChecked();
  options_.OutStyle = outStyle_->isChecked();
  options_.SIContainer = siContainer_->isChecked();
  options_.SealNos = sealNos_->isChecked();
  options_.VGM = vgm_->isChecked();
}

void TContainerFrm::SIContainerCBoxClick() {
  TakeOptions();
  const ContainerColumnLayout layout =
      LayContainerColumns(options_, soUnitShown_, Global.ValueSwitches.XMLForm);
  // Columns are only hidden, not emptied, so switching an option off and on again brings their
  // values back.
  for (int column = 0; column < kContainerColumns; ++column)
    grid_->setColumnHidden(column, !layout.Shown[static_cast<std::size_t>(column)]);
  // The result becomes the input of the next call, which makes the layout depend on what was shown
  // before.
  soUnitShown_ = layout.Shown[static_cast<std::size_t>(ContainerColumn::SOUnit)];
  grid_->setColumnWidth(ColumnOf(ContainerColumn::Qty), layout.QtyWidth);
  grid_->horizontalHeaderItem(ColumnOf(ContainerColumn::SealNo0))
      ->setText(QtFromBig5(LocalizeWording(layout.FirstSealTitle)));
  // Goes to the first row but stays in its column, or takes column 0 when there is no current
  // cell. moving_ is off, so leaving an edited row here stores it.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, std::max(grid_->currentColumn(), 0));
}

// One order at a time; both boxes may be off, which keeps the rows as
// entered. The lists are written in the order left, with their derived
// entries, CargoQty and the FI63 check of the totals, and read back in the
// new order: Cancel afterwards keeps what the sort wrote.
void TContainerFrm::SortBoxClick(QCheckBox* box) {
  QCheckBox* other = box == ascending_ ? descending_ : ascending_;
  TakeOptions();
  // The clicked box has already changed, so the order before the click is rebuilt by reversing it.
  // With descending on and ascending clicked, both read as on; before then gets ascending off and
  // descending on, and the rows are written in descending order. It is a copy because PostPending
  // may refresh options_.
  ContainerOptions before = options_;
  (box == ascending_ ? before.Ascending : before.Descending) = !box->isChecked();
  if (box->isChecked()) other->setChecked(false);
  if (!PostPending()) return;
  std::vector<ContainerRow> rows = Rows();
  SortContainers(rows, before);
  lines_ = SaveContainerEntries(rows, before);
  // The first call still saw the other box ticked; without a second one options_ could hold both
  // orders at once.
  TakeOptions();
  rows = ReadContainerLines(lines_, options_);
  ReadContainerDetails(rows);
  ShowRows(rows);
  UpdateCount();
}

// Stores, drops or refuses one row as PrepareContainerPost decides. On a refusal it returns false
// at once and leaves editedRow_ as it was, so the row stays pending and is tried again at the next
// post.
bool TContainerFrm::PostRow(int row) {
  TakeOptions();
  ContainerRow container = GridRow(row);
  switch (PrepareContainerPost(container, defaults_, options_)) {
    case ContainerPost::Refuse: return false;
    case ContainerPost::Drop:
      // Removing the row can shift the current cell; with moving_ off, CellChanged would start
      // posting again from inside this post.
      moving_ = true;
      grid_->removeRow(row);
      moving_ = false;
      break;
    case ContainerPost::Store:
      // The row as PrepareContainerPost left it goes back into the grid, together with its
      // looked-up names.
      PutRow(row, container);
      defaults_.TakePosted(container);
      if (container.Qty > 0) qtyUnit_->setChecked(true);
      break;
  }
  editedRow_ = -1;
  UpdateCount();
  UpdateRecordLabel();
  return true;
}

bool TContainerFrm::PostPending() {
  // This has to come first: the text of an ended edit reaches ItemChanged, which sets the
  // editedRow_ tested on the next line.
  grid_->setCurrentItem(grid_->currentItem());  // ends a cell edit
  // True also means that nothing was pending: editedRow_ is -1, or lies past the end, such as 4 in
  // a grid of four rows numbered 0 to 3.
  return editedRow_ < 0 || editedRow_ >= grid_->rowCount() || PostRow(editedRow_);
}

// Leaving a typed row stores it (a refused row keeps the cursor); leaving a
// cell of the row fills what the next cells take from the rows before.
void TContainerFrm::CellChanged(int row, int column, int previousRow, int previousColumn) {
  if (moving_ || loading_) return;
  const std::vector<int> filled = FilledRows();
  // A blank row is posted too when it is left, although nobody typed in it, so that PostRow can
  // decide whether it is dropped.
  const bool blankBefore = std::find(filled.begin(), filled.end(), previousRow) == filled.end();
  if (previousRow >= 0 && previousRow != row && previousRow < grid_->rowCount() &&
      (previousRow == editedRow_ || blankBefore)) {
    const int rowsBefore = grid_->rowCount();
    if (!PostRow(previousRow)) {
      moving_ = true;
      grid_->setCurrentCell(previousRow, previousColumn);
      moving_ = false;
      return;
    }
    // Posting may have dropped the row left, which moves the rows below it up: leaving row 2 for
    // row 5 then means row 4.
    if (grid_->rowCount() < rowsBefore && row > previousRow) --row;
  }
  if (row < 0) return;
  // Entering another row only shows its values to defaults_; cells are filled only on moves within
  // a row.
  if (row != previousRow) {
    defaults_.TakeVisited(GridRow(row));
    return;
  }
  const ContainerRow current = GridRow(row);
  // Stored rows with a number are left alone, so moving through them changes nothing. Only a row
  // being typed, or one without a number yet, goes on to the filling.
  const bool editing = editedRow_ == row || current.Container.empty();
  if (!editing) return;
  // Writes only into an empty cell and only when there is a value. loading_ is off here, so the
  // text passes through ItemChanged as typed text does.
  auto fill = [this, row](ContainerColumn at, const std::string& value) {
    if (!Cell(row, ColumnOf(at)).empty() || value.empty()) return;
    grid_->item(row, ColumnOf(at))->setText(QtFromBig5(value));
  };
  // This only warns and does not hold the cursor; the row can still be refused when it is posted.
  if (previousColumn == ColumnOf(ContainerColumn::Container) && options_.CheckNumbers &&
      !current.Container.empty() && !CheckContainerNo(elevenOnly_->isChecked(), current.Container))
    ShowMessageBox(current.Container + "\r\n" + "貨櫃號碼錯誤 !"_b5, mtWarning, mbOK);
  if (!current.Container.empty() && previousColumn == ColumnOf(ContainerColumn::Style))
    fill(ContainerColumn::Style, defaults_.Style);
  if (!current.Container.empty() && previousColumn == ColumnOf(ContainerColumn::By))
    fill(ContainerColumn::By, defaults_.By);
  // The two unit columns are filled when the cursor enters them, unlike type and method, which are
  // filled when it leaves them empty.
  if (column == ColumnOf(ContainerColumn::WUnit)) fill(ContainerColumn::WUnit, defaults_.WUnit);
  if (column == ColumnOf(ContainerColumn::VUnit)) fill(ContainerColumn::VUnit, defaults_.VUnit);
}

// A typed type of four characters goes on to the method; a typed method
// (when no quantities are kept) ends the row and goes on to the next.
void TContainerFrm::ItemChanged(int row, int column) {
  // Cells written by PutRow and ShowRows arrive here as well; without this test each of them would
  // count as typed.
  if (loading_) return;
  editedRow_ = row;
  const std::string text = Cell(row, column);
  if (column == ColumnOf(ContainerColumn::Style) || column == ColumnOf(ContainerColumn::By)) {
    // Rewrites the whole row so that the name columns match the new code. The typed text was read
    // before this, and loading_ keeps the rewrite from coming back here.
    PutRow(row, GridRow(row));
    if (column == ColumnOf(ContainerColumn::Style) && text.size() == 4)
      QTimer::singleShot(0, this, [this, row] {
        if (row < grid_->rowCount()) grid_->setCurrentCell(row, ColumnOf(ContainerColumn::By));
      });
    if (column == ColumnOf(ContainerColumn::By) && text.size() == 1 && !qtyUnit_->isChecked() &&
        !Global.Settings.On("SaveQtyUnit"))
      QTimer::singleShot(0, this, [this, row] {
        if (row >= grid_->rowCount() || !PostRow(row)) return;
        // The last row of three, row 2, gives 3, which equals the count, so a row is added and the
        // cursor goes there. If the post dropped that row, two remain and min gives 2, again the
        // place of the added row.
        const int next = std::min(row + 1, grid_->rowCount());
        if (next == grid_->rowCount()) AddRow({});
        grid_->setCurrentCell(next, ColumnOf(ContainerColumn::Container));
      });
  }
}

void TContainerFrm::UpdateCount() {
  // With the count check on, the box holds the number the user expects, which must not be replaced
  // by the number of rows found.
  if (checkCount_->isChecked() || !showFinished_) return;
  const std::size_t rows = FilledRows().size();
  count_->setText(rows == 0 ? QString() : QString::number(rows));
}

void TContainerFrm::RowsChanged() { UpdateCount(); }

// A copy of the row above the cursor (of the last row at the end), with all
// its details, put in under the cursor and stored as a typed row.
void TContainerFrm::CopyBtnClick() {
  if (!PostPending()) return;
  const int count = grid_->rowCount();
  if (count == 0) return;
  const int current = std::max(grid_->currentRow(), 0);
  // With five rows and the cursor on row 2, row 1 is copied and the copy becomes the new row 2. On
  // the last row, 4, that row itself is copied and added as row 5. On row 0 the source is row 0
  // and the copy becomes row 1.
  const int source = current == count - 1 ? current : std::max(current - 1, 0);
  ContainerRow copy = GridRow(source);
  const int target = current == count - 1 ? count : std::max(current, 1);
  moving_ = true;
  grid_->insertRow(target);
  moving_ = false;
  TakeOptions();
  // The new grid row is still blank here, so a copy that is refused or dropped only needs that row
  // taken out again.
  if (PrepareContainerPost(copy, defaults_, options_) != ContainerPost::Store) {
    moving_ = true;
    grid_->removeRow(target);
    moving_ = false;
    return;
  }
  PutRow(target, copy);
  defaults_.TakePosted(copy);
  grid_->setCurrentCell(target, 0);
  grid_->setFocus();
  UpdateCount();
  UpdateRecordLabel();
}

// Merges the clipboard text into the rows read from the grid, sorts them and rebuilds the grid.
// Blank rows vanish in this, since Rows skips them. lines_ stays as it is until the window is
// saved.
void TContainerFrm::PasteCartonNoMenuItemClick() {
  if (!PostPending()) return;
  TakeOptions();
  std::vector<ContainerRow> rows = Rows();
  PasteContainerNumbers(rows, Big5FromQt(QGuiApplication::clipboard()->text()), defaults_, options_);
  SortContainers(rows, options_);
  ShowRows(rows);
  UpdateCount();
}

void TContainerFrm::CopyToMenuItemClick(bool blanksOnly) {
  if (!PostPending()) return;
  const std::vector<int> filled = FilledRows();
  const auto current = std::find(filled.begin(), filled.end(), grid_->currentRow());
  // A blank row has nothing to copy from, so the command does nothing there.
  if (current == filled.end()) return;
  std::vector<ContainerRow> rows;
  for (int row : filled) rows.push_back(GridRow(row));
  // The position is one in the filled list, not a grid row: with rows 0, 1 and 3 filled and the
  // cursor on 3 it is 2. The loop below goes back through filled, so blank rows keep their places.
  CopyContainerKinds(rows, static_cast<std::size_t>(current - filled.begin()), blanksOnly);
  for (std::size_t i = 0; i < rows.size(); ++i) PutRow(filled[i], rows[i]);
  grid_->setCurrentCell(0, 0);
}

// Only the type and method columns have the button, so a column that is not the type is the
// method. Closing the picker without a choice leaves the cell as it was.
void TContainerFrm::EditButtonClick(int column) {
  const int row = grid_->currentRow();
  if (row < 0) return;
  std::string code;
  if (column == ColumnOf(ContainerColumn::Style)) {
    TSelContainStyleFrm picker(this);
    if (picker.exec() != QDialog::Accepted) return;
    code = picker.SelectedCode;
  } else {
    TSelContainByFrm picker(this);
    if (picker.exec() != QDialog::Accepted) return;
    code = picker.SelectedCode;
  }
  // Set with loading_ off, so ItemChanged looks up the name, marks the row as edited and moves the
  // cursor on, just as after typing.
  grid_->item(row, column)->setText(QtFromBig5(code));
}

bool TContainerFrm::Save(bool checked) {
  // A row that cannot be stored keeps the window open before anything is written.
  if (!PostPending()) return false;
  TakeOptions();
  // The rows stand in the order of the list's index, wherever they were typed.
  std::vector<ContainerRow> rows = Rows();
  SortContainers(rows, options_);
  // Only OK runs the checks of the whole list; the return button saves without them. Options and
  // lines are written after this point, so a refused OK leaves lines_ unchanged.
  if (checked) {
    if (!CheckContainerRows(rows, options_)) return false;
    // Shows the count as it stands in options_ after the check.
    count_->setText(QtFromBig5(options_.Count));
  }
  WriteContainerOptions(options_);
  lines_ = SaveContainerEntries(rows, options_);
  return true;
}

}  // namespace vyr
