// Manufacturer lists of the certificate-of-origin (X101, NX101) and
// inspection (X301) messages: caption lines typed into one header field
// ("中文名稱1：...") become one fixed-width record per manufacturer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

// One item of a record: 1-based start position and length in bytes.
struct ManufacturerItem {
  int StartPos = 0;
  int DataLen = 0;
};
using ManufacturerFieldMap = std::vector<ManufacturerItem>;

// The program-wide maps: X101 9 items, NX101 10 items, X301 3 items.
ManufacturerFieldMap& X101ManufacturerFieldMap();
ManufacturerFieldMap& NX101ManufacturerFieldMap();
ManufacturerFieldMap& X301ManufacturerFieldMap();

// The position and length of a field of the trade-facilitation field map
// (table XNoMap2) by its key ("X101125"); false when there is none, which
// keeps the map's current items. The default is QueryXNoMapPosition.
using XNoMapPositionLookup = std::function<bool(const std::string& key, int& startPos, int& dataLen)>;
XNoMapPositionLookup& XNoMapPositionHook();

// X101 from the field map (also the lengths of ManufacturerItemLengths), NX101
// fixed (and the first nine X101 items alike), X301 from the field map.
void LoadX101ManufacturerFieldMap();
void SetNX101ManufacturerFieldMap();
void LoadX301ManufacturerFieldMap();

// Turn the caption lines into records, in place. X101 and NX101 lists with a
// line longer than 500 bytes, and lists whose map lacks an item, are left
// unchanged. A value longer than its item is cut on a character boundary so
// that the later items keep their positions.
void ManufacturerCaptionsToRecords(std::vector<std::string>& lines);
void NX101ManufacturerCaptionsToRecords(std::vector<std::string>& lines);
void X301ManufacturerCaptionsToRecords(std::vector<std::string>& lines);

}  // namespace vyr
