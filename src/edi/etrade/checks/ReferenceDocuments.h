// The comparison of a header entry with the related reference documents of
// the data file (entry 15688: a three-character document code, then the
// document's number in columns 4 to 53).
#pragma once

#include <string>

namespace vyr {

class CheckMemo;

// Every line of the entry (a single line is split into its blank-separated
// words) must be the number of a reference document of the code, and every
// such document's number must be among the entry's lines. Each mismatch is
// an error on the memo's current field naming the entry by name.
void CompareWithReferenceDocuments(CheckMemo& memo, const std::string& workFolder, const std::string& code,
                                   const std::string& name, int entry);

}  // namespace vyr
