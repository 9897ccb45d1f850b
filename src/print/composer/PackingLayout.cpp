// The single-line packing-list body: the single-line layout in which a
// field's quantity part chooses which quantity lines of an item print (unit
// quantities, the lines marked "@", subtotals, totals) and whether the
// quantity carries the "@" marker for the item writer.
#include <algorithm>

#include "common/Global.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PrintData.h"
#include "print/composer/ValueFormatter.h"

namespace vyr {

namespace {

bool PackingMaskPrintsEmpty(const std::string& mask) {
  return mask.find("?S") != std::string::npos || mask.find("?Z") != std::string::npos;
}

// The first "@" of the text (a whole character, never the trail byte of a
// Big5 one) becomes a blank.
void BlankFirstAtSign(std::string& text) {
  const std::size_t at = Big5Find(text, "@");
  if (at != std::string::npos) text[at] = ' ';
}

bool PrintsQuantities(const std::string& part) { return part == "Q" || part == "@"; }
bool PrintsQuantitiesAndTotals(const std::string& part) { return part == "T" || part == "&"; }

}  // namespace

std::string ApplyQuantityPart(bool& printFlag, std::string text, const std::string& marker,
                              const std::string& part) {
  const std::string trimmed = Trim(text);
  if (!trimmed.empty()) {
    // A continuation row prints when the row before it did not, and the
    // reverse; an item row or a line marked "@" always prints.
    printFlag = trimmed.front() == '@' || !marker.empty() ? true : !printFlag;
    if (printFlag)
      BlankFirstAtSign(text);
    else
      text.clear();
  }
  if (marker == "T" || (part != "@" && part != "&") || text.empty()) return text;
  const std::size_t hash = Big5Find(text, "#");
  if (hash != std::string::npos) {
    text[hash] = '@';
  } else {
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos && first > 0) text[first - 1] = '@';
  }
  return text;
}

std::string ApplySubtotalPart(bool& printFlag, std::string text, const std::string& marker,
                              const std::function<std::optional<std::string>()>& nextRowValue) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return text;
  if (trimmed.front() == '@') {
    // The subtotal stands on the row after its "@" line.
    printFlag = false;
    if (std::optional<std::string> next = nextRowValue()) text = std::move(*next);
  } else {
    if (marker.empty() && !printFlag) text.clear();
    printFlag = true;
  }
  BlankFirstAtSign(text);
  return text;
}

std::string FormComposition::PackingPartValue(const BodyFieldParam& field, std::string value,
                                              const std::string& marker) {
  const std::string& part = field.Part;
  auto record = std::find_if(QuantityParts.begin(), QuantityParts.end(),
                             [&field](const QuantityPart& q) { return q.Seq == field.Seq; });
  if (record == QuantityParts.end()) return value;
  const bool totalRow = marker == "T" || marker == "S";
  if (PrintsQuantities(part))
    return totalRow ? std::string() : ApplyQuantityPart(record->Print, value, marker, part);
  if (PrintsQuantitiesAndTotals(part)) return ApplyQuantityPart(record->Print, value, marker, part);
  if (part != "S" || totalRow) return value;
  const std::string column = PrintedColumnOf(field);
  return ApplySubtotalPart(record->Print, value, marker, [&]() -> std::optional<std::string> {
    Table& rows = Data.Rows();
    const Bookmark here = rows.GetBookmark();
    std::optional<std::string> next;
    try {
      rows.Next();
      if (!rows.Eof()) next = Data.Field(column);
    } catch (const DbError&) {
      next = std::string();
    }
    rows.GotoBookmark(here);
    return next;
  });
}

void FormComposition::LayoutPackingBody() {
  const FormParameters& p = Templates.Params;
  Table& rows = Data.Rows();
  BodyCursor = BodyTop;
  if (Resume.empty()) return;
  rows.GotoBookmark(Resume);
  BaseStep = p.LineHeight > 0 ? p.LineHeight : Writers.LineHeightMM;
  ClearDittoValues();
  bool dittoSeen = false;
  int rowsOnPage = 0;
  // A row without room ends the page, unless it is among the last rows of
  // the print data that the form lets print below the body.
  auto overflowStops = [&]() { return p.AddItemLineNo < 1 || !RowsFollowFewerThan(p.AddItemLineNo); };

  for (; !rows.Eof(); rows.Next()) {
    const std::string marker = Data.Marker();
    if (marker == "T" && !TotalBlockBegun) {
      PlaceTotalMarkBlock(BaseStep);
      if (rows.Eof()) break;
    }
    // The room is tested once for the whole row: the quantity parts carry
    // their print flags from row to row, so a row must never be placed
    // twice. The first row of a page is always placed, so that a body too
    // short for one line still comes to an end.
    const bool mustPlace = rowsOnPage == 0;
    if (!mustPlace && !Fits(BodyCursor, BaseStep) && overflowStops()) break;
    if (IsItemMarker(marker)) WriteItemPageNumber(marker, Composer.currentPage_);
    if (!marker.empty()) {
      for (BodyFieldParam& field : Templates.Fields) field.DittoState = 3;
    }
    bool rowEmpty = true, written = false;
    double rowStep = 0;
    for (BodyFieldParam& field : Templates.Fields) {
      std::string value = FieldValue(field, marker, false);
      Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
      rowStep = p.LineHeight > 0 ? p.LineHeight : std::max(rowStep, BaseStep);
      if (!value.empty()) rowEmpty = false;
      if (marker != "B") value = PackingPartValue(field, value, marker);
      if (IsPalletField(field) && Trim(value) == "#") value.clear();
      if (value.empty() && !PackingMaskPrintsEmpty(field.Mask)) continue;
      if (field.Attribute == "G") {
        // Pictures do not push the next item down in a packing list.
        Writers.PlaceImageItem(value, field.ImageHeight, field.ImageWidth, BodyCursor, field.HPos,
                               Composer.PreviewJob);
        continue;
      }
      if (marker == "T" && IsSuppressedRuleLine(field.FieldNo, value)) continue;
      if (field.Attribute == "S") {
        value = DittoValue(field, std::move(value), marker, dittoSeen);
        if (value.empty() && !PackingMaskPrintsEmpty(field.Mask)) continue;
      }
      Formatter.WritePrintItem(BodyPrintItem(field, value, rowStep, field.HPos, marker), BodyCursor);
      written = true;
    }
    ++rowsOnPage;
    // Empty rows always take a line; a row whose quantities were all left
    // out takes none.
    if ((rowEmpty || written) && !(marker == "T" && rowEmpty)) BodyCursor += rowStep;
    if (marker == "B" || marker == "S" || marker == "T")
      dittoSeen = false;
    else if (!marker.empty())
      RememberDittoValues();
  }
  if (rows.Eof()) {
    Resume.clear();
    BodyFinished = true;
  } else {
    Resume = rows.GetBookmark();
  }
}

}  // namespace vyr
