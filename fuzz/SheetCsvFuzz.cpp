// CSV text as the sheet reader loads it (line breaks inside quoted cells,
// quoted cells over lines, the ::EXTRACTINO:: value, the C1 layout and the
// cells a quantity takes from its next line), and the same bytes read as the
// rule lines and composite expressions of a sheet conversion table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "exchange/import/sheet/CsvSource.h"
#include "exchange/import/sheet/SheetBodyRun.h"
#include "exchange/import/sheet/SheetRules.h"
#include "exchange/import/sheet/SheetSpecialLayouts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = SplitCsvText(bytes, true);
  CsvExtraction extraction{"NO:", "X", true, ""};
  JoinQuotedLines(lines, &extraction);
  AnalyzeC1Layout(lines);
  for (const std::string& line : lines) {
    DeleteCSVField(line, 2);
    NormalizeSignedNumber(line);
  }
  for (const std::string& line : SplitCsvText(bytes, false)) {
    SheetRule rule;
    if (!ParseSheetRule(line, true, rule) || rule.Column != -1) continue;
    std::vector<MixPart> parts;
    std::string error;
    ParseMixExpression(rule.Expression, parts, error);
  }
  return 0;
}
