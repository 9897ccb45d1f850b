// Reading the customs EDI programs' reply files: the fixed-position fields
// of a segment line (byte positions counted from 1), their numbers and
// dates, and the file's lines with the age rule every reply reader keeps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The bytes from position (1-based) for length bytes, trimmed of every byte
// below 33 at both ends. A line shorter than the field gives what exists;
// a field that would begin or end inside a two-byte character leaves that
// half character out.
std::string SegmentField(std::string_view line, int position, int length);
// The segment tag (positions 1-3) and qualifier (6-8, trimmed).
std::string SegmentTag(std::string_view line);
std::string SegmentQualifier(std::string_view line);
// A number of a field; 0 when the text is not one.
double SegmentNumber(std::string_view text);

// A date of a field by its EDIFACT format code: "101"/"102" yyyymmdd, "201"
// with hhmm, "202" with hhmmss. Lengths 6 and 10 (and 12 with "202") get
// the century in front: "19" before a leading "9", else "20". 0 for any
// other format and for a text that is not a valid date.
TDateTime ParseReplyDate(std::string_view line, int position, int length, std::string_view format);
// A duty notice's date: yymm (the first of the month) or yymmdd, with the
// century rule above; 0 when none.
TDateTime ParseDutyNoticeDate(std::string_view text);

// The lines of a reply file that is younger than seven days (its last
// change on or after midnight seven days before today), and that change
// time, cut to seconds. A lone CR ends a line too. False for a missing or
// older file.
bool LoadRecentReplyFile(const std::string& path, std::vector<std::string>& lines, TDateTime& changed);

// One past the last line of the message that starts at the "UNH" line
// first: the next "UNT" line is the message's last, else the file's last.
std::size_t MessageEnd(const std::vector<std::string>& lines, std::size_t first);

}  // namespace vyr
