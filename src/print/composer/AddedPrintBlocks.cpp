/*
 * Fills placeholders in text blocks with values from item rows, total rows or header entries, and
 * lays the result out as printed lines. TakeBlockPlaceholder blanks one placeholder at a time and
 * collects its values in a slot, and ComposeBlockLines then sets the slots side by side until none
 * has a line left. AddBodyPrintBlocks runs this for each item and stores the lines through
 * RewriteItemLines, whose result leads to the next item. Entry items and goods-name extras are
 * separate paths that read their request from a note. Columns and widths count bytes.
 */
#include "print/composer/AddedPrintBlocks.h"

#include <algorithm>

#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormTemplates.h"

namespace vyr {

using namespace literals;

namespace {

// Lines holding only blanks count as empty too; empty lines between filled ones stay.
void DropTrailingEmptyLines(std::vector<std::string>& lines) {
  while (!lines.empty() && TrimRight(lines.back()).empty()) lines.pop_back();
}

// A value made only of one rule character ("----" or "vvvv").
bool IsTotalRuleLine(const std::string& value) {
  // The searches below would find nothing in an empty value either and take it for a rule line, so
  // a blank total is kept as a line of its own.
  if (value.empty()) return false;
  return value.find_first_not_of('-') == std::string::npos ||
         value.find_first_not_of('v') == std::string::npos;
}

// Longer text is returned uncut; ComposeBlockLines relies on this and shifts what follows.
std::string PadBlockText(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

int CollectItemFieldLines(const PrintRows& rows, const std::string& column, std::size_t start,
                          std::vector<std::string>& lines) {
  const std::size_t count = rows.ItemRowCount(start);
  for (std::size_t r = start; r < start + count; ++r) lines.push_back(rows.Text(r, column));
  DropTrailingEmptyLines(lines);
  // Counts the rows, not the lines kept: an item of three rows whose last value is empty gives two
  // lines and returns 3. RewriteItemLines needs the row count to know where inserting starts.
  return static_cast<int>(count);
}

void CollectTotalFieldLines(const PrintRows& rows, const std::string& column,
                            std::vector<std::string>& lines) {
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    if (rows.Marker(r) != "T") continue;
    const std::string value = TrimRight(rows.Text(r, column));
    if (!IsTotalRuleLine(value)) lines.push_back(value);
  }
}

std::size_t RewriteItemLines(PrintRows& rows, const std::string& column, std::size_t start,
                             std::size_t rowCount, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // New rows go directly behind the item's own: with two rows and four lines, they are inserted
    // at start + 2 and start + 3. Indexes of later rows shift, so callers must step on by the
    // returned count.
    if (i >= rowCount) rows.Rows.insert(rows.Rows.begin() + static_cast<long>(start + i), rows.BlankRow());
    rows.Set(start + i, column, lines[i]);
  }
  return std::max(rowCount, lines.size());
}

bool TakeBlockPlaceholder(std::string& line, std::vector<BlockSlot>& slots, std::size_t& count,
                          const BlockSources& sources) {
  bool headerEntry = false;
  // A "<..>" is looked for only once no complete "[..]" is left in the line.
  std::size_t open = Big5Find(line, "[");
  std::size_t close = open == std::string::npos ? open : Big5Find(line, "]", open + 1);
  if (close == std::string::npos) {
    headerEntry = true;
    open = Big5Find(line, "<");
    close = open == std::string::npos ? open : Big5Find(line, ">", open + 1);
    if (close == std::string::npos) return false;
  }
  const std::string name = line.substr(open + 1, close - open - 1);
  // ComposeBlock reuses the slots from line to line while its count restarts at 0, so every field
  // of the slot is set anew here, its old lines included.
  if (slots.size() <= count) slots.resize(count + 1);
  BlockSlot& slot = slots[count++];
  slot.Column = static_cast<int>(open) + 1;
  slot.Width = static_cast<int>(close - open) + 1;
  // Blanks of the same length keep later placeholders at their columns, and they let the caller's
  // loop end, as this one is not found again.
  line.replace(open, close - open + 1, close - open + 1, ' ');
  // The blanks behind belong to the slot: in "AB[12]   C" the column is 3 and the width grows from
  // 4 to 7, so a value of seven bytes fits without moving the C.
  while (static_cast<std::size_t>(slot.Column - 1 + slot.Width) < line.size() &&
         line[static_cast<std::size_t>(slot.Column - 1 + slot.Width)] == ' ')
    ++slot.Width;
  slot.Lines.clear();
  if (!headerEntry) {
    // With no rows to read, the placeholder still counts as taken and prints as blanks.
    if (sources.Rows == nullptr) return true;
    if (sources.ItemStart)
      CollectItemFieldLines(*sources.Rows, "F" + name, *sources.ItemStart, slot.Lines);
    else
      CollectTotalFieldLines(*sources.Rows, "F" + name, slot.Lines);
  } else {
    // A name that is not a number gives 0, which leaves the slot without lines.
    const int entryNo = TextToIntDef(Trim(name), 0);
    if (entryNo > 0 && sources.EntryLines) sources.EntryLines(entryNo, slot.Lines);
  }
  return true;
}

void ComposeBlockLines(std::vector<std::string>& out, const std::string& line,
                       const std::vector<BlockSlot>& slots, std::size_t count) {
  count = std::min(count, slots.size());
  // The block line itself is written even if no slot has a value; from the second round on, a
  // round without values ends the loop.
  for (std::size_t i = 0;; ++i) {
    std::string composed = i == 0 ? line : std::string();
    bool anyValue = false;
    // Bytes by which earlier values on this line overran their slots. With "ABCDEF" in a slot of
    // width 4 at column 1, the slot at column 5 starts two bytes further right.
    std::size_t offset = 0;
    for (std::size_t s = 0; s < count; ++s) {
      const BlockSlot& slot = slots[s];
      if (i >= slot.Lines.size()) continue;
      anyValue = true;
      const std::string& value = slot.Lines[i];
      const std::size_t before = slot.Column - 1 + offset;
      const std::size_t after = before + slot.Width;
      // The text behind the slot is saved first and put back after the value, so fixed wording in
      // the block line survives.
      const std::string rest = composed.size() > after ? composed.substr(after) : std::string();
      composed = PadBlockText(composed.substr(0, std::min(before, composed.size())), before) +
                 PadBlockText(value, slot.Width) + rest;
      if (value.size() > static_cast<std::size_t>(slot.Width)) offset += value.size() - slot.Width;
    }
    if (i > 0 && !anyValue) return;
    out.push_back(composed);
  }
}

void ComposeBlock(const std::vector<std::string>& blockLines, const BlockSources& sources,
                  std::vector<std::string>& out) {
  std::vector<BlockSlot> slots;
  // Each line is a copy, because taking placeholders blanks them out in it.
  for (std::string line : blockLines) {
    std::size_t count = 0;
    while (TakeBlockPlaceholder(line, slots, count, sources)) {
    }
    ComposeBlockLines(out, line, slots, count);
  }
}

bool AddBodyPrintBlocks(PrintRows& rows, std::vector<BodyFieldParam>& fields,
                        const BlockLinesLoader& loadBlock, const EntryLinesReader& entryLines) {
  bool changed = false;
  for (BodyFieldParam& field : fields) {
    if (field.AddedPrintNote.empty()) continue;
    std::vector<std::string> block;
    loadBlock(field.AddedPrintNote, block);
    const std::string own = "F" + std::to_string(field.FieldNo);
    // Field 5 gets the column "LongF5". Its own column F5 is not overwritten, so blocks of later
    // fields can still read its values.
    field.AddedPrintColumn = "Long" + own;
    rows.AddColumn(field.AddedPrintColumn, 100);
    changed = true;
    for (std::size_t r = 0; r < rows.Rows.size();) {
      if (!rows.StartsItem(r)) {
        // Rows outside items carry the plain value over, since the field prints only the new
        // column.
        rows.Set(r, field.AddedPrintColumn, rows.Text(r, own));
        ++r;
        continue;
      }
      std::vector<std::string> lines;
      const std::size_t count = CollectItemFieldLines(rows, own, r, lines);
      ComposeBlock(block, BlockSources{&rows, r, entryLines}, lines);
      // Steps over the inserted rows as well, so they are not visited as rows of their own.
      r += RewriteItemLines(rows, field.AddedPrintColumn, r, count, lines);
    }
  }
  return changed;
}

// Works through the items in the order of the note, and each sees the lines as the earlier ones
// left them: an "H" item after a "V" item stands beside that one's lines too.
void AppendEntryPrintItems(std::vector<std::string>& lines, const std::string& note,
                           const EntryLinesReader& entryLines) {
  const std::string marker = LocalizeWording("加印<"_b5);
  const std::size_t at = Big5Find(note, marker);
  if (at == std::string::npos) return;
  // Stepping back one byte keeps the marker's "<", so the first item is parsed like those after
  // it.
  std::string rest = note.substr(at + marker.size() - 1);
  for (;;) {
    const std::size_t open = Big5Find(rest, "<");
    const std::size_t close = Big5Find(rest, ">");
    if (open == std::string::npos || close == std::string::npos || open > close) return;
    const std::string item = Trim(rest.substr(open + 1, close - open - 1));
    rest = Trim(rest.substr(close + 1));
    if (item.empty()) continue;
    const std::size_t dot = item.find('.');
    const int entryNo = TextToIntDef(Trim(item.substr(0, dot)), 0);
    // An item without a dot is placed below, and so is one with any mode other than "H".
    const std::string mode = dot == std::string::npos ? "V" : Big5UpperCase(Trim(item.substr(dot + 1)));
    if (entryNo <= 0) continue;
    std::vector<std::string> added;
    if (entryLines) entryLines(entryNo, added);
    if (added.empty()) continue;
    if (mode != "H") {
      lines.insert(lines.end(), added.begin(), added.end());
      continue;
    }
    // The added entry starts one blank past the widest line: with lines of 4 and 6 bytes, each is
    // padded to 7. If the entry has more lines than there are, the extra ones get the same indent.
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    const std::size_t existing = lines.size();
    for (std::size_t i = 0; i < std::max(existing, added.size()); ++i) {
      const std::string beside = i < added.size() ? added[i] : std::string();
      if (i < existing)
        lines[i] = PadBlockText(lines[i], widest + 1) + beside;
      else
        lines.push_back(std::string(widest + 1, ' ') + beside);
    }
  }
}

std::optional<GoodsNameExtra> GoodsNameExtraOf(const std::string& note) {
  const std::string marker = "加印[X"_b5;
  const std::size_t at = Big5Find(note, marker);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t close = Big5Find(note, "]", at + marker.size());
  if (close == std::string::npos) return std::nullopt;
  std::int64_t fieldNo = 0;
  if (!TryTextToInt(Trim(note.substr(at + marker.size(), close - at - marker.size())), fieldNo) ||
      fieldNo <= 0)
    return std::nullopt;
  // The text around the request becomes prefix and suffix: "(加印[X12])" gives "(", ")" and field
  // 12.
  return GoodsNameExtra{note.substr(0, at), note.substr(close + 1), static_cast<int>(fieldNo)};
}

bool AppendGoodsNameExtraLines(PrintRows& rows, const GoodsNameExtra& extra) {
  // Item tables keep their marker in F1 and the goods name in F4.
  const std::string value = "F" + std::to_string(extra.FieldNo);
  if (!rows.Has("F1") || !rows.Has("F4")) return false;
  bool changed = false;
  for (std::size_t r = 0; r < rows.Rows.size();) {
    std::int64_t number = 0;
    // Only a number above 0 in F1 starts an item; the rows with a blank F1 behind it belong to it.
    if (!TryTextToInt(Trim(rows.Text(r, "F1")), number) || number <= 0) {
      ++r;
      continue;
    }
    std::size_t count = 1;
    while (r + count < rows.Rows.size() && Trim(rows.Text(r + count, "F1")).empty()) ++count;
    std::vector<std::string> goods, extras;
    for (std::size_t i = r; i < r + count; ++i) {
      goods.push_back(rows.Text(i, "F4"));
      const std::string shown = Trim(rows.Text(i, value));
      if (!shown.empty()) extras.push_back(extra.Prefix + shown + extra.Suffix);
    }
    // Without this, the extra lines would print below the item's blank rows instead of right under
    // the name. It also frees rows: one name line and two extras fit an item of three rows with
    // nothing inserted.
    DropTrailingEmptyLines(goods);
    changed = changed || !extras.empty();
    goods.insert(goods.end(), extras.begin(), extras.end());
    r += RewriteItemLines(rows, "F4", r, count, goods);
  }
  return changed;
}

}  // namespace vyr
