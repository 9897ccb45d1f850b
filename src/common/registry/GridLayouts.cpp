/*
 * Builds the column list of the registry grid and keeps each user's version of it in a text file.
 * A list starts in DefaultFileMgrColumns, loses the columns the registry lacks in
 * ApplyFileMgrColumnSwitches, and is then handed to LoadGridColumns, which titles it, writes it to
 * the default file and may replace it with the user's saved one. That order matters, because a
 * saved layout is accepted only when it matches the list passed in. GridLayoutText and
 * ParseGridLayout are the two halves of the file format and must change together. The settings
 * come from Global.
 */
#include "common/registry/GridLayouts.h"

#include <algorithm>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/text/Wording.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The parser compares the first line with this text exactly, so changing it makes every saved
// layout count as unreadable and the designed one is used.
const char* const kLayoutHeader = "VYR grid layout 1";
// Between the values of a line and between pick-list items: bytes that are
// never part of a Big5 character.
constexpr char kValueSep = '\t';
constexpr char kItemSep = '\x1f';

// Whether the registry has the optional column a grid column shows; true
// for the columns every registry has.
bool ColumnPresent(const std::string& field) {
  const FileMgrColumnFlags& h = Global.FileMgrHas;
  const std::pair<const char*, bool> optional[] = {
      {"InvoiceNo", h.InvoiceNo},
      {"Consignee", h.Consignee},
      {"Country", h.Country},
      {"Origin", h.Origin},
      {"Port", h.Port},
      {"OrderNo", h.OrderNo},
      {"Shipper", h.Shipper},
      {"CustomNo", h.CustomNo},
      {"MAWBNo", h.MAWBNo},
      {"HAWBNo", h.HAWBNo},
      {"StatusStr", h.Status},
      {"SONo", h.SONo},
      {"Registration", h.Registration},
      {"ManifestNo", h.ManifestNo},
      {"SendDate", h.SendDate},
      {"FileSizeStr", h.FileSize},
      {"F10Value", Global.FileMgrHasF10Value},
      {"ItemNoStr", h.ItemNo},
      {"PAKGNoStr", h.PAKGNo},
      {"TaxAmount", h.TaxAmount},
      {"ImportDate", h.ImportDate},
      {"Note1", h.Note[0]},
      {"Note2", h.Note[1]},
      {"Note3", h.Note[2]},
      {"Note4", h.Note[3]},
      {"Note5", h.Note[4]},
  };
  // The names on the left are the grid's field names, which can differ from the flag's name
  // (StatusStr goes with the flag Status).
  for (const auto& [name, present] : optional)
    if (field == name) return present;
  return true;
}

// The pointer leads into the vector, so it must not be kept once columns are added or erased. Null
// when no column has the field.
FileMgrGridColumn* ColumnOf(FileMgrGridColumns& columns, const std::string& field) {
  for (FileMgrGridColumn& column : columns)
    if (column.FieldName == field) return &column;
  return nullptr;
}

// A width of 0 keeps the column's present width, and a field without a column is passed over, so
// callers need not check what the registry has.
void SetTitle(FileMgrGridColumns& columns, const std::string& field, const char* utf8Title, int width) {
  if (FileMgrGridColumn* column = ColumnOf(columns, field)) {
    column->Title = LocalizeWording(Utf8ToBig5(utf8Title));
    if (width > 0) column->Width = width;
  }
}

// Turns separators and line ends into blanks, so that a title or pick-list item cannot break a
// line of the layout file into more values or lines.
std::string Clean(const std::string& value) {
  std::string out = value;
  for (char& c : out)
    if (c == kValueSep || c == kItemSep || c == '\r' || c == '\n') c = ' ';
  return out;
}

// Gives one part more than there are separators, empty parts included: a text ending in a line
// feed yields an empty last part, and an empty text yields one empty part. ParseGridLayout allows
// for both.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The columns change only when reading and parsing both succeed.
bool ReadLayoutFile(const std::string& path, FileMgrGridColumns& columns) {
  std::string text;
  return ReadWholeFile(path, text) && ParseGridLayout(text, columns);
}

void WriteLayoutFile(const std::string& path, const FileMgrGridColumns& columns) {
  WriteFileAtomically(path, GridLayoutText(columns));
}

// The titles of the watched columns the registry has, in column order.
std::vector<std::string> WatchedTitles(const FileMgrGridColumns& columns) {
  std::vector<std::string> titles;
  // The titles follow this fixed list and not the layout's own order, so a user who has moved
  // columns still matches the designed layout.
  for (const char* field : {"Note1", "Note2", "Note3", "Note4", "Note5", "MAWBNo", "HAWBNo", "F10Value"}) {
    if (!ColumnPresent(field)) continue;
    std::string title;
    for (const FileMgrGridColumn& column : columns)
      if (column.FieldName == field) {
        title = column.Title;
        break;
      }
    // A watched column missing from the layout adds an empty title, which keeps the two compared
    // lists aligned field by field.
    titles.push_back(title);
  }
  return titles;
}

}  // namespace

FileMgrGridColumns DefaultFileMgrColumns() {
  // One row of the table below; the titles are UTF-8 here and become Big5 when the columns are
  // built.
  struct Designed {
    const char* Field;
    const char* Title;
    int Width;
    char Align;
  };
  static const Designed kColumns[] = {
      {"Customer", "客戶簡稱", 72, 'L'},
      {"FileName", "檔 案 名 稱", 168, 'L'},
      {"IEType", "進出口別", 72, 'C'},
      {"OPName", "經辦人員", 72, 'L'},
      {"AppNo", "報 單 號 碼", 126, 'L'},
      {"Registration", "通關號碼", 72, 'C'},
      {"SONo", "SONo", 44, 'C'},
      {"ManifestNo", "艙單號碼", 72, 'C'},
      {"AppDate", "報關日期", 78, 'L'},
      {"InvoiceNo", "發 票 號 碼", 126, 'L'},
      {"CreateDate", "接單日期", 78, 'L'},
      {"ToDoList", "工作計劃", 68, 'L'},
      {"OKDate", "結案日期", 78, 'L'},
      {"AppType", "類別", 40, 'C'},
      {"IEDate", "放行日期", 78, 'C'},
      {"AppWay", "通關方式", 72, 'C'},
      {"StatusStr", "報關狀態", 76, 'C'},
      {"BrokerBox", "箱號", 42, 'C'},
      {"BrokerID", "專責人員", 72, 'L'},
      {"FilePath", "資 料 夾 名 稱", 240, 'L'},
      {"Note", "備      註", 200, 'L'},
      {"Consignee", "國  外  廠  商", 180, 'L'},
      {"Description", "貨  品  名  稱", 180, 'L'},
      {"Stock", "貨物貯放處", 82, 'L'},
      {"VCode", "船舶呼號", 104, 'L'},
      {"Flights", "航  次", 104, 'L'},
      {"F10Value", "統計方式(納辦)", 118, 'L'},
      {"TotalQTY", "總件數", 72, 'L'},
      {"TotalQTYUnit", "件數單位", 0, 'L'},
      {"Country", "目的國家", 0, 'C'},
      {"Origin", "生產國", 54, 'C'},
      {"Port", "目的港口", 0, 'L'},
      {"OrderNo", "帳單編號", 102, 'L'},
      {"Shipper", "進出口商", 82, 'L'},
      {"CustomNo", "客戶編號", 0, 'L'},
      {"TaxAmount", "稅費合計", 92, 'L'},
      {"ImportDate", "進口日期", 78, 'L'},
      {"MAWBNo", "主 提 單 號 碼", 0, 'L'},
      {"HAWBNo", "分 提 單 號 碼", 0, 'L'},
      {"SendDate", "傳輸日期", 78, 'L'},
      {"FileSizeStr", "檔案大小", 72, 'R'},
      {"ItemNoStr", "報單項次", 72, 'R'},
      {"PAKGNoStr", "裝箱單項次", 86, 'R'},
      {"Note1", "Note1", 48, 'L'},
      {"Note2", "Note2", 48, 'L'},
      {"Note3", "Note3", 48, 'L'},
      {"Note4", "Note4", 48, 'L'},
      {"Note5", "Note5", 48, 'L'},
  };
  FileMgrGridColumns columns;
  for (const Designed& d : kColumns) {
    FileMgrGridColumn column;
    column.FieldName = d.Field;
    column.Title = Utf8ToBig5(d.Title);
    column.Width = d.Width;
    column.Alignment = d.Align;
    columns.push_back(std::move(column));
  }
  if (FileMgrGridColumn* type = ColumnOf(columns, "IEType"))
    for (const char* item : {"進口", "出口", "轉運", "快遞"}) type->PickList.push_back(Utf8ToBig5(item));
  return columns;
}

void ApplyFileMgrColumnSwitches(FileMgrGridColumns& columns, bool withButtons) {
  // Dropping comes first, so the steps below must expect that a column is gone and test the
  // pointer.
  std::erase_if(columns, [](const FileMgrGridColumn& column) { return !ColumnPresent(column.FieldName); });
  if (withButtons)
    for (const char* field : {"AppNo", "SONo", "Registration", "ManifestNo"})
      if (FileMgrGridColumn* column = ColumnOf(columns, field)) column->EllipsisButton = true;
  // Index 0 belongs to Note1. A note column without a caption in the settings keeps its designed
  // title, width and alignment.
  for (std::size_t i = 0; i < Global.FileMgrNoteColumns.size(); ++i) {
    const auto& note = Global.FileMgrNoteColumns[i];
    FileMgrGridColumn* column = ColumnOf(columns, "Note" + std::to_string(i + 1));
    if (!column || note.Caption.empty()) continue;
    column->Title = LocalizeWording(note.Caption);
    // Eight pixels for each byte of the title, but at least 48: a title of 10 bytes gives 80, one
    // of 4 bytes would give 32 and gets 48.
    column->Width = std::max(48, static_cast<int>(column->Title.size()) * 8);
    column->Alignment = note.Extra == "R" || note.Extra == "C" ? note.Extra[0] : 'L';
  }
}

// Can be run repeatedly on the same list, as LoadGridColumns does, because it sets fixed values
// and adds nothing.
void ApplyFileMgrColumnTitles(FileMgrGridColumns& columns, const std::string& ieType) {
  SetTitle(columns, "IEDate", "放行日期", 72);
  SetTitle(columns, "VCode", "航空公司", 104);
  SetTitle(columns, "Flights", "班  次", 104);
  if (Global.CustomerCodeWidth == 10)
    if (FileMgrGridColumn* customer = ColumnOf(columns, "Customer")) customer->Width = 84;
  // Any type other than "E", an empty one included, gets the titles of the other direction.
  const bool exporting = ieType == "E";
  SetTitle(columns, "Country", exporting ? "買方國家" : "賣方國家", 0);
  SetTitle(columns, "Port", exporting ? "目的港口" : "起運口岸", 0);
}

// Writes the header line, then one line of seven tab-separated values per column: field, title,
// width, visible, alignment, ellipsis button, pick list. A visible SONo column of width 44,
// centred, without button or pick list, becomes SONo, SONo, 44, 1, C, 0 and an empty seventh
// value.
std::string GridLayoutText(const FileMgrGridColumns& columns) {
  std::string text = std::string(kLayoutHeader) + "\n";
  for (const FileMgrGridColumn& c : columns) {
    std::string items;
    for (std::size_t i = 0; i < c.PickList.size(); ++i)
      items += (i ? std::string(1, kItemSep) : "") + Clean(c.PickList[i]);
    const std::string sep(1, kValueSep);
    text += Clean(c.FieldName) + sep + Clean(c.Title) + sep + std::to_string(c.Width) + sep +
            (c.Visible ? "1" : "0") + sep + std::string(1, c.Alignment) + sep +
            (c.EllipsisButton ? "1" : "0") + sep + items + "\n";
  }
  return text;
}

// Collects the columns in a list of its own and hands it over at the end, so a text refused
// halfway leaves the caller's columns untouched. A header with no lines after it is accepted and
// gives an empty list.
bool ParseGridLayout(const std::string& text, FileMgrGridColumns& columns) {
  const std::vector<std::string> lines = Split(text, '\n');
  if (lines.empty() || lines[0] != kLayoutHeader) return false;
  FileMgrGridColumns read;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::vector<std::string> v = Split(lines[i], kValueSep);
    // One bad line refuses the whole text. The alignment must be exactly one byte, since its first
    // character is taken below.
    if (v.size() != 7 || v[0].empty() || v[4].size() != 1) return false;
    FileMgrGridColumn column;
    column.FieldName = v[0];
    column.Title = v[1];
    // std::stoi throws when the text does not begin with a number or the number does not fit an
    // int.
    try {
      column.Width = std::stoi(v[2]);
    } catch (const std::exception&) {
      return false;
    }
    column.Visible = v[3] == "1";
    column.Alignment = v[4][0];
    column.EllipsisButton = v[5] == "1";
    // Splitting an empty value would give a pick list with one empty item, so the list is left
    // empty instead.
    if (!v[6].empty()) column.PickList = Split(v[6], kItemSep);
    read.push_back(std::move(column));
  }
  columns = std::move(read);
  return true;
}

// Expects columns to hold the designed layout with the missing registry columns already dropped,
// since the saved one is measured against it.
std::string LoadGridColumns(FileMgrGridColumns& columns, const std::string& ieType,
                            const std::string& defaultName, const std::string& userName) {
  ApplyFileMgrColumnTitles(columns, ieType);
  const std::string defaultPath = PerUserFilePath(defaultName), userPath = PerUserFilePath(userName);
  // Written before the user's file is looked for, so that LoadDesignGridColumns finds the design
  // even for a user with no layout of their own.
  WriteLayoutFile(defaultPath, columns);
  // Without a user file the columns stay as just written, and the country-dependent titles and
  // widths below are not applied.
  if (!LocalFileExists(userPath)) return userPath;
  // Kept for the comparison and for going back to the design after columns has been replaced.
  const FileMgrGridColumns designed = columns;
  FileMgrGridColumns user;
  // A layout saved before a column was added, dropped or retitled is not used.
  if (ReadLayoutFile(userPath, user) && user.size() == designed.size() &&
      WatchedTitles(user) == WatchedTitles(designed))
    columns = std::move(user);
  // The user's file holds the titles of the type it was saved under, for example the export
  // wording of Port, so they are set again for the present type.
  ApplyFileMgrColumnTitles(columns, ieType);
  // When the first column bears this title under country code 86, the whole list goes back to the
  // design, including the user's order and widths.
  if (Global.LocaleCountryCode == "86" && !columns.empty() && columns[0].Title == "客戶簡稱"_b5)
    columns = designed;
  if (Global.LocaleCountryCode == "886") {
    SetTitle(columns, "FilePath", "資 料 夾 名 稱", 0);
  } else {
    SetTitle(columns, "FileName", "文 件 名 稱", 0);
    SetTitle(columns, "FilePath", "文 件 夾 名 稱", 0);
    for (const char* field : {"AppDate", "IEDate", "CreateDate", "ImportDate", "SendDate"})
      if (FileMgrGridColumn* column = ColumnOf(columns, field)) column->Width = 86;
  }
  return userPath;
}

bool LoadDesignGridColumns(FileMgrGridColumns& columns, const std::string& defaultName) {
  FileMgrGridColumns design;
  if (!ReadLayoutFile(PerUserFilePath(defaultName), design)) return false;
  columns = std::move(design);
  return true;
}

// After this LoadDesignGridColumns returns false until LoadGridColumns has written the default
// file again.
void SaveGridColumns(const FileMgrGridColumns& columns, const std::string& userPath,
                     const std::string& defaultName) {
  WriteLayoutFile(userPath, columns);
  const std::string defaultPath = PerUserFilePath(defaultName);
  if (LocalFileExists(defaultPath)) ForceDeleteFile(defaultPath);
}

// With three visible columns, hiding index 1 returns 2 and hiding index 2 returns 1. An index out
// of range changes nothing and returns 0, which is also the answer when no visible column is left.
int HideGridColumn(int index, FileMgrGridColumns& columns) {
  const int count = static_cast<int>(columns.size());
  if (index < 0 || index >= count) return 0;
  columns[static_cast<std::size_t>(index)].Visible = false;
  for (int i = index + 1; i < count; ++i)
    if (columns[static_cast<std::size_t>(i)].Visible) return i;
  for (int i = index - 1; i >= 0; --i)
    if (columns[static_cast<std::size_t>(i)].Visible) return i;
  return 0;
}

}  // namespace vyr
