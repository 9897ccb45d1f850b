// Fitting the values of one declaration's body into the fields of the
// declaration of the opposite kind: each value is made to fit the target
// field's width, and text that does not fit flows on into the continuation
// rows of its item, or into new rows once the next item starts.
#pragma once

#include <string>
#include <vector>

namespace vyr::exchange {

// One mapped body field: where the value comes from and goes to, the target
// field's attribute letter and both widths (-1 for a field that does not
// exist), and the text still waiting for the rows after row PendingRow.
struct ExchangeMapEntry {
  int SourceField = 0;
  int TargetField = 0;
  std::string Attribute;
  int SourceWidth = -1;
  int TargetWidth = -1;
  std::string Pending;
  int PendingRow = -1;
};

// The most mapped fields of one body type; further map rows are left out.
inline constexpr std::size_t kMaxExchangeMapEntries = 301;

// Breaks overflowing text into lines of at most width bytes: lines end after
// a blank or a closing bracket, never inside a Chinese character, "||" forces
// a break, continuation lines are trimmed.
std::vector<std::string> BreakOverflowText(const std::string& text, int width);

// The pending text of overflow lines after the first: each line trimmed, a
// blank between two pieces only when the next starts with a single-byte
// character other than a blank.
std::string JoinOverflowLines(const std::vector<std::string>& lines, std::size_t from);

// The body copy's state: the map entries, whether any text overflows and
// the item mark of the last source row examined.
class ExchangeBodyFlow {
 public:
  explicit ExchangeBodyFlow(std::vector<ExchangeMapEntry> entries) : entries_(std::move(entries)) {}

  std::vector<ExchangeMapEntry>& Entries() { return entries_; }
  const std::vector<ExchangeMapEntry>& Entries() const { return entries_; }

  // The value of entry index fitted to its target width. rowIndex is the
  // index (from 0) of the target row being added; text that does not fit
  // keeps its first line here and waits for the rows after it.
  std::string Fit(std::size_t index, const std::string& value, int rowIndex);

  // Before each source row (mark: its trimmed F1) and once more after the
  // last (final): true when the pending texts must be written now. Rows
  // without a mark continue their item and never flush; neither does a "B"
  // row straight after another "B" row.
  bool ShouldFlush(const std::string& mark, bool final);

  // The lines waiting for each entry (its index, the row after which they
  // go, the lines); clears them and the overflow flag.
  struct PendingLines {
    std::size_t Entry = 0;
    int AfterRow = -1;
    std::vector<std::string> Lines;
  };
  std::vector<PendingLines> TakePending();

  bool OverflowPending() const { return overflow_; }

 private:
  std::string Overflow(ExchangeMapEntry& entry, std::string value, int rowIndex);

  std::vector<ExchangeMapEntry> entries_;
  bool overflow_ = false;
  std::string lastMark_ = "B";
};

}  // namespace vyr::exchange
