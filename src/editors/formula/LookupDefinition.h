// The reference-table lookup of a body field as the master form defines it
// (CB22): the table, the key column with its marks, cut and second key, and
// the pairs of reference column and target field that the found row fills.
// The lookup, its write-back and the sum pass's checks all read it here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// How a looked-up value meets the text already there: 1 in front (leading
// "+"), 2 behind (trailing "+"), 3 both, 4 the old number with the new
// unit (leading "@"); 0 replaces.
int TakeLookupMatchMode(std::string& name);

struct BodyLookupPair {
  std::string Source;  // reference column, or "<CLEAR>"
  int FieldNo = 0;     // target body field
  int Mode = 0;        // TakeLookupMatchMode of the column as written
};

struct BodyLookupDefinition {
  std::string Mode = "N";  // N none (also without a CB22 row); X/A overwrite; x/a fill empty fields only
  std::string Table;       // "name", "folder/name" or "[alias]name", without ".DB"/".DBF"
  std::string KeyField;
  int MatchMode = 0;
  int SubStart = -1, SubLength = -1;  // the key is cut to these when both are above 0
  // Second key: a reference column compared with body field n of the row
  // (kind 'I') or header entry n (kind 'E'); none when SecondKeyNo is 0.
  std::string SecondKeyField;
  char SecondKeyKind = 0;
  int SecondKeyNo = 0;
  std::vector<BodyLookupPair> Pairs;

  bool Defined() const { return Mode != "N"; }
  // Upper-case modes overwrite; lower-case ones only fill Null targets.
  bool Overwrites() const { return Mode == "X" || Mode == "A"; }
};

inline constexpr std::size_t kMostLookupPairs = 64;

// Reads the definition of field "F<n>" of the body type from the master
// form's field definitions (never the data file's copy). Pairs conditioned
// with "!" (dropped when the declaration kind occurs in the rest of the
// name) or "&" (kept only then) are filtered here; block names "{name}"
// expand to the lines of that CB25 block ("column::field"). A missing row or
// an unreadable table gives mode "N".
using BlockLineReader = std::function<bool(const std::string& name, std::vector<std::string>& lines)>;
BodyLookupDefinition LoadLookupDefinition(DataSet& fieldDefs, const std::string& bodyType,
                                          const std::string& fieldName, const std::string& declarationKind,
                                          const BlockLineReader& readBlock = {});

// The database and table of a definition's table text: "[alias]name",
// "folder/name", or "name" of the main database (empty database).
void SplitLookupTablePlace(const std::string& text, std::string& database, std::string& table);

// The key a field's text gives by the definition's cut.
std::string CutLookupKey(const BodyLookupDefinition& definition, const std::string& value);

}  // namespace vyr
