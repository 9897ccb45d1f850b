/*
 * Reads header entries and item fields of a message by field number and tests them, turning what
 * breaks a rule into findings in the DXWorkSet. A check usually fetches text through
 * GetCheckFieldText or GetCheckFieldLines, trims it, settles blank input first, and then measures,
 * parses or looks up the rest. Text checks end in CheckLength, and code checks end in CheckTable,
 * which queries the main database. The run carries the shared state: the tables read, the NX101
 * and line-break modes, and CheckNameNote, which passes a remark from CheckTable back to
 * CheckCodeValue.
 */
#include "edi/singlewindow/messages/Checkers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateTimeTexts.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/files/PathParts.h"
#include "common/tables/CustomsCodeTables.h"
#include "common/text/Big5Text.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// CheckLength words its finding differently for this entry when the text has three characters
// where another fixed length is due.
constexpr int kBoxNoSuffixEntry = 13134;
// CheckEntryTextLength keeps the leading spaces of this entry's lines while XMLLineBreakMode is
// 'Y'.
constexpr int kKeepIndentEntry = 16069;
// 10 * 1024 * 1024 bytes. CheckAttachments tests with "greater than", so a file of exactly this
// size passes.
constexpr std::int64_t kMaxAttachmentBytes = 10485760;
// 200 * 1024 * 1024 bytes, the sum over the files of one field; exactly this sum still passes.
constexpr std::int64_t kMaxAttachmentTotal = 209715200;

// Entries whose character limits count bytes while the NX101 check runs.
constexpr std::array<int, 9> kNX101ByteEntries = {11200, 11202, 11205, 13126, 15160,
                                                  15266, 15738, 15742, 15746};

// Header entries and item fields share one number range, so this test decides which table a reader
// goes to: 217 is read from the item block, 13134 from the entry table.
bool IsEntry(int field) { return field > 9999; }

// Positions and lengths count bytes, so a Chinese character in Big5 takes two. The trim makes a
// column of spaces come back empty, which the callers treat as blank.
std::string LineColumn(const std::string& line, int from, int length) {
  return Trim(CopyBytes(line, from, length));
}

bool Blank(const std::string& text) { return Trim(text).empty(); }

// A value too long for its declared column cannot be in it.
bool FitsColumn(const FieldDef& column, const std::string& value, const std::string& step) {
  // A size of 0 or less sets no limit. The value is measured in bytes, not characters.
  if (column.Size <= 0 || static_cast<int>(value.size()) <= column.Size) return true;
  ShowMessageBox(column.Name + "(" + value + ") 的長度大於 "_b5 + std::to_string(column.Size) + step,
                 mtWarning, mbOK);
  // CheckTable then answers "not found" without running the query.
  return false;
}

// Length rule shared by the character and byte checkers.
bool CheckLength(DXWorkSet& run, int field, int min, int max, const std::string& caption,
                 const std::string& text, bool isError, bool bytes) {
  // The character mode goes through MeasureCheckText, which may itself count bytes for some
  // entries. Two Chinese characters followed by "AB" measure 4 as characters and 6 as bytes.
  const int n = bytes ? Big5ByteLength(text) : MeasureCheckText(run, field, text);
  const std::string unit = bytes ? " 個 Byte"_b5 : " 個字"_b5;
  const std::string head = "共 "_b5 + std::to_string(n) + unit + "，"_b5;
  // Equal limits mean a fixed length, and the finding then names that one length instead of a
  // lower or upper bound. With 14 and 14, a text of 13 is reported here and the two tests below
  // are not reached.
  if (min == max && n != min) {
    // Three characters in this entry are taken as a number whose suffix was left out, so the user
    // is told about the suffix rather than about a length.
    if (!bytes && field == kBoxNoSuffixEntry && n == 3) {
      AddDXFinding(run, field, "報關業者箱號附碼"_b5, "", "報關業者箱號附碼不能為空白 !"_b5, true);
    } else {
      AddDXFinding(run, field, caption, text, head + "長度必須為 "_b5 + std::to_string(min) + unit + " !",
                   bytes ? isError : true);
    }
    return false;
  }
  // Text that is too short is an error in character mode whatever isError says; byte mode leaves
  // the severity to the caller. The fixed-length case above follows the same rule.
  if (n < min) {
    AddDXFinding(run, field, caption, text, head + "長度必須大於等於 "_b5 + std::to_string(min) + unit + " !",
                 bytes ? isError : true);
    return false;
  }
  // Excess length follows isError in both modes. As a warning, the message adds that a forced
  // transmission sends just the first max units: with a limit of 35 and 40 characters, the last 5
  // are lost.
  if (n > max) {
    std::string message = head + "長度超過 "_b5 + std::to_string(max) + unit + " !";
    if (!isError) message += "||如果強迫傳輸，只會傳輸前面的 "_b5 + std::to_string(max) + unit + " !";
    AddDXFinding(run, field, caption, text, message, isError);
    return false;
  }
  return true;
}

// Empty pieces are dropped, so slashes at the ends or doubled ones add no member: "1/5/9" and
// "/1/5/9/" both give 1, 5 and 9, and an empty text gives no members.
std::vector<std::string> SplitAllowed(const std::string& allowed) {
  std::vector<std::string> members;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = Big5Find(allowed, "/", from);
    std::string member = allowed.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    if (!member.empty()) members.push_back(member);
    if (slash == std::string::npos) return members;
    from = slash + 1;
  }
}

// False tells the caller to stop, because a required field has no lines and that is already
// reported. An optional field without lines goes on, so a minCount above 0 still makes
// CheckLineCount report it; pass 0 where the field may be left out.
bool StartCheckLines(DXWorkSet& run, int field, const std::string& caption, bool required,
                     std::vector<std::string>& lines) {
  GetCheckFieldLines(run, field, lines);
  if (lines.empty() && required) {
    ReportRequiredMissing(run, field, caption, "", true);
    return false;
  }
  return true;
}

// A blank column of a line is an error only for a required field.
void ReportBlankColumn(DXWorkSet& run, int field, const std::string& caption, bool required, bool& ok) {
  // For an optional field ok stays as it was, so the line count is still checked afterwards.
  if (!required) return;
  ReportRequiredMissing(run, field, caption, "", true);
  ok = false;
}

}  // namespace

// Gives one text for a field however many lines it has. Without the table the field belongs to,
// the result is empty and the checkers treat the field as blank.
std::string GetCheckFieldText(DXWorkSet& run, int field) {
  if (IsEntry(field)) {
    if (!run.EntryTable) return {};
    std::vector<std::string> lines;
    ReadEntryLines(*run.EntryTable, field, lines, true);
    // With one line or none the entry is read as a single field; joining is for two lines or more.
    if (lines.size() <= 1) return ReadEntryField(*run.EntryTable, field);
    std::string text;
    // Lines are joined by one space, so "A" and "B" give "A B". No space is put in front while the
    // text is still empty.
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
  }
  return run.BodyTable ? GetBlockFieldValue(run, *run.BodyTable, field) : std::string();
}

void GetCheckEntryLines(DXWorkSet& run, int entry, std::vector<std::string>& lines) {
  // Cleared before the table test, so a missing table leaves no lines from an earlier call.
  lines.clear();
  if (run.EntryTable) ReadEntryLines(*run.EntryTable, entry, lines, true);
}

void GetCheckFieldLines(DXWorkSet& run, int field, std::vector<std::string>& lines) {
  lines.clear();
  if (IsEntry(field)) {
    GetCheckEntryLines(run, field, lines);
  } else if (run.BodyTable) {
    GetBlockFieldLines(run, *run.BodyTable, field, lines, true, true);
    // A single blank line counts as no data. Otherwise StartCheckLines would take a required item
    // field as filled.
    if (lines.size() == 1 && Blank(lines[0])) lines.clear();
  }
}

bool IsCheckFieldFilled(DXWorkSet& run, int field) { return !Blank(GetCheckFieldText(run, field)); }

// Takes the numeric part of the field's text and drops what stands before and after it. The number
// starts at 0, which is also the result for a blank field, so use IsCheckFieldFilled to tell a
// blank from an entered zero.
double GetCheckFieldNumber(DXWorkSet& run, int field) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(GetCheckFieldText(run, field), prefix, number, unit);
  return number;
}

// Splits line by line instead of using the joined text of GetCheckFieldText, which would run
// several numbers together. Units are dropped, so lines in different units are added as plain
// numbers.
double SumCheckFieldNumbers(DXWorkSet& run, int field) {
  std::vector<std::string> lines;
  GetCheckFieldLines(run, field, lines);
  double sum = 0;
  for (const std::string& line : lines) {
    std::string prefix, unit;
    double number = 0;
    SplitNumberText(Trim(line), prefix, number, unit);
    sum += number;
  }
  return sum;
}

bool IsEnglishText(const std::string& text) {
  // The cast matters where char is signed: a high byte would be negative there and the comparison
  // would not catch it. Byte 128 itself passes here but fails in IsASCIIText.
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 128; });
}

bool IsASCIIText(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; });
}

int MeasureCheckText(const DXWorkSet& run, int field, const std::string& text) {
  if (run.NX101LengthMode &&
      std::find(kNX101ByteEntries.begin(), kNX101ByteEntries.end(), field) != kNX101ByteEntries.end()) {
    return Big5ByteLength(text);
  }
  return Big5CharCount(text);
}

void ReportRequiredMissing(DXWorkSet& run, int field, const std::string& caption, const std::string& data,
                           bool isError) {
  // Item fields 46 to 56 and 217 get a wording that explains why they are needed: a vehicle tariff
  // code was declared or vehicle data was entered.
  const bool vehicleField = field == 217 || (field >= 46 && field <= 56);
  AddDXFinding(
      run, field, caption, data,
      vehicleField ? "申報汽車專用稅則或有輸入車輛資料時，則此項不可為空白 !"_b5 : "此項資料不可為空白 !"_b5,
      isError);
}

bool CheckCharLength(DXWorkSet& run, int field, int min, int max, const std::string& caption,
                     const std::string& text, bool isError) {
  return CheckLength(run, field, min, max, caption, text, isError, false);
}

bool CheckByteLength(DXWorkSet& run, int field, int min, int max, const std::string& caption,
                     const std::string& text, bool isError) {
  return CheckLength(run, field, min, max, caption, text, isError, true);
}

bool CheckTextValueLength(DXWorkSet& run, int field, const std::string& value, const std::string& caption,
                          bool required, int min, int max, bool isError, std::string& result) {
  // The trimmed text is handed back even when the check fails, so callers can go on to test its
  // size or emptiness.
  result = Trim(value);
  // Blank text is settled before the length is looked at, so an optional field of spaces passes
  // even with a minimum of 3.
  if (result.empty()) {
    if (required) ReportRequiredMissing(run, field, caption, "", isError);
    return !required;
  }
  return CheckCharLength(run, field, min, max, caption, result, isError);
}

bool CheckByteValueLength(DXWorkSet& run, int field, const std::string& value, const std::string& caption,
                          bool required, int min, int max, bool isError) {
  const std::string text = Trim(value);
  if (text.empty()) {
    // A missing required value is reported as an error here; isError governs the length rule
    // alone.
    if (required) ReportRequiredMissing(run, field, caption, "", true);
    return !required;
  }
  return CheckByteLength(run, field, min, max, caption, text, isError);
}

bool CheckFieldText(DXWorkSet& run, int field, const std::string& caption, bool required, int min, int max,
                    bool warnIfBlank, std::string& result) {
  bool ok = true;
  // Header entries go through the checker that joins their lines itself, as one entry needs its
  // indentation kept. Item fields use the joined text as it is.
  if (IsEntry(field)) {
    ok = CheckEntryTextLength(run, field, caption, required, min, max, true, result);
  } else {
    ok = CheckTextValueLength(run, field, GetCheckFieldText(run, field), caption, required, min, max, true,
                              result);
  }
  // This is just a remark: the field still counts as correct and the return value does not change.
  if (result.empty() && !required && warnIfBlank) WarnOptionalBlank(run, field, caption);
  return ok;
}

bool CheckEntryTextLength(DXWorkSet& run, int entry, const std::string& caption, bool required, int min,
                          int max, bool isError, std::string& result) {
  std::vector<std::string> lines;
  GetCheckEntryLines(run, entry, lines);
  std::string text;
  if (lines.size() == 1) {
    text = lines[0];
  } else {
    for (const std::string& line : lines) {
      // Lines "A" and "  B" normally join to "A B", which measures 3. With the indent kept they
      // give "A", the joining space and "  B", which measures 5. The first line's own indent is
      // still lost, because CheckTextValueLength trims the joined text.
      const bool keepIndent = entry == kKeepIndentEntry && run.XMLLineBreakMode == 'Y';
      text += (text.empty() ? "" : " ") + (keepIndent ? TrimRight(line) : Trim(line));
    }
  }
  return CheckTextValueLength(run, entry, text, caption, required, min, max, isError, result);
}

bool CheckBodyTextLength(DXWorkSet& run, int field, const std::string& caption, bool required, int min,
                         int max, bool isError, std::string& result) {
  // Without an item table the text is empty, so a required field is reported as missing and an
  // optional one passes.
  const std::string text = run.BodyTable ? GetBlockFieldText(run, *run.BodyTable, field, "", false) : "";
  return CheckTextValueLength(run, field, text, caption, required, min, max, isError, result);
}

bool CheckBodyByteLength(DXWorkSet& run, int field, const std::string& caption, bool required, int min,
                         int max, bool isError) {
  const std::string text = run.BodyTable ? GetBlockFieldText(run, *run.BodyTable, field, "", true) : "";
  return CheckByteValueLength(run, field, text, caption, required, min, max, isError);
}

void WarnOptionalBlank(DXWorkSet& run, int field, const std::string& caption) {
  AddDXFinding(run, field, caption, "", "此項雖為非必填欄位，但如果有資料最好不要空白 !"_b5, false);
}

bool CheckTable(DXWorkSet& run, const std::string& table, const std::string& keyField,
                const std::string& keyValue, const std::string& codeField, const std::string& codeValue) {
  // One lone high byte is half of a Big5 character and cannot be a code, so it is turned down
  // before the database is asked.
  const auto oneHighByte = [](const std::string& v) {
    return v.size() == 1 && static_cast<unsigned char>(v[0]) > 128;
  };
  if (oneHighByte(codeValue) || (!keyField.empty() && oneHighByte(keyValue))) return false;
  try {
    // Names come from the message rules; only a table and columns the
    // database describes are named in the statement, and values are bound.
    // A table that is missing cannot be described: the box below says so
    // and the code counts as not found.
    const TableInfo& info = FindDatabase("")->Describe(table);
    const int code = info.FieldIndex(codeField);
    const int key = keyField.empty() ? -1 : info.FieldIndex(keyField);
    // The throw lands in the handler below, so an unknown column ends like a missing table: an
    // error box and "not found".
    if (code < 0 || (!keyField.empty() && key < 0)) {
      throw DbError(DbErrorKind::InvalidName, 0, table + "." + (code < 0 ? codeField : keyField));
    }
    if (key >= 0 && !FitsColumn(info.Fields[key], keyValue, "(CheckTable.1)。"_b5)) return false;
    if (!FitsColumn(info.Fields[code], codeValue, "(CheckTable.2)。"_b5)) return false;
    Query query;
    std::string sql = "Select * From `" + info.Name + "` Where ";
    // With a key the statement reads Where (`key` = :VStr1) And (`code` = :VStr2); without one
    // just the second condition is left. VStr1 must therefore be bound under the same test as
    // here.
    if (key >= 0) sql += "(`" + info.Fields[key].Name + "` = :VStr1) And ";
    query.SetSQL(sql + "(`" + info.Fields[code].Name + "` = :VStr2)");
    if (key >= 0) query.ParamByName("VStr1").SetAsString(keyValue);
    query.ParamByName("VStr2").SetAsString(codeValue);
    query.Open();
    if (query.IsEmpty()) return false;
    // The code exists, but its name in the table is blank. The result stays true and the remark
    // goes out through CheckNameNote. FindField is asked first, so a table without that column is
    // passed over.
    const std::string upper = Big5UpperCase(info.Name);
    if (upper == "VYR43" && query.FindField("CName") && Blank(query.FieldByName("CName").AsString())) {
      run.CheckNameNote = "資料庫 VYR43 的貨物卸存地點名稱為空白 !"_b5;
    } else if (upper == "PORT" && query.FindField("PortName") &&
               Blank(query.FieldByName("PortName").AsString())) {
      run.CheckNameNote = "資料庫 Port 的港口英文名稱為空白 !"_b5;
    }
    return true;
  } catch (const DbError& error) {
    ShowMessageBox("開啟 "_b5 + table + " 時發生錯誤(CheckTable.0) !"_b5 + "\r\n" + error.what(), mtError,
                   mbOK);
    // A failed query and an unknown code give the same result, so the caller adds its "not found"
    // finding after the box.
    return false;
  }
}

bool CheckCodeValue(DXWorkSet& run, int field, const std::string& value, const std::string& caption,
                    bool required, const std::string& table, const std::string& codeField,
                    const std::string& keyField, const std::string& keyValue, bool isError,
                    std::string& result) {
  // The value is handed back and looked up as given; trimming is left to callers such as
  // CheckFieldCode and CheckUnitCode.
  result = value;
  if (Blank(value)) {
    if (required) ReportRequiredMissing(run, field, caption, "", true);
    return !required;
  }
  // CheckTable sets this note but does not clear it. Without this line, a remark about an earlier
  // code would be reported against the present one.
  run.CheckNameNote.clear();
  if (CheckTable(run, table, keyField, keyValue, codeField, value)) {
    // A blank name gives a warning, and the code itself is still accepted.
    if (!run.CheckNameNote.empty()) AddDXFinding(run, field, caption, value, run.CheckNameNote, false);
    return true;
  }
  AddDXFinding(run, field, caption, value, "資料錯誤，在資料庫 ("_b5 + table + ") 找不到此代碼 !"_b5,
               isError);
  return false;
}

bool CheckFieldCode(DXWorkSet& run, int field, const std::string& caption, bool required,
                    const std::string& table, const std::string& codeField, const std::string& keyField,
                    const std::string& keyValue, bool isError, std::string& result) {
  return CheckCodeValue(run, field, Trim(GetCheckFieldText(run, field)), caption, required, table, codeField,
                        keyField, keyValue, isError, result);
}

bool CheckTariffCode(DXWorkSet& run, int field, const std::string& caption, bool required, int min, int max,
                     std::string& result) {
  // Punctuation goes first, so min, max and the size of 11 below apply to the bare code, which is
  // also what the caller gets back.
  const std::string code = StripCodePunctuation(Trim(GetCheckFieldText(run, field)));
  bool ok = CheckTextValueLength(run, field, code, caption, required, min, max, true, result);
  // Only a code of 11 is looked up; other lengths are judged by min and max alone. When the lookup
  // fails, CheckFullCCCode decides the wording: a well-formed code is missing from the table, any
  // other is wrongly coded.
  if (result.size() == 11 && !CheckTable(run, "CCCode", "", "", "CCCode", result)) {
    AddDXFinding(run, field, caption, result,
                 CheckFullCCCode(result) ? "資料錯誤，在資料庫 (CCCode) 找不到此代碼 !"_b5
                                         : "貨品分類號列編碼錯誤 !"_b5,
                 true);
    ok = false;
  }
  return ok;
}

// Returns the unit even after reporting it as wrong, so the result does not tell the caller
// whether the check passed.
std::string CheckUnitCode(DXWorkSet& run, int field, const std::string& caption, bool required,
                          const std::string& table, const std::string& codeField, const std::string& keyField,
                          const std::string& keyValue) {
  const std::string value = Trim(GetCheckFieldText(run, field));
  std::string prefix, unit;
  double number = 0;
  // When no number can be split off, the text before it is taken as the unit, or else the whole
  // value. A field holding just a unit is therefore still checked.
  if (!SplitNumberText(value, prefix, number, unit)) unit = prefix.empty() ? value : prefix;
  unit = Trim(unit);
  // These five units are accepted without a lookup, so they pass even if the given table lacks
  // them.
  for (const char* known : {"SET", "PCE", "DZN", "MTK", "KGM"}) {
    if (unit == known) return unit;
  }
  std::string result;
  // Without a table and code column the rule falls back to a length of exactly three characters.
  if (!table.empty() && !codeField.empty()) {
    CheckCodeValue(run, field, unit, caption, required, table, codeField, keyField, keyValue, true, result);
  } else {
    CheckTextValueLength(run, field, unit, caption, required, 3, 3, true, result);
  }
  return unit;
}

bool CheckValueInList(DXWorkSet& run, int field, const std::string& value, const std::string& caption,
                      bool required, const std::string& allowed, bool isError, std::string& result) {
  // Both words select the same check here: exactly 14 characters, read from the field itself, and
  // then the number's own rules.
  if (allowed == "DeclNo" || allowed == "DeclNN") {
    bool ok = CheckFieldText(run, field, caption, required, 14, 14, false, result);
    if (result.size() == 14) {
      std::string message;
      bool codeMissing = false, foundInVYR02 = false, isError = false;
      // CheckDeclarationNo supplies both the message and its severity, so the caller's choice of
      // severity plays no part in this branch.
      if (!CheckDeclarationNo(result, message, codeMissing, foundInVYR02, isError, MainCodeTables())) {
        // A wrong office code is an error; a year other than this one only a
        // warning (last year's number is sent in January).
        AddDXFinding(run, field, caption, result, message, isError);
        if (isError) ok = false;
      }
    }
    return ok;
  }
  result = Trim(value);
  if (result.empty()) {
    if (required) ReportRequiredMissing(run, field, caption, "", true);
    return !required;
  }
  // Whole members only: "1/5" is no member of "1/5/9".
  const std::vector<std::string> members = SplitAllowed(allowed);
  if (std::find(members.begin(), members.end(), result) != members.end()) return true;
  // With one allowed value the message says the text must be that value; with several it says "one
  // of".
  const bool oneValue = Big5Find(allowed, "/") == std::string::npos;
  AddDXFinding(run, field, caption, result,
               "字串必須為 "_b5 + allowed + (oneValue ? std::string(" !") : " 之一 !"_b5), isError);
  return false;
}

bool CheckFieldInList(DXWorkSet& run, int field, const std::string& caption, bool required,
                      const std::string& allowed, bool isError, std::string& result) {
  return CheckValueInList(run, field, GetCheckFieldText(run, field), caption, required, allowed, isError,
                          result);
}

double CheckNumberField(DXWorkSet& run, int field, const std::string& caption, bool required, int totalDigits,
                        int decimals, double min, double max, bool cutIsWarning) {
  const std::string value = Trim(GetCheckFieldText(run, field));
  if (value.empty()) {
    if (required) ReportRequiredMissing(run, field, caption, "", true);
    return 0;
  }
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(value, prefix, number, unit, true);
  if (number == 0) {
    // A result of 0 may be a real zero or unreadable text, and just the latter is reported. Both
    // return 0.
    if (!IsZeroNumberText(value, prefix, unit)) {
      AddDXFinding(run, field, caption, value, "必須填入一個正確的數值 !"_b5, true);
    }
    return 0;
  }
  if (number < 0) return 0;
  // The percentage is converted before the digits are counted: "5%" becomes 0.05, which needs two
  // decimals.
  if (unit == "%") number /= 100;
  std::string plain = FloatToPlainText(number);
  const auto point = plain.find('.');
  const int whole = static_cast<int>(point == std::string::npos ? plain.size() : point);
  const int fraction = point == std::string::npos ? 0 : static_cast<int>(plain.size() - point - 1);
  // With 2 decimals allowed, 12.3456 has 4. As a warning it is cut, not rounded, to 12.34, and
  // that is the number range-checked and returned. Where no decimals are allowed, a fraction is an
  // error even with cutIsWarning.
  if (fraction > decimals) {
    if (cutIsWarning && decimals >= 1) {
      AddDXFinding(run, field, caption, value,
                   "資料的小數位數超過 "_b5 + std::to_string(decimals) + " 位 !||"_b5 +
                       "如果強迫傳送，只會傳送 "_b5 + std::to_string(decimals) + " 位小數 !"_b5,
                   false);
      plain.resize(point + 1 + static_cast<std::size_t>(decimals));
      number = TextToFloatOrDefault(plain, number);
    } else {
      AddDXFinding(run, field, caption, value,
                   decimals == 0 ? "不可以有小數位 !"_b5
                                 : "資料的小數位數超過 "_b5 + std::to_string(decimals) + " 位 !"_b5,
                   true);
    }
  }
  // totalDigits includes the decimals: with 8 digits and 2 decimals, 6 remain for the whole part,
  // so 1234567.5 is reported.
  if (whole > totalDigits - decimals) {
    AddDXFinding(run, field, caption, value,
                 "數值的整數部份超過可傳輸的位數 "_b5 + std::to_string(totalDigits - decimals) + " !", true);
  }
  // The range applies when both bounds are non-zero and includes the bounds themselves; a 0 on
  // either side turns it off. The message shows the bounds without their fractions.
  if (min != 0 && max != 0 && (number < min || number > max)) {
    AddDXFinding(run, field, caption, value,
                 "數值超過允許的範圍 "_b5 + "(" + FloatToPlainText(std::trunc(min)) + " 至 "_b5 +
                     FloatToPlainText(std::trunc(max)) + ")" + " !",
                 true);
  }
  return number;
}

// A return of 0 stands for a blank field as well as for a wrong date; the findings tell the two
// apart.
TDateTime CheckDateField(DXWorkSet& run, int field, const std::string& caption, bool required,
                         bool requiredIsError) {
  const std::string value = Trim(GetCheckFieldText(run, field));
  if (value.empty()) {
    if (required) ReportRequiredMissing(run, field, caption, "", requiredIsError);
    return 0;
  }
  TDateTime date = 0;
  if (ParseDateText(value, date)) return date;
  AddDXFinding(run, field, caption, value, "日期錯誤 !"_b5, true);
  return 0;
}

TDateTime CheckDateTimeField(DXWorkSet& run, int field, const std::string& caption, bool required) {
  const std::string value = Trim(GetCheckFieldText(run, field));
  if (value.empty()) {
    if (required) ReportRequiredMissing(run, field, caption, "", true);
    return 0;
  }
  const TDateTime moment = DateTimeTextToValue(value);
  // A 0 from the conversion means that the text could not be read as a date and time.
  if (moment == 0) AddDXFinding(run, field, caption, value, "錯誤的日期及時間 !"_b5, true);
  return moment;
}

void CheckPermitNoValue(DXWorkSet& run, int field, const std::string& value, const std::string& caption) {
  const std::string number = Trim(value);
  std::string message;
  // Only numbers of 14 bytes are checked; other lengths pass here without a finding.
  if (number.size() == 14 && !CheckImportExportPermitNo(number, message, MainCodeTables())) {
    AddDXFinding(run, field, caption, number, message, true);
  }
}

void CheckLineCount(DXWorkSet& run, int field, const std::string& caption, int count, int minCount,
                    int maxCount, bool& ok) {
  // A field already found wrong gets no second finding about its number of lines.
  if (!ok) return;
  if (count > maxCount) {
    AddDXFinding(run, field, caption, "資料個數不符"_b5,
                 "資料個數不可超過 "_b5 + std::to_string(maxCount) + " 個 !"_b5, true);
    ok = false;
  } else if (count < minCount) {
    // With minCount 2, one line is reported as too few, while no lines at all are reported as
    // missing data.
    if (count > 0) {
      AddDXFinding(run, field, caption, "資料個數不符"_b5,
                   "資料個數不可小於 "_b5 + std::to_string(minCount) + " 個 !"_b5, true);
    } else {
      AddDXFinding(run, field, caption, "", "此欄位必須輸入資料 !"_b5, true);
    }
    ok = false;
  }
}

bool CheckCodeLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                    int maxCount, const std::string& table, const std::string& codeField,
                    const std::string& keyField, const std::string& keyValue) {
  std::vector<std::string> lines;
  if (!StartCheckLines(run, field, caption, required, lines)) return false;
  bool ok = true;
  for (const std::string& line : lines) {
    if (!CheckTable(run, table, keyField, keyValue, codeField, line)) {
      AddDXFinding(run, field, caption, line, "在資料庫 "_b5 + table + " 找不到此資料 !"_b5, true);
      ok = false;
      // Stops at the first unknown code, so a field gets one such finding; ok is then false and
      // the count check below does nothing.
      break;
    }
  }
  CheckLineCount(run, field, caption, static_cast<int>(lines.size()), minCount, maxCount, ok);
  return ok;
}

bool CheckTextLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                    int maxCount, int minLength, int maxLength, bool warnIfBlank) {
  std::vector<std::string> lines;
  if (!StartCheckLines(run, field, caption, required, lines)) return false;
  for (const std::string& line : lines)
    CheckCharLength(run, field, minLength, maxLength, caption, line, true);
  bool ok = true;
  CheckLineCount(run, field, caption, static_cast<int>(lines.size()), minCount, maxCount, ok);
  if (lines.empty() && !required && warnIfBlank) WarnOptionalBlank(run, field, caption);
  return ok;
}

bool CheckCodeColumnLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                          int maxCount, int from, int length, const std::string& table,
                          const std::string& codeField, const std::string& keyField,
                          const std::string& keyValue) {
  std::vector<std::string> lines;
  if (!StartCheckLines(run, field, caption, required, lines)) return false;
  bool ok = true;
  // Goes on after a bad line, so several lines can each get their own finding, unlike in
  // CheckCodeLines.
  for (const std::string& line : lines) {
    const std::string column = LineColumn(line, from, length);
    if (column.empty()) {
      ReportBlankColumn(run, field, caption, required, ok);
    } else if (!CheckTable(run, table, keyField, keyValue, codeField, column)) {
      AddDXFinding(run, field, caption, column, "在資料庫 "_b5 + table + " 找不到此資料 !"_b5, true);
      ok = false;
    }
  }
  CheckLineCount(run, field, caption, static_cast<int>(lines.size()), minCount, maxCount, ok);
  return ok;
}

bool CheckColumnLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                      int maxCount, int from, int length, int a, int b, const std::string& allowed) {
  std::vector<std::string> lines;
  if (!StartCheckLines(run, field, caption, required, lines)) return false;
  bool ok = true;
  for (const std::string& line : lines) {
    const std::string column = LineColumn(line, from, length);
    if (column.empty()) {
      ReportBlankColumn(run, field, caption, required, ok);
      continue;
    }
    // The order of a and b chooses the rule: 1 and 35 mean text of 1 to 35 characters, 8 and 2
    // mean a number. Both kinds of line go on to the count check after the loop.
    if (a <= b) {
      CheckCharLength(run, field, a, b, caption, column, true);
      // The allowed text lists its values between slashes; the column is
      // accepted anywhere inside it.
      if (!allowed.empty() && Big5Find(allowed, Big5UpperCase(column)) == std::string::npos) {
        AddDXFinding(run, field, caption, column, "必須是 "_b5 + allowed + " 字串之一 !"_b5, true);
      }
      continue;
    }
    // The default of -1 marks text that is not a plain number, since 0 is a proper value here.
    double number = TextToFloatOrDefault(column, -1);
    bool valid = number >= 0;
    // Second try, for a number with text around it. A 0 is accepted only if the column really
    // holds the digit 0; otherwise it just means that no number was found.
    if (!valid) {
      std::string prefix, unit;
      number = 0;
      SplitNumberText(column, prefix, number, unit);
      valid = number > 0 || (number == 0 && column.find('0') != std::string::npos);
    }
    if (!valid) {
      AddDXFinding(run, field, caption, column, "不是一個正確的數值 !"_b5, true);
      continue;
    }
    const std::string plain = FloatToPlainText(number);
    const auto point = plain.find('.');
    const int fraction = point == std::string::npos ? 0 : static_cast<int>(plain.size() - point - 1);
    // The extra place is for the decimal point. With a = 8 and b = 2 the width is 9: "123456.78"
    // fits, and "1234567.89" with its 10 characters does not.
    const int width = b > 0 ? a + 1 : a;
    if (fraction > b) {
      AddDXFinding(run, field, caption, column, "小數位數超過 "_b5 + std::to_string(b) + " !", true);
    } else if (static_cast<int>(plain.size()) > width) {
      AddDXFinding(run, field, caption, column, "數值超過可傳輸位數 "_b5 + std::to_string(width) + " !",
                   true);
    }
  }
  CheckLineCount(run, field, caption, static_cast<int>(lines.size()), minCount, maxCount, ok);
  return ok;
}

bool CheckDateLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                    int maxCount) {
  std::vector<std::string> lines;
  if (!StartCheckLines(run, field, caption, required, lines)) return false;
  bool ok = true;
  for (const std::string& line : lines) {
    TDateTime date = 0;
    if (Blank(line)) {
      if (required) ReportRequiredMissing(run, field, caption, "", true);
    } else if (!ParseDateText(line, date)) {
      AddDXFinding(run, field, caption, line, "日期錯誤 !"_b5, true);
      ok = false;
    }
  }
  // Blank lines are included in this count, although no date was read from them.
  CheckLineCount(run, field, caption, static_cast<int>(lines.size()), minCount, maxCount, ok);
  return ok;
}

bool CheckAttachments(DXWorkSet& run, int field, const std::string&, int nameFrom, int nameLength,
                      bool checkFormat, int formatFrom, int formatLength) {
  const std::string caption = "檢附影像文件名稱"_b5;
  std::vector<std::string> lines;
  GetCheckFieldLines(run, field, lines);
  bool ok = true;
  std::int64_t total = 0;
  for (const std::string& line : lines) {
    const std::string name = LineColumn(line, nameFrom, nameLength);
    // A line without a file name is passed over, so it is neither reported nor added to the total.
    if (name.empty()) continue;
    if (!LocalFileExists(name)) {
      AddDXFinding(run, field, caption, name, "影像文件檔不存在 !"_b5, true);
      ok = false;
      continue;
    }
    if (checkFormat) {
      std::string extension = Big5UpperCase(ExtractFileExt(name));
      // Removes the dot: "scan.jpg" gives ".JPG" and then "JPG". The comparison is exact, so
      // "JPEG" is not accepted.
      if (!extension.empty()) extension.erase(0, 1);
      if (extension != "GIF" && extension != "JPG" && extension != "PDF") {
        AddDXFinding(run, field, caption, name, "影像文件副檔名必須為 GIF/JPG/PDF 三者之一 !"_b5, true);
        ok = false;
      } else if (formatFrom > 0 && formatLength > 0) {
        // Reached only when the caller gives a position and length for the format column; with 0
        // for either, the extension alone is tested.
        const std::string format = Big5UpperCase(LineColumn(line, formatFrom, formatLength));
        if (extension != format) {
          AddDXFinding(run, field, caption, extension + "(格式為 "_b5 + format + ")",
                       "影像文件副檔名與選定的格式不相同 !"_b5, true);
          ok = false;
        }
      }
    }
    const std::int64_t size = FileByteSize(name);
    // A negative size counts as 0, so it cannot lower the total. Files with a wrong extension are
    // still added, while missing files were skipped above.
    total += std::max<std::int64_t>(size, 0);
    if (size > kMaxAttachmentBytes) {
      AddDXFinding(run, field, caption, name, "檢附影像文件檔案大於 10MB !"_b5, true);
      ok = false;
    }
  }
  // Tested once after the loop, so files that each pass can still fail together: twenty of exactly
  // 10 MB are accepted, and one more byte is too much.
  if (total > kMaxAttachmentTotal) {
    AddDXFinding(run, field, caption, "檢附的檔案太大"_b5, "檢附影像文件檔案大小的加總大於 200MB !"_b5, true);
    ok = false;
  }
  return ok;
}

}  // namespace vyr
