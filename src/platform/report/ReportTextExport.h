// Plain text export of computed report pages: every text item goes into a
// grid of fixed character cells by its position, so the columns of a listing
// stay aligned in a text file. Lines are Big5; a Chinese character takes two
// cells, as on a fixed-pitch printer.
#pragma once

#include <string>
#include <vector>

#include "platform/report/ReportDocument.h"

namespace vyr {

struct TextExportGrid {
  double CharWidth = kDotsPerInch / 10;  // 10 characters an inch
  double LineHeight = kDotsPerInch / 6;  // 6 lines an inch
};

// The lines of all pages, trailing blanks removed, one empty line between
// pages.
std::vector<std::string> ReportTextLines(const ReportDocument& document, const TextExportGrid& grid = {});

// Writes the lines with CR LF through a temporary file; false when the file
// cannot be written (the previous file stays).
bool SaveReportText(const ReportDocument& document, const std::string& fileName,
                    const TextExportGrid& grid = {});

// Writes text into a line at a 0-based byte column, padding with blanks and
// blanking the halves of Chinese characters it overwrites in part.
void PutTextAtColumn(std::string& line, std::size_t column, const std::string& text);

}  // namespace vyr
