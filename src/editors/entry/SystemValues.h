// System values of the header formulas (//G<name>, //G{name}).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

namespace formula {
struct FormulaLine;
}

// Replaces the //G command at s of the line by its value.
void SystemValueCommand(formula::FormulaLine& line, std::size_t s);

// The value of a //G name; entryLines are the lines of the entry being
// evaluated (a print mask in the first line shapes dates).
std::string SystemValue(const std::string& name, const std::vector<std::string>& entryLines);

// The long-term mandate of a domestic firm (TWCO row by Code); all empty
// when the table, the row or a column is missing.
struct FirmMandate {
  std::string Number;
  std::string Boxes;
  TDateTime Start = 0;
  TDateTime End = 0;
  std::string DocId;
};
FirmMandate ReadFirmMandate(const std::string& code);
// The mandate columns of a row of a firm table (missing ones empty or 0).
FirmMandate ReadMandateOfRow(DataSet& row);

// The table a layout block of kind "AA" builds from body columns (lines
// joined with line breaks); empty for a missing block or another kind.
std::string BuildBlockTable(const std::string& blockName);

}  // namespace vyr
