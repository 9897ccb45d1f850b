/*
 * Turns the rows of an export format into the typed values of an export record. A format's rows
 * are loaded in their stored order, and for a row a value is read from the source file's header,
 * the clock, a key number or a serial into a set of text, integer, number and date slots. The last
 * step then picks the slot that the field type calls for, cuts the text, and puts it into the
 * record, or into CSV text. The reading and the putting step must agree on which slot a field type
 * uses.
 */
#include "exchange/dbexport/ExportValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "exchange/dbexport/ExportFormatFields.h"
#include "exchange/dbexport/ExportSourceFile.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Prefixes and suffixes split off a number are often empty, and an empty search text is not handed
// to the replace.
std::string RemoveEveryOf(std::string text, const std::string& part) {
  return part.empty() ? text : Big5ReplaceAll(text, part, "");
}

// Comparing single bytes works on Big5 text because the second byte of a character starts at 0x40,
// above the digits, comma and point looked for here. When nothing is kept the result is "0", not
// an empty text.
std::string KeepCharacters(const std::string& text, const std::string& allowed) {
  std::string kept;
  for (const char c : text)
    if (allowed.find(c) != std::string::npos) kept += c;
  return kept.empty() ? std::string("0") : kept;
}

// The time of a header text: after a blank that stands before the first
// ":" (or "."), without the separators.
TDateTime ParseExportTimeValue(const std::string& entry) {
  // "2024/05/01 08:30:15" has its blank before the first ":", so the day is cut off and the digits
  // "083015" are parsed. A text that does not read as a time gives 0, the same as midnight.
  std::string text = entry;
  std::size_t separator = text.find(':');
  if (separator == std::string::npos) separator = text.find('.');
  const std::size_t blank = text.find(' ');
  if (separator != std::string::npos && blank != std::string::npos && blank < separator)
    text = Trim(text.substr(blank + 1));
  std::string digits;
  for (const char c : text)
    if (c != ':' && c != '.' && c != ' ') digits += c;
  TDateTime time = 0;
  return ParseTimeText(digits, time) ? time : 0;
}

// Lets a missing amount or date, which arrives here as 0, become a null field and not a zero.
ExportValue NumberOrNull(double number) {
  return number == 0 ? ExportValue{} : ExportValue::OfNumber(number);
}

// Works from the same slots as the typed record, but a zero or a missing date turns into an empty
// text; "0" is the number type that writes its zero.
std::string CsvTextByFieldType(const std::string& fieldType, const std::string& text,
                               const ExportRowValues& values) {
  const char type = fieldType.empty() ? ' ' : fieldType[0];
  switch (type) {
    case 'A':
    case 'a':
    case '-':
    case 'n':
    case 'c': return text;
    case 'I': return values.Integer == 0 ? std::string() : std::to_string(values.Integer);
    case 'N':
    case '#': return values.Number == 0 ? std::string() : GeneralFloatText(values.Number);
    case '0': return GeneralFloatText(values.Number);
    case 'D':
      if (values.Date <= 0) return {};
      // The time is shown when the date has a fraction: a value ending in .5 adds 12:00:00, a
      // whole one prints the day alone.
      return FormatDateTimeGeneral(
          values.Date != std::floor(values.Date) ? "yyyy/mm/dd hh:nn:ss" : "yyyy/mm/dd", values.Date);
    case 'T': return values.Date > 0 ? FormatDateTimeGeneral("hh:nn:ss", values.Date) : std::string();
    case '@':
      return values.Date > 0 ? FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", values.Date) : std::string();
    case 'M': {
      const std::vector<std::string> lines = TextToLines(text);
      std::string joined;
      // Whatever line ends the text had, the lines are joined by a single "\n" with none after the
      // last.
      for (std::size_t i = 0; i < lines.size(); ++i) joined += (i == 0 ? "" : "\n") + lines[i];
      return joined;
    }
    default: return {};
  }
}

}  // namespace

// The SEQ order matters to PutExportValue, where later rows may append to the field an earlier row
// filled.
std::vector<ExportSourceRow> LoadExportSourceRows(const std::string& code, bool items, std::string& error) {
  std::vector<ExportSourceRow> rows;
  try {
    Query query("");
    query.SetSQL(std::string("Select * From `") + (items ? "JRWBody" : "JRWForm") +
                 "` Where `Code` = :Code Order By `SEQ`");
    query.ParamByName("Code").SetAsString(code);
    query.Open();
    for (; !query.Eof(); query.Next()) {
      ExportSourceRow row;
      row.DataType = query.FieldByName("DataType").AsString();
      row.Condition = query.FieldByName("Condition").AsString();
      row.DataFrom = query.FieldByName("DataFrom").AsString();
      row.Line = static_cast<int>(query.FieldByName("Line").AsInteger());
      row.StartPos = static_cast<int>(query.FieldByName("StartPos").AsInteger());
      row.DataLen = static_cast<int>(query.FieldByName("DataLen").AsInteger());
      row.FieldName = query.FieldByName("FieldName").AsString();
      row.FieldType = query.FieldByName("FieldType").AsString();
      row.FieldLength = static_cast<int>(query.FieldByName("FieldLength").AsInteger());
      row.Note = query.FieldByName("Note").AsString();
      rows.push_back(std::move(row));
    }
  } catch (const std::exception& failure) {
    // Rows read before the failure are dropped, so a caller does not export half a format. error
    // is written on failure alone; an empty list without it means the code has no rows.
    error = failure.what();
    rows.clear();
  }
  return rows;
}

// The whole trimmed text must be a number: "12" and "-5" pass, while "12a", "+5", an empty text
// and a value too large for long long give nothing.
std::optional<long long> ReadExportWholeNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  long long value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [stop, failure] = std::from_chars(trimmed.data(), end, value);
  if (trimmed.empty() || failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

// An empty condition applies to all kinds. The kind is compared in upper case but the condition as
// stored, so "i" applies to none, like any other unknown condition.
bool ExportConditionApplies(const std::string& condition, const std::string& ieType) {
  const std::string wanted = Trim(condition);
  const std::string kind = Big5UpperCase(Trim(ieType));
  if (wanted.empty()) return true;
  if (wanted == "I") return kind == "I" || kind == "T" || kind == "X";
  if (wanted == "E") return kind == "E" || kind == "Y";
  return false;
}

// Positions count bytes from 1: start 3 and length 4 cut "CDEF" out of "ABCDEFGH". A start or
// length of 0 or less means no cut, and a memo then keeps its line ends as they are.
std::string CutExportText(const std::string& text, int startPos, int dataLen, bool memo) {
  if (startPos <= 0 || dataLen <= 0) return text;
  const auto cutOne = [startPos, dataLen](const std::string& line) {
    std::size_t from = static_cast<std::size_t>(startPos - 1);
    if (from >= line.size()) return std::string();
    std::size_t end = std::min(line.size(), from + static_cast<std::size_t>(dataLen));
    // Half a character at either edge is left out, never kept.
    if (!IsBig5CharBoundary(line, from)) ++from;
    // When a cut covers just half of a two-byte character, from moves up and meets end, and the
    // result is empty.
    if (end < line.size() && !IsBig5CharBoundary(line, end)) --end;
    return from < end ? line.substr(from, end - from) : std::string();
  };
  if (!memo) return cutOne(text);
  std::string joined;
  // A memo is cut line by line, as a column through the text. Each line ends in CR LF, the last
  // one too.
  for (const std::string& line : TextToLines(text)) joined += TrimRight(cutOne(line)) + "\r\n";
  return joined;
}

// "AABB1234567890" becomes "AA/BB/12/3456/7890" in style 1 and "AA/BB/12/345/67890" otherwise.
// Other lengths pass unchanged, so a number that already has its slashes does not get them twice.
std::string SlashDeclarationNo(const std::string& text, int style) {
  if (text.size() != 14) return text;
  if (style == 1)
    return text.substr(0, 2) + "/" + text.substr(2, 2) + "/" + text.substr(4, 2) + "/" + text.substr(6, 4) +
           "/" + text.substr(10, 4);
  return text.substr(0, 2) + "/" + text.substr(2, 2) + "/" + text.substr(4, 2) + "/" + text.substr(6, 3) +
         "/" + text.substr(9, 5);
}

// The first record takes the value itself. On later ones the marker in the note replaces it:
// "[只轉一行(0)]" gives "0", and "[只轉一行]" without parentheses gives an empty text. A note without the
// marker repeats the value on all records.
std::string OneLineNote(bool firstRecord, const std::string& note, const std::string& value) {
  if (firstRecord) return value;
  const std::string marker = LocalizeWording("[只轉一行"_b5);
  const std::size_t at = Big5Find(note, marker);
  if (at == std::string::npos) return value;
  const std::string rest = note.substr(at + marker.size());
  const std::size_t close = Big5Find(rest, "]");
  if (close == std::string::npos) return {};
  const std::string inner = rest.substr(0, close);
  if (inner.size() < 2 || inner.front() != '(' || inner.back() != ')') return {};
  return Trim(inner.substr(1, inner.size() - 2));
}

// Fills the slot that PutExportValue reads for the same field type; slots not written here keep
// what the caller passed in.
void ReadHeaderValueByFieldType(const ExportSourceFile& source, const ExportSourceRow& row, char dataType,
                                const std::string& fieldType, bool firstRecord, TDateTime now,
                                ExportRowValues& values) {
  const std::optional<long long> entryNo = ReadExportWholeNumber(row.DataFrom);
  // A source that is not an entry number is a constant: its text goes out as it stands, and the
  // steps on the note below do not apply.
  if (!entryNo) {
    values.Text = row.DataFrom;
    return;
  }
  const int number = static_cast<int>(*entryNo);
  const std::string value = OneLineNote(firstRecord, row.Note, source.HeaderLine(number, row.Line));
  const char type = fieldType.empty() ? ' ' : fieldType[0];
  std::string prefix, suffix;
  double amount = 0;
  switch (type) {
    case 'A':
      values.Text = value;
      if (dataType == 'A') values.Text = SlashDeclarationNo(value, 1);
      if (dataType == 'a') values.Text = SlashDeclarationNo(value, 2);
      break;
    case 'I':
      SplitNumberText(value, prefix, amount, suffix, true);
      // The minus sign may end up in the prefix. Testing for a positive amount keeps a number that
      // is already negative from being turned round.
      if (Trim(prefix) == "-" && amount > 0) amount = -amount;
      values.Integer = static_cast<std::int64_t>(std::trunc(amount));
      break;
    case 'N':
    case '#':
    case '0': {
      // Thousands commas go before the split, so "1,234" is read as one number. Text keeps the
      // value without prefix and suffix, since PutExportValue needs it to tell a written zero from
      // no number at all.
      SplitNumberText(RemoveEveryOf(value, ","), prefix, amount, suffix, true);
      values.Text = Trim(RemoveEveryOf(RemoveEveryOf(value, prefix), suffix));
      if (Trim(prefix) == "-" && amount > 0) amount = -amount;
      values.Number = amount;
      break;
    }
    // From "NT$1,234.50" type n keeps "1234.50" and type c keeps "1,234.50".
    case 'n': values.Text = KeepCharacters(value, "0123456789."); break;
    case 'c': values.Text = KeepCharacters(value, "0123456789,."); break;
    case 'D': {
      // Reads the whole entry, not the line picked above. The part before the first blank is tried
      // first, which leaves out a time behind the day.
      const std::string whole = Trim(source.EntryValue(number));
      TDateTime date = 0;
      const std::size_t blank = whole.find(' ');
      if (ParseDateText(whole.substr(0, blank), date)) {
        values.Date = date;
        break;
      }
      // Second try with the blanks taken out, so "2024 / 05 / 01" becomes "2024/05/01"; blanks
      // within double quotes stay. If this fails too, Date is not changed.
      std::string joined;
      bool quoted = false;
      for (const char c : whole) {
        if (c == '"') quoted = !quoted;
        if (c != ' ' || quoted) joined += c;
      }
      if (ParseDateText(joined, date)) values.Date = date;
      break;
    }
    case 'T': break;
    // A date-time field takes the moment passed in as now, whatever the entry holds.
    case '@': values.Date = now; break;
    default: values.Text = source.HeaderText(number); break;
  }
  // Takes one underscore off each end, "_AB_" to "AB". The length test keeps a lone "_", which is
  // both first and last character, out of the cut.
  if (Big5Find(row.Note, "[Del_]") != std::string::npos && values.Text.size() >= 2 &&
      values.Text.front() == '_' && values.Text.back() == '_')
    values.Text = values.Text.substr(1, values.Text.size() - 2);
}

std::string BuildKeyNumber(const ExportSourceFile& source, const std::string& note, int number) {
  std::string key;
  const std::size_t open = note.find('[');
  const std::size_t close = note.find(']');
  // The first "[" must stand before the first "]"; otherwise the key has no leading part from the
  // note.
  if (open != std::string::npos && close != std::string::npos && open < close)
    key = note.substr(open + 1, close - open - 1);
  key += source.EntryValue(13124) + source.EntryValue(10030);
  if (Big5Find(note, "P1KeyNo") != std::string::npos && number > 0) {
    // Keeps the last four digits: 7 gives "00007" and then "0007", while 12345 gives "2345", so
    // numbers repeat beyond 9999.
    const std::string digits = "0000" + std::to_string(number);
    key += digits.substr(digits.size() - 4);
  }
  return key;
}

// A serial too long for its field gives nothing and is not cut, because a shortened one could
// equal another. A size of 0 or less means no limit and no padding.
std::optional<std::string> SerialText(int fieldSize, long long n) {
  const std::string digits = std::to_string(n);
  if (fieldSize <= 0) return digits;
  if (static_cast<int>(digits.size()) > fieldSize) return std::nullopt;
  return PadLeftSpaces(digits, fieldSize);
}

void DateTimeSourceValue(const ExportSourceFile& source, const ExportSourceRow& row, int fieldSize,
                         TDateTime now, ExportRowValues& values) {
  // A source that is no number counts as 0, which here stands for the current moment.
  const int entryNo = static_cast<int>(ReadExportWholeNumber(row.DataFrom).value_or(0));
  const std::string entry = entryNo > 0 ? source.EntryValue(entryNo) : std::string();
  const char type = row.Type();
  if (type == '3') {
    // The part of now after the day count is the time: .25 is 06:00. A time of 0, be it midnight
    // or an unreadable entry, clears the text and sets Date to now.
    const TDateTime time = entryNo == 0 ? now - std::floor(now) : ParseExportTimeValue(entry);
    if (time == 0) {
      values.Date = now;
      values.Text.clear();
      return;
    }
    values.Date = time;
    // The field size chooses the layout; sizes not listed get the full form with colons.
    const char* pattern = fieldSize == 4   ? "hhnn"
                          : fieldSize == 5 ? "hh:nn"
                          : fieldSize == 6 ? "hhnnss"
                                           : "hh:nn:ss";
    values.Text = FormatDateTimeGeneral(pattern, time);
    return;
  }
  if (type == 't' || type == 'T') {
    TDateTime stamp = now;
    if (entryNo != 0) {
      stamp = DateTextValue(entry);
      // The time is added to a day that was read. Without one the stamp stays 0, so the text ends
      // up empty and a time does not pass for a date.
      if (stamp != 0) stamp += ParseExportTimeValue(entry);
    }
    values.Date = stamp;
    if (stamp == 0) {
      values.Text.clear();
      return;
    }
    std::string pattern = fieldSize == 19   ? "yyyy/mm/dd hh:nn:ss"
                          : fieldSize == 17 ? "yy/mm/dd hh:nn:ss"
                          : fieldSize == 15 ? "yyyymmdd hhnnss"
                          : fieldSize == 12 ? "yymmddhhnnss"
                                            : "yyyymmddhhnnss";
    // For T the note is the date pattern itself, and the size has no say.
    if (type == 'T') pattern = row.Note;
    values.Text = FormatDateTimeGeneral(pattern, stamp);
    return;
  }
  const TDateTime date = entryNo == 0 ? std::floor(now) : DateTextValue(entry);
  values.Date = date;
  if (date == 0) {
    values.Text.clear();
    return;
  }
  // Sizes below the full width get a two-digit year. M and m use the ROC year, in which 2024 is
  // 113. For other types Date is set and Text stays as it came.
  switch (type) {
    case 'D':
    case '1': values.Text = FormatDateTimeGeneral(fieldSize < 8 ? "yymmdd" : "yyyymmdd", date); break;
    case 'd':
    case '2': values.Text = FormatDateTimeGeneral(fieldSize < 10 ? "yy/mm/dd" : "yyyy/mm/dd", date); break;
    case 'M': values.Text = FormatROCDate("eeemmdd", date); break;
    case 'm': values.Text = FormatROCDate("eee/mm/dd", date); break;
    default: break;
  }
}

bool PutExportValue(ExportRecord& record, const ExportSourceRow& row, const ExportRowValues& values,
                    const std::string& ieType, bool csv) {
  // A row that does not apply puts nothing and still counts as success, so false is left to mean
  // an unknown field type.
  if (!ExportConditionApplies(row.Condition, ieType)) return true;
  const std::string& fieldType = row.FieldType;
  const std::string text = CutExportText(values.Text, row.StartPos, row.DataLen, fieldType == "M");
  if (csv) {
    record.Put(row.FieldName, ExportValueKind::Text,
               ExportValue::OfText(CsvTextByFieldType(fieldType, text, values)));
    // These letters must match the cases of CsvTextByFieldType; a type missing from either is put
    // as an empty text or reported as unknown.
    return !fieldType.empty() && std::string("Aa-ncIN#0DT@M").find(fieldType[0]) != std::string::npos;
  }
  const ExportRecordField* current = record.Find(row.FieldName);
  const char type = fieldType.empty() ? ' ' : fieldType[0];
  switch (type) {
    case 'A':
    case 'n':
    case 'c': record.Put(row.FieldName, ExportValueKind::Text, ExportValue::OfText(text)); return true;
    case 'a': {
      ExportValue joined;
      if (current && !current->Value.Null) joined = ExportValue::OfText(current->Value.Text + text);
      record.Put(row.FieldName, ExportValueKind::Text, joined);
      return true;
    }
    // Joins parts with a dash: "A1" in the record and " B2 " from this row give "A1-B2". An empty
    // part adds no dash, and an empty text already held gets none in front.
    case '-': {
      if (text.empty()) {
        if (!current) record.Put(row.FieldName, ExportValueKind::Text, {});
        return true;
      }
      ExportValue joined;
      if (current && !current->Value.Null)
        joined = ExportValue::OfText(current->Value.Text.empty() ? Trim(text)
                                                                 : current->Value.Text + "-" + Trim(text));
      record.Put(row.FieldName, ExportValueKind::Text, joined);
      return true;
    }
    case 'I':
      record.Put(row.FieldName, ExportValueKind::Integer, NumberOrNull(static_cast<double>(values.Integer)));
      return true;
    case 'N': {
      ExportValue value = NumberOrNull(values.Number);
      double zero = 1;
      // Number is 0 both for a written zero and for a missing amount. If Text reads as zero, 0 is
      // stored; an empty Text leaves the field null.
      if (values.Number == 0 && TryTextToFloat(Trim(values.Text), zero) && zero == 0)
        value = ExportValue::OfNumber(0);
      record.Put(row.FieldName, ExportValueKind::Float, value);
      return true;
    }
    // Unlike N, this type stores null for a written zero as well, while type 0 below stores 0 even
    // when no amount was found.
    case '#': record.Put(row.FieldName, ExportValueKind::Float, NumberOrNull(values.Number)); return true;
    case '0':
      record.Put(row.FieldName, ExportValueKind::Float, ExportValue::OfNumber(values.Number));
      return true;
    case 'D': record.Put(row.FieldName, ExportValueKind::Date, NumberOrNull(values.Date)); return true;
    case 'T': record.Put(row.FieldName, ExportValueKind::Time, NumberOrNull(values.Date)); return true;
    case '@': record.Put(row.FieldName, ExportValueKind::DateTime, NumberOrNull(values.Date)); return true;
    case 'M': record.Put(row.FieldName, ExportValueKind::Memo, ExportValue::OfText(text)); return true;
    default:
      // The field is still created, as a null text, so that the record has its column; a value put
      // there by an earlier row is not overwritten.
      if (!current) record.Put(row.FieldName, ExportValueKind::Text, {});
      return false;
  }
}

}  // namespace vyr
