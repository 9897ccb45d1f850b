// The transfer maps of the master-form editor's formula page: the receiving
// fields of the Item/Packing map and of the body map between the Item,
// trade-facilitation and other-forms bodies, picked from lists of the
// receiving body's fields, and the default map of like numbers.
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <tuple>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/MasterFormFormatDates.h"
#include "design/TransferPickLists.h"
#include "design/ui/EditTableFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The caption comes in as a UTF-8 literal and is turned into Big5 before LocalizeWording sees it.
// Without a pick list the column gets an empty one.
TMKGridColumn TransferColumn(const std::string& field, const char* caption, bool readOnly,
                             std::vector<std::string> pickList = {}) {
  TMKGridColumn column;
  column.FieldName = field;
  column.Title = LocalizeWording(Utf8ToBig5(caption));
  column.ReadOnly = readOnly;
  column.PickList = std::move(pickList);
  return column;
}

// Blank text gives no number at all, which is kept apart from a stored 0. " 12 " gives 12, and
// text that does not start with a number gives 0, as atoll does.
std::optional<long long> StoredTransferNo(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  return std::atoll(trimmed.c_str());
}

// These are the columns shown and entered through a pick list. Each of the names also passes
// IsTransferColumn, which the callbacks test first.
bool IsFirstTransferColumn(const std::string& name) {
  return name == "TransferNo" || name == "ToX1stNo" || name == "ToT1stNo";
}

// rfind with position 0 matches only at the start of the name, so "ToX1stNo" passes while "Type"
// does not.
bool IsTransferColumn(const std::string& name) {
  return name.rfind("Transfer", 0) == 0 || name.rfind("ToX", 0) == 0 || name.rfind("ToT", 0) == 0;
}

// The index is the button id and is cast to TransferBody, so the order here must stay that of the
// enum. The captions also become part of the radio buttons' object names.
const char* const kTransferBodyCaptions[3] = {"Item", "eTrade", "Body"};

}  // namespace

// Display and entry of the receiving columns: the first one through the
// receiving body's list, the others as plain numbers, blank at 0 or less.
void TEditTableFrm::InstallTransferColumns(TMKGrid* grid, bool bodyPage) {
  // The plain pointer is captured by the display callback below, so the table must be created
  // before this call and must live as long as the grid uses the callback.
  Table* table = bodyPage ? bodyTransferTable_.get() : transferTable_.get();
  TMKGridModel* model = grid->GridModel();
  model->ShownText = [this, table, bodyPage](int row, const std::string& name, std::string& text) {
    if (!IsTransferColumn(name) || table->FindField(name) == nullptr) return false;
    const std::optional<long long> stored =
        StoredTransferNo(table->FieldTextAt(row, table->FieldByName(name).Index()));
    if (IsFirstTransferColumn(name)) {
      const std::string type = Trim(table->FieldTextAt(row, table->FieldByName("Type").Index()));
      // The list is looked up at each display, so a newly loaded destinationPickList_ shows
      // without installing the callbacks again. On the Item/Packing page the choice follows the
      // Type of the displayed row, not of the current one.
      const std::vector<std::string>& list =
          bodyPage ? destinationPickList_ : (type == "I" ? packingPickList_ : itemPickList_);
      text = TransferPickText(list, stored);
    } else {
      text = stored && *stored > 0 ? std::to_string(*stored) : std::string();
    }
    return true;
  };
  // This is the way back from typed text to the field. An absent number clears the field to null,
  // while a typed 0 in a plain column is stored as 0 and then displays as blank.
  model->StoreText = [](Field& field, const std::string& text) {
    if (!IsTransferColumn(field.FieldName())) return false;
    std::optional<int> number;
    if (IsFirstTransferColumn(field.FieldName())) {
      number = TransferNumberOfText(text);
    } else if (!Trim(text).empty()) {
      number = std::atoi(Trim(text).c_str());
    }
    if (number)
      field.SetAsInteger(*number);
    else
      field.Clear();
    return true;
  };
}

// The pick list belongs to the whole column, so it has to be exchanged when the current row's Type
// changes. ipPickListType_ remembers the Type last served, which spares resetting the columns on
// moves between rows of the same Type.
void TEditTableFrm::FollowIPTransferRow() {
  Table& table = *transferTable_;
  if (table.Eof() && table.Bof()) return;
  const std::string type = Trim(table.FieldByName("Type").AsString());
  if (type == ipPickListType_) return;
  // An Item field is received by a Packing field, and the reverse.
  ipPickListType_ = type;
  std::vector<TMKGridColumn> columns = TransferDBGrid->Columns();
  for (TMKGridColumn& column : columns)
    if (column.FieldName == "TransferNo") column.PickList = type == "I" ? packingPickList_ : itemPickList_;
  TransferDBGrid->SetColumns(std::move(columns));
}

// The order matters: the buttons, the table and the grid must all exist before the closing
// ChooseTransferSource, which uses each of them.
void TEditTableFrm::BuildBodyTransferPage() {
  auto* sheet = new QWidget(FormulaPageControl);
  auto* column = new QVBoxLayout(sheet);
  auto* choices = new QHBoxLayout;
  SourceRGroup = new QButtonGroup(sheet);
  DestinationRGroup = new QButtonGroup(sheet);
  for (auto [group, caption, prefix] : {std::tuple{SourceRGroup, "來源欄", "Source"},
                                        std::tuple{DestinationRGroup, "目的欄", "Destination"}}) {
    choices->addWidget(new QLabel(Caption(caption), sheet));
    for (int body = 0; body < 3; ++body) {
      auto* radio = new QRadioButton(QString::fromUtf8(kTransferBodyCaptions[body]), sheet);
      radio->setObjectName(QString(prefix) + kTransferBodyCaptions[body] + "RBtn");
      group->addButton(radio, body);
      choices->addWidget(radio);
    }
    choices->addSpacing(24);
  }
  QPushButton* defaults = CaptionButton(sheet, "DefaultSBtn", "預設值", false);
  connect(defaults, &QPushButton::clicked, this, [this] { FillTransferDefaultsClick(); });
  choices->addWidget(defaults);
  choices->addStretch();
  column->addLayout(choices);

  bodyTransferTable_ = std::make_unique<Table>("CB22", Global.WorkMainPath);
  // The filter reads transferSource_ whenever it is evaluated, so changing the source needs no new
  // filter function, only a fresh evaluation.
  bodyTransferTable_->SetOnFilterRecord([this](DataSet& row) {
    return Trim(row.FieldByName("Type").AsString()) == TransferBodyType(transferSource_);
  });
  bodyTransferTable_->SetFiltered(true);
  bodyTransferTable_->Events.AfterPost = [this](DataSet& row) {
    RaiseMasterFormFormatDate(MasterFormRowFormatDate("CB22", row));
    EditorChanged = true;
  };
  bodyTransferTable_->Open();
  BodyTransferDBGrid = new TMKGrid(sheet);
  BodyTransferDBGrid->setObjectName("BodyTransferDBGrid");
  BodyTransferDBGrid->AppendAtEnd = false;
  BodyTransferDBGrid->SetDataSet(bodyTransferTable_.get());
  InstallTransferColumns(BodyTransferDBGrid, true);
  column->addWidget(BodyTransferDBGrid, 1);
  column->addWidget(
      FormulaNavigator("BodyTransferDBNavigator", *bodyTransferTable_, BodyTransferDBGrid, sheet));
  FormulaPageControl->addTab(sheet, Caption("表身互傳"));

  SourceRGroup->button(static_cast<int>(transferSource_))->setChecked(true);
  // idClicked comes from a click and not from setChecked, so the Choose methods can set the
  // buttons themselves without calling each other in a loop.
  connect(SourceRGroup, &QButtonGroup::idClicked, this,
          [this](int body) { ChooseTransferSource(static_cast<TransferBody>(body)); });
  connect(DestinationRGroup, &QButtonGroup::idClicked, this,
          [this](int body) { ChooseTransferDestination(static_cast<TransferBody>(body)); });
  // This first call enables the right destination buttons, loads the pick list and sets the grid's
  // columns.
  ChooseTransferSource(transferSource_);
}

// StoreAll comes first, while the filter still matches the old source and the row being edited is
// still in view.
void TEditTableFrm::ChooseTransferSource(TransferBody source) {
  StoreAll();
  transferSource_ = source;
  SourceRGroup->button(static_cast<int>(source))->setChecked(true);
  // A body cannot transfer to itself: with source 1 only the destinations 0 and 2 can be clicked.
  for (int body = 0; body < 3; ++body)
    DestinationRGroup->button(body)->setEnabled(body != static_cast<int>(source));
  Table& table = *bodyTransferTable_;
  // The filter function is the same as before and only the source it reads has changed, so
  // filtering is switched off and on to have the rows chosen anew.
  table.SetFiltered(false);
  table.SetFiltered(true);
  ApplyFieldView();
  ChooseTransferDestination(DestinationForSource(source, transferDestination_));
}

void TEditTableFrm::ChooseTransferDestination(TransferBody destination) {
  if (destination == transferSource_) return;
  StoreAll();
  transferDestination_ = destination;
  DestinationRGroup->button(static_cast<int>(destination))->setChecked(true);
  // The list must be loaded before SetBodyTransferColumns, which copies it into the first
  // receiving column. The display callback reads the same member to turn stored numbers into
  // names.
  destinationPickList_ = TransferPickList(Global.WorkMainPath, TransferBodyType(destination));
  SetBodyTransferColumns();
  bodyTransferTable_->First();
  BodyTransferDBGrid->DataChanged();
}

// The receiving columns are different fields for each destination, so the whole column set is
// rebuilt. The first three describe the sending field and are read-only. An empty Third means that
// this destination has no third receiving column.
void TEditTableFrm::SetBodyTransferColumns() {
  const TransferColumns receivers = TransferColumnsOf(transferDestination_);
  std::vector<TMKGridColumn> columns = {
      TransferColumn("Type", "類", true),
      TransferColumn("FieldNo", "欄位", true),
      TransferColumn("FieldName", "傳 送 的 欄 位 名 稱", true),
      TransferColumn(receivers.First, "接收的第一個欄位名稱", false, destinationPickList_),
      TransferColumn(receivers.Second, "第二欄", false),
  };
  if (!receivers.Third.empty()) columns.push_back(TransferColumn(receivers.Third, "第三欄", false));
  BodyTransferDBGrid->SetColumns(std::move(columns));
}

// Pending edits must be stored before the defaults are written, and the user is asked before
// anything is filled in.
void TEditTableFrm::FillTransferDefaultsClick() {
  if (!StoreAll()) return;
  const std::string question = "["_b5 + TransferBodyName(transferDestination_) + "] 的第一個接收欄位"_b5 +
                               "\r\n" + "會和 ["_b5 + TransferBodyName(transferSource_) +
                               "] 傳送欄位相同。"_b5 + "\r\n\r\n" + "繼續執行 ?"_b5;
  if (ShowMessageBox(question, mtInformation, mbYes | mbNo) != mrYes) return;
  // FillDefaultTransfers is given the path and not the open table, so the format date and
  // EditorChanged are set here instead of in the table's AfterPost, and only if something was
  // filled. The Refresh below then brings the new values into the grid.
  if (FillDefaultTransfers(Global.WorkMainPath, transferSource_, transferDestination_) > 0) {
    RaiseMasterFormFormatDate(FieldDictionaryFormatDate(Global.WorkMainPath));
    EditorChanged = true;
  }
  bodyTransferTable_->Refresh();
  bodyTransferTable_->First();
  BodyTransferDBGrid->DataChanged();
}

}  // namespace vyr
