// The body of a page: its frame rows, the line items laid out one line a
// print-data row (in newspaper columns where the form asks), and the
// entries placed around it.
#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/db/FieldChecks.h"
#include "common/printing/PrintUnits.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {

using namespace literals;

// Copies the layout of the field, while the value, step, x and row mark come from the caller, who
// may have moved or replaced them. The vertical position is not set here: the caller passes a
// cursor to WritePrintItem, and the vehicle layout sets Y as well.
PrintItem BodyPrintItem(const BodyFieldParam& field, std::string value, double lineStep, double x,
                        std::string rowMark) {
  PrintItem item;
  item.FieldNo = field.FieldNo;
  item.Seq = field.Seq;
  item.Underline = field.Underline;
  item.FontSize = field.FontSize;
  item.FontName = field.FontName;
  item.Note = field.Note;
  item.Mask = field.Mask;
  item.Adjust = field.Adjust;
  item.Attribute = field.Attribute;
  item.Value = std::move(value);
  item.WidthUnit = field.WidthUnit;
  item.PrintDec = field.PrintDec;
  item.PrintWidth = field.PrintWidth;
  item.LineStep = lineStep;
  item.X = x;
  item.RowMark = std::move(rowMark);
  return item;
}

namespace {

bool HoldsEmptyMask(const std::string& mask) {
  // Either mask keeps a field in play with an empty value, where the layouts would otherwise skip
  // it.
  return mask.find("?S") != std::string::npos || mask.find("?Z") != std::string::npos;
}

}  // namespace

// Condition 1 prints the text in any case, 2 when the tested value is blank, 3 when it is not, and
// 4 when its number is above 0. Another condition gives an empty text.
std::string ApplyFixedTextCondition(const std::string& fixedText, const std::string& condition,
                                    const std::string& testedValue) {
  if (condition == "1") return fixedText;
  if (condition == "2") return Trim(testedValue).empty() ? fixedText : std::string();
  if (condition == "3") return Trim(testedValue).empty() ? std::string() : fixedText;
  if (condition == "4") {
    // The number of a quantity typed with a prefix or a unit counts too.
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(testedValue, prefix, number, suffix);
    return number > 0 ? fixedText : std::string();
  }
  return {};
}

// Allows 1 mm of overrun. With a body from 50 and 100 high, a line of 5 still fits at 146, since
// 151 >= 151, but not at 147.
bool FormComposition::Fits(double y, double h) const { return BodyTop + BodyHeight + 1 >= y + h; }

// The row in hand is not counted, and counting stops at count, so a long table is not read to its
// end. The position is put back, because the layout loop is walking the same rows.
bool FormComposition::RowsFollowFewerThan(int count) {
  Table& rows = Data.Rows();
  const Bookmark here = rows.GetBookmark();
  int following = 0;
  for (rows.Next(); !rows.Eof() && following < count; rows.Next()) ++following;
  rows.GotoBookmark(here);
  return following < count;
}

bool FormComposition::IsPalletField(const BodyFieldParam& field) const {
  return Templates.Params.FormType == "P" && !Global.Roles.PK[28].empty() &&
         SameName("F" + std::to_string(field.FieldNo), Global.Roles.PK[28]);
}

// Works in layers, and a later one overrides an earlier one: the field's value, the column printed
// in its place, the blanking of marks and pallet signs, and last the fixed text of an "F" field.
// Heading rows, marked "B", skip that last step and keep what they have.
std::string FormComposition::FieldValue(const BodyFieldParam& field, const std::string& marker,
                                        bool blankPallet, bool blankFixedOnTotals) {
  std::string value = Data.BodyField(field.FieldNo);
  const std::string printed = PrintedColumnOf(field);
  if (printed != "F" + std::to_string(field.FieldNo)) value = Data.Field(printed);
  const std::string column = "F" + std::to_string(field.FieldNo);
  if (SameName(column, MarkColumn) && !IsItemMarker(Trim(value))) value.clear();
  if (blankPallet && IsPalletField(field) && Trim(value) == "#") value.clear();
  if (field.Attribute == "F" && marker != "B") {
    if (blankFixedOnTotals && (marker == "T" || marker == "S"))
      value.clear();
    else if (field.Condition != "1" && !Data.HasColumn("F" + std::to_string(field.FixField)))
      value.clear();  // the tested field cannot be read
    else
      value = ApplyFixedTextCondition(field.FieldName, field.Condition, Data.BodyField(field.FixField));
  }
  return value;
}

namespace {

// The trimmed values of column on the rows of the item that starts at the
// current row (up to the next row with a mark of its own), without the
// empty values at the end. The position comes back to the current row.
std::vector<std::string> ItemValues(PrintData& data, int fieldNo) {
  Table& rows = data.Rows();
  const Bookmark here = rows.GetBookmark();
  std::vector<std::string> values;
  for (bool first = true; !rows.Eof(); rows.Next(), first = false) {
    // The starting row carries the item's own mark, so only a later mark ends the item: marks "1",
    // "", "2" give the values of two rows.
    if (!first && !Trim(data.Field(data.MarkColumn())).empty()) break;
    values.push_back(Trim(data.BodyField(fieldNo)));
  }
  rows.GotoBookmark(here);
  while (!values.empty() && values.back().empty()) values.pop_back();
  return values;
}

}  // namespace

void FormComposition::ClearDittoValues() {
  for (BodyFieldParam& field : Templates.Fields) {
    field.DittoValues.clear();
    // State 3 makes an item's values print in full until CompareDittoValues sets another state.
    field.DittoState = 3;
  }
}

// Must run while the print data stands on the first row of the item, since ItemValues reads on
// from the current row.
void FormComposition::RememberDittoValues() {
  for (BodyFieldParam& field : Templates.Fields) {
    if (field.Attribute == "S") field.DittoValues = ItemValues(Data, field.FieldNo);
  }
}

// Compares whole items, not single rows: "RED", "L" against "RED", "M" gives 1. A result of 0, the
// same values and not all blank, is the one that DittoValue turns into a ditto sign; 2 means both
// are blank, 3 a heading or total row, and 4 a field that takes no part.
int FormComposition::CompareDittoValues(const std::string& marker, const BodyFieldParam& field) {
  if (field.Attribute != "S") return 4;
  if (marker == "B" || marker == "S" || marker == "T") return 3;
  const std::vector<std::string> values = ItemValues(Data, field.FieldNo);
  if (values != field.DittoValues) return 1;
  return values.empty() ? 2 : 0;
}

// The first value after dittoSeen was reset prints as it is. After that the marked row of an item
// decides for the whole item: if it matches the one before, that row gets the ditto sign and the
// rows below it, which have no marker, come back empty. The decision is carried from row to row in
// the field's DittoState.
std::string FormComposition::DittoValue(BodyFieldParam& field, std::string value, const std::string& marker,
                                        bool& dittoSeen) {
  if (!dittoSeen) {
    dittoSeen = true;
    return value;
  }
  if (marker.empty()) return field.DittoState == 0 ? std::string() : value;
  field.DittoState = CompareDittoValues(marker, field);
  if (field.DittoState != 0) return value;
  return Templates.Params.FormType == "P" && !Global.Roles.PK[2].empty() &&
                 SameName("F" + std::to_string(field.FieldNo), Global.Roles.PK[2])
             ? "- Do -"
             : kDittoCode;
}

bool FormComposition::ItemOverflowsPage(const std::string& marker, double step) {
  if (!Templates.Params.ToNext || marker.empty() || (marker != "B" && !IsItemMarker(marker))) return false;
  // At the top of the body the item starts here however long it is; moving it on would repeat on
  // each new page without end.
  if (BodyCursor <= BodyTop) return false;
  Table& rows = Data.Rows();
  const Bookmark here = rows.GetBookmark();
  // From here end is the top of the last row found so far, and the final test adds the height of
  // that row. With a body from 50 to 150, the cursor at 140 and a step of 5, one more row gives
  // 150 and stays, while two give 155, over the limit of 151, and move the item.
  double end = BodyCursor;
  // A heading keeps its first item: the rows up to that item's end belong
  // to it too.
  bool itemMet = marker != "B";
  for (rows.Next(); !rows.Eof(); rows.Next()) {
    const std::string next = Data.Marker();
    // A subtotal row counts as part of the item, so it is not parted from it.
    if (next.empty() || next == "S") {
      end += step;
    } else if (!itemMet) {
      itemMet = IsItemMarker(next);
      end += step;
    } else {
      break;
    }
  }
  rows.GotoBookmark(here);
  return BodyTop + BodyHeight + 1 < end + step;
}

// Lays out one page. The body top is set first, because the page description and the layouts build
// on it. One layout then fills the body, chosen by form and print mode, and the entries around it
// follow. The layouts for line items keep their place in Resume, and BodyFinished tells when the
// rows are used up.
void FormComposition::LayoutBody() {
  const FormParameters& p = Templates.Params;
  Pages.PageNo = Composer.currentPage_;
  SetBodyTop();
  Writers.UnderlineGroupNo = kModeFirstGroup;
  PageDescription page;
  page.Landscape = p.Landscape;
  page.Width = p.PageWidthPx;
  page.Height = p.PageHeightPx;
  page.FixHeight = p.LineHeight > 0 ? MMToPixels(p.LineHeight) : 0;
  page.BodyTop = MMToPixels(BodyTop);
  page.BodyBottom = MMToPixels(BodyTop + BodyHeight);
  page.FormDesc = Templates.Form.FormDesc;
  page.FontName = p.FontName;
  page.FontSize = p.FontSize;
  Pages.InsertPageDescRow(page);
  Pages.CombineMark = "Background";
  Pages.InsertImageRow(MMToPixels(p.BHOffset), MMToPixels(p.BVOffset), p.ImageFile, p.PageHeightPx,
                       p.PageWidthPx);

  if (VehicleForm) {
    LayoutVehicleCertificateBody();
  } else if (Templates.Fields.empty() || !Data.IsOpen()) {
    // With no fields or no open data there is nothing to lay out, so the body is reported as
    // finished at once.
    BodyCursor = BodyTop;
    Resume.clear();
    BodyFinished = true;
  } else if (p.BodyPrintMode == "2") {
    LayoutMultiLineBody();
  } else if (p.BodyPrintMode == "3" || p.BodyPrintMode == "9" || p.BodyPrintMode == "7") {
    LayoutDeclarationBody(true);
  } else if (p.BodyPrintMode == "F" || p.BodyPrintMode == "D" || p.BodyPrintMode == "E") {
    LayoutDeclarationBody(false);
  } else if (p.BodyPrintMode == "4") {
    LayoutPackingBody();
  } else if (p.BodyPrintMode == "8" ||
             ((p.BodyPrintMode == "A" || p.BodyPrintMode == "B" || p.BodyPrintMode == "C") &&
              Composer.currentPage_ == 1)) {
    // Modes A, B and C come here on page 1 only. The tests for their own lists stand below this
    // one and are therefore reached from page 2 on.
    LayoutItemFieldsBody();
  } else if (p.BodyPrintMode == "A") {
    LayoutQuarantineList();
  } else if (p.BodyPrintMode == "B") {
    LayoutInspectionQuarantineList();
  } else if (p.BodyPrintMode == "C") {
    LayoutInspectionSubList();
  } else {
    LayoutSingleLineBody(BodyLayoutFor(p.BodyPrintMode));
  }
  // A vehicle form gets none of these entries, but still takes the header, detail and footer
  // entries below.
  if (!VehicleForm) {
    PlaceContinuedEntries();
    PlaceBodyTextEntries();
    PlaceShipMarkEntry();
    PlaceBodyMarkEntries();
    PlaceOverlongEntries();
    PlaceAfterBodyEntries();
    PlaceContainerEntry();
  }
  if (HeaderOnPage) PlaceEntries(EntryView::Header);
  PlaceEntries(EntryView::HDetail);
  if (FooterOnPage) PlaceEntries(EntryView::Footer);
}

// Prints rows from Resume on until the body is full or the rows end, in one column or several side
// by side. The loop goes row by row, first deciding whether the row may start here, then writing
// its fields, then moving the cursor. A row that finds no room stays the current one, and its
// bookmark becomes the new Resume.
void FormComposition::LayoutSingleLineBody(int columns) {
  const FormParameters& p = Templates.Params;
  Table& rows = Data.Rows();
  BodyCursor = BodyTop;
  if (Resume.empty()) return;
  rows.GotoBookmark(Resume);
  BaseStep = p.LineHeight > 0 ? p.LineHeight : Writers.LineHeightMM;
  ClearDittoValues();
  std::string previousMarker;
  double itemStart = BodyCursor, pictureHeight = 0;
  bool dittoSeen = false;
  int rowsOnPage = 0;
  double lastStep = BaseStep;

  // A form 203 wide with 2 columns gives columns of 100.
  const double columnWidth = columns > 1 ? (p.FormWidth - 3) / columns : 0;
  int column = 1, rowsInColumn = 0, balanced = 0;
  double offset = 0, lowest = BodyTop;
  if (columns > 1) {
    int remaining = 0;
    const Bookmark here = rows.GetBookmark();
    for (; !rows.Eof(); rows.Next()) ++remaining;
    rows.GotoBookmark(here);
    const long fit = std::lround(BodyHeight / BaseStep) + p.AddItemLineNo;
    // Balanced columns share the rows when the remainder fits on the page. With 30 rows left, 2
    // columns and room for 22 lines, 22 >= 15 gives 15; with 60 rows, 22 < 30 gives 0, and each
    // column is filled to the bottom instead.
    balanced = fit >= remaining / columns ? remaining / columns : 0;
  }
  // Whether the row in hand has room; a row that overruns the last column
  // either ends the page or, among the last rows of the print data, prints
  // below the body.
  auto overflowStops = [&]() { return p.AddItemLineNo < 1 || !RowsFollowFewerThan(p.AddItemLineNo); };
  // The item start moves up with the cursor, because the height of a picture is measured from it.
  auto nextColumn = [&]() {
    ++column;
    offset += columnWidth;
    rowsInColumn = 0;
    BodyCursor = BodyTop;
    itemStart = BodyTop;
  };

  bool stopped = false;
  for (; !rows.Eof() && !stopped; rows.Next()) {
    const std::string marker = Data.Marker();
    if (marker == "T" && !TotalBlockBegun) {
      PlaceTotalMarkBlock(BaseStep);
      // Placing the total block can use up the rows, and then there is no row left to lay out.
      if (rows.Eof()) break;
    }
    // A body too short for one line still takes a row on each page, so the
    // pages come to an end.
    const bool mustPlace = rowsOnPage == 0;
    bool rowEmpty = true, rowPrinted = false, placed = false;
    if (columns == 1) {
      const bool itemSpace = p.SpaceLine && (marker == "B" || IsItemMarker(marker)) &&
                             previousMarker != "B" && BodyCursor > BodyTop;
      const bool headingSpace =
          !p.SpaceLine && p.BSpaceLine && marker == "B" && previousMarker != "B" && BodyCursor > BodyTop;
      if (itemSpace || headingSpace) {
        // When the blank line has no room the page ends, and the row starts the next page without
        // it, as no space is added at the top of the body.
        if (!Fits(BodyCursor, BaseStep) && !mustPlace) break;
        BodyCursor += BaseStep;
      }
    }
    // The height of this row is not known until its fields are read, so the step of the row before
    // stands in for it.
    if (columns == 1 && ItemOverflowsPage(marker, lastStep)) break;
    if (!marker.empty()) {
      // A picture may reach below the text beside it, so the next marked row starts under it. With
      // an item start of 60, a picture of 30 and the cursor at 75, 30 > 15 moves the cursor to 91.
      if (pictureHeight > 0 && pictureHeight > BodyCursor - itemStart) {
        BodyCursor = itemStart + pictureHeight + 1;
        if (!Fits(BodyCursor, BaseStep) && !mustPlace) break;
      }
      // Rows without a marker leave this alone, so the lines that continue a heading do not hide
      // that a heading came before.
      previousMarker = marker;
      if (IsItemMarker(marker)) WriteItemPageNumber(marker, Composer.currentPage_);
      itemStart = BodyCursor;
      pictureHeight = 0;
      // A new item compares afresh; until it does, its rows print in full.
      for (BodyFieldParam& field : Templates.Fields) field.DittoState = 3;
    }
    double rowStep = 0;
    if (columns == 1 && !mustPlace && !Fits(BodyCursor + BaseStep, BaseStep)) {
      // The last line of the body is not given to a right-aligned number
      // that begins with "@".
      bool keep = true;
      for (const BodyFieldParam& field : Templates.Fields) {
        const FieldDefinition* def = Templates.FieldDefinitionOf(field.FieldNo);
        if (def && def->Attribute == "R" && TrimLeft(Data.BodyField(field.FieldNo)).rfind('@', 0) == 0)
          keep = false;
      }
      if (!keep) break;
    }
    for (BodyFieldParam& field : Templates.Fields) {
      std::string value = FieldValue(field, marker);
      Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
      rowStep = p.LineHeight > 0 ? p.LineHeight : std::max(rowStep, BaseStep);
      if (value.empty() && !HoldsEmptyMask(field.Mask)) continue;
      if (field.Attribute == "G") {
        // A picture leaves rowEmpty and rowPrinted as they are. Its height is kept apart and is
        // made up for when the next marked row arrives.
        pictureHeight = std::max(
            pictureHeight, Writers.PlaceImageItem(value, field.ImageHeight, field.ImageWidth, BodyCursor,
                                                  field.HPos + offset, Composer.PreviewJob));
        placed = true;
        continue;
      }
      if (marker == "T" && IsSuppressedRuleLine(field.FieldNo, value)) continue;
      rowEmpty = false;
      if (field.Attribute != "S")
        rowPrinted = true;
      else
        value = DittoValue(field, std::move(value), marker, dittoSeen);
      // Tested again because DittoValue can return an empty text for a continued row. Skipping it
      // here leaves rowPrinted false, so a row with nothing else to print takes no line.
      if (value.empty() && !HoldsEmptyMask(field.Mask)) continue;
      rowPrinted = true;
      // The limit is > and not >=, so a balanced column takes one row more than the quotient,
      // which makes room for the remainder: 31 rows in 2 columns give 15, and the columns take 16
      // and 15.
      if (columns > 1 &&
          ((balanced == 0 && !Fits(BodyCursor, BaseStep)) || (balanced > 0 && rowsInColumn > balanced))) {
        if (column < columns) {
          nextColumn();
        } else if (!mustPlace && overflowStops()) {
          stopped = true;
          break;
        }
      } else if (columns == 1 && !Fits(BodyCursor, BaseStep) && !mustPlace && overflowStops()) {
        // The cursor does not move between the fields of a row, so the test comes out the same for
        // each of them, and no row has part of its text on this page and part on the next.
        stopped = true;
        break;
      }
      Formatter.WritePrintItem(BodyPrintItem(field, value, rowStep, field.HPos + offset, marker), BodyCursor);
      placed = true;
    }
    // Leaving here skips the Next of the loop, so the bookmark taken at the end is that of the row
    // without room.
    if (stopped) break;
    ++rowsOnPage;
    if (rowStep > 0) lastStep = rowStep;
    // A printed row takes a line, and so does an empty one unless NotSpace is set. A row emptied
    // by ditto alone takes none, nor does a total row without values.
    if (((rowEmpty && !p.NotSpace) || rowPrinted) && (marker != "T" || !rowEmpty)) {
      if (columns > 1) {
        if ((balanced > 0 || Fits(BodyCursor, BaseStep)) && (balanced == 0 || rowsInColumn <= balanced)) {
          BodyCursor += rowStep;
          ++rowsInColumn;
          lowest = std::max(lowest, BodyCursor);
        } else if (column < columns) {
          nextColumn();
        } else if (placed || mustPlace || !overflowStops()) {
          BodyCursor += rowStep;
          ++rowsInColumn;
          lowest = std::max(lowest, BodyCursor);
        } else {
          // An empty row without room in the last column ends the page.
          break;
        }
      } else if (placed || mustPlace || Fits(BodyCursor, BaseStep) || !overflowStops()) {
        BodyCursor += rowStep;
      } else {
        // An empty row without room ends the page; it takes its line at
        // the top of the next one.
        break;
      }
    }
    if (marker == "B" || marker == "S" || marker == "T")
      dittoSeen = false;
    else if (!marker.empty())
      RememberDittoValues();
  }
  // Columns can end at different heights, so the cursor goes to the foot of the longest one.
  if (columns > 1) BodyCursor = std::max(lowest, BodyCursor);
  if (rows.Eof()) {
    Resume.clear();
    BodyFinished = true;
  } else {
    Resume = rows.GetBookmark();
  }
}

// Prints one page for the current vehicle. The goods column runs on through the wrapped goods
// lines, and VehicleLine keeps the place between pages. The other fields take their values from
// the vehicle's item row at their own fixed heights, and so repeat on each page.
void FormComposition::LayoutVehicleCertificateBody() {
  BodyCursor = BodyTop;
  BaseStep = Templates.Params.LineHeight > 0 ? Templates.Params.LineHeight : Writers.LineHeightMM;
  if (CurrentVehicle < 0 || !Data.IsOpen()) return;
  Vehicle& car = Vehicles[CurrentVehicle];
  Table& rows = Data.Rows();
  double step = 0;
  for (const BodyFieldParam& field : Templates.Fields) {
    Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
    const bool goods =
        !Global.Roles.IV[3].empty() && SameName("F" + std::to_string(field.FieldNo), Global.Roles.IV[3]);
    if (!goods) {
      std::string value, marker;
      try {
        rows.GotoBookmark(car.ItemRow);
        marker = Data.Marker();
        value = FieldValue(field, marker);
      } catch (const DbError&) {
        // A row that cannot be read blanks this field and lets the rest of the certificate print.
        value.clear();
      }
      step = std::max(step, Writers.LineHeightMM);
      if (value.empty() && !HoldsEmptyMask(field.Mask)) continue;
      if (field.Attribute == "G") {
        Writers.PlaceImageItem(value, field.ImageHeight, field.ImageWidth, BodyCursor, field.HPos,
                               Composer.PreviewJob);
        continue;
      }
      PrintItem item = BodyPrintItem(field, value, step, field.HPos, marker);
      // The field's own height is set here, since these values do not follow the cursor as the
      // goods lines do.
      item.Y = field.VPos;
      Formatter.WritePrintItem(item, BodyCursor);
      continue;
    }
    // The step is the largest met so far, so the fields before the goods column can widen its line
    // spacing.
    step = std::max(step, BaseStep);
    // A page takes at least one line, so a body too short for one still
    // comes to an end.
    bool placed = false;
    while (VehicleLine < car.GoodsLines.size() && (!placed || Fits(BodyCursor, BaseStep))) {
      Formatter.WritePrintItem(BodyPrintItem(field, car.GoodsLines[VehicleLine], step, field.HPos, ""),
                               BodyCursor);
      BodyCursor += step;
      ++VehicleLine;
      placed = true;
    }
    // The closing text, which says that the rest is blank, needs the goods lines to be used up and
    // room for one more line.
    if (VehicleLine >= car.GoodsLines.size() && Fits(BodyCursor, BaseStep))
      Formatter.WritePrintItem(
          BodyPrintItem(field, LocalizeWording("    *** 以下空白 ***"_b5), step, field.HPos, ""), BodyCursor);
  }
}

}  // namespace vyr
