/*
 * Turns a filter text into entries of a description and its masks. The text is split at "|" and
 * read in pairs, then each mask text is split at ";" and every mask is stored as written, in lower
 * case and in upper case, without repeats.
 */
#include "common/DialogFilters.h"

#include <algorithm>

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// Separators are found on character boundaries: a Chinese description may
// hold the byte of "|" as its second byte.
std::vector<std::string> SplitOn(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = Big5Find(text, separator); at != std::string_view::npos;
       at = Big5Find(text, separator, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The rest after the last separator is a part as well, so an empty text gives one empty part.
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string AsciiCase(std::string mask, bool upper) {
  for (char& c : mask) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return mask;
}

void AddMask(std::vector<std::string>& masks, std::string mask) {
  // "*.*" is the same in both cases and is therefore stored once, while "*.Dbd" leads to three
  // masks.
  if (!mask.empty() && std::find(masks.begin(), masks.end(), mask) == masks.end())
    masks.push_back(std::move(mask));
}

}  // namespace

std::vector<DialogFilterEntry> SplitDialogFilter(std::string_view filter) {
  const std::vector<std::string> parts = SplitOn(filter, "|");
  std::vector<DialogFilterEntry> entries;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    DialogFilterEntry entry;
    entry.Description = Trim(parts[i]);
    // With an odd number of parts the last description has no mask text and gets "*.*" below.
    const std::string masks = i + 1 < parts.size() ? Trim(parts[i + 1]) : std::string();
    if (entry.Description.empty() && masks.empty()) continue;
    // SplitOn returns copies, so the parts outlive the temporary string made here; views into it
    // would dangle.
    for (const std::string& part : SplitOn(masks.empty() ? std::string("*.*") : masks, ";")) {
      const std::string mask = Trim(part);
      AddMask(entry.Masks, mask);
      AddMask(entry.Masks, AsciiCase(mask, false));
      AddMask(entry.Masks, AsciiCase(mask, true));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace vyr
