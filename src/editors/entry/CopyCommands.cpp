// The copy commands of the header formulas: //C<n>, //C[field], //CI ...
// //Cs, //CT, //CD, //CA, //CB, //CN and the blocks //C{name} and //H.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/FormulaLine.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr::formula {

namespace {

// Also serves as the predicate with which InsertBlockText drops blank lines, so a line of blanks
// alone counts as empty.
bool IsBlankCopy(const std::string& text) { return Trim(text).empty(); }

// The entry's first line for //CD, //CA and //CB: a mask line dropped first.
bool FirstValueLine(int entryNo, std::string& value) {
  std::vector<std::string> lines = WorkEntryLines(ResolveRefEntryNo(entryNo));
  if (!lines.empty() && lines[0].find('^') != std::string::npos) lines.erase(lines.begin());
  // An entry with nothing but a mask line ends here too; CopyCommand then removes the command
  // instead of placing a value.
  if (lines.empty()) return false;
  value = lines[0];
  return true;
}

// Turns each run of blanks into one slash, written at the run's first blank; blanks before the
// first text give none. "90  12 31" becomes "90/12/31".
std::string DateCopyText(const std::string& line) {
  std::string result;
  bool seenText = false;
  bool lastBlank = false;
  for (char c : line) {
    if (c == ' ') {
      if (seenText && !lastBlank) result += '/';
      lastBlank = true;
      continue;
    }
    seenText = true;
    lastBlank = false;
    result += c;
  }
  return result;
}

// Drops all blanks, then cuts the number by position into five parts. Twelve characters are taken
// as lacking the second part, so two blanks fill it: "AB9012345678" gives "AB/  /90/1234/5678", or
// "AB/  /90/123/45678" with fiveDigitSerial. Characters past the 14th are left out.
std::string DeclarationCopyText(const std::string& line, bool fiveDigitSerial) {
  std::string number;
  for (char c : line)
    if (c != ' ') number += c;
  if (number.size() == 12) number.insert(2, "  ");
  // The padding keeps the substr calls below in range, which would throw on a number shorter than
  // their start.
  number.resize(std::max<std::size_t>(number.size(), 14), ' ');
  if (fiveDigitSerial)
    return number.substr(0, 2) + "/" + number.substr(2, 2) + "/" + number.substr(4, 2) + "/" +
           number.substr(6, 3) + "/" + number.substr(9, 5);
  return number.substr(0, 2) + "/" + number.substr(2, 2) + "/" + number.substr(4, 2) + "/" +
         number.substr(6, 4) + "/" + number.substr(10, 4);
}

// Gives the byte offsets of the carets, at most 100. It steps by whole Big5 characters because the
// second byte of one can equal '^'. The closing 512 ends the last column, so n carets give n + 1
// stops.
std::vector<std::size_t> CaretStops(const std::string& line) {
  std::vector<std::size_t> stops;
  for (std::size_t i = 0; i < line.size() && stops.size() < 100; i += Big5CharSize(line, i))
    if (line[i] == '^') stops.push_back(i);
  stops.push_back(512);
  return stops;
}

// //CT<n>: the values under the source's tab stops moved to the target's.
bool TabCopy(FormulaLine& line, std::size_t s, std::size_t end) {
  std::vector<std::string> source = line.WorkList;
  if (source.size() < 2 || line.Lines.size() < 2) return false;
  std::string targetMask = line.Lines[0];
  std::string targetLine = line.Lines[1];
  if (source[0].find('^') == std::string::npos || targetMask.find('^') == std::string::npos) return false;
  const std::size_t sourceWidth = std::max(source[0].size(), source[1].size());
  source[0].resize(sourceWidth, ' ');
  source[1].resize(sourceWidth, ' ');
  const std::size_t targetWidth = std::max(targetMask.size(), targetLine.size());
  targetMask.resize(targetWidth, ' ');
  const std::vector<std::size_t> from = CaretStops(source[0]);
  const std::vector<std::size_t> to = CaretStops(targetMask);
  std::string output;
  // Columns pair up by order until the shorter mask runs out. With source stops 0, 10, 512 and
  // target stops 4, 20, 512, the source's bytes 0 to 9 go to column 4 and the rest to column 20.
  for (std::size_t k = 0; k + 1 < from.size() && k + 1 < to.size(); ++k) {
    const std::size_t a = std::min(from[k], source[1].size());
    const std::size_t b = std::min(from[k + 1], source[1].size());
    const std::string value = Trim(source[1].substr(a, b - a));
    // Only pads, never cuts: a value that reaches past the next stop stays whole and the next
    // value follows it directly.
    if (output.size() < to[k]) output.resize(to[k], ' ');
    output += value;
  }
  // Target stops count from the start of the line, so the output replaces what stood before the
  // command as well; only the text behind the reference is kept.
  line.Text = output + (end + 1 < line.Text.size() ? line.Text.substr(end + 1) : std::string());
  (void)s;
  return true;
}

// Shared by //C, //CT and //CN: parses the reference, reads the entry into WorkList, applies the
// reference's options and places the lines. The result tells whether the text changed, except that
// a done tab copy or a block insertion reports for itself.
bool EntryCopy(FormulaLine& line, std::size_t s, std::size_t open, char kind) {
  std::string& text = line.Text;
  std::size_t end = 0;
  double width = 0;
  const int result = ParseEntryReference(text, open, end, width, line.Ref);
  // No entry number was found. Only the plain command (kind 0) may then read the brackets as a
  // block name, and not when the parser answered -1.
  if (result <= 0) {
    if (kind != 0 || result == -1) return false;
    return InsertBlockText(line, s, open);
  }
  // A width of 0 means none was given and becomes -1, the value that the tests below and
  // PlaceCopiedLines get for "no width".
  const int w = width != 0 ? static_cast<int>(std::lround(width)) : -1;
  const int entryNo = ResolveRefEntryNo(result);
  if (kind == 'N') line.Ref = ReferenceOptions{};
  // The read stands first in the condition so that it runs in every case; the steps below need the
  // WorkList it fills.
  bool place = ReadEntryToWorkList(line, entryNo) || w >= 0 || line.Ref.Wrap > 0;
  const bool wasEmpty = line.WorkList.empty();
  // An explicit width switches the reference options off, and //CN has none left after the reset
  // above. If the options filled a list that was empty, their own verdict decides whether it is
  // placed or the command just removed.
  if (w < 0 && kind != 'N') {
    bool produced = false;
    ApplyReferenceOptions(line, produced);
    if (wasEmpty && !line.WorkList.empty()) place = produced;
  }
  if (kind == 'T' && TabCopy(line, s, end)) return true;
  const std::string before = text;
  text = place ? PlaceCopiedLines(line, s, end, w, kind == 'N') : RemoveCommand(text, s, end);
  return text != before;
}

}  // namespace

// Replaces the command by the named block's lines, then runs the commands those lines contain.
// False means that no name could be read and the text is untouched; an unreadable block still
// gives true, with the command removed.
bool InsertBlockText(FormulaLine& line, std::size_t s, std::size_t open) {
  std::string& text = line.Text;
  const char closer = text[open] == '{' ? '}' : '>';
  std::size_t end = text.find(closer, open);
  // The other closing bracket is accepted when the matching one is absent, so "{name>" is read as
  // well.
  if (end == std::string::npos) end = text.find(closer == '}' ? '>' : '}', open);
  if (end == std::string::npos) return false;
  std::string name = text.substr(open + 1, end - open - 1);
  if (name.empty()) return false;
  // A leading '?' lets the user pick, with the rest of the name as the starting value. Without a
  // hook or a choice the block called "unselected" is read instead.
  if (name[0] == '?') {
    const auto& pick = InstalledEntryWindowHooks().PickBlockName;
    std::string chosen = name.substr(1);
    name = pick && pick(chosen) ? chosen : "unselected";
  }
  std::vector<std::string> block;
  if (!ReadBlockLines(name, block)) {
    text = RemoveCommand(text, s, end);
    return true;
  }
  line.WorkList = block;
  // Options left from an earlier reference must not shape the block's lines.
  line.Ref = ReferenceOptions{};
  text = PlaceCopiedLines(line, s, end, -1, false);
  std::vector<std::string>& lines = line.Lines;
  // The placed text has to be in Lines before the loop below, which works on that list and not on
  // Text. A negative index counts as 0.
  const std::size_t index = static_cast<std::size_t>(std::max(line.Index, 0));
  if (index < lines.size())
    lines[index] = text;
  else
    lines.push_back(text);
  // The size is read anew on each pass, so lines added by a command are run too. The line at index
  // is copied back to Text, which would otherwise keep the state before its commands.
  for (std::size_t i = index; i < lines.size(); ++i) {
    if (Big5Find(lines[i], "//") == std::string::npos) continue;
    std::string item = lines[i];
    if (RunEntryFormularBlock(item)) lines[i] = item;
    RunEntryFormularLine(static_cast<int>(i), 0, lines, line.Editor);
    if (i == index) text = lines[i];
  }
  // The first line holding just this marker is removed together with the blank lines of the whole
  // list, also those above the block. Text is then read again from the same index, or emptied when
  // the list has become shorter.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (TrimRight(lines[i]) != "//DeleteSpaceLine") continue;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    lines.erase(std::remove_if(lines.begin(), lines.end(), IsBlankCopy), lines.end());
    text = index < lines.size() ? lines[index] : std::string();
    break;
  }
  return true;
}

// Here s is the position of the "//C", so the character at s + 3 picks the variant. False means
// that the command was not recognised or left the text as it was.
bool CopyCommand(FormulaLine& line, std::size_t s) {
  std::string& text = line.Text;
  if (s + 3 >= text.size()) return false;
  const char c = text[s + 3];
  if (c == '<') return EntryCopy(line, s, s + 3, 0);
  if (c == ' ' && s + 4 < text.size() && text[s + 4] == '<') return EntryCopy(line, s, s + 4, 0);
  if (c == '{') return InsertBlockText(line, s, s + 3);
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == 'T' || upper == 'N') {
    if (s + 4 >= text.size() || text[s + 4] != '<') return false;
    return EntryCopy(line, s, s + 4, upper);
  }
  // These three place a single reformatted line: D as a date, A with a four-digit serial and B
  // with a five-digit one. With no value line the command is removed.
  if (upper == 'D' || upper == 'A' || upper == 'B') {
    if (s + 4 >= text.size() || text[s + 4] != '<') return false;
    std::size_t end = 0;
    double width = 0;
    const int entryNo = ParseEntryReference(text, s + 4, end, width, line.Ref);
    if (entryNo <= 0) return false;
    std::string value;
    const std::string before = text;
    if (!FirstValueLine(entryNo, value)) {
      text = RemoveCommand(text, s, end);
      return text != before;
    }
    line.WorkList.assign(1, upper == 'D' ? DateCopyText(value) : DeclarationCopyText(value, upper == 'B'));
    line.Ref = ReferenceOptions{};
    text = PlaceCopiedLines(line, s, end, -1, false);
    return text != before;
  }
  char bodyType = 0;
  bool keepBlank = false;
  // The letter picks the body type. //CT never gets here, since the tab copy took it above; type
  // 'T' is reached by //CO. The switch is on c itself, as its case matters below.
  switch (c) {
    case '[': bodyType = 'I'; break;
    case 'I':
    case 'i': bodyType = 'I'; break;
    case 'P':
    case 'p': bodyType = 'P'; break;
    case 'X':
    case 'x': bodyType = 'X'; break;
    case 'O':
    case 'o': bodyType = 'T'; break;
    case 'S':
    case 's': bodyType = 'S'; break;
    default: return false;
  }
  // A lower-case letter asks to keep blank values; "//C[" reads type 'I' without them.
  if (c != '[') keepBlank = std::islower(static_cast<unsigned char>(c)) != 0;
  BodyFieldRef ref;
  if (!FindBodyFieldReference(text, s, ref)) return false;
  const std::size_t bracket = ref.Bracket;
  const std::size_t end = ref.End;
  const int fieldNo = ref.FieldNo;
  std::string itemColumn;
  const std::size_t first = Big5Find(text, "//");
  const std::string head = Trim(text.substr(first, bracket - first));
  // What follows the four characters of the command names an item column: "//CI12[" gives "F12",
  // while "//CI[" and "//C[" leave it empty.
  if (head.size() > 4) itemColumn = "F" + head.substr(4);
  CollectBodyFieldLines(line.WorkList, bodyType, fieldNo, ref.ItemFrom, ref.ItemTo, ref.RowFrom, ref.RowTo,
                        keepBlank, itemColumn);
  try {
    Table fields("CB22D", Global.WorkDataPath);
    if (fields.Exists()) {
      fields.SetOpenMode(OpenMode::ReadOnly);
      fields.Open();
      if (fields.Locate("Type;FieldNo", {std::string(1, bodyType), fieldNo})) {
        const std::string attribute = Trim(fields.FieldByName("Attribute").AsString());
        // Values of fields with these attributes lose their outer blanks; for others the stored
        // padding is kept.
        if (attribute == "A" || attribute == "C")
          for (std::string& item : line.WorkList) item = Trim(item);
      }
    }
  } catch (const std::exception&) {
    // Without the field definitions the values stay as stored.
  }
  const std::string before = text;
  line.Ref = ReferenceOptions{};
  text = line.WorkList.empty() ? RemoveCommand(text, s, end) : PlaceCopiedLines(line, s, end, -1, false);
  return text != before;
}

}  // namespace vyr::formula
