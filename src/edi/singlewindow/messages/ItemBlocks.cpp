/*
 * Finds the rows that make up one declaration item in a body table and reads columns over them.
 * LocateItemBlock starts at the table's current row and leaves First, ItemRow and Last in
 * run.Block; the getters take their row range from there, so it has to run before them. Reading
 * goes by record number and does not move the table, so the caller moves it to the row after Last
 * to get the next item. The number helpers at the end need no block.
 */
#include "edi/singlewindow/messages/ItemBlocks.h"

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Reads one column over rows by record number (from 1) without moving the
// cursor; a missing column reads as empty.
class BlockColumn {
 public:
  BlockColumn(DataSet& table, const std::string& name) : table_(table) {
    const Field* field = table.FindField(name);
    index_ = field ? field->Index() : -1;
    size_ = field ? field->Size() : 0;
  }
  std::string At(int recNo) const {
    // FieldTextAt counts rows from 0, record numbers start at 1.
    return index_ < 0 ? std::string() : table_.FieldTextAt(recNo - 1, index_);
  }
  bool Skipped(int recNo) const {
    // F1 is looked up when first asked for: most readers never ask.
    if (f1_ == kUnknown) {
      const Field* f1 = table_.FindField("F1");
      f1_ = f1 ? f1->Index() : -1;
    }
    return f1_ >= 0 && Trim(table_.FieldTextAt(recNo - 1, f1_)) == "-";
  }
  int Size() const { return size_; }

 private:
  // -2 means not looked up yet, which keeps it apart from -1 for a table without F1; in such a
  // table no row counts as skipped.
  static constexpr int kUnknown = -2;
  DataSet& table_;
  int index_ = -1;
  int size_ = 0;
  mutable int f1_ = kUnknown;
};

std::string FieldColumn(int field) { return "F" + std::to_string(field); }

}  // namespace

// Example from row 1 with the marks B, blank, 1, blank, 2: First is 1, ItemRow 3 and Last 4. A
// second call from row 5 gives 5 for all three.
void LocateItemBlock(DXWorkSet& run, DataSet& table, const std::string& markerColumn) {
  ItemBlock& block = run.Block;
  block.First = -1;
  block.Last = -1;
  const BlockColumn marker(table, markerColumn.empty() ? Global.Roles.IV[0] : markerColumn);
  const auto markAt = [&](int recNo) { return Big5UpperCase(Trim(marker.At(recNo))); };
  const int rows = table.RecordCount();
  int row = table.RecNo();
  if (row == 1 && markAt(1).empty()) block.First = 1;
  for (; row >= 1 && row <= rows; ++row) {
    const std::string mark = markAt(row);
    if (mark == "T") {
      // Last is still -1 here, so the getters' loops find no row even though ItemRow keeps its
      // earlier value.
      block.First = -1;
      return;
    }
    if (mark == "S" || mark == "B") {
      if (block.First < 0) block.First = row;
    } else if (!mark.empty()) {
      break;
    }
  }
  // If the rows run out before an item mark, the last row stands in as the item row.
  block.ItemRow = row > rows ? rows : row;
  if (block.ItemRow <= 0) return;
  if (block.First < 0) block.First = block.ItemRow;
  block.Last = rows;
  for (int next = block.ItemRow + 1; next <= rows; ++next) {
    if (!markAt(next).empty()) {
      block.Last = next - 1;
      break;
    }
  }
}

std::string GetBlockFieldValue(const DXWorkSet& run, DataSet& table, int field) {
  const BlockColumn column(table, FieldColumn(field));
  for (int row = run.Block.ItemRow; row >= 1 && row <= run.Block.Last; ++row) {
    std::string value = Trim(column.At(row));
    if (!value.empty()) return value;
  }
  return {};
}

void GetBlockFieldValues(const DXWorkSet& run, DataSet& table, int field, std::vector<std::string>& list) {
  const BlockColumn column(table, FieldColumn(field));
  for (int row = run.Block.ItemRow; row >= 1 && row <= run.Block.Last; ++row) {
    if (!column.Skipped(row)) list.push_back(Trim(column.At(row)));
  }
}

void GetBlockFieldLines(const DXWorkSet& run, DataSet& table, int field, std::vector<std::string>& list,
                        bool dropLeadingBlanks, bool noTrailingBlank) {
  const BlockColumn column(table, FieldColumn(field));
  std::vector<std::string> lines;
  for (int row = run.Block.First; row >= 1 && row <= run.Block.Last; ++row) {
    if (column.Skipped(row)) continue;
    const std::string value = column.At(row);
    lines.push_back(run.XMLLineBreakMode == 'Y' ? TrimRight(value) : Trim(value));
  }
  if (dropLeadingBlanks) {
    std::size_t blanks = 0;
    while (lines.size() - blanks > 1 && Trim(lines[blanks]).empty()) ++blanks;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(blanks));
  }
  // With leading blanks dropped, the lines blank, A, blank, blank become A and one blank. A block
  // of blanks only ends as a single blank line, or as nothing with noTrailingBlank.
  bool droppedTrailing = false;
  while (!lines.empty() && Trim(lines.back()).empty()) {
    lines.pop_back();
    droppedTrailing = true;
  }
  if (droppedTrailing && !noTrailingBlank) lines.emplace_back();
  list.insert(list.end(), lines.begin(), lines.end());
}

std::string GetBlockFieldText(const DXWorkSet& run, DataSet& table, int field, const std::string& fieldName,
                              bool allowBreaks) {
  const BlockColumn column(table, fieldName.empty() ? FieldColumn(field) : fieldName);
  const bool lineFeed = allowBreaks && run.XMLLineBreakMode == 'Y';
  const std::string separator = run.XMLLineBreakMode == 'C' ? "" : lineFeed ? "\n" : " ";
  std::string text;
  std::string previous;
  for (int row = run.Block.First; row >= 1 && row <= run.Block.Last; ++row) {
    if (column.Skipped(row)) continue;
    const std::string value = lineFeed ? TrimRight(column.At(row)) : Trim(column.At(row));
    if (!value.empty()) {
      // In a column of size 10, ABCDEFGHIJ followed by KL gives ABCDEFGHIJKL, while ABCDE followed
      // by KL gets the separator.
      const bool cutWord =
          static_cast<int>(previous.size()) == column.Size() && previous.find(' ') == std::string::npos;
      if (text.empty()) {
        text = value;
      } else {
        text += (cutWord ? "" : separator) + value;
      }
    }
    // Blank rows are remembered too, so a full value before a blank row no longer joins directly
    // to the one after it; a skipped row leaves previous as it was.
    previous = value;
  }
  return text;
}

bool IsZeroNumberText(const std::string& text, const std::string& prefix, const std::string& suffix) {
  std::string rest = text;
  if (!prefix.empty()) rest = Big5ReplaceAll(rest, prefix, "");
  if (!suffix.empty()) rest = Big5ReplaceAll(rest, suffix, "");
  rest = Big5ReplaceAll(rest, ",", "");
  // The default of 1 keeps a text that is no number from passing as zero.
  return TextToFloatOrDefault(rest, 1) == 0;
}

std::string FormatNumberValue(const std::string& text, int decimals) {
  std::string prefix;
  std::string unit;
  double number = 0;
  SplitNumberText(text, prefix, number, unit, true);
  // A minus sign before the number stays in the text before it.
  if (const std::string sign = TrimRight(prefix); !sign.empty() && sign.back() == '-') number = -number;
  // Zero, negative and unreadable quantities all arrive here; the text itself has to tell a real 0
  // from the rest.
  if (number <= 0) return IsZeroNumberText(text, prefix, unit) ? "0" : "";
  if (unit == "%") number /= 100;
  std::string plain = FloatToPlainText(number);
  const auto point = plain.find('.');
  // With two decimals, 12.5% has become 0.125 by now and gives 0.12, while 5.003 is cut to 5.00
  // and then shortened to 5.
  if (decimals >= 0 && point != std::string::npos &&
      plain.size() - point - 1 > static_cast<std::size_t>(decimals)) {
    // Cut, never rounded: the message must not claim more than was declared.
    plain.resize(point + 1 + static_cast<std::size_t>(decimals));
    while (plain.back() == '0') plain.pop_back();
    if (plain.back() == '.') plain.pop_back();
  }
  return plain;
}

}  // namespace vyr
