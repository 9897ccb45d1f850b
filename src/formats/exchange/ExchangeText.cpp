/*
 * Takes values apart and puts them together at the row separator, working on the given text alone
 * and keeping no state.
 */
#include "formats/exchange/ExchangeText.h"

#include "platform/text/Big5.h"

namespace vyr::exchange {

// "a||b" gives "a" and leaves "b". Both "a||" and "a" give "a" and leave nothing, so an emptied
// text does not show whether a separator stood at the end.
std::string CutAtRowSeparator(std::string& text) {
  const std::size_t at = Big5Find(text, kRowSeparator);
  if (at == std::string::npos) {
    std::string all;
    all.swap(text);
    return all;
  }
  std::string piece = text.substr(0, at);
  text.erase(0, at + 2);
  return piece;
}

bool EndsWithRowSeparator(const std::string& text) {
  return text.size() >= 2 && text.compare(text.size() - 2, 2, kRowSeparator) == 0 &&
         IsBig5CharBoundary(text, text.size() - 2);
}

std::string StripTrailingBars(std::string text) {
  while (text.size() > 1 && EndsWithRowSeparator(text)) text.resize(text.size() - 2);
  return text;
}

std::string RowsToLines(const std::string& text) { return Big5ReplaceAll(text, kRowSeparator, "\r\n"); }

}  // namespace vyr::exchange
