/*
 * Builds the panel of filter controls above a file list and turns their state into a
 * FileMgrFilterInput. A user's change reaches the owner through OnFilterChanged or OnListAgain,
 * and the owner can then call FilterInput, which reads the controls afresh, hidden groups
 * included. Choices that outlast the panel go into Global, its settings and the remembered
 * filters, from which Build fills the next panel. Widgets are found again by object name when one
 * panel copies another, so the names are part of the contract. The order clause and the title
 * colour of the sorted column are worked out here too, from the same global sort state.
 */
#include "filemgr/ui/FileMgrFilterBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolButton>

#include <algorithm>
#include <utility>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/SqlTexts.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/Customers.h"
#include "common/registry/RowTools.h"
#include "common/system/SettingsFiles.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DateDefaults.h"
#include "filemgr/FieldCaptions.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/ui/SetDateFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

namespace {

// An index outside the list falls back to the first line. Filling emits no activated signal, the
// one the panel's combos are connected to, so a refill does not start a listing.
void FillCombo(QComboBox* combo, const std::vector<std::string>& items, int index) {
  combo->clear();
  for (const std::string& item : items) combo->addItem(QtFromBig5(item));
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

std::string TextOf(const QLineEdit* edit) { return Big5FromQt(edit->text()); }

// A stack of alternating filter groups takes the room of the group shown
// rather than that of its widest group, so that the panel fits the screen.
void FitStackToShownGroup(QStackedWidget* stack) {
  // A page with the Ignored policy adds no width to the stack's size hint. The vertical policy
  // stays Preferred on every page, so the height does not jump when the group changes.
  const auto fit = [stack](int shown) {
    for (int i = 0; i < stack->count(); ++i)
      stack->widget(i)->setSizePolicy(i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                      QSizePolicy::Preferred);
    stack->updateGeometry();
  };
  QObject::connect(stack, &QStackedWidget::currentChanged, stack, fit);
  // The signal tells of later switches only, so the page already shown is fitted by hand. Call
  // this after the pages are added: one added later keeps its own policy until the next switch.
  fit(stack->currentIndex());
}

// The row of a filter group: the panel around it keeps the margins.
QHBoxLayout* GroupRow(QWidget* page) {
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  return row;
}

// The text is the arrow of a switching button; the clear buttons of the number groups replace it
// with "x" afterwards.
QToolButton* SmallButton(QWidget* parent, const char* name, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(">");
  button->setToolTip(Caption(hint));
  return button;
}

// Paints the sort column's title in its direction colour and the other
// titles black.
class SortTitleStyle : public QProxyStyle {
 public:
  // Must be set before the header paints, since calling an empty std::function throws.
  std::function<QColor(int section)> TitleColor;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element != CE_HeaderLabel || !header)
      return QProxyStyle::drawControl(element, option, painter, widget);
    // The option belongs to the caller and is const, so a copy is recoloured. Header labels are
    // drawn with the ButtonText role, which is why that one is changed.
    QStyleOptionHeader title(*header);
    title.palette.setColor(QPalette::ButtonText, TitleColor(header->section));
    QProxyStyle::drawControl(element, &title, painter, widget);
  }
};

}  // namespace

// Gives the order clause with a line break in front, ready to be appended to a statement. The
// display fields are accepted by name because they need not stand in the table definition; any
// other name must be a field of it. An unknown field, or any ordinary field when there is no
// definition, sorts by "Customer".
std::string FileMgrOrderLine(const std::string& field) {
  const TableDef* def = TableCatalogue().Find("FileMgr");
  const bool display =
      field == "StatusStr" || field == "FileSizeStr" || field == "ItemNoStr" || field == "PAKGNoStr";
  const bool known = display || (def && IsValidIdentifier(field) && def->FindField(field));
  // The field name becomes part of the statement's text, so only a name that passed the check
  // above goes in. The title colour is passed along because it also carries the sort direction,
  // white being the descending one.
  std::string clause = FileMgrOrderClause(known ? field : "Customer", Global.FileMgrSortTitleColor);
  // The local mode's sort column of names exists only where its table has it.
  if (!def || !def->FindField("OrderFName")) clause = Big5ReplaceAll(clause, "OrderFName", "FileName");
  return "\r\n" + clause;
}

// A section is an index into the grid's columns; one outside them is black. The sort field is read
// from the settings at each call, so after a new sort the header needs a repaint and nothing else.
QColor SortTitleColor(const TMKGrid& grid, int section) {
  const auto& shown = grid.Columns();
  const bool sorted =
      section >= 0 && section < static_cast<int>(shown.size()) &&
      shown[static_cast<std::size_t>(section)].FieldName == Global.Settings.Text("GlobalSortFName");
  if (!sorted) return QColor(Qt::black);
  // The descending order's white title was drawn on a grey title bar; on the
  // light title bar here it would vanish, so it is shown in navy.
  const QColor color = QtColor(Global.FileMgrSortTitleColor);
  // Only the drawn colour is changed. The global value stays white, because FileMgrOrderLine
  // builds its clause from it.
  return color == QColor(Qt::white) ? QColor(0, 0, 128) : color;
}

void InstallSortTitleColors(TMKGrid* grid) {
  auto* style = new SortTitleStyle;
  // QWidget::setStyle does not take ownership, so the grid is made the parent and deletes the
  // style. That also keeps the grid pointer held by TitleColor valid as long as the style lives.
  style->setParent(grid);
  style->TitleColor = [grid](int section) { return SortTitleColor(*grid, section); };
  grid->horizontalHeader()->setStyle(style);
}

// With statusSwitches the six status boxes start from the stored settings and write back to them;
// without it they start unchecked and affect this panel's list alone.
TFileMgrFilterBar::TFileMgrFilterBar(QWidget* owner, bool statusSwitches)
    : QWidget(owner), statusSwitches_(statusSwitches) {
  setObjectName("TopPanel");
  Build();
}

TFileMgrFilterBar::~TFileMgrFilterBar() { Detach(); }

// Cuts the panel off from its owner: the edits' focus events no longer come here, and with empty
// callbacks Changed and ListAgain do nothing. The destructor calls it because the child edits are
// destroyed later, by the QWidget base, when the owner may itself be going away.
void TFileMgrFilterBar::Detach() {
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->removeEventFilter(this);
  OnFilterChanged = nullptr;
  OnListAgain = nullptr;
  BeforeChange = nullptr;
}

// A range that is not Set leaves its edits as they are. Setting the text reports nothing, so the
// caller has to list afterwards.
void TFileMgrFilterBar::ShowInitialDateRanges() {
  const std::pair<const char*, std::pair<QLineEdit*, QLineEdit*>> ranges[] = {
      {"App", {AppDateFromEdit, AppDateToEdit}}, {"Gen", {CreateDateFromEdit, CreateDateToEdit}}};
  for (const auto& [kind, edits] : ranges)
    if (const FilterDateRange range = InitialFilterDateRange(kind); range.Set) {
      edits.first->setText(QtFromBig5(range.From));
      edits.second->setText(QtFromBig5(range.To));
    }
}

// The callback may be unset, as it is after Detach, and the change then goes unreported. ListAgain
// is the separate notice for the number groups, the house bill box and the search field combo; the
// other controls report here.
void TFileMgrFilterBar::Changed() {
  if (OnFilterChanged) OnFilterChanged();
}

void TFileMgrFilterBar::ListAgain() {
  if (OnListAgain) OnListAgain();
}

// The object name matters beyond styling: CopyFrom pairs edits by it and the clear buttons derive
// their own names from it. A maxLength of 0 keeps Qt's default limit. The "dateEdit" property
// tells eventFilter to treat the text as a date.
QLineEdit* TFileMgrFilterBar::FilterEdit(const char* name, int maxLength, bool date) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  edit->setProperty("dateEdit", date);
  // A date edit holds a date in the display format, Gregorian or ROC.
  if (date) edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0000/00/00") + 16);
  edit->installEventFilter(this);
  return edit;
}

// Creates the whole panel once. The operator combo has to be filled before the customers are
// loaded, since the customer list depends on the operator, and the edits have to exist before the
// pages that lay them out. Adding an edit to a page's layout moves it under that page, yet
// findChildren still finds it because it searches recursively.
void TFileMgrFilterBar::Build() {
  QWidget* top = this;
  auto* grid = new QGridLayout(top);
  // Tight enough for the widest filter group on a screen 1366 pixels wide.
  grid->setHorizontalSpacing(4);
  grid->setContentsMargins(4, grid->contentsMargins().top(), 4, grid->contentsMargins().bottom());
  const auto label = [&](const char* text, int row, int column) {
    grid->addWidget(new QLabel(Caption(text), top), row, column);
  };
  // The small clear button of a range or a single edit: the listing is
  // refreshed only when something was cleared.
  const auto clearButton = [this](QWidget* page, QHBoxLayout* row, QLineEdit* from, QLineEdit* to) {
    std::string name = from->objectName().toStdString();
    // With a second edit "AppDateFromEdit" loses "FromEdit" and gives "AppDateClearSBtn"; without
    // one "BrokerBoxEdit" loses "Edit" and gives "BrokerBoxClearSBtn".
    name = name.substr(0, name.rfind(to ? "FromEdit" : "Edit")) + "ClearSBtn";
    auto* button = new QToolButton(page);
    button->setObjectName(QString::fromStdString(name));
    button->setText("x");
    button->setToolTip(Caption("清除"));
    row->addWidget(button);
    // The edits are captured by value, as the click comes long after this lambda's parameters are
    // gone. For a single edit the second pointer is null, which ClearFilterEdits passes over.
    connect(button, &QToolButton::clicked, this, [this, from, to] {
      if (ClearFilterEdits({from, to})) Changed();
    });
  };
  // present: false for a range whose registry column is missing; its
  // labels and edits are shown disabled.
  const auto pair = [&](QWidget* page, const char* caption, QLineEdit* from, QLineEdit* to, QHBoxLayout*& row,
                        bool clear = true, bool present = true) {
    // The row is taken by reference: the first pair on a page creates it and a later pair on the
    // same page is appended to it, as with file name and invoice number.
    if (!row) row = GroupRow(page);
    auto* first = new QLabel(Caption(caption), page);
    row->addWidget(first);
    row->addWidget(from);
    first->setEnabled(present);
    from->setEnabled(present);
    if (to) {
      auto* second = new QLabel(Caption("至"), page);
      row->addWidget(second);
      row->addWidget(to);
      second->setEnabled(present);
      to->setEnabled(present);
    }
    if (clear) clearButton(page, row, from, to);
  };

  CustomerCBox = new QComboBox(top);
  CustomerCBox->setObjectName("CustomerCBox");
  OPNameCBox = new QComboBox(top);
  OPNameCBox->setObjectName("OPNameCBox");
  const OperatorChoice operators = FillOperatorComboBox(Global.FileMgrFilterOperator);
  FillCombo(OPNameCBox, operators.Items, operators.ItemIndex);
  // A hidden operator combo is still filled, and its index and text still go into the filter
  // input.
  OPNameCBox->setVisible(operators.Visible);
  // Reads the operator from OPNameCBox, so it has to come after that combo is filled.
  ReloadCustomerCombo();
  IETypeCBox = new QComboBox(top);
  IETypeCBox->setObjectName("IETypeCBox");
  std::vector<std::string> types;
  SetIETypePickList(nullptr, &types);
  FillCombo(IETypeCBox, types, CurrentIETypeIndex());
  // A customer's full name must not widen the window past the screen: the
  // combos keep room for a code and the start of a name, and their lists
  // open wide enough for the whole line.
  for (QComboBox* combo : {CustomerCBox, OPNameCBox}) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo's width now follows this character count and not its longest line: a code width of
    // 8 gives room for 10 characters.
    combo->setMinimumContentsLength(Global.CustomerCodeWidth + 2);
  }
  label("客戶名稱", 0, 0);
  auto* customerRow = new QHBoxLayout;
  customerRow->addWidget(CustomerCBox, 1);
  // Two small picture buttons beside the combo, named by their hints.
  SearchBtn = CaptionButton(top, "SearchBtn", "", false);
  SearchBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  SearchBtn->setToolTip(Caption("搜尋客戶名稱"));
  EditCustomerSBtn = CaptionButton(top, "EditCustomerSBtn", "", false);
  EditCustomerSBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  EditCustomerSBtn->setToolTip(Caption("客戶資料維護"));
  customerRow->addWidget(SearchBtn);
  customerRow->addWidget(EditCustomerSBtn);
  grid->addLayout(customerRow, 0, 1);
  auto* operatorLabel = new QLabel(Caption("經辦人員"), top);
  operatorLabel->setObjectName("OPNameLabel");
  operatorLabel->setVisible(operators.Visible);
  grid->addWidget(operatorLabel, 1, 0);
  grid->addWidget(OPNameCBox, 1, 1);
  label("進出口別", 0, 2);
  grid->addWidget(IETypeCBox, 0, 3);

  AppDateFromEdit = FilterEdit("AppDateFromEdit", 0, true);
  AppDateToEdit = FilterEdit("AppDateToEdit", 0, true);
  auto* appDates = new QHBoxLayout;
  appDates->addWidget(new QLabel(Caption("報關日期"), top));
  appDates->addWidget(AppDateFromEdit);
  appDates->addWidget(new QLabel(Caption("至"), top));
  appDates->addWidget(AppDateToEdit);
  clearButton(top, appDates, AppDateFromEdit, AppDateToEdit);
  grid->addLayout(appDates, 1, 2, 1, 2);

  // The six alternating groups share one place; a hidden group's values
  // stay in force.
  FilterGroups = new QStackedWidget(top);
  FilterGroups->setObjectName("FilterGroups");
  CreateDateFromEdit = FilterEdit("CreateDateFromEdit", 0, true);
  CreateDateToEdit = FilterEdit("CreateDateToEdit", 0, true);
  SendDateFromEdit = FilterEdit("SendDateFromEdit", 0, true);
  SendDateToEdit = FilterEdit("SendDateToEdit", 0, true);
  IEDateFromEdit = FilterEdit("IEDateFromEdit", 0, true);
  IEDateToEdit = FilterEdit("IEDateToEdit", 0, true);
  FileFromEdit = FilterEdit("FileFromEdit", 30, false);
  FileToEdit = FilterEdit("FileToEdit", 30, false);
  InvoiceFromEdit = FilterEdit("InvoiceFromEdit", 20, false);
  InvoiceToEdit = FilterEdit("InvoiceToEdit", 20, false);
  BrokerBoxEdit = FilterEdit("BrokerBoxEdit", 4, false);
  BrokerIDEdit = FilterEdit("BrokerIDEdit", 5, false);
  OrderNoFromEdit = FilterEdit("OrderNoFromEdit", 12, false);
  OrderNoToEdit = FilterEdit("OrderNoToEdit", 12, false);
  ExtraFilterCBox = new QComboBox(top);
  ExtraFilterCBox->setObjectName("ExtraFilterCBox");
  if (const TableDef* def = TableCatalogue().Find("FileMgr"))
    for (const FieldDef& field : def->Fields)
      if (field.Kind == FieldKind::String && field.Name != "EDIPrinted") {
        // Each field is pushed together with its combo line, so a combo index is also the index
        // into searchFields_. FilterInput and ChooseExtraFilterField rely on this; sorting or
        // filtering the combo alone would make them pick the wrong field. Without a table
        // definition both stay empty.
        searchFields_.push_back(field.Name);
        ExtraFilterCBox->addItem(QtFromBig5(FileMgrFieldCaptionText(field.Name)));
      }
  // The field the user chose last in any file-manager window.
  const int remembered = RememberedFileMgrFilters().SearchFieldIndex;
  // The range check keeps the first field when the remembered index does not fit this list.
  if (remembered >= 0 && remembered < ExtraFilterCBox->count()) ExtraFilterCBox->setCurrentIndex(remembered);
  ExtraFilterEdit = FilterEdit("ExtraFilterEdit", 0, false);
  CustomNoFromEdit = FilterEdit("CustomNoFromEdit", 15, false);
  CustomNoToEdit = FilterEdit("CustomNoToEdit", 15, false);
  static const char* const kSwitches[] = {"Switch1SBtn", "Switch2SBtn", "Switch3SBtn",
                                          "Switch4SBtn", "Switch5SBtn", "Switch6SBtn"};
  static const char* const kHints[] = {"使用傳輸或放行日期",     "使用放行日期",
                                       "使用檔案名稱及發票號碼", "使用報關行箱號、專責人員及帳單號碼",
                                       "使用篩選欄位及客戶編號", "使用報關及接單日期"};
  // The order of the pages is fixed by the panel mode, which is the page index plus one: mode 1
  // shows the creation dates and mode 6 the extra filter. SetFilterPanelMode and
  // ChooseExtraFilterField count on it, so a new group cannot simply be put in between.
  for (int group = 0; group < 6; ++group) {
    auto* page = new QWidget(FilterGroups);
    QHBoxLayout* row = nullptr;
    switch (group) {
      case 0: pair(page, "接單日期", CreateDateFromEdit, CreateDateToEdit, row); break;
      case 1: pair(page, "傳輸日期", SendDateFromEdit, SendDateToEdit, row); break;
      case 2: pair(page, "放行日期", IEDateFromEdit, IEDateToEdit, row); break;
      case 3:
        pair(page, "檔案名稱", FileFromEdit, FileToEdit, row);
        pair(page, "發票號碼", InvoiceFromEdit, InvoiceToEdit, row);
        break;
      case 4:
        pair(page, "報關箱號", BrokerBoxEdit, nullptr, row);
        pair(page, "專責人員", BrokerIDEdit, nullptr, row);
        pair(page, "帳單編號", OrderNoFromEdit, OrderNoToEdit, row, true, Global.FileMgrHas.OrderNo);
        break;
      default:
        row = GroupRow(page);
        row->addWidget(new QLabel(Caption("篩選欄位"), page));
        row->addWidget(ExtraFilterCBox);
        row->addWidget(ExtraFilterEdit);
        clearButton(page, row, ExtraFilterEdit, nullptr);
        pair(page, "客戶編號", CustomNoFromEdit, CustomNoToEdit, row, true, Global.FileMgrHas.CustomNo);
        break;
    }
    // The registry window names the bill number 帳單編號 on this button.
    QToolButton* next =
        SmallButton(page, kSwitches[group],
                    group == 3 && statusSwitches_ ? "使用報關行箱號、專責人員及帳單編號" : kHints[group]);
    // The file-list tool windows name the release date alone when there is
    // no send date to go to.
    if (group == 0 && (Global.FileMgrHas.SendDate || !statusSwitches_))
      next->setToolTip(Caption(Global.FileMgrHas.SendDate ? "使用傳輸日期" : "使用放行日期"));
    row->addWidget(next);
    connect(next, &QToolButton::clicked, this, [this] { SwitchFilterPanel(); });
    FilterGroups->addWidget(page);
  }
  FitStackToShownGroup(FilterGroups);
  grid->addWidget(FilterGroups, 0, 4, 1, 3);

  // The number groups: declaration number; clearance numbers; bills of
  // lading.
  NumberGroups = new QStackedWidget(top);
  NumberGroups->setObjectName("NumberGroups");
  AppNoFromEdit = FilterEdit("AppNoFromEdit", kRegistryDeclNoWidth, false);
  AppNoToEdit = FilterEdit("AppNoToEdit", kRegistryDeclNoWidth, false);
  RegistrationEdit = FilterEdit("RegistrationEdit", 0, false);
  SONoEdit = FilterEdit("SONoEdit", 0, false);
  ManifestNoEdit = FilterEdit("ManifestNoEdit", 0, false);
  MAWBNoFromEdit = FilterEdit("MAWBNoFromEdit", 0, false);
  MAWBNoToEdit = FilterEdit("MAWBNoToEdit", 0, false);
  HAWBNoCBox = new QCheckBox(Caption("分提單"), top);
  HAWBNoCBox->setObjectName("HAWBNoCBox");
  HAWBNoCBox->setChecked(Global.Settings.Text("DefaultMAWBNoHAWBNo") == "2");
  // Connected to clicked, not toggled, so that only the user's click stores the setting and a box
  // checked by code, as in CopyFrom, does not.
  connect(HAWBNoCBox, &QCheckBox::clicked, this, [this](bool on) {
    // Stored before listing again, because FilterInput takes HouseBill from this setting and not
    // from the box.
    Global.Settings.Texts["DefaultMAWBNoHAWBNo"] = on ? "2" : "1";
    ListAgain();
  });
  // The number group beside the declaration numbers: the bills of lading in
  // air mode, the clearance numbers in sea mode with an XML master form;
  // none (0) when the registry lacks their columns.
  const FileMgrColumnFlags& has = Global.FileMgrHas;
  // The value doubles as the page index in NumberGroups. Air mode with only a house bill column
  // gives 2; sea mode with the XML form and only an SO number column gives 1; sea mode without the
  // XML form gives 0.
  const int numbers =
      Global.AirMode ? (has.MAWBNo || has.HAWBNo ? 2 : 0)
      : Global.SeaMode && Global.ValueSwitches.XMLForm && (has.Registration || has.SONo || has.ManifestNo)
          ? 1
          : 0;
  // All three pages are built even when numbers is 0, so that the edits exist for FilterInput and
  // the page indexes stay fixed. What is left out then is the button that leads away from the
  // declaration numbers.
  for (int group = 0; group < 3; ++group) {
    auto* page = new QWidget(NumberGroups);
    QHBoxLayout* row = nullptr;
    if (group == 0) {
      pair(page, "報單號碼", AppNoFromEdit, AppNoToEdit, row);
      if (numbers > 0) {
        QToolButton* toNumbers =
            SmallButton(page, "SONoFilterSBtn", numbers == 2 ? "用提單號碼篩選" : "用海關通關號碼篩選");
        row->addWidget(toNumbers);
        connect(toNumbers, &QToolButton::clicked, this, [this, numbers] { ShowNumberGroup(numbers); });
      }
    } else if (group == 1) {
      // No clear button of its own: the page gets one button for its three edits further down.
      pair(page, "通關號碼", RegistrationEdit, nullptr, row, false);
      pair(page, "SONo", SONoEdit, nullptr, row, false);
      pair(page, "艙單號碼", ManifestNoEdit, nullptr, row, false);
    } else {
      pair(page, "提單號碼", MAWBNoFromEdit, MAWBNoToEdit, row, false);
      row->addWidget(HAWBNoCBox);
    }
    if (group > 0) {
      // Both groups share one clear routine, which always refreshes.
      QToolButton* clear = SmallButton(page, group == 1 ? "ClearSONoSBtn" : "ClearMAWBNoSBtn",
                                       group == 1 ? "清除海關通關號碼、艙單號碼及SO No" : "清除提單號碼");
      clear->setText("x");
      row->addWidget(clear);
      connect(clear, &QToolButton::clicked, this, [this] {
        ClearFilterEdits({SONoEdit, RegistrationEdit, ManifestNoEdit, MAWBNoFromEdit, MAWBNoToEdit});
        ListAgain();
      });
    }
    if (group > 0) {
      QToolButton* back =
          SmallButton(page, group == 1 ? "DeclNoFilter1SBtn" : "DeclNoFilter2SBtn", "用報單號碼篩選");
      row->addWidget(back);
      connect(back, &QToolButton::clicked, this, [this] { ShowNumberGroup(0); });
    }
    NumberGroups->addWidget(page);
  }
  // A stored "1" opens the declaration numbers; any other value, an empty one included, opens the
  // number page if there is one. The index is set directly because ShowNumberGroup would also
  // clear edits and write the setting.
  NumberGroups->setCurrentIndex(numbers > 0 && Global.Settings.Text("FileMgrDefaultFilter") != "1" ? numbers
                                                                                                   : 0);
  FitStackToShownGroup(NumberGroups);
  grid->addWidget(NumberGroups, 1, 4, 1, 3);

  // The target is a reference to the member, which is assigned here. The key serves as both the
  // name of the setting and the box's "settingKey" property.
  const auto box = [&](QCheckBox*& target, const char* name, const char* caption, const char* key,
                       int column) {
    target = new QCheckBox(Caption(caption), top);
    target->setObjectName(name);
    target->setProperty("settingKey", QString::fromStdString(key));
    // The boxes fill two rows column by column, to the right of the groups that span columns 4 to
    // 6: position 3 lands in row 1, column 8.
    grid->addWidget(target, column % 2, 7 + column / 2);
    if (!statusSwitches_) {
      // A tool window's boxes filter its own list only.
      connect(target, &QCheckBox::toggled, this, [this] { Changed(); });
      return;
    }
    target->setChecked(Global.Settings.On(key));
    // The box is checked before this connection is made, and clicked answers to the user alone, so
    // loading the setting does not write it back.
    connect(target, &QCheckBox::clicked, this, [this, key = std::string(key)](bool on) {
      // Runs while the old setting still holds, so the owner can finish with the current list
      // before the change.
      if (BeforeChange) BeforeChange();
      Global.Settings.Switches[key] = on;
      // The switch in memory serves this run and the INI entry keeps it; both are set before the
      // owner lists again.
      WriteSystemINIBool("System", key, on);
      Changed();
    });
  };
  box(OnlyOKDateCBox, "OnlyOKDateCBox", "已結", "FMOnlyOKDate", 0);
  box(NotOKDateCBox, "NotOKDateCBox", "未結", "FMNotOkDate", 1);
  box(SendEDICBox, "SendEDICBox", "已報", "FMSendEDI", 2);
  box(UnsendEDICBox, "UnsendEDICBox", "未報", "FMUnsendEDI", 3);
  box(EDIReleaseCBox, "EDIReleaseCBox", "已放", "FMEDIRelease", 4);
  box(EDIUnreleaseCBox, "EDIUnreleaseCBox", "未放", "FMEDIUnrelease", 5);

  const auto dateButton = [&](const char* name, const char* caption, const char* kind, QLineEdit* from,
                              QLineEdit* to, int column) {
    QPushButton* button = CaptionButton(top, name, caption);
    grid->addWidget(button, 0, column);
    // The owner is told once, after both edits hold the new range, so no listing runs on a
    // half-changed one.
    connect(button, &QPushButton::clicked, this, [this, kind, from, to] {
      const FilterDateRange range = ButtonFilterDateRange(kind);
      from->setText(QtFromBig5(range.From));
      to->setText(QtFromBig5(range.To));
      Changed();
    });
  };
  dateButton("DefaultAppDateBtn", "預設報關日期", "App", AppDateFromEdit, AppDateToEdit, 10);
  dateButton("DefaultGenDateBtn", "預設接單日期", "Gen", CreateDateFromEdit, CreateDateToEdit, 11);
  const auto setDateButton = [&](const char* name, const char* caption, const char* kind, QLineEdit* from,
                                 QLineEdit* to, const char* pressName, int column) {
    // The press name has to equal the name given to the matching dateButton above, because
    // SetDefaultDates looks that button up by it.
    QPushButton* button = CaptionButton(top, name, caption);
    grid->addWidget(button, 1, column);
    connect(button, &QPushButton::clicked, this,
            [this, kind, from, to, pressName] { SetDefaultDates(kind, from, to, pressName); });
  };
  setDateButton("SetAppDateBtn", "設定預設報關日期", "App", AppDateFromEdit, AppDateToEdit,
                "DefaultAppDateBtn", 10);
  setDateButton("SetGenDateBtn", "設定預設接單日期", "Gen", CreateDateFromEdit, CreateDateToEdit,
                "DefaultGenDateBtn", 11);

  // The combos are connected to activated, which setCurrentIndex does not emit.
  // ReloadCustomerCombo, SearchCustomer and CopyFrom can therefore move a combo without a listing
  // for each step.
  connect(CustomerCBox, QOverload<int>::of(&QComboBox::activated), this, [this](int) { CustomerChosen(); });
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchCustomer(); });
  connect(EditCustomerSBtn, &QPushButton::clicked, this, [this] { EditCustomers(); });
  connect(OPNameCBox, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    Changed();
    // Cut to 8 and trimmed exactly as ReloadCustomerCombo does it, so the remembered operator and
    // the one used to load customers agree.
    Global.FileMgrFilterOperator = Trim(std::string(Big5SafeHead(Big5FromQt(OPNameCBox->currentText()), 8)));
    // The customer list follows the operator chosen.
    ReloadCustomerCombo();
  });
  connect(IETypeCBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    // The type chosen is the program's file-manager type until the main
    // window switches its profile.
    Global.Settings.Texts["FileManagerIEType"] = IETypeOfIndex(index, Global.DataIEType);
    Changed();
  });
  connect(ExtraFilterCBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    // Kept for the next panel, which selects the same field in Build.
    RememberedFileMgrFilters().SearchFieldIndex = index;
    // Without a text to search for, the choice of field does not affect the rows, so the list is
    // left alone.
    if (!Trim(TextOf(ExtraFilterEdit)).empty()) ListAgain();
  });
}

// Edits report when they are left, not at each keystroke: entering stores the text and leaving
// compares it. The focus branches return false, so the edit still handles the event itself.
bool TFileMgrFilterBar::eventFilter(QObject* object, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (!edit || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
    return QWidget::eventFilter(object, event);
  if (event->type() == QEvent::FocusIn) {
    // The second edit of a range takes the first one's text when it is
    // entered empty.
    const std::pair<QLineEdit*, QLineEdit*> ranges[] = {{AppNoFromEdit, AppNoToEdit},
                                                        {FileFromEdit, FileToEdit},
                                                        {InvoiceFromEdit, InvoiceToEdit},
                                                        {OrderNoFromEdit, OrderNoToEdit},
                                                        {CustomNoFromEdit, CustomNoToEdit}};
    // With "A100" in the first edit, entering the empty second one fills in "A100", which narrows
    // the list to that one value until the upper end is changed. The date ranges are not among
    // these pairs.
    for (const auto& [from, to] : ranges)
      if (edit == to && to->text().isEmpty() && !from->text().isEmpty()) {
        to->setText(from->text());
        to->setCursorPosition(static_cast<int>(to->text().size()));
        // The edit was empty when it was entered, so leaving it with the copied text counts as a
        // change.
        enterText_.clear();
        Changed();
        return false;
      }
    enterText_ = TextOf(edit);
    return false;
  }
  std::string text = TextOf(edit);
  if (edit->property("dateEdit").toBool()) {
    text = Trim(text);
    // Blanks around a date do not count as a change, so adding one does not list again.
    if (text == Trim(enterText_)) return false;
    // A date the reader takes is shown in the display format; one it
    // refuses stays as typed after its message.
    TDateTime date = 0;
    // An emptied date skips the reader but still goes on to the report below, which lifts that
    // bound. The text is rewritten before the report, so the owner's FilterInput sees the display
    // format.
    if (!text.empty() && ParseDateText(text, date, true)) edit->setText(QtFromBig5(DateToDisplayText(date)));
  } else if (text == enterText_) {
    return false;
  }
  // Read from the edit again because a date may just have been reformatted; another focus loss
  // without typing then compares equal and reports nothing.
  enterText_ = TextOf(edit);
  // The clearance and bill numbers report through ListAgain; the declaration numbers, though they
  // share the same stack, report through Changed.
  const bool numberGroup = edit == RegistrationEdit || edit == SONoEdit || edit == ManifestNoEdit ||
                           edit == MAWBNoFromEdit || edit == MAWBNoToEdit;
  if (numberGroup)
    ListAgain();
  else
    Changed();
  return false;
}

// Empties every edit given and tells whether at least one held text, looking before it clears.
// Null entries are skipped. Clearing by code raises no focus event, so the caller must report the
// change itself.
bool TFileMgrFilterBar::ClearFilterEdits(std::initializer_list<QLineEdit*> edits) {
  bool held = false;
  for (QLineEdit* edit : edits) {
    if (!edit) continue;
    held = held || !edit->text().isEmpty();
    edit->clear();
  }
  return held;
}

void TFileMgrFilterBar::SwitchFilterPanel() { SetFilterPanelMode(NextFilterPanelMode(filterPanelMode_)); }

// Modes run from 1 to 6 and pages from 0 to 5; a mode outside the range, such as 0 or 7, shows the
// first group. The edits keep their texts.
void TFileMgrFilterBar::SetFilterPanelMode(int mode) {
  filterPanelMode_ = mode >= 1 && mode <= 6 ? mode : 1;
  FilterGroups->setCurrentIndex(filterPanelMode_ - 1);
}

// Switches the page and remembers the side, but calls neither callback, so the list stays as it is
// until the next report.
void TFileMgrFilterBar::ShowNumberGroup(int group) {
  if (group == 0) {
    for (QLineEdit* edit : {MAWBNoFromEdit, MAWBNoToEdit, SONoEdit, RegistrationEdit}) edit->clear();
  } else {
    // FilterInput also reads hidden pages, so declaration numbers left behind would go on
    // narrowing the list unseen.
    AppNoFromEdit->clear();
    AppNoToEdit->clear();
  }
  // Keeps only the side, "1" for the declaration numbers and "2" for the other page; which other
  // page that is gets worked out anew in Build.
  Global.Settings.Texts["FileMgrDefaultFilter"] = group == 0 ? "1" : "2";
  NumberGroups->setCurrentIndex(group);
}

// Takes a snapshot of the controls at the moment of the call and changes nothing. Hidden and
// disabled controls are read like visible ones.
FileMgrFilterInput TFileMgrFilterBar::FilterInput() const {
  FileMgrFilterInput in;
  in.OnlyOKDate = OnlyOKDateCBox->isChecked();
  in.NotOKDate = NotOKDateCBox->isChecked();
  in.SendEDI = SendEDICBox->isChecked();
  in.UnsendEDI = UnsendEDICBox->isChecked();
  in.EDIRelease = EDIReleaseCBox->isChecked();
  in.EDIUnrelease = EDIUnreleaseCBox->isChecked();
  // Pairs each text member of the input with its edit, so a new range needs a line here or its
  // edit has no effect. The texts go over in Big5 as typed, untrimmed.
  const std::pair<std::string FileMgrFilterInput::*, const QLineEdit*> texts[] = {
      {&FileMgrFilterInput::CreateDateFrom, CreateDateFromEdit},
      {&FileMgrFilterInput::CreateDateTo, CreateDateToEdit},
      {&FileMgrFilterInput::SendDateFrom, SendDateFromEdit},
      {&FileMgrFilterInput::SendDateTo, SendDateToEdit},
      {&FileMgrFilterInput::IEDateFrom, IEDateFromEdit},
      {&FileMgrFilterInput::IEDateTo, IEDateToEdit},
      {&FileMgrFilterInput::AppDateFrom, AppDateFromEdit},
      {&FileMgrFilterInput::AppDateTo, AppDateToEdit},
      {&FileMgrFilterInput::AppNoFrom, AppNoFromEdit},
      {&FileMgrFilterInput::AppNoTo, AppNoToEdit},
      {&FileMgrFilterInput::FileFrom, FileFromEdit},
      {&FileMgrFilterInput::FileTo, FileToEdit},
      {&FileMgrFilterInput::InvoiceFrom, InvoiceFromEdit},
      {&FileMgrFilterInput::InvoiceTo, InvoiceToEdit},
      {&FileMgrFilterInput::MAWBNoFrom, MAWBNoFromEdit},
      {&FileMgrFilterInput::MAWBNoTo, MAWBNoToEdit},
      {&FileMgrFilterInput::OrderNoFrom, OrderNoFromEdit},
      {&FileMgrFilterInput::OrderNoTo, OrderNoToEdit},
      {&FileMgrFilterInput::CustomNoFrom, CustomNoFromEdit},
      {&FileMgrFilterInput::CustomNoTo, CustomNoToEdit},
      {&FileMgrFilterInput::BrokerBox, BrokerBoxEdit},
      {&FileMgrFilterInput::BrokerID, BrokerIDEdit},
      {&FileMgrFilterInput::ExtraFilterText, ExtraFilterEdit}};
  for (const auto& [value, edit] : texts) in.*value = TextOf(edit);
  const int field = ExtraFilterCBox->currentIndex();
  // An empty combo has the index -1; the field then keeps its default.
  if (field >= 0 && field < static_cast<int>(searchFields_.size()))
    in.ExtraFilterField = searchFields_[static_cast<std::size_t>(field)];
  in.CustomerIndex = CustomerCBox->currentIndex();
  in.CustomerText = Big5FromQt(CustomerCBox->currentText());
  in.OperatorIndex = OPNameCBox->currentIndex();
  in.OperatorText = Big5FromQt(OPNameCBox->currentText());
  in.IETypeIndex = IETypeCBox->currentIndex();
  in.HouseBill = Global.Settings.Text("DefaultMAWBNoHAWBNo") == "2";
  in.Registration = TextOf(RegistrationEdit);
  in.SONo = TextOf(SONoEdit);
  in.ManifestNo = TextOf(ManifestNoEdit);
  in.NumbersByMode = NumbersByMode;
  in.OwnRowsOnly = OwnRowsOnly;
  // With the switch off the member keeps its default, whatever number is stored.
  if (Global.Settings.On("NearDeclDays")) in.NearDeclDays = Global.Settings.Number("NearDeclDaysInt");
  // A workstation held to one broker box lists that box's files only.
  if (Global.Settings.On("HasSpecifyBrokerBox") && Global.Settings.On("IsSpecifyBrokerBox"))
    in.SpecifiedBrokerBox = Trim(Global.Settings.Text("SpecifyBrokerBox"));
  return in;
}

std::string TFileMgrFilterBar::ChosenCustomer() const {
  if (CustomerCBox->currentIndex() <= 0) return {};
  return Trim(std::string(Big5SafeHead(Big5FromQt(CustomerCBox->currentText()), Global.CustomerCodeWidth)));
}

void TFileMgrFilterBar::CustomerChosen() {
  Changed();
  // ReloadCustomerCombo hands this code to LoadCustomerList, which returns the index to select, so
  // the choice can survive a reload.
  Global.FileMgrFilterCustomer =
      Trim(Big5SafeHead(Big5FromQt(CustomerCBox->currentText()), Global.CustomerCodeWidth));
}

void TFileMgrFilterBar::SearchCustomer() {
  std::vector<std::string> lines;
  for (int i = 1; i < CustomerCBox->count(); ++i) lines.push_back(Big5FromQt(CustomerCBox->itemText(i)));
  const std::string code = Trim(InstalledFileMgrHooks().SearchCustomer(lines));
  if (code.empty()) return;
  // An empty answer has already returned, and a code that no line carries leaves the combo and the
  // list as they were. The comparison cuts each line as ChosenCustomer does.
  for (int i = 1; i < CustomerCBox->count(); ++i)
    if (Trim(Big5SafeHead(Big5FromQt(CustomerCBox->itemText(i)), Global.CustomerCodeWidth)) == code) {
      CustomerCBox->setCurrentIndex(i);
      // Called by hand, as setting the index in code does not emit activated.
      CustomerChosen();
      return;
    }
}

// The owner gets its turn before the customer window opens. The combo is loaded again only when
// the hook returns true, and the list itself is not asked to refresh.
void TFileMgrFilterBar::EditCustomers() {
  if (BeforeChange) BeforeChange();
  if (InstalledFileMgrHooks().EditCustomers(ChosenCustomer())) ReloadCustomerCombo();
}

// Depends on the operator combo: its first line, or none, stands for all operators. The customer
// to select comes from the global filter and not from the combo, whose lines are about to be
// replaced.
void TFileMgrFilterBar::ReloadCustomerCombo() {
  std::vector<std::string> customers;
  // On "全部" every customer is listed, whoever serves it.
  const std::string op = OPNameCBox->currentIndex() > 0
                             ? Trim(std::string(Big5SafeHead(Big5FromQt(OPNameCBox->currentText()), 8)))
                             : "全部"_b5;
  const int index = LoadCustomerList(customers, op, Global.FileMgrFilterCustomer, Global.CustomerCodeWidth);
  FillCombo(CustomerCBox, customers, index);
}

// The panel moves to the extra filter even when the field is not searchable, and then the combo
// and the focus stay where they were. Nothing is listed yet; that waits until the user leaves the
// edit with a changed text.
void TFileMgrFilterBar::ChooseExtraFilterField(const std::string& field) {
  SetFilterPanelMode(6);
  const auto found = std::find(searchFields_.begin(), searchFields_.end(), field);
  if (found == searchFields_.end()) return;
  ExtraFilterCBox->setCurrentIndex(static_cast<int>(found - searchFields_.begin()));
  ExtraFilterEdit->setFocus();
}

void TFileMgrFilterBar::SetDefaultDates(const std::string& kind, QLineEdit* from, QLineEdit* to,
                                        const char* pressName) {
  TSetDateFrm form(kind, this);
  if (form.exec() != QDialog::Accepted) return;
  // Read only after the dialog is accepted, so the choices that count are those in force at that
  // point. DoShow goes before DoPress; with neither, the edits keep their dates.
  const FileMgrDateDefaults v = ReadFileMgrDateDefaults(kind);
  if (v.DoShow) {
    const FilterDateRange range = InitialFilterDateRange(kind);
    from->setText(QtFromBig5(range.From));
    to->setText(QtFromBig5(range.To));
    Changed();
  } else if (v.DoPress) {
    // Clicking the button runs its own handler, which fills the edits and reports the change, so
    // neither is repeated here.
    if (auto* press = findChild<QPushButton*>(pressName)) press->click();
  }
}

// Pairs the controls of both panels by object name; one without a counterpart keeps its value. The
// owner is not told, so the caller has to list afterwards.
void TFileMgrFilterBar::CopyFrom(const TFileMgrFilterBar& other) {
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    if (const auto* source = other.findChild<QLineEdit*>(edit->objectName())) edit->setText(source->text());
  for (QCheckBox* box : findChildren<QCheckBox*>())
    if (const auto* source = other.findChild<QCheckBox*>(box->objectName())) {
      // In a tool window toggled would otherwise report a change for each box copied.
      const QSignalBlocker quiet(box);
      box->setChecked(source->isChecked());
    }
  for (QComboBox* combo : findChildren<QComboBox*>())
    if (const auto* source = other.findChild<QComboBox*>(combo->objectName())) {
      // The operator's customer list first, so that the customer chosen
      // is found in it.
      const QSignalBlocker quiet(combo);
      // The lists may differ in length; an index past the end of this one is not taken over.
      if (source->currentIndex() < combo->count()) combo->setCurrentIndex(source->currentIndex());
      if (combo == OPNameCBox) ReloadCustomerCombo();
    }
  // Set once more after the loop, since reloading for the operator refills the customer combo and
  // may undo the index copied earlier.
  if (const int index = other.CustomerCBox->currentIndex(); index >= 0 && index < CustomerCBox->count())
    CustomerCBox->setCurrentIndex(index);
  SetFilterPanelMode(other.FilterPanelMode());
  // The page is set directly: ShowNumberGroup would clear numbers just copied and write the
  // setting.
  NumberGroups->setCurrentIndex(other.NumberGroups->currentIndex());
}

}  // namespace vyr
