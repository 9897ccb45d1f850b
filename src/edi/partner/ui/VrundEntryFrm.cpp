/*
 * Runs the entry dialog for one of two table sets, four tables for shipping orders or seven for
 * waybills, picked by a flag at construction. Table 1 is the header and the others follow its
 * current row, except that table 4 of the waybills follows table 3. The constructor builds grids
 * over closed tables; the first show opens them and hooks checks, defaults and key tracking into
 * their events. Filtering, sending and closing first store pending edits through PostRow and stop
 * when it answers false. When an edited header is posted, its detail rows are moved from the old
 * key to the new one.
 */
#include "edi/partner/ui/VrundEntryFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/partner/PartnerMessage.h"
#include "edi/partner/ShippingOrderRules.h"
#include "edi/partner/WaybillRules.h"
#include "edi/partner/ui/VrundCustomerFrm.h"
#include "edi/partner/ui/VrundSenderFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// A check that refused a row has shown its message already.
constexpr int kRefusedRow = -4711;
// Thrown inside BeforePost, it leaves rows.Post() before the row is stored. The code lets PostRow
// tell this refusal from a database error, which still needs its message.
[[noreturn]] void RefuseRow() { throw DbError(DbErrorKind::General, kRefusedRow, "refused"); }

// Matches by field name alone, whatever the record, and the comparison is exact to the letter
// case.
bool IsEntryDateField(const std::string& field) {
  for (const char* date : {"MAWBDate", "FlightDate", "DepartureDate", "ETDDate", "ETADate"})
    if (field == date) return true;
  return false;
}

}  // namespace

TVrundEntryFrm::TVrundEntryFrm(QWidget* parent, bool shippingOrder)
    : QDialog(parent), shippingOrder_(shippingOrder), records_(shippingOrder ? 4 : 7) {
  const std::string stem = shippingOrder ? "VUCTSOD" : "VUCTCOL";
  // Slots are indexed by the record number itself, so slot 0 stays empty and the highest record,
  // 7, fits the arrays of 8. The tables must exist before the first GridWithNavigator call, which
  // dereferences Rows(record).
  for (int r = 1; r <= records_; ++r)
    tables_[static_cast<std::size_t>(r)] = std::make_unique<Table>(stem + std::to_string(r));
  auto* layout = new QVBoxLayout(this);

  auto* filter = new QHBoxLayout;
  MAWBNoEdit = new QLineEdit(this);
  MAWBNoEdit->setObjectName("MAWBNoEdit");
  MAWBNoEdit->setToolTip(Caption("用 提單主號 篩選"));
  NotSentYetCBox = new QCheckBox(Caption("未傳"), this);
  NotSentYetCBox->setObjectName("NotSentYetCBox");
  CopyMWABNoSBtn = new QToolButton(this);
  CopyMWABNoSBtn->setObjectName("CopyMWABNoSBtn");
  CopyMWABNoSBtn->setText(Caption("複製"));
  CopyMWABNoSBtn->setToolTip(Caption("複製提單主號至資料輸入區"));
  ClearMAWBNoSBtn = new QToolButton(this);
  ClearMAWBNoSBtn->setObjectName("ClearMAWBNoSBtn");
  ClearMAWBNoSBtn->setText(Caption("清除"));
  ClearMAWBNoSBtn->setToolTip(Caption("清除篩選的提單主號"));
  filter->addWidget(new QLabel(Caption("提單主號"), this));
  filter->addWidget(MAWBNoEdit);
  filter->addWidget(CopyMWABNoSBtn);
  filter->addWidget(ClearMAWBNoSBtn);
  filter->addWidget(NotSentYetCBox);
  filter->addStretch(1);
  layout->addLayout(filter);

  headerRow_ = new QHBoxLayout;
  headerRow_->addWidget(GridWithNavigator(1, this), 3);
  layout->addLayout(headerRow_, 2);
  // Several headers can go into one send; CollectSendEntries reads this selection.
  Grid(1)->MultiSelect = true;

  // The details below the header: T2 and T3 (with T4 of the house waybills
  // on the waybill form); the rest on the panel.
  const std::vector<int> below = shippingOrder ? std::vector<int>{2, 3} : std::vector<int>{2, 3, 4};
  const std::vector<int> panel = shippingOrder ? std::vector<int>{4} : std::vector<int>{5, 6, 7};
  auto* details = new QHBoxLayout;
  for (int r : below) details->addWidget(GridWithNavigator(r, this), 1);
  layout->addLayout(details, 1);

  Panel = new QWidget(this);
  Panel->setObjectName(shippingOrder ? "T4Panel" : "T5T6T7Panel");
  // The panel is in no layout and lies over the other grids when shown, so it needs a filled
  // background to keep them from showing through.
  Panel->setAutoFillBackground(true);
  auto* panelLayout = new QVBoxLayout(Panel);
  auto* panelGrids = new QHBoxLayout;
  for (int r : panel) panelGrids->addWidget(GridWithNavigator(r, Panel), 1);
  panelLayout->addLayout(panelGrids, 1);
  CloseBtn = CaptionButton(Panel, "CloseBtn", "關 閉(X)", false);
  panelLayout->addWidget(CloseBtn, 0, Qt::AlignRight);
  Panel->hide();

  auto* buttons = new QHBoxLayout;
  RoleBtn = CaptionButton(this, "RoleBtn", "交易伙伴(C)", false);
  PanelBtn = shippingOrder ? CaptionButton(this, "T4Btn", "T4 (T)", false)
                           : CaptionButton(this, "T5T6T7Btn", "T5 T6 T7 (T)", false);
  SendBtn = CaptionButton(this, "SendBtn", "傳  送 (S)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", shippingOrder ? "離  開 (X)" : "離 開 (X)", false);
  buttons->addStretch(1);
  for (QPushButton* button : {RoleBtn, PanelBtn, SendBtn, ExitBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);

  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
  connect(RoleBtn, &QPushButton::clicked, this, &TVrundEntryFrm::RoleBtnClick);
  connect(SendBtn, &QPushButton::clicked, this, &TVrundEntryFrm::SendBtnClick);
  connect(PanelBtn, &QPushButton::clicked, this, &TVrundEntryFrm::PanelBtnClick);
  // CloseBtn sits on the panel and can be clicked only while the panel shows, so the shared toggle
  // works as a plain hide here.
  connect(CloseBtn, &QPushButton::clicked, this, &TVrundEntryFrm::PanelBtnClick);
  connect(CopyMWABNoSBtn, &QToolButton::clicked, this, &TVrundEntryFrm::CopyMWABNoSBtnClick);
  connect(ClearMAWBNoSBtn, &QToolButton::clicked, this, &TVrundEntryFrm::ClearMAWBNoSBtnClick);
  connect(MAWBNoEdit, &QLineEdit::editingFinished, this, &TVrundEntryFrm::ApplyWaybillFilter);
  // clicked is not emitted by setChecked, so FormShow can preset the box and then apply the filter
  // once itself.
  connect(NotSentYetCBox, &QCheckBox::clicked, this, &TVrundEntryFrm::ApplyWaybillFilter);
  PrepareForm(this);
}

// The grids are child widgets, deleted by the QWidget base after the members of this class,
// tables_ among them, are gone. Detaching them here keeps a grid from reaching a destroyed table.
TVrundEntryFrm::~TVrundEntryFrm() {
  for (TMKGrid* grid : grids_)
    if (grid) grid->SetDataSet(nullptr);
}

// Builds the grid and navigator of one record inside a box owned by the parent and enters the grid
// in grids_. The table is still closed at this point; OpenTables connects the grid to it later.
QWidget* TVrundEntryFrm::GridWithNavigator(int record, QWidget* parent) {
  const std::string stem = shippingOrder_ ? "VUCTSOD" : "VUCTCOL";
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new TMKGrid(box);
  grid->setObjectName(QString::fromStdString(stem + std::to_string(record) + "DBGrid"));
  std::vector<TMKGridColumn> columns;
  for (const EntryColumn& entry : ColumnsOf(record)) {
    TMKGridColumn column;
    column.FieldName = entry.Field;
    column.Title = entry.Caption();
    column.PickList = entry.PickList;
    columns.push_back(column);
  }
  grid->SetColumns(columns);
  // StoreTyped answers true once it has dealt with the text, and false when it has stored nothing
  // and leaves the text to the grid.
  grid->GridModel()->StoreText = [this, record](Field& field, const std::string& text) {
    return StoreTyped(record, field, text);
  };
  grids_[static_cast<std::size_t>(record)] = grid;
  layout->addWidget(grid, 1);
  Table& rows = Rows(record);
  std::vector<NavigatorAction> moves = StandardNavigatorActions(rows);
  // The standard Delete and Post are replaced: DeleteRow asks first and takes dependent rows
  // along, and PostRow turns a DbError into a message instead of letting it escape from the
  // button's handler.
  ReplaceNavigatorAction(moves, "Delete", [this, record] { DeleteRow(record); });
  ReplaceNavigatorAction(moves, "Post", [this, record] { PostRow(record); });
  layout->addWidget(NavigatorBar(box, (stem + std::to_string(record) + "DBNavigator").c_str(), rows, grid,
                                 moves, [this] { ShowHeaderEdits(); }));
  return box;
}

const std::vector<EntryColumn>& TVrundEntryFrm::ColumnsOf(int record) const {
  return shippingOrder_ ? ShippingOrderColumns(record) : WaybillColumns(record);
}

EntryCheck TVrundEntryFrm::CheckRow(int record, DataSet& rows) const {
  return shippingOrder_ ? CheckShippingOrderRow(record, rows) : CheckWaybillRow(record, rows);
}

// Tries three rules in order, and the first that applies decides: date fields, header columns with
// a fixed pick list, then upper-case fields.
bool TVrundEntryFrm::StoreTyped(int record, Field& field, const std::string& text) {
  const std::string& name = field.FieldName();
  if (IsEntryDateField(name)) {
    TDateTime date = 0;
    // Blank text clears the date. Text that ReadEntryDate cannot read leaves the old value
    // standing, and the answer is still true, so the raw text is not passed on.
    if (Trim(text).empty())
      field.Clear();
    else if (ReadEntryDate(text, date))
      field.SetAsDateTime(date);
    return true;
  }
  if (record == 1) {
    for (const EntryColumn& column : ColumnsOf(1)) {
      // The list tested is the one from ColumnsOf, not the grid's copy. Codes that
      // FillPartyPickLists puts into the grid later therefore do not restrict what can be typed.
      if (column.Field != name || column.PickList.empty()) continue;
      field.SetAsString(KeepChoice(Trim(text), column.PickList));
      return true;
    }
  }
  const bool upper =
      shippingOrder_ ? IsUpperCaseShippingOrderField(record, name) : IsUpperCaseWaybillField(record, name);
  if (!upper) return false;
  field.SetAsString(AsciiUpper(text));
  return true;
}

// Runs from AfterInsert of the detail tables, so a new row has its units and number before the
// user types. Header rows get no defaults.
void TVrundEntryFrm::NewRowDefaults(int record, DataSet& rows) {
  const auto set = [&rows](const char* field, const char* value) {
    rows.FieldByName(field).SetAsString(value);
  };
  const WaybillListEntry key = KeyOf(Rows(1));
  if (shippingOrder_) {
    if (record == 2) set("TransportationType", "A");
    if (record == 3) {
      for (const char* unit : {"LengthUnit", "WidthUnit", "HeightUnit"}) set(unit, "CM");
      set("PackageUnit", "CTN");
    }
    if (record == 3 || record == 4) rows.FieldByName("ItemNo").SetAsInteger(Rows(record).RecordCount() + 1);
    return;
  }
  if (record == 2) {
    set("VolumnWeightUnit", "KGS");
    set("TotalPackageQTYUnit", "CTN");
  }
  if (record == 2 || record == 4)
    for (const char* unit : {"LengthUnit", "WidthUnit", "HeightUnit"}) set(unit, "CM");
  if (record == 4) set("PackageQTYUnit", "CTN");
  // Rows of table 4 are numbered within the house row that is current in table 3; the other tables
  // pass 0 for the house.
  const int house = record == 4 ? static_cast<int>(Rows(3).FieldByName("ItemNO").AsInteger()) : 0;
  // The number field is spelled differently from table to table, and FieldByName needs the right
  // one for the record.
  const char* number = record == 2 ? "ItemNo" : record == 4 ? "SEQ" : "ItemNO";
  rows.FieldByName(number).SetAsInteger(NextWaybillItemNo(record, key.Customer, key.MAWBNO, house));
}

// Gives an empty entry when the table is closed or has no row. A row being inserted counts even
// while the table is otherwise empty, so its typed key can be read. Third is filled for shipping
// orders only.
WaybillListEntry TVrundEntryFrm::KeyOf(DataSet& rows) const {
  if (!rows.Active() || (rows.IsEmpty() && rows.State() != DataSetState::Insert)) return {};
  return {rows.FieldByName("Customer").AsString(), rows.FieldByName("MAWBNO").AsString(),
          shippingOrder_ ? rows.FieldByName("HAWBNO").AsString() : std::string{}};
}

// Opens in rising order, so a master is open before the tables that follow it: 1 before all
// others, 3 before 4. The check and default handlers are set before each Open; the header's key
// handlers come after the loop, so the opening itself cannot run them.
void TVrundEntryFrm::OpenTables() {
  const std::string link = shippingOrder_ ? "Customer;MAWBNO;HAWBNO" : "Customer;MAWBNO";
  for (int r = 1; r <= records_; ++r) {
    Table& rows = Rows(r);
    if (r == 1) rows.SetIndexFieldNames(link);
    // Dimension rows belong to one house waybill, so ItemNO joins the link. Tied to the header
    // alone, the grid would mix the rows of all its houses.
    if (r == 4 && !shippingOrder_)
      rows.SetMaster(&Rows(3), "Customer;MAWBNO;ItemNO", "Customer;MAWBNO;ItemNO");
    else if (r > 1)
      rows.SetMaster(&Rows(1), link, link);
    rows.Events.BeforePost = [this, r](DataSet& row) {
      const EntryCheck check = CheckRow(r, row);
      if (check.Message.empty()) return;
      // A negative column means the check names none; the grid then keeps its selected column.
      // Selection and focus are set before the message, so the user is back at the refused cell
      // when it closes.
      if (check.Column >= 0) Grid(r)->SetSelectedIndex(check.Column);
      Grid(r)->setFocus();
      ShowMessageBox(check.Message, mtError, mbOK);
      RefuseRow();
    };
    rows.Events.AfterInsert = [this, r](DataSet& row) {
      if (r > 1) NewRowDefaults(r, row);
    };
    rows.Open();
    Grid(r)->SetDataSet(&rows);
  }
  Table& header = Rows(1);
  // The key is taken as the edit starts, since after the post only the new values can be read from
  // the row. HeaderPosted uses it to find the details still stored under the old key.
  header.Events.AfterEdit = [this](DataSet& row) {
    rememberedKey_ = KeyOf(row);
    keyRemembered_ = true;
  };
  header.Events.AfterPost = [this](DataSet& row) { HeaderPosted(row); };
  header.Events.AfterCancel = [this](DataSet&) { keyRemembered_ = false; };
  header.Events.AfterScroll = [this](DataSet&) { ShowHeaderEdits(); };
  if (!shippingOrder_) {
    Table& houses = Rows(3);
    // The same scheme for a house waybill, whose dimension rows hang on its ItemNO. Zero stands
    // for no number remembered.
    houses.Events.AfterEdit = [this](DataSet& row) {
      rememberedItem_ = static_cast<int>(row.FieldByName("ItemNO").AsInteger());
    };
    houses.Events.AfterCancel = [this](DataSet&) { rememberedItem_ = 0; };
    houses.Events.AfterPost = [this](DataSet& row) {
      // Reads and resets in one step, so neither the early return nor a failed move leaves an old
      // number behind for the next post.
      const int item = std::exchange(rememberedItem_, 0);
      const int now = static_cast<int>(row.FieldByName("ItemNO").AsInteger());
      // If house 2 is renumbered to 5, the rows of item 2 are moved to 5. If it stays 2, or no
      // edit was remembered, nothing is moved.
      if (item == 0 || item == now) return;
      try {
        MoveHouseDimensions(row.FieldByName("Customer").AsString(), row.FieldByName("MAWBNO").AsString(),
                            item, now);
      } catch (const DbError& error) {
        ShowMessageBox(error.what(), mtError, mbOK);
      }
      // Runs after a failed move as well, so the grid shows what is really stored.
      Rows(4).Refresh();
    };
  }
  // The header's own checks run before the key rules: a refused post keeps
  // the remembered key for the next try.
}

// Runs after the header row is stored and carries its details over to the new key. A pending
// detail row that cannot be posted is cancelled, because leaving it open would bring the old key
// back later.
void TVrundEntryFrm::HeaderPosted(DataSet& row) {
  // Without a remembered key no edit went before this post, so there is no old key to move from.
  if (!keyRemembered_) return;
  // Cleared before the move, so a move that fails is not repeated by the next post with a stale
  // key.
  keyRemembered_ = false;
  const WaybillListEntry now = KeyOf(row);
  // Both keys go to the move even when they are equal; no comparison is made here.
  const WaybillListEntry before = rememberedKey_;
  // A detail row still being edited is stored first: stored after the move
  // it would write the old key back and lose its header.
  for (int r = 2; r <= records_; ++r)
    if (!PostRow(r)) Rows(r).Cancel();
  try {
    if (shippingOrder_)
      MoveShipmentDetails(before, now);
    else
      MoveWaybillDetails(before.Customer, before.MAWBNO, now.Customer, now.MAWBNO);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  RefreshDetails();
}

// Closed tables are skipped for the refresh, but their grids are redrawn all the same.
void TVrundEntryFrm::RefreshDetails() {
  for (int r = 2; r <= records_; ++r) {
    if (Rows(r).Active()) Rows(r).Refresh();
    Grid(r)->DataChanged();
  }
}

void TVrundEntryFrm::CloseTables() {
  // Goes from the last table to the first, so a detail is closed before the master it follows.
  for (int r = records_; r >= 1; --r) {
    Table& rows = Rows(r);
    if (!rows.Active()) continue;
    // closeEvent has posted the rows before it comes here. A row still pending is stored if
    // possible and otherwise cancelled, so that the table is closed with no edit open.
    if (rows.State() != DataSetState::Browse) {
      try {
        rows.Post();
      } catch (const DbError&) {
        rows.Cancel();
      }
    }
    // The grid lets go before Close, so it does not draw from a table that is being closed.
    Grid(r)->SetDataSet(nullptr);
    rows.Close();
  }
}

void TVrundEntryFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  // Set before the call, so a show event arriving while FormShow has a message open does not start
  // it a second time.
  shown_ = true;
  FormShow();
}

void TVrundEntryFrm::FormShow() {
  // FormShow is public and may be called again; once the header is open, the tables and the user's
  // filter stay as they are.
  if (Rows(1).Active()) return;
  try {
    OpenTables();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  FillPartyPickLists();
  const int mawbEntry = Global.Roles.EntryField("EY88");
  const std::string mawbNo = mawbEntry > 0 ? Trim(ReadWorkEntryField(mawbEntry)) : std::string{};
  MAWBNoEdit->setText(QtFromBig5(mawbNo));
  // With a master number from the work entry the form starts on that number, sent or not. Without
  // one it starts on the rows not sent yet.
  NotSentYetCBox->setChecked(mawbNo.empty());
  ApplyWaybillFilter();
}

void TVrundEntryFrm::ApplyWaybillFilter() {
  Table& header = Rows(1);
  if (!header.Active()) return;
  // A pending header edit is stored before the rows are read again. If it cannot be stored, the
  // old filter stays in force and the row stays open.
  if (header.State() != DataSetState::Browse && !PostRow(1)) return;
  const std::string text = Trim(Big5FromQt(MAWBNoEdit->text()));
  const bool notSent = NotSentYetCBox->isChecked();
  // The text and the flag are captured by value, so the rows keep to the filter as applied here
  // while the user types the next one.
  header.SetOnFilterRecord([text, notSent](DataSet& row) {
    return PassesWaybillFilter(text, notSent, row.FieldByName("MAWBNO").AsString(),
                               row.FieldByName("SendTimes").AsInteger());
  });
  // With an empty text and the box unchecked the filter is switched off, and all headers show.
  header.SetFiltered(notSent || !text.empty());
  header.Refresh();
  // Selected rows may have dropped out of the filter, and a later send must not pick them up
  // unseen.
  Grid(1)->ClearSelectedRows();
  Grid(1)->DataChanged();
  RefreshDetails();
  ShowHeaderEdits();
}

void TVrundEntryFrm::FillPartyPickLists() {
  std::vector<std::string> partners, parties;
  try {
    // Filled one after the other: if the second call fails, the list from the first is still used.
    partners = FillRoleList("T", "T");
    parties = FillRoleList("T", "A");
  } catch (const DbError&) {
    // Without the party table the codes are typed.
  }
  const std::vector<std::string> partyFields =
      shippingOrder_ ? std::vector<std::string>{"Shipper", "Consignee", "Forwarder", "ForwarderOverseasAgent",
                                                "CargoTerminal"}
                     : std::vector<std::string>{"Consigner", "Consignee", "Notification"};
  // The step of 2 visits the header alone for shipping orders, and tables 1 and 3 for waybills,
  // the two whose columns take party codes. Customer is the header's only, with the list of
  // partners.
  for (int r = 1; r <= (shippingOrder_ ? 1 : 3); r += 2) {
    std::vector<TMKGridColumn> columns = Grid(r)->Columns();
    for (TMKGridColumn& column : columns) {
      if (r == 1 && column.FieldName == "Customer") column.PickList = partners;
      for (const std::string& field : partyFields)
        if (column.FieldName == field) column.PickList = parties;
    }
    Grid(r)->SetColumns(columns);
  }
}

// A closed table or one without a pending edit counts as success, so callers can run through all
// records without testing states.
bool TVrundEntryFrm::PostRow(int record) {
  Table& rows = Rows(record);
  if (!rows.Active() || rows.State() == DataSetState::Browse) return true;
  try {
    rows.Post();
  } catch (const DbError& error) {
    // A refused row had its message in BeforePost; any other error is shown here.
    if (error.Code() != kRefusedRow) ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  Grid(record)->DataChanged();
  return true;
}

void TVrundEntryFrm::DeleteRow(int record) {
  Table& rows = Rows(record);
  // An inserted row is not stored yet, so cancelling removes it without a question.
  if (rows.State() == DataSetState::Insert) {
    rows.Cancel();
    return;
  }
  if (rows.IsEmpty()) return;
  if (ShowMessageBox(DeleteRowQuestion(), mtConfirmation, mbYes | mbNo) != mrYes) return;
  // The edit is dropped before the key is read below. Otherwise a newly typed MAWBNO, not yet
  // stored, would be used to delete and the stored rows would be missed.
  if (rows.State() == DataSetState::Edit) rows.Cancel();
  try {
    // A header or a house waybill takes the rows that hang on it along.
    if (record == 1) {
      const WaybillListEntry key = KeyOf(rows);
      if (shippingOrder_)
        DeleteShipment(key);
      else
        DeleteWaybill(key.Customer, key.MAWBNO);
      // The rows were deleted by key and not through this table, so it has to read them again
      // before the details follow.
      rows.Refresh();
      RefreshDetails();
    } else if (record == 3 && !shippingOrder_) {
      DeleteHouseWaybill(rows.FieldByName("Customer").AsString(), rows.FieldByName("MAWBNO").AsString(),
                         static_cast<int>(rows.FieldByName("ItemNO").AsInteger()));
      rows.Refresh();
      Rows(4).Refresh();
    } else {
      rows.Delete();
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  for (int r = 1; r <= records_; ++r) Grid(r)->DataChanged();
}

bool TVrundEntryFrm::CollectSendEntries(std::vector<WaybillListEntry>& entries) {
  entries.clear();
  // Details are posted before the header. If the header's key has changed, its post then finds
  // them stored and can move them along.
  for (int r = records_; r >= 1; --r)
    if (!PostRow(r)) return false;
  TMKGrid* grid = Grid(1);
  Table& header = Rows(1);
  // With nothing selected, the current row is taken as the choice.
  if (grid->SelectedRows().empty() && !header.IsEmpty()) grid->SelectCurrentRow();
  // A copy, so the loop does not depend on the grid's own selection while GotoBookmark moves the
  // cursor.
  const std::vector<std::string> chosen = grid->SelectedRows();
  if (chosen.empty()) {
    grid->setFocus();
    ShowMessageBox(shippingOrder_ ? "沒有託運資料！"_b5 : "沒有提單資料！"_b5, mtWarning, mbOK);
    return false;
  }
  for (const std::string& bookmark : chosen) {
    if (!header.BookmarkValid(bookmark)) continue;
    // Moving the header also moves its details. When a check fails, the cursor stays here, and the
    // grid given the focus shows the rows of the failing entry.
    header.GotoBookmark(bookmark);
    WaybillListEntry entry = KeyOf(header);
    // Waybills have no third key part, so Third carries the consigner instead.
    if (!shippingOrder_) entry.Third = header.FieldByName("Consigner").AsString();
    const SendProblem problem =
        shippingOrder_ ? ShippingOrderSendProblem(entry) : WaybillSendProblem(entry.Customer, entry.MAWBNO);
    // The first problem ends the collecting. The list may then already hold earlier entries, so a
    // caller must go by the return value.
    if (problem) {
      RefreshDetails();
      if (problem.FocusGrid > 1) Grid(problem.FocusGrid)->setFocus();
      ShowMessageBox(problem.Message, mtWarning, mbOK);
      return false;
    }
    entries.push_back(entry);
  }
  if (entries.empty()) {
    // Every chosen row is gone: an empty message would be saved as if sent.
    grid->setFocus();
    ShowMessageBox(shippingOrder_ ? "沒有託運資料！"_b5 : "沒有提單資料！"_b5, mtWarning, mbOK);
    return false;
  }
  return true;
}

void TVrundEntryFrm::SendBtnClick() {
  std::vector<WaybillListEntry> entries;
  if (!CollectSendEntries(entries)) return;
  OpenSender(entries);
  // The header is read again whether or not something was sent, because the filter tests
  // SendTimes.
  if (Rows(1).Active()) {
    Rows(1).Refresh();
    Grid(1)->DataChanged();
  }
}

void TVrundEntryFrm::OpenSender(const std::vector<WaybillListEntry>& entries) {
  std::unique_ptr<TVrundSenderFrm> sender;
  if (shippingOrder_)
    sender = std::make_unique<TVrundCTSODSenderFrm>(this);
  else
    sender = std::make_unique<TVrundCTCOLSenderFrm>(this);
  // Filter and entries are set before exec, since the sender reads them in its first show event.
  sender->FilterText = Trim(Big5FromQt(MAWBNoEdit->text()));
  sender->NotSentOnly = NotSentYetCBox->isChecked();
  sender->SetEntries(entries);
  sender->exec();
}

void TVrundEntryFrm::RoleBtnClick() {
  for (QPushButton* button : {ExitBtn, SendBtn, CloseBtn, RoleBtn}) button->hide();
  {
    // The inner block destroys the party form before the pick lists are read again below.
    TVrundCustomerFrm parties(this);
    parties.exec();
  }
  for (QPushButton* button : {SendBtn, CloseBtn, RoleBtn}) button->show();
  // ExitBtn is left out of the loop above because it shows only while the panel is hidden.
  ExitBtn->setVisible(!Panel->isVisible());
  FillPartyPickLists();
}

void TVrundEntryFrm::PanelBtnClick() {
  Panel->setVisible(!Panel->isVisible());
  if (Panel->isVisible()) {
    // Centred across, a quarter down and half as high as the form. In a form 1000 by 800 with a
    // hint width of 600, the panel starts at 200, 200 and is 600 by 400.
    Panel->setGeometry((width() - Panel->sizeHint().width()) / 2, height() / 4, Panel->sizeHint().width(),
                       height() / 2);
    Panel->raise();
  }
  ExitBtn->setVisible(!Panel->isVisible());
}

void TVrundEntryFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only the horizontal place follows a resize; the panel keeps its top and size until it is shown
  // again.
  if (Panel && Panel->isVisible()) Panel->move((width() - Panel->width()) / 2, Panel->y());
}

void TVrundEntryFrm::CopyMWABNoSBtnClick() { QApplication::clipboard()->setText(MAWBNoEdit->text()); }

void TVrundEntryFrm::ClearMAWBNoSBtnClick() {
  MAWBNoEdit->clear();
  // Clearing the edit by code does not emit editingFinished, so the filter is applied here. The
  // unsent box keeps its state.
  ApplyWaybillFilter();
}

void TVrundEntryFrm::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & Qt::AltModifier) {
    switch (event->key()) {
      case Qt::Key_C: RoleBtnClick(); return;
      case Qt::Key_S: SendBtnClick(); return;
      case Qt::Key_T: PanelBtnClick(); return;
      case Qt::Key_X:
        // With the panel open, the first Alt+X only closes the panel and a second one leaves the
        // form, just as ExitBtn is hidden meanwhile.
        if (Panel->isVisible())
          PanelBtnClick();
        else
          close();
        return;
      default: break;
    }
  }
  QDialog::keyPressEvent(event);
}

// A row a check refuses keeps the window open on it, so that nothing typed
// is lost on leaving.
void TVrundEntryFrm::closeEvent(QCloseEvent* event) {
  // Details come before the header, as in sending. A database error keeps the window open just as
  // a refused row does, since PostRow answers false for both.
  for (int r = records_; r >= 1; --r) {
    if (PostRow(r)) continue;
    event->ignore();
    return;
  }
  CloseTables();
  QDialog::closeEvent(event);
}

}  // namespace vyr
