/*
 * Makes body values fit target fields of another width and carries leftover text on to later rows.
 * Fit cuts, squeezes or wraps for a narrower target and pads for a wider one. What a wrapped value
 * leaves over waits in its map entry and is put in front of the next value of that entry that
 * reaches Overflow. Once ShouldFlush returns true, TakePending hands out the lines still waiting
 * and resets the overflow flag. Widths count bytes, not characters.
 */
#include "exchange/import/counterpart/FieldFitting.h"

#include "common/text/TextWrap.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

namespace {

bool IsAmountAttribute(const std::string& a) {
  return a == "R" || a == "m" || a == "r" || a == "T" || a == "A" || a == "C";
}

bool BeginsWithPair(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

std::size_t LeadingBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? text.size() : first;
}

}  // namespace

// A width of 0 or less gives no lines at all, which Overflow turns into an empty value.
std::vector<std::string> BreakOverflowText(const std::string& text, int width) {
  std::vector<std::string> lines;
  if (width > 0) WrapTextBig5(text, width, lines, true, true, false);
  return lines;
}

// The lines "RED ", "BLUE " and "布" taken from index 1 give "BLUE布"; a start past the last line
// gives an empty text.
std::string JoinOverflowLines(const std::vector<std::string>& lines, std::size_t from) {
  std::string joined;
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string piece = Trim(lines[i]);
    if (piece.empty()) continue;
    if (!joined.empty() && !IsBig5LeadByte(piece[0])) joined += ' ';
    joined += piece;
  }
  return joined;
}

// The flag goes up even when the value turns out to fit on one line, so a flush may find nothing
// waiting. An empty value takes up the waiting text, which is how blank continuation rows get
// filled.
std::string ExchangeBodyFlow::Overflow(ExchangeMapEntry& entry, std::string value, int rowIndex) {
  overflow_ = true;
  if (!entry.Pending.empty()) {
    const std::string pending = Trim(entry.Pending);
    if (value.empty()) {
      value = pending;
    } else if (LeadingBlanks(value) >= pending.size() + 1) {
      // The waiting text takes the place of the value's leading blanks.
      value = pending + value.substr(pending.size());
    } else if (value[0] == ' ' || IsBig5LeadByte(value[0])) {
      value = pending + value;
    } else {
      value = pending + " " + value;
    }
    entry.Pending.clear();
  }
  const std::vector<std::string> lines = BreakOverflowText(value, entry.TargetWidth);
  if (lines.empty()) return {};
  if (lines.size() > 1) {
    // The rest is joined into one text again because the next row may add its own value, which
    // moves the line breaks.
    entry.Pending = JoinOverflowLines(lines, 1);
    entry.PendingRow = rowIndex;
  }
  return lines.front();
}

std::string ExchangeBodyFlow::Fit(std::size_t index, const std::string& value, int rowIndex) {
  ExchangeMapEntry& entry = entries_.at(index);
  const int source = entry.SourceWidth;
  const int target = entry.TargetWidth;
  const std::string& attribute = entry.Attribute;
  if (target <= 0) return {};
  if (target < source) {
    // Separator lines are cut to the narrower field.
    if (BeginsWithPair(value, "--") || BeginsWithPair(value, "vv"))
      return std::string(Big5SafeHead(value, static_cast<std::size_t>(target)));
    if (!IsAmountAttribute(attribute)) return Overflow(entry, value, rowIndex);
    // A figure loses the blanks of its alignment first, then (amounts) its
    // thousands separators, before it counts as too long.
    std::string fitted = value;
    int removed = 0;
    // From width 10 to 8, "  1,234.50" loses two blanks and fits as "1,234.50". Removal stops once
    // the difference in width is reached.
    for (std::size_t blank = fitted.find(' '); removed < source - target && blank != std::string::npos;
         blank = fitted.find(' ')) {
      fitted.erase(blank, 1);
      ++removed;
    }
    if (removed < source - target && (attribute == "R" || attribute == "r")) {
      // From width 12 to 11, "1,234,567.89" becomes "1234567.89", one byte short, and gets a blank
      // in front to stay right-aligned.
      std::erase(fitted, ',');
      if (static_cast<int>(fitted.size()) < target)
        fitted.insert(0, static_cast<std::size_t>(target) - fitted.size(), ' ');
    }
    if (static_cast<int>(fitted.size()) <= target) return fitted;
    // The value as it came, not the squeezed one, flows on behind the "?".
    return Overflow(entry, "?" + value, rowIndex);
  }
  const int size = static_cast<int>(value.size());
  if (source > 0 && source < target && size > 0 && size < target) {
    const auto wider = static_cast<std::size_t>(target - source);
    // A line filling the whole source field is drawn out to the whole target field, so this must
    // be tested before the padding below.
    if (value == std::string(static_cast<std::size_t>(source), '-')) return std::string(target, '-');
    if (value == std::string(static_cast<std::size_t>(source), 'v')) return std::string(target, 'v');
    if (attribute == "T" || attribute == "A") return std::string(wider, ' ') + value;
    if (attribute == "C") return std::string(wider / 2, ' ') + value;
    if (attribute == "R") {
      // The sign of an amount stays in front of its alignment blanks.
      const bool signed_ = (value[0] == '-' || value[0] == '+') && !(size > 1 && value[1] == value[0]);
      if (signed_) return value.substr(0, 1) + std::string(wider, ' ') + value.substr(1);
      return std::string(wider, ' ') + value;
    }
  }
  return value;
}

// The mark is remembered on every call, flush or not, so rows without a mark must be passed too:
// "B", "", "B" can flush at the second "B", while "B", "B" cannot.
bool ExchangeBodyFlow::ShouldFlush(const std::string& mark, bool final) {
  bool flush = false;
  if (overflow_) flush = final || (!mark.empty() && (lastMark_ != "B" || mark != "B"));
  lastMark_ = mark;
  return flush;
}

// The waiting text is broken afresh at the target width. Entries with nothing waiting are left out
// of the result.
std::vector<ExchangeBodyFlow::PendingLines> ExchangeBodyFlow::TakePending() {
  std::vector<PendingLines> result;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    ExchangeMapEntry& entry = entries_[i];
    if (entry.Pending.empty()) continue;
    result.push_back({i, entry.PendingRow, BreakOverflowText(entry.Pending, entry.TargetWidth)});
    entry.Pending.clear();
    entry.PendingRow = -1;
  }
  overflow_ = false;
  return result;
}

}  // namespace vyr::exchange
