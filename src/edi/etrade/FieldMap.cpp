/*
 * Keeps the field maps of the message kinds in the table XNoMap2 and carries them to and from a
 * fixed-column text file. Rows read by ReadFieldMapRows are written by FieldMapExportText at byte
 * columns that ParseFieldMapText reads back, so LineOfRow, RowOfLine and the layouts have to
 * change together. A row passes PrepareFieldMapRow before InsertRow stores it, both when one row
 * is saved and when a file is imported. Saving, importing and changing the body letter each run in
 * one transaction on the main database. Texts are handled in Big5, while the labels in the source
 * are UTF-8 and are converted on use.
 */
#include "edi/etrade/FieldMap.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/dates/DateFormats.h"
#include "common/files/TextFiles.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Columns of a row line, counted from 1: where each field starts and how
// many characters the import reads. The older layout has MaxLen one column
// narrower, so every later field sits one column to the left.
struct LineLayout {
  // Positions and widths count bytes, not characters: a Chinese character in Big5 takes two, so a
  // name column of 60 holds 30 of them.
  int MaxLen, MaxLenWidth, MutiLine, IsM, NOs;
  int ANo[5];
};
// MaxLen fills columns 185 to 189 here, 190 is blank and MutiLine stands at 191. In the older
// layout MaxLen ends at 188 and MutiLine stands at 190. The variants are 11 apart: 10 bytes of
// text and a blank.
constexpr LineLayout kCurrentLayout{185, 5, 191, 193, 195, {197, 208, 219, 230, 241}};
constexpr LineLayout kOlderLayout{185, 4, 190, 192, 194, {196, 207, 218, 229, 240}};

// Export trims the blanks at the end of a line, so a row without variants ends before their
// columns. A start past the end therefore gives an empty text instead of letting substr throw, and
// a line that ends inside the column gives what is there.
std::string MapColumn(const std::string& line, int from, int count) {
  const std::size_t start = static_cast<std::size_t>(from - 1);
  if (start >= line.size()) return {};
  return Trim(line.substr(start, static_cast<std::size_t>(count)));
}

// A blank or unreadable number becomes 0, which the rest of the code treats as "not set". For
// VYRNo that makes PrepareFieldMapRow refuse the row.
int MapNumber(const std::string& line, int from, int count) {
  std::int64_t value = 0;
  return TryTextToInt(MapColumn(line, from, count), value) ? static_cast<int>(value) : 0;
}

// The kind comes from the ::XMode:: line above the row, not from columns 1 to 5 of the row itself.
// Up to MinLen both layouts share the same columns; from MaxLen on the layout decides.
FieldMapRow RowOfLine(const std::string& line, const std::string& mode, const LineLayout& layout) {
  FieldMapRow row;
  row.Mode = mode;
  row.VYRNo = MapNumber(line, 6, 4);
  row.ItemNo = MapNumber(line, 11, 4);
  row.CName = MapColumn(line, 16, 60);
  row.EName = MapColumn(line, 77, 60);
  row.LogicalCheck = MapColumn(line, 138, 1) == "Y";
  row.FNo = MapColumn(line, 140, 10);
  row.DType = MapColumn(line, 151, 1);
  row.Format = MapColumn(line, 153, 16);
  row.StartPos = MapNumber(line, 170, 4);
  row.DataLen = MapNumber(line, 175, 4);
  row.MinLen = MapNumber(line, 180, 4);
  row.MaxLen = MapNumber(line, layout.MaxLen, layout.MaxLenWidth);
  row.MutiLine = MapColumn(line, layout.MutiLine, 1) == "Y";
  row.IsM = MapColumn(line, layout.IsM, 1) == "Y";
  // Just a first value: PrepareFieldMapRow replaces it with the number of variants that are
  // filled.
  row.NOs = MapNumber(line, layout.NOs, 1);
  for (int i = 0; i < 5; ++i) row.ANo[i] = MapColumn(line, layout.ANo[i], 10);
  return row;
}

// Pads but does not cut: a text longer than the width pushes all later columns of the line to the
// right, and the import would then read them at the wrong place.
std::string PadText(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string PadNumber(int value, int width) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%*d", width, value);
  return digits;
}

// The widths include the blank between columns and must add up to kCurrentLayout: Mode 5 puts
// VYRNo at 6, 4 digits and a blank put ItemNo at 11, and so on to NOs at 195 and the first variant
// at 197. NOs is reduced to one digit because its column is one wide.
std::string LineOfRow(const FieldMapRow& row) {
  const auto yesNo = [](bool value) { return std::string(value ? "Y" : "N"); };
  std::string line = PadText(row.Mode, 5) + PadNumber(row.VYRNo, 4) + " " + PadNumber(row.ItemNo, 4) + " " +
                     PadText(row.CName, 61) + PadText(row.EName, 61) + yesNo(row.LogicalCheck) + " " +
                     PadText(row.FNo, 11) + PadText(row.DType, 2) + PadText(row.Format, 17) +
                     PadNumber(row.StartPos, 4) + " " + PadNumber(row.DataLen, 4) + " " +
                     PadNumber(row.MinLen, 4) + " " + PadNumber(row.MaxLen, 5) + " " + yesNo(row.MutiLine) +
                     " " + yesNo(row.IsM) + " " + std::to_string(row.NOs % 10) + " ";
  for (const std::string& variant : row.ANo) line += PadText(variant, 11);
  return TrimRight(line);
}

// The number 0 means "not set" in a row and is stored as a cleared parameter instead of a zero.
void SetNumberParam(Param& param, int value) {
  if (value == 0)
    param.Clear();
  else
    param.SetAsInteger(value);
}

// Expects a row that went through PrepareFieldMapRow: VYRNo is set directly because it cannot be 0
// by then, while the other numbers may be unset. It opens no transaction of its own; both callers
// run it inside theirs.
void InsertRow(const FieldMapRow& row) {
  Query insert;
  insert.SetSQL(
      "Insert Into `XNoMap2` (`Mode`, `VYRNo`, `ItemNo`, `CName`, `EName`, `LogicalCheck`, `FNo`, "
      "`StartPos`, "
      "`DataLen`, `DType`, `Format`, `MinLen`, `MaxLen`, `MutiLine`, `IsM`, `NOs`, `ANo1`, `ANo2`, `ANo3`, "
      "`ANo4`, `ANo5`) Values (:Mode, :VYRNo, :ItemNo, :CName, :EName, :LogicalCheck, :FNo, :StartPos, "
      ":DataLen, :DType, :Format, :MinLen, :MaxLen, :MutiLine, :IsM, :NOs, :ANo1, :ANo2, :ANo3, :ANo4, "
      ":ANo5)");
  insert.ParamByName("Mode").SetAsString(row.Mode);
  insert.ParamByName("VYRNo").SetAsInteger(row.VYRNo);
  SetNumberParam(insert.ParamByName("ItemNo"), row.ItemNo);
  insert.ParamByName("CName").SetAsString(row.CName);
  insert.ParamByName("EName").SetAsString(row.EName);
  insert.ParamByName("LogicalCheck").SetAsBoolean(row.LogicalCheck);
  insert.ParamByName("FNo").SetAsString(row.FNo);
  SetNumberParam(insert.ParamByName("StartPos"), row.StartPos);
  SetNumberParam(insert.ParamByName("DataLen"), row.DataLen);
  insert.ParamByName("DType").SetAsString(row.DType);
  insert.ParamByName("Format").SetAsString(row.Format);
  SetNumberParam(insert.ParamByName("MinLen"), row.MinLen);
  SetNumberParam(insert.ParamByName("MaxLen"), row.MaxLen);
  insert.ParamByName("MutiLine").SetAsBoolean(row.MutiLine);
  insert.ParamByName("IsM").SetAsBoolean(row.IsM);
  SetNumberParam(insert.ParamByName("NOs"), row.NOs);
  // The array counts from 0, the columns from ANo1 to ANo5.
  for (int i = 0; i < 5; ++i) insert.ParamByName("ANo" + std::to_string(i + 1)).SetAsString(row.ANo[i]);
  insert.ExecSQL();
}

// A body reference (I, T or X and a column) with the new letter; header
// references and blanks stay as they are.
std::string WithBodyLetter(const std::string& reference, char letter) {
  if (reference.empty() || (reference[0] != 'I' && reference[0] != 'T' && reference[0] != 'X'))
    return reference;
  return letter + reference.substr(1);
}

}  // namespace

// Changes the row as well as checking it. The filled variants move to the front in their order and
// NOs becomes their count: "", "I05", "", "T02", "" turns into "I05", "T02" and three empty ones,
// with NOs 2. A row without a number is refused and left unchanged.
bool PrepareFieldMapRow(FieldMapRow& row, std::string& error) {
  if (row.VYRNo == 0) {
    error = "沒有設定號碼 !"_b5;
    return false;
  }
  std::vector<std::string> filled;
  for (const std::string& variant : row.ANo)
    if (!Trim(variant).empty()) filled.push_back(variant);
  // Every slot is written, so a variant that moved forward does not remain a second time in its
  // old place.
  for (std::size_t i = 0; i < row.ANo.size(); ++i) row.ANo[i] = i < filled.size() ? filled[i] : std::string();
  row.NOs = static_cast<int>(filled.size());
  return true;
}

// Codes differ by case: "N" and "n", or "X" and "x", are separate types, so they must not be
// upper-cased before a lookup. The list is built once, at the first call, and the reference stays
// valid.
const std::vector<FieldTypeCode>& FieldTypeCodes() {
  static const std::vector<FieldTypeCode> codes = {
      {"A", "字串", "字串"},
      {"a", "擷取部份字串", "擷取部份字串"},
      {"C", "稅則號別", "稅則號列"},
      {"K", "報單號碼", "報單號碼"},
      {"N", "擷取整數(> 0)", "擷取整數"},
      {"I", "擷取整數(>=0)", ""},
      {"n", "純整數  (> 0)", "純整數"},
      {"i", "純整數  (>=0)", ""},
      {"F", "擷取實數(> 0)", "擷取實數"},
      {"Z", "擷取實數(>=0)", ""},
      {"f", "純實數  (> 0)", "純實數"},
      {"z", "純實數  (>=0)", ""},
      {"0", "純數字 (0..9)", "純數字(0..9)"},
      {"X", "擷取產證數量", ""},
      {"D", "日期時間", "日期時間"},
      {"U", "擷取單位", "擷取單位"},
      {"u", "擷取部份單位", "擷取部份單位"},
      {"x", "擷取產證單位", ""},
      {"T", "比較資料表", "比較資料表"},
      {"1", "文件號碼", "文件號碼"},
      {"2", "電話號碼", "電話號碼"},
      {"3", "EMail 號碼", "EMail 號碼"},
      {"4", "辨識碼", "辨識碼"},
      {"5", "訊息編號", "訊息編號"},
      {"6", "郵遞區號碼數", ""},
  };
  return codes;
}

// An unknown code gives an empty label. The result is Big5, the form in which FieldTypeOfLabel
// expects it back.
std::string FieldTypeLabel(const std::string& code) {
  for (const FieldTypeCode& type : FieldTypeCodes())
    if (code == type.Code) return Utf8ToBig5(type.Label);
  return {};
}

std::string FieldTypeOfLabel(const std::string& label) {
  for (const FieldTypeCode& type : FieldTypeCodes())
    if (label == Utf8ToBig5(type.Label)) return type.Code;
  return {};
}

// Ordered by number, which fixes the order of the export and which row FieldMapBodyChoice meets
// first.
std::vector<FieldMapRow> ReadFieldMapRows(const std::string& mode) {
  Query query;
  query.SetSQL("Select * From `XNoMap2` Where `Mode` = :Mode Order By `VYRNo`");
  query.ParamByName("Mode").SetAsString(mode);
  query.Open();
  std::vector<FieldMapRow> rows;
  const auto number = [&](const char* name) { return static_cast<int>(query.FieldByName(name).AsInteger()); };
  const auto text = [&](const char* name) { return query.FieldByName(name).AsString(); };
  for (query.First(); !query.Eof(); query.Next()) {
    FieldMapRow row;
    row.Mode = text("Mode");
    row.VYRNo = number("VYRNo");
    row.ItemNo = number("ItemNo");
    row.CName = text("CName");
    row.EName = text("EName");
    row.LogicalCheck = query.FieldByName("LogicalCheck").AsBoolean();
    row.FNo = text("FNo");
    row.StartPos = number("StartPos");
    row.DataLen = number("DataLen");
    row.DType = text("DType");
    row.Format = text("Format");
    row.MinLen = number("MinLen");
    row.MaxLen = number("MaxLen");
    row.MutiLine = query.FieldByName("MutiLine").AsBoolean();
    row.IsM = query.FieldByName("IsM").AsBoolean();
    row.NOs = number("NOs");
    for (int i = 0; i < 5; ++i) row.ANo[i] = text(("ANo" + std::to_string(i + 1)).c_str());
    rows.push_back(row);
  }
  return rows;
}

// Lists the kinds that have at least one row numbered 50 or lower, less the hidden ones. Some
// kinds are hidden by name, others because the tables they draw on are absent: X601 needs one of
// its two tables, XSEA needs both of its tables and the switch.
std::vector<std::string> FieldMapKinds(bool doSeaCargo) {
  const std::shared_ptr<Database> db = FindDatabase("");
  std::vector<std::string> hidden = {"SBIR", "XTRL", "X2SP"};
  if (!db->TableExists("X502Base")) hidden.push_back("X501");
  if (!db->TableExists("X602Base") && !db->TableExists("DX6021st")) hidden.push_back("X601");
  if (!doSeaCargo || !db->TableExists("XS01Base") || !db->TableExists("XS02Base")) hidden.push_back("XSEA");
  Query query;
  query.SetSQL("Select Distinct `Mode` From `XNoMap2` Where `VYRNo` <= 50 Order By `Mode`");
  query.Open();
  std::vector<std::string> kinds;
  for (query.First(); !query.Eof(); query.Next()) {
    const std::string mode = query.FieldByName("Mode").AsString();
    // Compared without blanks but returned as stored, so that the value still matches the table in
    // later queries.
    if (std::find(hidden.begin(), hidden.end(), Trim(mode)) == hidden.end()) kinds.push_back(mode);
  }
  return kinds;
}

// previousNo is the number the row had before the edit, 0 for a new row. On success the row is
// stored as PrepareFieldMapRow left it, so the caller's copy may have its variants moved up. Error
// is empty exactly when the result is true.
bool SaveFieldMapRow(FieldMapRow& row, int previousNo, std::string& error) {
  error.clear();
  if (!PrepareFieldMapRow(row, error)) return false;
  try {
    // Delete and insert share one transaction, so a failed insert does not cost the old row. With
    // an unchanged number the duplicate check is skipped, since it would find the row itself.
    FindDatabase("")->RunInTransaction([&] {
      // The table has no key of its own: a number is checked against the
      // kind's other rows here.
      if (row.VYRNo != previousNo) {
        Query taken;
        taken.SetSQL("Select Count(*) From `XNoMap2` Where `Mode` = :Mode And `VYRNo` = :VYRNo");
        taken.ParamByName("Mode").SetAsString(row.Mode);
        taken.ParamByName("VYRNo").SetAsInteger(row.VYRNo);
        taken.Open();
        if (taken.Fields(0).AsInteger() > 0) {
          // Leaves before anything is deleted or inserted; the text in error is what makes the
          // function return false.
          error = row.Mode + " " + std::to_string(row.VYRNo) + " " + "號碼重複 !"_b5;
          return;
        }
      }
      if (previousNo != 0) DeleteFieldMapRow(row.Mode, previousNo);
      InsertRow(row);
    });
  } catch (const DbError& failure) {
    error = failure.what();
  }
  return error.empty();
}

void DeleteFieldMapRow(const std::string& mode, int number) {
  Query remove;
  remove.SetSQL("Delete From `XNoMap2` Where `Mode` = :Mode And `VYRNo` = :VYRNo");
  remove.ParamByName("Mode").SetAsString(mode);
  remove.ParamByName("VYRNo").SetAsInteger(number);
  remove.ExecSQL();
}

// Compares FNo alone; references held in ANo1 to ANo5 are not searched.
std::vector<std::pair<std::string, int>> FieldMapRowsUsing(const std::string& fno, const std::string& mode,
                                                           int number) {
  std::vector<std::pair<std::string, int>> rows;
  // A blank reference would match other rows that use no field at all.
  if (Trim(fno).empty()) return rows;
  Query query;
  query.SetSQL(
      "Select `Mode`, `VYRNo` From `XNoMap2` Where (`FNo` = :FNo) And (`Mode` <> :Mode) And "
      "(`VYRNo` <> :VYRNo) Order By `Mode`, `VYRNo`");
  query.ParamByName("FNo").SetAsString(fno);
  query.ParamByName("Mode").SetAsString(mode);
  query.ParamByName("VYRNo").SetAsInteger(number);
  query.Open();
  for (query.First(); !query.Eof(); query.Next())
    rows.emplace_back(query.FieldByName("Mode").AsString(),
                      static_cast<int>(query.FieldByName("VYRNo").AsInteger()));
  return rows;
}

// The first row whose FNo starts with a body letter decides; header references are passed over.
// The result is 0 for X, 1 for I, 2 for T, and -1 when no row refers to the body.
int FieldMapBodyChoice(const std::vector<FieldMapRow>& rows) {
  for (const FieldMapRow& row : rows) {
    if (row.FNo.empty()) continue;
    if (row.FNo[0] == 'X') return 0;
    if (row.FNo[0] == 'I') return 1;
    if (row.FNo[0] == 'T') return 2;
  }
  return -1;
}

// Inverse of FieldMapBodyChoice; -1 and other unknown choices fall back to X.
char FieldMapBodyLetter(int choice) { return choice == 1 ? 'I' : choice == 2 ? 'T' : 'X'; }

// Rewrites FNo and the five variants of each row of the kind: with the letter T, "I05" becomes
// "T05" and a header reference stays. One transaction covers the rows, so that a failure halfway
// does not leave a kind with mixed letters.
void ChangeFieldMapBody(const std::string& mode, char letter) {
  FindDatabase("")->RunInTransaction([&] {
    Query rows;
    rows.SetSQL("Select * From `XNoMap2` Where `Mode` = :Mode");
    rows.ParamByName("Mode").SetAsString(mode);
    rows.SetRequestLive(true);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      rows.Edit();
      for (const std::string column : {"FNo", "ANo1", "ANo2", "ANo3", "ANo4", "ANo5"}) {
        Field& field = rows.FieldByName(column);
        field.SetAsString(WithBodyLetter(field.AsString(), letter));
      }
      rows.Post();
    }
  });
}

// Lines starting with "*" are for the reader and are skipped on import. The ::Type:: line must
// come before ::XMode:: and the rows, because the import ignores everything until it knows the
// layout. The type ending in A stands for the current layout, the one LineOfRow writes.
std::string FieldMapExportText(const std::string& mode, const std::vector<FieldMapRow>& rows, TDateTime now) {
  std::vector<std::string> lines = {
      "*",
      LocalizeWording("* XNoMap2 匯出格式 "_b5) + "(" + FormatDateTimeGeneral("yyyy/mm/dd hh:nn", now) + ")",
      "*", "::Type::XNoMap2A", "::XMode::" + mode};
  // The labels of the columns, from the last column to the first, each with
  // a line drawn to its column.
  static const struct {
    const char* Label;
    int Column;
  } kLabels[] = {{"( 訊息類別     )", 3},   {"( VYR 號碼     )", 9},   {"( MIG 項次     )", 14},
                 {"( 欄位中文名稱 )", 16},  {"( 變異欄位 5   )", 241}, {"( 變異欄位 4   )", 230},
                 {"( 變異欄位 3   )", 219}, {"( 變異欄位 2   )", 208}, {"( 變異欄位 1   )", 197},
                 {"( 變異欄位個數 )", 195}, {"( 必要欄位     )", 193}, {"( 多行資料     )", 191},
                 {"( 最大長度     )", 189}, {"( 最小長度     )", 183}, {"( 資料長度     )", 178},
                 {"( 開始位置     )", 173}, {"( 資料格式     )", 153}, {"( 資料型態     )", 151},
                 {"( 使用欄位     )", 140}, {"( 邏輯檢查     )", 138}, {"( 欄位英文名稱 )", 77}};
  // 251 is the full width of a row: the fifth variant starts at 241 and takes 11 bytes with its
  // blank.
  std::string bars(251, ' '), marks(251, ' ');
  for (const auto& label : kLabels) {
    const std::string text = LocalizeWording(Utf8ToBig5(label.Label));
    std::string line = "* " + text + " ";
    // Dashes lead from the label to its column. A label of 16 bytes makes a line of 19, so for
    // column 241 there are 221 dashes and the "+" falls on 241. Labels for columns near the left
    // edge are already too long and get none; the test also keeps the unsigned subtraction from
    // wrapping.
    if (static_cast<int>(line.size()) < label.Column - 1)
      line += std::string(label.Column - 1 - line.size(), '-');
    lines.push_back(line + "+");
    bars[label.Column - 1] = '|';
    marks[label.Column - 1] = 'v';
  }
  // Makes both lines comments for the import. The leftmost mark is at column 3, so the two bytes
  // replaced here hold none.
  bars.replace(0, 2, "* ");
  marks.replace(0, 2, "* ");
  lines.push_back(TrimRight(bars));
  lines.push_back(TrimRight(marks));
  for (const FieldMapRow& row : rows) lines.push_back(LineOfRow(row));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Works on the text alone and does not touch the database. A ::Type:: line chooses the layout, an
// ::XMode:: line the kind, and the lines after it become rows of that kind. Rows that
// PrepareFieldMapRow refuses are collected with their reason, and reading goes on.
FieldMapImport ParseFieldMapText(const std::string& text) {
  FieldMapImport result;
  const LineLayout* layout = nullptr;
  std::vector<FieldMapRow>* rows = nullptr;
  std::string mode;
  for (const std::string& line : SplitTextLines(text)) {
    if (!line.empty() && line[0] == '*') continue;
    // Upper-cased just to recognise the markers in any case; the kind and the row are taken from
    // the line as written.
    const std::string upper = Big5UpperCase(line);
    if (upper.rfind("::TYPE::", 0) == 0) {
      // 8 is the length of "::TYPE::", as 9 below is that of "::XMODE::". An unknown type ends the
      // reading, since the columns of the rows after it are not known.
      const std::string type = Trim(upper.substr(8));
      if (type == "XNOMAP2A")
        layout = &kCurrentLayout;
      else if (type == "XNOMAP2")
        layout = &kOlderLayout;
      else
        break;
      result.Recognised = true;
      continue;
    }
    if (!layout) continue;
    if (upper.rfind("::XMODE::", 0) == 0) {
      mode = Trim(line.substr(9));
      // Points into result.Kinds, which may move its elements when a kind is added. It is
      // therefore looked up or taken anew at every ::XMode:: line and not kept across an
      // emplace_back.
      rows = nullptr;
      for (auto& kind : result.Kinds)
        if (kind.first == mode) {
          // A kind named again is emptied and filled again.
          kind.second.clear();
          rows = &kind.second;
        }
      if (!rows) {
        result.Kinds.emplace_back(mode, std::vector<FieldMapRow>{});
        rows = &result.Kinds.back().second;
      }
      continue;
    }
    if (!rows || Trim(line).empty()) continue;
    FieldMapRow row = RowOfLine(line, mode, *layout);
    std::string error;
    if (PrepareFieldMapRow(row, error))
      rows->push_back(row);
    else
      result.Refused.push_back(line + "\r\n" + error);
  }
  return result;
}

// An error text means nothing was imported. Refused rows are not an error: the remaining rows are
// stored, and the caller gets the refused ones from FieldMapRefusalText.
FieldMapImport ImportFieldMapFile(const std::string& path, std::string& error) {
  error.clear();
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = "無法讀取 "_b5 + path;
    return {};
  }
  FieldMapImport import = ParseFieldMapText(text);
  if (!import.Recognised) {
    error = "檔案 ["_b5 + path + "]" + "\r\n" + "這個檔案不是 eTrade 的 XNoMap2 格式。"_b5;
    return import;
  }
  try {
    // One transaction covers all kinds of the file, which the message below relies on when it says
    // that the table is unchanged. Each kind named in the file is replaced as a whole, so its rows
    // that the file lacks disappear and a kind named without rows ends up empty; kinds the file
    // does not name keep theirs.
    FindDatabase("")->RunInTransaction([&] {
      for (const auto& [mode, rows] : import.Kinds) {
        Query remove;
        remove.SetSQL("Delete From `XNoMap2` Where `Mode` = :Mode");
        remove.ParamByName("Mode").SetAsString(mode);
        remove.ExecSQL();
        for (const FieldMapRow& row : rows) InsertRow(row);
      }
    });
  } catch (const DbError& failure) {
    error = "匯入 XNoMap2 時發生錯誤，XNoMap2 沒有變更 :\r\n"_b5 + failure.what();
  }
  return import;
}

// Empty when nothing was refused, so the caller can test the text itself. Each refused entry
// already holds the line and, below it, the reason.
std::string FieldMapRefusalText(const FieldMapImport& import) {
  if (import.Refused.empty()) return {};
  std::string text = "下列資料無法匯入 :"_b5;
  for (const std::string& refused : import.Refused) text += "\r\n" + refused;
  return text;
}

}  // namespace vyr
