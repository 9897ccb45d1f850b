/*
 * Lays the texts of a composed page onto character lines and names the files of an export. The
 * caller keeps one line list over all pages, and the order of the texts matters, because a line is
 * placed by its distance from the text before it.
 */
#include "print/printing/PageExport.h"

#include <algorithm>

#include "common/datafile/DataFilePaths.h"
#include "common/files/PathParts.h"
#include "common/printing/FixedPitchLines.h"
#include "common/text/Big5Text.h"
#include "print/printing/BatchOutput.h"

namespace vyr {

void AppendPageAsText(const ShownPage& page, const FontCellMeasure& measure, const TextExportOptions& options,
                      std::vector<std::string>& lines) {
  int previousTop = 0;
  const int defaultWidth = std::max(options.DefaultCharWidth, 1);
  for (const PageText& text : page.Texts) {
    if (text.Type != "A" || !text.Visible) continue;
    int charWidth = defaultWidth, lineHeight = 16;
    if (measure) measure(text.Font, charWidth, lineHeight);
    charWidth = std::max(charWidth, 1);
    lineHeight = std::max(lineHeight, 1);
    // Body rows stand on the form's fixed line height.
    const bool inBody =
        page.FixHeight > 0 && page.BodyTop <= text.Top && text.Top + lineHeight / 2 <= page.BodyBottom;
    const int row = inBody ? page.FixHeight : lineHeight;
    const int column = text.Left / defaultWidth + 1;
    // With a row of 16 the added part is 10: a drop of 5 gives 0 and stays on the line, 6 starts
    // the next one, and 38 gives 3, two blank lines and the text's own. A text higher up gives no
    // new line either.
    const int newLines = (text.Top - previousTop + (row + row) / 3) / row;
    previousTop = text.Top;
    if (newLines > 0) {
      lines.insert(lines.end(), static_cast<std::size_t>(newLines - 1), std::string());
      lines.push_back(SpaceString(page.Width / charWidth));
    }
    // A text less than a third of a row below the top of the first page
    // starts the first line.
    if (lines.empty()) lines.emplace_back();
    std::string value = text.Text;
    if (options.DropChinese)
      value = StripDoubleByteChars(value, true);
    else if (options.ChineseAsBlanks)
      value = StripDoubleByteChars(value, false);
    lines.back() = OverlayTextAtColumn(lines.back(), value, column);
  }
  lines.emplace_back("\f");
}

std::string PageImageFileName(const std::string& fileName, int page, int kind) {
  return RemoveFileExt(fileName) + "-" + std::to_string(page) + (kind == kOutputTif ? ".TIF" : ".JPG");
}

// Only the name part is tested, so a dot in a folder does not count as an extension.
std::string TextExportFileName(const std::string& fileName) {
  return ExtractFileExt(NameOfPath(fileName)).empty() ? fileName + ".TXT" : fileName;
}

}  // namespace vyr
