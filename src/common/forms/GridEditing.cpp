#include "common/forms/GridEditing.h"

#include <algorithm>
#include <vector>

#include "common/text/Big5Text.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

bool& GridInsertMode() {
  static bool insert = true;
  return insert;
}

namespace {

bool StartsDoubleByte(std::string_view text) { return !text.empty() && IsBig5LeadByte(text.front()); }

}  // namespace

SplitText SplitAtLimit(std::string_view text, std::size_t limit) {
  if (text.size() < limit || text.size() > kLongestFlowText) return {std::string(text), {}};
  const std::string_view head = Big5SafeHead(text, limit);
  std::size_t keep = head.size();
  if (keep == limit) {
    // A word of single-byte characters moves on whole from the last blank or
    // Chinese character; a line of one long word is cut at the limit.
    std::size_t lastBreak = 0;
    for (std::size_t i = 0; i < head.size();) {
      const std::size_t size = Big5CharSize(head, i);
      if (size == 2 || head[i] == ' ') lastBreak = i + size;
      i += size;
    }
    if (lastBreak > 0) keep = lastBreak;
  }
  return {std::string(text.substr(0, keep)), std::string(text.substr(keep))};
}

std::size_t OverwriteLength(std::string_view text, std::size_t caret) {
  if (caret >= text.size()) return 0;
  if (text[caret] == '\r' && caret + 1 < text.size() && text[caret + 1] == '\n') return 2;
  return Big5CharSize(text, caret);
}

bool TypeIntoCell(CellEdit& edit, std::string_view key, std::size_t limit, bool overwrite) {
  std::size_t start = edit.Caret;
  std::size_t length = 0;
  if (edit.SelLength > 0) {
    start = std::min(edit.SelStart, edit.Text.size());
    length = std::min(edit.SelLength, edit.Text.size() - start);
  } else if (overwrite) {
    length = OverwriteLength(edit.Text, start);
  }
  if (limit > 0 && edit.Text.size() - length + key.size() > limit) return false;
  edit.Text.replace(start, length, key);
  edit.Caret = start + key.size();
  edit.SelStart = edit.Caret;
  edit.SelLength = 0;
  return true;
}

namespace {

// 1-based positions of the "^" characters of a title.
std::vector<std::size_t> TabStops(std::string_view title) {
  std::vector<std::size_t> stops;
  for (std::size_t at = Big5Find(title, "^"); at != std::string_view::npos; at = Big5Find(title, "^", at + 1))
    stops.push_back(at + 1);
  return stops;
}

}  // namespace

std::size_t PreviousTabStop(std::string_view title, std::size_t caret) {
  std::size_t found = 0;
  for (std::size_t stop : TabStops(title))
    if (stop <= caret) found = stop;
  return found;
}

std::size_t NextTabStop(std::string_view title, std::size_t caret) {
  for (std::size_t stop : TabStops(title))
    if (stop >= caret + 2) return stop;
  return 0;
}

CellEdit GoToTabStop(std::string_view text, std::size_t stop) {
  CellEdit edit;
  const std::string trimmed = TrimRight(text);
  edit.Text =
      trimmed.size() + 1 < stop ? PadRightSpaces(trimmed, static_cast<int>(stop - 1)) : std::string(text);
  // A stop inside a Chinese character puts the caret before that character.
  edit.Caret = Big5SafeHead(edit.Text, stop > 0 ? stop - 1 : 0).size();
  edit.SelStart = edit.Caret;
  return edit;
}

FlowResult FlowTyping(const FlowInput& in) {
  FlowResult result;
  const std::size_t limit = in.Limit;
  const std::size_t caret = std::min(in.Caret, in.Text.size());
  if (limit == 0 || in.Key.empty() || in.Text.size() + in.Key.size() <= limit) return result;
  const bool doubleByte = StartsDoubleByte(in.Key);
  const bool blank = in.Key == " ";

  // A blank at the end of a full cell, or a Chinese character with no room
  // left for both its bytes, leaves the cell as it is and goes on in the
  // next row.
  const bool stays = (caret == limit && blank) || (caret + 1 >= limit && doubleByte);
  bool inserted = false;
  SplitText split;
  if (stays) {
    split.Kept = in.Text;
  } else {
    std::string text = in.Text;
    if (caret < limit) {
      text.insert(caret, in.Key);
      inserted = true;
    }
    if (text.size() > kLongestFlowText) return result;
    split = SplitAtLimit(text, limit);
  }

  // A blank is never carried on as a key of its own.
  const std::string pending = inserted || blank ? std::string() : in.Key;
  const std::size_t separator = StartsDoubleByte(in.Next) ? 0 : 1;
  const bool nextFits = in.HasNext && !in.NextLocked &&
                        split.Carry.size() + in.Next.size() + separator + pending.size() <= limit;
  // The carry and the next row's text are joined by a blank unless the next
  // row begins with a Chinese character (or either part is empty).
  auto joined = [&](bool blankBetween) {
    return split.Carry +
           (blankBetween && separator == 1 && !split.Carry.empty() && !in.Next.empty() ? " " : "") + in.Next;
  };

  // Either the caret stays in this row and only the carry moves on, or
  // typing goes on in the next row.
  const bool caretStays = split.Kept.size() > caret;
  if (caretStays && split.Carry.empty()) return result;  // nothing moves: the next row is left alone
  result.CaretInNext = !caretStays;
  result.NextText = split.Carry;
  if (!in.HasNext) {
    result.NextAction = FlowNextRow::Append;
  } else if (!nextFits) {
    result.NextAction = FlowNextRow::Insert;
  } else {
    result.NextAction = FlowNextRow::Join;
    result.NextText = joined(!caretStays || Big5Find(split.Kept, " ") != std::string_view::npos);
  }
  if (caretStays) {
    result.Caret = caret + in.Key.size();
  } else {
    // After the part of the carry that stood before the caret (and after the
    // key when it is already in), then the key still to be typed.
    std::size_t nextCaret = caret - split.Kept.size() + (inserted ? in.Key.size() : 0);
    nextCaret = std::min(nextCaret, split.Carry.size());
    if (!pending.empty() && result.NextText.size() + pending.size() <= limit) {
      result.NextText.insert(nextCaret, pending);
      nextCaret += pending.size();
    }
    result.Caret = nextCaret;
  }
  result.Kept = std::move(split.Kept);
  result.Flows = true;
  return result;
}

}  // namespace vyr
