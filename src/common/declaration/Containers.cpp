/*
 * Counts and summarises a container list by size class, and checks container numbers. Both list
 * functions split the selector into a size and a set of kind characters, count the passing lines
 * in one pass and look the size up among the named classes. When no class matches, the summary
 * lists the non-empty classes and the count is that of the passing lines. The selector KIND makes
 * the summary tally distinct codes instead. The number check stands apart and rests on a weighted
 * sum of the first ten characters.
 */
#include "common/declaration/Containers.h"

#include <cctype>
#include <cstdint>
#include <utility>

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// Counters over the lines that pass the kind set.
struct SizeCounts {
  // The classes overlap and need not add up to Lines: a '3' at character 14 raises both Group20
  // and Ft30, while an 'R' raises Lines alone.
  int Lines = 0;
  int Ft10 = 0;
  int Ft20 = 0;
  int Group20 = 0;
  int Ft30 = 0;
  int Ft40 = 0;
  int Group40 = 0;
  int Above40 = 0;
  int Other = 0;
};

// Positions count from 1, so position must be at least 1; beyond the end of a short line the
// result is '\0'.
char LineChar(const std::string& line, std::size_t position) {
  return position <= line.size() ? line[position - 1] : '\0';
}

// "2U.13" gives size "2U" and kinds "13"; without a dot the whole selector is the size and no kind
// is demanded.
void SplitSelector(const std::string& selector, std::string& size, std::string& kinds) {
  const std::size_t dot = selector.find('.');
  size = Trim(selector.substr(0, dot));
  kinds = dot == std::string::npos ? std::string() : Trim(selector.substr(dot + 1));
}

bool PassesKinds(const std::string& line, const std::string& kinds) {
  if (kinds.empty()) return true;
  // A line too short to have character 19 fails once kinds are asked for.
  const char kind = LineChar(line, 19);
  return kind != '\0' && kinds.find(kind) != std::string::npos;
}

SizeCounts CountSizes(const std::vector<std::string>& lines, const std::string& kinds) {
  SizeCounts counts;
  for (const std::string& line : lines) {
    if (!PassesKinds(line, kinds)) continue;
    ++counts.Lines;
    const char c = LineChar(line, 14);
    if (c == '1') ++counts.Ft10;
    if (c == '2') ++counts.Ft20;
    if (c == '2' || c == '3' || (c >= 'A' && c <= 'F')) ++counts.Group20;
    if (c == '3') ++counts.Ft30;
    if (c == '4') ++counts.Ft40;
    const bool above40 = c == 'G' || c == 'H' || c == 'K' || c == 'L' || c == 'M' || c == 'N' || c == 'P';
    if (c == '4' || above40) ++counts.Group40;
    if (above40) ++counts.Above40;
    if (c == '5' || c == '\0' || c == ' ') ++counts.Other;
  }
  return counts;
}

// The class a selector names, with its caption; false for no selector or an
// unrecognised one.
bool SelectedClass(const std::string& size, const SizeCounts& counts, const char*& caption, int& count) {
  // Static because caption is handed back as a pointer into this string, which must outlive the
  // call.
  static const std::string kOther = Utf8ToBig5("其他x");
  const std::pair<const char*, std::pair<const char*, int>> classes[] = {
      {"1", {"10x", counts.Ft10}},    {"2", {"20x", counts.Ft20}},           {"2U", {"20x", counts.Group20}},
      {"3", {"30x", counts.Ft30}},    {"4", {"40x", counts.Ft40}},           {"4U", {"40x", counts.Group40}},
      {"U", {"40x", counts.Above40}}, {"5", {kOther.c_str(), counts.Other}},
  };
  for (const auto& [name, result] : classes) {
    if (size == name) {
      caption = result.first;
      count = result.second;
      return true;
    }
  }
  return false;
}

std::string KindSummary(const std::vector<std::string>& lines, const std::string& kinds) {
  static const std::string kOtherCode = Utf8ToBig5("其他");
  std::vector<std::pair<std::string, int>> codes;
  for (const std::string& line : lines) {
    if (!PassesKinds(line, kinds)) continue;
    // The length test keeps substr from throwing on a short line; such a line gets the empty code,
    // shown as 其他.
    const std::string code = Trim(line.size() >= 14 ? line.substr(13, 4) : std::string());
    std::size_t i = 0;
    while (i < codes.size() && codes[i].first != code) ++i;
    if (i == codes.size()) {
      // At most 30 different codes; lines of further codes are not counted.
      if (codes.size() == 30) continue;
      codes.emplace_back(code, 0);
    }
    ++codes[i].second;
  }
  std::string text;
  for (const auto& [code, count] : codes)
    text += (code.empty() ? kOtherCode : code) + "x" + std::to_string(count) + " ";
  return Trim(text);
}

}  // namespace

std::string SummarizeContainers(const std::vector<std::string>& lines, const std::string& selector) {
  std::string size;
  std::string kinds;
  SplitSelector(selector, size, kinds);
  if (Big5UpperCase(size) == "KIND") return KindSummary(lines, kinds);
  const SizeCounts counts = CountSizes(lines, kinds);
  const char* caption = nullptr;
  int count = 0;
  // A named class is printed even at 0, as "20x0", whereas the list below leaves out empty
  // classes.
  if (SelectedClass(size, counts, caption, count)) return Trim(std::string(caption) + std::to_string(count));
  static const std::string kOther = Utf8ToBig5("其他x");
  std::string text;
  if (counts.Ft10 > 0) text += "10x" + std::to_string(counts.Ft10) + " ";
  if (counts.Group20 > 0) text += "20x" + std::to_string(counts.Group20) + " ";
  if (counts.Group40 > 0) text += "40x" + std::to_string(counts.Group40) + " ";
  if (counts.Other > 0) text += kOther + std::to_string(counts.Other) + " ";
  return Trim(text);
}

int CountContainers(const std::vector<std::string>& lines, const std::string& selector) {
  std::string size;
  std::string kinds;
  SplitSelector(selector, size, kinds);
  const SizeCounts counts = CountSizes(lines, kinds);
  const char* caption = nullptr;
  int count = 0;
  // "KIND" names no class, so here it counts the passing lines.
  return SelectedClass(size, counts, caption, count) ? count : counts.Lines;
}

bool CheckContainerNo(bool elevenOnly, const std::string& number) {
  std::string n = Big5UpperCase(number);
  const std::size_t length = n.size();
  if (elevenOnly ? length != 11 : (length < 10 || length > 12)) return false;
  // The dot has value 0 and shifts the rest by one, so the tenth character lands at n[10] and is
  // compared as the check digit.
  if (length == 10) n.insert(n.begin(), '.');
  std::int64_t sum = 0;
  for (int i = 0; i < 10; ++i) {
    const char c = n[i];
    int value = 0;
    if (c == '.') {
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
      // ISO 6346 skips the multiples of 11: A 10, B-K 12-21, L-U 23-32, V-Z 34-38.
      value = 10;
      for (char letter = 'A'; letter < c; ++letter) {
        ++value;
        if (value % 11 == 0) ++value;
      }
    } else {
      return false;
    }
    // Position i weighs 2 to the power i. ABCU123456 gives 10 + 24 + 52 + 256 + 16 + 64 + 192 +
    // 512 + 1280 + 3072 = 5478, which is 498 x 11, so its check digit is 0.
    sum += static_cast<std::int64_t>(value) << i;
  }
  if (length == 12) {
    // The check value is taken as 10, so a sum leaving 10 or 9 modulo 11 passes. A sum below 10
    // makes the remainder negative in C++, hence the lift back into 0 to 10.
    std::int64_t rest = (sum - 10) % 11;
    if (rest < 0) rest += 11;
    return rest == 0 || rest == 10;
  }
  const char last = n[10];
  const bool digit = last >= '0' && last <= '9';
  if (length == 11 && n.rfind("HLCU", 0) == 0) {
    // This carrier's numbers run two above the standard check digit.
    std::int64_t rest = (sum - (digit ? last - '0' : 0) - 2) % 11;
    if (rest < 0) rest += 11;
    return rest == 0 || rest == 10;
  }
  // A remainder of 10 does not fit one digit and is matched by 0.
  return digit && (sum % 11) % 10 == last - '0';
}

}  // namespace vyr
