// The memo editor's texts: the caret label under the memo and the caption
// lines a field list fills it with.
#pragma once

#include <string>
#include <vector>

#include "common/forms/GridEditing.h"

namespace vyr {

// "(line:column) INS [共 n行 m字]" (OVR when overwriting): line and column of
// the caret from 1, the text's lines, and its bytes without line breaks (a
// Big5 character counts 2). Passed through LocalizeWording.
std::string MemoCaretLabel(int line, int column, bool insertMode, const std::string& big5Text);

// The caption lines of a table: one "caption::field" line per given pair,
// then "::field" for every other field of the data set (exact names).
std::vector<std::string> FieldCaptionLines(const std::vector<std::string>& captions,
                                           const std::vector<std::string>& fieldNames,
                                           const std::vector<std::string>& dataSetFields);

}  // namespace vyr
