/*
 * Shows a fixed table of form flags as a check list and carries them between the list and a form
 * row. LoadFrom fills the list under loading_, and a user's change then runs ItemClicked, which
 * puts the followed row into edit, writes it through StoreInto and emits OptionsChanged. Both
 * directions translate line numbers through options_, since a sub-form's list leaves some flags
 * out. Nothing here posts the row, so that is left to its owner.
 */
#include "design/ui/FormOptionList.h"

#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

// IsFormOptionEnabled refers to these rows by position, so inserting or moving one means
// renumbering its cases.
const FormOptionItem kFormOptionItems[kFormOptionCount] = {
    {"MasterForm", "可以用來輸入資料的表單", false},
    {"PrintForm", "可以用來選擇列印的表單", false},
    {"NotSpace", "表身資料為空白行時則該行不印", false},
    {"ToNext", "表身同一細項的內容印在同一頁", false},
    {"SpaceLine", "表身細項與細項間加印一空白行", false},
    {"BSpaceLine", "表身每個大品名前加印一空白行", false},
    {"PrintTotal", "列印表單時需要印表身加總", false},
    {"PrintV", "列印表身加總時需要印 vvvv 行", false},
    {"Continued", "列印時需要印 to be continued", true},
    {"PMValue", "列印表單時需要印外加費用描述", false},
    {"Print1Line", "列印時表身每一細項只印第一行", false},
    {"UseDeclQty", "此表單的#1公式預設用報關數量", false},
    {"AddBySEQ", "按順序加印許可證牌名型號規格", false},
    {"CombineD", "貨品名稱加印輸出入許可證號碼", false},
    {"AddBrand", "貨品名稱加印商標(牌名)", false},
    {"AddModelNo", "貨品名稱加印型號", false},
    {"AddSpecific", "貨品名稱加印規格", false},
    {"AddGoodsNo", "貨品名稱加印料號", false},
    {"AddCountry", "貨品名稱加印生產國別代碼", false},
    {"AddOrgName", "貨品名稱加印生產國家名稱", false},
    {"AddDeclNo", "貨品名稱加印原報單號碼", false},
    {"AddBondedNo", "貨品名稱加印原進倉報單號碼", false},
    {"CombineA", "貨品名稱加印料號及原報單號碼", false},
    {"CombineE", "貨品名稱加印製造廠名稱及地址", false},
    {"CombineB", "其他申報事項加印保稅廠商資料", true},
    {"CombineC", "其他申報事項加印原報單號碼", false},
    {"vLinePos", "報單的加總 vvvv 印在數量之下", false},
    {"AddDashLine", "報單列印時項次間加印虛線", false},
};

namespace {

// The mode must be exactly one character: a blank mode and "12" both fail against "126".
bool OptionModeIsOneOf(const std::string& mode, const char* modes) {
  return mode.size() == 1 && std::string(modes).find(mode[0]) != std::string::npos;
}

}  // namespace

// The case numbers are positions in kFormOptionItems. Item 13, CombineD, is open for type "I" with
// mode "7" but not with mode "1", and never for type "X", which does open item 12.
bool IsFormOptionEnabled(int item, const std::string& formType, const std::string& printMode) {
  const bool itemBody = formType == "I" || formType == "S";
  const bool declarationMode = OptionModeIsOneOf(printMode, "379DEF");
  switch (item) {
    case 2: return OptionModeIsOneOf(printMode, "126");
    case 3: return printMode == "1";
    case 4:
    case 5: return OptionModeIsOneOf(printMode, "12");
    case 10: return OptionModeIsOneOf(printMode, "16");
    case 12:
    case 14:
    case 15:
    case 16: return itemBody || formType == "X";
    case 17:
    case 18:
    case 19:
    case 20:
    case 22:
    case 24:
    case 25:
    case 26: return itemBody;
    case 21: return false;
    case 13:
    case 23: return itemBody && declarationMode;
    case 27: return itemBody && OptionModeIsOneOf(printMode, "DEF");
    default: return true;
  }
}

TFormOptionList::TFormOptionList(QWidget* parent, Kind kind) : QListWidget(parent) {
  setObjectName("OptionCListBox");
  for (int index = 0; index < kFormOptionCount; ++index) {
    const std::string column = kFormOptionItems[index].Column;
    if (kind == SubFormOptions && (column == "MasterForm" || column == "UseDeclQty")) continue;
    options_.push_back(index);
    auto* item = new QListWidgetItem(QString::fromUtf8(kFormOptionItems[index].Text), this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate);
    item->setCheckState(Qt::Unchecked);
  }
  connect(this, &QListWidget::itemChanged, this, &TFormOptionList::ItemClicked);
}

void TFormOptionList::LoadFrom(DataSet& form) {
  // Setting states and flags emits itemChanged. Without this guard, loading would write
  // half-filled options back into the row.
  loading_ = true;
  const bool empty = form.Eof() && form.Bof();
  const std::string type = empty ? std::string() : Trim(form.FieldByName("FormType").AsString());
  const std::string mode = empty ? std::string() : Trim(form.FieldByName("BodyPrintMode").AsString());
  for (int at = 0; at < static_cast<int>(options_.size()); ++at) {
    const int index = options_[at];
    QListWidgetItem* line = item(at);
    Qt::CheckState state = Qt::Unchecked;
    if (!empty) {
      const Field& column = form.FieldByName(kFormOptionItems[index].Column);
      if (column.IsNull())
        state = kFormOptionItems[index].TriState ? Qt::PartiallyChecked : Qt::Unchecked;
      else if (column.AsBoolean())
        state = Qt::Checked;
    }
    line->setCheckState(state);
    // The flags start without ItemIsEnabled, so an item the form does not allow still shows its
    // value but cannot be clicked. With no form row all items are clear and disabled.
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate;
    if (!empty && IsFormOptionEnabled(index, type, mode)) flags |= Qt::ItemIsEnabled;
    line->setFlags(flags);
  }
  loading_ = false;
}

// Every listed column is written, disabled items included, so a null in a two-state column becomes
// false at the first change of any item.
void TFormOptionList::StoreInto(DataSet& form) const {
  for (int line = 0; line < static_cast<int>(options_.size()); ++line) {
    const int index = options_[line];
    Field& column = form.FieldByName(kFormOptionItems[index].Column);
    switch (item(line)->checkState()) {
      case Qt::Unchecked: column.SetAsBoolean(false); break;
      case Qt::Checked: column.SetAsBoolean(true); break;
      case Qt::PartiallyChecked:
        // Every item can be clicked to grey. On a two-state item that is stored as true, so it
        // shows as checked after the next load.
        if (kFormOptionItems[index].TriState)
          column.Clear();
        else
          column.SetAsBoolean(true);
        break;
    }
  }
}

void TFormOptionList::ItemClicked(QListWidgetItem*) {
  if (loading_ || form_ == nullptr || (form_->Eof() && form_->Bof())) return;
  // Edit is called only from another state, so a row being inserted stays in insert.
  if (form_->State() != DataSetState::Edit && form_->State() != DataSetState::Insert) form_->Edit();
  StoreInto(*form_);
  emit OptionsChanged();
}

}  // namespace vyr
