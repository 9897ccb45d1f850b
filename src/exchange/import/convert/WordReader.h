// The Word reader (::Type:: WT, WB, WX): a Word document becomes a text (its
// paragraphs, or its table rows as tab-separated lines) or a CSV file, which
// the page-layout text reader or the spreadsheet reader then imports with
// the same conversion table.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"

namespace vyr {

struct WordReaderSettings {
  bool TabStops = false;
  double LineMm = 4.87;
  double CharMm = 1.74;
  // The code page a text source is read in ("::MSOENCODE::").
  int CodePage = 950;
};

// The "::HASTABS::", "::LINEMM::" and "::CHARMM::" settings of a table.
WordReaderSettings ReadWordOptions(const std::vector<std::string>& dtxLines);
// The code page of the first "::MSOENCODE::" line: 1 UTF-8 (65001), 2
// UTF-16 big-endian (1201), 3 UTF-16 little-endian (1200), anything else and
// no such line Big5 (950).
int ReadWordEncoding(const std::vector<std::string>& dtxLines);
// A text source read in the code page, as Big5 lines.
std::vector<std::string> WordTextSourceLines(const std::string& bytes, int codePage);

struct WordDocumentText;

// The text lines of a document for a mode: 0 the paragraphs (a table's cells
// each a line), 1 the paragraphs with each table row as one tab-separated
// line, 2 CSV lines (a paragraph one field, a table row one field per cell).
std::vector<std::string> WordDocumentLines(const WordDocumentText& document, int mode);

// Imports the document and every pair its NEXT chain names. False when the
// conversion table does not exist, and when a conversion fails: its reason
// is then shown (when showMessages) and given in message, and nothing more
// is imported.
bool RunReadWord(ImportContext& context, const std::string& source, const std::string& dtxFile, int mode,
                 bool showMessages, std::string& message);

}  // namespace vyr
