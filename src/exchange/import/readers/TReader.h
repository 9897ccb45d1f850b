// The token/line reader (::Type:: T): every source line begins with its line
// type (T1, T2 header lines, T3 carton lines, T4 and T5 packing lines ...);
// the conversion table says per line type which columns go into which header
// field or body column.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"

namespace vyr {

class TReader {
 public:
  explicit TReader(ImportContext& context) : context_(context) {}
  // Sets the carton switch to NO, the source kind to plain and forgets the
  // last carton values of an earlier import.
  bool BeginReadT();
  // Imports the pair and every pair its NEXT chain names.
  bool RunReadT(const std::string& dataFile, const std::string& dtxFile);
  void EndReadT() {}

 private:
  struct Block {
    std::string LineType;
    std::vector<std::string> Lines;  // the block's statements and rules
  };
  void ReadTFile(const std::string& dataFile, const std::string& dtxFile);
  void ReadTEntryBlocks(const std::vector<std::string>& dtx, const std::string& dataFile);
  void ReadTBodyPass(char letter, const std::vector<std::string>& dtx, const std::string& dataFile);
  std::string Prepare(std::string value, bool header) const;

  ImportContext& context_;
  int sourceKind_ = 0;
  bool sameCarton_ = false;
  bool upperCase_ = false;
  bool entryCollapse_ = false, entryWide_ = false, bodyCollapse_ = false, bodyWide_ = false;
  std::string lastCartonT4_, lastCartonT5_;
};

// The source with a copy of the last T3 line before every T4 line that does
// not follow one ("T3" alone before the first T3 line).
std::vector<std::string> PutCartonLinesBeforeT4(const std::vector<std::string>& lines);

}  // namespace vyr
