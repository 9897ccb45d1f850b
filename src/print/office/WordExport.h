// Composed pages written as a word-processing document (Office Open XML in
// a zip, written by us): each page as lines of text in the document's font,
// or each text as a frame at its place on the page.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "print/preview/PreviewPage.h"
#include "print/printing/PageExport.h"

namespace vyr {

// The document kinds of the export: 2 lines, 3 text frames, 4 and 5 lines
// as well (the older lines and the 150-dpi lines of the save dialog).
inline constexpr int kWordTextFrames = 3;

struct WordExportPage {
  ShownPage Page;
  // A page break follows: every page but the last of its form, and the
  // last page of every part of a combined document but the final one.
  bool BreakAfter = false;
  // Every line of the page exactly this high (points), the lines kinds;
  // 0: as the options say.
  double ExactLinePoints = 0;
  // The page's number in its form, shown while it is written; 0: its place
  // in the document.
  int PageNo = 0;
};

struct WordExportOptions {
  int Kind = 2;
  std::string FontName;  // the document's font (Big5); empty: 細明體
  int FontSize = 11;
  // The page margins in points (top, right, bottom, left); all 0: the
  // kind's own.
  std::array<double, 4> MarginPoints{};
  // Every line of the lines kinds exactly this high (points); 0: by the
  // page's fixed height or the font.
  double ExactLinePoints = 0;
  bool DropChinese = false, ChineseAsBlanks = false;
  // The width of a character and the line height of a font, in page pixels.
  FontCellMeasure Measure;
  // The status line of each page (Big5); true once the user asked to stop.
  std::function<bool(const std::string& status)> Status;
  // For the 150-dpi kind (5): the folder of the pictures' work copies and
  // the front end's resampler; without it pictures go in as they are.
  std::string PageFolder;
  std::function<void(const std::string& source, const std::string& target, int dpi)> Resample;
};

// A picture file placed in the document: its part in the package and the
// relationship that names it.
struct WordPicturePart {
  std::string File;  // Big5 path of the file whose bytes go in
  std::string PartName, RelationId;
  bool WorkCopy = false;  // a resampled copy, deleted once written
};

// The document's file: a name ending in ".DOC" or ".DOCX" (any case) as
// given, any other with ".DOCX" appended.
std::string WordDocumentFileName(const std::string& fileName);

// The body of word/document.xml for the pages (UTF-8); stopped tells
// whether the user stopped it (the pages so far are kept). With pictures
// given, each page's pictures float behind its text at their places (a
// picture found neither in the picture folder nor as its BMP/TIF twin is
// left out), and the files they need are added there.
std::string WordDocumentXml(const std::vector<WordExportPage>& pages, const WordExportOptions& options,
                            bool& stopped, std::vector<WordPicturePart>* pictures = nullptr);

// Writes the document through a temporary file; false, with the file
// untouched, when it cannot be written. stopped as above.
bool WritePagesToWord(const std::string& fileName, const std::vector<WordExportPage>& pages,
                      const WordExportOptions& options, bool& stopped);

}  // namespace vyr
