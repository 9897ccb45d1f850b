// Reading a body field's lookup definition from CB22.
#include "editors/formula/LookupDefinition.h"

#include <exception>
#include <tuple>

#include "common/formulas/FormulaSwitches.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

// The marks are removed from the name passed in, so the caller is left with the bare column name.
// "+NAME" gives 1, "NAME+" gives 2 and "+NAME+" gives 3. A leading "@" overrides the sum: "@NAME+"
// gives 4, with both marks removed.
int TakeLookupMatchMode(std::string& name) {
  int mode = 0;
  if (!name.empty() && name.front() == '+') mode += 1;
  if (!name.empty() && name.back() == '+') mode += 2;
  if (!name.empty() && name.front() == '@') mode = 4;
  if (mode == 0) return 0;
  // Emptiness is tested again at each step because a name of a single "+" is used up by the first
  // removal.
  if (!name.empty() && name.front() == '+') name.erase(0, 1);
  if (!name.empty() && name.back() == '+') name.pop_back();
  if (!name.empty() && name.front() == '@') name.erase(0, 1);
  return mode;
}

namespace {

// A missing column and a Null value both read as empty text, so a definition table without one of
// the columns can still be loaded.
std::string DefinitionText(DataSet& defs, const std::string& column) {
  Field* field = defs.FindField(column);
  return field == nullptr || field->IsNull() ? std::string() : field->AsString();
}

// Cuts a "!text" and then an "&text" condition off the name; false when
// the pair does not apply to this declaration kind: "!" skips it when the
// kind contains the text, "&" uses it only then.
bool PairApplies(std::string& name, const std::string& kind) {
  // An empty condition text never occurs in the kind: a bare "!" therefore keeps the pair, while a
  // bare "&" drops it.
  const auto occurs = [&kind](const std::string& text) {
    return !text.empty() && Big5Find(kind, text) != std::string::npos;
  };
  bool applies = true;
  // The "!" text runs to the end of the name. Both conditions therefore work in the order
  // "NAME&A!B"; in "NAME!B&A" the whole "B&A" would be the text of "!".
  if (const std::size_t bang = Big5Find(name, "!"); bang != std::string::npos) {
    if (occurs(name.substr(bang + 1))) applies = false;
    name.erase(bang);
  }
  if (const std::size_t amp = Big5Find(name, "&"); amp != std::string::npos) {
    if (!occurs(name.substr(amp + 1))) applies = false;
    name.erase(amp);
  }
  name = Trim(name);
  return applies;
}

void AddPair(BodyLookupDefinition& definition, std::string name, int fieldNo, const std::string& kind) {
  // Pairs beyond the limit and pairs without a target field are dropped without an error.
  if (definition.Pairs.size() >= kMostLookupPairs || fieldNo <= 0) return;
  // The condition is cut before the match marks are read, because a trailing "+" comes to the end
  // of the name only then: "NAME+!A" becomes "NAME+" and then "NAME" with mode 2.
  if (!PairApplies(name, kind) || name.empty()) return;
  BodyLookupPair pair;
  pair.Mode = TakeLookupMatchMode(name);
  pair.Source = name;
  pair.FieldNo = fieldNo;
  definition.Pairs.push_back(std::move(pair));
}

}  // namespace

// The key text is taken apart from the outside in: the cut in parentheses, the match marks, then
// the second key after the semicolon. "CODE(1,6);KIND[12]" gives key CODE cut to 6 bytes from the
// first, and KIND compared with body field 12.
BodyLookupDefinition LoadLookupDefinition(DataSet& fieldDefs, const std::string& bodyType,
                                          const std::string& fieldName, const std::string& declarationKind,
                                          const BlockLineReader& readBlock) {
  BodyLookupDefinition definition;
  const int fieldNo = fieldName.size() > 1 && (fieldName[0] == 'F' || fieldName[0] == 'f')
                          ? TextToIntDef(fieldName.substr(1), 0)
                          : 0;
  if (fieldNo <= 0) return definition;
  try {
    if (!fieldDefs.Active()) fieldDefs.Open();
    if (!fieldDefs.Locate("Type;FieldNo", {Variant(bodyType), Variant(static_cast<std::int64_t>(fieldNo))}))
      return definition;
    // Only "N" says no lookup: a definition with an empty mode still names
    // its table.
    definition.Mode = Trim(DefinitionText(fieldDefs, "LookupMode"));
    // Here "N" ends the reading, with the table and the pairs left empty.
    if (!definition.Defined()) return definition;
    definition.Table = std::string(BaseTableName(Trim(DefinitionText(fieldDefs, "LookupTable"))));
    std::string key = Trim(DefinitionText(fieldDefs, "LookupField"));
    if (const std::size_t open = Big5Find(key, "("); open != std::string::npos) {
      const std::size_t close = Big5Find(key, ")", open);
      if (close != std::string::npos) {
        const std::string part = key.substr(open + 1, close - open - 1);
        if (const std::size_t comma = part.find(','); comma != std::string::npos) {
          // A part that is no number becomes -1, which CutLookupKey takes as no cut. Parentheses
          // without a comma are removed as well and leave the cut unset.
          definition.SubStart = TextToIntDef(Trim(part.substr(0, comma)), -1);
          definition.SubLength = TextToIntDef(Trim(part.substr(comma + 1)), -1);
        }
        key.erase(open, close - open + 1);
      }
    }
    // The marks are looked for at the two ends of the text while the second key is still attached.
    definition.MatchMode = TakeLookupMatchMode(key);
    if (const std::size_t semi = Big5Find(key, ";"); semi != std::string::npos) {
      const std::string second = key.substr(semi + 1);
      key = Trim(key.substr(0, semi));
      // Square brackets are tried before angle brackets and the first complete pair decides:
      // "KIND<3>" means header entry 3.
      for (const auto& [open, close, kind] : {std::tuple{'[', ']', 'I'}, std::tuple{'<', '>', 'E'}}) {
        const std::size_t at = second.find(open);
        const std::size_t end = at == std::string::npos ? at : second.find(close, at);
        if (end == std::string::npos) continue;
        definition.SecondKeyNo = TextToIntDef(Trim(second.substr(at + 1, end - at - 1)), 0);
        definition.SecondKeyField = Trim(second.substr(0, at));
        definition.SecondKeyKind = kind;
        break;
      }
      // A second key that lacks its column or a positive number is dropped as a whole, so the
      // definition falls back to the first key alone.
      if (definition.SecondKeyNo <= 0 || definition.SecondKeyField.empty()) {
        definition.SecondKeyNo = 0;
        definition.SecondKeyField.clear();
        definition.SecondKeyKind = 0;
      }
    }
    definition.KeyField = Trim(key);
    for (int n = 1; n <= 12; ++n) {
      const std::string name = Trim(DefinitionText(fieldDefs, "ListField" + std::to_string(n)));
      const int target = TextToIntDef(Trim(DefinitionText(fieldDefs, "ListFieldNo" + std::to_string(n))), 0);
      const std::size_t open = Big5Find(name, "{");
      const std::size_t close = open == std::string::npos ? open : Big5Find(name, "}", open);
      // Without a complete pair of braces the name is an ordinary column with its numbered target.
      if (close == std::string::npos) {
        AddPair(definition, name, target, declarationKind);
        continue;
      }
      std::vector<std::string> lines;
      const std::string block = name.substr(open + 1, close - open - 1);
      // A block that cannot be read skips this list entry; the remaining entries are still loaded.
      if (readBlock ? !readBlock(block, lines) : !ReadBlockMemo(block, lines)) continue;
      for (const std::string& line : lines) {
        const std::size_t marks = Big5Find(line, "::");
        if (marks == std::string::npos) continue;
        // The target comes from the line, not from the entry's own number column: "NAME::7" fills
        // body field 7.
        AddPair(definition, Trim(line.substr(0, marks)), TextToIntDef(Trim(line.substr(marks + 2)), 0),
                declarationKind);
      }
    }
  } catch (const std::exception&) {
    // Whatever was read before the failure is discarded, so callers do not work with half a
    // definition.
    return BodyLookupDefinition{};
  }
  return definition;
}

// The start counts from 1. With start 3 and length 4, "AB123456" gives "1234"; a value that ends
// before the start gives an empty key, and a definition without a valid cut gives the value
// unchanged.
std::string CutLookupKey(const BodyLookupDefinition& definition, const std::string& value) {
  if (definition.SubStart <= 0 || definition.SubLength <= 0) return value;
  const auto start = static_cast<std::size_t>(definition.SubStart) - 1;
  if (start >= value.size()) return {};
  return std::string(Big5SafeHead(value.substr(start), static_cast<std::size_t>(definition.SubLength)));
}

// The bracket form is tried first, so a slash inside an alias does not split it. A text with an
// unclosed bracket goes on to the slash rule.
void SplitLookupTablePlace(const std::string& text, std::string& database, std::string& table) {
  database.clear();
  table = text;
  if (text.size() > 2 && text.front() == '[') {
    if (const std::size_t close = text.find(']'); close != std::string::npos) {
      database = text.substr(1, close - 1);
      table = text.substr(close + 1);
      return;
    }
  }
  if (const std::size_t slash = text.find_last_of("/\\"); slash != std::string::npos) {
    // The last slash divides the text and stays with the database part: "a/b/CODES" gives "a/b/"
    // and "CODES".
    database = text.substr(0, slash + 1);
    table = text.substr(slash + 1);
  }
}

}  // namespace vyr
