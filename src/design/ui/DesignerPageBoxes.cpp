/*
 * Describes the edit boxes of the designer pages as data and builds the panels from it. Each spec
 * names a column, its caption, the kind of box and the panel it belongs to; AddDesignerBoxGrid
 * picks the specs of one panel and places them in list order. The remaining functions add the
 * lookup pair tabs, read a switch from the work tables, fill the shared font list and let the user
 * pick an image file for a row.
 */
#include "design/ui/DesignerPageBoxes.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/db/FieldChecks.h"
#include "common/text/Wording.h"
#include "design/DesignerFontNames.h"
#include "design/MasterFormCodeLists.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

using Kind = TRowEditBoxes::Kind;

// Orientation gets its two choices here, with the labels converted to Big5; every other column
// takes its codes from MasterFormCodes for the given table.
MasterFormCodeList DesignerBoxCodes(const char* table, const DesignerBoxSpec& spec) {
  if (std::string(spec.Column) == "Orientation")
    return {{"T", Utf8ToBig5("橫印")}, {"F", Utf8ToBig5("直印")}};
  return MasterFormCodes(table, spec.Column);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The order of the specs is the order of the boxes on screen, and the last number is
// the panel matched by AddDesignerBoxGrid.
const std::vector<DesignerBoxSpec>& FormEntryBoxSpecs() {
  static const std::vector<DesignerBoxSpec> specs = {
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
      {"ImageWidth", "圖檔寬度", Kind::Millimetres, 2},
      {"ImageHeight", "圖檔高度", Kind::Millimetres, 2},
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
  return specs;
}

// PrintWidth is a plain number here, with its unit in the WidthUnit box beside it, whereas the
// entry specs treat the same column as millimetres. Changing one list does not change the other.
const std::vector<DesignerBoxSpec>& FormFieldBoxSpecs() {
  static const std::vector<DesignerBoxSpec> specs = {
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
      {"VPos", "單項的垂直位置", Kind::Millimetres, 1},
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
  return specs;
}

// Every spec is on panel 0, so one AddDesignerBoxGrid call shows them all; asking for another
// panel would give an empty grid.
const std::vector<DesignerBoxSpec>& EntryDictionaryBoxSpecs() {
  static const std::vector<DesignerBoxSpec> specs = {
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
  return specs;
}

// The specs fall on three panels: 0 identifies the field, 1 holds its widths, codes, formula and
// lookup, and 2 holds mostly check boxes. A page needs one grid call for each panel to show them
// all.
const std::vector<DesignerBoxSpec>& FieldDictionaryBoxSpecs() {
  static const std::vector<DesignerBoxSpec> specs = {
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
  return specs;
}

// Fills the panel with the boxes of the specs whose Panel equals which, three to a row. It
// installs a new layout, so the panel must not have one yet. Code lists are fetched just for boxes
// of the Codes kind; codeTable does not matter for the others.
void AddDesignerBoxGrid(TRowEditBoxes& boxes, QWidget* panel, const char* codeTable,
                        const std::vector<DesignerBoxSpec>& specs, int which) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  for (const DesignerBoxSpec& spec : specs) {
    if (spec.Panel != which) continue;
    QWidget* cell =
        boxes.AddBox(panel, spec.Column, spec.Caption, spec.BoxKind,
                     spec.BoxKind == Kind::Codes ? DesignerBoxCodes(codeTable, spec) : MasterFormCodeList{});
    // The counter runs over placed boxes, not over all specs, so skipped ones leave no gaps. The
    // seventh box, at 6, goes to row 2, column 0.
    grid->addWidget(cell, at / 3, at % 3);
    ++at;
  }
  // An unused row below the boxes takes the spare height and keeps them together at the top. With
  // seven boxes, 7 / 3 + 1 gives row 3, just under the last one in row 2.
  grid->setRowStretch(at / 3 + 1, 1);
}

// Makes one tab for each source and target pair, numbered from 1 because the number is part of the
// column name: ListField1 to ListField12. The entries flag chooses the target caption and,
// negated, the target column.
QTabWidget* AddListPairTabs(TRowEditBoxes& boxes, QWidget* parent, bool entries,
                            const std::function<void(QWidget* tab, QHBoxLayout* line, int number)>& addPick) {
  constexpr int kListPairs = 12;
  auto* tabs = new QTabWidget(parent);
  const char* target = entries ? "得到資料的項次號碼" : "得到資料的欄位號碼";
  for (int number = 1; number <= kListPairs; ++number) {
    auto* tab = new QWidget(tabs);
    auto* line = new QHBoxLayout(tab);
    line->addWidget(
        boxes.AddBox(tab, "ListField" + std::to_string(number), "來源資料的欄位名稱", TRowEditBoxes::Text));
    // Called between the two boxes, so a widget that the callback adds to the line stands between
    // source and target. An empty callback is allowed and adds nothing.
    if (addPick) addPick(tab, line, number);
    line->addWidget(
        boxes.AddBox(tab, LookupPairTargetColumn(!entries, number), target, TRowEditBoxes::Number));
    tabs->addTab(tab, QString("Data%1").arg(number));
  }
  return tabs;
}

// Reads the first FI12 row of CB2F0 and gives its field number and on/off flag. Without such a row
// the result is a default FourDigitSwitch. A database error is not caught here and reaches the
// caller.
FourDigitSwitch ReadFourDigitSwitch(const std::string& mainFolder) {
  Query query(mainFolder);
  query.SetSQL("Select `FieldNo`, `DoIt` From `CB2F0` Where `Code` = 'FI12'");
  query.Open();
  if (query.Eof()) return {};
  return {static_cast<int>(query.Fields(0).AsInteger()), query.Fields(1).AsBoolean()};
}

void EnsureDesignerFontNames() {
  // The font list is shared by all TRowEditBoxes, so more than one name means it is already filled
  // and the installed families need not be read again. The families are converted to Big5 before
  // they are passed on.
  if (TRowEditBoxes::FontNames().size() > 1) return;
  std::vector<std::string> installed;
  for (const QString& family : QFontDatabase::families()) installed.push_back(Big5FromQt(family));
  TRowEditBoxes::SetFontNames(DesignerFontNames(installed));
}

// True means that a file was picked and put into the row's ImageFile field. Cancelling the dialog
// returns false and leaves the row as it was.
bool PickImageFileInto(DataSet& row) {
  // Eof and Bof together mean an empty table, with no row to take the name. A row being inserted
  // is accepted even then.
  if (row.Eof() && row.Bof() && row.State() != DataSetState::Insert) return false;
  OpenDialogRequest request;
  request.Filter =
      LocalizeWording(Utf8ToBig5("BMP 圖檔 (*.BMP)|*.BMP|TIF 圖檔 (*.TIF)|*.TIF|JPG 圖檔 (*.JPG)|*.JPG"));
  const std::string current = Trim(row.FieldByName("ImageFile").AsString());
  const std::size_t slash = current.rfind(kPathDelim);
  // Opens in the folder part of the name already stored, delimiter included; a blank or bare file
  // name starts in the user's image folder instead.
  request.InitialFolder = slash == std::string::npos ? Global.UserImagePath : current.substr(0, slash + 1);
  request.FileMustExist = true;
  const std::string file = ShowOpenDialog(request).Path;
  if (file.empty()) return false;
  SetImageFileField(file, row, "ImageFile");
  return true;
}

}  // namespace vyr
