/*
 * Fixed-column tariff lines are cut into records here, and the records are gathered as rows
 * ordered by code and start day. Both line parsers share the column, date and rate helpers, which
 * turn blank columns into 0 for a date and -1 for a rate, so later steps can tell absent from
 * zero. Media lines can first be merged into longer periods. The row set then settles overlaps as
 * records are written, and its later passes rely on the key order that puts the periods of a code
 * side by side. Closing periods before dropping ended ones matters, because an open row gains an
 * end date only in the former.
 */
#include "refdata/TariffRecords.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "platform/system/DateTime.h"
#include "platform/text/Trim.h"

namespace vyr {

// The order must follow the TariffRate enumerators, since a rate's index in a record also selects
// its field name here.
const std::array<const char*, TariffRateCount> kTariffRateFields{
    "NormalQTYDutyRate",       "NormalPriceDutyRate",      "SpecialQTYDutyRate",
    "SpecialPriceDutyRate",    "FloatNormalQTYDutyRate",   "FloatNormalPriceDutyRate",
    "FloatSpecialQTYDutyRate", "FloatSpecialPriceDutyRate"};

// This date is compared for equality as a marker of an open period, so parsing and storing must
// both take it from here.
TDateTime TariffOpenEnd() { return EncodeDate(2110, 12, 31); }

namespace {

// Columns from..to of a line (1-based, inclusive); columns past its end
// are blanks and left out.
std::string_view ColumnView(std::string_view line, std::size_t from, std::size_t to) {
  // The check comes first because substr throws for a start beyond the end. A line of 10
  // characters asked for columns 8 to 12 gives the three characters from offset 7.
  if (from > line.size()) return {};
  return line.substr(from - 1, std::min(to, line.size()) - from + 1);
}

// Control characters are cut along with blanks. The cast keeps bytes from 0x80 up, such as Big5
// lead bytes, from comparing as negative where char is signed.
std::string_view TrimView(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::string TrimmedColumns(std::string_view line, std::size_t from, std::size_t to) {
  return std::string(TrimView(ColumnView(line, from, to)));
}

double RateOrAbsent(std::string_view text) {
  text = TrimView(text);
  // -1 marks an absent rate, so a blank column stays distinct from a rate of 0.
  return text.empty() ? -1 : TextToFloatOrDefault(text, -1);
}

// Every "* " of a levy-rule text becomes "*".
std::string TariffModeText(std::string_view text) {
  std::string mode(TrimView(text));
  // The search starts again from the front after each erase, so a run of blanks goes too: "*  A"
  // becomes "* A" and then "*A".
  for (std::size_t at = mode.find("* "); at != std::string::npos; at = mode.find("* ")) mode.erase(at + 1, 1);
  return mode;
}

// Digits of a date with "/" put between its parts, blanks for missing columns.
std::string SlashedDate(std::string_view digits, std::size_t yearDigits) {
  std::string text(digits);
  text.resize(yearDigits + 4, ' ');
  // The later slash goes in first, so that the earlier position still counts from the unshifted
  // digits. With three year digits "0951231" becomes "09512/31" and then "095/12/31".
  text.insert(yearDigits + 2, 1, '/');
  text.insert(yearDigits, 1, '/');
  return text;
}

// "yyy/mm/dd" (ROC years) from seven columns; "999/99/99" is the open end.
TDateTime TextFileDate(std::string_view line, std::size_t c) {
  const std::string_view digits = ColumnView(line, c, c + 6);
  // Blank columns must leave here as 0, the record's value for no date, before the slashes make
  // the text non-empty.
  if (TrimView(digits).empty()) return 0;
  const std::string text = SlashedDate(digits, 3);
  if (text == "999/99/99") return TariffOpenEnd();
  return DisplayTextToDate(TrimView(text), "eee/mm/dd");
}

double TextFileRate(std::string_view line, std::size_t from, std::size_t to) {
  const std::string_view text = ColumnView(line, from, to);
  const std::size_t percent = text.find('%');
  if (percent == std::string_view::npos) return RateOrAbsent(text);
  // The percent sign is blanked and the number kept as it stands, so "5.00%" gives 5, the same
  // scale MediaPercent produces.
  std::string blanked(text);
  blanked[percent] = ' ';
  return RateOrAbsent(blanked);
}

// "yyyy/mm/dd" from eight columns; "9999/99/99" is the open end.
TDateTime MediaDate(std::string_view line, std::size_t c) {
  const std::string_view digits = ColumnView(line, c, c + 7);
  if (TrimView(digits).empty()) return 0;
  const std::string text = SlashedDate(digits, 4);
  if (text == "9999/99/99") return TariffOpenEnd();
  return DisplayTextToDate(TrimView(text), "yyyy/mm/dd");
}

// Five integer and five decimal digits.
double MediaNumber(std::string_view line, std::size_t c) {
  std::string digits(ColumnView(line, c, c + 9));
  // This check has to precede the inserted point, which would make a blank field look filled.
  // "0001250000" becomes "00012.50000", or 12.5.
  if (TrimView(digits).empty()) return -1;
  digits.resize(10, ' ');
  digits.insert(5, 1, '.');
  return RateOrAbsent(digits);
}

// The file gives price rates as fractions; the table holds percent.
double MediaPercent(std::string_view line, std::size_t c) {
  const double rate = MediaNumber(line, c);
  // The absent mark is passed through unscaled, as it would otherwise turn into -100. A fraction
  // of 0.05 becomes 5.
  return rate == -1 ? -1 : rate * 100;
}

}  // namespace

bool ParseTariffTextLine(const std::string& line, TariffRecord& record) {
  const std::string code = TrimmedColumns(line, 1, 11);
  // The record is untouched when the line is refused, so a caller must look at the result before
  // using it.
  if (code.size() != 11 || code.find('<') != std::string::npos) return false;
  // Clearing the record first keeps values of a previously parsed line out of a reused one.
  record = {};
  record.CCCode = code;
  record.StartDate = TextFileDate(line, 13);
  record.EndDate = TextFileDate(line, 21);
  // This layout gives the special rates before the normal ones, the reverse of the media layout.
  // The enumerator, not the reading order, decides where a rate is stored.
  record.Rates[SpecialQty] = TextFileRate(line, 30, 36);
  record.Rates[SpecialPrice] = TextFileRate(line, 39, 45);
  record.Rates[NormalQty] = TextFileRate(line, 49, 55);
  record.Rates[NormalPrice] = TextFileRate(line, 58, 64);
  record.QUnit = TrimmedColumns(line, 68, 70);
  record.Rates[FloatSpecialQty] = TextFileRate(line, 74, 80);
  record.Rates[FloatSpecialPrice] = TextFileRate(line, 83, 89);
  record.Rates[FloatNormalQty] = TextFileRate(line, 93, 99);
  record.Rates[FloatNormalPrice] = TextFileRate(line, 102, 107);
  record.FloatStartDate = TextFileDate(line, 111);
  record.FloatEndDate = TextFileDate(line, 119);
  record.SQUnit = TrimmedColumns(line, 128, 130);
  record.SWUnit = TrimmedColumns(line, 135, 137);
  record.Mode = TariffModeText(ColumnView(line, 141, 150));
  for (std::size_t i = 0; i < 6; ++i) {
    // Each control code has three columns and starts four after the one before: for i = 2 the
    // import code is in 162 to 164 and the export code in 203 to 205.
    record.ImportControls[i] = TrimmedColumns(line, 154 + 4 * i, 156 + 4 * i);
    record.ExportControls[i] = TrimmedColumns(line, 195 + 4 * i, 197 + 4 * i);
  }
  return true;
}

bool ParseTariffMediaLine(const std::string& rawLine, TariffRecord& record) {
  // Columns are counted after trimming, so column 1 is the first character of the code even when
  // the raw line is indented.
  const std::string line = Trim(rawLine);
  const std::string code = TrimmedColumns(line, 1, 11);
  if (code.empty()) return false;
  record = {};
  record.CCCode = code;
  // The end date stands before the start date in this layout, for the floating period as well.
  // MergeMediaLines depends on the same positions.
  record.EndDate = MediaDate(line, 12);
  record.StartDate = MediaDate(line, 20);
  record.Rates[NormalQty] = MediaNumber(line, 28);
  record.Rates[NormalPrice] = MediaPercent(line, 38);
  record.Rates[SpecialQty] = MediaNumber(line, 48);
  record.Rates[SpecialPrice] = MediaPercent(line, 58);
  record.QUnit = TrimmedColumns(line, 68, 70);
  record.Rates[FloatNormalQty] = MediaNumber(line, 71);
  record.Rates[FloatNormalPrice] = MediaPercent(line, 81);
  record.Rates[FloatSpecialQty] = MediaNumber(line, 91);
  record.Rates[FloatSpecialPrice] = MediaPercent(line, 101);
  record.FloatEndDate = MediaDate(line, 111);
  record.FloatStartDate = MediaDate(line, 119);
  record.SQUnit = TrimmedColumns(line, 127, 129);
  record.SWUnit = TrimmedColumns(line, 130, 132);
  record.Mode = TariffModeText(ColumnView(line, 133, 144));
  for (std::size_t i = 0; i < 6; ++i) {
    // These codes are four columns wide with no gap between them: the last import code, i = 5,
    // takes 165 to 168.
    record.ImportControls[i] = TrimmedColumns(line, 145 + 4 * i, 148 + 4 * i);
    record.ExportControls[i] = TrimmedColumns(line, 173 + 4 * i, 176 + 4 * i);
  }
  return true;
}

std::vector<MediaRecordText> MergeMediaLines(const std::vector<std::string>& lines) {
  std::vector<MediaRecordText> records;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text = Trim(lines[i]);
    if (text.empty()) continue;
    // The line number is fixed before the merge loop moves i on, so it names the first line of the
    // group.
    MediaRecordText record{{}, static_cast<int>(i) + 1};
    // The same code and rates over two consecutive periods: one period from
    // the first line's start to the next line's end.
    while (i + 1 < lines.size()) {
      const std::string next = Trim(lines[i + 1]);
      // The length checks protect the substr calls. The eleven code characters and everything from
      // offset 27 must agree, which leaves the two dates free to differ.
      if (next.size() < 27 || text.size() < 27 || next.substr(0, 11) != text.substr(0, 11) ||
          next.substr(27) != text.substr(27))
        break;
      // Offsets 11 to 18 hold the end date, taken from the next line, while the start date at 19
      // stays. The result is compared with the line after it, so three or more lines can join.
      text = text.substr(0, 11) + next.substr(11, 8) + text.substr(19);
      ++i;
    }
    record.Text = std::move(text);
    records.push_back(std::move(record));
  }
  return records;
}

namespace {

// A stored end of 0 would compare as earlier than any start, so it is read as the open end.
TDateTime PeriodEnd(const TariffRecord& row) { return row.EndDate == 0 ? TariffOpenEnd() : row.EndDate; }

// The fraction of a date is its time of day. Dropping it lets two starts on one day share a key.
long DayKey(TDateTime date) { return static_cast<long>(std::floor(date)); }

}  // namespace

bool TariffRowSet::Write(TariffRecord record, bool history) {
  if (record.StartDate == 0 || record.StartDate == TariffOpenEnd()) return false;
  if (history) {
    // Pairs compare by code first, so a day of 0 leads to the first row of the code.
    auto row = rows_.lower_bound({record.CCCode, 0});
    for (; row != rows_.end() && row->first.first == record.CCCode; ++row) {
      TariffRecord& period = row->second;
      if (period.StartDate > record.StartDate || record.StartDate > PeriodEnd(period)) continue;
      if (period.EndDate == 0 || period.EndDate == TariffOpenEnd()) {
        // An open period that the new record falls in ends the day before
        // it, so that the record keeps its own start.
        if (period.StartDate < record.StartDate) period.EndDate = record.StartDate - 1;
        continue;
      }
      // With a stored period of days 10 to 20, a record starting on 15 moves to 21. The walk goes
      // on with the moved start, so a following period of 21 to 30 pushes it to 31.
      record.StartDate = period.EndDate + 1;
    }
  }
  if (record.FloatStartDate != 0 && record.FloatEndDate != 0 && record.FloatStartDate > record.FloatEndDate)
    std::swap(record.FloatStartDate, record.FloatEndDate);
  // Open periods are stored with end 0, which DropEndedBefore relies on to keep them.
  if (record.EndDate == TariffOpenEnd()) record.EndDate = 0;
  // The key is built after the start date has settled and before the record is moved from, when
  // its code is still intact.
  const std::pair<std::string, long> key{record.CCCode, DayKey(record.StartDate)};
  rows_[key] = std::move(record);
  return true;
}

bool TariffRowSet::Has(const std::string& code) const {
  // The search may land on a later code when this one is absent, hence the comparison.
  auto row = rows_.lower_bound({code, 0});
  return row != rows_.end() && row->first.first == code;
}

void TariffRowSet::ClosePeriods() {
  for (auto row = rows_.begin(); row != rows_.end(); ++row) {
    // The next start decides even where an end date was already set: with starts on days 100 and
    // 150 the first period ends on 149.
    auto next = std::next(row);
    if (next != rows_.end() && next->first.first == row->first.first)
      row->second.EndDate = next->second.StartDate - 1;
  }
}

void TariffRowSet::DropEndedBefore(TDateTime day) {
  // An end of 0 means open and must be excluded, since it is less than the day. A period ending on
  // the day itself stays.
  std::erase_if(rows_,
                [day](const auto& row) { return row.second.EndDate != 0 && row.second.EndDate < day; });
}

// The period is left open and the six rates not set here stay -1. The two price rates are in
// percent, as in parsed records.
TariffRecord BaggageTariffRecord() {
  TariffRecord record;
  record.CCCode = "98990000006";
  record.StartDate = EncodeDate(2006, 6, 23);
  record.SWUnit = "KGM";
  record.Rates[NormalPrice] = 5;
  record.Rates[SpecialPrice] = 5;
  return record;
}

}  // namespace vyr
