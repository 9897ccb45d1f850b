// The special requests of an export declaration: the copy counts of sheets 3
// to 7 (entry 16088) and the copy request line of the other declarations
// (EY90) that follows the answer of 16086.
#pragma once

#include <array>
#include <string>

namespace vyr {

// The counts of copy sheets 3 to 7, by sheet.
using SheetCopies = std::array<std::string, 5>;

// Every line's first 4 characters, trimmed, name the sheet and its last 4,
// trimmed, the count; lines of other sheets (the caret line among them) are
// passed.
SheetCopies ReadSheetCopies(const std::string& text);
// "^     ^" and a line per sheet with a count ("3     " and the count),
// joined by CR LF; empty when no sheet has one.
std::string SheetCopiesText(const SheetCopies& copies);

// Adds "申請核發報單副本" to EY90 of the work data file when the request is "Y"
// and the line is not there yet, removes the line when it is "N"; any other
// answer leaves EY90 alone. A master form without EY90 has nothing to follow.
void FollowCopyRequest(const std::string& request);

}  // namespace vyr
