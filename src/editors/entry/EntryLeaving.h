// What leaving a header entry does to the value the user typed before it is
// stored: dates laid under their print masks, tabs expanded, blank ends cut,
// the gross weight written with its unit; the warnings of the input limits;
// the declaration number joined from its four parts.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// A tab at position p (from 1) gives blanks up to the next multiple of 8
// (counted from 0): 9 - (p mod 8) blanks, one at a multiple of 8. Trailing
// blanks are cut.
std::string ExpandEntryTabs(const std::string& line);

// The date masks of a first line, compared without the blanks outside quotes.
bool IsDateMask(const std::string& line);
bool IsDateTimeMask(const std::string& line);

// A date typed in the second line under a date mask: laid into the mask the
// date fitting gives (the old mask widened or narrowed in place by one
// character). False when the second line is no date.
bool FitDateUnderMask(std::vector<std::string>& lines, int entryNo);
// A date and time typed under a date-time mask ("100 1 2 10 30" reads as
// 100/1/2 10:30): the mask of two- or three-digit years by the date (after
// 2010 three) and the value "eee  mm  dd  hh  mm". False when it is none.
bool FitDateTimeUnderMask(std::vector<std::string>& lines);

// The tidying of leaving: masks, the value line under its mask, blank lines
// at the end dropped (a value of blank lines only becomes empty), tabs
// expanded and trailing blanks cut in every line.
void TidyEntryLines(std::vector<std::string>& lines, int entryNo);

// The warning of the input limits (width in characters of a line, height in
// lines; 0 none); empty when the value keeps them. One warning at most.
std::string EntryLimitWarning(int entryNo, const std::vector<std::string>& lines, int width, int height);

// The gross weight line: the number written plainly, with "KGM" when neither
// prefix nor unit was given; the line unchanged when its number is not above 0.
std::string GrossWeightLine(const std::string& line);

// A one-line value laid into the lines: the only line of an empty list, the
// first line when that holds no "^_" mask, else the second line under the
// mask ("/" of a date entry dropped, what the mask cannot hold appended).
void PutValueThroughMask(std::vector<std::string>& lines, const std::string& value, bool dateEntry);

// The declaration number of its four parts: the first, the second cut or
// padded to two characters, the third and the fourth.
std::string JoinDeclarationNo(const std::string& first, const std::string& second, const std::string& third,
                              const std::string& fourth);

}  // namespace vyr
