// The field lists and pair lists of the advanced table transfer: the entry
// texts of fields ("CustNo (10.A)") and spreadsheet columns ("Invoice(3)"),
// the type letters and which of them may feed which, building a pair with its
// date pattern and warnings, the automatic pairing by name, the pair marks
// and the progress step of a run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

// "A" text, "S" small integer, "I" integer, "+" auto-increment, "L" Boolean,
// "N" float, "$" currency, "D" date, "T" time, "@" date-time, "y" bytes,
// "M" memo.
std::string FieldTypeLetter(FieldKind kind);
// The field's name, " (", its size, ".", its type letter and ")".
std::string FieldEntry(const FieldDef& field);
std::vector<std::string> FieldEntries(const std::vector<FieldDef>& fields);
// The column entries of a spreadsheet's header line: the non-empty cells of
// columns 1 to 100, each as its text, "(", the column number and ")".
std::vector<std::string> SpreadsheetColumns(const std::string& headerLine);
// The lines of a CSV file as Big5: a file saved as UTF-8 (it starts with the
// byte-order mark, or it holds non-ASCII text and all of it is valid UTF-8)
// is converted; any other file is Big5 already and stays as read.
void CSVLinesToBig5(std::vector<std::string>& lines);

// Whether a source of one type letter may feed a target of another.
bool TypesCompatible(const std::string& sourceLetter, const std::string& targetLetter);

// The marks of a pair: copy always, append to the target's text, copy only
// into an empty target.
inline constexpr const char* kCopyMark = "-->";
inline constexpr const char* kAppendMark = "+->";
inline constexpr const char* kIfEmptyMark = "==>";

struct PairContext {
  bool Spreadsheet = false;  // the source entries are spreadsheet columns
  bool LocalMode = false;    // the integer-to-small-integer warning
  bool WithMessages = true;
  // Asks the date pattern of a date source paired with a text target; the
  // default when the question is left unanswered.
  std::function<std::string()> AskDatePattern;
};

enum class PairResult { Added, NotSplit, Refused, Duplicate };

// Adds the pair of the two entries to the list (a date source and a text
// target get the asked pattern in square brackets). Refused types and
// duplicates are reported when messages are on.
PairResult AddFieldPair(const std::string& sourceEntry, const std::string& targetEntry,
                        const PairContext& context, std::vector<std::string>& pairs);
// Pairs every source entry with every target entry of the same name (text
// before "(", trimmed, any letter case), without messages.
void PairEqualNames(const std::vector<std::string>& sources, const std::vector<std::string>& targets,
                    const PairContext& context, std::vector<std::string>& pairs);
// Replaces the first occurrence of the two characters from by to.
void SetPairMark(std::string& pair, const std::string& from, const std::string& to);
// The pairs whose text begins with one of the columns.
void KeepPairsOfColumns(const std::vector<std::string>& columns, std::vector<std::string>& pairs);

struct FieldPair {
  std::string Source;  // a field name, or a column entry such as "Invoice(3)"
  std::string Target;
  std::string DatePattern;
  bool IfEmpty = false;  // "==>"
  bool Append = false;   // "+->"
};
// The pairs in list order; parsing stops at an entry without an arrow.
std::vector<FieldPair> ParsePairs(const std::vector<std::string>& entries);
// The column number of a column entry; 0 when it has none.
int ColumnNumber(const std::string& source);

// How many rows pass between two progress reports.
long long TransferProgressStep(long long rows);

}  // namespace vyr
