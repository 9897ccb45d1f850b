// The edit boxes of the library editor's pages: each sub-form page's row in
// boxes over a main panel and a second one switched by "其他....", the
// sub-form's option list, the panels of a placed item and field that the
// sub-form's body print mode and their print modes need, and the master
// form's dictionary rows shown field by field, read-only.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "design/MasterFormBoxRules.h"
#include "design/MasterFormCodeLists.h"
#include "design/MasterFormPanelRules.h"
#include "design/ui/DesignerPageBoxes.h"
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

// The last value in each row is the panel: 0 is the part that stays in view, 1 and 2 are the two
// panels that take turns. BuildPageBoxes asks for just these three, so a row with another number
// would get no box.
const std::vector<DesignerBoxSpec> kSubFormBoxes = {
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

// What BuildPageBoxes needs to know about one sub-form page. Boxes points to a list kept
// elsewhere, and OtherButtons names the switch button of panel 1 and then that of panel 2.
struct LibraryPageInfo {
  const std::vector<DesignerBoxSpec>* Boxes;
  const char* CodeTable;  // the master-form table whose code lists apply
  const char* Prefix;
  const char* OtherButtons[2];
};

// Indexed by the Sheet value, so the rows must stay in the order FormSheet, FormEntrySheet,
// FormFieldSheet. The dictionary sheets come later in the enum and have no row here.
const LibraryPageInfo kLibraryPages[] = {
    {&kSubFormBoxes, "CB20", "Form", {"FormOther1SBtn", "FormOther2SBtn"}},
    {&FormEntryBoxSpecs(), "CB23", "Entry", {"EntryMoreSBtn1", "EntryMoreSBtn2"}},
    {&FormFieldBoxSpecs(), "CB24", "Body", {"BodyMoreSBtn1", "BodyMoreSBtn2"}},
};

// Gives empty text when the table is closed or has no row, so the panel rules can ask at any time.
// A row being inserted into an empty table is read all the same, although Eof and Bof may both
// still hold.
std::string LibraryPageText(DataSet& row, const char* name) {
  if (!row.Active() || (row.Eof() && row.Bof() && row.State() != DataSetState::Insert)) return {};
  return Trim(row.FieldByName(name).AsString());
}

}  // namespace

QWidget* TEditLibraryFrm::BuildPageBoxes(Sheet sheet, QWidget* parent) {
  // The dictionary pages have no row in kLibraryPages and are built by BuildDictionaryBoxes; this
  // test must come before the table is indexed.
  if (sheet > FormFieldSheet) return nullptr;
  EnsureDesignerFontNames();
  const LibraryPageInfo& page = kLibraryPages[sheet];
  // One set of boxes serves the top part and both panels, so a single Load fills them all,
  // including the panel that is hidden.
  auto* boxes = new TRowEditBoxes(*tables_[sheet], page.Prefix, this);
  boxes_[sheet] = boxes;
  auto* area = new QWidget(parent);
  auto* column = new QVBoxLayout(area);
  if (sheet == FormFieldSheet) column->addWidget(BuildFieldItemBoxes(area));
  auto* top = new QWidget(area);
  AddDesignerBoxGrid(*boxes, top, page.CodeTable, *page.Boxes, 0);
  column->addWidget(top);
  auto* panels = new QStackedWidget(area);
  panels->setObjectName(QString(page.Prefix) + "Panels");
  panels_[sheet] = panels;
  // Panels are numbered from 1 in the box lists but from 0 in the stack, so panel 2 is stack index
  // 1, the one OtherPanelShown tests for.
  for (int which = 1; which <= 2; ++which) {
    auto* panel = new QWidget(panels);
    auto* panelColumn = new QVBoxLayout(panel);
    auto* grid = new QWidget(panel);
    AddDesignerBoxGrid(*boxes, grid, page.CodeTable, *page.Boxes, which);
    panelColumn->addWidget(grid, 1);
    // The option list shares the sub-form page's second panel with that panel's boxes and takes
    // twice their stretch.
    if (sheet == FormSheet && which == 2) {
      OptionCListBox = new TFormOptionList(panel, TFormOptionList::SubFormOptions);
      OptionCListBox->Follow(tables_[FormSheet].get());
      connect(OptionCListBox, &TFormOptionList::OptionsChanged, this,
              [this] { grids_[FormSheet]->DataChanged(); });
      panelColumn->addWidget(OptionCListBox, 2);
    }
    QPushButton* other = CaptionButton(panel, page.OtherButtons[which - 1], "其他....", false);
    // Each panel has its own button leading to the other one: the button on panel 1 shows index 1,
    // the one on panel 2 goes back to index 0.
    connect(other, &QPushButton::clicked, this,
            [panels, which] { panels->setCurrentIndex(which == 1 ? 1 : 0); });
    panelColumn->addWidget(other, 0, Qt::AlignLeft);
    panels->addWidget(panel);
  }
  column->addWidget(panels);
  if (sheet == FormEntrySheet)
    boxes->ChooseCode = [this](const std::string& name, const std::string& code) {
      // Only the item's Type is handled here, because choosing it also depends on the sub-form's
      // body type; false leaves every other column to the boxes themselves.
      if (name != "Type") return false;
      ChooseFormEntryType(*tables_[FormEntrySheet], LibraryPageText(*tables_[FormSheet], "FormType"), code);
      return true;
    };
  connect(boxes, &TRowEditBoxes::ColumnChanged, this, [this, sheet](const QString& name) {
    if (sheet == FormSheet && (name == "FormType" || name == "BodyPrintMode") && OptionCListBox)
      OptionCListBox->LoadFrom(*tables_[FormSheet]);
    // The order matters: this call may change further columns of the row, so the boxes are loaded
    // and the list redrawn only afterwards. Loading first would leave the old values on show.
    ItemOrFieldBoxChanged(sheet, name.toStdString());
    LoadPageBoxes(sheet);
    grids_[sheet]->DataChanged();
  });
  return area;
}

// These boxes work on the item table although they stand on the field page, so a vertical position
// typed here belongs to the current item and not to the field.
QWidget* TEditLibraryFrm::BuildFieldItemBoxes(QWidget* parent) {
  auto* line = new QWidget(parent);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, const char*> shown[] = {{"EntryNo", "項次號碼"}, {"VPos", "垂直位置"}};
  // Each column gets its own TRowEditBoxes so that the item number can be locked while the
  // vertical position stays open to editing. The array fieldItemBoxes_ and the list above must
  // have the same length.
  for (std::size_t at = 0; at < fieldItemBoxes_.size(); ++at) {
    auto* boxes = new TRowEditBoxes(*tables_[FormEntrySheet], "BodyEntry", this);
    const bool number = at == 0;
    layout->addWidget(boxes->AddBox(line, shown[at].first, shown[at].second,
                                    number ? LibraryBoxKind::Number : LibraryBoxKind::Millimetres));
    if (number) boxes->SetReadOnly();
    // The changed row is an item, so it is the item list that is redrawn, not the field list.
    connect(boxes, &TRowEditBoxes::ColumnChanged, this, [this] { grids_[FormEntrySheet]->DataChanged(); });
    fieldItemBoxes_[at] = boxes;
  }
  layout->addStretch();
  return line;
}

// Unlike the sub-form pages, this one sets its panels one below the other with no switch between
// them. Its boxes are stored in boxes_ as well, so LoadPageBoxes serves the dictionaries without a
// case of their own.
QWidget* TEditLibraryFrm::BuildDictionaryBoxes(Sheet sheet, QWidget* parent) {
  const bool entries = sheet == EntrySheet;
  auto* boxes = new TRowEditBoxes(*tables_[sheet], entries ? "Dict" : "Def", this);
  boxes_[sheet] = boxes;
  auto* area = new QWidget(parent);
  auto* column = new QVBoxLayout(area);
  const char* table = entries ? "CB21" : "CB22";
  const std::vector<DesignerBoxSpec>& specs = entries ? EntryDictionaryBoxSpecs() : FieldDictionaryBoxSpecs();
  // The switches on the master-form editor's second panel are its own.
  for (int which = 0; which <= 1; ++which) {
    auto* panel = new QWidget(area);
    AddDesignerBoxGrid(*boxes, panel, table, specs, which);
    column->addWidget(panel);
  }
  QTabWidget* tabs = AddListPairTabs(*boxes, area, entries, nullptr);
  tabs->setObjectName(entries ? "DictListPages" : "DefListPages");
  listPairs_[sheet] = tabs;
  column->addWidget(tabs);
  column->addStretch();
  if (!entries) {
    // The fourth decimal is named after the master form's rounding switch.
    boxes->SetCodes("Decimal", MasterFormDecimalCodes(ReadFourDigitSwitch(Global.WorkMainPath).FieldNo));
  }
  // Comes after the grids, the list pairs and the decimal codes are in place, so that it takes in
  // the whole page.
  boxes->SetReadOnly();
  return area;
}

// A page whose boxes have not been built is skipped. The field page loads its two item boxes along
// with its own, as they show the current item's row and would otherwise keep the previous one's.
void TEditLibraryFrm::LoadPageBoxes(Sheet sheet) {
  if (boxes_[sheet] == nullptr) return;
  boxes_[sheet]->Load();
  if (sheet == FormFieldSheet)
    for (TRowEditBoxes* itemBoxes : fieldItemBoxes_)
      if (itemBoxes) itemBoxes->Load();
  if (sheet == FormSheet && OptionCListBox) OptionCListBox->LoadFrom(*tables_[FormSheet]);
  // Runs after a load of any page, since the rules reach across pages: a new BodyPrintMode on the
  // sub-form page changes which boxes the field page shows.
  ApplyLibraryPanelRules();
}

// Only shows or hides boxes; the values in the rows stay as they are, so a hidden column keeps
// what it held.
void TEditLibraryFrm::ApplyLibraryPanelRules() {
  if (TRowEditBoxes* entries = boxes_[FormEntrySheet]) {
    Table& table = *tables_[FormEntrySheet];
    if (QWidget* cell = entries->Cell("HOffset"))
      cell->setVisible(FormEntryMovesBehindBody(LibraryPageText(table, "Attribute")));
  }
  TRowEditBoxes* fields = boxes_[FormFieldSheet];
  // The item rule above does not need the field page, so it is applied even while that page has no
  // boxes.
  if (fields == nullptr) return;
  const FormFieldPanels panels = BodyPanelRule(LibraryPageText(*tables_[FormSheet], "BodyPrintMode"),
                                               LibraryPageText(*tables_[FormFieldSheet], "Attribute"));
  // One flag can govern several boxes: Picture shows or hides ImageWidth and ImageHeight together,
  // and LinesAndColumns does the same for VLine and HField. Columns not listed here are left as
  // they are.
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
  // The sheet is tested first because panels_ has only FormFieldSheet + 1 = 3 places; a dictionary
  // sheet must give false before the array is read. A page not yet built gives false too.
  return sheet <= FormFieldSheet && panels_[sheet] != nullptr && panels_[sheet]->currentIndex() == 1;
}

}  // namespace vyr
