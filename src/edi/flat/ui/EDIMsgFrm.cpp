/*
 * Lists the declarations that match a set of filters and hands the chosen ones to a conversion
 * run. Filter changes lead to OpenDeclarationQuery, which reads the listing anew and fills rows_,
 * rowBoxes_ and rowValues_ beside the grid, so that one row index serves them all.
 * ConvertSelectedFiles copies the selection into a request for run_, whose memo appears in a
 * result panel while the main panel is disabled. loading_ holds back queries while the choice
 * lists are filled. The message, customer and operator choices are kept in Global and outlast the
 * dialog; done() saves the columns.
 */
#include "edi/flat/ui/EDIMsgFrm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/Customers.h"
#include "common/registry/RowTools.h"
#include "common/text/TextCleanup.h"
#include "common/text/Wording.h"
#include "edi/etrade/ui/SearchCustomerFrm.h"
#include "edi/flat/DeclarationListing.h"
#include "edi/flat/ui/EDIAppFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/colors/ui/ColorSamples.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// The listing's designed columns, in order; the registry's optional ones
// only where it has them.
FileMgrGridColumns ListingColumns() {
  static const char* const kNames[] = {"Customer",    "CreateDate", "FileName", "IEType",       "AppType",
                                       "AppNo",       "AppDate",    "OPName",   "FilePath",     "Note",
                                       "Times",       "BrokerBox",  "AppWay",   "OrderNo",      "SeaAir",
                                       "OKDate",      "IEDate",     "BrokerID", "VCode",        "Flights",
                                       "Description", "Stock",      "TotalQTY", "TotalQTYUnit", "InvoiceNo",
                                       "Consignee",   "Country",    "Shipper",  "CustomNo"};
  FileMgrGridColumns designed = DefaultFileMgrColumns();
  FileMgrGridColumns columns;
  for (const char* name : kNames) {
    const auto found =
        std::find_if(designed.begin(), designed.end(),
                     [name](const FileMgrGridColumn& column) { return column.FieldName == name; });
    // A name without a default column still gets one, titled by its field name. Whether it is
    // shown is settled later: OpenDeclarationQuery skips columns that are switched off or that the
    // query does not have.
    FileMgrGridColumn column;
    if (found != designed.end()) column = *found;
    column.FieldName = name;
    if (column.Title.empty()) column.Title = name;
    columns.push_back(column);
  }
  ApplyFileMgrColumnSwitches(columns, true);
  ApplyFileMgrColumnTitles(columns, Global.IEType);
  // Only the numbers that query the clearance status keep their ellipsis.
  for (FileMgrGridColumn& column : columns)
    column.EllipsisButton =
        column.EllipsisButton &&
        (column.FieldName == "AppNo" || column.FieldName == "Registration" || column.FieldName == "SONo");
  return columns;
}

// LoadGridColumns gets both layout names and returns the path that done() later saves the columns
// to.
constexpr const char* kListingLayout = "FileMgr1.FLE";
constexpr const char* kListingUserLayout = "FileMgrA.FLE";

std::string ComboText(const QComboBox* box) { return Big5FromQt(box->currentText()); }

}  // namespace

// Lets the work-file code have the message choice forgotten through a hook, without depending on
// this form.
void InstallEDIMessageForms() { InstallHook(&WorkFileHooks::ResetEDIMessageChoice, ForgetEDIMessageChoice); }

// Builds the widgets, connects them and only then loads the columns and choices. LoadChoices must
// come last: it runs the first query, which reads the filter edits, columns_ and hasOrderNo_.
TEDIMsgFrm::TEDIMsgFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("EDIMsgFrm");
  setWindowTitle(QtFromBig5(LocalizeWording("通關資料邏輯檢查及轉換  使用者："_b5) + Global.OPName));
  resize(1000, 600);
  auto* layout = new QVBoxLayout(this);
  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  auto* main = new QVBoxLayout(MainPanel);
  main->setContentsMargins(0, 0, 0, 0);
  auto* filters = new QGridLayout;
  // A maxLength of 0 leaves the edit at Qt's own limit.
  auto edit = [this](const char* name, int maxLength = 0) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
  };
  auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    return c;
  };
  MessageNoCBox = combo("MessageNoCBox");
  FromDateEdit = edit("FromDateEdit");
  ToDateEdit = edit("ToDateEdit");
  AppNoFromEdit = edit("AppNoFromEdit", 14);
  AppNoToEdit = edit("AppNoToEdit", 14);
  // A whole date or number stays readable however the panels share the line.
  for (QLineEdit* date : {FromDateEdit, ToDateEdit})
    date->setMinimumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 16);
  for (QLineEdit* number : {AppNoFromEdit, AppNoToEdit})
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QString(14, QLatin1Char('0'))) + 16);
  CustomerCBox = combo("CustomerCBox");
  OPNameCBox = combo("OPNameCBox");
  EDIPathCBox = combo("EDIPathCBox");
  EDIPathLabel = new QLabel(Caption(Global.EDIUseCompanyEDI ? "EDI 箱號：" : "EDI 系統資料夾："), this);
  EDIPathLabel->setObjectName("EDIPathLabel");
  EDICheckedCBox = new QCheckBox(Caption("轉換時作邏輯檢查"), this);
  EDICheckedCBox->setObjectName("EDICheckedCBox");
  MsgEditSBtn = new QToolButton(this);
  MsgEditSBtn->setObjectName("MsgEditSBtn");
  MsgEditSBtn->setText("...");
  filters->addWidget(new QLabel(Caption("訊息："), this), 0, 0);
  filters->addWidget(MessageNoCBox, 0, 1, 1, 3);
  filters->addWidget(MsgEditSBtn, 0, 4);
  filters->addWidget(EDIPathLabel, 0, 5);
  filters->addWidget(EDIPathCBox, 0, 6);
  // The dates, or the order numbers where the registry has them.
  OrderNoFromEdit = edit("OrderNoFromEdit");
  OrderNoToEdit = edit("OrderNoToEdit");
  // A panel of a range: its label, the two edits, the clear and switch buttons.
  struct RangeButtons {
    QPushButton *Clear, *Switch;
  };
  // The edits are created as children of the dialog, but adding them to the panel's layout moves
  // them into the panel, so hiding the panel hides them too. The panel goes out through the
  // reference, and the two buttons are returned for the caller to connect.
  const auto rangePanel = [this](QWidget*& panel, const char* name, const char* label, QLineEdit* from,
                                 QLineEdit* to, const char* clearName, const char* clearCaption,
                                 const char* switchName, const char* switchCaption) {
    panel = new QWidget(this);
    panel->setObjectName(name);
    auto* line = new QHBoxLayout(panel);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(Caption(label), panel));
    line->addWidget(from);
    line->addWidget(to);
    const RangeButtons buttons{CaptionButton(panel, clearName, clearCaption),
                               CaptionButton(panel, switchName, switchCaption)};
    line->addWidget(buttons.Clear);
    line->addWidget(buttons.Switch);
    return buttons;
  };
  const RangeButtons dateButtons = rangePanel(DatePanel, "DatePanel", "報關日期：", FromDateEdit, ToDateEdit,
                                              "ClearDateBtn", "清除報關日期", "Switch1SBtn", "使用帳單編號");
  QPushButton* clearDates = dateButtons.Clear;
  Switch1SBtn = dateButtons.Switch;
  const RangeButtons orderButtons =
      rangePanel(OrderNoPanel, "OrderNoPanel", "帳單編號：", OrderNoFromEdit, OrderNoToEdit,
                 "ClearOrderNoBtn", "清除帳單編號", "Switch2SBtn", "使用報關日期");
  QPushButton* clearOrders = orderButtons.Clear;
  Switch2SBtn = orderButtons.Switch;
  // Both panels are put into the same cells of the filter grid, so only one may show at a time;
  // UseOrderNumbers swaps them. The layout without the check box, further down, gives each its own
  // place.
  OrderNoPanel->hide();
  filters->addWidget(DatePanel, 1, 0, 1, 3);
  filters->addWidget(OrderNoPanel, 1, 0, 1, 3);
  AppNoPanel = new QWidget(this);
  AppNoPanel->setObjectName("AppNoPanel");
  auto* numbers = new QHBoxLayout(AppNoPanel);
  numbers->setContentsMargins(0, 0, 0, 0);
  numbers->addWidget(new QLabel(Caption("報單號碼："), AppNoPanel));
  numbers->addWidget(AppNoFromEdit);
  numbers->addWidget(AppNoToEdit);
  QPushButton* clearNumbers = CaptionButton(AppNoPanel, "ClearAppNoBtn", "清除報單號碼");
  numbers->addWidget(clearNumbers);
  filters->addWidget(AppNoPanel, 1, 3, 1, 4);
  filters->addWidget(EDICheckedCBox, 1, 7);
  filters->addWidget(new QLabel(Caption("客戶："), this), 2, 0);
  filters->addWidget(CustomerCBox, 2, 1, 1, 2);
  SearchCustomerBtn = CaptionButton(this, "SearchCustomerBtn", "搜尋客戶名稱");
  filters->addWidget(SearchCustomerBtn, 2, 5);
  filters->addWidget(new QLabel(Caption("作業人員："), this), 2, 3);
  filters->addWidget(OPNameCBox, 2, 4);
  main->addLayout(filters);
  // Says why the message choice is empty or short of an imported message.
  MessageNoteLabel = new QLabel(this);
  MessageNoteLabel->setObjectName("MessageNoteLabel");
  MessageNoteLabel->setWordWrap(true);
  MessageNoteLabel->hide();
  main->addWidget(MessageNoteLabel);
  FileManagerDBGrid = new QTableWidget(this);
  FileManagerDBGrid->setObjectName("FileManagerDBGrid");
  FileManagerDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // In this mode a plain click adds a row to the selection or takes it out, so several files can
  // be chosen without holding a key.
  FileManagerDBGrid->setSelectionMode(QAbstractItemView::MultiSelection);
  FileManagerDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FileManagerDBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* hide = new QAction(Caption("隱藏欄位"), FileManagerDBGrid);
  hide->setObjectName("HideColumnMenu");
  hide->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
  // Ctrl+H works only while the grid or one of its children has the focus, because the action
  // needs a current column there.
  hide->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(hide, &QAction::triggered, this, [this] { HideCurrentColumn(); });
  auto* restore = new QAction(Caption("回復預設的顯示欄位及順序"), FileManagerDBGrid);
  restore->setObjectName("RestoreColumnsMenu");
  connect(restore, &QAction::triggered, this, [this] { RestoreDefaultColumns(); });
  FileManagerDBGrid->addActions({hide, restore});
  connect(FileManagerDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // The header counts only the columns in sight, so the section is looked up in shownColumns_
    // and not in columns_, which also holds the hidden ones.
    if (section >= 0 && section < static_cast<int>(shownColumns_.size()))
      SortByColumn(shownColumns_[static_cast<std::size_t>(section)], true);
  });
  main->addWidget(FileManagerDBGrid, 1);
  auto* buttons = new QHBoxLayout;
  SelectAllBtn = CaptionButton(this, "SelectAllBtn", "全選");
  ItemBtn = CaptionButton(this, "ItemBtn", "轉 報 單(&O)");
  StatBtn = CaptionButton(this, "StatBtn", "轉濃縮表(&T)");
  ViewBtn = CaptionButton(this, "ViewBtn", "閱 覽 (&V)");
  SendBtn = CaptionButton(this, "SendBtn", "傳 送 (&S)");
  CancelBBtn = CaptionButton(this, "CancelBBtn", "離 開(&X)");
  buttons->addWidget(SelectAllBtn);
  buttons->addStretch();
  for (QPushButton* b : {ItemBtn, StatBtn, ViewBtn, SendBtn, CancelBBtn}) buttons->addWidget(b);
  main->addLayout(buttons);
  layout->addWidget(MainPanel, 1);

  ResultPanel = new QWidget(this);
  ResultPanel->setObjectName("ResultPanel");
  auto* result = new QVBoxLayout(ResultPanel);
  result->addWidget(new QLabel(Caption("資料處理結果"), ResultPanel));
  ResultMemo = new QPlainTextEdit(ResultPanel);
  ResultMemo->setObjectName("ResultMemo");
  ResultMemo->setReadOnly(true);
  ResultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  result->addWidget(ResultMemo, 1);
  ResultExitSBtn = CaptionButton(ResultPanel, "ResultExitSBtn", "離  開");
  result->addWidget(ResultExitSBtn, 0, Qt::AlignRight);
  ResultPanel->hide();
  layout->addWidget(ResultPanel, 1);

  // The layout editor is for supervisors only.
  MsgEditSBtn->setEnabled(Global.Supervisor);
  MsgEditSBtn->setToolTip(QtFromBig5(LocalizeWording(
      Global.Supervisor ? "定義訊息轉換欄位"_b5 : "定義訊息轉換欄位 (具有最高管理員權限才可使用)"_b5)));
  EDICheckedCBox->setVisible(LogicCheckOffered());
  for (const std::string& entry : EDIFolderChoices()) EDIPathCBox->addItem(QtFromBig5(entry));
  EDIPathCBox->setCurrentIndex(EDIPathCBox->count() > 0 ? 0 : -1);
  // run_ calls this whenever its memo changes, so the result panel grows while the conversion is
  // still going on.
  run_.MemoChanged = [this] { ShowMemo(); };

  connect(SelectAllBtn, &QPushButton::clicked, this, [this] { SelectAllRows(); });
  connect(ItemBtn, &QPushButton::clicked, this, [this] { ItemBtnClick(); });
  connect(StatBtn, &QPushButton::clicked, this, [this] { StatBtnClick(); });
  connect(ViewBtn, &QPushButton::clicked, this, [this] { ViewBtnClick(); });
  connect(SendBtn, &QPushButton::clicked, this, [this] { SendBtnClick(); });
  // reject() ends in done(), so leaving with this button saves the columns as well.
  connect(CancelBBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(ResultExitSBtn, &QPushButton::clicked, this, [this] { ResultExitSBtnClick(); });
  connect(MsgEditSBtn, &QToolButton::clicked, this, [this] { MsgEditSBtnClick(); });
  for (QLineEdit* e :
       {FromDateEdit, ToDateEdit, AppNoFromEdit, AppNoToEdit, OrderNoFromEdit, OrderNoToEdit}) {
    // The two halves of the change test: eventFilter notes the text when an edit is entered, and
    // FilterEditLeft runs a query only if the text differs when it is left.
    e->installEventFilter(this);
    const bool date = e == FromDateEdit || e == ToDateEdit;
    connect(e, &QLineEdit::editingFinished, this, [this, e, date] { FilterEditLeft(e, date); });
  }
  connect(MessageNoCBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Filling the box also changes its index. With loading_ set that neither overwrites the
    // remembered choice nor runs a query; the two handlers below follow the same rule.
    if (loading_) return;
    Global.EDIMsgIndex = index;
    OpenDeclarationQuery();
  });
  connect(CustomerCBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (loading_) return;
    // Entry 0, or no entry at all, means every customer and is remembered as an empty code.
    Global.EDIMsgCustomer =
        index <= 0 ? std::string() : CustomerCodeOfEntry(ComboText(CustomerCBox), Global.CustomerCodeWidth);
    OpenDeclarationQuery();
  });
  connect(OPNameCBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (loading_) return;
    Global.EDIMsgOperator = index <= 0 ? std::string() : Trim(ComboText(OPNameCBox).substr(0, 8));
    // The customers on offer depend on the operator, so their list is filled before the query
    // reads the customer box.
    FillCustomerChoices();
    OpenDeclarationQuery();
  });
  // Making a row current is enough for this, chosen or not: the broker box follows the row, and
  // the ellipsis buttons move to it.
  connect(FileManagerDBGrid, &QTableWidget::currentCellChanged, this, [this] {
    FollowBrokerBox();
    ShowEllipsisButtons();
  });
  connect(clearDates, &QPushButton::clicked, this, [this] {
    // clear() raises no editingFinished, so the query has to be run by hand once both edits are
    // empty. The same holds for the other two clear buttons.
    FromDateEdit->clear();
    ToDateEdit->clear();
    OpenDeclarationQuery();
  });
  connect(clearOrders, &QPushButton::clicked, this, [this] {
    OrderNoFromEdit->clear();
    OrderNoToEdit->clear();
    OpenDeclarationQuery();
  });
  connect(clearNumbers, &QPushButton::clicked, this, [this] {
    AppNoFromEdit->clear();
    AppNoToEdit->clear();
    OpenDeclarationQuery();
  });
  connect(Switch1SBtn, &QPushButton::clicked, this, [this] { UseOrderNumbers(true); });
  connect(Switch2SBtn, &QPushButton::clicked, this, [this] { UseOrderNumbers(false); });
  connect(SearchCustomerBtn, &QPushButton::clicked, this, [this] { SearchCustomerClick(); });
  hasOrderNo_ = Global.FileMgrHas.OrderNo;
  Switch1SBtn->setVisible(hasOrderNo_);
  // Without the check box the declaration numbers move up beside the
  // message, and the order numbers take their place beside the dates: both
  // ranges stay in sight and filter together, so nothing switches between them.
  if (!EDICheckedCBox->isVisibleTo(this)) {
    filters->removeWidget(AppNoPanel);
    filters->addWidget(AppNoPanel, 0, 7);
    if (hasOrderNo_) {
      filters->removeWidget(OrderNoPanel);
      filters->addWidget(OrderNoPanel, 1, 3, 1, 5);
      Switch1SBtn->hide();
      Switch2SBtn->hide();
      OrderNoPanel->show();
    }
  }
  columns_ = ListingColumns();
  userLayoutPath_ = LoadGridColumns(columns_, Global.IEType, kListingLayout, kListingUserLayout);
  LoadChoices();
}

// Must be called with loading_ set. clear() moves the box to index -1, and the handler would
// otherwise store that in Global.EDIMsgIndex before it is read below, and run a query as well.
void TEDIMsgFrm::FillMessageChoice() {
  const std::string mode = Global.IEType == "I" ? "I" : "E";
  messages_ = FillMessageList(mode);
  MessageNoCBox->clear();
  for (const std::string& entry : messages_) MessageNoCBox->addItem(QtFromBig5(entry));
  // The remembered index counts only if the list still reaches that far: 7 in a list of five
  // entries becomes 0. IndexOfEDIMessage then gets it as the starting choice and has the last
  // word, together with the type of the data.
  int index = Global.EDIMsgIndex >= 0 && Global.EDIMsgIndex < static_cast<int>(messages_.size())
                  ? Global.EDIMsgIndex
                  : 0;
  index = IndexOfEDIMessage(Global.DataIEType, messages_, index);
  MessageNoCBox->setCurrentIndex(messages_.empty() ? -1 : index);
  const std::string note = MessageListNote(mode, messages_.empty());
  MessageNoteLabel->setText(QtFromBig5(note));
  MessageNoteLabel->setVisible(!note.empty());
}

// Fills the lists with the handlers muted and then runs one query for all of them. The operators
// come before the customers, because FillCustomerChoices reads the operator box.
void TEDIMsgFrm::LoadChoices() {
  loading_ = true;
  FillMessageChoice();
  const OperatorChoice operators = FillOperatorComboBox(Global.EDIMsgOperator);
  for (const std::string& item : operators.Items) OPNameCBox->addItem(QtFromBig5(item));
  OPNameCBox->setCurrentIndex(operators.ItemIndex);
  OPNameCBox->setVisible(operators.Visible);
  // Both ends of the date range start at today, so the first listing shows a single day until the
  // user widens it.
  const QString today = QtFromBig5(DateToDisplayText(Today()));
  FromDateEdit->setText(today);
  ToDateEdit->setText(today);
  FillCustomerChoices();
  // Has to be off before the query, as OpenDeclarationQuery returns at once while it is set.
  loading_ = false;
  // Set for this first query only; later ones do not look for the automation's row and so do not
  // move the user's current row to it.
  locateSlotRow_ = true;
  OpenDeclarationQuery();
  locateSlotRow_ = false;
}

void TEDIMsgFrm::FillCustomerChoices() {
  // Saved and restored, not simply cleared: within LoadChoices the flag must stay set, while from
  // the operator handler it must end up off again.
  const bool was = loading_;
  loading_ = true;
  customers_.clear();
  const std::string op = OPNameCBox->isVisible() || OPNameCBox->currentIndex() > 0
                             ? Trim(ComboText(OPNameCBox).substr(0, 8))
                             : Global.OPName;
  // Without a chosen operator the list is asked for with an empty name. The remembered customer
  // goes along, and the index that comes back becomes the current entry.
  const int index = LoadCustomerList(customers_, OPNameCBox->currentIndex() <= 0 ? std::string() : op,
                                     Global.EDIMsgCustomer, Global.CustomerCodeWidth);
  CustomerCBox->clear();
  for (const std::string& entry : customers_) CustomerCBox->addItem(QtFromBig5(entry));
  CustomerCBox->setCurrentIndex(index);
  loading_ = was;
}

// Gives the entry as messages_ holds it in Big5 and not as the box shows it, because callers cut
// it by byte position: the code from the first six bytes, the name from what follows. Without a
// choice it is empty.
std::string TEDIMsgFrm::MessageEntry() const {
  const int index = MessageNoCBox->currentIndex();
  return index >= 0 && index < static_cast<int>(messages_.size()) ? messages_[static_cast<std::size_t>(index)]
                                                                  : std::string();
}

// Builds the filter from the widgets, empties the grid with its three vectors, then fills all of
// them row by row. A DbError is shown in a message, and what was read up to then stays in the
// grid. Does nothing while loading_ is set, so code that fills choices must clear the flag first.
void TEDIMsgFrm::OpenDeclarationQuery() {
  if (loading_) return;
  DeclarationListingFilter filter;
  filter.FromDate = Trim(Big5FromQt(FromDateEdit->text()));
  filter.ToDate = Trim(Big5FromQt(ToDateEdit->text()));
  filter.AppNoFrom = Trim(Big5FromQt(AppNoFromEdit->text()));
  filter.AppNoTo = Trim(Big5FromQt(AppNoToEdit->text()));
  if (CustomerCBox->currentIndex() > 0)
    filter.Customer = CustomerCodeOfEntry(ComboText(CustomerCBox), Global.CustomerCodeWidth);
  // isHidden() is asked and not isVisible(), since the first query runs in the constructor, where
  // isVisible() is still false even for a box that will show. With the box hidden the user's own
  // name takes the place of its text.
  if (OPNameCBox->currentIndex() > 0)
    filter.Operator = OPNameCBox->isHidden() ? Global.OPName : Trim(ComboText(OPNameCBox).substr(0, 8));
  filter.MessageEntry = MessageEntry();
  filter.HasOrderNo = hasOrderNo_;
  filter.OrderNoFrom = Trim(Big5FromQt(OrderNoFromEdit->text()));
  filter.OrderNoTo = Trim(Big5FromQt(OrderNoToEdit->text()));
  filter.SortColumn =
      Global.Settings.Text("GlobalSortFName").empty() ? "Customer" : Global.Settings.Text("GlobalSortFName");
  filter.SortState = Global.FileMgrSortTitleColor;
  // Takes the ellipsis buttons of the current row out of the cells before the rows themselves go.
  for (int c = 0; c < FileManagerDBGrid->columnCount(); ++c)
    for (int r = 0; r < FileManagerDBGrid->rowCount(); ++r) FileManagerDBGrid->removeCellWidget(r, c);
  FileManagerDBGrid->clearSelection();
  FileManagerDBGrid->setRowCount(0);
  rows_.clear();
  rowBoxes_.clear();
  rowValues_.clear();
  int locatedRow = -1;
  try {
    Query query;
    PrepareDeclarationListing(query, filter);
    query.Open();
    std::vector<std::string> columns;
    QStringList titles;
    for (const FileMgrGridColumn& column : columns_) {
      // Shown are the columns that are switched on and that the query has. Their names are kept in
      // grid order in shownColumns_, which sorting, hiding and the ellipsis buttons use to get
      // from a grid column to its field.
      if (!column.Visible || !query.FindField(column.FieldName)) continue;
      columns.push_back(column.FieldName);
      titles << QtFromBig5(column.Title);
    }
    shownColumns_ = columns;
    FileManagerDBGrid->setColumnCount(static_cast<int>(columns.size()));
    FileManagerDBGrid->setHorizontalHeaderLabels(titles);
    // The sort column's title in the colour of its direction.
    const std::string sortColumn = filter.SortColumn;
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (QTableWidgetItem* title = FileManagerDBGrid->horizontalHeaderItem(static_cast<int>(c)))
        title->setForeground(columns[c] == sortColumn
                                 ? QtColor(static_cast<std::int32_t>(Global.FileMgrSortTitleColor))
                                 : QBrush());
    for (query.First(); !query.Eof(); query.Next()) {
      const int row = FileManagerDBGrid->rowCount();
      FileManagerDBGrid->insertRow(row);
      ConversionRow listed{query.FieldByName("FilePath").AsString(), query.FieldByName("FileName").AsString(),
                           query.FieldByName("OPName").AsString()};
      // Only the last two digits of Times count: 203 leaves 3 and the row gets the done colour,
      // 200 leaves 0 and it does not.
      const bool converted = query.FieldByName("Times").AsInteger() % 100 > 0;
      // Global.IsnotFileExists switches the look at the disk off altogether. Otherwise a row whose
      // .DBD file is not found shows its file name in red.
      const bool missing =
          !Global.IsnotFileExists && !LocalFileExists(listed.FilePath + listed.FileName + ".DBD");
      for (std::size_t c = 0; c < columns.size(); ++c) {
        Field& field = query.FieldByName(columns[c]);
        std::string text = field.AsString();
        if (columns[c] == "IEType") text = SeaAirIETypeCaption(query);
        // Goes by the field name, so CreateDate, AppDate, OKDate and IEDate are all shown in the
        // display form; a null date gives an empty cell.
        if (columns[c].find("Date") != std::string::npos)
          text = field.IsNull() ? std::string() : DateToDisplayText(field.AsDateTime());
        auto* item = new QTableWidgetItem(QtFromBig5(text));
        if (converted) item->setBackground(QtColor(Global.SysGridDoneColor));
        if (missing && columns[c] == "FileName") item->setForeground(Qt::red);
        FileManagerDBGrid->setItem(row, static_cast<int>(c), item);
      }
      rows_.push_back(listed);
      // The query may lack this field. An empty entry is added all the same, so that rowBoxes_
      // keeps the same index as the grid.
      Field* box = query.FindField("BrokerBox");
      rowBoxes_.push_back(box ? Trim(box->AsString()) : std::string());
      // The values StatusEllipsisClick sends off, kept for each row because the query is gone by
      // then and the columns may be hidden. A field the query lacks is left out and is read there
      // as empty.
      std::map<std::string, std::string> values;
      for (const char* name : {"AppNo", "Registration", "SONo", "ManifestNo", "MAWBNo", "HAWBNo", "SeaAir",
                               "VCode", "IEType", "AppType"})
        if (Field* field = query.FindField(name)) values[name] = Trim(field->AsString());
      values["DataFile"] = listed.FilePath + listed.FileName + ".DBD";
      rowValues_.push_back(std::move(values));
    }
    // RecNo counts from 1 and the grid from 0, so record 5 is row 4. This must follow the reading
    // loop, as locating moves the query.
    if (locateSlotRow_ && LocateAutomationRow(query)) locatedRow = query.RecNo() - 1;
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileManagerDBGrid->resizeColumnsToContents();
  // Comes after the fit to the contents, so that a width held in the layout wins; columns with a
  // width of 0 keep the fitted one.
  for (std::size_t c = 0; c < shownColumns_.size(); ++c)
    for (const FileMgrGridColumn& column : columns_)
      if (column.FieldName == shownColumns_[c] && column.Width > 0)
        FileManagerDBGrid->setColumnWidth(static_cast<int>(c), column.Width);
  // The located row becomes the current one without being chosen.
  if (locatedRow >= 0 && locatedRow < FileManagerDBGrid->rowCount()) {
    const QModelIndex index = FileManagerDBGrid->model()->index(locatedRow, 0);
    FileManagerDBGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    FileManagerDBGrid->scrollTo(index);
  }
}

// The column is marked before the query, because OpenDeclarationQuery takes both the sort column
// and its direction from Global.
void TEDIMsgFrm::SortByColumn(const std::string& column, bool toggle) {
  MarkSortColumnTitle(column, toggle);
  OpenDeclarationQuery();
}

void TEDIMsgFrm::HideCurrentColumn() {
  const int shown = FileManagerDBGrid->currentColumn();
  if (shown < 0 || shown >= static_cast<int>(shownColumns_.size())) return;
  // The grid's column number does not fit columns_, where hidden columns are counted too, so the
  // name leads from one to the other.
  const std::string name = shownColumns_[static_cast<std::size_t>(shown)];
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].FieldName == name) HideGridColumn(static_cast<int>(i), columns_);
  OpenDeclarationQuery();
}

void TEDIMsgFrm::RestoreDefaultColumns() {
  // The designed layout, which the default layout file holds.
  columns_ = ListingColumns();
  const std::string sort = Global.Settings.Text("GlobalSortFName");
  // Besides keeping the sort column, this call is what reads the listing again with the restored
  // columns.
  SortByColumn(sort.empty() ? "Customer" : sort, false);
}

// Only swaps the panels. No query runs, and the texts in the hidden edits are kept for when the
// user switches back.
void TEDIMsgFrm::UseOrderNumbers(bool on) {
  OrderNoPanel->setVisible(on);
  DatePanel->setVisible(!on);
}

void TEDIMsgFrm::SearchCustomerClick() {
  TSearchCustomerFrm search(this);
  search.SetCustomerList(customers_);
  if (search.exec() != QDialog::Accepted) return;
  // Begins at 1, as entry 0 stands for no particular customer. Setting the index calls the
  // customer handler, which remembers the code and runs the query; a code that is not in the list
  // changes nothing.
  for (std::size_t i = 1; i < customers_.size(); ++i) {
    if (CustomerCodeOfEntry(customers_[i], Global.CustomerCodeWidth) == Trim(search.CustomerCode)) {
      CustomerCBox->setCurrentIndex(static_cast<int>(i));
      return;
    }
  }
}

// Only the current row carries buttons. At each move they are removed from every cell and made
// anew for the row now current; after the grid was emptied there is no such row, and it ends
// there.
void TEDIMsgFrm::ShowEllipsisButtons() {
  for (int c = 0; c < FileManagerDBGrid->columnCount(); ++c)
    for (int r = 0; r < FileManagerDBGrid->rowCount(); ++r) FileManagerDBGrid->removeCellWidget(r, c);
  const int row = FileManagerDBGrid->currentRow();
  if (row < 0) return;
  for (std::size_t c = 0; c < shownColumns_.size(); ++c) {
    const std::string name = shownColumns_[c];
    const bool ellipsis =
        std::any_of(columns_.begin(), columns_.end(), [&name](const FileMgrGridColumn& column) {
          return column.FieldName == name && column.EllipsisButton;
        });
    if (!ellipsis) continue;
    auto* button = new QToolButton(FileManagerDBGrid);
    button->setObjectName(QString::fromStdString(name + "Ellipsis"));
    button->setText("...");
    // Without an installed QueryClearanceStatus hook the button still shows but cannot be pressed.
    button->setEnabled(
        static_cast<bool>(HooksOf<DeclarationListingHooks>().Installed().QueryClearanceStatus));
    connect(button, &QToolButton::clicked, this, [this, name] { StatusEllipsisClick(name); });
    // A cell widget is stretched over its whole cell. The holder takes that up and its stretch
    // pushes the button to the right edge, so the number in the cell stays in sight.
    auto* holder = new QWidget(FileManagerDBGrid);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch();
    line->addWidget(button);
    FileManagerDBGrid->setCellWidget(row, static_cast<int>(c), holder);
  }
}

// Sends the values of the current row to the clearance status hook and afterwards shows the
// listing as the registry then has it. Without a row or an installed hook it does nothing.
void TEDIMsgFrm::StatusEllipsisClick(const std::string& column) {
  const int row = FileManagerDBGrid->currentRow();
  if (row < 0 || row >= static_cast<int>(rowValues_.size())) return;
  const auto& query = HooksOf<DeclarationListingHooks>().Installed().QueryClearanceStatus;
  if (!query) return;
  const std::map<std::string, std::string>& values = rowValues_[static_cast<std::size_t>(row)];
  const auto value = [&values](const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  };
  ClearanceStatusQuery status;
  status.Kind = column == "AppNo" ? 0 : 1;
  status.AppNo = value("AppNo");
  status.Registration = value("Registration");
  status.SONo = value("SONo");
  status.ManifestNo = value("ManifestNo");
  status.MAWBNo = value("MAWBNo");
  status.HAWBNo = value("HAWBNo");
  status.SeaAir = value("SeaAir");
  status.VCode = value("VCode");
  status.IEType = value("IEType");
  status.AppType = value("AppType");
  status.DataFilePath = value("DataFile");
  // A copy and not a reference, because OpenDeclarationQuery empties rows_ before the row is
  // looked for again. The current column is noted for the same reason, as the grid loses it too.
  const ConversionRow asked = rows_[static_cast<std::size_t>(row)];
  const int shownColumn = FileManagerDBGrid->currentColumn();
  query(status);
  // The answer went into the registry: the listing reads it again and stays
  // on the row asked about (a row the answer released leaves the listing).
  OpenDeclarationQuery();
  for (std::size_t r = 0; r < rows_.size(); ++r)
    if (rows_[r].FilePath == asked.FilePath && rows_[r].FileName == asked.FileName &&
        rows_[r].OPName == asked.OPName) {
      FileManagerDBGrid->setCurrentCell(static_cast<int>(r), shownColumn);
      break;
    }
}

// accept(), reject() and the window's close box all come through here, so the columns are saved
// whichever way the dialog is left. The base call comes last, since it ends the dialog.
void TEDIMsgFrm::done(int result) {
  RemoveLargeEDITextCopy();
  SaveGridColumns(columns_, userLayoutPath_, kListingLayout);
  QDialog::done(result);
}

// Sets the EDI box to the one of the current row. It applies only with the company EDI, where the
// choices begin with a box number and are not folders.
void TEDIMsgFrm::FollowBrokerBox() {
  const int row = FileManagerDBGrid->currentRow();
  if (!Global.EDIUseCompanyEDI || row < 0 || row >= static_cast<int>(rowBoxes_.size())) return;
  std::string box = rowBoxes_[static_cast<std::size_t>(row)];
  // Brings the number to exactly four bytes, to be compared with the first four of an entry: 12
  // becomes 12 and two blanks.
  box.resize(4, ' ');
  int chosen = -1;
  for (int i = 0; i < EDIPathCBox->count(); ++i)
    if (Big5FromQt(EDIPathCBox->itemText(i)).substr(0, 4) == box) chosen = i;
  // A box that matches no entry leaves the choice empty, so the box of the row before does not
  // stay chosen by mistake.
  EDIPathCBox->setCurrentIndex(chosen);
}

void TEDIMsgFrm::SelectAllRows() { FileManagerDBGrid->selectAll(); }

void TEDIMsgFrm::ItemBtnClick() { ConvertSelectedFiles(false); }
void TEDIMsgFrm::StatBtnClick() { ConvertSelectedFiles(true); }

// Copies the selection into a request, opens the result panel, runs the conversion and reads the
// listing again, which brings the new Times and colours. The main panel stays disabled until
// ResultExitSBtnClick. An empty selection still goes to run_, but opens no panel and locks
// nothing.
void TEDIMsgFrm::ConvertSelectedFiles(bool condensed) {
  ConversionRequest request;
  request.MessageEntry = MessageEntry();
  // A tick in a check box that is not shown does not count.
  request.Check = EDICheckedCBox->isVisible() && EDICheckedCBox->isChecked();
  request.Condensed = condensed;
  request.EDIFolderChoice = ComboText(EDIPathCBox);
  // The rows in the order they were chosen.
  for (const QModelIndex& index : FileManagerDBGrid->selectionModel()->selectedRows())
    if (index.row() < static_cast<int>(rows_.size()))
      request.Rows.push_back(rows_[static_cast<std::size_t>(index.row())]);
  if (!request.Rows.empty()) {
    run_.Memo.clear();
    ResultMemo->clear();
    ResultPanel->setMinimumWidth(request.Check ? 680 : 410);
    ResultPanel->show();
    MainPanel->setEnabled(false);
    // Lets the panel be painted before the conversion keeps this thread busy.
    QApplication::processEvents();
  }
  run_.ConvertSelectedFiles(request);
  FileManagerDBGrid->clearSelection();
  OpenDeclarationQuery();
  // The listing read again stands on the first file converted.
  if (request.Rows.empty()) return;
  // The request holds its own copies of the rows, so the first file is still known although rows_
  // was rebuilt.
  const ConversionRow& first = request.Rows.front();
  for (std::size_t r = 0; r < rows_.size(); ++r)
    if (rows_[r].FilePath == first.FilePath && rows_[r].FileName == first.FileName) {
      const QModelIndex index = FileManagerDBGrid->model()->index(static_cast<int>(r), 0);
      FileManagerDBGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
      FileManagerDBGrid->scrollTo(index);
      break;
    }
}

// Called by run_ in the middle of a conversion. The whole memo is set again, and the pending
// events are handled so that the new lines appear at once. Clicks are handled then too, which is
// why ConvertSelectedFiles disables the main panel beforehand.
void TEDIMsgFrm::ShowMemo() {
  QStringList lines;
  for (const std::string& line : run_.Memo) lines << QtFromBig5(line);
  ResultMemo->setPlainText(lines.join('\n'));
  QApplication::processEvents();
}

// Undoes what ConvertSelectedFiles set up. The main panel must be enabled here, or filters and
// buttons would stay locked after a run.
void TEDIMsgFrm::ResultExitSBtnClick() {
  ResultPanel->hide();
  MainPanel->setEnabled(true);
  ResultMemo->clear();
}

void TEDIMsgFrm::ViewBtnClick() {
  const std::string entry = MessageEntry();
  const std::string file = EDIViewFileName(ComboText(EDIPathCBox), entry);
  std::vector<std::string> lines;
  // A file that is missing and one that cannot be read end in the same warning.
  if (!LocalFileExists(file) || !LoadTextLines(file, lines)) {
    ShowMessageBox(Trim(entry.substr(0, 6)) + LocalizeWording(" EDI 資料檔不存在 !"_b5), mtWarning, mbOK);
    return;
  }
  std::size_t size = 0;
  // Adds two bytes for each line end, so 1000 lines of 80 bytes count as 82000. The ruler is not
  // counted, as the sum is taken from the lines of the file. Text above the limit goes to
  // OpenLargeEDIText and not into the memo window.
  for (const std::string& line : lines) size += line.size() + 2;
  std::vector<std::string> ruled;
  AddColumnRuler(lines, ruled, 100);
  if (size > kLargestShownEDIText) {
    OpenLargeEDIText(ruled);
    return;
  }
  TShowMemoFrm memo(this);
  memo.Title = LocalizeWording("EDI 文字檔資料原文"_b5);
  memo.FormHeight = 547;
  memo.SetLines(ruled);
  memo.exec();
}

void TEDIMsgFrm::SendBtnClick() { StartEDISender(ComboText(EDIPathCBox)); }

void TEDIMsgFrm::MsgEditSBtnClick() {
  // Holds the rule also for a call that does not come from the button, which is disabled for other
  // users.
  if (!Global.Supervisor) return;
  const std::string entry = MessageEntry();
  TEDIAppFrm editor(this);
  // With this setting on, the editor works on the layout whose code ends in D: 5204 is opened as
  // 5204D. The letter is taken off again below, because the message list has the codes without it.
  editor.MessageCode = Trim(entry.substr(0, 6)) + (Global.Settings.On("UseMorvekEDI") ? "D" : "");
  // The length is tested first because substr throws when it starts beyond the end, as with the
  // empty entry of an empty list.
  editor.MessageName = Trim(entry.size() > 6 ? entry.substr(6, 40) : std::string());
  editor.exec();
  // Changes to single rows bring no new message, so only an import needs the list again.
  if (!editor.Imported()) return;
  // An imported layout may bring a message the list did not have: the list
  // is read again and stands on the message imported last when it is listed.
  loading_ = true;
  FillMessageChoice();
  std::string imported = editor.MessageCode;
  // The length test keeps a code that is nothing but the letter D from becoming empty.
  if (Global.Settings.On("UseMorvekEDI") && imported.size() > 1 && imported.back() == 'D')
    imported.pop_back();
  for (std::size_t i = 0; i < messages_.size(); ++i)
    if (Trim(messages_[i].substr(0, 6)) == imported) MessageNoCBox->setCurrentIndex(static_cast<int>(i));
  // The handler was muted by loading_, so the new index is remembered by hand.
  Global.EDIMsgIndex = MessageNoCBox->currentIndex();
  loading_ = false;
  OpenDeclarationQuery();
}

bool TEDIMsgFrm::eventFilter(QObject* object, QEvent* event) {
  // Only the filter edits are watched.
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (event->type() != QEvent::FocusIn || edit == nullptr) return QDialog::eventFilter(object, event);
  // An empty to-number takes over the from-number on entry, which makes a range of that one
  // number; the user then changes only what differs. The filter is different from that moment, so
  // the query runs at once.
  if (edit == AppNoToEdit && edit->text().isEmpty() && !AppNoFromEdit->text().isEmpty()) {
    edit->setText(AppNoFromEdit->text());
    // The edit's own focus handling may select the text first.
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
    // The zero timer fires after the focus handling is finished. With the edit as its context the
    // call is dropped if the edit is destroyed before that.
    QTimer::singleShot(0, edit, [edit] { edit->setCursorPosition(static_cast<int>(edit->text().size())); });
    // The copied text counts as the entered one, so leaving the edit unchanged does not run the
    // same query twice.
    enteredText_[edit] = Trim(Big5FromQt(edit->text()));
    OpenDeclarationQuery();
  } else {
    enteredText_[edit] = Trim(Big5FromQt(edit->text()));
  }
  return QDialog::eventFilter(object, event);
}

// editingFinished comes on Enter as well as on leaving the edit, often without any change. The
// comparison with the noted text stops those calls before the query.
void TEDIMsgFrm::FilterEditLeft(QLineEdit* edit, bool date) {
  const std::string text = Trim(Big5FromQt(edit->text()));
  if (text == enteredText_[edit]) return;
  enteredText_[edit] = text;
  TDateTime value = 0;
  // Text that is no date stays as typed and goes into the filter in that form.
  if (date && !text.empty() && ParseDateText(text, value))
    edit->setText(QtFromBig5(DateToDisplayText(value)));
  OpenDeclarationQuery();
}

void TEDIMsgFrm::keyPressEvent(QKeyEvent* event) {
  // Keys that the help does not take go on to QDialog, where Esc closes the window.
  if (!ShowHelpOnF1(this, event, 1071)) QDialog::keyPressEvent(event);
}

}  // namespace vyr
