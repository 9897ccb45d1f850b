// The line-code import (::Type:: TEXTLIST): every line of the source carries
// a numeric line code before a colon; the conversion table sends each code to
// a header field, and the sub-fields of the item or packing code to body
// columns, one item per run of rising sub-field numbers.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"

namespace vyr {

struct LineCodeHeaderRule {
  int Code = 0;
  int Entry = 0;
};

struct LineCodeBodyRule {
  int SubField = 0;
  int Field = 0;
  std::string Prefix, Suffix;
};

struct LineCodeSettings {
  char Separator = '\x02';
  int ItemCode = -1;
  int PackingCode = -1;
  int ContainerCode = -1;
  int ContainerEntry = -1;
  bool WrapByLine = false;
  bool PassEqualLines = true;
  std::vector<LineCodeHeaderRule> HeaderRules;
  std::vector<LineCodeBodyRule> BodyRules;
};

// Reads the settings and rules of a line-code conversion table's lines
// (comments already removed) into settings, which the caller resets.
void ParseLineCodeDTX(const std::vector<std::string>& lines, LineCodeSettings& settings);

// A multi-line value as lines: separators end lines; with wrap, a separator
// is a blank unless wrap by line is on, and every line is wrapped to the
// width without splitting a Chinese character.
std::vector<std::string> SplitLineCodeValue(const std::string& value, const LineCodeSettings& settings,
                                            bool wrap, int width);

class LineCodeImport {
 public:
  explicit LineCodeImport(ImportContext& context) : context_(context) {}
  void ResetLineCodeImport() { settings_ = LineCodeSettings{}; }
  // Reads the conversion table, then the header fields and the body rows of
  // the source; the rows the data-file save would drop are listed in the
  // context. False when the table or the source cannot be read.
  bool ImportLineCodeFile(const std::string& sourceFile, const std::string& dtxFile);
  void FreeLineCodeImport() { settings_ = LineCodeSettings{}; }

  const LineCodeSettings& Settings() const { return settings_; }

 private:
  void ImportLineCodeEntries(const std::vector<std::string>& source);
  void ImportLineCodeBodyRows(const std::vector<std::string>& source);

  ImportContext& context_;
  LineCodeSettings settings_;
};

}  // namespace vyr
