// The edit boxes of the library editor's three sub-form pages: each page's
// row in boxes over a main panel and a second one switched by "其他....",
// the sub-form's option list, and the panels of a placed item and field that
// the sub-form's body print mode and their print modes need.
#include <QFontDatabase>
#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "design/DesignerFontNames.h"
#include "design/MasterFormCodeLists.h"
#include "design/MasterFormPanelRules.h"
#include "design/ui/EditLibraryFrm.h"
#include "design/ui/FormOptionList.h"
#include "design/ui/RowEditBoxes.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

using LibraryBoxKind = TRowEditBoxes::Kind;

// Panel 0 lies above the switched panels; 1 is the main panel, 2 the second.
struct LibraryBoxSpec {
  const char* Column;
  const char* Caption;
  LibraryBoxKind BoxKind;
  int Panel;
};

const std::vector<LibraryBoxSpec> kSubFormBoxes = {
    {"FormNo", "表單號碼", LibraryBoxKind::Number, 0},
    {"FormName", "表單名稱", LibraryBoxKind::Text, 0},
    {"FormDesc", "表單說明", LibraryBoxKind::Text, 0},
    {"FormWidth", "表單寬度", LibraryBoxKind::Millimetres, 0},
    {"FormHeight", "表單高度", LibraryBoxKind::Millimetres, 0},
    {"BodyHeight", "表身高度", LibraryBoxKind::Millimetres, 0},
    {"HOffset", "水平調整", LibraryBoxKind::Millimetres, 0},
    {"VOffset", "垂直調整", LibraryBoxKind::Millimetres, 0},
    {"BHOffset", "底圖水平", LibraryBoxKind::Millimetres, 0},
    {"BVOffset", "底圖垂直", LibraryBoxKind::Millimetres, 0},
    {"FormType", "表身類別", LibraryBoxKind::Codes, 0},
    {"BodyPrintMode", "表身列印方式", LibraryBoxKind::Codes, 0},
    {"Orientation", "列印方向", LibraryBoxKind::Codes, 0},
    {"TitleType", "表頭類別", LibraryBoxKind::Codes, 1},
    {"TailerType", "表尾類別", LibraryBoxKind::Codes, 1},
    {"NextFormNo", "次頁表單號碼", LibraryBoxKind::Number, 1},
    {"NextFormName", "次頁表單", LibraryBoxKind::Text, 1},
    {"NextBodyHeight", "次頁表身高度", LibraryBoxKind::Millimetres, 1},
    {"Note", "備註", LibraryBoxKind::Text, 1},
    {"ImageFile", "背景圖檔名", LibraryBoxKind::Text, 1},
    {"ExcelDBName", "Excel 定義頁", LibraryBoxKind::Text, 1},
    {"LineHeight", "表身行距", LibraryBoxKind::Millimetres, 1},
    {"AddItemLineNo", "強迫加長列印行數: 前段表身為 (行)", LibraryBoxKind::Number, 2},
    {"AddBodyLineNo", "後段表身 (行)", LibraryBoxKind::Number, 2},
    {"SpaceLines", "項次間的空白行數 (行)", LibraryBoxKind::Number, 2},
    {"PrintLines", "細項只印 (行)", LibraryBoxKind::Number, 2},
    {"NullCondition", "無值時該表身細項則不印的欄位", LibraryBoxKind::Number, 2},
    {"FontName", "字型名稱", LibraryBoxKind::FontName, 2},
    {"FontSize", "字型大小", LibraryBoxKind::Number, 2},
};

const std::vector<LibraryBoxSpec> kSubFormEntryBoxes = {
    {"SEQ", "序號", LibraryBoxKind::Number, 0},
    {"EntryNo", "項次號碼", LibraryBoxKind::Number, 0},
    {"EntryName", "項次名稱", LibraryBoxKind::Text, 0},
    {"Type", "項次類別", LibraryBoxKind::Codes, 1},
    {"RefEntryNo", "參考項次", LibraryBoxKind::Number, 1},
    {"VPos", "垂直位置", LibraryBoxKind::Millimetres, 1},
    {"HPos", "水平位置", LibraryBoxKind::Millimetres, 1},
    {"PrintWidth", "列印寬度", LibraryBoxKind::Millimetres, 1},
    {"PrintHeight", "列印高度", LibraryBoxKind::Millimetres, 1},
    {"Attribute", "列印模式", LibraryBoxKind::Codes, 1},
    {"Adjust", "列印調整", LibraryBoxKind::Codes, 1},
    {"Character", "底線字元", LibraryBoxKind::Text, 1},
    {"VDepend", "垂直連結列印", LibraryBoxKind::Check, 1},
    {"Combine", "合併處理", LibraryBoxKind::Check, 1},
    {"WordWrap", "折行處理", LibraryBoxKind::Check, 1},
    {"HOffset", "移至表身後的水平列印位置", LibraryBoxKind::Millimetres, 1},
    {"ImageWidth", "圖檔寬度", LibraryBoxKind::Number, 2},
    {"ImageHeight", "圖檔高度", LibraryBoxKind::Number, 2},
    {"ImageFile", "圖檔名稱", LibraryBoxKind::Text, 2},
    {"Note", "備註", LibraryBoxKind::Text, 2},
    {"FontName", "字型名稱", LibraryBoxKind::FontName, 2},
    {"FontSize", "字型大小", LibraryBoxKind::Number, 2},
    {"FontStyle", "字型樣式", LibraryBoxKind::FontStyle, 2},
    {"FontColor", "字型顏色", LibraryBoxKind::FontColour, 2},
    {"Mask", "列印格式", LibraryBoxKind::Text, 2},
    {"Underline", "處理底線", LibraryBoxKind::Check, 2},
    {"LineHeight", "列高 (mm)", LibraryBoxKind::Number, 2},
};

const std::vector<LibraryBoxSpec> kSubFormFieldBoxes = {
    {"SEQ", "序號", LibraryBoxKind::Number, 0},
    {"FieldNo", "欄位號碼", LibraryBoxKind::Number, 0},
    {"FieldName", "欄位名稱", LibraryBoxKind::Text, 0},
    {"HPos", "水平位置", LibraryBoxKind::Millimetres, 1},
    {"Attribute", "列印模式", LibraryBoxKind::Codes, 1},
    {"Adjust", "列印調整", LibraryBoxKind::Codes, 1},
    {"PrintDec", "列印小數", LibraryBoxKind::Codes, 1},
    {"PrintWidth", "列印寬度", LibraryBoxKind::Number, 1},
    {"WidthUnit", "單位", LibraryBoxKind::Codes, 1},
    {"WordWrap", "折行", LibraryBoxKind::Check, 1},
    {"Part", "列印性質", LibraryBoxKind::Codes, 1},
    {"VLine", "垂直列數", LibraryBoxKind::Number, 1},
    {"HField", "水平欄數", LibraryBoxKind::Number, 1},
    {"VPos", "單項的垂直位置", LibraryBoxKind::Number, 1},
    {"PrintHeight", "列印高度 (行)", LibraryBoxKind::Number, 1},
    {"FixField", "判斷欄位", LibraryBoxKind::Number, 1},
    {"Condition", "列印條件", LibraryBoxKind::Codes, 1},
    {"ImageWidth", "圖檔寬度", LibraryBoxKind::Number, 1},
    {"ImageHeight", "圖檔高度", LibraryBoxKind::Number, 1},
    {"PrintLines", "報單欄位列印多行", LibraryBoxKind::Check, 1},
    {"FontName", "字型名稱", LibraryBoxKind::FontName, 2},
    {"FontSize", "字型大小", LibraryBoxKind::Number, 2},
    {"FontStyle", "字型樣式", LibraryBoxKind::FontStyle, 2},
    {"FontColor", "字型顏色", LibraryBoxKind::FontColour, 2},
    {"Note", "備註", LibraryBoxKind::Text, 2},
    {"Mask", "列印格式", LibraryBoxKind::Text, 2},
    {"Underline", "處理底線", LibraryBoxKind::Check, 2},
    {"PrintNo", "列印欄位", LibraryBoxKind::Number, 2},
};

struct LibraryPageInfo {
  const std::vector<LibraryBoxSpec>* Boxes;
  const char* CodeTable;  // the master-form table whose code lists apply
  const char* Prefix;
  const char* OtherButtons[2];
};

const LibraryPageInfo kLibraryPages[] = {
    {&kSubFormBoxes, "CB20", "Form", {"FormOther1SBtn", "FormOther2SBtn"}},
    {&kSubFormEntryBoxes, "CB23", "Entry", {"EntryMoreSBtn1", "EntryMoreSBtn2"}},
    {&kSubFormFieldBoxes, "CB24", "Body", {"BodyMoreSBtn1", "BodyMoreSBtn2"}},
};

std::string LibraryPageText(DataSet& row, const char* name) {
  if (!row.Active() || (row.Eof() && row.Bof() && row.State() != DataSetState::Insert)) return {};
  return Trim(row.FieldByName(name).AsString());
}

void AddLibraryBoxGrid(TRowEditBoxes& boxes, QWidget* panel, const LibraryPageInfo& page, int which) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  for (const LibraryBoxSpec& spec : *page.Boxes) {
    if (spec.Panel != which) continue;
    MasterFormCodeList codes;
    if (spec.BoxKind == LibraryBoxKind::Codes)
      codes = std::string(spec.Column) == "Orientation"
                  ? MasterFormCodeList{{"T", Utf8ToBig5("橫印")}, {"F", Utf8ToBig5("直印")}}
                  : MasterFormCodes(page.CodeTable, spec.Column);
    grid->addWidget(boxes.AddBox(panel, spec.Column, spec.Caption, spec.BoxKind, codes), at / 3, at % 3);
    ++at;
  }
  grid->setRowStretch(at / 3 + 1, 1);
}

}  // namespace

QWidget* TEditLibraryFrm::BuildPageBoxes(Sheet sheet, QWidget* parent) {
  if (sheet > FormFieldSheet) return nullptr;
  if (TRowEditBoxes::FontNames().size() <= 1) {
    std::vector<std::string> installed;
    for (const QString& family : QFontDatabase::families()) installed.push_back(Big5FromQt(family));
    TRowEditBoxes::SetFontNames(DesignerFontNames(installed));
  }
  const LibraryPageInfo& page = kLibraryPages[sheet];
  auto* boxes = new TRowEditBoxes(*tables_[sheet], page.Prefix, this);
  boxes_[sheet] = boxes;
  auto* area = new QWidget(parent);
  auto* column = new QVBoxLayout(area);
  auto* top = new QWidget(area);
  AddLibraryBoxGrid(*boxes, top, page, 0);
  column->addWidget(top);
  auto* panels = new QStackedWidget(area);
  panels->setObjectName(QString(page.Prefix) + "Panels");
  panels_[sheet] = panels;
  for (int which = 1; which <= 2; ++which) {
    auto* panel = new QWidget(panels);
    auto* panelColumn = new QVBoxLayout(panel);
    auto* grid = new QWidget(panel);
    AddLibraryBoxGrid(*boxes, grid, page, which);
    panelColumn->addWidget(grid, 1);
    if (sheet == FormSheet && which == 2) {
      OptionCListBox = new TFormOptionList(panel, TFormOptionList::SubFormOptions);
      OptionCListBox->Follow(tables_[FormSheet].get());
      connect(OptionCListBox, &TFormOptionList::OptionsChanged, this,
              [this] { grids_[FormSheet]->DataChanged(); });
      panelColumn->addWidget(OptionCListBox, 2);
    }
    QPushButton* other = CaptionButton(panel, page.OtherButtons[which - 1], "其他....", false);
    connect(other, &QPushButton::clicked, this,
            [panels, which] { panels->setCurrentIndex(which == 1 ? 1 : 0); });
    panelColumn->addWidget(other, 0, Qt::AlignLeft);
    panels->addWidget(panel);
  }
  column->addWidget(panels);
  connect(boxes, &TRowEditBoxes::ColumnChanged, this, [this, sheet](const QString& name) {
    if (sheet == FormSheet && (name == "FormType" || name == "BodyPrintMode") && OptionCListBox)
      OptionCListBox->LoadFrom(*tables_[FormSheet]);
    LoadPageBoxes(sheet);
    grids_[sheet]->DataChanged();
  });
  return area;
}

void TEditLibraryFrm::LoadPageBoxes(Sheet sheet) {
  if (sheet > FormFieldSheet || boxes_[sheet] == nullptr) return;
  boxes_[sheet]->Load();
  if (sheet == FormSheet && OptionCListBox) OptionCListBox->LoadFrom(*tables_[FormSheet]);
  ApplyLibraryPanelRules();
}

void TEditLibraryFrm::ApplyLibraryPanelRules() {
  if (TRowEditBoxes* entries = boxes_[FormEntrySheet]) {
    Table& table = *tables_[FormEntrySheet];
    if (QWidget* cell = entries->Cell("HOffset"))
      cell->setVisible(FormEntryMovesBehindBody(LibraryPageText(table, "Attribute")));
  }
  TRowEditBoxes* fields = boxes_[FormFieldSheet];
  if (fields == nullptr) return;
  const FormFieldPanels panels = BodyPanelRule(LibraryPageText(*tables_[FormSheet], "BodyPrintMode"),
                                               LibraryPageText(*tables_[FormFieldSheet], "Attribute"));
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

bool TEditLibraryFrm::OtherPanelShown(Sheet sheet) const {
  return sheet <= FormFieldSheet && panels_[sheet] != nullptr && panels_[sheet]->currentIndex() == 1;
}

}  // namespace vyr
