/*
 * Turns fields and spreadsheet columns into entry texts, joins two entries into a pair text and
 * reads such texts back into FieldPair records. A pair lives as plain text in the caller's list,
 * so AddFieldPair, which writes name, mark, name and optional pattern, and ParsePairs, which takes
 * them apart, must agree on that layout. SetPairMark changes the mark in the text between those
 * two steps. Nothing is remembered between calls; the lists belong to the caller and are changed
 * in place.
 */
#include "dbadmin/transfer/TransferPairs.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "common/MessageBox.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// An entry's name and its type part (".A)"); false without " (".
bool SplitEntry(const std::string& entry, std::string& name, std::string& type) {
  // "CustNo (10.A)" gives the name "CustNo" and the type ".A)". The dot is searched from the
  // bracket on, so a dot inside the name does not count.
  const std::size_t open = entry.find(" (");
  if (open == std::string::npos) return false;
  name = entry.substr(0, open);
  const std::size_t dot = entry.find('.', open);
  type = dot == std::string::npos ? std::string() : entry.substr(dot);
  return true;
}

std::string LetterOf(const std::string& type) {
  // ".A)" holds the letter between the dot and the closing bracket.
  if (type.size() < 3) return {};
  return type.substr(1, type.size() - 2);
}

std::string PairName(const std::string& entry) {
  // Without a bracket, find gives npos and the whole text is the name. "CustNo (10.A)" and
  // "custno(3)" both become "CUSTNO", which lets a field meet a spreadsheet column.
  return Big5UpperCase(Trim(entry.substr(0, entry.find('('))));
}

}  // namespace

std::string FieldTypeLetter(FieldKind kind) {
  switch (kind) {
    case FieldKind::String: return "A";
    case FieldKind::SmallInt: return "S";
    case FieldKind::Integer: return "I";
    case FieldKind::AutoInc: return "+";
    case FieldKind::Boolean: return "L";
    case FieldKind::Float: return "N";
    case FieldKind::Currency: return "$";
    case FieldKind::Date: return "D";
    case FieldKind::Time: return "T";
    case FieldKind::DateTime: return "@";
    case FieldKind::Bytes: return "y";
    case FieldKind::Memo: return "M";
  }
  return "?";
}

std::string FieldEntry(const FieldDef& field) {
  return field.Name + " (" + std::to_string(field.Size) + "." + FieldTypeLetter(field.Kind) + ")";
}

std::vector<std::string> FieldEntries(const std::vector<FieldDef>& fields) {
  std::vector<std::string> entries;
  for (const FieldDef& field : fields) entries.push_back(FieldEntry(field));
  return entries;
}

void CSVLinesToBig5(std::vector<std::string>& lines) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool marked = !lines.empty() && lines.front().starts_with(kByteOrderMark);
  if (marked) lines.front().erase(0, kByteOrderMark.size());
  // Without the mark the whole file is judged before a line is changed: one line that is not valid
  // UTF-8 leaves them all as read, and so does a file of plain ASCII.
  if (!marked) {
    bool wide = false;
    for (const std::string& line : lines) {
      if (std::none_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        continue;
      // Valid UTF-8 decodes and encodes back to the same bytes.
      if (CodePointsToUtf8(Utf8ToCodePoints(line)) != line) return;
      wide = true;
    }
    if (!wide) return;
  }
  for (std::string& line : lines) line = Utf8ToBig5(line);
}

std::vector<std::string> SpreadsheetColumns(const std::string& headerLine) {
  std::vector<std::string> columns;
  for (int n = 1; n <= 100; ++n) {
    // The number is the cell's place in the line, not its place among the entries kept: the cells
    // "A", "" and "C" give "A(1)" and "C(3)".
    const std::string cell = GetCSVField(headerLine, n);
    if (!cell.empty()) columns.push_back(cell + "(" + std::to_string(n) + ")");
  }
  return columns;
}

// The table runs from source to target and is not symmetric: "S" may feed "A", but "A" may not
// feed "S". A letter without a row, such as "L", feeds only itself.
bool TypesCompatible(const std::string& source, const std::string& target) {
  if (source == target) return true;
  static const std::map<std::string, std::set<std::string>> kAccepted = {
      {"A", {"M", "D"}},      {"M", {"A"}},           {"D", {"A"}},
      {"S", {"I", "A", "N"}}, {"N", {"S", "I", "A"}}, {"I", {"N", "A", "S"}}};
  const auto found = kAccepted.find(source);
  return found != kAccepted.end() && found->second.count(target) > 0;
}

PairResult AddFieldPair(const std::string& sourceEntry, const std::string& targetEntry,
                        const PairContext& context, std::vector<std::string>& pairs) {
  std::string sourceName, sourceType, targetName, targetType;
  if (context.Spreadsheet) {
    sourceName = sourceEntry;
  } else if (!SplitEntry(sourceEntry, sourceName, sourceType)) {
    return PairResult::NotSplit;
  }
  if (!SplitEntry(targetEntry, targetName, targetType)) return PairResult::NotSplit;
  // A column has no type of its own and takes the target's, so the type check below passes and no
  // date pattern is asked.
  if (context.Spreadsheet) sourceType = targetType;
  std::string pattern;
  if (sourceType == ".D)" && targetType == ".A)") {
    pattern = context.AskDatePattern ? context.AskDatePattern() : std::string("yyyy/mm/dd");
    if (pattern.empty()) pattern = "yyyy/mm/dd";
    pattern = "[" + pattern + "]";
  }
  if (context.LocalMode && sourceType == ".I)" && targetType == ".S)")
    ShowMessageBox("注意：長整數轉到短整數的欄位，超過 32767 的數值無法轉入 !"_b5, mtInformation, mbOK);
  if (!TypesCompatible(LetterOf(sourceType), LetterOf(targetType))) {
    if (context.WithMessages) ShowMessageBox("資料的型態不同 !"_b5, mtError, mbOK);
    return PairResult::Refused;
  }
  const std::string pair = sourceName + kCopyMark + targetName + pattern;
  // The whole text is compared, mark and pattern included, so the same two fields with another
  // date pattern are not a duplicate.
  if (std::find(pairs.begin(), pairs.end(), pair) != pairs.end()) {
    if (context.WithMessages) ShowMessageBox("這筆資料已存在 !"_b5, mtWarning, mbOK);
    return PairResult::Duplicate;
  }
  pairs.push_back(pair);
  return PairResult::Added;
}

void PairEqualNames(const std::vector<std::string>& sources, const std::vector<std::string>& targets,
                    const PairContext& context, std::vector<std::string>& pairs) {
  PairContext quiet = context;
  quiet.WithMessages = false;
  for (const std::string& source : sources)
    for (const std::string& target : targets)
      if (PairName(source) == PairName(target)) AddFieldPair(source, target, quiet, pairs);
}

void SetPairMark(std::string& pair, const std::string& from, const std::string& to) {
  const std::size_t at = pair.find(from);
  if (at != std::string::npos) pair.replace(at, from.size(), to);
}

void KeepPairsOfColumns(const std::vector<std::string>& columns, std::vector<std::string>& pairs) {
  std::erase_if(pairs, [&](const std::string& pair) {
    // The closing bracket of a column entry keeps this prefix test exact: "Invoice(1)" does not
    // match "Invoice(10)-->No". An empty column list removes every pair.
    return std::none_of(columns.begin(), columns.end(),
                        [&](const std::string& column) { return pair.rfind(column, 0) == 0; });
  });
}

std::vector<FieldPair> ParsePairs(const std::vector<std::string>& entries) {
  std::vector<FieldPair> pairs;
  for (const std::string& entry : entries) {
    FieldPair pair;
    // npos is the largest value, so any mark found replaces it and the leftmost of the three ends
    // up in arrow.
    std::size_t arrow = std::string::npos;
    for (const char* mark : {kIfEmptyMark, kAppendMark, kCopyMark}) {
      const std::size_t at = entry.find(mark);
      if (at != std::string::npos && at < arrow) arrow = at;
    }
    if (arrow == std::string::npos) break;
    pair.IfEmpty = entry.find(kIfEmptyMark) != std::string::npos;
    pair.Append = !pair.IfEmpty && entry.find(kAppendMark) != std::string::npos;
    pair.Source = entry.substr(0, arrow);
    // Each mark is three characters long. "Day-->Text[yyyy/mm/dd]" has its arrow at 3 and leaves
    // "Text[yyyy/mm/dd]", 16 characters with the bracket at 4; the pattern is then the 16 - 4 - 2
    // = 10 characters from 5, and the target is cut to "Text".
    std::string rest = entry.substr(arrow + 3);
    const std::size_t open = rest.find('[');
    if (!rest.empty() && rest.back() == ']' && open != std::string::npos) {
      pair.DatePattern = rest.substr(open + 1, rest.size() - open - 2);
      rest.resize(open);
    }
    pair.Target = rest;
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

int ColumnNumber(const std::string& source) {
  const std::size_t open = source.find('(');
  const std::size_t close = source.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return 0;
  const std::string digits = source.substr(open + 1, close - open - 1);
  // The limit of six digits keeps std::stoi within the range of int, so it cannot throw here.
  if (digits.empty() || digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(digits);
}

// The result is at least 1 for any count, zero included, so callers can use it as a divisor. From
// 500000 rows on there are about 5000 reports: 1000000 rows give a step of 200.
long long TransferProgressStep(long long rows) {
  if (rows < 5000) return 1;
  if (rows < 10000) return 2;
  if (rows < 50000) return 5;
  if (rows < 100000) return 10;
  if (rows < 500000) return 100;
  return rows / 5000;
}

}  // namespace vyr
