/*
 * Breaks Big5 text into lines or cuts it to a width by walking whole characters and adding up
 * their measured widths. WrapTextToWidth first splits at the text's own line breaks through
 * SplitTextLineViews, then WrapOneLine fills each piece greedily. The views SplitTextLineViews
 * returns point into the caller's text, which must outlive them.
 */
#include "platform/report/TextFitting.h"

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::vector<std::string_view> SplitTextLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A closing line break adds no empty line: "A" LF gives one line, "A" LF LF gives "A" and an
  // empty one.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string FitTextToWidth(TextMeasurer& measurer, const FontSpec& font, std::string_view text,
                           double width) {
  if (measurer.TextWidth(font, text) <= width) return std::string(text);
  double used = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t size = Big5CharSize(text, pos);
    const double w = measurer.TextWidth(font, text.substr(pos, size));
    if (used + w > width) break;
    used += w;
    pos += size;
  }
  return std::string(text.substr(0, pos));
}

namespace {

void WrapOneLine(TextMeasurer& measurer, const FontSpec& font, std::string_view line, double width,
                 std::vector<std::string>& out) {
  if (line.empty() || measurer.TextWidth(font, line) <= width) {
    out.emplace_back(TrimRight(line));
    return;
  }
  std::size_t start = 0;
  while (start < line.size()) {
    while (start < line.size() && line[start] == ' ') ++start;
    if (start >= line.size()) break;
    double used = 0;
    std::size_t pos = start;
    std::size_t lastBreak = start;  // a line may end before this position
    while (pos < line.size()) {
      const std::size_t size = Big5CharSize(line, pos);
      if (size == 2 || line[pos] == ' ') lastBreak = pos;
      const double w = measurer.TextWidth(font, line.substr(pos, size));
      // The first character is taken even when it is wider than the box; otherwise start would not
      // advance and the outer loop would not end.
      if (used + w > width && pos > start) break;
      used += w;
      pos += size;
      if (size == 2) lastBreak = pos;
    }
    std::size_t end = pos;
    // A word cut in the middle goes back to the last break. With 10 dots a character and a width
    // of 40, "ab cd" leaves it at pos 4 with lastBreak 2, giving "ab" and then "cd". A word with
    // no break before it is cut at pos.
    if (pos < line.size() && line[pos] != ' ' && lastBreak > start) end = lastBreak;
    out.emplace_back(TrimRight(line.substr(start, end - start)));
    start = end;
  }
}

}  // namespace

std::vector<std::string> WrapTextToWidth(TextMeasurer& measurer, const FontSpec& font, std::string_view text,
                                         double width) {
  std::vector<std::string> out;
  for (std::string_view line : SplitTextLineViews(text)) WrapOneLine(measurer, font, line, width, out);
  return out;
}

}  // namespace vyr
