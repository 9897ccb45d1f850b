/*
 * Builds the list windows that edit stored entry lines as grid rows. A window's constructor parses
 * its lines into cells, shows them through ShowRows and attaches pickers or input checks to
 * columns; its Save collects the filled rows and turns them back into lines_. Where the order of
 * the grid differs from the order of the line, both directions use the same mapping. Hidden
 * columns keep their cells, so values the user cannot see still take part in saving. Save returns
 * false, after a message, when a window refuses its rows.
 */
#include "editors/entry/dialogs/lists/ui/ListWindowFrms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/Big5LengthLimit.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/GridTypingMode.h"
#include "common/forms/ui/ReadCellDelegate.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/dialogs/lists/DataFileDeclarationItems.h"
#include "editors/entry/dialogs/lists/DeclarationNumberLines.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/DBaseAddFrm.h"

namespace vyr {

using namespace vyr::literals;

namespace {

QStringList ListTitles(std::initializer_list<const char*> titles) {
  QStringList list;
  for (const char* title : titles) list << Caption(title);
  return list;
}

// Unlike ListTitles, this takes titles that are already Big5, so they are localized first and
// converted for Qt afterwards.
QStringList Big5Titles(const std::vector<std::string>& titles) {
  QStringList list;
  for (const std::string& title : titles) list << QtFromBig5(LocalizeWording(title));
  return list;
}

// The grid's columns of a single-window document, by field.
constexpr std::array<SingleWindowDocField, 8> kDocGridFields{
    SingleWindowDocField::ID,       SingleWindowDocField::Content, SingleWindowDocField::Format,
    SingleWindowDocField::FileName, SingleWindowDocField::Class,   SingleWindowDocField::TypeCode,
    SingleWindowDocField::AgencyID, SingleWindowDocField::ItemNo};

// Finds the grid column of a line field, the reverse of looking into kDocGridFields. The table
// lists all eight fields, so -1 is not reached for a named field.
int DocGridColumn(SingleWindowDocField field) {
  for (std::size_t i = 0; i < kDocGridFields.size(); ++i)
    if (kDocGridFields[i] == field) return static_cast<int>(i);
  return -1;
}

// The message name in front of the window's titles; none for the declaration.
std::string DocMessageName(const std::string& kind) {
  if (kind == "NXEDI") return {};
  if (kind == "NX3AX") return "NX301_AX";
  if (kind == "NX3DN") return "NX301_DN";
  return kind;
}

TextileLayout RequestedTextileLayout(const EntryWindowRequest& request) {
  auto number = [&request](std::size_t i) { return i < request.Numbers.size() ? request.Numbers[i] : -1; };
  // The request's numbers are the kind, the quantity format and the amount format, in that order.
  // A missing number counts as -1, which means kind 1 for the first and plain numbers for the
  // others.
  return TextileQuotaLayout(number(0) == -1 ? 1 : number(0), number(1), number(2));
}

}  // namespace

TSelExaminationFrm::TSelExaminationFrm(QWidget* parent)
    : TContainerCodePicker(parent, "TSelExaminationFrm", "選取檢驗標識", "X301_11", "選取 (&S)",
                           "離開 (&X)") {
  resize(455, 420);
}

TSelAdditionalDOCFrm::TSelAdditionalDOCFrm(const std::string& docKind, const std::string& pickTitle,
                                           QWidget* parent)
    : TContainerCodePicker(parent, "TSelAdditionalDOCFrm", "選取文件種類", docKind, "選 取(&S)",
                           "取 消(&X)") {
  if (!pickTitle.empty()) setWindowTitle(QtFromBig5(LocalizeWording(pickTitle)));
  auto* select = findChild<QPushButton*>("SelectSBtn");
  // The buttons are found by the names the base class gave them and renamed only then; a later
  // search must use the new names.
  select->setObjectName("SelectBtn");
  findChild<QPushButton*>("ExitSBtn")->setObjectName("CancelBtn");
  resize(455, 420);
  // No error object means the table opened. Otherwise the window still exists, but selecting is
  // switched off and the failure is reported from within the constructor.
  if (OpenError() == nullptr) return;
  select->setEnabled(false);
  ShowMessageBox("開啟資料庫 "_b5 + docKind + " 失敗 !"_b5, mtWarning, mbOK);
}

// Gives one cell per grid column, hidden ones included, for the filled rows only. The Save methods
// index these cells by column without checking, so they depend on every row being complete.
std::vector<ListCells> TFixedListFrm::Rows() const {
  std::vector<ListCells> rows;
  for (int row : FilledRows()) {
    ListCells cells;
    for (int column = 0; column < grid_->columnCount(); ++column) cells.push_back(Cell(row, column));
    rows.push_back(std::move(cells));
  }
  return rows;
}

// Adds to the rows already in the grid and does not clear them; a caller that replaces the
// contents must empty the grid first. The first row is selected only when there is one.
void TFixedListFrm::ShowRows(const std::vector<ListCells>& rows) {
  for (const ListCells& row : rows) AddRow(row);
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  grid_->setFocus();
}

void TFixedListFrm::PickCodesIn(int column, std::string table, std::string filterField,
                                std::string filterValue, std::vector<std::string> hidden) {
  // The texts are captured by value because the button calls this long after PickCodesIn has
  // returned.
  const auto pick = [this, column, table, filterField, filterValue, hidden](int row) {
    // The grid may have no row under the button, so the index is checked before a cell is read.
    if (row < 0 || row >= grid_->rowCount()) return;
    TDBaseAddFrm picker(this);
    picker.DBaseName = Global.DatabasePath;
    picker.TableName = table;
    picker.ReturnField = "Code";
    // The current cell goes in as the starting value, and the same member brings the chosen code
    // back after the window is accepted.
    picker.ReturnValue = Cell(row, column);
    picker.FilterField = filterField;
    picker.FilterValue = filterValue;
    for (const std::string& field : hidden) picker.AddField(field);
    if (picker.exec() != QDialog::Accepted) return;
    grid_->setItem(row, column, new QTableWidgetItem(QtFromBig5(Trim(picker.ReturnValue))));
  };
  AddEllipsisButton(column, pick);
}

TExaminationFrm::TExaminationFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                                 QWidget* parent)
    : TFixedListFrm(request, lines, "ExaminationMKGrid",
                    ListTitles({"登錄狀態", "年度", "字軌", "起號", "迄號"}), 0, parent) {
  CaptionCloseButtons("確 定 (&O)", "取 消 (&X)");
  ShareGridInsertMode(grid_);
  ShowRows(ReadExaminationLines(lines));
  // The status table opens without a guard: a failure is the engine's message.
  AddEllipsisButton(0, [this](int row) {
    TSelExaminationFrm picker(this);
    if (picker.OpenError() != nullptr) {
      ShowDBEngineError("TSelExaminationFrm", *picker.OpenError());
      return;
    }
    // The row is checked after the picker closes, before the code is put into the status cell.
    if (picker.exec() != QDialog::Accepted || row < 0 || row >= grid_->rowCount()) return;
    grid_->setItem(row, 0, new QTableWidgetItem(QtFromBig5(picker.SelectedCode)));
  });
}

bool TExaminationFrm::Save(bool) {
  // The grid columns stand in the order of the line fields, so the rows need no mapping here.
  lines_ = ExaminationLines(Rows());
  return true;
}

TShippingIDFrm::TShippingIDFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                               QWidget* parent)
    : TFixedListFrm(request, lines, "ShippingIDMKGrid", ListTitles({"製造日期", "製 造 批 號"}), 0, parent) {
  CaptionCloseButtons("確 定 (&O)", "取 消 (&X)");
  ShareGridInsertMode(grid_);
  // A typed date is taken when it reads (the message says why not); blank
  // clears it.
  const auto readDate = [](QString& text) {
    // Receives the edited text and may replace it: a readable date comes back in the display
    // format, an empty one stays empty. Returning false refuses the input.
    const std::string typed = Trim(Big5FromQt(text));
    TDateTime date = 0;
    if (!typed.empty() && !ParseDateText(typed, date, true)) return false;
    text = typed.empty() ? QString() : QtFromBig5(DateToDisplayText(date));
    return true;
  };
  grid_->setItemDelegateForColumn(0, new ReadCellDelegate(readDate, grid_));
  std::vector<ListCells> rows;
  // A mark without a date gets an empty cell rather than the text of day 0.
  for (const ShippingMark& mark : ReadShippingLines(lines))
    rows.push_back({mark.Date != 0 ? DateToDisplayText(mark.Date) : std::string(), mark.Lot});
  ShowRows(rows);
}

// The dates were read as they were typed.
bool TShippingIDFrm::Save(bool) {
  std::vector<ShippingMark> marks;
  for (int row : FilledRows()) {
    ShippingMark mark{0, Cell(row, 1)};
    // A date cell that still cannot be read does not stop the save; the mark is stored without a
    // date and its lot is kept.
    if (!Cell(row, 0).empty() && !ParseDateText(Cell(row, 0), mark.Date, false)) mark.Date = 0;
    marks.push_back(mark);
  }
  lines_ = ShippingLines(marks);
  return true;
}

// The type width comes from request.Mode and the note width from request.Width, with 1 and 20 when
// these are not above 0. Both are kept in members because Save has to write with the widths that
// were used for reading.
TAdditionalDOCFrm::TAdditionalDOCFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                                     const std::vector<std::string>& values, QWidget* parent)
    : TFixedListFrm(request, lines, "AdditionalDOCMKGrid", ListTitles({"種類", "檢 附 文 件 字 號"}), 0,
                    parent),
      typeWidth_(request.Mode > 0 ? request.Mode : 1),
      noteWidth_(request.Width > 0 ? request.Width : 20) {
  // The captions are, in order, the window title, the title of the kind picker and the heading of
  // the note column. A missing or empty one leaves the default text in place.
  auto caption = [&request](std::size_t i) {
    return i < request.Captions.size() ? request.Captions[i] : std::string();
  };
  if (!caption(0).empty()) setWindowTitle(QtFromBig5(LocalizeWording(caption(0))));
  if (!caption(2).empty())
    grid_->setHorizontalHeaderItem(1, new QTableWidgetItem(QtFromBig5(LocalizeWording(caption(2)))));
  CaptionCloseButtons("確 定 (&O)", "取 消 (&X)");
  ShareGridInsertMode(grid_);
  ShowRows(ReadDocumentLines(lines, typeWidth_, noteWidth_));
  // The kinds of the document table, captioned by the second caption.
  AddEllipsisButton(0, [this, table = request.Code, title = caption(1)](int row) {
    // No check for an open error is needed here, since the picker reports it in its own
    // constructor and disables its select button.
    TSelAdditionalDOCFrm picker(table, title, this);
    if (picker.exec() != QDialog::Accepted || row < 0 || row >= grid_->rowCount()) return;
    grid_->setItem(row, 0, new QTableWidgetItem(QtFromBig5(Trim(picker.SelectedCode))));
  });
  // Other document tables end here without the split-code box, and Values then returns an empty
  // list.
  if (request.Code != "CargoDOC") return;
  // The insurance proposal's documents leave room for the split code below.
  grid_->setFixedHeight(236);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(Caption("發票及LC號碼的分隔符號"), this);
  label->setObjectName("CodeLabel");
  codeEdit_ = new QLineEdit(values.empty() ? QString() : QtFromBig5(values[0]), this);
  codeEdit_->setObjectName("CodeEdit");
  QPushButton* again = CaptionButton(this, "ReGetDataBtn", "重新取得資料");
  // Closes with the retry result and does not call Save, so lines_ stays as it was; the split code
  // can still be read through Values.
  connect(again, &QPushButton::clicked, this, [this] { done(kWindowRetry); });
  row->addWidget(label);
  row->addWidget(codeEdit_);
  row->addStretch();
  row->addWidget(again);
  optionArea_->addLayout(row);
}

std::vector<std::string> TAdditionalDOCFrm::Values() const {
  if (!codeEdit_) return {};
  // Gives the current text of the box, whichever button closed the window.
  return {Big5FromQt(codeEdit_->text())};
}

bool TAdditionalDOCFrm::Save(bool) {
  lines_ = DocumentLines(Rows(), typeWidth_, noteWidth_);
  return true;
}

TDOCCopyNoFrm::TDOCCopyNoFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                             QWidget* parent)
    : TFixedListFrm(request, lines, "DOCCopyNoDBGrid", ListTitles({"Copys", "No"}), 1046, parent) {
  std::vector<ListCells> rows;
  // A count that could not be read was turned into 0 and is shown as "0", so the user can correct
  // it.
  for (const CopyCount& copy : ReadCopyLines(lines)) rows.push_back({copy.Kind, std::to_string(copy.Count)});
  ShowRows(rows);
  PreviewOkAndCancelKeys();
}

bool TDOCCopyNoFrm::Save(bool) {
  std::vector<CopyCount> copies;
  // The first column is the kind and the second the count. Text that is no number becomes 0, and
  // CopyLines leaves such a row out.
  for (const ListCells& row : Rows()) copies.push_back({row[0], TextToIntDef(row[1], 0)});
  lines_ = CopyLines(copies);
  return true;
}

TDeclarationNoFrm::TDeclarationNoFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                                     QWidget* parent)
    : TFixedListFrm(request, lines, "DeclarationNoMKGrid",
                    ListTitles({"出口報單號碼", "項 次 (如：1-5,7,9)"}), 0, parent) {
  std::vector<ListCells> rows;
  for (const DeclarationItems& items : ReadDeclarationNumberLines(lines))
    rows.push_back({items.AppNo, items.ItemNo});
  ShareGridInsertMode(grid_);
  ShowRows(rows);
  // Both limits count Big5 bytes, not characters, because the stored columns are measured in
  // bytes.
  LimitColumnBig5Length(grid_, 0, kDeclarationAppNoWidth);
  LimitColumnBig5Length(grid_, 1, kDeclarationItemNoWidth);
  CaptionCloseButtons("確 定 (&O)", "取 消 (&X)");
  QPushButton* get = CaptionButton(this, "GetAppNoSBtn", "取得報單項次&G", false);
  connect(get, &QPushButton::clicked, this, &TDeclarationNoFrm::GetDataFileItems);
  optionArea_->addWidget(get);
  // A row is checked as it is posted: an empty one goes, a number of 12
  // characters takes its stored form, and the items must be given.
  navigator_->SetBeforePost([this](int row) {
    // The order matters: a fully empty row is dropped first, then the number is brought into its
    // stored form, and only then are the items required. A row with items but no number passes
    // this check.
    const std::string appNo = Cell(row, 0);
    if (appNo.empty() && Cell(row, 1).empty()) return RowPost::Cancel;
    // The cell is written only when the stored form differs, so an unchanged number does not touch
    // the grid.
    if (const std::string stored = StoredDeclarationNumber(appNo); stored != appNo)
      grid_->setItem(row, 0, new QTableWidgetItem(QtFromBig5(stored)));
    if (!Cell(row, 1).empty()) return RowPost::Store;
    ShowMessageBox("報單項次必須輸入 !"_b5, mtInformation, mbOK);
    return RowPost::Refuse;
  });
}

// The rows are replaced by the declaration of the open data file; without a
// declaration number the list stays empty.
void TDeclarationNoFrm::GetDataFileItems() {
  bool bodyEmpty = false;
  const DeclarationItems declaration = DataFileDeclarationItems(bodyEmpty);
  std::vector<ListCells> rows;
  if (!declaration.AppNo.empty()) rows.push_back({declaration.AppNo, declaration.ItemNo});
  // ShowRows appends, so the old rows have to go first. They are removed even when the data file
  // gives no declaration number.
  grid_->setRowCount(0);
  ShowRows(rows);
  UpdateRecordLabel();
  // Comes last, so the grid and the record label already show the new state when the message
  // appears.
  if (bodyEmpty) ShowMessageBox("表身尚未輸入資料 !"_b5, mtWarning, mbOK);
}

// Checks each filled row for items and, only when checked is true, the list as a whole. lines_ is
// assigned after every check has passed, so a refused save keeps the earlier lines.
bool TDeclarationNoFrm::Save(bool checked) {
  std::vector<DeclarationItems> rows;
  for (int row : FilledRows()) {
    const DeclarationItems items{StoredDeclarationNumber(Cell(row, 0)), Cell(row, 1)};
    // The stored form is written back before the items are checked, so the grid shows it even when
    // the save is refused.
    grid_->setItem(row, 0, new QTableWidgetItem(QtFromBig5(items.AppNo)));
    if (items.ItemNo.empty()) {
      // Puts the cursor on the missing items cell, so the user sees which row the message is
      // about.
      grid_->setCurrentCell(row, 1);
      ShowMessageBox("報單項次必須輸入 !"_b5, mtInformation, mbOK);
      return false;
    }
    rows.push_back(items);
  }
  const std::string fault = checked ? DeclarationNumbersFault(rows) : std::string();
  if (!fault.empty()) {
    ShowMessageBox(fault, mtWarning, mbOK);
    return false;
  }
  lines_ = DeclarationNumberLines(rows);
  return true;
}

TDXAdditionalDOCFrm::TDXAdditionalDOCFrm(const EntryWindowRequest& request,
                                         const std::vector<std::string>& lines, QWidget* parent)
    : TFixedListFrm(request, lines, "AdditionalDOCDBGrid",
                    ListTitles({"檢核文件字號", "檢附文件說明", "格式", "檢附影像文件名稱", "類別", "種類",
                                "核發機關", "項次"}),
                    0, parent) {
  std::vector<ListCells> rows;
  for (const ListCells& fields : ReadSingleWindowDocLines(lines)) {
    ListCells cells;
    // Rearranges the fields from line order to grid order: column 0 shows the document number,
    // which is the third field of the line. Save does the reverse with the same table.
    for (SingleWindowDocField field : kDocGridFields)
      cells.push_back(fields[static_cast<std::size_t>(field)]);
    rows.push_back(std::move(cells));
  }
  ShowRows(rows);
  const std::string& kind = request.MessageKind;
  // For these message kinds the description column is hidden and its width is given to other
  // columns further down.
  const bool narrow =
      kind == "NX201" || kind == "NX301" || kind == "NX3AX" || kind == "NX601" || kind == "NX603";
  // NX201 shows the item number and hides the agency; the other kinds do the opposite. A hidden
  // value is still read and saved with its row.
  grid_->setColumnHidden(DocGridColumn(SingleWindowDocField::ItemNo), kind != "NX201");
  grid_->setColumnHidden(DocGridColumn(SingleWindowDocField::Content), narrow);
  grid_->setColumnHidden(DocGridColumn(SingleWindowDocField::AgencyID), kind == "NX201");
  const std::string name = DocMessageName(kind);
  if (!name.empty()) setWindowTitle(QtFromBig5(name + " ") + windowTitle());
  // The type codes of this kind; the picker leaves out the kind, SEQ and ID
  // (ID stays for NX301_DN).
  std::vector<std::string> hidden{"Type", "SEQ"};
  if (kind != "NX3DN") hidden.push_back("ID");
  // The code list is limited to the rows whose Type equals the message kind; the two pickers below
  // set no filter.
  PickCodesIn(DocGridColumn(SingleWindowDocField::TypeCode), "VYR101", "Type", kind, hidden);
  CaptionCloseButtons("確 定 (&O)", "取 消 (&X)");
  PickCodesIn(DocGridColumn(SingleWindowDocField::Class), "VYR101N");
  PickCodesIn(DocGridColumn(SingleWindowDocField::AgencyID), "VYR47");
  AddEllipsisButton(DocGridColumn(SingleWindowDocField::FileName),
                    [this](int row) { ChooseDocumentFile(row); });
  AddPickList(DocGridColumn(SingleWindowDocField::Format), {"PDF", "JPG", "GIF"});
  // Column widths; where the description is hidden, the document number and
  // the file name share its width.
  const std::pair<SingleWindowDocField, int> widths[] = {
      {SingleWindowDocField::ID, 150},      {SingleWindowDocField::Content, 180},
      {SingleWindowDocField::Format, 38},   {SingleWindowDocField::FileName, 180},
      {SingleWindowDocField::Class, 38},    {SingleWindowDocField::TypeCode, 38},
      {SingleWindowDocField::AgencyID, 68}, {SingleWindowDocField::ItemNo, 38}};
  for (const auto& [field, width] : widths) grid_->setColumnWidth(DocGridColumn(field), width);
  if (narrow) {
    // The 180 of the hidden description is split in halves of 90, which makes the document number
    // 240 wide and the file name 270. NX201 adds 30 more: it hides the agency column of 68 and
    // shows the item column of 38, and the difference is 30.
    const int half = 180 / 2;
    grid_->setColumnWidth(DocGridColumn(SingleWindowDocField::ID), 150 + half);
    grid_->setColumnWidth(DocGridColumn(SingleWindowDocField::FileName),
                          180 + half + (kind == "NX201" ? 30 : 0));
  }
}

void TDXAdditionalDOCFrm::ChooseDocumentFile(int row) {
  OpenDialogRequest request;
  request.Title = "檢附文件名稱"_b5;
  request.Filter = LocalizeWording("*.PDF|*.PDF|*.JPG|*.JPG|*.GIF|*.GIF|所有檔案 [*.*]|*.*"_b5);
  request.FileMustExist = true;
  const std::string format = Big5UpperCase(Cell(row, DocGridColumn(SingleWindowDocField::Format)));
  // The filter index counts from 1 in the order of the filter text. An empty or unknown format
  // starts with PDF; choosing a file does not change the format cell.
  request.FilterIndex = format == "PDF" ? 1 : format == "JPG" ? 2 : format == "GIF" ? 3 : 1;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // Without a chosen path the cell keeps its file name.
  if (answer.Path.empty()) return;
  grid_->setItem(row, DocGridColumn(SingleWindowDocField::FileName),
                 new QTableWidgetItem(QtFromBig5(answer.Path)));
}

bool TDXAdditionalDOCFrm::Save(bool) {
  std::vector<ListCells> rows;
  for (const ListCells& cells : Rows()) {
    // Created with all fields at once, because the loop fills them in grid order and not from
    // first to last.
    ListCells fields(kDocGridFields.size());
    for (std::size_t i = 0; i < kDocGridFields.size(); ++i)
      fields[static_cast<std::size_t>(kDocGridFields[i])] = cells[i];
    rows.push_back(std::move(fields));
  }
  lines_ = SingleWindowDocLines(rows);
  return true;
}

// The layout is worked out from the request several times because the base class needs the grid
// name and the titles before the member layout_ exists. These depend only on the kind, so a later
// move of the columns does not affect them.
TTaiwanEPFrm::TTaiwanEPFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                           QWidget* parent)
    : TFixedListFrm(
          request, lines,
          RequestedTextileLayout(request).SecondLayout() ? "ExtraValue2DBGrid" : "ExtraValue1DBGrid",
          Big5Titles(TextileGridTitles(RequestedTextileLayout(request))), 0, parent),
      layout_(RequestedTextileLayout(request)) {
  // Passes the member itself, since a caret line changes its starts and widths, and Save must
  // write with the changed layout.
  ShowRows(ReadTextileQuotaLines(layout_, lines));
  // Kinds 1 and 2 do not write the currency, so its column is hidden but not removed; the cell
  // order the writer counts on stays intact.
  if (layout_.Kind == 1 || layout_.Kind == 2) {
    // The currency cell sits before the amount cell; the remark takes the
    // room it leaves.
    int cell = 0;
    // Counts grid cells along the columns, one for text and two for a number. In the first layout
    // four text cells and the quantity pair come first, so the hidden currency is cell 6 and the
    // amount cell 7.
    for (const QuotaColumn& column : layout_.Columns) {
      if (column.Kind == QuotaColumnKind::Amount) grid_->setColumnHidden(cell, true);
      cell += column.Kind == QuotaColumnKind::Text ? 1 : 2;
    }
    grid_->setColumnWidth(grid_->columnCount() - 1, layout_.Kind == 1 ? 116 : 86);
  }
  // A typed quantity or amount is read as a number ("," left out) and shown
  // as the window shows numbers; a text that is no number is refused.
  const auto readNumber = [](int format) {
    return [format](QString& text) {
      std::string shown, fault;
      // On failure the message is shown at once and the typed text is left unconverted.
      if (!TextileCellNumber(Big5FromQt(text), format, shown, fault)) {
        ShowMessageBox(fault, mtError, mbOK);
        return false;
      }
      text = QtFromBig5(shown);
      return true;
    };
  };
  // Counts the cells again to place the number checks. A quantity is the first cell of its pair,
  // an amount the second, behind its currency.
  int cell = 0;
  for (const QuotaColumn& column : layout_.Columns) {
    if (column.Kind == QuotaColumnKind::Quantity)
      grid_->setItemDelegateForColumn(cell, new ReadCellDelegate(readNumber(layout_.QuantityFormat), grid_));
    if (column.Kind == QuotaColumnKind::Amount)
      grid_->setItemDelegateForColumn(cell + 1,
                                      new ReadCellDelegate(readNumber(layout_.AmountFormat), grid_));
    cell += column.Kind == QuotaColumnKind::Text ? 1 : 2;
  }
  // The first layout's rows go without a question.
  askBeforeDelete_ = layout_.SecondLayout();
  PreviewOkAndCancelKeys();
}

bool TTaiwanEPFrm::Save(bool) {
  std::string fault;
  // lines_ is handed over directly, which is sound because TextileQuotaLines replaces it only on
  // success; a value too wide for its column leaves the earlier lines in place.
  if (!TextileQuotaLines(layout_, Rows(), lines_, fault)) {
    ShowMessageBox(fault, mtWarning, mbOK);
    return false;
  }
  return true;
}

}  // namespace vyr
