/*
 * Turns the option string of a text export into switches, and a choice of switches back into a
 * string. Both directions spell the tokens out themselves, so a changed spelling must be changed
 * in ParseExportOptions and ExportOptionString alike. Separator characters stay encoded in the
 * string and are decoded only while parsing.
 */
#include "exchange/export/ExportOptions.h"

#include "platform/text/Big5.h"

namespace vyr {

namespace {

bool ContainsToken(std::string_view text, std::string_view token) {
  return text.find(token) != std::string_view::npos;
}

}  // namespace

// "Separator($09),UTF-8" gives "$09", which ParseExportOptions decodes to a TAB. Empty brackets
// give an empty separator, not "|".
std::string StoredSeparatorChars(std::string_view optionString) {
  if (optionString.substr(0, 9) != "Separator") return {};
  const std::size_t open = optionString.find('(');
  const std::size_t close = optionString.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return "|";
  return std::string(optionString.substr(open + 1, close - open - 1));
}

ExportOptions ParseExportOptions(std::string_view optionString) {
  ExportOptions options;
  options.Tab = ContainsToken(optionString, "TABText");
  options.Csv = ContainsToken(optionString, "CSVText");
  options.Trim = ContainsToken(optionString, "TrimText");
  options.Utf8 = ContainsToken(optionString, "UTF-8");
  options.Separator = optionString.substr(0, 9) == "Separator";
  if (options.Separator) options.SeparatorText = DecodeControlNames(StoredSeparatorChars(optionString));
  // The partner names must be the whole string; one more token behind them switches Partner off.
  options.Partner = optionString == "VDR" || optionString == "VELDRAN";
  return options;
}

std::string ExportOptionString(bool tab, bool csv, bool trim, bool separator, bool utf8,
                               std::string_view separatorChars) {
  std::string text;
  if (tab)
    text = "TABText";
  else if (csv)
    text = "CSVText";
  else if (trim)
    text = "TrimText";
  else if (separator)
    text = "Separator(" + std::string(separatorChars) + ")";
  if (utf8 && !text.empty()) text += ",UTF-8";
  return text;
}

std::string DecodeControlNames(std::string_view text) {
  std::string out(text);
  // Each replacement works on the result of the one before, so the order of the pairs matters.
  for (const auto& [name, code] : {std::pair{"$09", "\t"}, std::pair{"$0A", "\n"}, std::pair{"$0D", "\r"},
                                   std::pair{"$20", " "}, std::pair{"$1B", "\x1b"}})
    out = Big5ReplaceAll(out, name, code);
  return out;
}

}  // namespace vyr
