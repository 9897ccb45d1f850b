#include "formats/spreadsheet/SheetToCsv.h"

#include <filesystem>

#include "common/files/PathParts.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

bool ConvertSheetToCSV(const std::string& source, const std::string& sheetSpec, const std::string& csvFile,
                       bool useOwnReaders, std::string& message) {
  (void)useOwnReaders;
  message.clear();
  const std::string extension = Big5UpperCase(ExtractFileExt(source));
  if (extension == ".CSV") {
    // Copied byte for byte: a line feed inside a cell and the CR LF that
    // ends a line mean different things to the reader.
    std::error_code error;
    std::filesystem::copy_file(ToFsPath(source), ToFsPath(csvFile),
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
  }
  if (extension == ".XLS") return ConvertXLSToCSV(source, sheetSpec, csvFile, message);
  return ConvertXLSXToCSV(source, sheetSpec, csvFile, message);
}

std::string GetCSVField(const std::string& line, int n) {
  if (n <= 0) return {};
  // Quotes and commas are below 0x40 and so never the second byte of a Big5
  // character: a byte scan finds them on character boundaries.
  std::string rest = Trim(line) + ",";
  std::string field;
  for (int count = 0; count < n; ++count) {
    bool quoted = false;
    bool found = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const char c = rest[i];
      if (c == '"') {
        if (!quoted) {
          quoted = true;
        } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
          rest.erase(i, 1);
        } else {
          quoted = false;
        }
      } else if (c == ',' && !quoted) {
        field = rest.substr(0, i);
        rest.erase(0, i + 1);
        found = true;
        break;
      }
    }
    if (!found) return {};
  }
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
    for (std::size_t pair = field.find("\"\""); pair != std::string::npos; pair = field.find("\"\""))
      field.erase(pair + 1, 1);
  }
  return field;
}

}  // namespace vyr
