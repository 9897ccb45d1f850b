// The header formula run over a mode's formulas, the line scanner with its
// separators and command dispatch, conditions, block statements, and the
// commands //K, //F and //D.
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/formulas/ConditionEvaluator.h"
#include "common/printing/PrintPatterns.h"
#include "common/registry/RegistryCounters.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/FormulaLine.h"
#include "editors/entry/RegistryMirror.h"
#include "editors/entry/SystemValues.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

using namespace formula;

namespace {

// Bound in bytes. The line scanner stops at this position and leaves the text behind it as it
// stands, //E jumps here to end the scan, and SubstituteEntryTexts stops expanding once its text
// is longer.
constexpr std::size_t kLineLimit = 2048;

bool IsBlankText(const std::string& text) { return Trim(text).empty(); }

// The separator a definition "(^<mark>x)" sets: x when it is one character,
// else a character no text holds.
void TakeSeparator(std::string& text, const std::string& mark, char& separator, bool& defined,
                   std::size_t& cut) {
  // Both marks the caller passes are three characters, which is the 3 in the length below. For
  // "(^|;)" at 0 the ")" is at 4, so 4 - 0 - 3 = 1 character, ";", is taken.
  const std::size_t at = Big5Find(text, mark);
  if (at == std::string::npos) return;
  const std::size_t close = text.find(')', at + mark.size());
  const std::string definition = close == std::string::npos ? text.substr(at + mark.size())
                                                            : text.substr(at + mark.size(), close - at - 3);
  // An empty or longer definition counts as not defined. "(^|)" therefore clears the flag, and the
  // caller then switches line breaking off.
  defined = definition.size() == 1;
  if (defined) separator = definition[0];
  // Keeps the earlier of the two definitions. The caller cuts the line from there to its end, so
  // text written behind a definition is dropped with it.
  if (at < cut) cut = at;
}

// //?<n>:/s1/s2/::f1::f2:: : the formula paired with the entry's value, else
// the one left over as the default.
bool ConditionCommand(FormulaLine& line, std::size_t s) {
  // Returns true when the command was replaced; the scanner then looks at the same position again,
  // so commands inside the chosen formula run as well. False leaves the text untouched.
  std::string& text = line.Text;
  const std::size_t open = Big5Find(text, "?<", s);
  const std::size_t close = open == std::string::npos ? open : Big5Find(text, ">:", open);
  if (open != std::string::npos && close != std::string::npos) {
    std::int64_t entryNo = 0;
    const std::string number = Trim(text.substr(open + 2, close - open - 2));
    // A number that cannot be read or is below 1 gives an empty value, which goes through the same
    // comparison and usually ends at the default.
    const std::string value =
        TryTextToInt(number, entryNo) && entryNo > 0 ? ReadWorkEntryField(static_cast<int>(entryNo)) : "";
    const std::size_t firstPair = Big5Find(text, "::", close + 2);
    // The last "::" of the whole line closes the command, so a "::" further along the line is
    // taken in as part of the formula list.
    const std::size_t lastPair = text.rfind("::");
    if (firstPair == std::string::npos) return false;
    // "/A/B/" loses its first slash and each later slash ends a key, giving A and B. Text behind
    // the last slash is no key.
    std::string strings = Trim(text.substr(close + 2, firstPair - close - 2));
    if (!strings.empty()) strings.erase(0, 1);
    std::vector<std::string> keys;
    for (std::size_t from = 0, slash; (slash = Big5Find(strings, "/", from)) != std::string::npos;
         from = slash + 1)
      keys.push_back(strings.substr(from, slash - from));
    std::vector<std::string> formulas;
    // Each formula must be closed by its own "::". With a single "::" in the line, from already
    // lies past lastPair and the list stays empty, so the command is replaced by nothing.
    for (std::size_t from = firstPair + 2, pair;
         from <= lastPair && (pair = Big5Find(text, "::", from)) != std::string::npos; from = pair + 2) {
      if (pair > lastPair) break;
      formulas.push_back(text.substr(from, pair - from));
    }
    std::string chosen;
    bool found = false;
    for (std::size_t i = 0; i < keys.size() && i < formulas.size(); ++i) {
      if (keys[i] == value) {
        chosen = formulas[i];
        found = true;
        break;
      }
    }
    // The default is the formula right behind those paired with keys: with keys A, B and formulas
    // x, y, z, the value B gives y and the value C gives z. Without a surplus formula the result
    // is empty.
    if (!found && formulas.size() > keys.size()) chosen = formulas[keys.size()];
    text = text.substr(0, s) + chosen + text.substr(lastPair + 2);
    return true;
  }
  const std::size_t brace = Big5Find(text, "?{", s);
  const std::size_t end = brace == std::string::npos ? brace : Big5Find(text, "}", brace);
  if (end == std::string::npos) return false;
  // The form "//?{name}" runs a block. The command is cut from the line first, so the block's
  // statements run before the rest of the line is scanned and leave no text of their own here.
  const std::string name = text.substr(brace + 2, end - brace - 2);
  text = text.substr(0, s) + text.substr(end + 1);
  ExecuteEntryBlock(name);
  return true;
}

// //K clears what came before and every line; //K<n> deletes entry n.
void ClearCommand(FormulaLine& line, std::size_t s, int& indent) {
  // Both forms drop the text before the command, which is why the caller starts again at position
  // 0. Only the plain form empties the list; "//K<n>" keeps the lines already produced.
  std::string& text = line.Text;
  if (s + 3 < text.size() && text[s + 3] == '<') {
    std::size_t end = 0;
    double width = 0;
    ReferenceOptions options;
    const int entryNo = ParseEntryReference(text, s + 3, end, width, options);
    if (entryNo > 0) DeleteEntryRow(Global.WorkDataPath, entryNo);
    text = end < text.size() ? text.substr(end + 1) : std::string();
    return;
  }
  // Index and indent go back to 0 together with the list, since the old index would point past its
  // end. The remaining text is put back as the first line when the scan writes it.
  line.Lines.clear();
  line.Index = 0;
  indent = 0;
  text = text.substr(s + 3);
}

// //F(pattern): the rest of the line formatted by the pattern.
void FormatCommand(FormulaLine& line, std::size_t s) {
  // The rest of the line is formatted as it is written, before the scanner reaches commands in it.
  // What stands before the command is kept.
  std::string& text = line.Text;
  // A ")" anywhere behind the command is preferred; ">" closes the pattern only when there is
  // none. Without either the line stays unchanged and the scan moves on.
  std::size_t end = Big5Find(text, ")", s);
  if (end == std::string::npos) end = Big5Find(text, ">", s);
  if (end == std::string::npos) return;
  const std::string pattern = Trim(text.substr(s + 4, end > s + 4 ? end - s - 4 : 0));
  std::string result;
  FormatFieldByPattern(text.substr(end + 1), pattern, result);
  text = text.substr(0, s) + result;
}

// The Field of the first row a //D lookup finds; empty on any error. Any
// table the database holds may be named: the table and its columns are
// checked against the database's own description and the key value is bound.
std::string DatabaseLookup(const std::string& alias, const std::string& table, const std::string& field,
                           const std::string& key, const std::string& keyValue, bool companyCondition) {
  // A key without a value ends the lookup before the database is opened, so an empty entry gives
  // an empty result and no message.
  if (!key.empty() && Trim(keyValue).empty()) return {};
  try {
    // An alias that is not registered would otherwise be taken for a folder.
    if (!alias.empty() && !IsDatabaseAlias(alias)) ThrowDbError(DbErrorKind::NoConnection, alias);
    std::shared_ptr<Database> db = FindDatabase(alias);
    if (!db->TableExists(table)) return {};
    // Table and column names cannot be bound as parameters, so the statement is built from the
    // names in this description, not from the text of the formula.
    const TableInfo& info = db->Describe(table);
    const int fieldIndex = info.FieldIndex(field);
    const int keyIndex = key.empty() ? -1 : info.FieldIndex(key);
    // An unknown key column ends the lookup too; going on without it would give the field of an
    // arbitrary first row.
    if (fieldIndex < 0 || (!key.empty() && keyIndex < 0)) return {};
    Query query(alias);
    query.SetSQL("Select * from `" + info.Name + "`");
    if (keyIndex >= 0) {
      query.AddSQL("where (`" + info.Fields[static_cast<std::size_t>(keyIndex)].Name + "` = :iKey)");
      query.ParamByName("iKey").SetAsString(keyValue);
    } else if (companyCondition && info.FieldIndex("Name") >= 0) {
      query.AddSQL("where (`Name` is not null) or (`Name` <> '')");
    }
    query.Open();
    if (query.IsEmpty()) return {};
    Field* column = query.FindField(info.Fields[static_cast<std::size_t>(fieldIndex)].Name);
    return column ? column->AsString() : std::string();
  } catch (const std::exception&) {
    // Only a lookup that names an alias reports its failure; one on the default database just
    // gives empty text.
    if (!alias.empty()) ShowMessageBox("無法開啟 "_b5 + alias + " !", mtWarning, mbOK);
    return {};
  }
}

// //D<Table.Field>, //D<[Alias].Table.Field(k.Key)>.
bool DatabaseCommand(FormulaLine& line, std::size_t s) {
  // Takes the lookup apart from the outside in: alias, then key, then table and field.
  // "//D<[Main].Goods.Title(12.Code)>" gives alias Main, key column Code with the value of entry
  // 12, table Goods and field Title. False means the form did not fit and the text is unchanged.
  std::string& text = line.Text;
  std::size_t open = s + 3;
  if (open < text.size() && text[open] == ' ') ++open;
  if (open >= text.size() || text[open] != '<') return false;
  const std::size_t end = Big5Find(text, ">", open);
  if (end == std::string::npos) return false;
  std::string lookup = text.substr(open + 1, end - open - 1);
  std::string alias;
  if (!lookup.empty() && lookup[0] == '[') {
    const std::size_t close = lookup.find(']');
    if (close == std::string::npos) return false;
    alias = lookup.substr(1, close - 1);
    lookup = lookup.substr(close + 1);
    if (!lookup.empty() && lookup[0] == '.') lookup.erase(0, 1);
  }
  std::string key;
  std::string keyValue;
  bool keyGiven = false;
  const std::size_t paren = lookup.find('(');
  if (paren != std::string::npos) {
    const std::size_t closeParen = lookup.find(')', paren);
    const std::string inner = lookup.substr(
        paren + 1, closeParen == std::string::npos ? std::string::npos : closeParen - paren - 1);
    const std::size_t dot = inner.find('.');
    if (dot != std::string::npos) {
      // The part before the dot is an entry number, not the key value itself; the value is read
      // from that entry.
      keyValue = ReadWorkEntryField(TextToIntDef(Trim(inner.substr(0, dot)), 0));
      key = Trim(inner.substr(dot + 1));
      keyGiven = true;
    }
    lookup = lookup.substr(0, paren);
  }
  // The last dot separates the field, so a table name may hold dots itself.
  const std::size_t dot = lookup.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string table = Trim(lookup.substr(0, dot));
  const std::string field = Trim(lookup.substr(dot + 1));
  bool company = false;
  // Only a lookup without a key of its own gets these defaults: the table named in
  // Global.TWCOFileName is searched by Code with the value of a role entry.
  if (!keyGiven) {
    if (!Global.TWCOFileName.empty() && Big5SameText(table, Global.TWCOFileName)) {
      key = "Code";
      keyValue = ReadWorkEntryField(Global.Roles.EY[93]);
    } else if (Big5SameText(table, "COMPANY")) {
      company = true;
    }
  }
  const std::string value = DatabaseLookup(alias, table, field, key, keyValue, company);
  // An empty value simply removes the command. A value found is placed where the command stood and
  // is scanned in turn.
  text = text.substr(0, s) + value + text.substr(end + 1);
  return true;
}

// The text of entry n as a block statement quotes it: marked lines
// stripped, a mask line dropped, blank lines dropped, joined and trimmed.
std::string QuotedEntryText(int entryNo) {
  if (entryNo <= 0) return {};
  std::vector<std::string> lines = TextToLines(StripMarkedLines(WorkEntryData(entryNo)));
  if (!lines.empty() && lines[0].find('^') != std::string::npos) lines.erase(lines.begin());
  std::string joined;
  for (const std::string& entryLine : lines)
    if (!IsBlankText(entryLine)) joined += entryLine;
  return Trim(joined);
}

// Replaces each <n> with the quoted text of entry n: <16000> || "-" becomes "AB" || "-" when entry
// 16000 holds AB. Something that is no number becomes an empty quoted text.
std::string SubstituteEntryTexts(std::string value) {
  for (;;) {
    const std::size_t open = Big5Find(value, "<");
    const std::size_t close = Big5Find(value, ">");
    if (open == std::string::npos || close == std::string::npos || close < open) break;
    // The search starts at the front again after each replacement, so an entry text that holds <n>
    // is expanded too. An entry that quotes itself would grow without end; this length stops it.
    if (value.size() > kLineLimit) break;
    const int entryNo = TextToIntDef(Trim(value.substr(open + 1, close - open - 1)), 0);
    value = value.substr(0, open) + "\"" + QuotedEntryText(entryNo) + "\"" + value.substr(close + 1);
  }
  return value;
}

// In a block statement "||" between quoted operands joins them, as the
// statements are written (<21001> := <16000> || "-" || <16004>); the text
// helper reads "||" as a line break, which stays so inside a quoted text.
std::string JoinOperators(const std::string& expression) {
  std::string result;
  bool quoted = false;
  // Steps by whole Big5 characters, because the second byte of a Big5 character can have the value
  // of "|" and must not be read as an operator.
  for (std::size_t i = 0; i < expression.size(); i += Big5CharSize(expression, i)) {
    if (expression[i] == '"') quoted = !quoted;
    if (!quoted && expression.compare(i, 2, "||") == 0) {
      result += '+';
      // Skips the second bar; the step of the loop then passes the first. "A" || "-" becomes "A" +
      // "-".
      ++i;
      continue;
    }
    result.append(expression, i, Big5CharSize(expression, i));
  }
  return result;
}

// Runs one statement of a block: picks the branch of an if, evaluates the right side and writes it
// to the entry on the left. ":=" assigns text, "=" assigns the result of arithmetic. Exceptions of
// the evaluation and of the write go to ExecuteEntryBlock, which continues with the next
// statement.
void RunStatement(std::string statement) {
  std::string condition;
  std::string thenPart;
  std::string elsePart;
  if (SplitIfThenElse(statement, condition, thenPart, elsePart)) {
    Table entry("Entry", Global.WorkDataPath);
    bool result = false;
    try {
      entry.Open();
      // A condition that cannot be evaluated selects neither branch, so the statement does
      // nothing. The chosen branch is then treated as a plain assignment; an if inside it is not
      // split again.
      statement =
          EvalConditionText(condition, "F1", &entry, result, nullptr) ? (result ? thenPart : elsePart) : "";
    } catch (const std::exception&) {
      statement.clear();
    }
    statement = Trim(statement);
    if (statement.empty()) return;
  }
  std::string target;
  std::string result;
  // ":=" has to be looked for first, since it contains the "=" of the arithmetic form.
  const std::size_t assign = Big5Find(statement, ":=");
  if (assign != std::string::npos) {
    target = Trim(statement.substr(0, assign));
    const std::string value = Trim(statement.substr(assign + 2));
    // A value that begins with a command goes through the line scanner in a list of its own. Only
    // the first resulting line is kept, so what a separator moves to further lines is lost.
    if (value.rfind("//", 0) == 0) {
      std::vector<std::string> lines{value};
      RunEntryFormularLine(0, 0, lines);
      result = lines.empty() ? std::string() : lines[0];
    } else {
      result = EvalTextConcat(JoinOperators(SubstituteEntryTexts(value)));
    }
  } else {
    const std::size_t equal = Big5Find(statement, "=");
    if (equal == std::string::npos) return;
    target = Trim(statement.substr(0, equal));
    std::string value = Trim(statement.substr(equal + 1));
    // A bare expression is wrapped as a //M command: <21001> = <16000> * 2 is evaluated as
    // "//M(<16000> * 2)".
    if (value.rfind("//M", 0) != 0) value = "//M(" + value + ")";
    result = EvaluateMathFormula(value);
  }
  // The target must be a single number in angle brackets, three characters at least. It is checked
  // after the right side was evaluated, so whatever that evaluation did has already happened.
  if (target.size() < 3 || target.front() != '<' || target.back() != '>') return;
  const int entryNo = TextToIntDef(Trim(target.substr(1, target.size() - 2)), 0);
  if (entryNo > 0) WriteWorkEntryField(entryNo, result);
}

// The run of one formula for its entry.
void RunOneEntryFormula(DataSet& entry, int entryNo, std::string formula, const std::string& mode,
                        const std::string& option, bool runHooks, std::string& mirroredName) {
  // Order matters here: suspended entries and formulas the option or mode rules out leave before
  // anything runs, then the leading block step, then the line scan, and the entry is written last.
  if (!Global.SuspendEntry.empty() && IsSuspendedEntry(entryNo)) return;
  const std::string upper = Big5UpperCase(formula);
  // Clearing the formula is how a filter skips the entry: its stored text stays as it is. The
  // option is looked at first, so the XM filter applies only when neither option is given.
  if (option == "CopyToEntry") {
    if (upper.find("//T") == std::string::npos) formula.clear();
  } else if (option == "FileNameOnly") {
    if (upper.find(LocalizeWording("//G<檔案位置>"_b5)) == std::string::npos &&
        upper.find(LocalizeWording("//G<檔案名稱>"_b5)) == std::string::npos)
      formula.clear();
  } else if (mode == "XM") {
    if (upper.find("//TX") == std::string::npos && upper.find("//TD") == std::string::npos) formula.clear();
  }
  if (formula.empty()) return;
  // Runs the first block of the formula and cuts it out. A formula that was nothing else is empty
  // afterwards, and the entry is left unwritten.
  RunEntryFormularBlock(formula);
  if (formula.empty()) return;
  const std::size_t closeBrace = formula.find('}');
  // True when what remains is again one whole block command. The scan below runs it, but its empty
  // line must not overwrite the entry, which the block may just have written.
  const bool onlyBlock = formula.rfind("//?{", 0) == 0 && closeBrace == formula.size() - 1;
  std::vector<std::string> lines = TextToLines(formula);
  if (lines.empty()) lines.emplace_back();
  RunEntryFormularLine(0, 0, lines);
  if (onlyBlock) return;
  while (!lines.empty() && IsBlankText(lines.back())) lines.pop_back();
  // Trailing blank lines are gone by now; a result of blank lines only is stored as empty text and
  // so clears the entry.
  WriteEntryField(entry, entryNo, lines.empty() ? std::string() : LinesToText(lines));
  if (runHooks) MirrorEntryToRegistry(entry, entryNo, lines, mirroredName);
}

// Puts the work data path back when the run ends, by return or by exception. It takes the path
// when constructed, so it has to stand before the first change of Global.WorkDataPath.
struct RestoreWorkData {
  std::string Saved = Global.WorkDataPath;
  ~RestoreWorkData() { Global.WorkDataPath = Saved; }
};

}  // namespace

// The suspended-entry list holds entry numbers between separators; a number
// counts only as a whole, so 1600 does not suspend 16004.
bool formula::IsSuspendedEntry(int entryNo) {
  const std::string& list = Global.SuspendEntry;
  const std::string number = std::to_string(entryNo);
  // A hit inside a longer number does not end the search: in "116004,16004" the hit at 1 has a
  // digit before it, and the one at 7 counts.
  for (std::size_t at = list.find(number); at != std::string::npos; at = list.find(number, at + 1)) {
    const bool digitBefore = at > 0 && std::isdigit(static_cast<unsigned char>(list[at - 1]));
    const std::size_t after = at + number.size();
    const bool digitAfter = after < list.size() && std::isdigit(static_cast<unsigned char>(list[after]));
    if (!digitBefore && !digitAfter) return true;
  }
  return false;
}

// Handles the first block command only and cuts it from the text before running it. For
// "//?{Sum}//C<5>" the brace closes at 7, so the name is the 7 - 0 - 4 = 3 characters "Sum" and
// "//C<5>" remains. True means a command was removed, even when no block of that name exists.
bool RunEntryFormularBlock(std::string& text) {
  const std::size_t open = Big5Find(text, "//?{");
  if (open == std::string::npos) return false;
  const std::size_t close = Big5Find(text, "}", open);
  if (close == std::string::npos) return false;
  const std::string name = text.substr(open + 4, close - open - 4);
  text.erase(open, close - open + 1);
  ExecuteEntryBlock(name);
  return true;
}

// Reads the whole memo of the block first; the table is closed again before the statements run.
// Each nonblank line is one statement, and they run in order, so a later one can use what an
// earlier one wrote. An unknown block or an unreadable table runs nothing.
void ExecuteEntryBlock(const std::string& blockName) {
  std::string memo;
  try {
    Table blocks("CB25", Global.WorkMainPath);
    blocks.SetOpenMode(OpenMode::ReadOnly);
    blocks.Open();
    if (!blocks.Locate("BlockName", {blockName})) return;
    memo = blocks.FieldByName("Memo").AsString();
  } catch (const std::exception&) {
    return;
  }
  for (const std::string& statement : TextToLines(memo)) {
    const std::string trimmed = Trim(statement);
    if (trimmed.empty()) continue;
    try {
      RunStatement(trimmed);
    } catch (const std::exception&) {
      // A failed write of one target leaves that entry; the next statement runs.
    }
  }
}

// Scans one line from left to right and replaces each command in place. A separator finishes the
// current line and carries the rest on as a new line of the list, so one line can become several.
// The result is left in lines; the commands share their state through FormulaLine.
void RunEntryFormularLine(int lineIndex, int indent, std::vector<std::string>& lines,
                          FormulaEditorState* editor) {
  FormulaLine line(lines);
  line.Index = lineIndex;
  line.LinesAtStart = static_cast<int>(lines.size());
  line.Editor = editor;
  Global.FormulaLineIdle = false;
  if (lineIndex < 0) lineIndex = 0;
  // An index behind the end of the list starts with empty text, and the result is then appended.
  line.Text = lineIndex < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(lineIndex)] : "";

  char second = 0;
  bool secondDefined = false;
  // Starts as true so that a line without a "(^|" definition keeps the default "|". The second
  // separator has no default and exists only when defined.
  bool breakDefined = true;
  std::size_t cut = std::string::npos;
  TakeSeparator(line.Text, "(^|", line.Break, breakDefined, cut);
  TakeSeparator(line.Text, "(^!", second, secondDefined, cut);
  // Cut only after both definitions were read, since the first cut would otherwise take the other
  // one with it.
  if (cut != std::string::npos) line.Text.erase(cut);
  if (!breakDefined) line.Break = 0;

  bool writeBack = true;
  std::size_t pos = 0;
  try {
    // The first "//T2" command is taken out up to its ">" before the scan, so the //T case below
    // does not see it. Without a ">" the rest of the line goes too.
    if (const std::size_t at = Big5Find(line.Text, "//T2"); at != std::string::npos) {
      const std::size_t end = Big5Find(line.Text, ">", at);
      line.Text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    while (pos < line.Text.size() && pos < kLineLimit) {
      std::string& text = line.Text;
      const char c = text[pos];
      // A position can fall on the second byte of a Big5 character after a command changed the
      // text. That byte may equal a separator, so it is passed over.
      if (!IsBig5CharBoundary(text, pos)) {
        ++pos;
        continue;
      }
      const bool isBreak = line.Break != 0 && c == line.Break;
      const bool isSecond = secondDefined && c == second;
      if (isBreak || isSecond) {
        const std::string before = text.substr(0, pos);
        // "A|B|C" with indent 2 gives "A", then "  B|C" as the next line, which is split in turn
        // into "  B" and "  C".
        const std::string rest = std::string(static_cast<std::size_t>(indent), ' ') + text.substr(pos + 1);
        // The second separator makes no line of its own when only blanks stand before it; the
        // current line goes on with the rest. The normal separator does give a blank line there.
        if (isSecond && IsBlankText(before)) {
          text = rest;
        } else {
          if (line.Index < static_cast<int>(lines.size()))
            lines[static_cast<std::size_t>(line.Index)] = before;
          else
            lines.push_back(before);
          ++line.Index;
          if (line.Index <= static_cast<int>(lines.size()))
            lines.insert(lines.begin() + line.Index, rest);
          else
            lines.push_back(rest);
          text = rest;
        }
        pos = 0;
        continue;
      }
      if (c != '/' || pos + 2 >= text.size() || text[pos + 1] != '/') {
        pos += Big5CharSize(text, pos);
        continue;
      }
      const std::string before = text;
      // When set, the position stays where it is and the replaced text is scanned from there;
      // otherwise the scan moves on by one byte.
      bool rescan = false;
      bool copied = false;
      switch (text[pos + 2]) {
        case '?': rescan = ConditionCommand(line, pos); break;
        case 'C':
        case 'c':
          rescan = CopyCommand(line, pos);
          copied = rescan;
          break;
        case 'D':
        // Compared with the text before the command, because a value that reproduces the same
        // command would be looked up again and again at this position.
        case 'd': rescan = DatabaseCommand(line, pos) && line.Text != before; break;
        case 'E':
        case 'e':
          EntryWindowCommand(line, pos);
          // The window edits the list itself, so writing line.Text back would overwrite what the
          // user entered. Setting the position to the limit ends the scan.
          writeBack = false;
          pos = kLineLimit;
          continue;
        case 'F':
        case 'f': FormatCommand(line, pos); break;
        case 'G':
        case 'g': SystemValueCommand(line, pos); break;
        case 'H':
        case 'h': {
          std::size_t open = pos + 3;
          if (open < text.size() && text[open] == ' ') ++open;
          if (open < text.size() && (text[open] == '<' || text[open] == '{'))
            InsertBlockText(line, pos, open);
          break;
        }
        case 'K':
        case 'k':
          ClearCommand(line, pos, indent);
          // The text before the command is gone, so the old position no longer fits.
          pos = 0;
          continue;
        case 'M':
        case 'm':
        case 'P':
        case 'p': MathCommand(line, pos); break;
        case 'S':
        case 's': SayTotalCommand(line, pos); break;
        case 'T':
        case 't':
          rescan = TotalCommand(line, pos);
          copied = rescan;
          break;
        default: break;
      }
      // After a copy of two or more lines with a separator still to come, the scan moves to the
      // last copied line. Otherwise the split would happen at the first one and push the rest in
      // between the copied lines.
      if (copied && line.Text.find(line.Break) != std::string::npos && line.WorkList.size() >= 2 &&
          line.Break != 0) {
        const std::size_t last =
            std::min(lines.size(), static_cast<std::size_t>(line.Index) + line.WorkList.size()) - 1;
        const std::size_t start = lines[last].size();
        lines[last] += line.Text;
        line.Index = static_cast<int>(last);
        line.Text = lines[last];
        pos = start;
        continue;
      }
      if (!rescan) pos += 1;
    }
  } catch (const std::exception&) {
    // The text evaluated so far stays.
  }
  // Also reached after an exception, with the text as far as it was evaluated. After //K the list
  // can be empty, so the text is then appended.
  if (writeBack) {
    if (line.Index < static_cast<int>(lines.size()))
      lines[static_cast<std::size_t>(line.Index)] = line.Text;
    else
      lines.push_back(line.Text);
  }
  Global.FormulaLineIdle = true;
}

// Collects the formulas of the mode from the dictionary, then runs them in dictionary order
// against the entry table. Without a handed table it opens the one of the data folder itself; if
// that does not exist, nothing runs.
void RunEntryFormulars(DataSet* entryTable, const std::string& mode, const std::string& option, bool runHooks,
                       const std::string& dataFolder) {
  RestoreWorkData restore;
  std::unique_ptr<Table> own;
  DataSet* entry = entryTable;
  try {
    if (!entry) {
      const std::string folder = dataFolder.empty() ? Global.WorkDataPath : dataFolder;
      own = std::make_unique<Table>("Entry", folder);
      if (!own->Exists()) return;
      own->Open();
      // The commands read and write entries through this global path, so it must point to the
      // folder of the table being filled.
      Global.WorkDataPath = folder;
      entry = own.get();
    } else if (!dataFolder.empty()) {
      Global.WorkDataPath = dataFolder;
    }
    // XM uses the formulas of mode M; the unchanged mode is still passed on, so that
    // RunOneEntryFormula can narrow them down.
    const std::string filterMode = mode == "XM" ? "M" : mode;
    struct Row {
      int EntryNo;
      std::string Formula;
    };
    // The rows are copied out first and the dictionary is closed at the end of the scope, before
    // any formula runs.
    std::vector<Row> rows;
    std::vector<Row> newFile;
    {
      Table dictionary("CB21", Global.WorkMainPath);
      if (!dictionary.Exists()) return;
      dictionary.SetOpenMode(OpenMode::ReadOnly);
      dictionary.Open();
      for (dictionary.First(); !dictionary.Eof(); dictionary.Next()) {
        const int entryNo = static_cast<int>(dictionary.FieldByName("EntryNo").AsInteger());
        const bool chosen = mode == "CopyDo"
                                ? dictionary.FieldByName("CopyDo").AsBoolean()
                                : dictionary.FieldByName("FormularMode").AsString() == filterMode;
        if (chosen) rows.push_back({entryNo, dictionary.FieldByName("Formular").AsString()});
        if (filterMode == "I") {
          const std::string note = dictionary.FieldByName("Note").AsString();
          const std::size_t open = note.find("<<NewFile:");
          const std::size_t close = open == std::string::npos ? open : note.find(">>", open + 10);
          if (close != std::string::npos)
            newFile.push_back({entryNo, note.substr(open + 10, close - open - 10)});
        }
      }
    }
    // Shared by the calls of this run, so what mirroring one entry sets is there for the next.
    std::string mirroredName;
    const int currency = Global.Roles.EY[0];
    const int rate = Global.Roles.EY[1];
    bool sawCurrency = false;
    const Row* rateRow = nullptr;
    for (const Row& row : rows) {
      if (row.EntryNo == currency && currency > 0) sawCurrency = true;
      if (row.EntryNo == rate && rate > 0) rateRow = &row;
      if (filterMode == "I" && row.Formula.find("//") == std::string::npos &&
          !ReadEntryField(*entry, row.EntryNo).empty())
        continue;
      RunOneEntryFormula(*entry, row.EntryNo, row.Formula, mode, option, runHooks, mirroredName);
    }
    // The rate may stand before the currency in the dictionary and would then have been worked out
    // from the old currency, so it runs once more after all rows. The pointer stays valid because
    // rows no longer grows.
    if (sawCurrency && rateRow)
      RunOneEntryFormula(*entry, rateRow->EntryNo, rateRow->Formula, mode, option, runHooks, mirroredName);
    // These come last and skip the check for filled entries, so their results replace what the
    // normal formulas wrote.
    for (const Row& row : newFile)
      RunOneEntryFormula(*entry, row.EntryNo, row.Formula, mode, option, runHooks, mirroredName);
  } catch (const DbError&) {
    // A header or dictionary that cannot be read runs nothing further.
  }
}

}  // namespace vyr
