// Body totals (//T), amounts in words (//S, //s) and arithmetic (//M, //P)
// of the header formulas.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/BodyTypes.h"
#include "common/formulas/MathExpression.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/SayTotal.h"
#include "common/text/Wording.h"
#include "editors/entry/FormulaLine.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::formula {

using namespace literals;

namespace {

// The decimal code of a format written after //M (".", ".0" ...) or after
// a //T field number; -1 when it is none of them.
int FormatCode(const std::string& format, bool afterTotal) {
  // The two callers pass different shapes. //T hands over everything from the first dot of its
  // reference, so one separating dot is stripped: "..00" becomes ".00" and gives 103, and ".2"
  // becomes "2" and gives two decimals. //M passes its code whole, so ".00" gives 103 directly.
  if (format.empty()) return -1;
  const std::string code = afterTotal ? format.substr(1) : format;
  if (afterTotal) {
    if (code == ".") return 101;
    if (code == ".0") return 102;
    if (code == ".00") return 103;
    if (code == "U") return 201;
  } else {
    if (code == ".") return 101;
    if (code == ".0") return 102;
    if (code == ".00") return 103;
  }
  // The word codes are compared without their leading dot in both cases, so //M writes ".NT$" for
  // 107 and "..NT$" for 106.
  const std::string tail = afterTotal ? code : format.substr(1);
  if (tail == LocalizeWording("全進"_b5)) return 104;
  if (tail == LocalizeWording("全捨"_b5)) return 105;
  if (tail == ".NT$") return 106;
  if (tail == "NT$") return 107;
  std::int64_t digits = 0;
  // Plain digits count only after //T, because MathCommand reads its own single digit before it
  // calls here. A value above 8 falls through to -1.
  if (afterTotal && TryTextToInt(code, digits) && digits >= 0 && digits <= 8) return static_cast<int>(digits);
  return -1;
}

// Blanks around the marks are ignored, so a lone "-" in a wide field is already a rule. An empty
// or blank text is not one, since all_of would otherwise accept it.
bool IsRule(const std::string& text, char mark) {
  const std::string trimmed = Trim(text);
  return !trimmed.empty() &&
         std::all_of(trimmed.begin(), trimmed.end(), [mark](char c) { return c == mark; });
}

// Rows that match here carry no amount: formatting, unit removal and width measurement all skip
// them.
bool IsAnyRule(const std::string& text) { return IsRule(text, '-') || IsRule(text, 'v'); }

// The initial values are what a caller works with when the field has no definition: no unit, unit
// length 0 and attribute "R".
struct BodyFieldInfo {
  std::string UnitPosition;
  std::string DefaultUnit;
  std::string Attribute = "R";
  int UnitLength = 0;
};

// Never fails for the caller. A missing table or row returns the defaults, and an exception
// part-way returns whatever was read before it.
BodyFieldInfo ReadFieldInfo(char bodyType, int fieldNo) {
  BodyFieldInfo info;
  try {
    Table fields("CB22D", Global.WorkDataPath);
    if (!fields.Exists()) return info;
    fields.SetOpenMode(OpenMode::ReadOnly);
    fields.Open();
    if (!fields.Locate("Type;FieldNo", {std::string(1, bodyType), fieldNo})) return info;
    info.UnitPosition = Trim(fields.FieldByName("UnitPosition").AsString());
    // A default unit is taken over for these three positions only. For other positions it stays
    // empty, and option u then adds nothing.
    if (info.UnitPosition == "L" || info.UnitPosition == "l" || info.UnitPosition == "R")
      info.DefaultUnit = Trim(fields.FieldByName("DefaultUnit").AsString());
    const std::string attribute = Trim(fields.FieldByName("Attribute").AsString());
    if (!attribute.empty()) info.Attribute = attribute;
    info.UnitLength = static_cast<int>(fields.FieldByName("UnitLength").AsInteger());
  } catch (const std::exception&) {
    // Without the field definitions the defaults apply.
  }
  return info;
}

// TotalCommand fills this from the letters of the command and the collectors only read it.
// FormatGiven can be true while Format is -1, when a format was written but not recognised; the
// rows then keep their stored form.
struct TotalRequest {
  char BodyType = 'I';
  bool FromRule = false;  // A, K, D, B: from the last full rule row
  bool Joined = true;
  bool Block = false;    // option A
  bool AddUnit = false;  // u, U
  bool RemoveUnit = false;
  bool KeepV = false;
  int Format = -1;
  bool FormatGiven = false;
};

// The total rows at the end of the body: the values padded to the field width.
bool ReadTotalRows(const TotalRequest& request, int fieldNo, std::vector<std::string>& rows, int& width) {
  // Rows are picked by their mark, not by their content: the last run of adjacent "T" rows is the
  // total block, and an earlier run separated by another mark is ignored. False means there is
  // nothing to copy, and the callers then give up.
  rows.clear();
  Table body(BodyTypeTableName(std::string(1, request.BodyType)), Global.WorkDataPath);
  try {
    body.SetOpenMode(OpenMode::ReadOnly);
    body.Open();
  } catch (const std::exception&) {
    return false;
  }
  // The total block is marked "T" in the items' row-mark column for every body type.
  std::string markColumn = Global.Roles.BodyField("IV00");
  // Without a configured role for the mark column, the first body field is taken to hold the
  // marks.
  if (markColumn.empty()) markColumn = "F1";
  Field* mark = body.FindField(markColumn);
  Field* value = body.FindField("F" + std::to_string(fieldNo));
  if (!mark || !value) return false;
  width = value->Size();
  std::vector<std::string> marks;
  std::vector<std::string> values;
  for (body.First(); !body.Eof(); body.Next()) {
    marks.push_back(Trim(mark->AsString()));
    values.push_back(value->AsString());
  }
  // Searching from the end lets unmarked rows after the total block be skipped.
  int last = static_cast<int>(marks.size()) - 1;
  while (last >= 0 && marks[static_cast<std::size_t>(last)] != "T") --last;
  if (last < 0) return false;
  int first = last;
  while (first > 0 && marks[static_cast<std::size_t>(first - 1)] == "T") {
    // The current row is tested before stepping up, so the rule itself stays as the first row of
    // the result. With width 8 and the T rows "--------", "100", "--------", "200", the result is
    // the second rule and "200". A shorter rule such as "---" does not stop the walk.
    if (request.FromRule) {
      const std::string& text = values[static_cast<std::size_t>(first)];
      if (IsRule(text, '-') && static_cast<int>(Trim(text).size()) >= width) break;
    }
    --first;
  }
  if (request.FromRule) {
    // Stop at the last full rule: the rows after it are the total.
    for (int i = last; i >= first; --i) {
      const std::string& text = values[static_cast<std::size_t>(i)];
      if (IsRule(text, '-') && static_cast<int>(Trim(text).size()) >= width) {
        first = i;
        break;
      }
    }
  }
  // Padding to the field width gives rows comparable column positions, which the alignment in
  // CollectBodyTotals depends on.
  for (int i = first; i < static_cast<int>(marks.size()); ++i)
    if (marks[static_cast<std::size_t>(i)] == "T")
      rows.push_back(PadRightSpaces(values[static_cast<std::size_t>(i)], width));
  return !rows.empty();
}

// Builds one line from the rows. The rows "-----", "10 PCS", "20 KGS", "-----", "30 PCS" become
// "10PCS&20KGS&Total :30PCS": the opening rule is dropped, blanks inside a row vanish, and a later
// rule turns into the "Total :" label.
std::string JoinTotals(const std::vector<std::string>& lines, bool keepV) {
  std::string result;
  bool afterTotal = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& item = lines[i];
    if (i == 0 && IsRule(item, '-')) continue;
    if (IsRule(item, 'v') && !keepV) continue;
    std::string compact;
    for (char c : item)
      if (c != ' ') compact += c;
    if (IsRule(item, '-')) {
      if (!result.empty()) result += "&";
      result += "Total :";
      // Remembered so that the amount after the label follows it directly instead of being joined
      // with "&".
      afterTotal = true;
      continue;
    }
    if (!result.empty() && !afterTotal) result += "&";
    result += compact;
    afterTotal = false;
  }
  return result;
}

// Works on the rows in a fixed order: format the numbers, strip units, measure the columns, then
// align signs, units and rules. The measuring has to come after the first two steps because both
// change row lengths. The result is left in line.WorkList, and false means it is empty.
bool CollectBodyTotals(FormulaLine& line, const TotalRequest& request, int fieldNo) {
  line.WorkList.clear();
  std::vector<std::string> rows;
  int width = 0;
  if (!ReadTotalRows(request, fieldNo, rows, width)) return false;
  // The field definition needs another table to be opened, so it is read only when a format or a
  // unit option makes use of it.
  const bool needInfo = request.FormatGiven || request.AddUnit || request.RemoveUnit;
  const BodyFieldInfo info = needInfo ? ReadFieldInfo(request.BodyType, fieldNo) : BodyFieldInfo{};
  if (request.Format != -1) {
    for (std::string& row : rows) {
      if (IsAnyRule(row)) continue;
      std::string prefix;
      std::string suffix;
      double number = 0;
      SplitNumberText(row, prefix, number, suffix);
      // Code 201 (format "U") reduces the row to the text after its number, which leaves the unit
      // without the amount.
      if (request.Format == 201) {
        row = suffix;
        continue;
      }
      // Zero rows, including rows where no number was found, keep their stored text instead of
      // being formatted as an amount.
      if (number == 0) continue;
      if (info.UnitPosition != "R") {
        row = QuantityText(prefix, suffix, request.Format, number, width, info.Attribute);
      } else {
        // With the unit on the right, the number is formatted in the width that remains beside the
        // unit, and the unit is appended afterwards. With width 12 and unit length 3 the number
        // first gets 9 columns.
        int fit = width - info.UnitLength;
        std::string answer = QuantityText(prefix, "", request.Format, number, fit, info.Attribute);
        // A "nil" answer is retried with one more column each time. The limit of 200 ends the loop
        // if no width produces a number.
        while (answer == "nil" && fit < 200)
          answer = QuantityText(prefix, "", request.Format, number, ++fit, info.Attribute);
        row = std::string(Big5SafeHead(answer + suffix + "     ", static_cast<std::size_t>(width)));
      }
    }
  }
  if (request.RemoveUnit) {
    for (std::string& row : rows) {
      if (IsAnyRule(row)) continue;
      std::string prefix;
      std::string suffix;
      double number = 0;
      if (SplitNumberText(row, prefix, number, suffix, true, false) && !suffix.empty()) {
        // Searching from the right finds the unit behind the number even when the same letters
        // occur earlier in the row. The row may end up shorter than the field width, so the code
        // below checks lengths before writing to a column.
        const std::size_t at = row.rfind(suffix);
        if (at != std::string::npos) row = TrimRight(row.substr(0, at));
      }
    }
  }
  // Four widths steer the alignment: the longest row of any kind, the widest signed value without
  // its sign, the widest unsigned value with its trailing blanks, and the widest value with no
  // blanks around it.
  std::size_t longest = 0;
  std::size_t signedWidth = 0;
  std::size_t valueWidth = 0;
  std::size_t trimmedWidth = 0;
  for (const std::string& row : rows) {
    longest = std::max(longest, row.size());
    if (IsAnyRule(row)) continue;
    // The value width counts from the first character to the end of the
    // field, so that values stored as typed (left-aligned) keep their sign
    // column; a signed value is measured without its sign, apart from the others.
    const std::string left = TrimLeft(row);
    if (!left.empty() && (left[0] == '+' || left[0] == '-'))
      signedWidth = std::max(signedWidth, Trim(left.substr(1)).size());
    else
      valueWidth = std::max(valueWidth, left.size());
    trimmedWidth = std::max(trimmedWidth, Trim(row).size());
  }
  const std::string unit = request.AddUnit ? info.DefaultUnit : std::string();
  if (request.AddUnit && !unit.empty()) {
    // The unit goes in front of the value, so the value column widens by its length. A value of 8
    // characters in a field of 8 with the unit "USD" needs 11 columns, and the rows grow by 3 on
    // the left.
    valueWidth += unit.size();
    if (valueWidth > longest) {
      const std::size_t grow = valueWidth - longest;
      for (std::string& row : rows) {
        // Each row grows in its own character so that a rule remains a rule for the later IsRule
        // tests. A signed row takes the blanks after its sign.
        const char fill = IsRule(row, '-') ? '-' : IsRule(row, 'v') ? 'v' : ' ';
        const std::string left = TrimLeft(row);
        if (!left.empty() && (left[0] == '+' || left[0] == '-') && fill == ' ')
          row = std::string(1, left[0]) + std::string(grow, ' ') + row.substr(row.find(left[0]) + 1);
        else
          row = std::string(grow, fill) + row;
      }
      longest = valueWidth;
    }
  } else if (signedWidth >= valueWidth) {
    // Reserves one column for the sign when the signed values are at least as wide as the others.
    // For "-120.00" beside "80.00" the widths are 6 and 5, so the value column becomes 7.
    valueWidth = signedWidth + 1;
  }
  // One-based column where the value column begins, hence the c - 1 in the indexes below. A
  // longest row of 12 and a value width of 7 give c = 6, which is index 5. It never falls below 1.
  const std::size_t c = longest >= valueWidth ? longest - valueWidth + 1 : 1;
  // The first row is not realigned; when it is a "-" rule, both output forms below leave it out
  // anyway.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::string& row = rows[i];
    if (Trim(row).empty()) continue;
    if (IsRule(row, '-') || (IsRule(row, 'v') && request.KeepV)) {
      // Narrows the rule to the value column by blanking what lies before it and, for left-aligned
      // values, what lies behind them. With c = 6, a row length of 12 and a trimmed width of 5, a
      // full rule becomes 5 blanks, 5 dashes and 2 blanks.
      for (std::size_t k = 0; k + 1 < c && k < row.size(); ++k) row[k] = ' ';
      if (valueWidth > trimmedWidth)
        for (std::size_t k = c - 1 + trimmedWidth; k < row.size(); ++k) row[k] = ' ';
      continue;
    }
    if (IsRule(row, 'v')) continue;
    const std::string left = TrimLeft(row);
    if (!left.empty() && (left[0] == '+' || left[0] == '-')) {
      // Moves the sign to the start of the value column so that signs stand under each other. With
      // c = 5, "     -5.00" becomes "    - 5.00". The old position is cleared first, which keeps
      // the sign when both positions are the same.
      const std::size_t at = row.find(left[0]);
      row[at] = ' ';
      if (row.size() < c) row.resize(c, ' ');
      row[c - 1] = left[0];
    } else if (!unit.empty()) {
      // The unit overwrites the columns reserved for it. Signed rows took the branch above and get
      // no unit.
      if (row.size() < c - 1 + unit.size()) row.resize(c - 1 + unit.size(), ' ');
      row.replace(c - 1, unit.size(), unit);
    }
  }
  // The joined form yields a single line; otherwise each remaining row becomes a line of its own,
  // with its alignment intact.
  if (request.Joined) {
    const std::string joined = JoinTotals(rows, request.KeepV);
    if (!joined.empty()) line.WorkList.push_back(joined);
  } else {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i == 0 && IsRule(rows[i], '-')) continue;
      if (IsRule(rows[i], 'v') && !request.KeepV) continue;
      line.WorkList.push_back(rows[i]);
    }
  }
  return !line.WorkList.empty();
}

// Option A: the block as stored, rules narrowed to the value column.
bool CollectTotalBlock(FormulaLine& line, const TotalRequest& request, int fieldNo) {
  // Unlike CollectBodyTotals, this keeps the opening rule and applies no format or unit option.
  line.WorkList.clear();
  std::vector<std::string> rows;
  int width = 0;
  if (!ReadTotalRows(request, fieldNo, rows, width)) return false;
  std::vector<std::string> kept;
  for (const std::string& row : rows) {
    kept.push_back(row);
    // A "v" rule across the full width closes the block. It is kept as the last row, and rows
    // after it are dropped.
    if (IsRule(row, 'v') && static_cast<int>(Trim(row).size()) >= width) break;
  }
  std::size_t valueWidth = 0;
  for (const std::string& row : kept)
    if (!IsAnyRule(row)) valueWidth = std::max(valueWidth, TrimLeft(PadRightSpaces(row, width)).size());
  for (std::string& row : kept) {
    if (!IsAnyRule(row)) continue;
    // Blanks the left part of a rule down to the width of the values. With a field width of 10 and
    // values 6 wide, the first 4 characters are cleared and 6 rule marks remain.
    for (std::size_t k = 0; k + valueWidth < static_cast<std::size_t>(width) && k < row.size(); ++k)
      row[k] = ' ';
  }
  line.WorkList = kept;
  return !kept.empty();
}

// The number of entry n's trimmed first line, with its prefix and unit.
bool EntryNumberParts(int entryNo, std::string& prefix, double& number, std::string& suffix) {
  const std::vector<std::string> lines = WorkEntryLines(ResolveRefEntryNo(entryNo));
  // The outputs are reset first, so a caller that ignores the result sees 0 and empty texts for an
  // entry without lines.
  prefix.clear();
  suffix.clear();
  number = 0;
  if (lines.empty()) return false;
  return SplitNumberText(Trim(lines[0]), prefix, number, suffix);
}

// The total under the first "-" rule of field n of the body, 0 when none.
double BodyTotal(char bodyType, int fieldNo) {
  // Used by //M, where a total has to be a plain number: a missing table, field or rule gives 0
  // instead of an error. The row marks that ReadTotalRows relies on play no part here.
  try {
    Table body(BodyTypeTableName(std::string(1, bodyType)), Global.WorkDataPath);
    body.SetOpenMode(OpenMode::ReadOnly);
    body.Open();
    Field* value = body.FindField("F" + std::to_string(fieldNo));
    if (!value) return 0;
    bool underRule = false;
    for (body.First(); !body.Eof(); body.Next()) {
      const std::string text = value->AsString();
      // The row straight after the rule decides the result, even when it holds no number; later
      // rows are not searched.
      if (underRule) {
        std::string prefix;
        std::string suffix;
        double number = 0;
        SplitNumberText(text, prefix, number, suffix);
        return number;
      }
      // The rule must fill the stored text without blanks around it, so a short dash padded with
      // blanks does not start the total.
      if (IsRule(text, '-') && Trim(text).size() == text.size()) underRule = true;
    }
  } catch (const std::exception&) {
    return 0;
  }
  return 0;
}

}  // namespace

// s is the index of the command's first slash, so the body letter stands at s + 3. False leaves
// the text untouched. Once a body field reference is found, the command is either replaced by the
// rows or removed, and the result tells whether the text changed.
bool TotalCommand(FormulaLine& line, std::size_t s) {
  std::string& text = line.Text;
  if (s + 3 >= text.size()) return false;
  TotalRequest request;
  const char kind = text[s + 3];
  switch (kind) {
    case 'I':
    case 'i': request.BodyType = 'I'; break;
    case 'P':
    case 'p': request.BodyType = 'P'; break;
    case 'X':
    case 'x': request.BodyType = 'X'; break;
    case 'T':
    case 't': request.BodyType = 'T'; break;
    case 'A':
      request.BodyType = 'I';
      request.FromRule = true;
      break;
    case 'K':
      request.BodyType = 'P';
      request.FromRule = true;
      break;
    case 'D':
      request.BodyType = 'X';
      request.FromRule = true;
      break;
    case 'B':
      request.BodyType = 'T';
      request.FromRule = true;
      break;
    default: return false;
  }
  // Upper case asks for one joined line, lower case for separate rows. The letters A, K, D and B
  // exist in upper case only and therefore always join.
  request.Joined = std::isupper(static_cast<unsigned char>(kind)) != 0;
  std::size_t at = s + 4;
  // One option letter may stand between the body letter and the bracket. U and R act like u and r
  // but also keep the "v" rules; an unknown letter is ignored.
  if (at < text.size() && text[at] != '[') {
    switch (text[at]) {
      case 'A': request.Block = true; break;
      case 'u': request.AddUnit = true; break;
      case 'U':
        request.AddUnit = true;
        request.KeepV = true;
        break;
      case 'r': request.RemoveUnit = true; break;
      case 'R':
        request.RemoveUnit = true;
        request.KeepV = true;
        break;
      case 'v': request.KeepV = true; break;
      default: break;
    }
  }
  // Item and row ranges of the reference do not apply to totals.
  BodyFieldRef ref;
  if (!FindBodyFieldReference(text, s, ref)) return false;
  const std::size_t bracket = ref.Bracket;
  const std::size_t end = ref.End;
  const int fieldNo = ref.FieldNo;
  // Set as soon as the reference parses, before the rows are read, so it is also set when no total
  // is found.
  if (kind == 'D' || kind == 'X' || kind == 'x') Global.ETradeTotalCopied = true;
  const std::string reference = text.substr(bracket + 1, end - bracket - 1);
  const std::size_t dot = reference.find('.');
  if (dot != std::string::npos && !request.Block) {
    request.FormatGiven = true;
    std::string format = reference.substr(dot);
    // A format ends at the first comma: from "..00,3" only "..00" reaches FormatCode.
    if (const std::size_t comma = format.find(','); comma != std::string::npos) format.erase(comma);
    request.Format = FormatCode(format, true);
  }
  const bool found =
      request.Block ? CollectTotalBlock(line, request, fieldNo) : CollectBodyTotals(line, request, fieldNo);
  // Resets the options left in the line, so that PlaceCopiedLines works with default ones for a
  // total.
  line.Ref = ReferenceOptions{};
  const std::string before = text;
  text = found ? PlaceCopiedLines(line, s, end, -1, false) : RemoveCommand(text, s, end);
  return text != before;
}

// Reads the amount from an entry reference or from digits written in the line, turns it into words
// and rebuilds the line. False means an unknown selector or an unusable reference, and the text is
// then unchanged.
bool SayTotalCommand(FormulaLine& line, std::size_t s) {
  std::string& text = line.Text;
  if (s + 3 >= text.size()) return false;
  const bool withPrefix = text[s + 2] == 'S';
  const char selector = text[s + 3];
  int code = 0;
  int chinese = 0;
  bool noPrefix = !withPrefix;
  // These four letters are case-sensitive and choose the Chinese styles 1 to 4. The remaining
  // selectors are compared in upper case, so "a" and "A" mean the same.
  switch (selector) {
    case 'S': chinese = 1; break;
    case 's': chinese = 2; break;
    case 'T': chinese = 3; break;
    case 't': chinese = 4; break;
    default: {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(selector)));
      switch (upper) {
        case ' ':
        case '<':
        case 'L':
        case 'M': code = 99; break;
        case 'A': code = 1; break;
        case 'B':
        case '$': code = 2; break;
        case 'J': code = 3; break;
        case 'E': code = 4; break;
        case 'C': code = 5; break;
        case 'H': code = 6; break;
        case 'G': code = 7; break;
        case 'I': code = 8; break;
        case 'F': code = 9; break;
        case 'D': code = 51; break;
        case 'K': code = 52; break;
        case '?': code = 98; break;
        case 'N':
        // Same wording code as "?", but the "*" prefix is suppressed even for //S.
        case 'O':
          code = 98;
          noPrefix = true;
          break;
        case '2': code = 97; break;
        case '3': code = 96; break;
        default: return false;
      }
    }
  }
  const std::string prefixText = noPrefix ? "" : "*";
  // In "//S<5>" the "<" serves as selector and as start of the reference, so reading begins at s +
  // 3 instead of after the selector.
  const std::size_t refStart = selector == '<' ? s + 3 : s + 4;
  std::string amountPrefix;
  std::string unit;
  double amount = 0;
  std::vector<double> amounts;
  std::size_t after = refStart;
  bool negative = false;
  if (refStart < text.size() && text[refStart] == '<' && Big5Find(text, ">", refStart) != std::string::npos) {
    std::size_t end = 0;
    double width = 0;
    ReferenceOptions options;
    const int entryNo = ParseEntryReference(text, refStart, end, width, options);
    if (entryNo <= 0) return false;
    const std::vector<std::string> lines = WorkEntryLines(ResolveRefEntryNo(entryNo));
    if (lines.empty()) return false;
    const std::string first = Trim(lines[0]);
    std::string suffix;
    SplitNumberText(first, amountPrefix, amount, suffix);
    // An empty entry or a negative amount has no wording, so the command disappears from the line.
    // That counts as handled, hence true.
    if (first.empty() || amount < 0) {
      text = RemoveCommand(text, s, end);
      return true;
    }
    unit = suffix;
    negative = Trim(amountPrefix) == "-";
    // Several amounts: blank-separated parts each with a number.
    std::vector<std::string> parts;
    for (std::size_t from = 0; from < first.size();) {
      const std::size_t blank = first.find(' ', from);
      parts.push_back(first.substr(from, blank == std::string::npos ? std::string::npos : blank - from));
      if (blank == std::string::npos) break;
      from = blank + 1;
    }
    // Blank parts, words without a number and zero amounts are left out. "100 200" gives two
    // amounts and takes the joined wording further down; a single one is worded from the amount
    // read above.
    for (const std::string& part : parts) {
      std::string p;
      std::string u;
      double n = 0;
      if (SplitNumberText(part, p, n, u) && n > 0) amounts.push_back(n);
    }
    after = end + 1;
  } else {
    std::string digits;
    // Without a reference, the text up to the first digit is skipped, then digits, commas and dots
    // are taken. "1,250.50" is read as 1250.50, and the text after it becomes the rest of the
    // line.
    std::size_t i = refStart;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    while (i < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ',' || text[i] == '.')) {
      if (text[i] != ',') digits += text[i];
      ++i;
    }
    TryTextToFloat(digits, amount);
    after = i;
  }
  const std::string rest = after < text.size() ? text.substr(after) : std::string();
  // Chinese wording replaces the whole line, including the text before the command and after the
  // amount.
  if (chinese) {
    const std::string words = ChineseAmountText(chinese, amount);
    // A refusal (數值太大, 數值有小數) is no amount to mark as a refund.
    const bool refused = words.rfind(LocalizeWording("數值"_b5), 0) == 0;
    text = (negative && !refused ? LocalizeWording("退"_b5) : std::string()) + words;
    return true;
  }
  std::string words;
  if (amounts.size() > 1) {
    for (double each : amounts) {
      std::string said = SayTotalText(prefixText, code, Trim(amountPrefix), each, unit);
      if (words.empty()) {
        words = said;
      } else {
        // Splices the wordings together: the last 6 characters so far, the length of " ONLY.",
        // give way to " AND ", and the next wording loses its first 10 characters, the length of
        // "SAY TOTAL ". The length checks keep short wordings from underflowing.
        words = words.substr(0, words.size() >= 6 ? words.size() - 6 : 0) + " AND " +
                (said.size() > 10 ? said.substr(10) : std::string());
      }
    }
    // The text after the command up to its first "|", blank or "/" goes in
    // after the "SAY TOTAL" head of the words, the rest at the end.
    std::size_t cut = rest.size();
    for (const char* mark : {"|", " ", "/"}) cut = std::min(cut, Big5Find(rest, mark, 0));
    // Limited to the length of the words, because substr throws when its start lies beyond the
    // end. With the rest "(USD) x" the cut is 5, so "(USD)" goes in after the head and " x" ends
    // the line.
    const std::size_t head = std::min<std::size_t>(10, words.size());
    text = text.substr(0, s) + words.substr(0, head) + rest.substr(0, cut) + words.substr(head) +
           rest.substr(cut);
    return true;
  }
  words = SayTotalText(prefixText, code, Trim(amountPrefix), amount, unit);
  // //S2 and //S3 say a second entry named after the first: the text between
  // the two stays, the second words lose their last character, and //S2 ends
  // with " ONLY." where //S3 keeps the text after the second reference.
  const std::size_t second = code == 97 || code == 96 ? Big5Find(rest, "<", 0) : std::string::npos;
  if (second != std::string::npos && Big5Find(rest, ">", second) != std::string::npos) {
    std::size_t end = 0;
    double width = 0;
    ReferenceOptions options;
    const int entryNo = ParseEntryReference(rest, second, end, width, options);
    const std::vector<std::string> lines =
        entryNo > 0 ? WorkEntryLines(ResolveRefEntryNo(entryNo)) : std::vector<std::string>{};
    // If the second entry cannot be read, control falls through to the single-amount form below,
    // which keeps the reference text in the rest.
    if (!lines.empty()) {
      std::string secondPrefix;
      std::string secondUnit;
      double secondAmount = 0;
      SplitNumberText(Trim(lines[0]), secondPrefix, secondAmount, secondUnit);
      std::string secondWords = SayTotalText(prefixText, code, Trim(secondPrefix), secondAmount, secondUnit);
      if (!secondWords.empty()) secondWords.pop_back();
      const std::string tail = end + 1 < rest.size() ? rest.substr(end + 1) : std::string();
      text =
          text.substr(0, s) + words + rest.substr(0, second) + secondWords + (code == 97 ? " ONLY." : tail);
      return true;
    }
  }
  // The rest follows after exactly one blank, however many were typed; a blank rest is dropped.
  text = text.substr(0, s) + words + (Trim(rest).empty() ? std::string() : " " + TrimLeft(rest));
  return true;
}

// Runs MathCommand on a temporary line with the command at index 0, so the formula must begin with
// its three-character command. The result flag can be ignored because a failed calculation leaves
// Text as it was, and the formula comes back unchanged.
std::string EvaluateMathFormula(const std::string& formula) {
  std::vector<std::string> lines{formula};
  FormulaLine line(lines);
  line.Text = formula;
  MathCommand(line, 0);
  return line.Text;
}

// Replaces the entry references and body totals by plain numbers, evaluates the remaining
// expression and writes the formatted value. Everything after the format belongs to the
// expression, so no text behind the command survives a successful call. The line is assigned only
// at the end, which keeps it intact on an error.
bool MathCommand(FormulaLine& line, std::size_t s) {
  std::string& text = line.Text;
  std::size_t at = s + 3;
  int format = -1;
  // A digit from 0 to 8 straight after the command is taken as the number of decimals, not as part
  // of the expression: "//M12*3" calculates 2*3 with one decimal.
  if (at < text.size() && text[at] >= '0' && text[at] <= '8') {
    format = text[at] - '0';
    ++at;
  } else if (at < text.size() && text[at] == '.') {
    // A dotted format reaches up to the opening parenthesis, as in "//M.00(<3>*2)". Without a
    // parenthesis the whole remainder is read as the format and the expression is empty.
    const std::size_t paren = text.find('(', at);
    const std::string code = text.substr(at, paren == std::string::npos ? std::string::npos : paren - at);
    format = FormatCode(code, false);
    at = paren == std::string::npos ? text.size() : paren;
  }
  const std::string prefix = text.substr(0, s);
  std::string expression = Trim(text.substr(std::min(at, text.size())));
  std::string unitBefore;
  std::string unitAfter;
  // Each pass replaces the first reference by a number, which removes one "<" and lets the loop
  // end. An unclosed "<" stops it and stays for the evaluator.
  for (;;) {
    const std::size_t open = Big5Find(expression, "<");
    if (open == std::string::npos) break;
    const std::size_t close = Big5Find(expression, ">", open);
    if (close == std::string::npos) break;
    std::string reference = expression.substr(open + 1, close - open - 1);
    bool unitFront = false;
    bool unitBack = false;
    const std::string upper = Big5UpperCase(reference);
    // "<UNIT+5>" puts the text before entry 5's number in front of the result, and "<5+UNIT>" puts
    // the text after it behind. If several references ask for the same side, the last one decides.
    if (upper.rfind("UNIT+", 0) == 0) {
      unitFront = true;
      reference = reference.substr(5);
    } else if (upper.size() > 5 && upper.substr(upper.size() - 5) == "+UNIT") {
      unitBack = true;
      reference = reference.substr(0, reference.size() - 5);
    }
    double fallback = 0;
    bool hasFallback = false;
    // What follows the first dot is the default, so "<5.1.5>" means entry 5 with default 1.5. The
    // dot part is cut off even when it is no number, so that the entry number can still be read.
    if (const std::size_t dot = reference.find('.'); dot != std::string::npos) {
      hasFallback = TryTextToFloat(Trim(reference.substr(dot + 1)), fallback);
      reference.erase(dot);
    }
    std::int64_t entryNo = 0;
    double number = 0;
    if (TryTextToInt(Trim(reference), entryNo) && entryNo > 0) {
      std::string numberPrefix;
      std::string suffix;
      const bool read = EntryNumberParts(static_cast<int>(entryNo), numberPrefix, number, suffix);
      // The default stands in for an empty entry; text without a number
      // counts 0.
      if (!read && hasFallback) {
        const std::vector<std::string> lines = WorkEntryLines(ResolveRefEntryNo(static_cast<int>(entryNo)));
        if (lines.empty() || Trim(lines[0]).empty()) number = fallback;
      }
      if (unitFront) unitBefore = Trim(numberPrefix);
      if (unitBack) unitAfter = Trim(suffix);
    }
    // A reference that names no positive entry number is replaced by 0, so the expression stays
    // complete.
    expression = expression.substr(0, open) + FloatToPlainText(number) + expression.substr(close + 1);
  }
  for (;;) {
    const std::size_t open = Big5Find(expression, "[");
    if (open == std::string::npos) break;
    const std::size_t close = Big5Find(expression, "]", open);
    // Needs a body letter and at least one more character between the brackets: "[I5]" has its
    // closing bracket at open + 3 and passes, "[I]" ends the loop.
    if (close == std::string::npos || close < open + 3) break;
    const char bodyType = static_cast<char>(std::toupper(static_cast<unsigned char>(expression[open + 1])));
    const int fieldNo = TextToIntDef(expression.substr(open + 2, close - open - 2), 0);
    expression = expression.substr(0, open) + FloatToPlainText(BodyTotal(bodyType, fieldNo)) +
                 expression.substr(close + 1);
  }
  const double value = EvaluateMathExpression(expression);
  // The parse state belongs to the most recent evaluation, so it has to be fetched before another
  // expression is evaluated.
  const MathParseState state = LastMathParse();
  if (state.ParseError || state.MathError) return false;
  std::string written = QuantityText("", "", format, value, -1, "R");
  if (!unitBefore.empty()) written = unitBefore + " " + written;
  if (!unitAfter.empty()) written += " " + unitAfter;
  text = prefix + written;
  return true;
}

}  // namespace vyr::formula
