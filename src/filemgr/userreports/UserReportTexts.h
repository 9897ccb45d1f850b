// The texts a user report prints: page numbers and counts by their number
// patterns, declaration numbers by their pattern masks, the company tokens of
// the heading, the page tokens of the page-count text, number items with
// their currency tokens, and the fixed-width export line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/report/ReportValue.h"

namespace vyr {

// "#" prints the number; a pattern without "#" (also an empty one) prints
// itself; otherwise the first run of n "#" becomes the number padded with
// "0" to n places (its last n digits kept), the text around it kept.
std::string PageNumberPattern(std::string_view pattern, long long value);

// The value's characters written one after the other into the mask's places,
// skipping the "/" and "\" of the mask: 12345678 and "##/##/####" give
// "12/34/5678". Both are trimmed, and so is the result.
std::string FillPatternMask(std::string_view value, std::string_view mask);

// A row count printed only on the last page: true when the count text reads
// as a whole number above the rows printed so far.
bool CountHiddenBeforeLastPage(const std::string& countText, int printedRows);

// The first "%cp" and "%tp" (any letter case) replaced by the page and the
// page count.
std::string ReplacePageTokens(std::string_view text, int page, int totalPages);

// The heading with its company token: "[公司簡稱]" or "[公司全名]" (worded);
// where both stand, the later is replaced, by the full name. An empty name
// leaves the heading.
std::string ReplaceCompanyTokens(const std::string& title, const std::string& shortName,
                                 const std::string& fullName);

// A number item's text by its display mask: a "%s" or "%t" before the number
// format stays in the text for the conversions; the rest formats the number.
std::string FormatNumberItem(const ReportValue& value, std::string_view mask);
// The conversions of a number item's text: "a!<n>!b" gives "a" and n (empty
// when n is not above 0), then the first "%s" becomes the currency code (when
// the row has one; hasCurrency false keeps it) and the first "%t" "NTD".
std::string ConvertNumberItemText(std::string text, bool hasCurrency, const std::string& currency);

// The workbook format of a number item printed as printed: the mask's number
// part, with what the text shows before the number (a currency code) as
// literal text. nullopt when the printed text does not end with the number
// as the mask writes it (the cell then stays text).
std::optional<std::string> NumberItemSheetFormat(std::string_view mask, const std::string& printed,
                                                 double number);

// A memo's text without its first line when that line, blanks removed,
// holds "^_" or "^^" (a marker line of the data file's notes).
std::string DropMarkerLine(const std::string& memo);

// Writes the item's text into the export line at its 1-based start: numbers
// without "," right-aligned in the length (their last characters kept),
// other texts cut to the length; nothing at or past the line's last position.
void PutExportText(std::string& line, int start, int length, const std::string& text, bool number);

}  // namespace vyr
