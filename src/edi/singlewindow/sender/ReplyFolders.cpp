/*
 * Works out from a file's name alone which folder it belongs in, then looks the file up there or
 * moves it there. The naming rules are tried in a fixed order and the first that yields a date
 * wins; a date of 0 stands for none. The path lookups and the batch moves use the same two folder
 * functions, so a changed rule changes both where files are put and where they are looked for,
 * while files already filed stay in their old place.
 */
#include "edi/singlewindow/sender/ReplyFolders.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

// count characters of the name from position (counted from 1); shorter at
// the end of the name.
std::string Part(const std::string& name, std::size_t position, std::size_t count) {
  // substr throws when its start lies beyond the end, so a short name has to be caught here.
  if (position == 0 || position > name.size()) return {};
  return name.substr(position - 1, count);
}

bool PositiveNumber(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  // A text of zeros only, such as "000000", is refused although each character is a digit.
  return text.find_first_not_of('0') != std::string::npos;
}

// A date of eight digits (yyyymmdd) within the range; 0 when none.
TDateTime DigitsDate(const std::string& digits, TDateTime from, TDateTime to) {
  // Part hands over fewer than eight characters from a short name; those end here as no date.
  if (digits.size() != 8 || !PositiveNumber(digits)) return 0;
  TDateTime date = 0;
  if (!ParseDateText(digits, date)) return 0;
  return date >= from && date <= to ? date : 0;
}

std::string MonthFolder(const std::string& folder, TDateTime date) {
  const DateParts parts = DecodeDate(date);
  char sub[16];
  std::snprintf(sub, sizeof sub, "%04d/%02d/", parts.Year, parts.Month);
  return AddPathBackslash(folder) + sub;
}

bool NameBegins(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// The date an input file name gives by rules a to f; 0 when none.
TDateTime InputNameDate(const std::string& name) {
  // a: the text between the first "_" and the next "T", any date.
  if (const auto underscore = name.find('_'); underscore != std::string::npos) {
    // Only a "T" behind the underscore counts, not one in the stem. When the text between is no
    // date, the rules below are still tried.
    if (const auto t = name.find('T', underscore + 1); t != std::string::npos) {
      TDateTime date = 0;
      const std::string between = name.substr(underscore + 1, t - underscore - 1);
      if (!between.empty() && ParseDateText(between, date)) return date;
    }
  }
  // Digits outside this range count as no date for rules b to f; rule a is not bound by it.
  const TDateTime from = EncodeDate(2020, 1, 1), to = EncodeDate(2040, 12, 31);
  // b: a marker at a position, eight digits of date after it and a number.
  static const std::pair<char, std::size_t> kMarkers[] = {{'-', 5}, {'-', 4}, {'-', 3},
                                                          {'_', 5}, {'.', 7}, {'.', 6}};
  // A marker in its place without a usable date behind it does not end the search; the next pair
  // is tried. With '-' at 5 the date is read from position 6.
  for (const auto& [marker, at] : kMarkers) {
    if (Part(name, at, 1) != std::string(1, marker)) continue;
    if (!PositiveNumber(Part(name, at + 8, 6))) continue;
    if (const TDateTime date = DigitsDate(Part(name, at + 1, 8), from, to)) return date;
  }
  // c, d: the partners' reply names with a six-digit date.
  if (NameBegins(name, "TI") || NameBegins(name, "SD") || NameBegins(name, "HV"))
    if (const TDateTime date = DigitsDate("20" + Part(name, 13, 6), from, to)) return date;
  // The three letters in front move the date from position 13 to 16; "240115" there is read as
  // "20240115".
  if (NameBegins(name, "RESTI") || NameBegins(name, "RESSD") || NameBegins(name, "RESHV"))
    if (const TDateTime date = DigitsDate("20" + Part(name, 16, 6), from, to)) return date;
  // e, f: a date at a fixed position.
  if (const TDateTime date = DigitsDate(Part(name, 11, 8), from, to)) return date;
  // Tried last and whatever the name begins with, so a date of eight digits at position 11 wins
  // over this one.
  if (const TDateTime date = DigitsDate("20" + Part(name, 16, 6), from, to)) return date;
  return 0;
}

std::string FilePath(const std::string& folder, const std::string& dated, const std::string& name,
                     bool create) {
  const std::string plain = AddPathBackslash(folder) + name;
  if (create) {
    // The path is returned even when the folder could not be made, so the caller has to test its
    // own write.
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(dated), error);
    return dated + name;
  }
  // A file lying directly in the folder comes first. When it is in neither place the plain path is
  // returned, so the result does not prove that the file exists.
  if (!LocalFileExists(plain) && LocalFileExists(dated + name)) return dated + name;
  return plain;
}

int FileByDate(const std::string& folder, int limit,
               std::string (*datedFolder)(const std::string&, const std::string&)) {
  if (folder.empty() || !FolderExists(folder)) return 0;
  const BusyCursor busy;
  const std::string own = AddPathBackslash(folder);
  // The names are gathered before the first move, because it is unspecified whether a running
  // directory_iterator sees changes made to its folder. Sub-folders are not entered, so files
  // already filed are left alone.
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error))
    if (entry.is_regular_file(error)) names.push_back(FromFsPath(entry.path().filename()));
  int handled = 0, moved = 0;
  for (const std::string& name : names) {
    const std::string target = datedFolder(folder, name);
    // A name without a dated folder gives the folder itself, recognised by equal text; datedFolder
    // must therefore build that answer with AddPathBackslash as well.
    if (target == own) continue;
    ++handled;
    std::filesystem::create_directories(ToFsPath(target), error);
    if (MoveFileAtomically(own + name, target + name).Ok) ++moved;
    // A failed move counts as handled but not as moved. With a limit of 10 the loop ends after the
    // eleventh handled file; 0 or less sets no limit.
    if (limit > 0 && handled > limit) break;
  }
  return moved;
}

}  // namespace

std::string DatedInputFolder(const std::string& inputFolder, const std::string& name) {
  if (const TDateTime date = InputNameDate(name)) return MonthFolder(inputFolder, date);
  // g: the old names, a short stem, a point and twelve characters.
  for (std::size_t at = 5; at <= 9; ++at) {
    if (Part(name, at, 1) != ".") continue;
    // The position counts from 1 and substr from 0, so this is the text right after the point:
    // "ABCD.123456789012" has its point at 5 and twelve characters behind it, hence OldFile/.
    const std::string rest = name.substr(at);
    if (rest.size() == 12 && rest.find('.') == std::string::npos)
      return AddPathBackslash(inputFolder) + "OldFile/";
  }
  return AddPathBackslash(inputFolder);
}

std::string DatedOutputFolder(const std::string& outputFolder, const std::string& name) {
  const TDateTime from = EncodeDate(2011, 1, 1), to = EncodeDate(9999, 12, 31);
  for (std::size_t at = 5; at <= 9; ++at) {
    if (Part(name, at, 1) != ".") continue;
    // In "NX301.1234567800240115" the point is at 6, the id fills 7 to 14 and the digits from 15
    // are "00240115"; with "20" for the leading zeros the file goes to 2024/01/.
    std::string digits = Part(name, at + 9, 8);
    if (digits.rfind("00", 0) == 0) digits.replace(0, 2, "20");
    if (const TDateTime date = DigitsDate(digits, from, to)) return MonthFolder(outputFolder, date);
  }
  if (const TDateTime date = DigitsDate(Part(name, 11, 8), from, to)) return MonthFolder(outputFolder, date);
  return AddPathBackslash(outputFolder);
}

std::string GetXMLEDIInputFilePath(const std::string& name, bool create) {
  return FilePath(Global.XMLEDIInputPath, DatedInputFolder(Global.XMLEDIInputPath, name), name, create);
}

std::string GetXMLEDIOutputFilePath(const std::string& name, bool create) {
  return FilePath(Global.XMLEDIOutputPath, DatedOutputFolder(Global.XMLEDIOutputPath, name), name, create);
}

int FileXMLEDIInputByDate(int limit) { return FileByDate(Global.XMLEDIInputPath, limit, &DatedInputFolder); }

int FileXMLEDIOutputByDate(int limit) {
  return FileByDate(Global.XMLEDIOutputPath, limit, &DatedOutputFolder);
}

}  // namespace vyr
