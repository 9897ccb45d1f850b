// Composed pages written out as files without a printer: the lines of the
// text export and the names of the per-page picture files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/preview/PreviewPage.h"

namespace vyr {

// The width of "W" and the line height of a font, in page pixels.
using FontCellMeasure = std::function<void(const FontSpec& font, int& charWidth, int& lineHeight)>;

struct TextExportOptions {
  // The width of one character of the form's default font: texts are put
  // in the column their left edge falls in.
  int DefaultCharWidth = 8;
  bool DropChinese = false, ChineseAsBlanks = false;
};

// Appends one page to the export's lines: its texts (not underlines or
// pictures) in their order, each on the line its height below the previous
// text gives (less than a third of a row stays on the same line) and from
// the column its left edge gives; a form feed line ends the page.
void AppendPageAsText(const ShownPage& page, const FontCellMeasure& measure, const TextExportOptions& options,
                      std::vector<std::string>& lines);

// The picture file of page `page`: the name without its extension, "-", the
// page and ".TIF" for the TIFF kind, else ".JPG".
std::string PageImageFileName(const std::string& fileName, int page, int kind);

// The text export's file: the name as given, ".TXT" added when it has no
// extension.
std::string TextExportFileName(const std::string& fileName);

}  // namespace vyr
