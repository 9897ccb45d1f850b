/*
 * Carries an export format between the program and a text form that can be edited by hand. Writing
 * takes the settings from the arrays in Global and the rows from JRWForm or JRWBody, and puts out
 * keyword lines, a drawn legend and one comma-separated line per row. Reading first checks that
 * the text belongs to the wanted family, then collects all settings and rows, and only at the end
 * replaces the table rows and the settings in Global. It does not write JRWBase.INI. The order of
 * lines matters: family line, name, target kind, then rows.
 */
#include "common/db/ExportDBaseTextForms.h"

#include <algorithm>
#include <set>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/db/ExportFormatCodes.h"
#include "common/db/ExportFormatRowChecks.h"
#include "common/db/ExportFormatRowFields.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// One column line after parsing. The rows are gathered in this form first, so that the table is
// not touched before the whole text has been read.
struct TextFormRow {
  int Seq = 0;
  std::string DataType, DataFrom, Condition, ShowName, FieldName, FieldType, Note, DelKey;
  int Line = 0, StartPos = 0, DataLen = 0, FieldLength = 0;
  bool Key = true;
};

// Written for an empty customer list and compared when reading; both sides must use this same
// wording, or the line would be taken for a customer's name.
std::string AllCustomersText() { return LocalizeWording("全部的客戶皆要轉出"_b5); }
std::string YesNoText(bool on) { return on ? "Yes" : "No"; }
// Zero is written as blanks, and IntOrZero turns the blanks back into 0; with width 6, 12 becomes
// four spaces and "12".
std::string TextFormNumber(int n, int width) {
  return PadLeftSpaces(n == 0 ? std::string() : std::to_string(n), width);
}

// Searches only the count slots in use, as the vector may hold spare ones behind them. The pointer
// goes into the vector itself and is invalid once StoreSettings has enlarged it.
template <class Format>
const Format* LoadedFormat(const std::vector<Format>& formats, int count, const std::string& code) {
  for (int i = 0; i < count; ++i)
    if (formats[static_cast<std::size_t>(i)].Code == code) return &formats[static_cast<std::size_t>(i)];
  return nullptr;
}

// The value behind a keyword, empty when the line ends with the keyword.
std::string RestAfter(const std::string& line, std::size_t keywordLength) {
  return Trim(line.size() > keywordLength ? line.substr(keywordLength) : std::string());
}

int IntOrZero(const std::string& text) { return TextToIntDef(Trim(text), 0); }

// The settings lines of one keyword; true when the line was one.
bool ReadSettingLine(const std::string& upper, const std::string& line, bool items, TExportDBaseBody& format,
                     std::string& code) {
  struct TextKey {
    const char* Key;
    std::string TExportDBaseEntry::*Member;
    // When set, an empty value leaves the member at the default that ReadFormatText gave it;
    // otherwise an empty value is stored as empty.
    bool KeepDefault;
  };
  static const TextKey kTexts[] = {{"::DATANAME::", &TExportDBaseEntry::DBName, false},
                                   {"::ALIASNAME::", &TExportDBaseEntry::DBAlias, false},
                                   {"::DATAFIELD::", &TExportDBaseEntry::DBDataField, false},
                                   {"::EXCELTEMP::", &TExportDBaseEntry::DBExcelTemp, false},
                                   {"::EXCELSHEET::", &TExportDBaseEntry::DBExcelSheet, false},
                                   {"::EXCELOUTFILE::", &TExportDBaseEntry::DBExcelOutFile, false},
                                   {"::LOGINUSER::", &TExportDBaseEntry::LoginUser, true},
                                   {"::EXPORTIE::", &TExportDBaseEntry::ExportIE, true},
                                   {"::EXPORTSYS::", &TExportDBaseEntry::ExportSYS, true},
                                   {"::BYAPPTYPE::", &TExportDBaseEntry::ByAppType, true}};
  // The members are named through the item type, which also reaches the flags inherited from the
  // header type, so one table serves both families.
  struct FlagKey {
    const char* Key;
    bool TExportDBaseBody::*Member;
    bool ItemsOnly;
  };
  static const FlagKey kFlags[] = {{"::AUTOMODE::", &TExportDBaseBody::DBAuto, false},
                                   {"::AUTOBYENTRY::", &TExportDBaseBody::DBByEntry, false},
                                   {"::AUTOCLEAR::", &TExportDBaseBody::DBClear, false},
                                   {"::BYFIELD::", &TExportDBaseBody::DBByField, false},
                                   {"::EXCELOUTHEAD::", &TExportDBaseBody::DBExcelOutHead, false},
                                   {"::EXCELOLDMETHOD::", &TExportDBaseBody::DBExcelOldMethod, false},
                                   {"::EXCELDELETE::", &TExportDBaseBody::DBExcelDelete, false},
                                   {"::ISBMARK::", &TExportDBaseBody::DBBMark, true},
                                   {"::ISTOTAL::", &TExportDBaseBody::DBTotal, true},
                                   {"::ISSUBTOTAL::", &TExportDBaseBody::DBSTotal, true},
                                   {"::ISSPACE::", &TExportDBaseBody::DBSpace, true},
                                   {"::ISPAKG::", &TExportDBaseBody::DBPAKG, true},
                                   {"::ISETRADE::", &TExportDBaseBody::DBeTrade, true},
                                   {"::ISBODY::", &TExportDBaseBody::DBBody, true}};
  // Keywords are matched on the upper-cased line, while values are cut from the line as written,
  // so names and paths keep their case.
  const auto starts = [&upper](const char* key) { return upper.rfind(key, 0) == 0; };
  if (starts("::NAME::")) {
    code = RestAfter(line, 8);
    if (items && code.size() > 8) code = code.substr(0, 8);
    return true;
  }
  // Only the character after the keyword counts: "::Type::3, ..." gives 3, and a 5 gives 0. The
  // family line "::TYPE::DBB" comes through here as well and gives 0, which the kind line further
  // down replaces.
  if (starts("::TYPE::")) {
    const char c = line.size() > 8 ? line[8] : ' ';
    format.DBType = c >= '1' && c <= '4' ? c - '0' : 0;
    return true;
  }
  if (starts("::MODE::")) {
    const char c = line.size() > 8 ? line[8] : ' ';
    format.DBMode = c >= '0' && c <= '9' ? c - '0' : 0;
    return true;
  }
  if (starts("::CUSTOMERS::")) {
    format.DBCust.push_back(RestAfter(line, 13));
    return true;
  }
  // The wording for all customers empties the list, including customers read from earlier lines,
  // because an empty list stands for all of them. Other text adds one customer, as the plural
  // keyword does.
  if (starts("::CUSTOMER::")) {
    const std::string rest = RestAfter(line, 12);
    if (rest == AllCustomersText())
      format.DBCust.clear();
    else
      format.DBCust.push_back(rest);
    return true;
  }
  for (const TextKey& key : kTexts) {
    if (!starts(key.Key)) continue;
    const std::string rest = RestAfter(line, std::string(key.Key).size());
    if (!rest.empty() || !key.KeepDefault) format.*key.Member = rest;
    return true;
  }
  for (const FlagKey& key : kFlags) {
    // For a header format an item flag is passed over, so the line is not reported as a setting.
    if (!starts(key.Key) || (key.ItemsOnly && !items)) continue;
    format.*key.Member = Big5UpperCase(RestAfter(line, std::string(key.Key).size())) == "YES";
    return true;
  }
  // The opposite default to the flags above: only "NO" turns this off, so an empty or misspelt
  // value leaves it on, whereas the others need "YES" to be on.
  if (starts("::EXCELUSETEMP::")) {
    format.DBExcelUseTemp = Big5UpperCase(RestAfter(line, 16)) != "NO";
    return true;
  }
  if (starts("::AUTOENTRYNO::")) {
    format.DBEntryNo = IntOrZero(RestAfter(line, 15));
    return true;
  }
  // Anything but "0" counts as 1, an empty value included.
  if (items && starts("::DATAMODE::")) {
    format.DBData = RestAfter(line, 12) == "0" ? 0 : 1;
    return true;
  }
  if (items && starts("::DATABYWHAT::")) {
    format.DBByWhat = RestAfter(line, 14) == "0" ? 0 : 1;
    return true;
  }
  return false;
}

// A column line; false when a value does not convert (the row is dropped).
bool ReadColumnLine(std::string line, bool items, TextFormRow& row) {
  // Text from "*:" onwards is a remark and is cut before the columns are split, so commas in it do
  // no harm.
  const std::size_t comment = line.find("*:");
  if (comment != std::string::npos) line.resize(comment);
  // The line's own code column is dropped. The rows are stored under the code of the name line, so
  // changing that one line is enough to bring the form in under another code.
  TakeNextColumn(line, true);
  const std::string seq = TakeNextColumn(line, true);
  std::int64_t number = 0;
  if (!TryTextToInt(seq, number)) return false;
  row.Seq = static_cast<int>(number);
  // Text columns lose only their trailing blanks, the padding added when writing; leading blanks
  // belong to the value.
  row.DataType = TakeNextColumn(line, false);
  row.DataFrom = TakeNextColumn(line, false);
  // This source name is taken in under the other one, so a form holding either gives the same row.
  if (row.DataFrom == "檔案路徑"_b5) row.DataFrom = "資料夾名稱"_b5;
  row.Condition = TakeNextColumn(line, false);
  row.Line = IntOrZero(TakeNextColumn(line, true));
  row.StartPos = IntOrZero(TakeNextColumn(line, true));
  row.DataLen = IntOrZero(TakeNextColumn(line, true));
  row.ShowName = TakeNextColumn(line, false);
  row.FieldName = TakeNextColumn(line, false);
  row.FieldType = TakeNextColumn(line, false);
  row.FieldLength = IntOrZero(TakeNextColumn(line, true));
  // The writer puts "False"; a hand-edited form may put it in any case, and
  // reading "false" as a key would add a key column and change the target's
  // primary key.
  row.Key = Big5UpperCase(TakeNextColumn(line, false)) != "FALSE";
  // What is left after thirteen commas is the note, which may therefore contain commas itself.
  row.Note = line;
  row.DelKey = "F";
  // The mark is looked for at the very end, in this exact spelling, and taken off the note. A
  // header format has no such mark, so there the text stays in the note.
  if (items && line.size() >= 8 && line.compare(line.size() - 8, 8, "[DelKey]") == 0) {
    row.Note = line.substr(0, line.size() - 8);
    row.DelKey = "T";
  }
  return true;
}

// Exchanges all rows of the code for the given ones; with an empty list it only deletes. The
// statement's table name cannot be a parameter and is joined in, so callers must pass a fixed
// name, while the code is bound.
void ReplaceFormatRows(const std::string& table, const std::string& code,
                       const std::vector<TextFormRow>& rows, bool items) {
  // Delete and inserts share one transaction, so a failure half way does not leave the format with
  // its old rows gone and only some of the new ones.
  FindDatabase("")->RunInTransaction([&] {
    Query clear("");
    clear.SetSQL("Delete From `" + table + "` Where `Code` = :Code");
    clear.ParamByName("Code").SetAsString(code);
    clear.ExecSQL();
    Table target(table);
    target.Open();
    for (const TextFormRow& row : rows) {
      target.Append();
      DbExportFormatRow values;
      values.SEQ = row.Seq;
      values.DataType = row.DataType;
      values.DataFrom = row.DataFrom;
      values.Condition = row.Condition;
      values.Line = row.Line;
      values.StartPos = row.StartPos;
      values.DataLen = row.DataLen;
      values.ShowName = row.ShowName;
      values.FieldName = row.FieldName;
      values.FieldType = row.FieldType;
      values.FieldLength = row.FieldLength;
      values.Key = row.Key;
      values.Note = row.Note;
      values.DelKey = row.DelKey;
      FillExportFormatRow(target, items, code, values);
      target.Post();
    }
    target.Close();
  });
}

// Overwrites the loaded format of the same code, or takes the next slot. count, not the vector's
// size, tells how many formats are loaded, and it must grow along with the new entry.
template <class Format>
void StoreSettings(std::vector<Format>& formats, int& count, const Format& read) {
  for (int i = 0; i < count; ++i) {
    if (formats[static_cast<std::size_t>(i)].Code != read.Code) continue;
    formats[static_cast<std::size_t>(i)] = read;
    return;
  }
  // Grows only when no spare slot is left: with 5 loaded in a vector of 5 it becomes 10, the new
  // format goes to index 5 and count to 6.
  if (static_cast<int>(formats.size()) <= count) formats.resize(static_cast<std::size_t>(count) + 5);
  formats[static_cast<std::size_t>(count++)] = read;
}

// The sixteen comment lines above the column lines: from each column of a
// column line (with a 25-character DataFrom) an arrow runs up to its label,
// the first nine labelled from the left, the last five from the right; the
// last line marks each column with "v".
std::vector<std::string> ColumnLegend() {
  // Widths of the first thirteen columns; the note comes last and needs none. They must match the
  // padding in WriteFormatText, or the arrows point beside their columns.
  static const int kWidths[] = {8, 6, 1, 25, 1, 6, 6, 6, 20, 25, 1, 6, 5};
  static const char* const kLabels[] = {
      "資料格式代碼",     "序號",     "資料型號", "資料來源",     "擷取條件",         "擷取行數",
      "擷取位置",         "擷取長度", "編輯名稱", "目的欄位名稱", "目的欄位資料型態", "目的欄位資料長度",
      "目的欄位是索引鍵", "備註"};
  constexpr std::size_t kColumns = 14, kLeft = 9;
  std::size_t marks[kColumns];
  std::size_t start = 0;
  for (std::size_t i = 0; i < kColumns; ++i) {
    // Each column starts one comma after the previous one ends: 0, 9, 16, 18, 44 and on to 129 for
    // the note. The first is moved to 2 to keep the opening "* " free.
    marks[i] = std::max<std::size_t>(start, 2);  // "* " opens every legend line
    if (i + 1 < kColumns) start += static_cast<std::size_t>(kWidths[i]) + 1;
  }
  std::vector<bool> drawn(kColumns, false);
  // Starts a legend line with a bar under each label drawn so far, widening the text with blanks
  // where a bar lies beyond its end.
  const auto line = [&](std::string text) {
    for (std::size_t i = 0; i < kColumns; ++i)
      if (drawn[i]) {
        if (text.size() <= marks[i]) text.resize(marks[i] + 1, ' ');
        text[marks[i]] = '|';
      }
    return text;
  };
  const auto place = [](std::string& text, std::size_t at, const std::string& piece) {
    if (text.size() < at + piece.size()) text.resize(at + piece.size(), ' ');
    text.replace(at, piece.size(), piece);
  };
  std::vector<std::string> lines;
  // Going from left to right, each label runs off to the right of its mark, where no bar has been
  // drawn yet. The labels are converted to Big5 first, so that positions count the bytes that are
  // written.
  for (std::size_t i = 0; i < kLeft; ++i) {
    std::string text = line("* ");
    place(text, marks[i], "+-- " + LocalizeWording(Utf8ToBig5(kLabels[i])));
    drawn[i] = true;
    lines.push_back(TrimRight(text));
  }
  // The other labels go from the last column backwards, i running from 13 down to 9. Each ends at
  // its own mark, so the bars already drawn for later columns stand to its right and are not
  // overwritten.
  for (std::size_t i = kColumns; i-- > kLeft;) {
    std::string text = line("* ");
    const std::string label = LocalizeWording(Utf8ToBig5(kLabels[i])) + " --+";
    // Places the label so that its closing "+" falls on the mark: 8 bytes at mark 129 start at
    // 122. The lower bound keeps a long label off the bar of the ninth column.
    const std::size_t at =
        std::max(marks[i] + 1 >= label.size() ? marks[i] + 1 - label.size() : 0, marks[kLeft - 1] + 2);
    place(text, at, label);
    drawn[i] = true;
    lines.push_back(TrimRight(text));
  }
  // At this point all marks are drawn, which gives one line of bars above the line of "v".
  lines.push_back(TrimRight(line("* ")));
  std::string marked = "* ";
  for (std::size_t i = 0; i < kColumns; ++i) place(marked, marks[i], "v");
  lines.push_back(marked);
  return lines;
}

}  // namespace

// Cuts the text up to the next comma off rest and returns it trimmed. Without a comma the result
// is empty and rest stays unchanged, so the last column has to be taken from rest directly.
std::string TakeNextColumn(std::string& rest, bool trimBoth) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) return {};
  const std::string value = rest.substr(0, comma);
  rest = rest.substr(comma + 1);
  return trimBoth ? Trim(value) : TrimRight(value);
}

// The family line must stay ahead of the "::Type::" line with the number: keywords are read
// without regard to case, and ReadFormatText judges the family by the first such line.
std::vector<std::string> WriteFormatText(bool items, const std::string& code, TDateTime now) {
  const TExportDBaseBody* body =
      items ? LoadedFormat(Global.ExportDBaseBodies, Global.ExportDBaseBodyCount, code) : nullptr;
  const TExportDBaseEntry* entry =
      items ? body : LoadedFormat(Global.ExportDBaseEntries, Global.ExportDBaseEntryCount, code);
  // A code that is not loaded is written with default settings; its table rows are still looked up
  // and listed.
  TExportDBaseEntry defaults;
  const TExportDBaseEntry& f = entry ? *entry : defaults;
  std::vector<std::string> lines = {"*",
                                    "* CreateDate : " + FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", now),
                                    "*", items ? "::TYPE::DBB" : "::TYPE::DB", "::Name::" + code};
  // Limited only for looking up the label, as an index outside the text lists must not be used;
  // the number written is the stored one.
  const int kind = f.DBType >= 0 && f.DBType <= 4 ? f.DBType : 0;
  const int mode = f.DBMode >= 0 && f.DBMode <= 2 ? f.DBMode : 0;
  lines.push_back("::Type::" + std::to_string(f.DBType) + ", " +
                  ExportTargetKindTexts()[static_cast<std::size_t>(kind)]);
  lines.push_back("::Mode::" + std::to_string(f.DBMode) + ", " +
                  ExportNamingTexts()[static_cast<std::size_t>(mode)]);
  if (f.DBCust.empty()) lines.push_back("::Customer::" + AllCustomersText());
  for (const std::string& customer : f.DBCust) lines.push_back("::Customers::" + customer);
  lines.push_back("::DataName::" + f.DBName);
  if (!f.DBAlias.empty()) lines.push_back("::AliasName::" + f.DBAlias);
  lines.push_back("::AutoMode::" + YesNoText(f.DBAuto));
  lines.push_back("::LoginUser::" + f.LoginUser);
  lines.push_back("::ExportIE::" + f.ExportIE);
  lines.push_back("::ExportSYS::" + f.ExportSYS);
  lines.push_back("::ByAppType::" + f.ByAppType);
  lines.push_back("::AutoByEntry::" + YesNoText(f.DBByEntry));
  // An entry number below 1 is written as empty text and read back as 0.
  lines.push_back("::AutoEntryNo::" + (f.DBEntryNo < 1 ? std::string() : std::to_string(f.DBEntryNo)));
  lines.push_back("::AutoClear::" + YesNoText(f.DBClear));
  if (body) {
    for (const auto& [key, on] : std::vector<std::pair<const char*, bool>>{{"IsBMark", body->DBBMark},
                                                                           {"IsTotal", body->DBTotal},
                                                                           {"IsSubtotal", body->DBSTotal},
                                                                           {"IsSpace", body->DBSpace},
                                                                           {"IsPAKG", body->DBPAKG},
                                                                           {"IseTrade", body->DBeTrade},
                                                                           {"IsBody", body->DBBody}})
      lines.push_back(std::string("::") + key + "::" + YesNoText(on));
    lines.push_back(std::string("::DataMode::") + (body->DBData != 0 ? "1" : "0"));
    lines.push_back(std::string("::DataByWhat::") + (body->DBByWhat != 0 ? "1" : "0"));
  }
  lines.push_back("::ByField::" + YesNoText(f.DBByField));
  lines.push_back("::DataField::" + f.DBDataField);
  lines.push_back("::ExcelUseTemp::" + YesNoText(f.DBExcelUseTemp));
  lines.push_back("::ExcelOutHead::" + YesNoText(f.DBExcelOutHead));
  lines.push_back("::ExcelOldMethod::" + YesNoText(f.DBExcelOldMethod));
  lines.push_back("::ExcelTemp::" + f.DBExcelTemp);
  lines.push_back("::ExcelSheet::" + f.DBExcelSheet);
  lines.push_back("::ExcelOutFile::" + f.DBExcelOutFile);
  lines.push_back("::ExcelDelete::" + YesNoText(f.DBExcelDelete));
  const std::vector<std::string> legend = ColumnLegend();
  lines.insert(lines.end(), legend.begin(), legend.end());
  const std::string table = items ? "JRWBody" : "JRWForm";
  // The reader splits at commas and trims, so the padding serves the eye only.
  const int fromWidth = items ? 25 : 30;
  Query rows("");
  rows.SetSQL("Select * From `" + table + "` Where `Code` = :Code Order By `SEQ`");
  rows.ParamByName("Code").SetAsString(code);
  rows.Open();
  for (; !rows.Eof(); rows.Next()) {
    const auto text = [&rows](const char* name, int width) {
      return PadRightSpaces(rows.FieldByName(name).AsString(), width);
    };
    const auto number = [&rows](const char* name) {
      return TextFormNumber(static_cast<int>(rows.FieldByName(name).AsInteger()), 6);
    };
    std::string line = text("Code", 8) + "," + PadLeftSpaces(rows.FieldByName("SEQ").AsString(), 6) + "," +
                       text("DataType", 1) + "," + text("DataFrom", fromWidth) + "," + text("Condition", 1) +
                       "," + number("Line") + "," + number("StartPos") + "," + number("DataLen") + "," +
                       text("ShowName", 20) + "," + text("FieldName", 25) + "," + text("FieldType", 1) + "," +
                       number("FieldLength") + "," +
                       PadRightSpaces(rows.FieldByName("Key").AsBoolean() ? "True" : "False", 5) + "," +
                       rows.FieldByName("Note").AsString();
    // The mark is joined to the end of the note without a comma, which is where ReadColumnLine
    // looks for it.
    if (items && Trim(rows.FieldByName("DelKey").AsString()) == "T") line += "[DelKey]";
    lines.push_back(line);
  }
  // Reading stops at this line, so text added below it is ignored.
  lines.push_back("::End::");
  return lines;
}

std::string ReadFormatText(bool items, const std::vector<std::string>& lines) {
  // The first family line alone decides. For item formats the three letters after the keyword must
  // be DBB; for header formats the whole line must match, since "DB" alone would also accept an
  // item form.
  bool rightFamily = false;
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    if (Big5UpperCase(line.substr(0, 8)) != "::TYPE::") continue;
    const std::string family = Big5UpperCase(line.substr(8, 3));
    rightFamily = items ? family == "DBB" : Big5UpperCase(line) == "::TYPE::DB";
    break;
  }
  // Both families are read into the item type, which includes the header settings. The defaults
  // set here survive when their lines are missing or empty.
  TExportDBaseBody read;
  read.LoginUser = read.ExportIE = LocalizeWording("全部"_b5);
  std::string code;
  std::vector<TextFormRow> rows;
  std::set<int> seqs;
  // With the wrong family the loop gets an empty list, so no row messages appear and code stays
  // empty.
  for (const std::string& raw : rightFamily ? lines : std::vector<std::string>{}) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '*') continue;
    const std::string upper = Big5UpperCase(line);
    if (upper.rfind("::END::", 0) == 0) break;
    // Rows standing above the name line are skipped, as they have no code to go under.
    if (ReadSettingLine(upper, line, items, read, code) || code.empty()) continue;
    TextFormRow row;
    if (!ReadColumnLine(line, items, row)) continue;
    // The editors' row checks, by the target kind read so far.
    const ExportFormatRowCheck check =
        CheckExportFormatRow(items, read.DBType, row.FieldName, row.FieldType, row.FieldLength);
    if (!check.Keep) {
      if (!check.Message.empty()) ShowMessageBox(check.Message, mtError, mbOK);
      continue;
    }
    // Tested after the other checks, so a rejected row does not use up its number. Of two good
    // rows with the same number the first stays; the second is reported and left out.
    if (!seqs.insert(row.Seq).second) {
      ShowMessageBox("這個序號的資料已經存在 !"_b5, mtError, mbOK);
      continue;
    }
    rows.push_back(std::move(row));
  }
  // Leaves before anything is stored: table and loaded settings stay as they were, and the empty
  // result tells the caller so.
  if (!rightFamily || code.empty()) {
    ShowMessageBox(LocalizeWording("匯入資料格式錯誤 !"_b5), mtError, mbOK);
    return {};
  }
  // The table comes first, so that an exception from the database leaves the settings in Global
  // unchanged.
  ReplaceFormatRows(items ? "JRWBody" : "JRWForm", code, rows, items);
  read.Code = code;
  if (items)
    StoreSettings(Global.ExportDBaseBodies, Global.ExportDBaseBodyCount, read);
  else
    StoreSettings(Global.ExportDBaseEntries, Global.ExportDBaseEntryCount,
                  static_cast<const TExportDBaseEntry&>(read));
  return code;
}

}  // namespace vyr
