// The sectioned-text reader (::Type:: K): a source cut into "[HED]", "[INV]"
// and "[PAC]" sections whose lines carry a five-character data identifier
// and a value; the conversion table maps identifiers onto header fields and
// the columns of items and the packing list.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"

namespace vyr {

struct KRule {
  int Target = 0;
  std::string Identifier;
  int Length = -1;
  std::string Option;
};

// False when the line is no rule (no bracketed target, or a target that is
// no whole number above 0).
bool ParseKRule(const std::string& line, KRule& rule);

// Every line after a tag line gets the tag in front of it.
std::vector<std::string> TagSectionLines(const std::vector<std::string>& lines);

class KReader {
 public:
  explicit KReader(ImportContext& context) : context_(context) {}
  bool BeginReadK() { return true; }
  // Imports the pair and every pair its NEXT chain names.
  bool RunReadK(const std::string& dataFile, const std::string& dtxFile);
  void EndReadK() {}

 private:
  void ReadKFile(const std::string& dataFile, const std::string& dtxFile);
  void ReadKEntryPass(const std::vector<std::string>& source, const std::vector<std::string>& dtx);
  void ReadKBodyPass(char letter, const std::vector<std::string>& source,
                     const std::vector<std::string>& dtx);

  ImportContext& context_;
};

}  // namespace vyr
