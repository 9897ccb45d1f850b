// One bounded walk through a data file for the routines that read a few of
// its parts straight from disk (the content search, the registry row read
// from a header): the import/export type of its options, its field
// definitions, its header entries and the cells of the body tables asked
// for. Every count and length is checked against what the file still holds.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace vyr {

struct DataFileVisitor {
  // Tested between definitions, entries and rows; true ends the walk.
  std::function<bool()> Stop;
  std::function<void(const std::string& ieType)> IEType;
  // type (body letter), field number and 0-based position of a definition.
  std::function<void(const std::string& type, int fieldNo, int position)> FieldDefinition;
  std::function<void(int entryNo, const std::string& value)> Entry;
  // The body tables read (0 Item, 1 Packing, 2 Statis, 3 eTrade, 4 Body):
  // the walk ends after the last one asked for.
  std::array<bool, 5> Tables{};
  // Each cell of a table asked for: table, row (from 1), column (from 0)
  // and its name.
  std::function<void(int table, int row, int column, const std::string& name, const std::string& value)> Cell;
};

// False when the file is missing or unreadable, is not a data file of this
// layout, is newer than this program, or is not what its counts say (the
// parts read before stay visited).
bool WalkDataFile(const std::string& path, const DataFileVisitor& visitor);

}  // namespace vyr
