// The container window's rows: grid columns, storing typed rows, pasting,
// copying type and method, and the quantities kept for other systems.
#include "editors/entry/ContainerRows.h"

#include <algorithm>
#include <stdexcept>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/Containers.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "editors/entry/CargoQtyTwin.h"
#include "editors/entry/ContainerImport.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

int ColumnIndex(ContainerColumn column) { return static_cast<int>(column); }

// A text field of the row and the bytes it holds.
struct ContainerTextField {
  // Links a grid column to its member of the row, so that one loop can serve all text fields.
  // Width is in bytes.
  ContainerColumn Column;
  std::string ContainerRow::*Member;
  std::size_t Width;
};

// The typed text columns, shared by the blank test and by the conversions to and from cells; a new
// text column added here takes part in all three. The seal numbers and the looked-up descriptions
// are handled apart.
const std::vector<ContainerTextField>& ContainerTextFields() {
  static const std::vector<ContainerTextField> fields{
      {ContainerColumn::Container, &ContainerRow::Container, 12},
      {ContainerColumn::Style, &ContainerRow::Style, 4},
      {ContainerColumn::By, &ContainerRow::By, 1},
      {ContainerColumn::QtyUnit, &ContainerRow::QtyUnit, 8},
      {ContainerColumn::SOUnit, &ContainerRow::SOUnit, 8},
      {ContainerColumn::Kind, &ContainerRow::Kind, 4},
      {ContainerColumn::WUnit, &ContainerRow::WUnit, 3},
      {ContainerColumn::VUnit, &ContainerRow::VUnit, 3},
      {ContainerColumn::CASealNo, &ContainerRow::CASealNo, 16},
      {ContainerColumn::CUSealNo, &ContainerRow::CUSealNo, 16},
      {ContainerColumn::VGM, &ContainerRow::VGM, 1},
  };
  return fields;
}

// The number columns, used by the same three functions. Zero stands for an empty cell in each of
// them.
const std::vector<std::pair<ContainerColumn, double ContainerRow::*>>& ContainerNumberFields() {
  static const std::vector<std::pair<ContainerColumn, double ContainerRow::*>> fields{
      {ContainerColumn::Qty, &ContainerRow::Qty},
      {ContainerColumn::Weight, &ContainerRow::Weight},
      {ContainerColumn::Volume, &ContainerRow::Volume},
      {ContainerColumn::Temp, &ContainerRow::Temp},
      {ContainerColumn::GWeight, &ContainerRow::GWeight},
      {ContainerColumn::EWeight, &ContainerRow::EWeight},
      {ContainerColumn::VGMWeight, &ContainerRow::VGMWeight},
  };
  return fields;
}

// Spaces and zeros count as blank, and the looked-up descriptions are not considered: a row
// holding nothing but a quantity of 0 is blank.
bool ContainerRowBlank(const ContainerRow& row) {
  for (const ContainerTextField& field : ContainerTextFields())
    if (!Trim(row.*field.Member).empty()) return false;
  for (const auto& [column, member] : ContainerNumberFields())
    if (row.*member != 0) return false;
  return std::all_of(row.SealNo.begin(), row.SealNo.end(),
                     [](const std::string& seal) { return Trim(seal).empty(); });
}

// Only a truly empty value is filled; one made of spaces stays.
void FillEmpty(std::string& value, const std::string& fallback) {
  if (value.empty()) value = fallback;
}

// The dBASE file alone is enough. A database that cannot be asked counts as having no table, so
// the caller gets an answer and no exception.
bool CargoQtyTableHere() {
  if (CargoQtyTwinHere()) return true;
  try {
    return FindDatabase("")->TableExists("CargoQty");
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

// Gives 31 titles: 17 fixed ones, ten seals and four for weighing. They go by position, so adding
// or moving one shifts the titles after it.
std::vector<std::string> ContainerColumnTitles() {
  std::vector<std::string> titles{
      "貨櫃號碼"_b5, "種類"_b5, "中 文 說 明"_b5,    "代號"_b5,         "裝運"_b5,   "裝運方式說明"_b5,
      "件 數"_b5,    "單位"_b5, "SO單位"_b5,         "櫃型"_b5,         "重  量"_b5, "單位"_b5,
      "材  積"_b5,   "單位"_b5, "船公司封條號碼"_b5, "海關封條號碼"_b5, "溫度"_b5};
  // Numbers below 10 get a leading zero: 01 to 09, then 10.
  for (int i = 1; i <= 10; ++i) titles.push_back("封條號碼"_b5 + (i < 10 ? "0" : "") + std::to_string(i));
  for (const std::string& title : {"貨物重量"_b5, "空櫃重量"_b5, "驗證總重量"_b5, "VGM方法"_b5})
    titles.push_back(title);
  return titles;
}

// These columns show descriptions. ContainerFromCells does not read them back, so text typed there
// would be lost.
bool IsContainerLookupColumn(int column) {
  return column == ColumnIndex(ContainerColumn::StyleCName) ||
         column == ColumnIndex(ContainerColumn::StyleShort) ||
         column == ColumnIndex(ContainerColumn::ByCName);
}

// A number of 0 becomes an empty cell, which ContainerFromCells turns into 0 again. The seals rely
// on their columns having consecutive values from SealNo0 on.
std::vector<std::string> ContainerCells(const ContainerRow& row) {
  std::vector<std::string> cells(kContainerColumns);
  for (const ContainerTextField& field : ContainerTextFields())
    cells[static_cast<std::size_t>(field.Column)] = row.*field.Member;
  for (const auto& [column, member] : ContainerNumberFields())
    cells[static_cast<std::size_t>(column)] =
        row.*member != 0 ? GeneralFloatText(row.*member) : std::string();
  for (std::size_t i = 0; i < row.SealNo.size(); ++i)
    cells[static_cast<std::size_t>(ContainerColumn::SealNo0) + i] = row.SealNo[i];
  cells[static_cast<std::size_t>(ContainerColumn::StyleCName)] = row.StyleCName;
  cells[static_cast<std::size_t>(ContainerColumn::StyleShort)] = row.StyleShort;
  cells[static_cast<std::size_t>(ContainerColumn::ByCName)] = row.ByCName;
  return cells;
}

// Reads typed cells into a new row whose descriptions are not filled in. Text that is no number
// becomes 0 without a message.
ContainerRow ContainerFromCells(const std::vector<std::string>& cells) {
  // A list shorter than the grid is allowed; the cells it lacks read as empty.
  auto cell = [&cells](std::size_t at) { return at < cells.size() ? Trim(cells[at]) : std::string(); };
  ContainerRow row;
  // Trimming comes before the cut, so leading spaces do not use up the bytes of the field.
  for (const ContainerTextField& field : ContainerTextFields())
    row.*field.Member = std::string(Big5SafeHead(cell(static_cast<std::size_t>(field.Column)), field.Width));
  for (const auto& [column, member] : ContainerNumberFields())
    row.*member = TextToFloatOrDefault(cell(static_cast<std::size_t>(column)), 0);
  for (std::size_t i = 0; i < row.SealNo.size(); ++i)
    row.SealNo[i] =
        std::string(Big5SafeHead(cell(static_cast<std::size_t>(ContainerColumn::SealNo0) + i), 17));
  return row;
}

// Decides which columns are seen from the options. SealNos is tested first and sets the cargo and
// seal columns even when SIContainer is on too; the VGM columns depend on their own option in both
// cases.
ContainerColumnLayout LayContainerColumns(const ContainerOptions& options, bool soUnitShown, bool xmlForm) {
  ContainerColumnLayout layout;
  auto show = [&layout](ContainerColumn column, bool on) {
    layout.Shown[static_cast<std::size_t>(column)] = on;
  };
  for (ContainerColumn column :
       {ContainerColumn::Container, ContainerColumn::Style, ContainerColumn::StyleCName,
        ContainerColumn::StyleShort, ContainerColumn::By, ContainerColumn::ByCName, ContainerColumn::Qty,
        ContainerColumn::QtyUnit})
    show(column, true);
  // Seals 2 to 10 only. The first seal is set further down, because it is also shown on its own.
  auto showSeals = [&show](bool on) {
    for (int i = 1; i < 10; ++i)
      show(static_cast<ContainerColumn>(ColumnIndex(ContainerColumn::SealNo0) + i), on);
  };
  if (options.SealNos) {
    layout.QtyWidth = 92;
    show(ContainerColumn::SOUnit, soUnitShown);
    for (ContainerColumn column :
         {ContainerColumn::Weight, ContainerColumn::WUnit, ContainerColumn::Volume, ContainerColumn::VUnit})
      show(column, true);
    show(ContainerColumn::Kind, false);
    show(ContainerColumn::Temp, false);
    // XML master forms carry ten seals of their own in place of the
    // carrier's and the customs seal.
    show(ContainerColumn::CASealNo, !xmlForm);
    show(ContainerColumn::CUSealNo, !xmlForm);
    showSeals(xmlForm);
  } else {
    layout.QtyWidth = options.SIContainer ? 92 : 54;
    // These follow SIContainer, while the weight unit stays hidden in this branch even when the
    // weight is shown.
    for (ContainerColumn column : {ContainerColumn::SOUnit, ContainerColumn::Kind, ContainerColumn::Weight,
                                   ContainerColumn::Volume, ContainerColumn::VUnit, ContainerColumn::Temp})
      show(column, options.SIContainer);
    for (ContainerColumn column :
         {ContainerColumn::WUnit, ContainerColumn::CASealNo, ContainerColumn::CUSealNo})
      show(column, false);
    showSeals(false);
  }
  // Any of the three options shows the first seal. With SealNos and no XML form it is the only one
  // of the ten that is seen.
  show(ContainerColumn::SealNo0, options.SIContainer || options.SealNos || options.VGM);
  for (ContainerColumn column :
       {ContainerColumn::GWeight, ContainerColumn::EWeight, ContainerColumn::VGMWeight, ContainerColumn::VGM})
    show(column, options.VGM);
  // The title carries no number when the first seal stands alone for VGM or SIContainer; with
  // SealNos it is 01, also when VGM is on as well.
  layout.FirstSealTitle =
      (options.VGM || options.SIContainer) && !options.SealNos ? "封條號碼"_b5 : "封條號碼01"_b5;
  return layout;
}

// The last stored row replaces all four defaults, also with empty values, so a unit cleared there
// is no longer offered.
void ContainerDefaults::TakePosted(const ContainerRow& row) {
  Style = row.Style;
  By = row.By;
  WUnit = row.WUnit;
  VUnit = row.VUnit;
}

// Visiting a row only fills defaults that are still empty; what a stored row set is kept.
void ContainerDefaults::TakeVisited(const ContainerRow& row) {
  FillEmpty(Style, row.Style);
  FillEmpty(By, row.By);
  FillEmpty(WUnit, row.WUnit);
  FillEmpty(VUnit, row.VUnit);
}

// Decides whether a row is dropped, refused or stored, and completes it on the way. The blank test
// has to come before the defaults are filled in, or an untouched new row would look like data and
// ask for a container number.
ContainerPost PrepareContainerPost(ContainerRow& row, const ContainerDefaults& defaults,
                                   const ContainerOptions& options) {
  if (ContainerRowBlank(row)) return ContainerPost::Drop;
  // With IEType E a row may go without a container number; otherwise the user is told and the row
  // is refused.
  if (Trim(row.Container).empty() && Global.IEType != "E") {
    ShowMessageBox("貨櫃號碼不可是空白 !\r\n\r\n請輸入貨櫃號碼或\r\n按 [X] 符號以放棄本行資料。"_b5,
                   mtInformation, mbOK);
    return ContainerPost::Refuse;
  }
  // The defaults are already in the caller's row when the number check below refuses it.
  FillEmpty(row.Style, defaults.Style);
  FillEmpty(row.By, defaults.By);
  FillEmpty(row.WUnit, defaults.WUnit);
  FillEmpty(row.VUnit, defaults.VUnit);
  if (options.CheckNumbers && !CheckContainerNo(options.ElevenOnly, row.Container)) {
    ShowMessageBox(row.Container + "\r\n" + "貨櫃號碼錯誤 !"_b5, mtWarning, mbOK);
    return ContainerPost::Refuse;
  }
  return ContainerPost::Store;
}

// Takes at most one container from each pasted line and returns how many rows were added. Lines
// without a usable number or with a listed one are passed over silently; a number that fails the
// check shows its message and the next line follows.
int PasteContainerNumbers(std::vector<ContainerRow>& rows, const std::string& text,
                          ContainerDefaults& defaults, const ContainerOptions& options) {
  int added = 0;
  for (const std::string& line : TextToLines(text)) {
    std::string words = Trim(Big5ReplaceAll(Trim(line), "\t", " "));
    std::string number;
    while (!words.empty() && number.empty()) {
      const std::size_t blank = words.find(' ');
      const std::string word = words.substr(0, blank);
      // The first word of 11 or 12 bytes is the number, judged by length alone. In "1 ABCU1234567
      // 40HQ" the word "1" is too short, the second has 11 bytes and is taken, and the rest is
      // ignored.
      if (word.size() == 11 || word.size() == 12) number = word;
      words = blank == std::string::npos ? std::string() : TrimLeft(words.substr(blank));
    }
    // rows grows while pasting, so a number repeated within the pasted text is also caught here.
    if (number.empty() || std::any_of(rows.begin(), rows.end(),
                                      [&number](const ContainerRow& row) { return row.Container == number; }))
      continue;
    ContainerRow row;
    row.Container = number;
    if (PrepareContainerPost(row, defaults, options) != ContainerPost::Store) continue;
    defaults.TakePosted(row);
    rows.push_back(row);
    ++added;
  }
  return added;
}

// Copies the source row's style, transport method and kind to the others. Rows with the same
// container number as the source, the source itself included, are left alone; a current index past
// the end changes nothing.
void CopyContainerKinds(std::vector<ContainerRow>& rows, std::size_t current, bool blanksOnly) {
  if (current >= rows.size()) return;
  const ContainerRow source = rows[current];
  for (ContainerRow& row : rows) {
    if (row.Container == source.Container) continue;
    // With blanksOnly a row is skipped as soon as its style or method is filled. Kind does not
    // count in this test.
    if (blanksOnly && !(Trim(row.Style).empty() && Trim(row.By).empty())) continue;
    row.Style = source.Style;
    row.By = source.By;
    row.Kind = source.Kind;
  }
}

// Returns the first position whose code starts at or after the letter, which suits an ascending
// list: with 20, 40 and RF the letter A gives 2 and Z gives -1. The bytes are compared unsigned,
// because a signed char would put bytes from 128 up before the letters.
int FirstContainerCodeFrom(const std::vector<std::string>& codes, char letter) {
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (!codes[i].empty() && static_cast<unsigned char>(codes[i][0]) >= static_cast<unsigned char>(letter))
      return static_cast<int>(i);
  return -1;
}

bool CargoQtyInUse() {
  if (!Global.Settings.On("SaveQtyUnit")) return false;
  if (CargoQtyTableHere()) return true;
  // Turned off in the loaded settings, so later calls stop at the first test and do not look for
  // the table again.
  Global.Settings.Switches["SaveQtyUnit"] = false;
  return false;
}

// Any failure in the twin, be it a missing file or a missing row, falls through to the database
// table. qty and unit are changed only when the row was found.
bool LookUpCargoQty(const std::string& declarationNo, const std::string& container, double& qty,
                    std::string& unit) {
  if (LookUpCargoQtyTwin(declarationNo, container, qty, unit)) return true;
  try {
    Table table("CargoQty", "");
    table.Open();
    const Field* appNo = table.FindField("AppNo");
    const Field* number = table.FindField("Container");
    // A value longer than its key column cannot be stored there, so it is answered as not found
    // before Locate is asked.
    if (!appNo || !number || declarationNo.size() > static_cast<std::size_t>(appNo->Size()) ||
        container.size() > static_cast<std::size_t>(number->Size()))
      return false;
    if (!table.Locate("AppNo;Container", {declarationNo, container})) return false;
    qty = table.FieldByName("QTY").AsFloat();
    unit = table.FieldByName("QTYUnit").AsString();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

bool SaveCargoQty(const std::string& declarationNo, const std::vector<ContainerRow>& rows,
                  const ContainerOptions& options) {
  // Rows for which ContainerListLines gives no line are left out of both the table and the twin,
  // which get the same list.
  std::vector<ContainerRow> listed;
  for (const ContainerRow& row : rows)
    if (!ContainerListLines({row}, options).empty()) listed.push_back(row);
  // The dBASE twin is written last inside the table's transaction: a twin
  // that cannot be written rolls the table back, and a table that refuses a
  // row leaves the twin unwritten, so other systems read the same from both.
  std::string failure;
  try {
    Query clear("");
    clear.SetSQL("Delete From `CargoQty`");
    clear.AddSQL("Where `AppNo` = :AppNo");
    clear.ParamByName("AppNo").SetAsString(declarationNo);
    // Deleting and writing anew belong together: if a row fails, the rollback brings the
    // declaration's former rows back. With nothing listed, the deletion alone takes effect.
    clear.Db()->RunInTransaction([&] {
      clear.ExecSQL();
      Table table("CargoQty", "");
      table.Open();
      for (const ContainerRow& row : listed) {
        // A number listed twice keeps one row, the last one's values.
        if (table.Locate("AppNo;Container", {declarationNo, row.Container}))
          table.Edit();
        else
          table.Append();
        table.FieldByName("AppNo").SetAsString(declarationNo);
        table.FieldByName("Container").SetAsString(row.Container);
        table.FieldByName("Style").SetAsString(row.Style);
        table.FieldByName("By").SetAsString(row.By);
        table.FieldByName("QTY").SetAsFloat(row.Qty);
        table.FieldByName("QTYUnit").SetAsString(row.QtyUnit);
        table.Post();
      }
      std::string twinError;
      // Without the twin file this step is skipped and the table alone is saved.
      if (CargoQtyTwinHere() && !SaveCargoQtyTwin(declarationNo, listed, twinError)) {
        // Set before the throw, so the message names the file; for other errors failure is still
        // empty and the handler uses the exception's own text.
        failure = CargoQtyTwinPath() + "\r\n" + twinError;
        throw std::runtime_error(twinError);
      }
    });
    return true;
  } catch (const std::exception& error) {
    if (failure.empty()) failure = error.what();
    ShowMessageBox("CargoQty "_b5 + "貨櫃件數無法儲存 !"_b5 + "\r\n" + failure, mtError, mbOK);
    return false;
  }
}

}  // namespace vyr
