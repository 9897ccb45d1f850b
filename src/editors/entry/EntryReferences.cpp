// Entry and body-field references of the header formulas, the reference
// chain, the collection of body column values, named blocks and the
// placement of copied lines into the formula's lines.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/LineFiles.h"
#include "common/printing/PrintPatterns.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "editors/entry/FormulaLine.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::formula {

using namespace literals;

namespace {

int ReferenceNumber(const std::string& text) { return TextToIntDef(Trim(text), 0); }

// A line cut or padded with blanks to exactly width bytes.
std::string FitWidth(const std::string& text, int width) {
  // The head is one byte short where a two-byte character would be split: three such characters at
  // width 5 give 4 bytes and one blank. width must not be negative.
  const std::string head(Big5SafeHead(text, static_cast<std::size_t>(width)));
  return head + std::string(static_cast<std::size_t>(width) - head.size(), ' ');
}

// Writes value from column col: a blank column is overwritten, a non-blank
// one gets a blank inserted first, so that existing text moves right.
void OverlayAt(std::string& line, std::size_t col, const std::string& value) {
  if (line.size() < col) line.append(col - line.size(), ' ');
  // Works byte by byte and moves old text only where it is in the way: "AB" at column 1 turns "x
  // y" into "xABy" but "xyz" into "xAByz".
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::size_t at = col + i;
    if (at >= line.size())
      line.push_back(value[i]);
    else if (line[at] == ' ')
      line[at] = value[i];
    else
      line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), value[i]);
  }
}

// end is inclusive and may lie past the text, as the parsers set it to text.size() when they fail.
// The length stays the same, so text after the command keeps its column.
void BlankColumns(std::string& text, std::size_t s, std::size_t end) {
  for (std::size_t i = s; i <= end && i < text.size(); ++i) text[i] = ' ';
}

bool IsBlankOrEmpty(const std::string& text) { return Trim(text).empty(); }

bool RegularFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(ToFsPath(path), error);
}

// A file of that name in folder, the exact name first, then in any case.
std::string FileInFolder(const std::string& folder, const std::string& file) {
  if (RegularFileExists(folder + file)) return folder + file;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    const std::string found = FromFsPath(item.path().filename());
    if (Big5SameText(found, file) && item.is_regular_file(error)) return folder + found;
  }
  return {};
}

// The file a block name stands for: a full path names its own file; else
// the file of that name in the user's block folder, then in the program's
// (the program folder is read only, so the user adds blocks in their own).
// Only the file name of any other path is looked for there, so a name
// never reaches beyond these folders; a Windows path of an older master
// form finds its block that way too.
std::string BlockFilePath(const std::string& name) {
  // Big5ReplaceAll rather than a byte loop, because the backslash byte 0x5C can also be the second
  // half of a Big5 character. "C:\Blocks\TAX.TXT" ends up as "TAX.TXT" below.
  const std::string path = Big5ReplaceAll(name, "\\", "/");
  if (!path.empty() && path[0] == '/' && RegularFileExists(path)) return path;
  std::string file = path;
  for (std::size_t slash = Big5Find(file, "/"); slash != std::string::npos; slash = Big5Find(file, "/"))
    file.erase(0, slash + 1);
  // A name ending in a slash leaves nothing, and "." or ".." would name a folder, so none of them
  // is looked for.
  if (file.empty() || file == "." || file == "..") return {};
  for (const std::string& folder : {UserDataFolder() + "BlockDir/", Global.ProgramPath + "BlockDir/"}) {
    const std::string found = FileInFolder(folder, file);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace

// The bytes at s and end are both cut: "AB<12>CD" with 2 and 5 gives "ABCD". An end past the text
// drops the rest; s must not exceed the text's length, or substr throws.
std::string RemoveCommand(const std::string& text, std::size_t s, std::size_t end) {
  return text.substr(0, s) + (end + 1 < text.size() ? text.substr(end + 1) : std::string());
}

std::string WorkEntryData(int entryNo) {
  if (entryNo <= 0) return {};
  Table entry("Entry", Global.WorkDataPath);
  entry.SetOpenMode(OpenMode::ReadOnly);
  entry.Open();
  if (!entry.Locate("EntryNo", {entryNo})) return {};
  return GetDataFieldText(entry);
}

std::vector<std::string> WorkEntryLines(int entryNo) { return TextToLines(WorkEntryData(entryNo)); }

bool WriteWorkEntryLines(int entryNo, const std::vector<std::string>& lines) {
  return WriteWorkEntryField(entryNo, lines.empty() ? std::string() : LinesToText(lines));
}

int ParseEntryReference(const std::string& text, std::size_t start, std::size_t& end, double& width,
                        ReferenceOptions& options) {
  options = ReferenceOptions{};
  width = 0;
  end = Big5Find(text, ">", start);
  if (end == std::string::npos) {
    end = text.size();
    return -1;
  }
  std::string inner = text.substr(start + 1, end - start - 1);
  const std::size_t formatOpen = Big5Find(inner, "[[");
  if (formatOpen != std::string::npos) {
    const std::size_t formatClose = Big5Find(inner, "]]", formatOpen);
    std::string format = inner.substr(
        formatOpen + 2, formatClose == std::string::npos ? std::string::npos : formatClose - formatOpen - 2);
    // The format is cut off before the split at dots, as it may hold dots of its own; whatever
    // follows "]]" goes with it.
    inner.erase(formatOpen);
    // A conditional format holds two patterns: "?S::A::B" gives Condition "?S", F1 "A" and F2 "B".
    // Without a second "::" F2 stays empty.
    if (format.size() >= 2 && format[0] == '?' && Big5Find(format, "::") != std::string::npos) {
      options.Condition = format.substr(0, 2);
      const std::size_t first = Big5Find(format, "::");
      const std::size_t second = Big5Find(format, "::", first + 2);
      options.F1 =
          format.substr(first + 2, second == std::string::npos ? std::string::npos : second - first - 2);
      if (second != std::string::npos) options.F2 = format.substr(second + 2);
    } else {
      options.F1 = format;
    }
  }
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const std::size_t dot = inner.find('.', from);
    parts.push_back(inner.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  std::int64_t number = 0;
  if (!TryTextToInt(Trim(parts[0]), number)) {
    end = text.size();
    return -2;
  }
  if (parts.size() == 2) {
    const std::string part = Trim(parts[1]);
    if (!part.empty() && (part[0] == 'W' || part[0] == 'w')) {
      options.Wrap = ReferenceNumber(part.substr(1));
    } else {
      double value = 0;
      if (TryTextToFloat(part, value)) width = value;
    }
  } else if (parts.size() > 2) {
    auto at = [&parts](std::size_t i) { return i < parts.size() ? ReferenceNumber(parts[i]) : 0; };
    const std::string linePart = Trim(parts[1]);
    if (!linePart.empty() && (linePart[0] == 'W' || linePart[0] == 'w')) {
      options.Wrap = ReferenceNumber(linePart.substr(1));
      options.Line = 0;
    } else {
      options.Line = at(1);
    }
    options.Pos = at(2);
    options.Len = at(3);
    options.Cols = at(4);
    options.Space = at(5);
    // Fewer than four parts leave Sliced false, and ApplyReferenceOptions then changes nothing,
    // formats included.
    options.Sliced = parts.size() >= 4;
  }
  return static_cast<int>(number);
}

std::string ReferenceLoopText(int entryNo, int stoppedAt) {
  return "項次號碼 "_b5 + std::to_string(entryNo) + " 的參考項次形成循環，停在項次 "_b5 +
         std::to_string(stoppedAt) + "。"_b5;
}

// Follows RefEntryNo from entry to entry and returns the last one reached. With 100 pointing to
// 200 and 200 back to 100, it returns 200 and sets looped; an entry pointing to itself is a loop
// too. A database error ends the walk at the entry reached so far, with looped left false.
int ResolveRefEntryNo(int entryNo, bool* looped) {
  std::set<int> seen{entryNo};
  if (looped) *looped = false;
  try {
    Query query(Global.WorkMainPath);
    query.SetSQL("Select `EntryNo`, `RefEntryNo` From `CB23` Where `EntryNo` = :iEntryNo");
    for (;;) {
      query.Close();
      query.ParamByName("iEntryNo").SetAsInteger(entryNo);
      query.Open();
      int next = 0;
      for (query.First(); !query.Eof(); query.Next()) {
        next = static_cast<int>(query.FieldByName("RefEntryNo").AsInteger());
        if (next != 0) break;
      }
      // A chain that comes back to an entry it passed ends there.
      if (next == 0) return entryNo;
      if (!seen.insert(next).second) {
        if (looped) *looped = true;
        return entryNo;
      }
      entryNo = next;
    }
  } catch (const std::exception&) {
    return entryNo;
  }
}

bool ReadEntryToWorkList(FormulaLine& line, int entryNo) {
  line.WorkList.clear();
  try {
    line.WorkList = WorkEntryLines(entryNo);
  } catch (const std::exception&) {
    if (Global.VYRDebugMode)
      ShowMessageBox("開啟 "_b5 + Global.WorkDataPath + " 的 Entry.DB 時發生錯誤(ETools) !"_b5, mtWarning,
                     mbOK);
    return false;
  }
  return !line.WorkList.empty();
}

void ApplyReferenceOptions(FormulaLine& line, bool& produced) {
  produced = false;
  const ReferenceOptions& ref = line.Ref;
  if (!ref.Sliced) return;
  std::vector<std::string>& list = line.WorkList;
  // Noted before a line is chosen, so that a Line beyond the end, which also empties the list,
  // doesn't bring in the substitute text at the end.
  const bool wasEmpty = list.empty();
  if (ref.Line > 0) {
    std::vector<std::string> kept;
    if (ref.Line <= static_cast<int>(list.size()))
      kept.push_back(list[static_cast<std::size_t>(ref.Line - 1)]);
    list = kept;
  }
  const int pos = ref.Pos <= 0 ? 1 : ref.Pos;
  const int len = ref.Len <= 0 ? 2000 : ref.Len;
  for (std::string& item : list) {
    std::string tail =
        static_cast<std::size_t>(pos - 1) < item.size() ? item.substr(static_cast<std::size_t>(pos - 1)) : "";
    // A start inside a two-byte character leaves its second byte in front; a blank takes its
    // place, so the following columns don't move and no half character is left.
    if (!IsBig5CharBoundary(item, static_cast<std::size_t>(pos - 1)) && !tail.empty()) tail[0] = ' ';
    item = std::string(Big5SafeHead(tail, static_cast<std::size_t>(len)));
  }
  if (!ref.F1.empty()) {
    for (std::string& item : list) {
      std::string pattern = ref.F1;
      // "?S" takes F1 for a blank item and F2 for any other; "?Z" takes F1 for a number of zero
      // and F2 for any other number.
      if (ref.Condition == "?S" && !Trim(item).empty()) pattern = ref.F2;
      if (ref.Condition == "?Z") {
        std::string prefix;
        std::string suffix;
        double number = 0;
        SplitNumberText(item, prefix, number, suffix);
        if (number != 0) pattern = ref.F2;
      }
      std::string result;
      FormatFieldByPattern(item, pattern, result);
      item = result;
    }
  }
  // Items are joined row by row: a, b, c, d with Cols 3 and Space 2 become "a  b  c" and "d".
  if (ref.Cols > 0) {
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i % static_cast<std::size_t>(ref.Cols) == 0)
        joined.push_back(list[i]);
      else
        joined.back() += std::string(static_cast<std::size_t>(std::max(ref.Space, 0)), ' ') + list[i];
    }
    list = joined;
  }
  // An entry that had no lines at all still gives the F1 text when a condition and both patterns
  // are set; produced tells the caller that this text isn't blank.
  if (wasEmpty && list.empty() && !ref.Condition.empty() && !ref.F1.empty() && !ref.F2.empty()) {
    std::string result;
    FormatFieldByPattern("", ref.F1, result);
    list.push_back(result);
    produced = !Trim(result).empty();
  }
}

// Reads "[field,items,rows]": "[12,2-4,1]" gives field 12, items 2 to 4 and row 1. A bound of 0 is
// open. The result is -1 without "]" and -2 for an unreadable field number, both with end at
// text.size().
int ParseBodyFieldReference(const std::string& text, std::size_t start, std::size_t& end, int& itemFrom,
                            int& itemTo, int& rowFrom, int& rowTo) {
  itemFrom = itemTo = rowFrom = rowTo = 0;
  end = Big5Find(text, "]", start);
  if (end == std::string::npos) {
    end = text.size();
    return -1;
  }
  const std::string inner = text.substr(start + 1, end - start - 1);
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const std::size_t comma = inner.find(',', from);
    parts.push_back(inner.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  std::string field = parts[0];
  if (const std::size_t dot = field.find('.'); dot != std::string::npos) field.erase(dot);
  std::int64_t number = 0;
  if (!TryTextToInt(Trim(field), number)) {
    end = text.size();
    return -2;
  }
  // One number sets both bounds, and "5-" leaves the upper one at 0. A leading B stores -9 as the
  // mark for the block mode of CollectBodyFieldLines: "B-2" means block 2, "B" alone every block.
  auto range = [](std::string part, int& from, int& to) {
    part.erase(std::remove(part.begin(), part.end(), ' '), part.end());
    if (part.empty()) return;
    if (part[0] == 'B' || part[0] == 'b') {
      from = -9;
      const std::size_t dash = part.find('-');
      to = dash == std::string::npos ? 0 : ReferenceNumber(part.substr(dash + 1));
      return;
    }
    const std::size_t dash = part.find('-');
    if (dash == std::string::npos) {
      from = to = ReferenceNumber(part);
      return;
    }
    from = ReferenceNumber(part.substr(0, dash));
    to = ReferenceNumber(part.substr(dash + 1));
  };
  if (parts.size() > 1) range(parts[1], itemFrom, itemTo);
  if (parts.size() > 2) range(parts[2], rowFrom, rowTo);
  return static_cast<int>(number);
}

bool FindBodyFieldReference(const std::string& text, std::size_t s, BodyFieldRef& ref) {
  ref.Bracket = Big5Find(text, "[", s);
  if (ref.Bracket == std::string::npos) return false;
  ref.FieldNo =
      ParseBodyFieldReference(text, ref.Bracket, ref.End, ref.ItemFrom, ref.ItemTo, ref.RowFrom, ref.RowTo);
  return ref.FieldNo >= 1;
}

std::string RowMarkColumn(char bodyType) {
  std::string column;
  switch (bodyType) {
    case 'P': column = Global.Roles.BodyField("PK00"); break;
    case 'S': column = Global.Roles.BodyField("ST20"); break;
    default: column = Global.Roles.BodyField("IV00"); break;
  }
  return column.empty() ? "F1" : column;
}

// Values come in one of three ways: from every row, from rows of numbered items, or from rows of
// blocks marked "B" (itemFrom -9). False means no table, no such field or no value kept.
bool CollectBodyFieldLines(std::vector<std::string>& list, char bodyType, int fieldNo, int itemFrom,
                           int itemTo, int rowFrom, int rowTo, bool keepBlank,
                           const std::string& itemColumn) {
  list.clear();
  const std::string tableName = BodyTypeTableName(std::string(1, bodyType));
  if (tableName.empty()) return false;
  Table body(tableName, Global.WorkDataPath);
  try {
    body.SetOpenMode(OpenMode::ReadOnly);
    body.Open();
  } catch (const std::exception&) {
    if (Global.VYRDebugMode)
      ShowMessageBox("開啟 "_b5 + Global.WorkDataPath + " 的 "_b5 + tableName + " 時發生錯誤(ETools) !"_b5,
                     mtWarning, mbOK);
    return false;
  }
  const std::string markColumn = RowMarkColumn(bodyType);
  Field* mark = body.FindField(markColumn);
  Field* itemField = body.FindField(itemColumn.empty() ? markColumn : itemColumn);
  Field* value = body.FindField("F" + std::to_string(fieldNo));
  if (!value) return false;
  const bool itemRange = itemFrom != 0 || itemTo != 0;
  const bool rowRange = rowFrom != 0 || rowTo != 0;
  int item = 0;
  int row = 0;
  int group = 0;
  bool inGroup = false;
  for (body.First(); !body.Eof(); body.Next()) {
    const std::string markText = mark ? Trim(mark->AsString()) : std::string();
    if (itemFrom == -9) {
      // Adjacent "B" rows form one block, and any other row closes it. With marks B, B, blank, B
      // the blocks are rows 1-2 and row 4, so itemTo 2 picks the fourth row; itemTo 0 takes every
      // block.
      if (markText != "B") {
        inGroup = false;
        continue;
      }
      if (!inGroup) {
        inGroup = true;
        ++group;
        row = 0;
      }
      ++row;
      item = group;
      if (itemTo > 0 && group != itemTo) continue;
    } else if (itemRange || rowRange) {
      // A marked row opens an item and is its row 1; unmarked rows below belong to the same item.
      // An item number that can't be read counts as 0.
      if (!markText.empty()) {
        item = itemField ? TextToIntDef(Trim(itemField->AsString()), 0) : 0;
        row = 0;
      }
      ++row;
      if (itemRange && ((itemFrom > 0 && item < itemFrom) || (itemTo > 0 && item > itemTo))) continue;
    }
    if (rowRange && (item <= 0 || (rowFrom > 0 && row < rowFrom) || (rowTo > 0 && row > rowTo))) continue;
    const std::string text = value->AsString();
    if (!keepBlank && Trim(text).empty()) continue;
    list.push_back(text);
  }
  return !list.empty();
}

// s and end frame the command in line.Text, which isn't changed here: the caller has to take over
// the returned text. A negative width means the values keep their own length.
std::string PlaceCopiedLines(FormulaLine& line, std::size_t s, std::size_t end, int width, bool insertMode) {
  std::vector<std::string>& list = line.WorkList;
  std::vector<std::string>& lines = line.Lines;
  const std::string& text = line.Text;
  if (width >= 0) {
    for (std::string& item : list) item = FitWidth(item, width);
    // With a width given, no value still yields one blank field, so the command is replaced by
    // blanks instead of being cut out.
    if (list.empty()) list.push_back(std::string(static_cast<std::size_t>(width), ' '));
  }
  if (line.Ref.Wrap > 0) WrapLinesBig5(list, line.Ref.Wrap, false);
  if (list.empty()) return RemoveCommand(text, s, end);
  const std::size_t index = static_cast<std::size_t>(std::max(line.Index, 0));
  if (list.size() == 1) {
    const std::string after = end + 1 < text.size() ? text.substr(end + 1) : std::string();
    std::string result;
    // Text within five bytes after the command is moved along: "AB<5>CD" with value 12 becomes
    // "AB12CD". Otherwise the command is blanked and the value laid over it, so text further right
    // keeps its column if the value fits.
    if (!IsBlankOrEmpty(after.substr(0, 5))) {
      result = text.substr(0, s) + list[0] + after;
    } else {
      result = text;
      BlankColumns(result, s, end);
      OverlayAt(result, s, TrimRight(list[0]));
      result = TrimRight(result);
    }
    if (index < lines.size()) lines[index] = result;
    return result;
  }
  const std::string margin(s, ' ');
  // Without the Break character in the text, the values are laid in column s over the lines from
  // index on, beside what those lines already hold.
  if (line.Break == 0 || text.find(line.Break) == std::string::npos) {
    std::string first = text;
    BlankColumns(first, s, end);
    if (index < lines.size())
      lines[index] = first;
    else
      lines.push_back(first);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::size_t at = index + k;
      if (at >= lines.size()) {
        lines.push_back(margin + TrimRight(list[k]));
        continue;
      }
      // In insert mode, once k passes LinesAdded(), a fresh line is put in for each value, so the
      // lines below move down instead of taking the value.
      if (insertMode && k > 0 && static_cast<int>(k) > line.LinesAdded())
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), margin);
      // Taken after the insert, which may move the strings and leave an earlier reference
      // dangling.
      std::string& target = lines[at];
      OverlayAt(target, s, TrimRight(list[k]));
      target = TrimRight(target);
    }
    return lines[index];
  }
  // With the Break character in the text, the values get lines of their own, and the command's
  // line is overwritten by the first. The text left around the command isn't stored in lines; it
  // goes back through the return value alone.
  if (index < lines.size())
    lines[index].clear();
  else
    lines.emplace_back();
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::size_t at = index + k;
    const std::string value = margin + TrimRight(list[k]);
    if (at >= lines.size())
      lines.push_back(value);
    else if (insertMode && k > 0)
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), value);
    else
      lines[at] = value;
  }
  return RemoveCommand(text, s, end);
}

// The CB25 table comes first, then the files; a row found there counts even with an empty Memo. If
// neither has the block, lines holds one empty line.
bool ReadBlockLines(const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  try {
    Table blocks("CB25", Global.WorkMainPath);
    if (blocks.Exists()) {
      blocks.SetOpenMode(OpenMode::ReadOnly);
      blocks.Open();
      if (blocks.Locate("BlockName", {name})) {
        lines = TextToLines(blocks.FieldByName("Memo").AsString());
        return true;
      }
    }
  } catch (const std::exception&) {
    // The block files are looked at next.
  }
  const std::string file = BlockFilePath(name);
  if (!file.empty() && ReadLineFile(file, lines)) return true;
  lines.assign(1, std::string());
  return false;
}

}  // namespace vyr::formula
