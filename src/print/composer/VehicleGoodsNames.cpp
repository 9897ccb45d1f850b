/*
 * Prints each item's vehicle body numbers as extra lines inside its goods name. The rows are
 * walked item by item: the goods lines and numbers are collected, FindVehicleInsertion gives the
 * place and indent, and RewriteItemLines puts the resulting list back. With an engine column,
 * CarDesc gets the same lines with the engine numbers beside the body numbers. The goods column is
 * rewritten first, because the row count this gives back sizes the CarDesc list.
 */
#include "print/composer/VehicleGoodsNames.h"

#include <algorithm>

#include "common/printing/FixedPitchLines.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "print/composer/AddedPrintBlocks.h"

namespace vyr {

namespace {

constexpr const char* kVehicleDesc = "CarDesc";

// Only the end is cut. A blank between two filled entries stays, so body and engine numbers of one
// row keep the same index.
template <typename T>
void DropEmptyEntriesAtEnd(std::vector<T>& list) {
  while (!list.empty() && Trim(list.back()).empty()) list.pop_back();
}

// Pads the shorter list with blanks as long as its first entry.
void PadToLength(std::vector<std::string>& list, std::size_t size) {
  const std::size_t width = list.empty() ? 0 : list.front().size();
  while (list.size() < size) list.push_back(std::string(width, ' '));
}

struct VehicleInsertion {
  std::size_t At = 0;  // the goods line the numbers go before
  int Indent = 0;
};

// The first goods line holding any keyword wins, whatever the order of the keywords. The numbers
// go right after it; without a match they go after the last line, which then also sets the indent.
VehicleInsertion FindVehicleInsertion(const std::vector<std::string>& goods,
                                      const std::vector<std::string>& keywords, int goodsSize, int bodySize) {
  VehicleInsertion place;
  place.At = goods.size();
  std::size_t reference = goods.empty() ? 0 : goods.size() - 1;
  bool found = false;
  for (std::size_t i = 0; i < goods.size() && !found; ++i) {
    for (const std::string& keyword : keywords) {
      if (Big5Find(goods[i], keyword) == std::string::npos) continue;
      found = true;
      reference = i;
      if (i + 1 < goods.size()) place.At = i + 1;
      break;
    }
  }
  const std::string line = goods.empty() ? std::string() : goods[reference];
  // The numbers start under the word CHASSIS of the reference line, else under its first nonblank
  // character; a blank line gives indent 1.
  const std::size_t chassis = Big5Find(Big5UpperCase(line), "CHASSIS");
  if (chassis != std::string::npos) {
    place.Indent = static_cast<int>(chassis);
  } else {
    const std::size_t first = line.find_first_not_of(' ');
    place.Indent = first == std::string::npos ? 1 : static_cast<int>(first);
  }
  // A number that could run past the goods column is centred instead: with goodsSize 50, bodySize
  // 20 and indent 40, 60 exceeds 50, so the indent becomes 15.
  if (place.Indent + bodySize > goodsSize) place.Indent = std::max(0, (goodsSize - bodySize) / 2);
  return place;
}

}  // namespace

std::vector<std::string> SplitVehicleKeywords(std::string keywords) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t cut = keywords.find(';', from);
    const std::string piece = Trim(keywords.substr(from, cut == std::string::npos ? cut : cut - from));
    if (!piece.empty()) out.push_back(piece);
    if (cut == std::string::npos) return out;
    from = cut + 1;
  }
}

bool AddVehicleNumbersToGoodsNames(PrintRows& rows, const VehicleGoodsColumns& columns,
                                   const std::vector<std::string>& keywords, bool withCarDesc) {
  const bool engines = withCarDesc && rows.Has(columns.Engine);
  if (engines) rows.AddColumn(kVehicleDesc, 80);
  if (!rows.Has(columns.Goods) || !rows.Has(columns.BodyNo)) return engines;
  const int goodsSize = rows.SizeOf(columns.Goods);
  const int bodySize = rows.SizeOf(columns.BodyNo);
  bool totals = false;
  for (std::size_t r = 0; r < rows.Rows.size();) {
    // The total block ends the items; its rows keep their goods name in
    // CarDesc too, since the layouts print CarDesc in its place.
    totals = totals || rows.Marker(r) == "T";
    // After the first T row totals stays true, so no later row is handled as an item.
    if (totals || !rows.StartsItem(r)) {
      if (engines) rows.Set(r, kVehicleDesc, rows.Text(r, columns.Goods));
      ++r;
      continue;
    }
    const std::size_t count = rows.ItemRowCount(r);
    std::vector<std::string> goods, numbers, motors;
    for (std::size_t i = r; i < r + count; ++i) {
      goods.push_back(rows.Text(i, columns.Goods));
      numbers.push_back(Trim(rows.Text(i, columns.BodyNo)));
      if (engines) motors.push_back(Trim(rows.Text(i, columns.Engine)));
    }
    DropEmptyEntriesAtEnd(goods);
    DropEmptyEntriesAtEnd(numbers);
    DropEmptyEntriesAtEnd(motors);
    // Both lists must end up equally long, as the loop below reads them with one index. Three body
    // numbers and two engine numbers give a blank third engine.
    if (engines && motors.size() < numbers.size()) PadToLength(motors, numbers.size());
    if (numbers.size() < motors.size()) PadToLength(numbers, motors.size());
    const VehicleInsertion place = FindVehicleInsertion(goods, keywords, goodsSize, bodySize);
    // Copied before the body lines go in, since CarDesc gets its own version of them.
    std::vector<std::string> withEngines = goods;
    std::vector<std::string> bodyLines, engineLines;
    for (std::size_t car = 0; car < numbers.size(); ++car) {
      const std::string line = std::string(place.Indent, ' ') + numbers[car];
      bodyLines.push_back(line);
      // Counting from the full body-number width keeps the engine numbers in one column: indent 4
      // and bodySize 20 give column 26.
      if (engines) engineLines.push_back(OverlayTextAtColumn(line, motors[car], place.Indent + bodySize + 2));
    }
    goods.insert(goods.begin() + static_cast<long>(place.At), bodyLines.begin(), bodyLines.end());
    const std::size_t span = RewriteItemLines(rows, columns.Goods, r, count, goods);
    if (engines) {
      withEngines.insert(withEngines.begin() + static_cast<long>(place.At), engineLines.begin(),
                         engineLines.end());
      withEngines.resize(span);
      RewriteItemLines(rows, kVehicleDesc, r, span, withEngines);
    }
    // The step is the row count after the rewrite, which may differ from count.
    r += span;
  }
  return true;
}

}  // namespace vyr
