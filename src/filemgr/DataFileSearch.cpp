/*
 * Looks for one or two texts in the values of data files and turns a line of the resulting hit
 * list back into a file and place. The search texts are normalized once on construction;
 * SearchFile then lets WalkDataFile feed header entries and body cells to MatchValue, which passes
 * hits to Report, or remembers first sightings when both texts are wanted. The list and the stop
 * flag last for the life of the object, while path, declaration number and sightings start afresh
 * with a file. PlaceLine, ValueLine and PickSearchHit share one line layout, told apart by leading
 * blanks and byte positions, so they must change together.
 */
#include "filemgr/DataFileSearch.h"

#include <map>
#include <memory>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/text/CodeTexts.h"
#include "common/text/Wording.h"
#include "filemgr/DataFileWalk.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The header entry whose value replaces the declaration number handed to SearchFile.
constexpr int kDeclNoEntry = 16004;

// "F12" gives 12; the first character is not checked, and anything but digits after it gives 0.
// The bound is tested before multiplying, so n cannot overflow.
int NumberAfterLetter(const std::string& column) {
  int n = 0;
  if (column.size() < 2) return 0;
  for (std::size_t i = 1; i < column.size(); ++i) {
    if (column[i] < '0' || column[i] > '9' || n > 100000) return 0;
    n = n * 10 + (column[i] - '0');
  }
  return n;
}

// Six leading blanks keep a value line from being taken for a place line, which has four. A header
// value must stay on one line, so "A\r\nB" is shown as [A|B].
std::string ValueLine(int kind, const std::string& value) {
  std::string v = Big5ReplaceAll(value, " ", "");
  if (kind == 1) {
    v = Big5ReplaceAll(v, "\r", "|");
    v = Big5ReplaceAll(v, "\n", "");
  }
  return "      [" + v + "]";
}

// A whole number between two texts of a line, 0 when there is none.
int NumberBetween(const std::string& line, std::size_t from, char open, char close,
                  std::size_t* end = nullptr) {
  const std::size_t a = line.find(open, from);
  if (a == std::string::npos) return 0;
  const std::size_t b = line.find(close, a + 1);
  if (b == std::string::npos) return 0;
  // Set before the digits are checked, so a caller can go on behind the closing character even
  // when the result is 0.
  if (end) *end = b;
  const std::string digits = Trim(line.substr(a + 1, b - a - 1));
  // At most nine digits, so that stoi cannot go out of range.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoi(digits);
}

}  // namespace

std::string NormalizeSearchText(const std::string& text, bool caseSensitive, bool careSpace) {
  std::string out = caseSensitive ? text : Big5UpperCase(text);
  if (!careSpace) out = Big5ReplaceAll(Trim(out), " ", "");
  return out;
}

DataFileSearch::DataFileSearch(DataFileSearchOptions options) : options_(std::move(options)) {
  text1_ = NormalizeSearchText(options_.Text1, options_.CaseSensitive, options_.CareSpace);
  text2_ = NormalizeSearchText(options_.Text2, options_.CaseSensitive, options_.CareSpace);
}

// Once set, the flag is not cleared again: StopRequested is no longer asked, and a later search
// with the same object stops at once.
bool DataFileSearch::Stop() {
  if (!stopped_ && StopRequested && StopRequested()) stopped_ = true;
  return stopped_;
}

std::string DataFileSearch::PlaceLine(int kind, int number, const std::string& column) const {
  if (kind == 1) {
    const std::string name = EntryName ? EntryName(number) : std::string();
    return LocalizeWording("    在表頭尾的 <"_b5 + std::to_string(number) + ">" +
                           (name.empty() ? "" : " " + name) + "。"_b5);
  }
  static const char* const kPrefixes[] = {"    在報單表身", "    在裝箱單表身", "    在濃縮表表身",
                                          "    在 eTrade 表身", "    在 Body 表身"};
  // Kind must be 2 to 6 here, in the order of the prefixes.
  const std::string prefix = Utf8ToBig5(kPrefixes[kind - 2]);
  const int fieldNo = NumberAfterLetter(column);
  const std::string name = FieldName ? FieldName(kind, fieldNo) : std::string();
  // Without a name the field number is left out too, so a pick from this line has FieldNo 0.
  if (name.empty()) return LocalizeWording(prefix + "的第 ["_b5 + std::to_string(number) + "] 行。"_b5);
  return LocalizeWording(prefix + "的第 ["_b5 + std::to_string(number) + "] 行的 ["_b5 +
                         std::to_string(fieldNo) + " " + name + "]。"_b5);
}

void DataFileSearch::Report(int kind, const std::string& place, const std::string& value) {
  std::vector<std::string> hit{path_};
  if (!declNo_.empty()) hit.push_back("    報單號碼："_b5 + declNo_);
  // Only a declaration item carries a tariff number.
  if (options_.F4Only && kind == 2) hit.push_back("    稅則號列："_b5 + tariff_);
  hit.push_back(place);
  hit.push_back(value);
  lines_.insert(lines_.end(), hit.begin(), hit.end());
  reported_ = true;
  if (HitReported) HitReported(hit);
}

void DataFileSearch::MatchValue(int kind, int number, const std::string& column, const std::string& value) {
  const std::string v = NormalizeSearchText(value, options_.CaseSensitive, options_.CareSpace);
  const bool both = options_.Condition == 2;
  const bool hit1 = Big5Find(v, text1_) != std::string::npos;
  // With both texts wanted, an empty text 2 counts as found, so text 1 alone decides.
  bool hit2 = both;
  if (!text2_.empty()) hit2 = Big5Find(v, text2_) != std::string::npos;
  // Built only on demand, since it calls the name callbacks and most values do not match.
  const auto place = [&] { return PlaceLine(kind, number, column); };
  if (both) {
    // Only the first sighting of a text in the file is kept. With "AB" and "CD" wanted, a value
    // "ABCD" is reported at once, while "AB" in one value and "CD" in another wait for the summary
    // in SearchFile.
    if (hit1 && seen1_.Kind < 0) seen1_ = {kind, place(), ValueLine(kind, value)};
    if (hit2 && seen2_.Kind < 0) seen2_ = {kind, place(), ValueLine(kind, value)};
  }
  if (both ? hit1 && hit2 : hit1 || (!text2_.empty() && hit2)) Report(kind, place(), ValueLine(kind, value));
}

bool DataFileSearch::SearchFile(const std::string& path, const std::string& declNo) {
  if (FileStarted) FileStarted(path);
  path_ = path;
  declNo_ = declNo;
  tariff_.clear();
  reported_ = false;
  // Otherwise text 1 in one file and text 2 in the next would be paired.
  seen1_ = seen2_ = {};
  DataFileVisitor visitor;
  visitor.Stop = [this] { return Stop(); };
  visitor.Entry = [this](int entryNo, const std::string& value) {
    // Read even when header entries are not searched, because hits in the body show the number as
    // well.
    if (entryNo == kDeclNoEntry) declNo_ = DeclNoFromEntryValue(value);
    if (options_.Entry) MatchValue(1, entryNo, {}, value);
  };
  visitor.Tables = {options_.Item, options_.Packing, options_.Statis, options_.ETrade, options_.Body};
  // With F4Only only column F4 is searched, tested when the row's F9 (its
  // tariff number) has been read.
  std::string f4;
  int f4Table = -1;
  visitor.Cell = [&](int table, int row, int, const std::string& name, const std::string& value) {
    // Tables are numbered from 0 in the order of visitor.Tables, so items are kind 2 and Body is
    // kind 6.
    const int kind = table + 2;
    if (!options_.F4Only) {
      if (!value.empty()) MatchValue(kind, row, name, value);
      return;
    }
    // An F4 left over from the last row of one table must not be tested against the next table.
    if (table != f4Table) {
      f4Table = table;
      f4.clear();
    }
    // Relies on F4 coming before F9 within a row; F4 is held back so that the hit can show the
    // tariff number of its own row.
    if (name == "F4") {
      f4 = value;
    } else if (name == "F9") {
      if (!value.empty()) tariff_ = value;
      if (!f4.empty()) MatchValue(kind, row, "F4", f4);
    }
  };
  const bool read = WalkDataFile(path, visitor);
  // Text 1 and text 2 in different values of the file: one summary.
  if (!stopped_ && !reported_ && options_.Condition == 2 && seen1_.Kind >= 0 && seen2_.Kind >= 0 &&
      !text2_.empty()) {
    // The first place follows the path directly, without a declaration number line, and each value
    // stands below its own place, so a click on either value finds the right one.
    const std::vector<std::string> hit{path_, seen1_.Place, seen1_.Value, seen2_.Place, seen2_.Value};
    lines_.insert(lines_.end(), hit.begin(), hit.end());
    if (HitReported) HitReported(hit);
  }
  return read;
}

// An empty type fits any search, and "I" takes in "T" rows too. Without agent or supervisor rights
// only the operator's own rows are read. Files that SearchFile passes over are counted as well,
// and the dataset is left where the loop ended.
int DataFileSearch::SearchRegistryRows(DataSet& rows, const std::string& ieType) {
  int searched = 0;
  rows.DisableControls();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (Stop()) break;
    const std::string type = rows.FieldByName("IEType").AsString();
    const bool typeFits = type.empty() || type == ieType || (ieType == "I" && type == "T");
    const bool mayRead =
        Global.CanAgent || Global.Supervisor || rows.FieldByName("OPName").AsString() == Global.OPName;
    if (!typeFits || !mayRead) continue;
    SearchFile(AddPathBackslash(rows.FieldByName("FilePath").AsString()) +
                   rows.FieldByName("FileName").AsString() + ".DBD",
               rows.FieldByName("AppNo").AsString());
    ++searched;
  }
  rows.EnableControls();
  return searched;
}

// Walks up from the clicked line to the nearest line without a leading blank, which is the file.
// The first place line met on the way gives the place, so a click on a value picks the place just
// above it.
DataFileSearchPick PickSearchHit(const std::vector<std::string>& lines, int lineIndex) {
  DataFileSearchPick pick;
  if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size())) return pick;
  bool placeRead = false;
  const auto readPlace = [&](const std::string& line) {
    if (placeRead) return;
    placeRead = true;
    // Four blanks and one two-byte Big5 character come first, so bytes 6 to 9 hold the two
    // characters that tell the kind. Other places, such as eTrade, keep Kind 1 and Number 0.
    const std::string word = line.size() >= 10 ? line.substr(6, 4) : std::string();
    if (word == LocalizeWording("表頭"_b5)) {
      pick.Kind = 1;
      pick.Number = NumberBetween(line, 0, '<', '>');
      return;
    }
    const std::pair<const char*, int> kinds[] = {{"報單", 2}, {"裝箱", 3}, {"濃縮", 4}};
    for (const auto& [text, kind] : kinds) {
      if (word != LocalizeWording(Utf8ToBig5(text))) continue;
      std::size_t end = 0;
      pick.Kind = kind;
      pick.Number = NumberBetween(line, 0, '[', ']', &end);
      // Searching on behind the first bracket, a line with "[12]" and then "[4 Name]" gives Number
      // 12 and FieldNo 4.
      pick.FieldNo = NumberBetween(line, end + 1, '[', ' ');
      return;
    }
  };
  const auto isPlace = [](const std::string& line) {
    return line.size() >= 6 && line.compare(0, 4, "    ") == 0 && line[4] != ' ' && line[5] != ' ';
  };
  for (int i = lineIndex; i >= 0; --i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    if (!line.empty() && line[0] != ' ') {
      pick.File = line;
      pick.Picked = true;
      // A click on the file line itself has no place above it that belongs to this hit, so the
      // line below is tried.
      if (i == lineIndex && i + 1 < static_cast<int>(lines.size()) &&
          isPlace(lines[static_cast<std::size_t>(i) + 1]))
        readPlace(lines[static_cast<std::size_t>(i) + 1]);
      return pick;
    }
    if (isPlace(line)) readPlace(line);
  }
  return pick;
}

void UseMasterFormNames(DataFileSearch& search, const std::string& folder) {
  // Shared with the callbacks stored in search, which outlive this call. The tables are read once,
  // so later changes to them do not show.
  auto entries = std::make_shared<std::map<int, std::string>>();
  auto fields = std::make_shared<std::map<std::pair<char, int>, std::string>>();
  try {
    Table cb21("CB21", folder);
    cb21.SetOpenMode(OpenMode::ReadOnly);
    cb21.Open();
    for (cb21.First(); !cb21.Eof(); cb21.Next())
      (*entries)[static_cast<int>(cb21.FieldByName("EntryNo").AsInteger())] =
          cb21.FieldByName("EntryName").AsString();
  } catch (const DbError&) {
  }
  // Tried separately, so that a failure with CB21 does not cost the field names; names read before
  // an error are kept.
  try {
    Table cb22("CB22", folder);
    cb22.SetOpenMode(OpenMode::ReadOnly);
    cb22.Open();
    for (cb22.First(); !cb22.Eof(); cb22.Next()) {
      const std::string type = cb22.FieldByName("Type").AsString();
      if (type.size() == 1)
        (*fields)[{type[0], static_cast<int>(cb22.FieldByName("FieldNo").AsInteger())}] =
            cb22.FieldByName("FieldName").AsString();
    }
  } catch (const DbError&) {
  }
  search.EntryName = [entries](int entryNo) {
    const auto found = entries->find(entryNo);
    return found == entries->end() ? std::string() : found->second;
  };
  search.FieldName = [fields](int kind, int fieldNo) {
    // Parallel to kinds 2 to 6: kind 4, field 7 looks up 'S' and 7.
    static const char kLetters[] = {'I', 'P', 'S', 'X', 'T'};
    if (kind < 2 || kind > 6) return std::string();
    const auto found = fields->find({kLetters[kind - 2], fieldNo});
    return found == fields->end() ? std::string() : found->second;
  };
}

}  // namespace vyr
