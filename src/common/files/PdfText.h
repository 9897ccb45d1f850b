// Positioned text of PDF files: the PDF import turns a PDF into a text file of
// text runs with their places on the pages, which its conversion table reads.
#pragma once

#include <string>

namespace vyr {

// Writes outFile for the PDF pdfFile (opened with password, which may be
// empty): one line per non-blank text run, sorted as text, each being the
// run's line position, a blank, its column position, a blank and its text
// (Big5). Positions are measured from the top and left edges of the pages,
// which follow each other downward: a run on page k has the heights of
// pages 1 to k-1 added to its line position. unit "Dot" writes whole points
// as 8 digits with leading zeros, "mm" millimetres with two decimals
// right-aligned in 11 characters; any other unit writes an empty file.
// upright false turns the coordinates for pages that lie on their side: the
// line position becomes the page height less the distance from the left
// edge, the column position the distance from the top. option chose among
// the extraction modes of the PDF library the program used before; the runs
// here are the same for every option. pageWidth and pageHeight receive the
// size of the first page's media box in millimetres.
// False, with the sizes unchanged, when the PDF cannot be opened (missing,
// wrong password, damaged), and false when outFile cannot be written. Either
// way no outFile is left behind: the import takes an existing outFile for
// this PDF's text, so an older one is removed.
bool ExtractPdfTextWithPositions(const std::string& pdfFile, const std::string& password,
                                 const std::string& outFile, const std::string& unit, int option,
                                 double& pageWidth, double& pageHeight, bool upright);

}  // namespace vyr
