// Renumbering the carton numbers of the packing list ("重編箱號"): single
// cartons and ranges keep their prefixes, suffixes and sizes and are counted
// on from a start number, restarting where the expression changes or a
// carton reads "/NO".
#pragma once

namespace vyr {

class BodyEditor;
struct RenumberCartonsDialog;

// Renumbers the carton-number field (PK01) of every row (or the marked
// block's) whose row mark is not "T", "B" or "S"; a carton text without a
// number is left as it is. One batch update; false when nothing ran (a
// read-only file, no carton field, the block choice without a block).
bool RenumberCartons(BodyEditor& editor, const RenumberCartonsDialog& choices);

}  // namespace vyr
