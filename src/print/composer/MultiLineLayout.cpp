// The multi-line body: each field of an item on the line its VLine gives,
// the item's continuation rows line by line below, and the subtotal and
// total rows printed as blocks. A page that ends inside an item starts the
// item again on the next page, leaving out the lines already printed.
#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"

namespace vyr {

namespace {

bool MultiLineMaskPrintsEmpty(const std::string& mask) {
  return mask.find("?S") != std::string::npos || mask.find("?Z") != std::string::npos;
}

int MultiLineOf(const BodyFieldParam& field) { return std::max(field.VLine, 1); }

}  // namespace

void FormComposition::LayoutMultiLineBody() {
  const FormParameters& p = Templates.Params;
  Table& rows = Data.Rows();
  BodyCursor = BodyTop;
  BaseStep = p.LineHeight > 0 ? p.LineHeight : Writers.LineHeightMM;
  if (Resume.empty()) {
    ResumeSkip = 0;
    return;
  }
  rows.GotoBookmark(Resume);
  ClearDittoValues();
  const double bottom = BodyTop + BodyHeight + 1;
  const int skip = ResumeSkip;
  // The lines the last page printed of the item fall above the body top.
  if (Composer.currentPage_ > 1) BodyCursor -= skip * BaseStep;
  double lowest = BodyCursor;
  bool firstItem = true, blockFits = true, pageFull = false, afterBlock = false, dittoSeen = false;
  bool wroteOnPage = false;
  Bookmark itemStart = rows.GetBookmark();
  int itemRows = 0, fitLines = 0, deepestWritten = 0;
  std::string previous;
  bool totalAfterTotal = false;
  while (!rows.Eof()) {
    const std::string marker = Trim(Data.Field(MarkColumn));
    if (!marker.empty()) {
      if (pageFull) break;
      if (BodyCursor > BodyTop || itemRows > 0) firstItem = false;
      totalAfterTotal = marker == "T" && previous == "T";
      if (!totalAfterTotal) {
        itemStart = rows.GetBookmark();
        itemRows = 0;
        deepestWritten = 0;
        // A new item compares afresh; until it does, its rows print in full.
        for (BodyFieldParam& field : Templates.Fields) field.DittoState = 3;
      }
      if (!afterBlock) {
        if (!firstItem) lowest += BaseStep;
        BodyCursor = lowest;
        const bool spaceLine =
            p.SpaceLine && (marker == "B" || IsItemMarker(marker)) && previous != "B" && BodyCursor > BodyTop;
        if (spaceLine) {
          if (BodyCursor + BaseStep > bottom) break;
          BodyCursor += BaseStep;
          lowest = BodyCursor;
        }
        previous = marker;
      }
      afterBlock = false;
      fitLines = static_cast<int>(std::nearbyint((bottom - BodyCursor) / BaseStep));
    }
    double rowStep = 0;
    bool blockPrinted = false;
    for (BodyFieldParam& field : Templates.Fields) {
      const int line = MultiLineOf(field) + itemRows;
      if (firstItem && line <= skip) continue;
      double y = (MultiLineOf(field) - 1) * BaseStep + BodyCursor;
      if (marker == "T" || marker == "S") {
        if (BuildTotalBlock(marker, false, 6)) {
          const double need = (TotalBlockLineCount + p.AddItemLineNo) * BaseStep;
          // A block taller than the body prints from the top of a page on.
          if (BodyTop + BodyHeight <= BodyCursor + need && wroteOnPage) {
            blockFits = false;
            break;
          }
          if (marker == "T") TotalBlockBegun = true;
          WriteMultiLineTotalBlock(marker);
          lowest = BodyCursor - BaseStep;
          while (!rows.Eof() && Trim(Data.Field(MarkColumn)) == marker) rows.Next();
          blockPrinted = true;
          wroteOnPage = true;
          break;
        }
        y = BodyCursor;
      }
      // A multi-line total row printed line by line keeps its fixed texts,
      // and a pallet's "#" prints as it stands.
      std::string value = FieldValue(field, marker, false, false);
      if (value.empty() && !MultiLineMaskPrintsEmpty(field.Mask)) continue;
      Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
      rowStep = p.LineHeight > 0 ? p.LineHeight : std::max(rowStep, BaseStep);
      if (field.Attribute == "S") value = DittoValue(field, std::move(value), marker, dittoSeen);
      // The top line of a page is written whatever its height, so that
      // every page takes a line and the pages come to an end.
      if (y + rowStep > bottom && y > BodyTop + 0.001) {
        pageFull = true;
        continue;
      }
      if (value.empty() && !MultiLineMaskPrintsEmpty(field.Mask)) continue;
      lowest = std::max(lowest, y);
      deepestWritten = std::max(deepestWritten, line);
      wroteOnPage = true;
      if (field.Attribute == "G") {
        Writers.PlaceImageItem(value, field.ImageHeight, field.ImageWidth, BodyCursor, field.HPos,
                               Composer.PreviewJob);
        continue;
      }
      Formatter.WritePrintItem(BodyPrintItem(field, value, rowStep, field.HPos, marker), y);
    }
    if (blockPrinted) {
      afterBlock = true;
      itemRows = 0;
      continue;
    }
    if (rowStep == 0 && !p.NotSpace && lowest < BodyCursor) lowest += BaseStep;
    if (!blockFits) break;
    if (BodyCursor + BaseStep > bottom) break;
    BodyCursor += BaseStep;
    if (marker == "B" || marker == "S" || marker == "T")
      dittoSeen = false;
    else if (!marker.empty())
      RememberDittoValues();
    rows.Next();
    ++itemRows;
  }
  const bool atEnd = rows.Eof();
  if (atEnd && !pageFull) {
    ResumeSkip = 0;
    if (lowest > 0) BodyCursor = std::max(BodyCursor, lowest + BaseStep);
  } else {
    // The next page starts the item again and leaves out the lines that
    // printed here.
    const bool begun = itemRows > 0 || deepestWritten > 0;
    ResumeSkip = begun ? std::max(fitLines, deepestWritten) : 0;
    if (begun) rows.GotoBookmark(itemStart);
    if (begun && totalAfterTotal) {
      // Total rows printed one line each: those done stay done, and the
      // next page starts at the first one left with all its fields.
      for (int i = 0; i < itemRows && !rows.Eof(); ++i) rows.Next();
      ResumeSkip = 0;
    }
  }
  if (rows.Eof()) {
    Resume.clear();
    BodyFinished = true;
  } else {
    Resume = rows.GetBookmark();
  }
}

void FormComposition::WriteMultiLineTotalBlock(const std::string& marker) {
  const FormParameters& p = Templates.Params;
  for (std::size_t k = 0;; ++k) {
    bool wrote = false;
    double step = 0;
    for (const TotalColumn& column : TotalColumns) {
      if (k >= column.Lines.size()) continue;
      const TotalLine& line = column.Lines[k];
      Writers.SetCanvasFont(line.Field->FontName, true, line.Field->FontColor, line.Field->FontStyle,
                            line.Field->FontSize);
      step = p.LineHeight > 0 ? p.LineHeight : std::max(step, BaseStep);
      Formatter.WritePrintItem(BodyPrintItem(*line.Field, line.Text, step, line.Field->HPos, marker),
                               BodyCursor);
      wrote = true;
    }
    if (!wrote) break;
    BodyCursor += step;
  }
}

}  // namespace vyr
