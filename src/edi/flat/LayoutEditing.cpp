/*
 * Holds the rules for editing the layout rows of the EDIApp table: the code lists and their
 * captions, which controls an attribute needs, and the steps that number, save and delete a row.
 * LayoutCodeCaption and LayoutCodeOfText translate between a stored code and its caption in either
 * direction. Each database function opens its own Table and finds its row by key, so no cursor
 * position carries over from one call to the next. Refused saves are explained to the user here
 * and also returned as a LayoutPost value.
 */
#include "edi/flat/LayoutEditing.h"

#include "common/MessageBox.h"
#include "common/db/SeqNumbers.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Codes differ by case: M, B, b and m are four separate date-time forms in
// FormatFlatDateTime, which writes a code it has no case for like m.
const std::vector<CodeEntry>& LayoutAttributeEntries() {
  static const std::vector<CodeEntry> entries{{'N', "數值右靠並補前置零"},
                                              {'1', "數值右靠並補前置零，為 0 時填空白"},
                                              {'n', "數值右靠不補前置零"},
                                              {'2', "數值右靠不補前置零，為 0 時填空白"},
                                              {'l', "數值左靠後面補空白"},
                                              {'L', "數值左靠後面補空白，為 0 時填空白"},
                                              {'A', "字串"},
                                              {'_', "字串 (下底線 _ 以空白代替)"},
                                              {'a', "字串靠左 (刪除左邊空白)"},
                                              {'F', "固定字串"},
                                              {'Y', "當為 Y 及 N 選項時,要填的固定字串"},
                                              {'S', "當資料為空白時,要填的固定字串"},
                                              {'s', "當是否有資料時,要填的固定字串"},
                                              {'G', "當資料之值大於零時,要填的固定字串"},
                                              {'T', "時間 (hhmm 或 hhmmss 以長度分別)"},
                                              {'D', "日期 (西元 yymmdd 或 yyyymmdd)"},
                                              {'d', "日期 (民國 eemmdd 或 eeemmdd)"},
                                              {'M', "日期時間 (西元 yyyymmddhhmm)"},
                                              {'B', "日期時間 (西元 yyyymmddhhmmss)"},
                                              {'b', "日期時間 (西元 yymmddhhmm)"},
                                              {'m', "日期時間 (西元 yymmddhhmmss)"},
                                              {'X', "不重複的記錄開頭"},
                                              {'R', "可重複的記錄開頭"},
                                              {'f', "同類記錄的順序號碼"},
                                              {'%', "匯出資料的順序號碼"},
                                              {'3', "表身某欄資料相同時的順序號碼"},
                                              {'Z', "開始內部循環"},
                                              {'E', "結束符號"},
                                              {'e', "子字串結束符號"},
                                              {'#', "交換控制碼"},
                                              {'=', "進出口轉運別"},
                                              {'!', "海空運別"},
                                              {'*', "運輸方式"},
                                              {'4', "EDI 傳送日期(西元)"},
                                              {'5', "EDI 傳送日期(民國)"},
                                              {'6', "EDI 傳送時間(hhmmss)"},
                                              {'>', "送件人代碼"},
                                              {'-', "送件人識別碼"},
                                              {'<', "收件人代碼"},
                                              {'+', "收件人識別碼"}};
  return entries;
}

// The blank entry stands for "no type" and is stored as an empty string. Letters have meaning only
// within their own list: S is a type here, a fixed-text attribute above and the tariff code among
// the parts.
const std::vector<CodeEntry>& LayoutTypeEntries() {
  static const std::vector<CodeEntry> entries{{' ', ""},          {'E', "<Entry>"},  {'I', "<Item>"},
                                              {'P', "<Packing>"}, {'S', "<濃縮表>"}, {'C', "E 迴圈"},
                                              {'L', "I 迴圈"}};
  return entries;
}

// Case matters here too: C and c are different ways of joining a column. O, U, S and P correspond
// to FormatDeclNoForEDI, FlatUnitOf, FlatTariffCode and FlatPiece, so a changed letter must be
// changed where the parts are carried out as well.
const std::vector<CodeEntry>& LayoutPartEntries() {
  static const std::vector<CodeEntry> entries{{' ', ""},
                                              {'A', "整行全部"},
                                              {'N', "數值"},
                                              {'U', "單位"},
                                              {'P', "部份"},
                                              {'C', "整欄合併"},
                                              {'c', "整欄合併細項定長"},
                                              {'S', "稅則號碼"},
                                              {'O', "報單號碼"},
                                              {'1', "DBD 檔案名稱"},
                                              {'2', "報單項次總數"},
                                              {'3', "20呎貨櫃個數"},
                                              {'4', "40呎貨櫃個數"},
                                              {'5', "其他貨櫃個數"},
                                              {'6', "使用者"},
                                              {'7', "表身中最近的一欄"}};
  return entries;
}

// Never fails: a code of several characters or one missing from the list is shown as it is, so
// unexpected table content stays visible. An empty code is looked up as the blank entry; the
// attribute list has none, and the result is then empty.
std::string LayoutCodeCaption(const std::vector<CodeEntry>& entries, const std::string& code) {
  if (code.size() > 1) return code;
  const int index = CodeEntryIndex(entries, code.empty() ? ' ' : code[0]);
  return index < 0 ? code : CodeEntryCaption(entries[static_cast<std::size_t>(index)]);
}

// Text that matches no caption is returned unchanged, so a code typed directly, such as "N", is
// accepted. The first match wins, which means captions within one list must stay distinct.
std::string LayoutCodeOfText(const std::vector<CodeEntry>& entries, const std::string& text) {
  for (const CodeEntry& entry : entries)
    if (CodeEntryCaption(entry) == text)
      return entry.Code == ' ' ? std::string() : std::string(1, entry.Code);
  return text;
}

// Only the first character of the attribute counts. The branches change just the settings that
// differ from the defaults of LayoutRowControls, so a new default there affects every attribute
// that is not handled here. flatMode matters only for ordinary fields, because record starts and
// end marks hide the check anyway.
LayoutRowControls LayoutControlsForAttribute(const std::string& attribute, bool flatMode) {
  const char code = attribute.empty() ? ' ' : attribute[0];
  auto wording = [](const char* utf8) { return LocalizeWording(Utf8ToBig5(utf8)); };
  LayoutRowControls controls;
  if (code == 'R' || code == 'X') {
    controls.LineNoShown = controls.StartPosShown = controls.WidthShown = false;
    controls.PartShown = controls.CheckShown = false;
    controls.MinLengthShown = true;
  } else if (code == 'E' || code == 'e') {
    controls.TypeShown = controls.FieldNoShown = controls.LineNoShown = false;
    controls.StartPosShown = controls.WidthShown = controls.PartShown = controls.CheckShown = false;
  } else {
    controls.CheckShown = !flatMode;
  }
  // For f the two number fields take another meaning, a repeat limit and a repeat count, so their
  // captions change while the stored columns remain the same.
  const bool repeat = code == 'f';
  controls.FieldNoCaption = wording(repeat ? "重複限制" : "項次號碼");
  controls.LineNoCaption = wording(repeat ? "可重複數" : "資料行數");
  const bool number = code == 'N' || code == 'n' || code == 'L' || code == 'l';
  // One column serves two purposes: a number row keeps its descriptor in FixString, where "4.2"
  // means four integer digits and two decimals, while other rows keep a fixed text with $0D and
  // $0A marks.
  controls.FixStringCaption = wording(number ? "數值描述" : "固定字串");
  controls.FixStringNote = wording(number ? "(四位整數二位小數輸入成 4.2)" : "($0D 表示 #13, $0A 表示 #10)");
  controls.MinLengthCaption = wording("有效訊息長度需大於");
  controls.MinLengthNote = wording("(此值不含結束符號)");
  // The number comes from the constant, so the hint follows a changed default. The temporary
  // string lives until the end of the full expression, which keeps the c_str pointer valid during
  // the call.
  controls.MinLengthDefault =
      wording(("(空白時預設為 " + std::to_string(kDefaultMinRecordLength) + " )").c_str());
  return controls;
}

namespace {

// The three columns together identify a row. On success the cursor stands on it, and the Edit or
// Delete that follows acts on that position.
bool LocateEDIAppRow(Table& table, const EDIAppRec& key) {
  return table.Locate("EDINo;RecName;SEQ",
                      {Variant(key.EDINo), Variant(key.RecName), Variant(std::int64_t{key.SEQ})});
}

// The table must already be in edit or append state. The key columns are written too, so an edit
// can move a row to another record name or number. A column added to EDIAppRec has to be added
// here, or it will not be saved.
void SetLayoutFields(Table& table, const EDIAppRec& row) {
  auto text = [&](const char* name, const std::string& value) { table.FieldByName(name).SetAsString(value); };
  auto number = [&](const char* name, int value) { table.FieldByName(name).SetAsInteger(value); };
  text("EDINo", row.EDINo);
  text("RecName", row.RecName);
  number("SEQ", row.SEQ);
  text("EName", row.EName);
  text("CName", row.CName);
  number("Length", row.Length);
  text("Attribute", row.Attribute);
  text("FixString", row.FixString);
  text("Type", row.Type);
  number("FieldNo", row.FieldNo);
  number("LineNo", row.LineNo);
  number("StartPos", row.StartPos);
  number("Width", row.Width);
  text("Part", row.Part);
  text("LogicalCheck", row.LogicalCheck);
}

}  // namespace

// Numbers count within one message and record name: the filter restricts the rows to that pair,
// while the key list adds seq as the wanted position. The result is a proposal; whether the key is
// free is decided when PostLayoutRow posts.
int ProposeLayoutSeq(const std::string& code, const std::string& recName, int seq) {
  Table table("EDIApp");
  table.Open();
  return GetInsertSeqAtKey(table, "([EDINo] = :EDINo) and ([RecName] = :RecName)", "EDINo;RecName;SEQ",
                           {Variant(code), Variant(recName), Variant(std::int64_t{seq})},
                           {{"EDINo", Variant(code)}, {"RecName", Variant(recName)}});
}

LayoutPost PostLayoutRow(const EDIAppRec& row, const EDIAppRec* original) {
  // One of the two names is enough. With both blank the row counts as abandoned and ends without a
  // message, which is why this test comes before the attribute warning.
  if (Trim(row.EName).empty() && Trim(row.CName).empty()) return LayoutPost::Cancelled;
  if (Trim(row.Attribute).empty()) {
    ShowMessageBox("屬性必須先定義 !"_b5, mtWarning, mbOK);
    return LayoutPost::NoAttribute;
  }
  Table table("EDIApp");
  table.Open();
  // The search uses the key as it was before editing. If SEQ was changed from 10 to 20, row 10 is
  // found and becomes 20; searching for 20 would leave the old row behind. Without an original, or
  // when its row no longer exists, the data is appended.
  if (original && LocateEDIAppRow(table, *original)) {
    table.Edit();
  } else {
    table.Append();
  }
  SetLayoutFields(table, row);
  try {
    table.Post();
  } catch (const DbError& error) {
    // The pending edit is dropped before anything else, so the table is out of edit state both
    // when the error is passed on and when the message is shown.
    table.Cancel();
    // Only a key already in use is a user mistake that can be explained here; any other database
    // error reaches the caller unchanged.
    if (error.Kind() != DbErrorKind::KeyViolation) throw;
    ShowMessageBox("這個記錄名稱及序號的資料已經存在 !"_b5, mtWarning, mbOK);
    return LayoutPost::DuplicateKey;
  }
  return LayoutPost::Posted;
}

bool DeleteLayoutRowAsked(const EDIAppRec& row) {
  // The question comes before the table is opened, so a refusal touches no data. False means
  // either that the user declined or that the row was not found.
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return false;
  Table table("EDIApp");
  table.Open();
  // Without this return, Delete would act on whatever row the cursor happened to be on.
  if (!LocateEDIAppRow(table, row)) return false;
  table.Delete();
  return true;
}

}  // namespace vyr
