/*
 * Writes export formats from ExpMsg and ExpApp as keyword text and reads such text back into the
 * same tables. On the way out SaveFormatsAsText has ExportFormatTextLines build the lines from the
 * database before it asks for a file name. On the way in LoadFormatsFromText asks for a file,
 * LoadFormatsFromFile checks its type, ParseBlocks collects FormatBlock values without touching
 * the tables, and ReplaceFormat stores them one at a time. ExportFieldLine and ParseFieldLine
 * share one column order, so a change to either must be made in both and in kLegend.
 */
#include "exchange/export/ExportFormatText.h"

#include <set>
#include <tuple>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "exchange/export/ExportFieldRules.h"
#include "exchange/export/ExportOptions.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The set is built on the first call and shared from then on. SaveFormatsAsText and
// LoadFormatsFromText reach their dialogs through it, so a replaced hook changes both without a
// change to their code.
template <>
HookSet<ExportFormatTextHooks>& HooksOf<ExportFormatTextHooks>() {
  static HookSet<ExportFormatTextHooks> hooks(
      ExportFormatTextHooks{[](const SaveDialogRequest& request) { return ShowTypedSaveDialog(request); },
                            [](const OpenDialogRequest& request) { return ShowOpenDialog(request); }});
  return hooks;
}

namespace {

// The marks stand over the columns that ExportFieldLine writes, so its widths and these lines must
// change together. Text columns are marked at their first character and number columns at their
// last digit: SEQ fills offsets 10 to 15 and its mark is at 15. The leading "*" makes ParseBlocks
// skip the legend when the file is read back.
constexpr const char* kLegend[] = {"* +-------------------------- ( 代碼       )",
                                   "* |    +--------------------- ( 記錄       )",
                                   "* |    |       +------------- ( 序號       )",
                                   "* |    |       | +----------- ( 欄位名稱   )",
                                   "* |    |       | |            ( 小數位數   ) "
                                   "------------------------------------------------------------+",
                                   "* |    |       | |            ( 擷取的寬度 ) "
                                   "-----------------------------------------------------+      |",
                                   "* |    |       | |            ( 開始位置   ) "
                                   "----------------------------------------------+      |      |",
                                   "* |    |       | |            ( 擷取的部份 ) "
                                   "---------------------------------------+      |      |      |",
                                   "* |    |       | |            ( 資料行數   ) "
                                   "-------------------------------------+ |      |      |      |",
                                   "* |    |       | |            ( 項次號碼   ) "
                                   "------------------------------+      | |      |      |      |",
                                   "* |    |       | |            ( 項次類別   ) -----------------------+    "
                                   "  |      | |      |      |      |",
                                   "* |    |       | |            ( 固定字串   ) --------------+        |    "
                                   "  |      | |      |      |      |",
                                   "* |    |       | |            ( 屬性       ) ------------+ |        |    "
                                   "  |      | |      |      |      |",
                                   "* |    |       | |            ( 傳送長度   ) ----------+ | |        |    "
                                   "  |      | |      |      |      |",
                                   "* |    |       | |                                     | | |        |    "
                                   "  |      | |      |      |      |",
                                   "* v    v       v v                                     v v v        v    "
                                   "  v      v v      v      v      v"};

// The text-file type must stay first, because SaveFormatsAsText adds ".TXT" for filter index 1.
const std::string kFilter = "文字檔[*.TXT]|*.TXT|所有檔案[*.*]|*.*";

// The comparison is case-sensitive, which is why the keyword checks pass upper-cased text. A text
// shorter than the head gives false, since substr stops at the end.
bool HasHeadText(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// A blanked zero still takes six spaces, so the columns after it keep their place under the
// legend.
std::string NumberColumn(int value, bool blankWhenZero) {
  if (value == 0 && blankWhenZero) return SpaceString(6);
  return RightAlignedField(std::to_string(value), 6);
}

// Quotes doubled, and the whole in quotes when it holds a quote or a comma,
// or when always is set.
std::string QuotedColumn(const std::string& text, bool always) {
  // The name A "B" becomes "A ""B""", which CsvFieldAt turns back into A "B". Quotes are doubled
  // first, so the outer pair added afterwards stays single.
  const std::string doubled = Big5ReplaceAll(text, "\"", "\"\"");
  return always || doubled.find_first_of("\",") != std::string::npos ? '"' + doubled + '"' : doubled;
}

// One comma-separated field, and whether it stood in quotes.
struct CsvField {
  std::string Text;
  bool Quoted = false;
};

// Cuts one field off the front per round until the n-th is reached. In AB,"x, ""y""",3 the second
// field is x, "y": the comma after x lies inside quotes, and a doubled quote flips the flag twice
// and so leaves it unchanged. Too few fields, or a quote that is not closed, gives an empty
// result.
CsvField CsvFieldAt(std::string_view line, int n) {
  // The added comma ends the last field like the others, so the loop needs no special case for it.
  std::string rest = Trim(line) + ",";
  std::string field;
  for (int i = 0; i < n; ++i) {
    bool inside = false;
    std::size_t pos = 0;
    for (; pos < rest.size(); pos += Big5CharSize(rest, pos)) {
      if (rest[pos] == '"') inside = !inside;
      if (rest[pos] == ',' && !inside) break;
    }
    if (pos >= rest.size()) return {};
    field = Trim(rest.substr(0, pos));
    rest = rest.substr(pos + 1);
  }
  // The size test keeps a field that is one lone quote from being taken as both its opening and
  // its closing quote.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
    return {Big5ReplaceAll(field.substr(1, field.size() - 2), "\"\"", "\""), true};
  return {field, false};
}

// The limit of 6 counts bytes, so a code of two-byte Big5 characters holds three at most. It
// equals the width of the code column in ExportFieldLine.
bool IsValidCode(const std::string& code) {
  if (code.empty() || code.size() > 6) return false;
  for (const char c : code)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// Holds one format between parsing and storing. HasBody tells whether ::BODY:: was met, without
// which ParseBlocks drops the block; Bad marks a code that IsValidCode turned down, so that
// LoadFormatsFromFile can name it in its message.
struct FormatBlock {
  std::string Code;
  std::string Group;
  std::string Remark;
  std::string FilePath;
  std::string FileSpec;
  std::string Options;
  std::vector<ExportFieldRow> Rows;
  bool HasBody = false;
  bool Bad = false;
};

// A whole number field: false for text that is no number.
bool ReadInt(const std::string& text, int& value) {
  std::int64_t number = 0;
  if (!TryTextToInt(text, number)) return false;
  value = static_cast<int>(number);
  return true;
}

// The columns of a field line; a number column that holds no number ends
// the reading there (false), the row keeping what was read before it.
bool ParseFieldLine(const std::string& line, const std::string& code, ExportFieldRow& row) {
  row = ExportFieldRow{};
  // The code comes from the block's ::NAME:: line and not from column 1, so the rows follow the
  // name even if their own first column differs.
  row.Code = code;
  row.RecName = CSVFieldOfLine(line, 2);
  if (!ReadInt(CSVFieldOfLine(line, 3), row.Seq)) return false;
  row.CName = CSVFieldOfLine(line, 4);
  if (!ReadInt(CSVFieldOfLine(line, 5), row.Length)) return false;
  const auto letter = [](const std::string& text) { return text.empty() ? ' ' : text[0]; };
  row.Attribute = letter(CSVFieldOfLine(line, 6));
  // Undoes the replacement made by ExportFieldLine: a fixed string of "A,B" is written as ACommaB
  // and comes back as "A,B".
  row.FixString = Big5ReplaceAll(CSVFieldOfLine(line, 7), "Comma", ",");
  row.Type = letter(CSVFieldOfLine(line, 8));
  row.Part = letter(CSVFieldOfLine(line, 11));
  // A blank number column is 0: the writer leaves every 0 blank, so a field
  // of whole numbers (Dec 0) must not come back as a plain one (-1).
  row.Dec = 0;
  int* numbers[] = {&row.FieldNo, &row.LineNo, &row.StartPos, &row.Width, &row.Dec};
  // Columns 9 to 14 without 11, which holds the letter for Part read above. The order must match
  // that of the pointers in numbers.
  const int columns[] = {9, 10, 12, 13, 14};
  for (int i = 0; i < 5; ++i) {
    const std::string text = CSVFieldOfLine(line, columns[i]);
    if (text.empty() || text == "0") continue;
    if (!ReadInt(text, *numbers[i])) return false;
  }
  return true;
}

// Later choices replace earlier ones, so a separator wins over trim, trim over CSV and CSV over
// tab. UTF-8 is added to the winner instead of replacing it: csv with utf8 gives "CSVText,UTF-8".
std::string OptionTextOf(bool tab, bool csv, bool trim, const std::string& separator, bool utf8) {
  std::string text = tab ? "TABText" : "";
  if (csv) text = "CSVText";
  if (trim) text = "TrimText";
  if (HasHeadText(separator, "Separator")) text = separator;
  if (utf8) text += ",UTF-8";
  return text;
}

// Walks the lines once, with named and body telling where it stands. Keywords may come in any
// order between ::NAME:: and ::BODY::; after ::BODY:: a line that matches no keyword is taken as a
// field row. lastName follows each ::NAME:: line, even when that block is dropped or refused
// later.
std::vector<FormatBlock> ParseBlocks(const std::vector<std::string>& lines, std::string& lastName) {
  std::vector<FormatBlock> blocks;
  FormatBlock block;
  bool named = false;
  bool body = false;
  bool tab = false;
  bool csv = false;
  bool trim = false;
  bool utf8 = false;
  std::string separator;
  for (const std::string& raw : lines) {
    std::string line = Trim(raw);
    if (HasHeadText(line, "*")) continue;
    // Text from "*:" onwards is a remark at the end of a line and is cut off before the keywords
    // are looked at.
    const std::size_t comment = Big5Find(line, "*:");
    if (comment != std::string::npos) line = line.substr(0, comment);
    const std::string upper = Big5UpperCase(line);
    // Keywords are matched in the upper-cased copy but values are cut from the line itself, so
    // names and paths keep their case.
    const auto value = [&](std::string_view keyword) { return line.substr(keyword.size()); };
    if (HasHeadText(upper, "::NAME::")) {
      // Every block starts from empty values: nothing of an earlier block leaks in.
      block = FormatBlock{};
      tab = csv = trim = utf8 = false;
      separator.clear();
      block.Code = value("::NAME::");
      lastName = block.Code;
      named = true;
      block.Bad = !IsValidCode(block.Code);
    } else if (HasHeadText(upper, "::GROUP::")) {
      block.Group = value("::GROUP::");
    } else if (HasHeadText(upper, "::REMARK::")) {
      block.Remark = value("::REMARK::");
    } else if (HasHeadText(upper, "::TABTEXT::YES")) {
      tab = true;
    } else if (HasHeadText(upper, "::CSVTEXT::YES")) {
      csv = true;
    } else if (HasHeadText(upper, "::TRIMTEXT::YES")) {
      trim = true;
    } else if (HasHeadText(upper, "::SAVETOUTF8::YES")) {
      utf8 = true;
    } else if (HasHeadText(upper, "::SEPARATOR::")) {
      separator = "Separator(" + value("::SEPARATOR::") + ")";
    } else if (HasHeadText(upper, "::FILEPATH::")) {
      block.FilePath = value("::FILEPATH::");
    } else if (HasHeadText(upper, "::FILESPEC::")) {
      block.FileSpec = value("::FILESPEC::");
    } else if (HasHeadText(upper, "::BODY::")) {
      if (!named) continue;
      block.HasBody = true;
      // The options are put together here, so an option line has to stand before ::BODY:: to
      // count.
      block.Options = OptionTextOf(tab, csv, trim, separator, utf8);
      body = true;
    } else if (HasHeadText(upper, "::END::")) {
      // A block without ::BODY:: is dropped here, so a stored format of that name stays as it is.
      // Clearing named also keeps the check after the loop from adding the same block twice.
      if (named && block.HasBody) blocks.push_back(block);
      named = false;
      body = false;
    } else if (body) {
      ExportFieldRow row;
      ParseFieldLine(line, block.Code, row);
      block.Rows.push_back(row);
    }
  }
  // The last block of a file that ends without ::END:: is still taken.
  if (named && block.HasBody) blocks.push_back(block);
  return blocks;
}

// Deleting and adding share one transaction, so a failure part way cannot leave the format without
// its rows. The deletes come first, because the new rows may carry the same keys as the old ones.
void ReplaceFormat(const FormatBlock& block) {
  auto db = FindDatabase("");
  db->RunInTransaction([&] {
    for (const char* table : {"ExpMsg", "ExpApp"}) {
      Query remove;
      remove.SetSQL(std::string("DELETE FROM `") + table + "` WHERE `Code` = :code");
      remove.ParamByName("code").SetAsString(block.Code);
      remove.ExecSQL();
    }
    Table formats("ExpMsg");
    formats.Open();
    formats.Append();
    formats.FieldByName("Code").SetAsString(block.Code);
    formats.FieldByName("Kind").SetAsString(block.Group);
    formats.FieldByName("CName").SetAsString(block.Remark);
    formats.FieldByName("FilePath").SetAsString(block.FilePath);
    formats.FieldByName("FileSpec").SetAsString(block.FileSpec);
    formats.FieldByName("DTXName").SetAsString(block.Options);
    formats.Post();
    Table fields("ExpApp");
    fields.Open();
    // A row whose key came earlier in the block is left out, as posting it would fail.
    std::set<std::tuple<std::string, int, std::string>> keys;
    for (const ExportFieldRow& row : block.Rows) {
      // Names are compared trimmed, so two rows that differ only in surrounding blanks count as
      // one key and the first of them stays.
      if (!keys.insert({Trim(row.RecName), row.Seq, Trim(row.CName)}).second) continue;
      fields.Append();
      fields.FieldByName("Code").SetAsString(block.Code);
      fields.FieldByName("RecName").SetAsString(row.RecName);
      fields.FieldByName("SEQ").SetAsInteger(row.Seq);
      fields.FieldByName("CName").SetAsString(row.CName);
      fields.FieldByName("Length").SetAsInteger(row.Length);
      fields.FieldByName("Attribute").SetAsString(row.Attribute == ' ' ? "" : std::string(1, row.Attribute));
      fields.FieldByName("FixString").SetAsString(row.FixString);
      fields.FieldByName("Type").SetAsString(row.Type == ' ' ? "" : std::string(1, row.Type));
      fields.FieldByName("Part").SetAsString(row.Part == ' ' ? "" : std::string(1, row.Part));
      // A zero in these four columns is left unset. Dec below is set in every case, because
      // FieldRowOf reads a Null there as -1 and a 0 would be lost.
      if (row.FieldNo != 0) fields.FieldByName("FieldNo").SetAsInteger(row.FieldNo);
      if (row.LineNo != 0) fields.FieldByName("LineNo").SetAsInteger(row.LineNo);
      if (row.StartPos != 0) fields.FieldByName("StartPos").SetAsInteger(row.StartPos);
      if (row.Width != 0) fields.FieldByName("Width").SetAsInteger(row.Width);
      fields.FieldByName("Dec").SetAsInteger(row.Dec);
      fields.Post();
    }
  });
}

}  // namespace

std::string CSVFieldOfLine(std::string_view line, int n) { return CsvFieldAt(line, n).Text; }

std::string ExportFieldLine(const ExportFieldRow& row) {
  // The columns are split at commas, so a comma of the fixed string is
  // written as the word "Comma" (and read back as a comma).
  const std::string fix = Big5ReplaceAll(row.FixString, ",", "Comma");
  const auto letter = [](char c) { return std::string(1, c == 0 ? ' ' : c); };
  // Only 0 is left blank. The -1 of a row without decimals is written as a number, as a blank
  // would be read back as 0.
  std::string dec = row.Dec == 0 ? SpaceString(6) : RightAlignedField(std::to_string(row.Dec), 6);
  // Padding is put on after quoting, so the blanks fall outside the quotes and CsvFieldAt trims
  // them away. SEQ and Length show their zeros; the other whole numbers leave them blank.
  return PadRightSpaces(row.Code, 6) + "," + PadRightSpaces(row.RecName, 2) + "," +
         NumberColumn(row.Seq, false) + "," + PadRightSpaces(QuotedColumn(row.CName, false), 32) + "," +
         NumberColumn(row.Length, false) + "," + letter(row.Attribute) + "," + PadRightSpaces(fix, 8) + "," +
         letter(row.Type) + "," + NumberColumn(row.FieldNo, true) + "," + NumberColumn(row.LineNo, true) +
         "," + letter(row.Part) + "," + NumberColumn(row.StartPos, true) + "," +
         NumberColumn(row.Width, true) + "," + dec;
}

// Each code gives one block from ::Name:: to ::End::, in the order of the list. The option
// keywords are taken apart from DTXName here and put together again by OptionTextOf on reading, so
// a new option needs both places.
std::vector<std::string> ExportFormatTextLines(const std::vector<std::string>& codes, TDateTime now) {
  std::vector<std::string> lines;
  for (const std::string& code : codes) {
    Query format;
    format.SetSQL("SELECT * FROM `ExpMsg` WHERE `Code` = :code");
    format.ParamByName("code").SetAsString(code);
    format.Open();
    // A code without a catalogue row adds no lines, so the result can be empty even when codes
    // were given.
    if (format.IsEmpty()) continue;
    const std::string options = format.FieldByName("DTXName").AsString();
    // Two more remark lines set a block apart from the one before; the first block written gets
    // none.
    if (!lines.empty()) lines.insert(lines.end(), {"*", "*"});
    lines.insert(lines.end(),
                 {"*", "* VYR 文字檔匯出格式 "_b5 + FormatDateTimeGeneral("(yyyy/mm/dd hh:nn)", now), "*",
                  "::Type::Text", "::Name::" + code});
    if (options.find("TABText") != std::string::npos) lines.push_back("::TABText::Yes");
    if (options.find("CSVText") != std::string::npos) lines.push_back("::CSVText::Yes");
    if (options.find("TrimText") != std::string::npos) lines.push_back("::TrimText::Yes");
    if (options.find("UTF-8") != std::string::npos) lines.push_back("::SaveToUTF8::Yes");
    if (HasHeadText(options, "Separator")) lines.push_back("::Separator::" + StoredSeparatorChars(options));
    lines.push_back("::Group::" + format.FieldByName("Kind").AsString());
    lines.push_back("::Remark::" + format.FieldByName("CName").AsString());
    const std::string folder = format.FieldByName("FilePath").AsString();
    const std::string spec = format.FieldByName("FileSpec").AsString();
    if (!folder.empty()) lines.push_back("::FilePath::" + folder);
    if (!spec.empty()) lines.push_back("::FileSpec::" + spec);
    const std::vector<ExportFieldRow> rows = ReadExportFieldRows(code);
    if (!rows.empty()) {
      lines.push_back("::Body::");
      // The legend is held as UTF-8 in the source and converted line by line, so it matches the
      // Big5 text of the other lines.
      for (const char* legend : kLegend) lines.push_back(Utf8ToBig5(legend));
      for (const ExportFieldRow& row : rows) lines.push_back(ExportFieldLine(row));
    }
    lines.push_back("::End::");
  }
  return lines;
}

// Changes an existing catalogue row and adds none: an unknown code returns at once. When the boxes
// yield no text, DTXName is not simply emptied, because the column can also hold text that is no
// option.
void StoreEditorOptions(const std::string& code, bool tab, bool csv, bool trim, bool separator, bool utf8,
                        const std::string& separatorChars) {
  Table formats("ExpMsg");
  formats.Open();
  if (!formats.Locate("Code", {Variant(code)})) return;
  const std::string current = formats.FieldByName("DTXName").AsString();
  std::string text = ExportOptionString(tab, csv, trim, separator, utf8, separatorChars);
  if (text.empty()) {
    const bool optionOnly = current == "TABText" || current == "CSVText" || current == "TrimText" ||
                            HasHeadText(current, "Separator");
    text = optionOnly ? std::string() : current;
  }
  // An unchanged text ends here, so the row is neither edited nor posted for nothing.
  if (text == current) return;
  formats.Edit();
  formats.FieldByName("DTXName").SetAsString(text);
  formats.Post();
}

// An interface row qualifies only when its text is exactly "FlatFile". For a text row an empty
// value or one of the option words at the front is enough, so "CSVText,UTF-8" passes too.
bool FormatTextButtonEnabled(int catalogueKind, const std::string& dtxName) {
  if (catalogueKind == 1) return dtxName == "FlatFile";
  if (catalogueKind != 0) return false;
  if (dtxName.empty()) return true;
  for (const char* option : {"TABText", "CSVText", "TrimText", "Separator"})
    if (HasHeadText(dtxName, option)) return true;
  return false;
}

bool SaveFormatsAsText(const std::vector<std::string>& codes) {
  std::vector<std::string> lines;
  {
    // The inner block ends the busy cursor before the save dialog opens.
    const BusyCursor busy;
    lines = ExportFormatTextLines(codes, Now());
  }
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇匯出格式的文字檔名稱"_b5);
  request.Filter = Utf8ToBig5(kFilter);
  request.InitialFolder = UserFilesFolder();
  // With codes "INV1" and "INV2" the name offered is INV1.TXT; ExportDT.TXT is offered when there
  // is no code or no line.
  request.FileName =
      (lines.empty() || codes.empty() ? std::string("ExportDT") : Trim(codes.front())) + ".TXT";
  const SaveDialogAnswer answer = HooksOf<ExportFormatTextHooks>().Installed().ChooseSaveFile(request);
  std::string chosen = answer.Path;
  if (chosen.empty()) return false;
  // Only the text-file type names the ending of a bare name.
  const std::size_t slash = chosen.find_last_of('/');
  // The dot is looked for from the last slash on, so one in a folder name does not count:
  // /a.b/list becomes /a.b/list.TXT, while /a.b/list.dat stays as it is.
  if (answer.FilterIndex == 1 &&
      chosen.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
    chosen += ".TXT";
  if (!SaveStringsWithPrompt(lines, chosen)) return false;
  ShowMessageBox(LocalizeWording("匯出格式完成 !"_b5), mtInformation, mbOK);
  return true;
}

// Blocks stand or fall on their own: those accepted before or after a refused one stay stored
// although the result is then false. A caller should therefore refresh its view of the formats
// after a false result as well.
bool LoadFormatsFromFile(const std::string& fileName, std::string& code) {
  code.clear();
  std::vector<std::string> lines;
  if (!LoadTextLines(fileName, lines)) {
    ShowMessageBox(LocalizeWording("匯入格式的資料錯誤 !"_b5), mtError, mbOK);
    return false;
  }
  for (const std::string& line : lines) {
    const std::string upper = Big5UpperCase(Trim(line));
    // The first ::TYPE:: line decides for the whole file, and a file without one is let through.
    // The type is the four characters after the eight of the keyword, compared in upper case.
    if (!HasHeadText(upper, "::TYPE::")) continue;
    if (upper.substr(8, 4) != "TEXT") {
      ShowMessageBox(LocalizeWording("匯入格式的資料錯誤 !"_b5), mtError, mbOK);
      return false;
    }
    break;
  }
  std::string lastName;
  const std::vector<FormatBlock> blocks = ParseBlocks(lines, lastName);
  std::string refused;
  for (const FormatBlock& block : blocks) {
    if (block.Bad) {
      refused += "\r\n" + block.Code;
      continue;
    }
    try {
      ReplaceFormat(block);
    } catch (const DbError&) {
      // A value the tables refuse (a field without a name) refuses the block
      // as a bad line does; its transaction is rolled back, the old format kept.
      refused += "\r\n" + block.Code;
    }
  }
  // The name is handed back even when some blocks were refused, and it may belong to one of them,
  // so it does not prove that the format was stored.
  code = IsValidCode(lastName) ? lastName : std::string();
  if (!refused.empty()) {
    ShowMessageBox(LocalizeWording("匯入格式的資料錯誤 !"_b5) + refused, mtError, mbOK);
    return false;
  }
  ShowMessageBox(LocalizeWording("匯入格式完成 !"_b5), mtInformation, mbOK);
  return true;
}

bool LoadFormatsFromText(std::string& code) {
  code.clear();
  OpenDialogRequest request;
  request.Title = LocalizeWording("選擇匯入格式的文字檔名稱"_b5);
  request.Filter = Utf8ToBig5(kFilter);
  request.InitialFolder = UserFilesFolder();
  request.FileName = "ExportDT.TXT";
  request.DefaultExtension = ".TXT";
  request.FileMustExist = true;
  const OpenDialogAnswer answer = HooksOf<ExportFormatTextHooks>().Installed().ChooseOpenFile(request);
  // Cancelling gives false without a message, and code is already empty by then.
  if (answer.Path.empty()) return false;
  return LoadFormatsFromFile(answer.Path, code);
}

}  // namespace vyr
