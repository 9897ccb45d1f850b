// Wrapping and cutting of Big5 text into lines of a byte width, never inside
// a Chinese character. "||" in a text is a forced line break.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Adds the wrapped lines of the text to the end of the list and returns how
// many it added. trimContinuation trims the lines after the first on both
// sides; breakAfterPunctuation lets lines end only after a blank or a closing
// bracket; breakAnywhere lets them end after any byte.
int WrapTextBig5(const std::string& text, int width, std::vector<std::string>& list, bool trimContinuation,
                 bool breakAfterPunctuation, bool breakAnywhere);

// Replaces every line of the list by its wrapped lines (continuation lines trimmed).
void WrapLinesBig5(std::vector<std::string>& list, int width, bool breakAnywhere);

// The first wrapped line; with trim the text loses its leading blanks first
// and continuation trimming is on. Empty when no line results.
std::string FirstWrappedLine(const std::string& text, int width, bool trim, bool breakAnywhere);

// Cuts the first line of at most n bytes off the text (callers use it only on
// texts longer than n).
void CutLineAtWidth(std::string& text, int n, std::string& line);

}  // namespace vyr
