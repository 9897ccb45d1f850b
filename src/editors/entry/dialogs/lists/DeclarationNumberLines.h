// The export declarations a certificate of origin covers: in the entry one
// line per covered item (the number padded to 14, a blank, the item
// right-aligned in 4; later lines of a declaration have 15 blanks in place
// of its number), in the window one row per declaration with its items as
// ranges ("1-3,5").
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The widths of the window's two columns, as its work table holds them.
inline constexpr int kDeclarationAppNoWidth = 14;
inline constexpr int kDeclarationItemNoWidth = 250;

struct DeclarationItems {
  std::string AppNo;
  std::string ItemNo;  // ranges
};

// Item numbers above 0 as ranges, in the order given: a number that does not
// continue the run (more than one above its end, or below it) starts a new
// one; a repeated number is kept once.
std::string ItemRangesText(const std::vector<int>& items);

std::vector<DeclarationItems> ReadDeclarationNumberLines(const std::vector<std::string>& lines);
std::vector<std::string> DeclarationNumberLines(const std::vector<DeclarationItems>& rows);

// A number typed as 12 characters (blanks not counted) is stored as its
// first 2, two blanks and its last 10; anything else stays as typed.
std::string StoredDeclarationNumber(const std::string& typed);

// The message that refuses OK, empty when the rows may be saved: a number
// neither empty nor of 14 characters, or rows without any number.
std::string DeclarationNumbersFault(const std::vector<DeclarationItems>& rows);

}  // namespace vyr
