/*
 * Builds the list in separate passes over the installed names, so the system's order holds within
 * each group, and checks a font name against it by exact match.
 */
#include "design/DesignerFontNames.h"

#include <algorithm>

#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

std::vector<std::string> DesignerFontNames(const std::vector<std::string>& installed) {
  std::vector<std::string> list{std::string()};
  const auto has = [&installed](const std::string& name) {
    return std::find(installed.begin(), installed.end(), name) != installed.end();
  };
  // Names are compared byte for byte, so the Chinese name must be turned into Big5 before the
  // lookup.
  for (const std::string& preferred :
       {Utf8ToBig5("細明體"), std::string("Courier10 BT"), std::string("Monospac821 BT"),
        std::string("Pica10 BT"), std::string("Prestige12 BT")})
    if (has(preferred)) list.push_back(preferred);
  for (const std::string& name : installed)
    if (!name.empty() && name[0] != '@') list.push_back(name);
  for (const std::string& name : installed)
    if (!name.empty() && name[0] == '@') list.push_back(name);
  return list;
}

bool IsFontNameMissing(const std::vector<std::string>& list, const std::string& fontName) {
  // A name of blanks only trims to nothing and counts as not set.
  const std::string name = Trim(fontName);
  return !name.empty() && std::find(list.begin(), list.end(), name) == list.end();
}

}  // namespace vyr
