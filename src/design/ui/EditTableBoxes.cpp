// The edit boxes of the master-form editor's pages: each page's row shown in
// boxes over a main panel and a second one switched by "其他....", the panels
// of a placed field that its form's body print mode needs, and what a box
// does to the rest of its row when it is chosen or left.
#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "design/MasterFormBoxRules.h"
#include "design/MasterFormCodeLists.h"
#include "design/MasterFormPanelRules.h"
#include "design/ui/DesignerPageBoxes.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/FormOptionList.h"
#include "design/ui/RowEditBoxes.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

using Kind = TRowEditBoxes::Kind;

// A column of the current row; empty when the table has no row.
std::string RowTextOf(DataSet& row, const char* name) {
  // A row being inserted into an empty table counts as a row, so its values are read although the
  // table has no stored one.
  if (!row.Active() || (row.Eof() && row.Bof() && row.State() != DataSetState::Insert)) return {};
  return Trim(row.FieldByName(name).AsString());
}

// The last number of each line places the box: 0 is the grid that stays in view at the top, 1 and
// 2 are the two panels that the "其他...." buttons switch between.
const std::vector<DesignerBoxSpec> kFormBoxes = {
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

const std::vector<DesignerBoxSpec>& PageBoxes(TEditTableFrm::Page page) {
  // Static, because the function returns a reference, which must stay valid after the call for a
  // page without boxes.
  static const std::vector<DesignerBoxSpec> none;
  switch (page) {
    case TEditTableFrm::FormPage: return kFormBoxes;
    case TEditTableFrm::FormEntryPage: return FormEntryBoxSpecs();
    case TEditTableFrm::FormFieldPage: return FormFieldBoxSpecs();
    case TEditTableFrm::EntryPage: return EntryDictionaryBoxSpecs();
    case TEditTableFrm::FieldPage: return FieldDictionaryBoxSpecs();
    default: return none;
  }
}

// The two pairs of "其他...." buttons of each page, as the forms name them.
const char* const kOtherButtons[TEditTableFrm::PageCount][2] = {
    {"FormOther1SBtn", "FormOther2SBtn"}, {"EntryMoreSBtn1", "EntryMoreSBtn2"},
    {"BodyMoreSBtn1", "BodyMoreSBtn2"},   {"", ""},
    {"FieldMoreSBtn1", "FieldBackSBtn"},  {"", ""},
};

// Indexed by Page. The prefix also names the page's panel stack, for example "Form" gives
// "FormPanels".
const char* const kBoxPrefixes[TEditTableFrm::PageCount] = {"Form", "Entry", "Body", "Dict", "Def", ""};

}  // namespace

// Lays out a page from top to bottom: for placed fields the entry boxes, then the fixed grid, then
// the stack of two panels, and for the dictionaries the list pages. The code page has no boxes and
// is left at once, so its places in boxes_ and panels_ are not filled here.
void TEditTableFrm::BuildEditBoxes(Page page, QVBoxLayout* column) {
  if (page == CodePage) return;
  EnsureDesignerFontNames();
  const char* table = PageTableName(page);
  const std::vector<DesignerBoxSpec>& specs = PageBoxes(page);
  auto* boxes = new TRowEditBoxes(*tables_[page], kBoxPrefixes[page], this);
  // Entered before the rest is built, since RenewDecimalCodes further down finds the boxes through
  // this array and does nothing while the place is null.
  boxes_[page] = boxes;
  QWidget* sheet = column->parentWidget();
  if (page == FormFieldPage) BuildFieldEntryBoxes(column);
  auto* top = new QWidget(sheet);
  AddDesignerBoxGrid(*boxes, top, table, specs, 0);
  column->addWidget(top);
  auto* panels = new QStackedWidget(sheet);
  panels->setObjectName(QString(kBoxPrefixes[page]) + "Panels");
  panels_[page] = panels;
  for (int which = 1; which <= 2; ++which) {
    auto* panel = new QWidget(panels);
    auto* panelColumn = new QVBoxLayout(panel);
    auto* grid = new QWidget(panel);
    AddDesignerBoxGrid(*boxes, grid, table, specs, which);
    panelColumn->addWidget(grid, 1);
    // The form page's second panel also holds the option list, which gets twice the stretch of the
    // boxes above it. A change in it alters the form's row, so the grid has to be redrawn.
    if (page == FormPage && which == 2) {
      OptionCListBox = new TFormOptionList(panel);
      OptionCListBox->Follow(tables_[FormPage].get());
      connect(OptionCListBox, &TFormOptionList::OptionsChanged, this,
              [this] { grids_[FormPage]->DataChanged(); });
      panelColumn->addWidget(OptionCListBox, 2);
    }
    // An empty first name marks a page without switch buttons. Its second panel is still built but
    // has no button leading to it.
    if (kOtherButtons[page][0][0] != '\0') {
      QPushButton* other = CaptionButton(panel, kOtherButtons[page][which - 1], "其他....", false);
      // The button on panel 1 asks for the other panel and the one on panel 2 for the first, so
      // each leads away from where it stands.
      connect(other, &QPushButton::clicked, this, [this, page, which] { ShowOtherPanel(page, which == 1); });
      panelColumn->addWidget(other, 0, Qt::AlignLeft);
    }
    panels->addWidget(panel);
  }
  column->addWidget(panels);
  if (page == EntryPage || page == FieldPage) BuildListPages(page, column);
  if (page == FieldPage) RenewDecimalCodes();
  // Takes over just one choice, the Type of a placed entry, because that depends on the current
  // form's FormType as well. Returning false leaves each other code to the boxes' own handling.
  boxes->ChooseCode = [this, page](const std::string& name, const std::string& code) {
    if (page != FormEntryPage || name != "Type") return false;
    ChooseFormEntryType(*tables_[FormEntryPage], RowTextOf(*tables_[FormPage], "FormType"), code);
    return true;
  };
  connect(boxes, &TRowEditBoxes::ColumnChanged, this,
          [this, page](const QString& name) { BoxChanged(page, name.toStdString()); });
}

// The codes offered for Decimal depend on the four-digit switch in the working tables, so they are
// read afresh on each call. Before the field page is built there is nothing to renew.
void TEditTableFrm::RenewDecimalCodes() {
  if (boxes_[FieldPage] == nullptr) return;
  const FourDigitSwitch fourDigits = ReadFourDigitSwitch(Global.WorkMainPath);
  boxes_[FieldPage]->SetCodes("Decimal", MasterFormDecimalCodes(fourDigits.FieldNo, fourDigits.On));
}

void TEditTableFrm::ShowOtherPanel(Page page, bool other) {
  // Stack index 0 is the panel built as number 1, and index 1 the one built as number 2.
  if (panels_[page]) panels_[page]->setCurrentIndex(other ? 1 : 0);
}

bool TEditTableFrm::OtherPanelShown(Page page) const {
  return panels_[page] != nullptr && panels_[page]->currentIndex() == 1;
}

void TEditTableFrm::LoadBoxes(Page page) {
  if (boxes_[page]) boxes_[page]->Load();
  if (page == FormFieldPage) LoadFieldEntryBoxes();
  // Runs for whichever page was loaded, because moving to another form changes its BodyPrintMode
  // and with it the boxes a placed field shows.
  ApplyPanelRules();
}

// Shows or hides boxes on the entry and field pages from their current rows and the current form.
// It changes no data and can be called at any time, even before these pages are built.
void TEditTableFrm::ApplyPanelRules() {
  if (TRowEditBoxes* entries = boxes_[FormEntryPage]) {
    Table& table = *tables_[FormEntryPage];
    const bool hasRow = !(table.Eof() && table.Bof()) || table.State() == DataSetState::Insert;
    // HOffset is shown only while there is an entry whose Attribute lets it move behind the body;
    // with no row it is hidden.
    if (QWidget* cell = entries->Cell("HOffset"))
      cell->setVisible(hasRow && FormEntryMovesBehindBody(RowTextOf(table, "Attribute")));
  }
  TRowEditBoxes* fields = boxes_[FormFieldPage];
  if (fields == nullptr) return;
  Table& table = *tables_[FormFieldPage];
  const bool hasRow = !(table.Eof() && table.Bof()) || table.State() == DataSetState::Insert;
  // Without a field row the Attribute goes in as empty text, and the form's print mode is still
  // taken into account.
  const FormFieldPanels panels = BodyPanelRule(RowTextOf(*tables_[FormPage], "BodyPrintMode"),
                                               hasRow ? RowTextOf(table, "Attribute") : std::string());
  // Some boxes share one flag and so appear together: FixedText shows both FixField and Condition,
  // and Picture shows both ImageWidth and ImageHeight.
  const std::pair<const char*, bool> shown[] = {
      {"PrintLines", panels.PrintLines},  {"VLine", panels.LinesAndColumns},
      {"HField", panels.LinesAndColumns}, {"Part", panels.Part},
      {"VPos", panels.SingleVPos},        {"PrintHeight", panels.PrintHeight},
      {"FixField", panels.FixedText},     {"Condition", panels.FixedText},
      {"ImageWidth", panels.Picture},     {"ImageHeight", panels.Picture},
  };
  // A name without a box on the page is passed over.
  for (const auto& [name, visible] : shown)
    if (QWidget* cell = fields->Cell(name)) cell->setVisible(visible);
}

// The order matters: first the rule for the changed column may fill other columns of the row, then
// the boxes are loaded from it, then the panels follow the new values and the grid is redrawn.
// Loading earlier would leave the boxes showing the values from before the rule.
void TEditTableFrm::BoxChanged(Page page, const std::string& name) {
  const std::string folder = Global.WorkMainPath;
  Table& table = *tables_[page];
  if (page == FormPage && (name == "NextFormNo" || name == "NextFormName"))
    TakeNextForm(folder, table, table.FieldByName(name).AsString());
  if (page == FormEntryPage && name == "EntryNo") TakeFormEntryNumber(folder, table);
  if (page == FormFieldPage && name == "FieldNo") TakeFormFieldNumber(folder, table);
  // An emptied FixField has nothing to check.
  if (page == FormFieldPage && name == "FixField" && !table.FieldByName("FixField").IsNull())
    CheckFixField(folder, table);
  // These two columns bear on which options the form has, so the list is loaded again from the
  // changed row.
  if (page == FormPage && (name == "FormType" || name == "BodyPrintMode") && OptionCListBox)
    OptionCListBox->LoadFrom(table);
  if (boxes_[page]) boxes_[page]->Load();
  ApplyPanelRules();
  if (grids_[page]) grids_[page]->DataChanged();
}

}  // namespace vyr
