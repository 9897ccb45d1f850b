/*
 * Writes a layout as text lines and reads such text back into the database. Export puts tagged
 * header lines, a legend and one comma-separated line per row into a list; import first settles
 * whether the kind of text is acceptable, then walks the lines, where the tags set the code and
 * title, clear the old rows and switch row reading on. Writer and reader share the field order, so
 * a change to one needs the same change in the other. The start position of a field is computed
 * separately, by a sum in the database.
 */
#include "edi/flat/LayoutText.h"

#include <cstdlib>

#include "common/MessageBox.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// With zeroBlank a zero becomes blanks of the full width, so the later columns stay under their
// legend; the import reads such a blank as a value not given.
std::string RightAlignedNumber(int value, int width, bool zeroBlank) {
  if (zeroBlank && value == 0) return SpaceString(width);
  return PadLeftSpaces(std::to_string(value), width);
}

// A name field: quotes doubled, and the whole quoted when it holds a quote or a comma.
std::string QuotedName(const std::string& name) {
  // Doubling comes before the outer quotes are added, otherwise those would be doubled too: A"B
  // becomes "A""B". The padding follows the closing quote, so the parser can trim it away and
  // still find a quote at both ends.
  std::string text = Big5ReplaceAll(name, "\"", "\"\"");
  if (name.find('"') != std::string::npos || name.find(',') != std::string::npos) text = "\"" + text + "\"";
  return PadRightSpaces(text, 32);
}

// The legend over the row lines: the column names, each over its column.
std::vector<std::string> LegendLines(bool flatMode) {
  // Each legend line starts with an asterisk, which makes the import skip it. The spacing matches
  // the column widths used for the rows in BuildLayoutText, so both must change together.
  const std::vector<std::string> legend = {
      "*訊息號碼"_b5,
      "*|      記錄名稱"_b5,
      "*|      |  序號"_b5,
      "*|      |  |      英文名稱"_b5,
      "*|      |  |      |                                 中文名稱"_b5,
      "*|      |  |      |                                 |                                 "
      "                                                                    邏輯檢查"_b5,
      "*|      |  |      |                                 |                                 "
      "                                                            擷取的部份 |"_b5,
      "*|      |  |      |                                 |                                 "
      "                                                     擷取的寬度 |      |"_b5,
      "*|      |  |      |                                 |                                 "
      "                                              開始位置 |      |      |"_b5,
      "*|      |  |      |                                 |                                 "
      "                                       資料行數 |      |      |      |"_b5,
      "*|      |  |      |                                 |                                 "
      "                                項次號碼 |      |      |      |      |"_b5,
      "*|      |  |      |                                 |                                 "
      "                      項次類別 |      |      |      |      |      |"_b5,
      "*|      |  |      |                                 |                                 "
      "               固定字串 |      |      |      |      |      |      |"_b5,
      "*|      |  |      |                                 |                                 "
      "          屬性 |      |      |      |      |      |      |      |"_b5,
      "*|      |  |      |                                 |                                 "
      " 傳送長度 |      |      |      |      |      |      |      |      |"_b5,
      "*|      |  |      |                                 |                                 "
      "|      |      |      |      |      |      |      |      |      |"_b5,
      "*V      V  V      V                                 V                                 "
      "V      V      V      V      V      V      V      V      V      V"_b5,
  };
  if (!flatMode) return legend;
  std::vector<std::string> flat;
  for (std::size_t i = 0; i < legend.size(); ++i) {
    // Entry 5 is the caption of the logic-check column, which flat rows do not have.
    if (i == 5) continue;
    std::string line = legend[i];
    // From entry 6 on, the last two bytes are a space and the mark of the logic-check column;
    // cutting them removes its stem. The entries before it do not reach that far right.
    if (i >= 6 && line.size() >= 2) line.resize(line.size() - 2);
    flat.push_back(line);
  }
  return flat;
}

// A missing field, a blank or text that does not start with a number gives 0, as atoi does; "12"
// padded with spaces gives 12.
int NumberField(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? std::atoi(Trim(fields[index]).c_str()) : 0;
}

std::string TextField(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

// The message row offered in the editor's list for the sub-layouts and in
// the conversion form's list for the messages it converts.
void AddMessageRow(const std::string& code, const std::string& title) {
  Query found;
  found.SetSQL("SELECT `EDINo` FROM `EDIMsg` WHERE `EDINo` = :Code");
  found.ParamByName("Code").SetAsString(code);
  found.Open();
  // A message already listed keeps its title, mode and sequence; importing its layout again
  // changes only the layout rows.
  if (!found.IsEmpty()) return;
  static const char* const kRecordCodes[] = {"5105A1", "5105A2", "5105A3", "5105A4", "5203A1",
                                             "5203A2", "5203A3", "5203A4", "5105AA", "5203AA"};
  static const char* const kSeaCodes[] = {"5105S1", "5105S2", "5105S3", "5105S4", "5203S1",
                                          "5203S2", "5203S3", "5203S4", "5105SS", "5203SS"};
  // The messages the conversion form converts are listed there once their
  // layout is in, so a new database offers the message it was just given.
  static const char* const kConvertedCodes[] = {"5105", "5135", "5301", "5203", "5205", "5205A"};
  static const char* const kAirACodes[] = {"5105A", "5135A", "5301A", "5203A"};
  // The lists do not overlap, so the order of the loops does not matter. A code in none of them
  // leaves mode empty, and then neither Mode nor Reference is written.
  std::string mode;
  for (const char* c : kRecordCodes)
    if (code == c) mode = "R";
  for (const char* c : kConvertedCodes)
    if (code == c) mode = "R";
  for (const char* c : kAirACodes)
    if (code == c) mode = "A";
  for (const char* c : kSeaCodes)
    if (code == c) mode = "S";
  Table messages("EDIMsg");
  messages.Open();
  messages.Append();
  messages.FieldByName("EDINo").SetAsString(code);
  messages.FieldByName("CName").SetAsString(title);
  messages.FieldByName("SEQ").SetAsInteger(1);
  if (!mode.empty()) {
    messages.FieldByName("Mode").SetAsString(mode);
    messages.FieldByName("Reference").SetAsString("S");
  }
  try {
    messages.Post();
  } catch (const DbError&) {
    // A row the database refuses is dropped quietly, and the import goes on with the layout rows.
    messages.Cancel();
  }
}

// The export-format catalogue row of an interface-file layout.
void RegisterFlatFormat(const std::string& code, const std::string& title) {
  Table formats("ExpMsg");
  formats.Open();
  if (formats.Locate("Code", {Variant(code)})) {
    formats.Edit();
    // A caption already in the catalogue is kept; the title from the text fills only a blank one.
    // DTXName, in contrast, is written for new and existing rows alike.
    if (Trim(formats.FieldByName("CName").AsString()).empty())
      formats.FieldByName("CName").SetAsString(title);
  } else {
    formats.Append();
    formats.FieldByName("Code").SetAsString(code);
    formats.FieldByName("CName").SetAsString(title);
  }
  formats.FieldByName("DTXName").SetAsString("FlatFile");
  try {
    formats.Post();
  } catch (const DbError&) {
    formats.Cancel();
  }
}

}  // namespace

std::vector<std::string> BuildLayoutText(const std::string& code, const std::string& title, bool flatMode,
                                         const std::vector<EDIAppRec>& rows) {
  std::vector<std::string> lines = {flatMode ? "::TYPE::FLAT" : "::TYPE::EDI", "::Name::" + code,
                                    "::Title::" + title};
  // This line is more than a remark: on import, a non-flat text has its old rows deleted and row
  // reading switched on by a remark containing "EDIApp". Without it the rows would be ignored.
  if (!flatMode) lines.push_back(LocalizeWording("::Remark::通關資料轉換表 (EDIApp)"_b5));
  // A layout without rows is written as its header lines and the end tag, with neither body tag
  // nor legend.
  if (!rows.empty()) {
    lines.push_back("::Body::");
    for (std::string& legend : LegendLines(flatMode)) lines.push_back(std::move(legend));
    for (const EDIAppRec& row : rows) {
      // Fields 0 to 13 are written here in the order the import picks them by index: 1 is RecName,
      // 2 SEQ, 5 Length, 9 to 12 the four optional numbers, 13 Part. The logic check follows as
      // field 14, outside flatMode only.
      std::string line = PadRightSpaces(row.EDINo, 6) + "," + PadRightSpaces(row.RecName, 2) + "," +
                         RightAlignedNumber(row.SEQ, 6, false) + "," + QuotedName(row.EName) + "," +
                         QuotedName(row.CName) + "," + RightAlignedNumber(row.Length, 6, false) + "," +
                         PadRightSpaces(row.Attribute, 1) + "," + PadRightSpaces(row.FixString, 6) + "," +
                         PadRightSpaces(row.Type, 1) + "," + RightAlignedNumber(row.FieldNo, 6, true) + "," +
                         RightAlignedNumber(row.LineNo, 6, true) + "," +
                         RightAlignedNumber(row.StartPos, 6, true) + "," +
                         RightAlignedNumber(row.Width, 6, true) + "," + PadRightSpaces(row.Part, 1);
      if (!flatMode) line += "," + row.LogicalCheck;
      lines.push_back(line);
    }
  }
  lines.push_back("::End::");
  return lines;
}

// Works in two passes. The first splits at commas while quotes toggle the quoted state and stay in
// the text; the second trims each field and removes the quotes. An empty line still gives one
// empty field, and a trailing comma gives an empty last one.
std::vector<std::string> ParseLayoutCsvField(const std::string& line) {
  std::vector<std::string> fields;
  std::string current;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Both bytes of a Big5 character are copied together, so the second is not tested as a quote
    // or comma. A lead byte at the very end of the line is handled as a single character.
    if (IsBig5LeadByte(c) && i + 1 < line.size()) {
      current += c;
      current += line[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  fields.push_back(current);
  for (std::string& field : fields) {
    field = Trim(field);
    // Trimming has to come first, as the writer pads after the closing quote. The size test keeps
    // a field that is one lone quote from being cut.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
      field = field.substr(1, field.size() - 2);
      std::string collapsed;
      // A quote is skipped when the character before it and the last one kept are both quotes:
      // A""B keeps the first and drops the second, giving A"B.
      for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '"' && !collapsed.empty() && collapsed.back() == '"' && i > 0 && field[i - 1] == '"')
          continue;
        collapsed += field[i];
      }
      field = collapsed;
    }
  }
  return fields;
}

void DeleteLayoutRows(const std::string& code) {
  Query remove;
  remove.SetSQL("DELETE FROM `EDIApp` WHERE `EDINo` = :Code");
  remove.ParamByName("Code").SetAsString(code);
  remove.ExecSQL();
}

// Runs over the lines twice: once to find the type, so that a refused text is turned away before a
// row is deleted, and once to act on the tags and rows in the order they appear. The name must
// therefore come before the title and the remark, which depend on the code.
LayoutImport ImportLayoutText(const std::vector<std::string>& lines, bool flatMode) {
  LayoutImport result;
  std::string kind;
  bool typed = false;
  for (const std::string& line : lines) {
    const std::string upper = Big5UpperCase(Trim(line));
    if (upper.rfind("::TYPE::", 0) == 0) {
      kind = Trim(upper.substr(8));
      typed = true;
      break;
    }
  }
  // Both modes take a text of type EDI, and flatMode also takes FLAT. A text without a type line
  // is accepted only outside flatMode.
  result.Accepted = typed ? (kind == "EDI" || (flatMode && kind == "FLAT")) : !flatMode;
  if (!result.Accepted) {
    ShowMessageBox("匯入格式錯誤 !"_b5, mtError, mbOK);
    return result;
  }
  bool rowsOn = false;
  Table layout("EDIApp");
  layout.Open();
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '*') continue;
    const std::string upper = Big5UpperCase(line);
    if (upper.rfind("::NAME::", 0) == 0) {
      result.Code = Trim(line.substr(8));
      // The limit counts bytes, so a Big5 character uses two of the six. Clearing the code is what
      // stops the rest: the title then registers nothing and row reading is not switched on by
      // this name.
      if (result.Code.size() > 6) {
        ShowMessageBox("代碼(::Name::)長度不可大於 6 Bytes !"_b5, mtWarning, mbOK);
        result.Code.clear();
      }
      // A flat text has no remark line, so the name itself clears the old rows and starts row
      // reading. The delete comes before the first row is added, so an import replaces the layout
      // and does not merge with it.
      if (flatMode) {
        rowsOn = !result.Code.empty();
        if (rowsOn) DeleteLayoutRows(result.Code);
      }
    } else if (upper.rfind("::TITLE::", 0) == 0) {
      result.Title = line.size() > 9 ? line.substr(9) : std::string();
      if (!result.Code.empty()) {
        if (flatMode) {
          RegisterFlatFormat(result.Code, result.Title);
        } else {
          AddMessageRow(result.Code, result.Title);
        }
      }
    } else if (upper.rfind("::REMARK::", 0) == 0) {
      // The tag is matched in upper case, but "EDIApp" must be spelled exactly so in the line.
      if (!flatMode && !result.Code.empty() && line.find("EDIApp") != std::string::npos) {
        DeleteLayoutRows(result.Code);
        rowsOn = true;
      }
    } else if (upper.rfind("::BODY::", 0) == 0) {
    } else if (upper.rfind("::END::", 0) == 0) {
      break;
    } else if (rowsOn) {
      std::string text = line;
      // Text from "*:" onward is a note on the row and is cut off before the fields are split, so
      // commas in it do not count.
      if (const std::size_t note = Big5Find(text, "*:"); note != std::string::npos)
        text = Trim(text.substr(0, note));
      const std::vector<std::string> f = ParseLayoutCsvField(text);
      // A line needs a record name to be a row; other lines are skipped without a message and are
      // not counted.
      if (f.size() < 2 || f[1].empty()) continue;
      layout.Append();
      try {
        // The code comes from the name tag, not from field 0 of the line, so the rows go under the
        // same code whose old rows were deleted.
        layout.FieldByName("EDINo").SetAsString(result.Code);
        layout.FieldByName("RecName").SetAsString(f[1]);
        layout.FieldByName("SEQ").SetAsInteger(NumberField(f, 2));
        layout.FieldByName("EName").SetAsString(TextField(f, 3));
        layout.FieldByName("CName").SetAsString(TextField(f, 4));
        layout.FieldByName("Length").SetAsInteger(NumberField(f, 5));
        layout.FieldByName("Attribute").SetAsString(TextField(f, 6));
        layout.FieldByName("FixString").SetAsString(TextField(f, 7));
        layout.FieldByName("Type").SetAsString(TextField(f, 8));
        const char* numbers[] = {"FieldNo", "LineNo", "StartPos", "Width"};
        // A blank or "0" leaves the column unset in the new row, so an optional number that was
        // exported as blanks is not stored as 0.
        for (std::size_t k = 0; k < 4; ++k)
          if (const std::string v = TextField(f, 9 + k); !v.empty() && v != "0")
            layout.FieldByName(numbers[k]).SetAsInteger(NumberField(f, 9 + k));
        layout.FieldByName("Part").SetAsString(TextField(f, 13));
        if (!flatMode) layout.FieldByName("LogicalCheck").SetAsString(TextField(f, 14));
        layout.Post();
        ++result.Rows;
      } catch (const DbError&) {
        // Cancelling drops the half-filled row, so the next line can append its own. Rows counts
        // only those that were posted.
        layout.Cancel();
      }
    }
  }
  return result;
}

// The row itself is left out by the strict comparison, and seq need not exist yet. With lengths 3
// at SEQ 10 and 5 at SEQ 20, SEQ 20 starts at 4 and SEQ 30 at 9.
int LayoutStartPosition(const std::string& code, const std::string& recName, int seq) {
  if (seq <= 0) return 0;
  Query query;
  query.SetSQL(
      "SELECT SUM(`Length`) AS `Total` FROM `EDIApp` WHERE `EDINo` = :iEDINo AND `RecName` = :iName AND "
      "`SEQ` < :iSEQ");
  query.ParamByName("iEDINo").SetAsString(code);
  query.ParamByName("iName").SetAsString(recName);
  query.ParamByName("iSEQ").SetAsInteger(seq);
  query.Open();
  return 1 + static_cast<int>(query.Fields(0).AsInteger());
}

}  // namespace vyr
