// The fields a master-form block lays out for the row-data windows: each
// line "label::[n]" of the block names body field n with its label.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct BlockField {
  int FNo = 0;
  std::string FName;
};

// The fields of the lines, in order; a line without "::[", without a closing
// "]" or whose number is no positive whole number is passed over.
std::vector<BlockField> ParseBlockFieldLines(const std::vector<std::string>& lines);

// The fields of the named block of the master form's CB25 (work master-form
// folder); none when the block or the table is missing.
std::vector<BlockField> ReadBlockFields(const std::string& blockName);

}  // namespace vyr
