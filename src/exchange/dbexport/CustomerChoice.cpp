/*
 * Keeps a list of chosen customer codes beside the sorted customer lines they come from. The
 * constructor derives codes_ from lines_, Start loads the caller's earlier choice, the editing
 * methods change chosen_ and current_, and CallerItems turns the codes back into whole lines. An
 * empty choice is replaced by the item for all customers, so the list has something to show after
 * each edit. Search only reads the lines and leaves the choice alone.
 */
#include "exchange/dbexport/CustomerChoice.h"

#include <algorithm>

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Trimming makes a padded code equal to a bare one: with width 6, both "A01    Name" and "A01"
// give "A01".
std::string CodePart(const std::string& line, std::size_t width) {
  return Trim(std::string(Big5SafeHead(line, width)));
}

}  // namespace

std::string CustomerChoice::AllItem() { return "全部客戶"_b5; }
std::string CustomerChoice::AllCallerItem() { return "全部的客戶皆要轉出"_b5; }

// The width is raised to at least 1 before the cast, as a negative value would become a huge size.
// Lines are sorted before the codes are cut, so codes_[i] belongs to lines_[i]; Add relies on that
// pairing for its indexes.
CustomerChoice::CustomerChoice(std::vector<std::string> lines, int codeWidth)
    : lines_(std::move(lines)), codeWidth_(static_cast<std::size_t>(std::max(codeWidth, 1))) {
  std::sort(lines_.begin(), lines_.end());
  for (const std::string& line : lines_) codes_.push_back(CodePart(line, codeWidth_));
  chosen_ = {AllItem()};
}

void CustomerChoice::Start(const std::vector<std::string>& callerItems) {
  chosen_.clear();
  current_ = 0;
  if (callerItems.empty() || callerItems.front().starts_with(AllCallerItem())) {
    chosen_ = {AllItem()};
    return;
  }
  // Codes are not checked against codes_. One without a customer line stays in the chosen list,
  // but CallerItems finds no line for it and leaves it out.
  for (const std::string& item : callerItems) {
    const std::string code = CodePart(item, codeWidth_);
    if (std::find(chosen_.begin(), chosen_.end(), code) == chosen_.end()) chosen_.push_back(code);
  }
  std::sort(chosen_.begin(), chosen_.end());
}

void CustomerChoice::Add(const std::vector<int>& indexes) {
  if (indexes.empty()) return;
  // The item for all customers cannot stand beside single codes, so it goes first. If every index
  // then proves out of range, the empty list gets it back below.
  std::erase(chosen_, AllItem());
  for (int index : indexes) {
    if (index < 0 || static_cast<std::size_t>(index) >= codes_.size()) continue;
    if (std::find(chosen_.begin(), chosen_.end(), codes_[static_cast<std::size_t>(index)]) == chosen_.end())
      chosen_.push_back(codes_[static_cast<std::size_t>(index)]);
  }
  std::sort(chosen_.begin(), chosen_.end());
  if (chosen_.empty()) {
    chosen_ = {AllItem()};
    current_ = 0;
    return;
  }
  const auto first =
      std::find(chosen_.begin(), chosen_.end(), codes_[static_cast<std::size_t>(indexes.front())]);
  current_ = first == chosen_.end() ? 0 : static_cast<int>(first - chosen_.begin());
}

void CustomerChoice::DeleteCurrent() {
  if (current_ >= 0 && static_cast<std::size_t>(current_) < chosen_.size() && chosen_[current_] != AllItem())
    chosen_.erase(chosen_.begin() + current_);
  // The refill must come before the clamp, whose upper bound would otherwise be -1, below its
  // lower bound. The index itself is kept, so the next code becomes current; deleting the last of
  // three moves current_ from 2 to 1.
  if (chosen_.empty()) chosen_ = {AllItem()};
  current_ = std::clamp(current_, 0, static_cast<int>(chosen_.size()) - 1);
}

void CustomerChoice::ChooseAll() {
  chosen_ = {AllItem()};
  current_ = 0;
}

void CustomerChoice::SelectAll() {
  chosen_ = codes_;
  // Lines that share a code give it twice, and unique drops only neighbouring duplicates, so the
  // sort has to come first.
  std::sort(chosen_.begin(), chosen_.end());
  chosen_.erase(std::unique(chosen_.begin(), chosen_.end()), chosen_.end());
  if (chosen_.empty()) chosen_ = {AllItem()};
  current_ = 0;
}

bool CustomerChoice::Matches(const std::string& line, const std::string& text, bool prefix) const {
  // Capitals of ASCII letters only, so a trail byte that reads as a letter
  // keeps the Chinese character it belongs to.
  const std::string upper = Big5UpperCase(line);
  if (!prefix) return Big5Find(upper, text) != std::string::npos;
  if (upper.compare(0, text.size(), text) == 0) return true;
  // The name starts one blank after the padded code, at index 7 for width 6. The size test keeps
  // compare from throwing on a line that ends before the name.
  const std::size_t nameStart = codeWidth_ + 1;
  return upper.size() > nameStart && upper.compare(nameStart, text.size(), text) == 0;
}

int CustomerChoice::Search(const std::string& text, bool prefix, bool fresh, int after) const {
  const std::string wanted = Big5UpperCase(Trim(text));
  if (wanted.empty()) return -2;
  const int count = static_cast<int>(lines_.size());
  const int start = fresh ? 0 : std::max(after + 1, 0);
  for (int i = start; i < count; ++i)
    if (Matches(lines_[static_cast<std::size_t>(i)], wanted, prefix)) return i;
  if (start > 0)
    for (int i = 0; i < std::min(start, count); ++i)
      if (Matches(lines_[static_cast<std::size_t>(i)], wanted, prefix)) return i;
  return -1;
}

std::vector<std::string> CustomerChoice::CallerItems() const {
  if (chosen_.empty() || chosen_.front() == AllItem()) return {AllCallerItem()};
  std::vector<std::string> items;
  std::size_t from = 0;
  for (const std::string& code : chosen_) {
    for (std::size_t i = from; i < lines_.size(); ++i) {
      if (CodePart(lines_[i], codeWidth_) == code) {
        items.push_back(lines_[i]);
        // The next code resumes at this line, relying on both lists being sorted. A code that is
        // not found leaves from where it was, and of several lines with one code only the first
        // reached is returned.
        from = i;
        break;
      }
    }
  }
  return items;
}

}  // namespace vyr
