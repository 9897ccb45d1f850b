// Added-print blocks: a master form's text block whose placeholders are
// filled from the current item ("[n]", field n), from the total block ("[n]"
// outside an item) or from header entries ("<n>"), printed under a body
// field or under a header or footer entry; and the header entries printed
// beside or below another entry ("加印<n.H>").
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "print/composer/PrintRows.h"

namespace vyr {

struct BodyFieldParam;

// The lines of header entry n (none when it is missing).
using EntryLinesReader = std::function<void(int entryNo, std::vector<std::string>& lines)>;
// The lines of the block a note names, or the note itself as one line.
using BlockLinesLoader = std::function<void(const std::string& note, std::vector<std::string>& lines)>;

// One placeholder of the block line being filled: its value lines, the
// position (from 1) of its opening bracket and its width, the blanks that
// follow it included.
struct BlockSlot {
  std::vector<std::string> Lines;
  int Column = 0;
  int Width = 0;
};

// Where a block's placeholders take their values: "[n]" from the item that
// starts at the row given, or from the total block without one; "<n>" from
// header entry n.
struct BlockSources {
  const PrintRows* Rows = nullptr;
  std::optional<std::size_t> ItemStart;
  EntryLinesReader EntryLines;
};

// Appends the column's value of every row of the item that starts at the
// row, drops empty lines from the end, and returns the item's row count.
int CollectItemFieldLines(const PrintRows& rows, const std::string& column, std::size_t start,
                          std::vector<std::string>& lines);
// Appends the column's values of the total rows ("T"), leaving out the rule
// lines made only of "-" or only of "v".
void CollectTotalFieldLines(const PrintRows& rows, const std::string& column,
                            std::vector<std::string>& lines);
// Writes the lines into the column of the item that starts at the row and
// has rowCount rows; lines beyond its rows go into new rows inserted after
// it, other columns empty. Returns the rows the item now spans.
std::size_t RewriteItemLines(PrintRows& rows, const std::string& column, std::size_t start,
                             std::size_t rowCount, const std::vector<std::string>& lines);

// Takes the next placeholder of the line ("[..]" first, then "<..>"):
// blanks it out, fills slot count (growing the list) and counts it. False
// when the line holds none.
bool TakeBlockPlaceholder(std::string& line, std::vector<BlockSlot>& slots, std::size_t& count,
                          const BlockSources& sources);
// Appends the block line with the first count slots' value lines laid in at
// their columns: the line itself, then one line more for each value line
// any slot still has. A value longer than its slot moves the slots after it
// on that line to the right.
void ComposeBlockLines(std::vector<std::string>& out, const std::string& line,
                       const std::vector<BlockSlot>& slots, std::size_t count);
// Every line of the block composed with its placeholders filled.
void ComposeBlock(const std::vector<std::string>& blockLines, const BlockSources& sources,
                  std::vector<std::string>& out);

// Adds to every body field with an added-print note its "Long" column that
// holds, per item, the field's own lines followed by the filled block; the
// field prints that column from then on. False when no field has a note.
bool AddBodyPrintBlocks(PrintRows& rows, std::vector<BodyFieldParam>& fields,
                        const BlockLinesLoader& loadBlock, const EntryLinesReader& entryLines);

// Appends the header entries the note lists after "加印<" as "<n>" or
// "<n.V>" (below the lines) and "<n.H>" (beside them).
void AppendEntryPrintItems(std::vector<std::string>& lines, const std::string& note,
                           const EntryLinesReader& entryLines);

// The goods-name note's "加印[Xn]" request: prefix, suffix and the field n;
// nullopt when the note holds none with n above 0.
struct GoodsNameExtra {
  std::string Prefix, Suffix;
  int FieldNo = 0;
};
std::optional<GoodsNameExtra> GoodsNameExtraOf(const std::string& note);
// Under each item's goods name (F4) one line prefix + value + suffix for
// every row of the item on which field n has a value.
bool AppendGoodsNameExtraLines(PrintRows& rows, const GoodsNameExtra& extra);

}  // namespace vyr
