/*
 * Converts text only when exactly one of file and workstation is mainland; the way to Big5 goes
 * through UTF-8, the way to GB2312 is direct.
 */
#include "formats/datafile/FileTexts.h"

#include "common/Global.h"
#include "platform/text/TextCodec.h"

namespace vyr::datafile {

std::string ToLocaleText(const std::string& text, const std::string& fileCountryCode) {
  const bool fileMainland = fileCountryCode == "86";
  const bool hereMainland = Global.LocaleCountryCode == "86";
  if (text.empty() || fileMainland == hereMainland) return text;
  return hereMainland ? Big5ToGb2312(text) : Utf8ToBig5(Gb2312ToUtf8(text));
}

}  // namespace vyr::datafile
