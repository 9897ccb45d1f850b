// Laying imported values out in a body column: field-wide pieces, lines of a
// byte width that never split a Chinese character, forced breaks before
// token words and at "||".
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Adds the lines (each at most width bytes, trimmed) to the list and returns
// how many it added. "||" and the character of code 2 end a line; a text
// that begins with "||" sets startsWithBars and gives an empty first line.
int SplitTextAtWidth(const std::string& text, int width, std::vector<std::string>& list,
                     bool& startsWithBars);

// The blank before each token word becomes the character of code 2, so the
// word begins a new line.
std::string MarkTokenBreaks(const std::string& text, const std::vector<std::string>& tokens);

// The head of at most width bytes, cut after a blank, ")", "," or Chinese
// character where it can; what was cut off goes to rest without its leading
// blanks.
std::string CutAtWidth(const std::string& text, int width, std::string& rest);

// The value as pieces of the field length, each padded with blanks to it:
// mode "A" takes it in pieces of the rule width, removing blanks or wrapping
// a piece that does not fit; every mode lays the rest out line by line.
// startsWithBars tells whether the last text split into lines began with "||".
std::string WrapValueToField(const std::string& mode, const std::string& text, int ruleWidth, int fieldLength,
                             const std::vector<std::string>& tokens, bool* startsWithBars = nullptr);

}  // namespace vyr
