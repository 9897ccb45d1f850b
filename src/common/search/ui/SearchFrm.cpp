/*
 * Builds the search dialog and keeps its query, grid and session in step. PrepareSearch chooses
 * the search field and shows the panel for its kind; OpenSearchQuery or SearchBBtnClick then has
 * the session build statement_, which OpenAndDecorate opens in query_ and shows in the grid. The
 * grid reads straight from query_, so ShowRow and CurrentRowChanged move the query's cursor
 * together with the current cell, and filling_ silences that link while columns are rebuilt. The
 * last statement_ is kept for the export. The dialog ends through done(), with the choice left in
 * Session.
 */
#include "common/search/ui/SearchFrm.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/PathOptions.h"
#include "common/forms/GridColumns.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Widgets hold Unicode while the session works in Big5. Text read from an edit box comes through
// here, and QtFromBig5 is the way back.
std::string B5(const QString& text) { return Utf8ToBig5(text.toStdString()); }
// A caption of the form, in the user's wording.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The settings' colour behind a panel (a negative colour leaves it as is).
void PaintPanel(QWidget* panel, int colour) {
  if (colour < 0) return;
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, ReportQColor(colour));
  panel->setPalette(palette);
  // Qt does not fill a child widget's background by itself, so without this the new palette colour
  // would not show.
  panel->setAutoFillBackground(true);
}

QComboBox* OperatorBox(QWidget* parent, const char* name) {
  auto* box = Named(new QComboBox(parent), name);
  // The order of the items is a contract: ReadInput passes the bare index on as Op1 or Op2, so
  // "大於" must stay at index 2.
  for (const char* op : {"等於", "不等於", "大於", "大於等於", "小於", "小於等於"}) box->addItem(Caption(op));
  // Qt selects the first item added to an empty box. Without this reset, "等於" would be preset
  // instead of no operator.
  box->setCurrentIndex(-1);
  return box;
}

QComboBox* JoinBox(QWidget* parent, const char* name) {
  auto* box = Named(new QComboBox(parent), name);
  // The blank first item puts "且" at index 1 and "或" at index 2, the numbers SearchInput uses for
  // its joins.
  box->addItems({QString(), Caption("且"), Caption("或")});
  return box;
}

}  // namespace

TSearchFrm::TSearchFrm(QWidget* owner) : QDialog(owner), query_(std::make_unique<Query>()) {
  setObjectName("SearchFrm");
  setWindowTitle(Caption("資料庫搜尋"));
  resize(750, 570);
  QFont font("Fixedsys");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(16);
  setFont(font);
  BuildControls();
  PrepareForm(this);
  // The search panels stand on the program's background, the list on the
  // colour of the grid titles.
  PaintPanel(MainPanel, Global.SysBackColor);
  PaintPanel(ListPanel, Global.SysGridTitleColor);
  // This also empties KeyValue, so a caller who wants a start value has to put it into Session
  // after the constructor has run.
  ClearSearchChoice(Session);
}

TSearchFrm::~TSearchFrm() { query_->Close(); }

void TSearchFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  MainPanel = Named(new QFrame(this), "MainPanel");
  layout->addWidget(MainPanel);
  auto* panels = new QVBoxLayout(MainPanel);

  // The three search panels share one place; the search field's kind shows one.
  StrPanel = Named(new QFrame(MainPanel), "StrPanel");
  {
    auto* grid = new QGridLayout(StrPanel);
    SearchStrLabel = Named(new QLabel(StrPanel), "SearchStrLabel");
    Str1Edit = Named(new QLineEdit(StrPanel), "Str1Edit");
    StrAndCBox = JoinBox(StrPanel, "StrAndCBox");
    Str2Edit = Named(new QLineEdit(StrPanel), "Str2Edit");
    // Radio buttons with the same parent exclude one another in Qt, so these three form one group
    // without a QButtonGroup, and exactly one is checked from the start.
    PerfixRBtn = Named(new QRadioButton(Caption("前導字串相符"), StrPanel), "PerfixRBtn");
    PartRBtn = Named(new QRadioButton(Caption("部份字串相符"), StrPanel), "PartRBtn");
    FullRBtn = Named(new QRadioButton(Caption("字串完全相符"), StrPanel), "FullRBtn");
    PartRBtn->setChecked(true);
    CaseCBox = Named(new QCheckBox(Caption("分辨大小寫"), StrPanel), "CaseCBox");
    StrAllSBtn = Named(new QToolButton(StrPanel), "StrAllSBtn");
    StrAllSBtn->setText(Caption("全選"));
    grid->addWidget(SearchStrLabel, 0, 0, 1, 4);
    grid->addWidget(new QLabel(Caption("搜尋字串規則"), StrPanel), 1, 0);
    grid->addWidget(Str1Edit, 1, 1);
    grid->addWidget(StrAndCBox, 1, 2);
    grid->addWidget(Str2Edit, 1, 3);
    grid->addWidget(StrAllSBtn, 1, 4);
    grid->addWidget(new QLabel(Caption("搜尋字串方式"), StrPanel), 2, 0);
    grid->addWidget(PerfixRBtn, 2, 1);
    grid->addWidget(PartRBtn, 2, 2);
    grid->addWidget(FullRBtn, 2, 3);
    grid->addWidget(CaseCBox, 2, 4);
  }
  ValuePanel = Named(new QFrame(MainPanel), "ValuePanel");
  {
    auto* grid = new QGridLayout(ValuePanel);
    SearchValueLabel = Named(new QLabel(ValuePanel), "SearchValueLabel");
    TitleLabel = Named(new QLabel(ValuePanel), "TitleLabel");
    ValueOP1CBox = OperatorBox(ValuePanel, "ValueOP1CBox");
    Value1Edit = Named(new QLineEdit(ValuePanel), "Value1Edit");
    ValueAndCBox = JoinBox(ValuePanel, "ValueAndCBox");
    ValueOP2CBox = OperatorBox(ValuePanel, "ValueOP2CBox");
    Value2Edit = Named(new QLineEdit(ValuePanel), "Value2Edit");
    ValueAllSBtn = Named(new QToolButton(ValuePanel), "ValueAllSBtn");
    ValueAllSBtn->setText(Caption("全選"));
    grid->addWidget(SearchValueLabel, 0, 0, 1, 7);
    grid->addWidget(TitleLabel, 1, 0);
    grid->addWidget(ValueOP1CBox, 1, 1);
    grid->addWidget(Value1Edit, 1, 2);
    grid->addWidget(ValueAndCBox, 1, 3);
    grid->addWidget(ValueOP2CBox, 1, 4);
    grid->addWidget(Value2Edit, 1, 5);
    grid->addWidget(ValueAllSBtn, 1, 6);
  }
  BoolPanel = Named(new QFrame(MainPanel), "BoolPanel");
  {
    auto* grid = new QGridLayout(BoolPanel);
    SearchBoolLabel = Named(new QLabel(BoolPanel), "SearchBoolLabel");
    BooleanRGroup = Named(new QGroupBox(BoolPanel), "BooleanRGroup");
    auto* items = new QHBoxLayout(BooleanRGroup);
    // Their own parent keeps this pair apart from the text rules. Neither is checked at first,
    // which ReadInput reports as -1.
    BoolTrueRBtn = Named(new QRadioButton("Ture", BooleanRGroup), "BoolTrueRBtn");
    BoolFalseRBtn = Named(new QRadioButton("False", BooleanRGroup), "BoolFalseRBtn");
    items->addWidget(BoolTrueRBtn);
    items->addWidget(BoolFalseRBtn);
    BoolAllSBtn = Named(new QToolButton(BoolPanel), "BoolAllSBtn");
    BoolAllSBtn->setText(Caption("全選"));
    grid->addWidget(SearchBoolLabel, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Caption("搜尋條件規則"), BoolPanel), 1, 0);
    grid->addWidget(BooleanRGroup, 1, 1);
    grid->addWidget(BoolAllSBtn, 1, 2);
  }
  // All three start hidden, and only ShowPanelOfKind shows one, once PrepareSearch has found the
  // field's kind.
  for (QFrame* panel : {StrPanel, ValuePanel, BoolPanel}) {
    panels->addWidget(panel);
    panel->hide();
  }

  ListPanel = Named(new QFrame(this), "ListPanel");
  layout->addWidget(ListPanel, 1);
  auto* list = new QVBoxLayout(ListPanel);
  SearchMKGrid = Named(new TMKGrid(ListPanel), "SearchMKGrid");
  SearchMKGrid->setToolTip(Caption("按欄位的抬頭可以改變搜查的欄位"));
  SearchMKGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SearchMKGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->addWidget(SearchMKGrid, 1);

  auto* commands = new QHBoxLayout;
  list->addLayout(commands);
  CountPanel = Named(new QLabel(ListPanel), "CountPanel");
  DBNavigator = Named(new QFrame(ListPanel), "DBNavigator");
  auto* navigator = new QHBoxLayout(DBNavigator);
  const struct {
    const char* Name;
    const char* Text;
    const char* Hint;
    int Step;
  } moves[] = {{"NavFirst", "|<", "第一筆", -2},
               {"NavPrior", "<", "上一筆", -1},
               {"NavNext", ">", "下一筆", 1},
               {"NavLast", ">|", "最後一筆", 2}};
  for (const auto& move : moves) {
    auto* button = Named(new QToolButton(DBNavigator), move.Name);
    button->setText(move.Text);
    button->setToolTip(Caption(move.Hint));
    navigator->addWidget(button);
    // The lambda keeps its own copy of the step, because the table of moves is gone by the time a
    // button is clicked.
    const int step = move.Step;
    connect(button, &QToolButton::clicked, this, [this, step] {
      if (!query_->Active() || query_->IsEmpty()) return;
      const int count = query_->RecordCount();
      // ShowRow counts rows from 0, RecNo from 1. At RecNo 5 of 10, "next" gives 5 - 1 + 1 = 5,
      // the sixth row; at RecNo 10 the clamp holds it at 9, the last row. The current column is
      // kept.
      ShowRow(step == -2  ? 0
              : step == 2 ? count - 1
                          : std::clamp(query_->RecNo() - 1 + step, 0, count - 1),
              SearchMKGrid->SelectedIndex());
    });
  }
  SearchBBtn = Named(new QPushButton(Caption("搜 尋(&L)"), ListPanel), "SearchBBtn");
  OKBBtn = Named(new QPushButton(Caption("選 取(&O)"), ListPanel), "OKBBtn");
  ExportBtn = Named(new QPushButton(Caption("匯 出(&E)"), ListPanel), "ExportBtn");
  AddBBtn = Named(new QPushButton(Caption("新 增(&A)"), ListPanel), "AddBBtn");
  UpdateBBtn = Named(new QPushButton(Caption("修 改(&U)"), ListPanel), "UpdateBBtn");
  ExitBBtn = Named(new QPushButton(Caption("離 開(&X)"), ListPanel), "ExitBBtn");
  AddBBtn->hide();
  UpdateBBtn->hide();
  commands->addWidget(CountPanel);
  commands->addWidget(DBNavigator);
  commands->addStretch();
  for (QPushButton* button : {SearchBBtn, OKBBtn, ExportBtn, AddBBtn, UpdateBBtn, ExitBBtn}) {
    // Push buttons in a QDialog are auto-default, so Enter in an edit box would otherwise click
    // one of them.
    button->setAutoDefault(false);
    commands->addWidget(button);
  }

  connect(SearchBBtn, &QPushButton::clicked, this, &TSearchFrm::SearchBBtnClick);
  connect(OKBBtn, &QPushButton::clicked, this, &TSearchFrm::OKBBtnClick);
  connect(ExitBBtn, &QPushButton::clicked, this, &TSearchFrm::ExitBBtnClick);
  connect(AddBBtn, &QPushButton::clicked, this, [this] { UpdateBBtnClick(true); });
  connect(UpdateBBtn, &QPushButton::clicked, this, [this] { UpdateBBtnClick(false); });
  connect(ExportBtn, &QPushButton::clicked, this, &TSearchFrm::ExportBtnClick);
  connect(StrAllSBtn, &QToolButton::clicked, this, &TSearchFrm::StrAllSBtnClick);
  connect(ValueAllSBtn, &QToolButton::clicked, this, &TSearchFrm::ValueAllSBtnClick);
  connect(BoolAllSBtn, &QToolButton::clicked, this, &TSearchFrm::BoolAllSBtnClick);
  // The signal comes on Enter and on loss of focus, but not from setText, so values written by the
  // code do not pass through the format check again.
  for (QLineEdit* edit : {Str1Edit, Str2Edit, Value1Edit, Value2Edit})
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { SearchEditExit(edit); });
  connect(SearchMKGrid, &QAbstractItemView::doubleClicked, this, [this] { OKBBtnClick(); });
  connect(SearchMKGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TSearchFrm::SearchDBGridTitleClick);
  // The connection belongs to the selection model the grid has at this moment. If the view were
  // given another model later, Qt would create a new selection model and row changes would no
  // longer arrive here.
  connect(SearchMKGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { CurrentRowChanged(current.row(), current.column()); });
}

void TSearchFrm::PrepareSearch(const std::string& caption, const std::string& fieldName, int fieldType) {
  // A copy, because the session may replace the caption with the one it finds for the field. The
  // labels must show the text that comes back, not the one passed in.
  std::string text = caption;
  if (!Session.PrepareSearch(text, fieldName, fieldType)) {
    // A table that cannot be opened still names the field it was asked
    // for; with no field kind known no search panel is offered.
    if (text.empty()) text = fieldName;
    SetSearchLabels(text);
    for (QWidget* panel : {static_cast<QWidget*>(StrPanel), static_cast<QWidget*>(ValuePanel),
                           static_cast<QWidget*>(BoolPanel)})
      panel->setVisible(false);
    return;
  }
  SetSearchLabels(text);
  // The box lies inside StrPanel, so it appears only when that panel is shown as well. Memo fields
  // are the one kind without it.
  CaseCBox->setVisible(Session.KeyFieldType != sftMemo);
  ShowPanelOfKind();
}

void TSearchFrm::SetSearchLabels(const std::string& text) {
  SearchStrLabel->setText(QtFromBig5(Session.StringLabel(text)));
  const QString label = QtFromBig5(Session.FieldLabel(text));
  SearchBoolLabel->setText(label);
  SearchValueLabel->setText(label);
  setWindowTitle(label);
}

void TSearchFrm::ShowPanelOfKind() {
  const SearchKind kind = SearchKindOf(Session.KeyFieldType);
  StrPanel->setVisible(kind == SearchKind::Text);
  ValuePanel->setVisible(kind == SearchKind::Number || kind == SearchKind::Date);
  BoolPanel->setVisible(kind == SearchKind::Boolean);
  switch (kind) {
    case SearchKind::Text:
      StrAndCBox->setCurrentIndex(0);
      Str1Edit->setFocus();
      break;
    case SearchKind::Number:
    case SearchKind::Date:
      TitleLabel->setText(Caption(kind == SearchKind::Number ? "搜尋數值規則" : "搜尋日期規則"));
      // Operators and join chosen for the previous field are dropped, while texts already typed
      // stay in their boxes. Numbers and dates share this panel and differ only in the title.
      for (QComboBox* box : {ValueOP1CBox, ValueAndCBox, ValueOP2CBox}) box->setCurrentIndex(-1);
      ValueOP1CBox->setFocus();
      break;
    case SearchKind::Boolean: BooleanRGroup->setFocus(); break;
    case SearchKind::None: break;
  }
}

// Puts the session's key into the first text box and searches at once, as if the button had been
// pressed. The search field must therefore be prepared before this call; without a key nothing
// happens.
void TSearchFrm::SetStartValue() {
  if (Session.KeyValue.empty()) return;
  Str1Edit->setText(QtFromBig5(Session.KeyValue));
  SearchBBtnClick();
}

// Lists all rows and places the cursor on the caller's key. The English tariff flag is refreshed
// first because DecorateColumns reads it when titling the columns. When no statement can be built,
// the rows opened before stay, and the steps below work on them.
void TSearchFrm::OpenSearchQuery() {
  Session.UpdateEnglishTariff();
  if (Session.BuildBaseQuery(statement_)) OpenAndDecorate(statement_);
  // This has to follow OpenAndDecorate, which ends on the first row. Locate moves only the query,
  // so ShowRow then brings the grid along: a match at RecNo 12 becomes row 11.
  PositionOnKeyValue(Session, *query_);
  if (query_->Active() && !query_->IsEmpty()) ShowRow(query_->RecNo() - 1, 0);
  ArrangeStyleColumns();
}

// Reads the boxes of all three panels, shown or not; which of them count is settled in the session
// by the kind of the search field.
SearchInput TSearchFrm::ReadInput() const {
  SearchInput input;
  input.Text1 = B5(Str1Edit->text());
  input.Text2 = B5(Str2Edit->text());
  input.Match = PerfixRBtn->isChecked() ? SearchInput::TextMatch::Prefix
                : FullRBtn->isChecked() ? SearchInput::TextMatch::Full
                                        : SearchInput::TextMatch::Part;
  input.CaseSensitive = CaseCBox->isChecked();
  // The index is 0 on the blank item but -1 after StrAllSBtnClick has cleared the box, and either
  // value can be passed on.
  input.TextJoin = StrAndCBox->currentIndex();
  input.Value1 = B5(Value1Edit->text());
  input.Value2 = B5(Value2Edit->text());
  input.Op1 = ValueOP1CBox->currentIndex();
  input.Op2 = ValueOP2CBox->currentIndex();
  input.ValueJoin = ValueAndCBox->currentIndex();
  input.BoolItem = BoolTrueRBtn->isChecked() ? 0 : BoolFalseRBtn->isChecked() ? 1 : -1;
  return input;
}

// BuildSearch moves a lone second value and its operator into the first place, and the boxes have
// to show what was searched. With only "100" and "大於" in the second place, they come back as
// Value1 "100" and Op1 2. Text and boolean fields are left as typed.
void TSearchFrm::WriteBackValues(const SearchInput& input) {
  const SearchKind kind = SearchKindOf(Session.KeyFieldType);
  if (kind != SearchKind::Number && kind != SearchKind::Date) return;
  Value1Edit->setText(QtFromBig5(input.Value1));
  Value2Edit->setText(QtFromBig5(input.Value2));
  ValueOP1CBox->setCurrentIndex(input.Op1);
  ValueOP2CBox->setCurrentIndex(input.Op2);
}

void TSearchFrm::SearchBBtnClick() {
  SearchInput input = ReadInput();
  const SearchOutcome outcome = Session.BuildSearch(input, statement_);
  WriteBackValues(input);
  // A failed build leaves the rows on screen as they are. Input that only led to the listing of
  // all rows is opened like any other search.
  if (outcome != SearchOutcome::Failed) OpenAndDecorate(statement_);
  ArrangeStyleColumns();
}

// Opens the statement and rebuilds the grid around it. The order matters: FillGrid attaches the
// query, DecorateColumns then works on the columns that gives, and ShowRow comes after
// RefillFirmCodeList, which walks through all rows. Qt stacks override cursors, so a return added
// in between would leave the wait cursor on.
void TSearchFrm::OpenAndDecorate(const SearchStatement& statement) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Open has already shown its message. Closing the query makes the steps below clear the grid and
  // set the count to 0 instead of keeping old rows.
  if (!Session.Open(*query_, statement)) query_->Close();
  FillGrid();
  DecorateColumns();
  UpdateCounter(true);
  if (query_->Active()) {
    RefillFirmCodeList(Session, *query_);
    if (!query_->IsEmpty()) {
      ShowRow(0, 0);
    }
  }
  QApplication::restoreOverrideCursor();
}

// Moves the query and the grid to a row counted from 0. A row out of range leaves the query's
// cursor where it is, and a column of -1, as when nothing is selected, becomes 0.
void TSearchFrm::ShowRow(int row, int column) {
  if (query_->Active() && row >= 0 && row < query_->RecordCount()) query_->SetRecNo(row + 1);
  SearchMKGrid->DataChanged();
  SearchMKGrid->SetSelectedIndex(std::max(column, 0));
  // The grid may have been on that cell already: the counter and the memo
  // button follow the row all the same.
  const QModelIndex current = SearchMKGrid->currentIndex();
  CurrentRowChanged(current.row(), current.column());
}

// Qt deletes the old widget itself when a cell is given another one or none, so only the pointer
// is dropped here. The call must come before the columns or rows change, since the remembered
// position refers to the present layout.
void TSearchFrm::RemoveMemoButton() {
  if (!memoButton_) return;
  SearchMKGrid->setIndexWidget(SearchMKGrid->model()->index(memoRow_, memoColumn_), nullptr);
  memoButton_ = nullptr;
}

void TSearchFrm::FillGrid() {
  // The grid shows the query itself: one column per field, read as it paints.
  filling_ = true;
  RemoveMemoButton();
  SearchMKGrid->SetColumns({});
  // A closed query is not handed over; the grid is detached from its data set instead.
  SearchMKGrid->SetDataSet(query_->Active() ? query_.get() : nullptr);
  if (query_->Active()) query_->First();
  filling_ = false;
}

// Works in two passes: the widths fitted to the contents are collected and adjusted to the visible
// width, then written back with titles and alignment. Both passes pair the lists by index, so
// FitGridColumnWidths must keep the number and order of the columns.
void TSearchFrm::DecorateColumns() {
  const SearchTableFields& fields = Session.Fields;
  SearchMKGrid->resizeColumnsToContents();
  GridColumns columns;
  std::vector<TMKGridColumn> shown = SearchMKGrid->Columns();
  for (std::size_t c = 0; c < shown.size(); ++c) {
    GridColumn column;
    column.FieldName = shown[c].FieldName;
    column.Width = SearchMKGrid->columnWidth(static_cast<int>(c));
    columns.push_back(column);
  }
  FitGridColumnWidths(SearchMKGrid->viewport()->width(), columns);
  const bool englishJoin = Session.IsEnglishTariff && Global.CCENameAndCCCName;
  for (std::size_t c = 0; c < shown.size(); ++c) {
    const std::string& name = shown[c].FieldName;
    shown[c].Width = columns[c].Width;
    shown[c].Title = SearchColumnTitle(fields, name, name);
    // With the joined English tariff listing, CName gets this fixed title in place of the one just
    // looked up.
    if (englishJoin && SameName(name, "CName")) shown[c].Title = LocalizeWording("中文貨品名稱"_b5);
    // The column is made invisible but stays in the list, so the indexes of the columns after it
    // do not shift.
    shown[c].Visible = !(fields.HideVanId && SameName(name, "VANID"));
    shown[c].ReadOnly = true;
    shown[c].Alignment = Qt::AlignLeft;
  }
  // Replacing the columns can change the current cell. With the flag set, CurrentRowChanged
  // ignores that and the query's cursor stays put.
  filling_ = true;
  SearchMKGrid->SetColumns(std::move(shown));
  filling_ = false;
}

// In "SelStyle" mode hides the size columns and gives CName the width Code leaves over: a visible
// width of 700 with Code at 100 makes 700 - 100 - 35 = 565. It has to run again after each
// opening, because DecorateColumns sets the widths anew, and after each resize.
void TSearchFrm::ArrangeStyleColumns() {
  if (Session.SearchMode != "SelStyle") return;
  int code = -1, name = -1;
  const std::vector<TMKGridColumn>& shown = SearchMKGrid->Columns();
  for (std::size_t c = 0; c < shown.size(); ++c) {
    const std::string& field = shown[c].FieldName;
    for (const char* hidden : {"Style", "StyleGT", "Length", "Width", "Height"})
      if (SameName(field, hidden)) SearchMKGrid->setColumnHidden(static_cast<int>(c), true);
    if (SameName(field, "Code")) code = static_cast<int>(c);
    if (SameName(field, "CName")) name = static_cast<int>(c);
  }
  if (code >= 0 && name >= 0)
    SearchMKGrid->setColumnWidth(name,
                                 SearchMKGrid->viewport()->width() - SearchMKGrid->columnWidth(code) - 35);
}

// Runs for the grid's own current-cell signal and directly from ShowRow. It moves the query's
// cursor to the grid's row, which is what lets the choose, edit and memo handlers read the current
// record from the query.
void TSearchFrm::CurrentRowChanged(int row, int column) {
  if (filling_ || !query_->Active()) return;
  if (row >= 0 && row < query_->RecordCount()) query_->SetRecNo(row + 1);
  UpdateCounter(false);
  // The current cell of a memo column carries the button that shows the memo.
  RemoveMemoButton();
  const QModelIndex cell = SearchMKGrid->model()->index(row, column);
  if (!cell.isValid() || !cell.data().toString().startsWith(kMemoPlaceholder)) return;
  memoButton_ = Named(new QToolButton(SearchMKGrid), "MemoEditBtn");
  memoButton_->setText(QString(kMemoPlaceholder) + " ...");
  connect(memoButton_, &QToolButton::clicked, this, &TSearchFrm::SearchDBGridEditButtonClick);
  // The cell is remembered because the current cell has already moved on when RemoveMemoButton has
  // to find this one again.
  memoRow_ = row;
  memoColumn_ = column;
  SearchMKGrid->setIndexWidget(cell, memoButton_);
}

// After an opening the total is shown, such as "共 12 筆". If there are rows, ShowRow follows at
// once and, in database mode 2, turns it into "1/12"; in other modes the total stays.
void TSearchFrm::UpdateCounter(bool opened) {
  const int count = query_->Active() ? query_->RecordCount() : 0;
  if (opened) {
    CountPanel->setText(QtFromBig5(SearchCounterText(0, count)));
  } else if (Global.DatabaseMode == 2) {
    // The local mode shows the place in the rows; the shared mode keeps the count.
    CountPanel->setText(QtFromBig5(SearchCounterText(query_->Active() ? query_->RecNo() : 0, count)));
  }
}

// Also runs on a double click in the grid. The session is filled before done(), since the caller
// reads the choice from there once the dialog has closed. On an empty result the key values stay
// empty.
void TSearchFrm::OKBBtnClick() {
  ChooseSearchRow(Session, *query_);
  done(1);
}

void TSearchFrm::ExitBBtnClick() {
  ClearSearchChoice(Session);
  done(2);
}

// Hands the current row, or a new one, to the editor of its table. The key is stored in the
// session before the editor runs, so it stays there even when the editor is left without saving.
void TSearchFrm::UpdateBBtnClick(bool add) {
  SearchEditRequest request = MakeSearchEditRequest(Session, *query_, add, B5(Str1Edit->text()));
  Session.KeyValue = request.KeyText;
  if (!RunSearchRowEditor(request)) return;
  // KeyText now holds the key chosen or saved. The second text is cleared so that it cannot narrow
  // or widen the search for that key.
  Str1Edit->setText(QtFromBig5(request.KeyText));
  Str2Edit->clear();
  SearchBBtnClick();
  if (request.Editor != SearchRowEditor::CodeDatabase || !query_->Active() || query_->FieldCount() == 0)
    return;
  try {
    // The search can bring more rows than the one saved: with partial matching, A1 also finds A10
    // and BA1. Locate picks the row whose first column is the key itself.
    if (query_->Locate(query_->Fields(0).FieldName(), {Variant(request.KeyText)}))
      ShowRow(query_->RecNo() - 1, 0);
  } catch (const std::exception&) {
    // The grid stays on its row.
  }
}

// Lists all rows and then resets the rules, but keeps the typed texts. Matching is set to the
// leading string here, while a new dialog starts with partial matching.
void TSearchFrm::StrAllSBtnClick() {
  OpenSearchQuery();
  StrAndCBox->setCurrentIndex(-1);
  PerfixRBtn->setChecked(true);
  CaseCBox->setChecked(false);
}

void TSearchFrm::ValueAllSBtnClick() {
  OpenSearchQuery();
  for (QComboBox* box : {ValueOP1CBox, ValueAndCBox, ValueOP2CBox}) box->setCurrentIndex(-1);
}

void TSearchFrm::BoolAllSBtnClick() { OpenSearchQuery(); }

void TSearchFrm::SearchEditExit(QLineEdit* edit) {
  const std::string text = B5(edit->text());
  if (text.empty()) return;
  const int type = Session.KeyFieldType;
  const SearchKind kind = SearchKindOf(type);
  if (kind == SearchKind::Number) {
    double number = 0;
    std::int64_t whole = 0;
    // Only float and currency fields accept decimals; the other number kinds must read as a whole
    // number. The parsed value is dropped and the text stays in the box for correction.
    const bool ok =
        type == sftFloat || type == sftCurrency ? TryTextToFloat(text, number) : TryTextToInt(text, whole);
    if (!ok) ShowMessageBox("數值格式錯誤 !"_b5, mtWarning, mbOK);
  } else if (kind == SearchKind::Date) {
    TDateTime date = 0;
    // A date that reads is rewritten in the display format. One that does not is left without a
    // message here, as BuildSearch reports it when the search is run.
    if (ParseDateText(text, date, true)) edit->setText(QtFromBig5(DateToDisplayText(date)));
  }
}

// Makes the clicked column the search field and switches the panel to its kind. The rows on screen
// stay until the next search.
void TSearchFrm::SearchDBGridTitleClick(int column) {
  if (column < 0 || column >= static_cast<int>(SearchMKGrid->Columns().size())) return;
  const TMKGridColumn& title = SearchMKGrid->Columns()[static_cast<std::size_t>(column)];
  std::string caption, field;
  int type = 0;
  if (!Session.SearchFieldOfColumn(title.FieldName, title.Title, caption, field, type)) return;
  PrepareSearch(caption, field, type);
}

void TSearchFrm::SearchDBGridEditButtonClick() {
  const int column = SearchMKGrid->currentIndex().isValid() ? SearchMKGrid->currentIndex().column() : -1;
  if (column < 0 || column >= static_cast<int>(SearchMKGrid->Columns().size())) return;
  std::string text;
  // The text is read for the query's current record, which CurrentRowChanged has set to the row
  // carrying the button.
  if (FetchSearchMemo(Session, *query_, SearchMKGrid->Columns()[static_cast<std::size_t>(column)].FieldName,
                      text))
    ShowSearchMemo(text, width());
}

void TSearchFrm::ExportBtnClick() {
  SaveDialogRequest request;
  request.Title = "匯出"_b5;
  request.Filter = "CSV 檔案 [*.CSV]|*.CSV"_b5;
  request.InitialFolder = UserFilesFolder();
  const std::string path = ShowSaveDialog(request);
  if (!path.empty()) ExportToFile(path);
}

bool TSearchFrm::ExportToFile(const std::string& fileName) {
  auto titleOf = [this](const std::string& fieldName) {
    // The export reads every column of the table, so it can meet fields the grid does not show.
    // For these the empty answer makes the CSV title the field name.
    for (const TMKGridColumn& column : SearchMKGrid->Columns())
      if (Big5UpperCase(column.FieldName) == Big5UpperCase(fieldName)) return column.Title;
    return std::string();
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string error;
  // Uses the last statement built, so text typed since then without a search has no effect on the
  // file.
  const bool ok = ExportSearchCsv(Session, statement_, titleOf, fileName, error);
  QApplication::restoreOverrideCursor();
  if (!ok) ShowMessageBox("匯出 "_b5 + fileName + " 時發生錯誤 !\r\n"_b5 + error, mtError, mbOK);
  return ok;
}

void TSearchFrm::showEvent(QShowEvent* event) {
  // Decided on showing and not in BuildControls, because the caller sets ShowEditButtons only
  // after the constructor has run. With other values both buttons stay hidden.
  if (Session.ShowEditButtons == 1) {
    AddBBtn->setVisible(Global.CanDBase);
    UpdateBBtn->setVisible(Global.CanDBase);
  }
  ExportBtn->setEnabled(Global.Supervisor);
  QDialog::showEvent(event);
}

void TSearchFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ArrangeStyleColumns();
}

void TSearchFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1166);
    return;
  }
  // QDialog's own Escape handling would reject with result 0 and leave the session as it is. Going
  // through ExitBBtnClick empties the choice and ends with 2, like the exit button.
  if (event->key() == Qt::Key_Escape) {
    ExitBBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
