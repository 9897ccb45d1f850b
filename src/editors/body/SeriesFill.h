// Series of values written into the line-item editor's body: consecutive
// numbers into the current field ("產生連續數值") and carton numbers into the
// packing list ("產生連續箱號"), on new rows, over the numbered rows, or over
// the rows of the marked block. Each runs as one batch update.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class BodyEditor;
struct FillSequenceDialog;
struct SetCartonDialog;

// The texts of the consecutive values start, start + step ... up to end (a
// step not above 0 counts as 1), at most limit of them (-1: no limit), with
// the integer part padded with zeros to the widest one (leadingZeros), the
// fraction padded to the widest one (trailingZeros), and the identifier in
// front (position 1) or behind (2).
std::vector<std::string> SequenceTexts(const FillSequenceDialog& choices, int limit = -1);

// The carton texts of rows of step cartons: "C1-C3" ... "C10".
std::vector<std::string> CartonTexts(const SetCartonDialog& choices);

// Writes the consecutive values into the current field. Nothing without a
// current field, for a read-only file, or for the block choice without a
// marked block; false then.
bool FillSequence(BodyEditor& editor, const FillSequenceDialog& choices);

// Writes the carton numbers into the carton-number field (PK01) of the
// packing list; rows the command adds or writes anew are note rows ("N" in
// the item-number field PK00). False when nothing ran; a range of more than
// 9999 rows is reported and not written.
bool SetCartonNumbers(BodyEditor& editor, const SetCartonDialog& choices);

}  // namespace vyr
