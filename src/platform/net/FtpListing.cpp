/*
 * Turns the text of an FTP folder listing into entries, one line at a time. ParseFtpListing cuts
 * the text at line feeds and ParseFtpListLine splits a line into words, then lets the first
 * character choose the DOS or the Unix parser. A parser checks the words by position and either
 * completes the entry or answers false, and such a line is left out without an error. Nothing is
 * kept between lines; the caller's date serves just the Unix lines that carry no year.
 */
#include "platform/net/FtpListing.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <sstream>
#include <system_error>

namespace vyr {

namespace {

// The fields of a line separated by blanks, with the position where each
// starts, so that a name with blanks is taken whole from its start.
struct FtpLineFields {
  std::vector<std::string> Words;
  std::vector<std::size_t> Starts;
};

// Words and Starts grow together, so an index is good for both: "a  b c" gives the words a, b, c
// with the starts 0, 3, 5. A blank line gives two empty lists.
FtpLineFields SplitFtpLine(const std::string& line) {
  FtpLineFields fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size()) break;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
    fields.Words.push_back(line.substr(start, pos - start));
    fields.Starts.push_back(start);
  }
  return fields;
}

// A number of the listing; false for one past what its field holds (a
// server's hostile or broken line), which then is no entry.
template <typename Number>
bool FtpNumber(const std::string& digits, Number& value) {
  // from_chars reports overflow instead of wrapping: "99999999999" fits a 64-bit size but is
  // refused for an int day. The end check refuses text with anything after the digits.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size();
}

// An empty text is no number, and a sign is refused too, so callers never see a negative value.
// The cast is needed because isdigit is undefined for negative char values.
bool FtpAllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Answers 1 to 12 whatever the case of the letters, and 0 for a text that is no English month,
// which the Unix parser takes as "no entry".
int FtpMonthOf(const std::string& name) {
  static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  if (name.size() != 3) return 0;
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int m = 0; m < 12; ++m)
    if (lower == kMonths[m]) return m + 1;
  return 0;
}

// "12:00" as hours and minutes.
bool FtpClockTime(const std::string& text, int& hour, int& minute) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string h = text.substr(0, colon);
  // At most two characters are minutes and what follows is the suffix: "01:30PM" gives 01, 30 and
  // PM, hence 13:30. A suffix other than AM or PM is ignored.
  std::string m = text.substr(colon + 1, 2);
  if (!FtpAllDigits(h) || !FtpAllDigits(m) || !FtpNumber(h, hour) || !FtpNumber(m, minute)) return false;
  // DOS style: "12:00PM", "01:05AM".
  const std::string rest = text.substr(colon + 1 + m.size());
  if (rest == "PM" || rest == "pm") {
    // Noon is already 12, so 12:00PM stays 12 while 01:00PM becomes 13; 12:00AM becomes hour 0
    // below.
    if (hour < 12) hour += 12;
  } else if ((rest == "AM" || rest == "am") && hour == 12) {
    hour = 0;
  }
  return hour < 24 && minute < 60;
}

bool ParseUnixListLine(const std::string& line, const FtpLineFields& f, TDateTime today,
                       FtpListEntry& entry) {
  // Nine words are needed: mode, link count, owner, group, size, month, day, time or year, name.
  // The "total" line has too few and ends here.
  if (f.Words.size() < 9 || f.Words[0].size() < 10) return false;
  const char type = f.Words[0][0];
  if (!std::strchr("-dl", type)) return false;
  const int month = FtpMonthOf(f.Words[5]);
  if (month == 0 || !FtpAllDigits(f.Words[4]) || !FtpAllDigits(f.Words[6])) return false;
  entry.Kind = type == 'd' ? FtpEntryKind::Folder : type == 'l' ? FtpEntryKind::Link : FtpEntryKind::File;
  entry.Permissions = f.Words[0].substr(1);
  entry.Owner = f.Words[2];
  entry.Group = f.Words[3];
  int day = 0;
  if (!FtpNumber(f.Words[4], entry.Size) || !FtpNumber(f.Words[6], day)) return false;
  int hour = 0, minute = 0;
  // The current year is a first guess; it is replaced when the eighth word is a year instead of a
  // clock time.
  int year = DecodeDate(today).Year;
  TDateTime date = 0;
  if (FtpClockTime(f.Words[7], hour, minute)) {
    entry.HasTime = true;
    // Without a year the server means the last twelve months.
    if (TryEncodeDate(year, month, day, date) && date > today + 1) --year;
  } else if (!FtpAllDigits(f.Words[7]) || !FtpNumber(f.Words[7], year)) {
    return false;
  }
  if (!TryEncodeDate(year, month, day, date)) return false;
  entry.Modified = date + EncodeTime(hour, minute, 0, 0);
  // Cutting the line at the name's start, instead of joining words, keeps double blanks inside a
  // name. For a link, "cur -> data/x" is then shortened to "cur".
  entry.Name = line.substr(f.Starts[8]);
  if (entry.Kind == FtpEntryKind::Link) {
    const std::size_t arrow = entry.Name.find(" -> ");
    if (arrow != std::string::npos) entry.Name.resize(arrow);
  }
  return true;
}

// "12-13-26" or "12-13-2026" (month, day, year).
bool FtpDosDate(const std::string& text, TDateTime& date) {
  int month = 0, day = 0, year = 0;
  char a = 0, b = 0;
  std::istringstream in(text);
  if (!(in >> month >> a >> day >> b >> year) || a != '-' || b != '-') return false;
  // Two-digit years turn at 70: 26 becomes 2026, 69 becomes 2069 and 70 becomes 1970. Years of 100
  // and more stay as they are.
  if (year < 100) year += year < 70 ? 2000 : 1900;
  return TryEncodeDate(year, month, day, date);
}

bool ParseDosListLine(const std::string& line, const FtpLineFields& f, FtpListEntry& entry) {
  if (f.Words.size() < 4) return false;
  TDateTime date = 0;
  int hour = 0, minute = 0;
  if (!FtpDosDate(f.Words[0], date) || !FtpClockTime(f.Words[1], hour, minute)) return false;
  if (f.Words[2] == "<DIR>") {
    entry.Kind = FtpEntryKind::Folder;
  } else if (FtpAllDigits(f.Words[2]) && FtpNumber(f.Words[2], entry.Size)) {
    // A size too large for the field fails the number check and drops the whole line, so no entry
    // appears with a wrong size.
    entry.Kind = FtpEntryKind::File;
  } else {
    return false;
  }
  entry.Modified = date + EncodeTime(hour, minute, 0, 0);
  entry.HasTime = true;
  entry.Name = line.substr(f.Starts[3]);
  return true;
}

}  // namespace

bool ParseFtpListLine(const std::string& rawLine, TDateTime today, FtpListEntry& entry) {
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  // Clears what a reused entry held from an earlier line. A parser may fail after filling some
  // fields, so the entry counts only when the answer is true.
  entry = {};
  const FtpLineFields fields = SplitFtpLine(line);
  if (fields.Words.empty()) return false;
  if (std::isdigit(static_cast<unsigned char>(line[fields.Starts[0]])))
    return ParseDosListLine(line, fields, entry);
  return ParseUnixListLine(line, fields, today, entry);
}

std::vector<FtpListEntry> ParseFtpListing(const std::string& text, TDateTime today) {
  std::vector<FtpListEntry> entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    FtpListEntry entry;
    if (ParseFtpListLine(line, today, entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace vyr
