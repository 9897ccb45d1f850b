// Searching the registered data files themselves for one or two texts: the
// header values and the body rows are read straight from each file, every
// count and length checked against what the file still holds, and each hit
// is written as a few lines that a double click turns back into a place.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

struct DataFileSearchOptions {
  std::string Text1, Text2;
  int Condition = 0;  // 0 none and 1 "或": either text; 2 "且": both
  bool CaseSensitive = false, CareSpace = false;
  bool Entry = true, Item = false, Packing = false, Statis = false, ETrade = false, Body = false;
  bool F4Only = false;
};

// Upper-cased unless case counts, trimmed and without blanks unless blanks
// count.
std::string NormalizeSearchText(const std::string& text, bool caseSensitive, bool careSpace);

class DataFileSearch {
 public:
  explicit DataFileSearch(DataFileSearchOptions options);

  // Names of places for the hit lines: a header entry's name and a body
  // field's name (kind 2 to 6, field number); empty when unknown.
  std::function<std::string(int entryNo)> EntryName;
  std::function<std::string(int kind, int fieldNo)> FieldName;
  // Tested between files, rows and values; set it to stop.
  std::function<bool()> StopRequested;
  // Told the path of each file before it is read, and the lines of each hit
  // as it is found.
  std::function<void(const std::string& path)> FileStarted;
  std::function<void(const std::vector<std::string>& lines)> HitReported;

  // Searches one data file; false when it was passed over (missing, not a
  // data file of this layout, too new, or not what its counts say).
  bool SearchFile(const std::string& path, const std::string& declNo);
  // The rows of the registry the user may search (type and operator), in
  // order; returns the files searched.
  int SearchRegistryRows(DataSet& rows, const std::string& ieType);

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Stopped() const { return stopped_; }

 private:
  struct Seen {
    int Kind = -1;
    std::string Place, Value;
  };
  bool Stop();
  void MatchValue(int kind, int number, const std::string& column, const std::string& value);
  std::string PlaceLine(int kind, int number, const std::string& column) const;
  void Report(int kind, const std::string& place, const std::string& value);

  DataFileSearchOptions options_;
  std::string text1_, text2_;
  std::vector<std::string> lines_;
  bool stopped_ = false;
  // The file being read.
  std::string path_, declNo_, tariff_;
  bool reported_ = false;
  Seen seen1_, seen2_;
};

// What a double click on a line of the results picks: the file and the
// place (kind 1 header, 2 items, 3 packing list, 4 condensed list; the entry
// or row number and the field number, 0 when none).
struct DataFileSearchPick {
  std::string File;
  int Kind = 1, Number = 0, FieldNo = 0;
  bool Picked = false;
};
DataFileSearchPick PickSearchHit(const std::vector<std::string>& lines, int lineIndex);

// Names the hit places from the master form in folder: header entries by
// its CB21, body fields by its CB22 (kind 2 to 6: body letter I, P, S, X,
// T). Tables that cannot be read leave the places unnamed.
void UseMasterFormNames(DataFileSearch& search, const std::string& folder);

}  // namespace vyr
