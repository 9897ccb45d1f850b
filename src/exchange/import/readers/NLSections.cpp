// The generic text reader's reading of a conversion table: file keywords,
// the keyword sets of its sections, field rules, data ids, line ranges and
// split keys.
#include <algorithm>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "exchange/import/dtx/DtxChain.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/readers/NLReader.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The rest of a keyword line after the keyword.
std::string AfterKeyword(const std::string& line, std::string_view keyword) {
  return line.size() > keyword.size() ? line.substr(keyword.size()) : std::string();
}

// The result has at least one item, so callers may read items[0] unchecked: an empty text gives
// one empty item, and "3,,5" gives three with an empty one in the middle.
std::vector<std::string> CutAtCommas(const std::string& text) {
  std::vector<std::string> items;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    items.push_back(
        Trim(std::string_view(text).substr(from, comma == std::string::npos ? comma : comma - from)));
    if (comma == std::string::npos) return items;
    from = comma + 1;
  }
}

// The ::SUSPEND:: codes joined to the data file's list of suspended body
// formulas.
void AddSuspendedFormulas(const std::string& line) {
  const std::string value = Trim(DTXValueFrom(line, 12));
  std::string& list = Global.SuspendFormular;
  if (list.empty()) {
    list = value;
    return;
  }
  if (list == value) return;
  const std::string wanted = value.size() == 2 ? value + ",," : value + ",";
  // The list is searched with a comma added at its end so that its last code can match too: in
  // "A1B,C2D" the value "C2D" is found as "C2D," and not added again.
  if (Big5Find(list + ",", wanted) == std::string::npos) list += "," + Big5UpperCase(DTXValueFrom(line, 12));
}

// Room of the conversion table's lists: the id parts of a ::DATAID:: line,
// the ::TOKENSTART:: words and each list of record-field pairs. Entries
// beyond it are passed over.
constexpr std::size_t kIdPartsRoom = 10;
constexpr std::size_t kTokensRoom = 101;
constexpr std::size_t kFillPairsRoom = 21;

void ParseFillPair(const std::string& value, std::vector<std::pair<int, int>>& list) {
  if (value.find(',') == std::string::npos || list.size() >= kFillPairsRoom) return;
  const std::vector<std::string> items = CutAtCommas(value);
  list.emplace_back(DTXIntegerOr(items[0], -1), DTXIntegerOr(items[1], -1));
}

}  // namespace

bool ReadNLSplitKeys(const std::vector<std::string>& dtxLines, int& start, int& length,
                     std::string& splitId) {
  start = length = -1;
  splitId.clear();
  for (const std::string& line : dtxLines) {
    // The first usable line in table order decides. A ::LEADID:: line without a comma is passed
    // over and the search goes on; one with a comma ends it, with false if either number does not
    // read. "::LEADID::1,8" gives start 1 and length 8 and leaves splitId empty.
    if (MatchDTXKeyword(line, "LEADID")) {
      const std::string rest = Big5UpperCase(Trim(AfterKeyword(line, "::LEADID::")));
      const std::size_t comma = rest.find(',');
      if (comma == std::string::npos) continue;
      return ReadDTXInteger(rest.substr(0, comma), start) && ReadDTXInteger(rest.substr(comma + 1), length);
    }
    if (MatchDTXKeyword(line, "SPLITID")) {
      const std::vector<std::string> items = CutAtCommas(Trim(AfterKeyword(line, "::SPLITID::")));
      splitId = items[0];
      // Numbers left out stay -1 and the id alone is enough for a true result, so callers must
      // expect -1 here.
      if (items.size() > 1) start = DTXIntegerOr(items[1], -1);
      if (items.size() > 2) length = DTXIntegerOr(items[2], -1);
      return true;
    }
  }
  return false;
}

// Parts and record range are cleared first, so nothing of an earlier ::DATAID:: line stays.
// "D1,(1.2).(5.3),2-4" gives the id D1, the parts (1,2) and (5,3) and the records 2 to 4.
void ParseNLDataID(const std::string& valueIn, std::string& dataId, NLSection& section) {
  std::string value = Trim(valueIn);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  section.IdParts.clear();
  section.FirstRecord = section.LastRecord = 0;
  if (value.find(',') == std::string::npos) {
    dataId = value;
    return;
  }
  const std::vector<std::string> items = CutAtCommas(value);
  dataId = items[0];
  std::string parts;
  for (char c : items[1])
    if (c != ' ') parts += c;
  if (parts.size() >= 2 && parts.front() == '(' && parts.back() == ')')
    parts = parts.substr(1, parts.size() - 2);
  std::size_t groupsRead = 0;
  for (const std::string& group : [&] {
         std::vector<std::string> groups;
         std::size_t from = 0;
         for (;;) {
           const std::size_t cut = parts.find(").(", from);
           groups.push_back(parts.substr(from, cut == std::string::npos ? cut : cut - from));
           if (cut == std::string::npos) return groups;
           from = cut + 3;
         }
       }()) {
    // The room counts the groups looked at, including those that do not read; a group without a
    // dot or with a bad number is dropped and the others stay.
    if (++groupsRead > kIdPartsRoom) break;
    const std::size_t dot = group.find('.');
    int start = 0, length = 0;
    if (dot != std::string::npos && ReadDTXInteger(group.substr(0, dot), start) &&
        ReadDTXInteger(group.substr(dot + 1), length))
      section.IdParts.emplace_back(start, length);
  }
  if (items.size() < 3) return;
  const std::string& range = items[2];
  const std::size_t dash = range.find('-');
  if (dash == std::string::npos) {
    const int n = DTXIntegerOr(range, 0);
    section.FirstRecord = section.LastRecord = n > 0 ? n : 0;
    return;
  }
  section.FirstRecord = DTXIntegerOr(range.substr(0, dash), 0);
  section.LastRecord = DTXIntegerOr(range.substr(dash + 1), 0);
  // An open end is filled in: "0-5" becomes records 1 to 5, and "3-0" becomes records 3 to 32760.
  if (section.FirstRecord == 0 && section.LastRecord > 0) section.FirstRecord = 1;
  if (section.FirstRecord > 0 && section.LastRecord == 0) section.LastRecord = 32760;
}

void ParseNLLineRange(const std::string& valueIn, bool entrySection, int& firstLine, int& lastLine) {
  const std::string value = Trim(valueIn);
  const std::size_t dash = value.find('-');
  if (dash == std::string::npos) {
    const int n = DTXIntegerOr(value, entrySection ? 1 : 0);
    // The table counts lines from 1 and the section from 0, so "5" gives 4 and 4. Zero or less
    // gives -1, the mark for no range.
    firstLine = lastLine = n - 1 < 0 ? -1 : n - 1;
    return;
  }
  // "3-7" gives 2 and 6. A first number that does not read counts as 1 and a last one as 100000,
  // which leaves the range practically open at that end.
  firstLine = DTXIntegerOr(value.substr(0, dash), 1) - 1;
  lastLine = DTXIntegerOr(value.substr(dash + 1), 100000) - 1;
}

std::string LineDataID(const std::string& line, const NLSection& section, const std::string& dataId) {
  // Without parts the line's beginning stands for its id; a line shorter than the data id gives
  // itself whole and so cannot equal it. With the parts (1,2) and (5,3), "D1--ABC" gives "D1ABC".
  if (section.IdParts.empty()) return line.substr(0, std::min(line.size(), dataId.size()));
  std::string id;
  for (const auto& [start, length] : section.IdParts) id += SliceColumns(line, start, length);
  return id;
}

// Goes over the whole table without regard to sections, so a keyword inside a section counts here
// too. A later ::UPPERCASE:: or ::DREVIN:: line overrides an earlier one, ::RENAME:: keeps the
// first answer, even one set before this table, and ::UTF8:: can turn its switch on but not off.
void NLReader::ApplyFileKeywords(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string upper = Big5UpperCase(line);
    bool on = false;
    if (MatchDTXKeyword(upper, "RENAME")) {
      if (context_.RenameSwitch.empty() && ReadDTXYesNo(upper, "::RENAME::", on))
        context_.RenameSwitch = on ? "1" : "0";
    } else if (MatchDTXKeyword(upper, "UPPERCASE")) {
      ReadDTXYesNo(upper, "::UPPERCASE::", state_.UpperCase);
    } else if (MatchDTXKeyword(upper, "DREVIN")) {
      ReadDTXYesNo(upper, "::DREVIN::", state_.Drevin);
    } else if (MatchDTXKeyword(upper, "UTF8")) {
      if (ReadDTXYesNo(upper, "::UTF8::", on) && on) state_.Utf8 = true;
    } else if (MatchDTXKeyword(upper, "BIG5FILE")) {
      // Kept as written: an upper-cased Linux path names another file.
      state_.Big5FileName = Trim(AfterKeyword(line, "::BIG5FILE::"));
    } else if (MatchDTXKeyword(upper, "MOVETO")) {
      state_.MoveTo = Trim(AfterKeyword(line, "::MOVETO::"));
    }
  }
}

// Walks the table once with three states: outside a section it looks for an opening, inside a
// token list it collects words, and inside a section it tries the keywords first and a field rule
// last. The import runs at the ::END:: line itself, so a keyword must stand before that line to
// affect its section.
void NLReader::ReadNLSections(char kind, const std::vector<std::string>& dtxLines,
                              const std::string& sourceFile) {
  static const struct {
    char Kind;
    const char* Keyword;
  } kOpenings[] = {{'I', "ITEM"}, {'X', "ETRADE"}, {'T', "BODY"}, {'P', "PACKING"}};
  NLSection section;
  section.Kind = kind;
  // The item-like kinds I, X and T share one set of switches and one data id, while packing has
  // its own. Both are references into the run's state, so what one section sets stays in force for
  // later ones and after this call.
  NLSectionSwitches& switches = kind == 'P' ? state_.Packing : state_.Items;
  std::string& bodyDataId = kind == 'P' ? state_.PackingDataId : state_.ItemDataId;
  bool open = false;
  bool inTokens = false;
  int groupStart = 0;
  for (std::size_t i = 0; i < dtxLines.size(); ++i) {
    const std::string& line = dtxLines[i];
    const std::string upper = Big5UpperCase(line);
    if (!open) {
      if (kind == 'E') {
        if (MatchDTXKeyword(upper, "ENTRY1")) Global.ImportEntryDataId = "A1";
        if (MatchDTXKeyword(upper, "ENTRY2")) Global.ImportEntryDataId = "A2";
        open = MatchDTXKeyword(upper, "ENTRY") || MatchDTXKeyword(upper, "ENTRY1") ||
               MatchDTXKeyword(upper, "ENTRY2");
      } else {
        for (const auto& opening : kOpenings)
          if (opening.Kind == kind && MatchDTXKeyword(upper, opening.Keyword)) open = true;
      }
      if (open) {
        // Rules and groups start afresh at an opening. The line range, id parts, tokens and fill
        // settings stay from an earlier section of this kind until lines of the new one change
        // them.
        section.Rules.clear();
        section.Groups.clear();
        groupStart = 0;
      }
      continue;
    }
    // Inside the token list even ::END:: is taken as a word, so the section cannot close before
    // ::TOKENEND::. Words beyond the room are dropped while the search for the list's end goes on.
    if (inTokens) {
      if (MatchDTXKeyword(upper, "TOKENEND"))
        inTokens = false;
      else if (section.Tokens.size() < kTokensRoom)
        section.Tokens.push_back(upper);
      continue;
    }
    if (MatchDTXKeyword(upper, "END")) {
      // Closes the last group: with three rules and no ::DATAID:: line between them it covers
      // rules 0 to 2. Entry and packing sections form no groups.
      if (kind != 'E' && kind != 'P')
        section.Groups.push_back({bodyDataId, groupStart, static_cast<int>(section.Rules.size()) - 1});
      const std::vector<std::string> lines = LoadNLSource(sourceFile);
      if (kind == 'E')
        ImportNLEntryLines(section, lines);
      else
        ImportNLBodyRows(section, lines);
      open = false;
      continue;
    }
    if (MatchDTXKeyword(upper, "BYTOKEN")) {
      ReadDTXYesNo(upper, "::BYTOKEN::", section.ByToken);
    } else if (MatchDTXKeyword(upper, "CUT2SPACE")) {
      ReadDTXYesNo(upper,
                   "::CUT2SPACE::", kind == 'E' ? state_.EntryCollapseBlanks : switches.CollapseBlanks);
    } else if (MatchDTXKeyword(upper, "TRIMSPACE")) {
      ReadDTXYesNo(upper, "::TRIMSPACE::", kind == 'E' ? state_.EntryWideBlanks : switches.WideBlanks);
    } else if (MatchDTXKeyword(upper, "EMPTYDATA")) {
      ReadEmptyDataSwitch(context_, upper, kind);
    } else if (MatchDTXKeyword(upper, "LINE")) {
      ParseNLLineRange(AfterKeyword(upper, "::LINE::"), kind == 'E', section.FirstLine, section.LastLine);
    } else if (MatchDTXKeyword(upper, "DATAID")) {
      if (kind == 'E') {
        ParseNLDataID(AfterKeyword(line, "::DATAID::"), Global.ImportEntryDataId, section);
      } else {
        // A ::DATAID:: line after rules ends their group, which must be stored before the id is
        // overwritten: with rules 0 to 2 under I1, a line naming I2 stores {I1, 0, 2} and the next
        // group starts at rule 3. Id parts and record range are kept once per section, so the last
        // line's hold for all its groups.
        if (kind != 'P' && !section.Rules.empty()) {
          section.Groups.push_back({bodyDataId, groupStart, static_cast<int>(section.Rules.size()) - 1});
          groupStart = static_cast<int>(section.Rules.size());
        }
        ParseNLDataID(AfterKeyword(upper, "::DATAID::"), bodyDataId, section);
      }
    } else if (kind == 'E' && MatchDTXKeyword(upper, "RELOADFM")) {
      ReadDTXYesNo(upper, "::RELOADFM::", context_.ReloadFileManager);
    } else if (kind != 'E' && MatchDTXKeyword(upper, "DERBY")) {
      switches.Derby = true;
    } else if (kind != 'E' && MatchDTXKeyword(upper, "PASS")) {
      ReadDTXYesNo(upper, "::PASS::", switches.Pass);
    } else if (kind != 'E' && MatchDTXKeyword(upper, "TRIM")) {
      ReadDTXYesNo(upper, "::TRIM::", switches.TrimPieces);
    } else if (kind != 'E' && MatchDTXKeyword(upper, "ADDSPACELINE")) {
      ReadDTXYesNo(upper, "::ADDSPACELINE::", switches.AddSpaceLine);
    } else if (kind == 'P' && MatchDTXKeyword(upper, "SAMECARTON")) {
      ReadDTXYesNo(upper, "::SAMECARTON::", switches.SameCarton);
    } else if (kind != 'E' && kind != 'P' && MatchDTXKeyword(upper, "SUSPEND")) {
      AddSuspendedFormulas(line);
    } else if (kind != 'E' && kind != 'P' && MatchDTXKeyword(upper, "DREVIN")) {
      ReadDTXYesNo(upper, "::DREVIN::", state_.Drevin);
    } else if (kind != 'E' && MatchDTXKeyword(upper, "TOKENSTART")) {
      inTokens = true;
    } else if (kind != 'E' && MatchDTXKeyword(upper, "FILLFIRSTID")) {
      std::vector<std::string> items = CutAtCommas(Trim(DTXValueFrom(line, 16)));
      items.resize(std::max<std::size_t>(items.size(), 4));
      section.FillMarker = items[0];
      section.FillStart = DTXIntegerOr(items[1], -1);
      section.FillLength = DTXIntegerOr(items[2], -1);
      section.FillTarget = DTXIntegerOr(items[3], -1);
    } else if (kind != 'E' && MatchDTXKeyword(upper, "FILL1STITEM")) {
      ParseFillPair(Trim(DTXValueFrom(line, 16)), section.FillFirstItem);
    } else if (kind != 'E' && MatchDTXKeyword(upper, "FILLEVERYITEM")) {
      ParseFillPair(Trim(DTXValueFrom(line, 18)), section.FillEveryItem);
    } else {
      DtxFieldRef ref;
      if (!ParseDTXFieldRef(line, ref)) continue;
      NLRule rule;
      rule.Field = ref.Target;
      rule.Start = ref.Start;
      if (ref.Start == -1) rule.Source = ref.Source;
      if (ref.Start == 0 && section.ByToken && !ref.Source.empty()) rule.Source = ref.Source.substr(1);
      rule.Length = ref.Length;
      rule.Width = rule.CutWidth = ref.Width;
      rule.Mode = Trim(ref.Option);
      if (kind == 'E') {
        rule.Decimals = ref.NumberA;
        rule.Column = ref.Column;
      } else {
        rule.Condition = ref.NumberA;
        if (rule.Condition > 0) section.ConditionsUsed = true;
      }
      ExtractBracketText(ref.ReplaceLists, rule.From, rule.To);
      // By token the length item serves as the start: a rule with length 5 gets Start 5 and Length
      // 32000. The switch is tested while the rule is read, so ::BYTOKEN:: must stand before the
      // rules it governs.
      if (section.ByToken) {
        rule.Start = ref.Length;
        rule.Length = 32000;
      }
      section.Rules.push_back(rule);
    }
  }
}

}  // namespace vyr
