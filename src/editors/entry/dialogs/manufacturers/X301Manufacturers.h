// The manufacturers of an X301 application: name, code and address each, kept
// in the entry as three caption lines per manufacturer ("製造商名稱2：..."),
// with the names and codes also in the header entries ED21 and ED20.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vyr {

struct X301Manufacturer {
  std::string Name;
  std::string Code;
  std::string Address;
};

// The byte widths of name, code and address by the field map (loaded here);
// 0 where the map gives none.
std::array<int, 3> X301ManufacturerWidths();

// The rows of the entry's lines: records cut at the field map's positions
// (caption lines first turned into records). An entry without any gives one
// row per line of ED21 (names) and ED20 (codes), whichever has more, each
// value cut to its width.
std::vector<X301Manufacturer> ReadX301Manufacturers(const std::vector<std::string>& lines);

// The message that refuses a save, empty when none: a row with a code or an
// address but no name. row is that row.
std::string X301ManufacturerFault(const std::vector<X301Manufacturer>& rows, int& row);

// The caption lines of the rows with any field (numbered "", "2", "3" ...);
// the names and codes are written into ED21 and ED20.
std::vector<std::string> SaveX301Manufacturers(const std::vector<X301Manufacturer>& rows);

}  // namespace vyr
