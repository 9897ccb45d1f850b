/*
 * Judges one row by its arguments alone and returns at the first failed check, so a nameless row
 * is dropped silently even if its length is also wrong.
 */
#include "common/db/ExportFormatRowChecks.h"

#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

ExportFormatRowCheck CheckExportFormatRow(bool items, int dbType, const std::string& fieldName,
                                          const std::string& fieldType, int fieldLength) {
  if (Trim(fieldName).empty()) return {false, {}};
  const bool text = fieldType == "A" || (items && (fieldType == "a" || fieldType == "-"));
  if (text && fieldLength <= 0) return {false, "字串資料的長度必須大於零 !"_b5};
  if (text && fieldLength >= 256) return {false, "字串資料的長度不可大於 255 !"_b5};
  // An unchosen kind also falls under the strict naming rule.
  const bool asciiNames = dbType != 3 && dbType != 4;
  if (asciiNames) {
    for (const char c : fieldName)
      if (static_cast<unsigned char>(c) > 128) return {false, "欄位名稱不可用中文 !"_b5};
  }
  return {};
}

}  // namespace vyr
