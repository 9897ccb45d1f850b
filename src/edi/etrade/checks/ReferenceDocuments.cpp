/*
 * Compares two lists of document numbers in both directions, one from the reference documents of a
 * given code and one from the entry's own lines. With references "ABC12" and "ABC34", code "ABC"
 * and an entry "12 56", it reports 56 as unknown and 34 as left out. Order and repeats do not
 * matter for a match, and two empty lists give no finding.
 */
#include "edi/etrade/checks/ReferenceDocuments.h"

#include <algorithm>
#include <vector>

#include "common/datafile/HeaderFields.h"
#include "common/text/LineLists.h"
#include "edi/etrade/CheckMemo.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

void CompareWithReferenceDocuments(CheckMemo& memo, const std::string& workFolder, const std::string& code,
                                   const std::string& name, int entry) {
  std::vector<std::string> references, own;
  ReadEntryLinesIn(workFolder, 15688, references, true);
  std::vector<std::string> numbers;
  // Only the line's code is trimmed, so the caller must pass code without blanks. The size test
  // keeps substr(3, 50) within the line.
  for (const std::string& line : references)
    if (Trim(line.substr(0, 3)) == code && line.size() > 3) numbers.push_back(Trim(line.substr(3, 50)));
  std::erase_if(numbers, [](const std::string& number) { return number.empty(); });
  ReadEntryLinesIn(workFolder, entry, own, true);
  SplitSingleLineList(own);
  for (std::string& line : own) line = Trim(line);
  std::erase_if(own, [](const std::string& line) { return line.empty(); });
  const std::string named = name + "(E" + std::to_string(entry) + ")";
  for (const std::string& line : own)
    if (std::find(numbers.begin(), numbers.end(), line) == numbers.end())
      memo.AddCheckLine(true, named + " 與相關參考文件內的資料不符 !"_b5, -1, line);
  for (const std::string& number : numbers)
    if (std::find(own.begin(), own.end(), number) == own.end())
      memo.AddCheckLine(true, "相關參考文件內的資料與 "_b5 + named + " 不符 !"_b5, -1, number);
}

}  // namespace vyr
