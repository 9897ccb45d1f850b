// The edit boxes of the master-form editor's pages: each page's row shown in
// boxes over a main panel and a second one switched by "其他....", the panels
// of a placed field that its form's body print mode needs, and what a box
// does to the rest of its row when it is chosen or left.
#include <QFontDatabase>
#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "design/DesignerFontNames.h"
#include "design/MasterFormBoxRules.h"
#include "design/MasterFormCodeLists.h"
#include "design/MasterFormPanelRules.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/FormOptionList.h"
#include "design/ui/RowEditBoxes.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

using Kind = TRowEditBoxes::Kind;

// A column of the current row; empty when the table has no row.
std::string RowTextOf(DataSet& row, const char* name) {
  if (!row.Active() || (row.Eof() && row.Bof() && row.State() != DataSetState::Insert)) return {};
  return Trim(row.FieldByName(name).AsString());
}

// Panel 0 lies above the switched panels; 1 is the main panel, 2 the second.
struct BoxSpec {
  const char* Column;
  const char* Caption;
  Kind BoxKind;
  int Panel;
};

const std::vector<BoxSpec> kFormBoxes = {
    {"FormNo", "表單號碼", Kind::Number, 0},
    {"FormName", "表單名稱", Kind::Text, 0},
    {"FormDesc", "表單說明", Kind::Text, 0},
    {"Class", "類別", Kind::Text, 0},
    {"FormWidth", "表單寬度", Kind::Millimetres, 0},
    {"FormHeight", "表單高度", Kind::Millimetres, 0},
    {"HOffset", "水平調整", Kind::Millimetres, 0},
    {"VOffset", "垂直調整", Kind::Millimetres, 0},
    {"BHOffset", "底圖水平", Kind::Millimetres, 0},
    {"BVOffset", "底圖垂直", Kind::Millimetres, 0},
    {"Orientation", "列印方向", Kind::Codes, 0},
    {"FormType", "表身類別", Kind::Codes, 1},
    {"BodyPrintMode", "表身列印方式", Kind::Codes, 1},
    {"BodyHeight", "表身高度", Kind::Millimetres, 1},
    {"TitleType", "表頭類別", Kind::Codes, 1},
    {"TailerType", "表尾類別", Kind::Codes, 1},
    {"LineHeight", "表身行距", Kind::Millimetres, 1},
    {"NextFormNo", "次頁表單號碼", Kind::Number, 1},
    {"NextFormName", "次頁表單", Kind::Text, 1},
    {"NextBodyHeight", "次頁表身高度", Kind::Millimetres, 1},
    {"LibraryName", "副表單檔名稱", Kind::Text, 1},
    {"SubFormName", "副表單名稱", Kind::Text, 1},
    {"ExcelDBName", "Excel 定義頁", Kind::Text, 1},
    {"ImageFile", "背景圖檔名", Kind::Text, 1},
    {"Note", "備註", Kind::Text, 1},
    {"AddItemLineNo", "強迫加長列印行數: 前段表身為 (行)", Kind::Number, 2},
    {"AddBodyLineNo", "後段表身 (行)", Kind::Number, 2},
    {"SpaceLines", "項次間的空白行數 (行)", Kind::Number, 2},
    {"PrintLines", "細項只印 (行)", Kind::Number, 2},
    {"NullCondition", "無值時該表身細項則不印的欄位", Kind::Number, 2},
    {"FontName", "字型名稱", Kind::FontName, 2},
    {"FontSize", "字型大小", Kind::Number, 2},
};

const std::vector<BoxSpec> kFormEntryBoxes = {
    {"SEQ", "序號", Kind::Number, 0},
    {"EntryNo", "項次號碼", Kind::Number, 0},
    {"EntryName", "項次名稱", Kind::Text, 0},
    {"Type", "項次類別", Kind::Codes, 1},
    {"RefEntryNo", "參考項次", Kind::Number, 1},
    {"VPos", "垂直位置", Kind::Millimetres, 1},
    {"HPos", "水平位置", Kind::Millimetres, 1},
    {"PrintWidth", "列印寬度", Kind::Millimetres, 1},
    {"PrintHeight", "列印高度", Kind::Millimetres, 1},
    {"Attribute", "列印模式", Kind::Codes, 1},
    {"Adjust", "列印調整", Kind::Codes, 1},
    {"Character", "底線字元", Kind::Text, 1},
    {"VDepend", "垂直連結列印", Kind::Check, 1},
    {"Combine", "合併處理", Kind::Check, 1},
    {"WordWrap", "折行處理", Kind::Check, 1},
    {"HOffset", "移至表身後的水平列印位置", Kind::Millimetres, 1},
    {"ImageWidth", "圖檔寬度", Kind::Number, 2},
    {"ImageHeight", "圖檔高度", Kind::Number, 2},
    {"ImageFile", "圖檔名稱", Kind::Text, 2},
    {"Note", "備註", Kind::Text, 2},
    {"FontName", "字型名稱", Kind::FontName, 2},
    {"FontSize", "字型大小", Kind::Number, 2},
    {"FontStyle", "字型樣式", Kind::FontStyle, 2},
    {"FontColor", "字型顏色", Kind::FontColour, 2},
    {"Mask", "列印格式", Kind::Text, 2},
    {"Underline", "處理底線", Kind::Check, 2},
    {"LineHeight", "列高 (mm)", Kind::Number, 2},
};

const std::vector<BoxSpec> kFormFieldBoxes = {
    {"SEQ", "序號", Kind::Number, 0},
    {"FieldNo", "欄位號碼", Kind::Number, 0},
    {"FieldName", "欄位名稱", Kind::Text, 0},
    {"HPos", "水平位置", Kind::Millimetres, 1},
    {"Attribute", "列印模式", Kind::Codes, 1},
    {"Adjust", "列印調整", Kind::Codes, 1},
    {"PrintDec", "列印小數", Kind::Codes, 1},
    {"PrintWidth", "列印寬度", Kind::Number, 1},
    {"WidthUnit", "單位", Kind::Codes, 1},
    {"WordWrap", "折行", Kind::Check, 1},
    {"Part", "列印性質", Kind::Codes, 1},
    {"VLine", "垂直列數", Kind::Number, 1},
    {"HField", "水平欄數", Kind::Number, 1},
    {"VPos", "單項的垂直位置", Kind::Number, 1},
    {"PrintHeight", "列印高度 (行)", Kind::Number, 1},
    {"FixField", "判斷欄位", Kind::Number, 1},
    {"Condition", "列印條件", Kind::Codes, 1},
    {"ImageWidth", "圖檔寬度", Kind::Number, 1},
    {"ImageHeight", "圖檔高度", Kind::Number, 1},
    {"PrintLines", "報單欄位列印多行", Kind::Check, 1},
    {"FontName", "字型名稱", Kind::FontName, 2},
    {"FontSize", "字型大小", Kind::Number, 2},
    {"FontStyle", "字型樣式", Kind::FontStyle, 2},
    {"FontColor", "字型顏色", Kind::FontColour, 2},
    {"Note", "備註", Kind::Text, 2},
    {"Mask", "列印格式", Kind::Text, 2},
    {"Underline", "處理底線", Kind::Check, 2},
    {"PrintNo", "列印欄位", Kind::Number, 2},
};

const std::vector<BoxSpec> kEntryBoxes = {
    {"EntryNo", "項次號碼", Kind::Number, 0},
    {"EntryName", "項次名稱", Kind::Text, 0},
    {"InputWidth", "輸入寬度 (字)", Kind::Number, 0},
    {"InputHeight", "輸入高度 (行)", Kind::Number, 0},
    {"FormularMode", "公式執行方式", Kind::Codes, 0},
    {"Formular", "公    式", Kind::Text, 0},
    {"LookupMode", "參考資料庫執行方式", Kind::Codes, 0},
    {"LookupTable", "參考資料庫名稱", Kind::Text, 0},
    {"LookupField", "參考資料庫欄位名稱", Kind::Text, 0},
    {"Note", "備    註", Kind::Text, 0},
    {"CopyClear", "拷貝後清空", Kind::Check, 0},
    {"CopyDo", "拷貝後執行公式", Kind::Check, 0},
};

const std::vector<BoxSpec> kFieldBoxes = {
    {"Type", "欄位別", Kind::Codes, 0},
    {"FieldNo", "欄位號碼", Kind::Number, 0},
    {"FieldName", "欄位名稱", Kind::Text, 0},
    {"FieldLength", "欄位寬度", Kind::Number, 1},
    {"UnitLength", "單位長度", Kind::Number, 1},
    {"GridWidth", "顯示寬度", Kind::Number, 1},
    {"Decimal", "小數", Kind::Codes, 1},
    {"Attribute", "欄位屬性", Kind::Codes, 1},
    {"SumMode", "加總方式", Kind::Codes, 1},
    {"UnitPosition", "位置", Kind::Codes, 1},
    {"DefaultUnit", "預設單位", Kind::Text, 1},
    {"FormularMode", "公式執行方式", Kind::Codes, 1},
    {"Formular", "公式", Kind::Text, 1},
    {"LookupMode", "參考資料庫執行方式", Kind::Codes, 1},
    {"LookupTable", "參考資料庫名稱", Kind::Text, 1},
    {"LookupField", "參考資料庫欄位名稱", Kind::Text, 1},
    {"CopyClear", "拷貝後清空", Kind::Check, 1},
    {"Hide", "是否隱藏", Kind::Check, 2},
    {"EnterCopy", "進入時為空白拷貝前項", Kind::Check, 2},
    {"ExitCopy", "離開時為空白拷貝前項", Kind::Check, 2},
    {"AutoEditMode", "自動設為編輯模式", Kind::Check, 2},
    {"KeepBackUnit", "保留原單位", Kind::Check, 2},
    {"SuspendFormular", "暫停使用公式", Kind::Check, 2},
    {"SubTotal", "使用小計方式 (#)", Kind::Check, 2},
    {"SumLine", "碼單用同行相加", Kind::Check, 2},
    {"UseDOZ", "使用 DOZ 算法", Kind::Check, 2},
    {"SumField", "同品名相加的欄位", Kind::Check, 2},
    {"Note", "備註", Kind::Text, 2},
};

const std::vector<BoxSpec>& PageBoxes(TEditTableFrm::Page page) {
  static const std::vector<BoxSpec> none;
  switch (page) {
    case TEditTableFrm::FormPage: return kFormBoxes;
    case TEditTableFrm::FormEntryPage: return kFormEntryBoxes;
    case TEditTableFrm::FormFieldPage: return kFormFieldBoxes;
    case TEditTableFrm::EntryPage: return kEntryBoxes;
    case TEditTableFrm::FieldPage: return kFieldBoxes;
    default: return none;
  }
}

// The two pairs of "其他...." buttons of each page, as the forms name them.
const char* const kOtherButtons[TEditTableFrm::PageCount][2] = {
    {"FormOther1SBtn", "FormOther2SBtn"}, {"EntryMoreSBtn1", "EntryMoreSBtn2"},
    {"BodyMoreSBtn1", "BodyMoreSBtn2"},   {"", ""},
    {"FieldMoreSBtn1", "FieldBackSBtn"},  {"", ""},
};

const char* const kBoxPrefixes[TEditTableFrm::PageCount] = {"Form", "Entry", "Body", "Dict", "Def", ""};

MasterFormCodeList BoxCodes(const char* table, const BoxSpec& spec) {
  if (std::string(spec.Column) == "Orientation")
    return {{"T", Utf8ToBig5("橫印")}, {"F", Utf8ToBig5("直印")}};
  return MasterFormCodes(table, spec.Column);
}

std::vector<std::string> InstalledFontNames() {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(Big5FromQt(family));
  return names;
}

// The processing switch FI12: its FieldNo names the fourth decimal, its DoIt
// says whether the decimal is offered at all.
struct FourDigitSwitch {
  int FieldNo = 0;
  bool On = false;
};

FourDigitSwitch ReadFourDigitSwitch() {
  Query query(Global.WorkMainPath);
  query.SetSQL("Select `FieldNo`, `DoIt` From `CB2F0` Where `Code` = 'FI12'");
  query.Open();
  if (query.Eof()) return {};
  return {static_cast<int>(query.Fields(0).AsInteger()), query.Fields(1).AsBoolean()};
}

void AddBoxGrid(TRowEditBoxes& boxes, QWidget* panel, const char* table, const std::vector<BoxSpec>& specs,
                int which) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  for (const BoxSpec& spec : specs) {
    if (spec.Panel != which) continue;
    QWidget* cell = boxes.AddBox(panel, spec.Column, spec.Caption, spec.BoxKind,
                                 spec.BoxKind == Kind::Codes ? BoxCodes(table, spec) : MasterFormCodeList{});
    grid->addWidget(cell, at / 3, at % 3);
    ++at;
  }
  grid->setRowStretch(at / 3 + 1, 1);
}

}  // namespace

void TEditTableFrm::BuildEditBoxes(Page page, QVBoxLayout* column) {
  if (page == CodePage) return;
  if (TRowEditBoxes::FontNames().size() <= 1)
    TRowEditBoxes::SetFontNames(DesignerFontNames(InstalledFontNames()));
  const char* table = PageTableName(page);
  const std::vector<BoxSpec>& specs = PageBoxes(page);
  auto* boxes = new TRowEditBoxes(*tables_[page], kBoxPrefixes[page], this);
  boxes_[page] = boxes;
  QWidget* sheet = column->parentWidget();
  if (page == FormFieldPage) BuildFieldEntryBoxes(column);
  auto* top = new QWidget(sheet);
  AddBoxGrid(*boxes, top, table, specs, 0);
  column->addWidget(top);
  auto* panels = new QStackedWidget(sheet);
  panels->setObjectName(QString(kBoxPrefixes[page]) + "Panels");
  panels_[page] = panels;
  for (int which = 1; which <= 2; ++which) {
    auto* panel = new QWidget(panels);
    auto* panelColumn = new QVBoxLayout(panel);
    auto* grid = new QWidget(panel);
    AddBoxGrid(*boxes, grid, table, specs, which);
    panelColumn->addWidget(grid, 1);
    if (page == FormPage && which == 2) {
      OptionCListBox = new TFormOptionList(panel);
      OptionCListBox->Follow(tables_[FormPage].get());
      connect(OptionCListBox, &TFormOptionList::OptionsChanged, this,
              [this] { grids_[FormPage]->DataChanged(); });
      panelColumn->addWidget(OptionCListBox, 2);
    }
    if (kOtherButtons[page][0][0] != '\0') {
      QPushButton* other = CaptionButton(panel, kOtherButtons[page][which - 1], "其他....", false);
      connect(other, &QPushButton::clicked, this, [this, page, which] { ShowOtherPanel(page, which == 1); });
      panelColumn->addWidget(other, 0, Qt::AlignLeft);
    }
    panels->addWidget(panel);
  }
  column->addWidget(panels);
  if (page == EntryPage || page == FieldPage) BuildListPages(page, column);
  if (page == FieldPage) RenewDecimalCodes();
  boxes->ChooseCode = [this, page](const std::string& name, const std::string& code) {
    if (page != FormEntryPage || name != "Type") return false;
    ChooseFormEntryType(*tables_[FormEntryPage], RowTextOf(*tables_[FormPage], "FormType"), code);
    return true;
  };
  connect(boxes, &TRowEditBoxes::ColumnChanged, this,
          [this, page](const QString& name) { BoxChanged(page, name.toStdString()); });
}

void TEditTableFrm::RenewDecimalCodes() {
  if (boxes_[FieldPage] == nullptr) return;
  const FourDigitSwitch fourDigits = ReadFourDigitSwitch();
  boxes_[FieldPage]->SetCodes("Decimal", MasterFormDecimalCodes(fourDigits.FieldNo, fourDigits.On));
}

void TEditTableFrm::ShowOtherPanel(Page page, bool other) {
  if (panels_[page]) panels_[page]->setCurrentIndex(other ? 1 : 0);
}

bool TEditTableFrm::OtherPanelShown(Page page) const {
  return panels_[page] != nullptr && panels_[page]->currentIndex() == 1;
}

void TEditTableFrm::LoadBoxes(Page page) {
  if (boxes_[page]) boxes_[page]->Load();
  if (page == FormFieldPage) LoadFieldEntryBoxes();
  ApplyPanelRules();
}

void TEditTableFrm::ApplyPanelRules() {
  if (TRowEditBoxes* entries = boxes_[FormEntryPage]) {
    Table& table = *tables_[FormEntryPage];
    const bool hasRow = !(table.Eof() && table.Bof()) || table.State() == DataSetState::Insert;
    if (QWidget* cell = entries->Cell("HOffset"))
      cell->setVisible(hasRow && FormEntryMovesBehindBody(RowTextOf(table, "Attribute")));
  }
  TRowEditBoxes* fields = boxes_[FormFieldPage];
  if (fields == nullptr) return;
  Table& table = *tables_[FormFieldPage];
  const bool hasRow = !(table.Eof() && table.Bof()) || table.State() == DataSetState::Insert;
  const FormFieldPanels panels = BodyPanelRule(RowTextOf(*tables_[FormPage], "BodyPrintMode"),
                                               hasRow ? RowTextOf(table, "Attribute") : std::string());
  const std::pair<const char*, bool> shown[] = {
      {"PrintLines", panels.PrintLines},  {"VLine", panels.LinesAndColumns},
      {"HField", panels.LinesAndColumns}, {"Part", panels.Part},
      {"VPos", panels.SingleVPos},        {"PrintHeight", panels.PrintHeight},
      {"FixField", panels.FixedText},     {"Condition", panels.FixedText},
      {"ImageWidth", panels.Picture},     {"ImageHeight", panels.Picture},
  };
  for (const auto& [name, visible] : shown)
    if (QWidget* cell = fields->Cell(name)) cell->setVisible(visible);
}

void TEditTableFrm::BoxChanged(Page page, const std::string& name) {
  const std::string folder = Global.WorkMainPath;
  Table& table = *tables_[page];
  if (page == FormPage && (name == "NextFormNo" || name == "NextFormName"))
    TakeNextForm(folder, table, table.FieldByName(name).AsString());
  if (page == FormEntryPage && name == "EntryNo") TakeFormEntryNumber(folder, table);
  if (page == FormFieldPage && name == "FieldNo") TakeFormFieldNumber(folder, table);
  if (page == FormFieldPage && name == "FixField" && !table.FieldByName("FixField").IsNull())
    CheckFixField(folder, table);
  if (page == FormPage && (name == "FormType" || name == "BodyPrintMode") && OptionCListBox)
    OptionCListBox->LoadFrom(table);
  if (boxes_[page]) boxes_[page]->Load();
  ApplyPanelRules();
  if (grids_[page]) grids_[page]->DataChanged();
}

}  // namespace vyr
