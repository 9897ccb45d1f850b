// The body of declaration forms: each item a block of lines with its fields
// on their own lines and the fields that print several lines continuing on
// the item's rows; items on a four-line grid or spaced by blank lines (and
// a dashed rule); lines that run past the body bottom continue at the top
// of the next page; the subtotal and total rows end the body as a block.
#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/db/WorkTableHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"

namespace vyr {

namespace {

// With ?S or ?Z in its mask a field prints even when its value is empty, so callers must ask this
// before they skip an empty value.
bool MaskPrintsEmpty(const std::string& mask) {
  return mask.find("?S") != std::string::npos || mask.find("?Z") != std::string::npos;
}

// The role holds a column name such as F12, which is compared with the field's number. With an
// empty role no field is the goods name.
bool IsGoodsNameField(const BodyFieldParam& field) {
  return !Global.Roles.IV[3].empty() && SameName("F" + std::to_string(field.FieldNo), Global.Roles.IV[3]);
}

// The item line a field prints on; a field without one takes the first.
int DeclarationLineOf(const BodyFieldParam& field) { return std::max(field.VLine, 1); }

}  // namespace

// An added print column wins, then CarDesc or LongDesc for the goods name if the open print data
// has such a column, and last the plain F column. The cast is needed because Rows() is called on a
// const object; only the column list is looked at.
std::string FormComposition::PrintedColumnOf(const BodyFieldParam& field) const {
  if (!field.AddedPrintColumn.empty()) return field.AddedPrintColumn;
  if (IsGoodsNameField(field) && Data.IsOpen()) {
    Table& rows = const_cast<PrintData&>(Data).Rows();
    if (rows.FindField("CarDesc")) return "CarDesc";
    if (rows.FindField("LongDesc")) return "LongDesc";
  }
  return "F" + std::to_string(field.FieldNo);
}

// Counts from the current row to the last row of the same item that has a value, so gaps count but
// trailing blanks do not: "a", "", "b" gives 3, while "a", "", "" gives 1. Started on a later row
// of an item, it counts only what is left from there, which ContinueOverPageFields uses.
int FormComposition::CountFieldRowsOfItem(const BodyFieldParam& field) {
  Table& rows = Data.Rows();
  if (rows.Eof()) return 0;
  // The scan moves the shared row cursor. Callers are in the middle of walking the same table, so
  // the place is restored before returning.
  const Bookmark here = rows.GetBookmark();
  const std::string column = PrintedColumnOf(field);
  // With this setting blank rows count too, but only for the goods name and for fields with an
  // added print column.
  const bool everyRow = Global.Settings.On("DeclSheetIncludeSpace") &&
                        (IsGoodsNameField(field) || !field.AddedPrintColumn.empty());
  const std::string first = Trim(Data.Field(MarkColumn));
  int count = 0;
  for (int index = 0; !rows.Eof(); rows.Next(), ++index) {
    const std::string mark = Trim(Data.Field(MarkColumn));
    // Any mark after the first row starts something new. Consecutive B rows are the exception:
    // they form one block and are counted together.
    if (index > 0 && !mark.empty() && !(first == "B" && mark == "B")) break;
    const std::string value =
        column == "F" + std::to_string(field.FieldNo) ? Data.BodyField(field.FieldNo) : Data.Field(column);
    if (everyRow || !Trim(value).empty()) count = index + 1;
  }
  rows.GotoBookmark(here);
  // A B row takes a line even when the field is empty in it.
  if (first == "B") count = std::max(count, 1);
  return count;
}

int FormComposition::ItemLineCount() {
  int lines = 0;
  for (const BodyFieldParam& field : Templates.Fields) {
    const int rowsWithValue = CountFieldRowsOfItem(field);
    if (field.PrintLines)
      lines = std::max(lines, rowsWithValue + DeclarationLineOf(field) - 1);
    else if (rowsWithValue > 0)
      lines = std::max(lines, DeclarationLineOf(field));
  }
  return lines;
}

// Moves BodyCursor below the previous item, draws the dashed rule where one is due, and returns
// whether what follows fits above the limit. The cursor moves even when the answer is false; the
// caller then decides whether to end the page.
bool FormComposition::PlaceDeclarationItemTop(DeclarationRun& run, const std::string& marker) {
  const FormParameters& p = Templates.Params;
  int used = run.ItemLines;
  if (run.Grid) {
    // Rounds up to whole cells of four lines: 4 lines stay 4, and 5 become 8.
    used = (used + 3) / 4 * 4;
    BodyCursor = run.BaseLine + used * BaseStep;
  } else if (BodyCursor > BodyTop && marker != "T" && !(marker == "S" && p.PrintS)) {
    // Blank lines separate items only. None are added at the body top, before the total, or before
    // a printed subtotal.
    BodyCursor = run.BaseLine + (used + p.SpaceLines) * BaseStep;
  } else {
    BodyCursor = run.BaseLine + used * BaseStep;
  }
  // The total needs its column lines plus one for the title, whereas other rows need the deepest
  // item line.
  double need = marker == "T" ? (TotalBlockLineCount + 1) * BaseStep : run.LargestLine * BaseStep;
  // Adding all rows of the goods name to the need sends a B block to the next page as a whole when
  // it would not fit in the rest of this one.
  if (marker == "B" && Global.Settings.On("ForceBMarkAtOnePage")) {
    for (const BodyFieldParam& field : Templates.Fields) {
      if (!IsGoodsNameField(field)) continue;
      need += CountFieldRowsOfItem(field) * BaseStep;
      break;
    }
  }
  if (!run.Grid && marker != "T" && p.AddDashLine && !run.DashLine.empty() && BodyCursor > BodyTop) {
    // The rule is drawn only if it and the following item both fit. Otherwise the extra step makes
    // the final test fail, so no rule is left alone at the foot of the page.
    if (BodyCursor + need + BaseStep >= run.Limit) {
      need += BaseStep;
    } else {
      MarkupState state;
      Pages.CombineMark = "IDashLine";
      Writers.WriteTextLines({run.DashLine}, 0, 1, Global.Settings.Text("IEType") == "E" ? 10 : 8, BodyCursor,
                             BaseStep, false, "", state);
      BodyCursor += BaseStep;
    }
  }
  return BodyCursor + need < run.Limit;
}

// Prints the rest of each field that ran past the previous page, starting at the row where it was
// held back. Returns true while at least one of them still has rows left for a further page.
bool FormComposition::ContinueOverPageFields(DeclarationRun& run) {
  Table& rows = Data.Rows();
  bool open = false;
  bool moved = false;
  for (OverPageField& over : OverPageFields) {
    if (over.ResumeRow.empty()) continue;
    // Each field starts again at the base line, since the fields are columns side by side and not
    // one below the other.
    BodyCursor = run.BaseLine;
    rows.GotoBookmark(over.ResumeRow);
    // Cleared before printing; it is set again below only if the field fills this page as well.
    over.ResumeRow.clear();
    moved = true;
    const BodyFieldParam* field = nullptr;
    // The same field number can occur more than once. The entry with the same name is preferred,
    // and the first one with that number serves otherwise.
    for (const BodyFieldParam& candidate : Templates.Fields) {
      if (candidate.FieldNo != over.FieldNo) continue;
      if (!field || candidate.FieldName == over.FieldName) field = &candidate;
      if (candidate.FieldName == over.FieldName) break;
    }
    if (!field) continue;
    const int count = CountFieldRowsOfItem(*field);
    if (count <= 0) continue;
    // The tallest continued field sets how far down the next item starts.
    run.ItemLines = std::max(run.ItemLines, count);
    Writers.SetCanvasFont(field->FontName, true, field->FontColor, field->FontStyle, field->FontSize);
    const double step = Templates.Params.LineHeight > 0 ? Templates.Params.LineHeight : BaseStep;
    for (bool first = true; !rows.Eof(); rows.Next(), first = false) {
      const std::string mark = Trim(Data.Field(MarkColumn));
      if (!first && !mark.empty()) break;
      // A held-back row that carries a B mark prints nothing here, and the zero line count lets
      // what follows start at the base line.
      if (first && mark == "B") {
        run.ItemLines = 0;
        break;
      }
      // Every page takes at least one line, so the field comes to an end.
      if (!first && BodyCursor + step > run.Limit) {
        // The first row that does not fit is kept as the place to go on from on the next page.
        over.ResumeRow = rows.GetBookmark();
        open = true;
        break;
      }
      std::string value = FieldValue(*field, mark == "T" || mark == "S" ? std::string() : mark);
      if (!value.empty() || MaskPrintsEmpty(field->Mask)) {
        if (field->Attribute == "G")
          Writers.PlaceImageItem(value, field->ImageHeight, field->ImageWidth, BodyCursor, field->HPos,
                                 Composer.PreviewJob);
        else
          Formatter.WritePrintItem(BodyPrintItem(*field, value, step, field->HPos, mark), BodyCursor);
      }
      BodyCursor += step;
    }
  }
  if (!moved) return false;
  return open;
}

// Writes the title line, then the columns in step: line k of every column shares one row of the
// page. The block ends at the first k for which no column has anything to print.
void FormComposition::WriteDeclarationTotalBlock(DeclarationRun& run, const std::string& marker) {
  const FormParameters& p = Templates.Params;
  if (p.PrintS && run.Previous == "S" && marker == "T") run.RowStep = BaseStep;
  double step = run.RowStep > 0 ? run.RowStep : BaseStep;
  // Both titles pad to the same width, 7 + 17 and 10 + 14 characters, so the dashes start at
  // character 24 in either case.
  std::string title = marker == "T" ? "Total :" + std::string(17, ' ') + std::string(58, '-')
                                    : "SubTotal :" + std::string(14, ' ') + std::string(58, '-');
  PrintItem item;
  item.X = 32;
  item.Value = title;
  Writers.SetCanvasFont("", true, 0, 0, 0);
  for (const EntryTemplate* entry : Templates.View(EntryView::TotalMark)) {
    // An entry with the number in role EZ[15] gives the title its place, font and mask, and the
    // first line of its note replaces the built-in text. A role that is not set matches nothing.
    if (Global.Roles.EZ[15] <= 0 || entry->EntryNo != Global.Roles.EZ[15]) continue;
    item.X = entry->HPos;
    item.FontName = entry->FontName;
    item.FontSize = entry->FontSize;
    item.Underline = entry->Underline;
    item.Mask = entry->Mask;
    item.Note = entry->Note;
    Writers.SetCanvasFont(entry->FontName, true, entry->FontColor, entry->FontStyle, entry->FontSize);
    if (!Trim(entry->Note).empty()) {
      std::string note = entry->Note;
      std::vector<std::string> lines;
      LoadCB25Block(note, lines);
      if (!lines.empty()) item.Value = lines.front();
      if (p.LineHeight > 0) step = p.LineHeight;
    }
    break;
  }
  item.LineStep = step;
  item.RowMark = marker;
  Formatter.WritePrintItem(item, BodyCursor);
  BodyCursor += step;
  for (std::size_t k = 0;; ++k) {
    bool wrote = false;
    double lineStep = 0;
    for (const TotalColumn& column : TotalColumns) {
      const BodyFieldParam* field = nullptr;
      std::string text;
      bool closingRule = false;
      // Shorter columns drop out as k grows. With PrintV on, a column of two lines without a rule
      // of its own gets a row of "v" at k = 2, as wide as the field's defined length or, lacking
      // one, as its last text.
      if (k < column.Lines.size()) {
        field = column.Lines[k].Field;
        text = column.Lines[k].Text;
      } else if (p.PrintV && !column.Lines.empty() && k == column.Lines.size() && !column.HasVRule) {
        // A column without a "v" rule of its own is closed by one, in the
        // form's own font.
        field = column.Lines.back().Field;
        const FieldDefinition* def = Templates.FieldDefinitionOf(field->FieldNo);
        const std::size_t width = def && def->FieldLength > 0 ? static_cast<std::size_t>(def->FieldLength)
                                                              : column.Lines.back().Text.size();
        text = std::string(width, 'v');
        closingRule = true;
      } else {
        continue;
      }
      if (closingRule)
        Writers.SetCanvasFont("", false, 0, 0, 0);
      else
        Writers.SetCanvasFont(field->FontName, true, field->FontColor, field->FontStyle, field->FontSize);
      lineStep = p.LineHeight > 0 ? p.LineHeight : std::max({lineStep, step, BaseStep});
      PrintItem item = BodyPrintItem(*field, text, lineStep, field->HPos, marker);
      if (closingRule) {
        item.FontName.clear();
        item.FontSize = 0;
      }
      Formatter.WritePrintItem(item, BodyCursor);
      wrote = true;
    }
    if (!wrote) break;
    BodyCursor += lineStep;
  }
}

// Fills one page of the body, beginning with lines held back from the page before. It stops at the
// first row that has no room and leaves it in Resume, or clears Resume and sets BodyFinished when
// the rows run out. Fields that overflow inside a row that was otherwise placed are kept apart in
// OverPageFields.
void FormComposition::LayoutDeclarationBody(bool grid) {
  const FormParameters& p = Templates.Params;
  Table& rows = Data.Rows();
  DeclarationRun run;
  run.Grid = grid;
  BodyCursor = BodyTop;
  run.BaseLine = BodyTop;
  BaseStep = p.LineHeight > 0 ? p.LineHeight : Writers.LineHeightMM;
  run.RowStep = BaseStep;
  int deepest = 1;
  for (const BodyFieldParam& field : Templates.Fields) deepest = std::max(deepest, DeclarationLineOf(field));
  run.LargestLine = grid ? 4 : deepest;
  if (grid) {
    // The limit is set to whole four-line cells, rounded to the nearest. With a step of 5 and a
    // body height of 98, 100 / 20 gives 5 cells, and the limit lies 102 below the body top.
    const long cells = std::lround((BodyHeight + 2) / (4 * BaseStep));
    run.Limit = BodyTop + 2 + cells * 4 * BaseStep;
  } else {
    run.Limit = BodyTop + BodyHeight + 1;
  }
  const std::string ieType = Global.Settings.Text("IEType");
  // For other values of IEType the rule stays empty, which PlaceDeclarationItemTop reads as no
  // rule.
  if (ieType == "I") run.DashLine.assign(106, '-');
  if (ieType == "E") run.DashLine.assign(102, '-');

  // Lines left over from the last page come first; while some are still
  // open the page holds nothing else.
  const bool overPage = std::any_of(OverPageFields.begin(), OverPageFields.end(),
                                    [](const OverPageField& over) { return !over.ResumeRow.empty(); });
  if (overPage) {
    // Resume is left as it was, and the cursor goes back to it, so the body goes on from the same
    // row once the open lines are done.
    if (ContinueOverPageFields(run)) {
      if (!Resume.empty()) rows.GotoBookmark(Resume);
      return;
    }
  } else if (Resume.empty()) {
    return;
  } else {
    rows.GotoBookmark(Resume);
  }
  OverPageFields.clear();
  ClearDittoValues();

  int rowNo = 0, rowsPlaced = 0;
  bool heading = false, dittoActive = false, blockBuilt = false;
  while (!rows.Eof()) {
    const std::string marker = Data.Marker();
    const std::string ownMarker = Trim(Data.Field(MarkColumn));
    if (marker == "S" && !p.PrintS) {
      rows.Next();
      continue;
    }
    if (marker == "T" || marker == "S") {
      // Built before the top is placed, because the room needed is worked out from
      // TotalBlockLineCount. The flag keeps the same block from being built twice.
      if (!blockBuilt) blockBuilt = BuildTotalBlock(marker, true, 4);
      // A block without room waits for the next page, but one already at the body top is written
      // regardless, or it would be put off for ever.
      if (!PlaceDeclarationItemTop(run, marker) && BodyCursor > BodyTop) break;
      TotalBlockBegun = true;
      WriteDeclarationTotalBlock(run, marker);
      ++rowsPlaced;
      if (marker == "T") {
        // The total ends the body. Stepping past the last row makes the test after the loop see
        // the end and set BodyFinished.
        rows.Last();
        rows.Next();
        break;
      }
      run.ItemLines = TotalBlockLineCount;
      while (!rows.Eof() && Data.Marker() == "S") rows.Next();
      blockBuilt = false;
      run.BaseLine = BodyCursor;
      run.Previous = "S";
      continue;
    }
    if (marker == "B") {
      // Only the first row of a run of B rows opens a block and is tested for room; the following
      // ones count on from its base line.
      if (run.Previous != "B") {
        if (!PlaceDeclarationItemTop(run, marker) && rowsPlaced > 0) break;
        for (const BodyFieldParam& field : Templates.Fields) {
          if (!IsGoodsNameField(field)) continue;
          run.ItemLines = CountFieldRowsOfItem(field);
          break;
        }
        heading = true;
        rowNo = 0;
        run.BaseLine = BodyCursor;
      } else {
        ++rowNo;
      }
    } else if (IsItemMarker(marker)) {
      // An item that then finds no room is met again on the next page, and its page number is
      // written again with that page's number.
      WriteItemPageNumber(marker, Composer.currentPage_);
      if (run.ItemLines > 0 && !PlaceDeclarationItemTop(run, marker) && rowsPlaced > 0) break;
      heading = false;
      // A new item compares afresh; until it does, its rows print in full.
      for (BodyFieldParam& field : Templates.Fields) field.DittoState = 3;
      run.ItemLines = ItemLineCount();
      rowNo = 0;
      run.BaseLine = BodyCursor;
    } else if (marker.empty()) {
      ++rowNo;
    }

    bool placed = false;
    double rowStep = 0;
    for (int line = 1; line <= std::max(run.LargestLine, deepest); ++line) {
      rowStep = 0;
      for (BodyFieldParam& field : Templates.Fields) {
        Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
        rowStep = p.LineHeight > 0 ? p.LineHeight : std::max(rowStep, BaseStep);
        // A field that does not print several lines appears only on the row that carries the
        // item's mark.
        if (DeclarationLineOf(field) != line || (!field.PrintLines && ownMarker.empty())) continue;
        std::string value = FieldValue(field, marker);
        const int at = heading ? rowNo : DeclarationLineOf(field) + rowNo - 1;
        BodyCursor = run.BaseLine + at * rowStep;
        // At the top of a page a row is placed whatever its height, so that
        // every page takes at least one row.
        if (BodyCursor + rowStep > run.Limit && rowsPlaced > 0 && CountFieldRowsOfItem(field) > 0) {
          // Only the first row without room is noted for a field, as the continuation reads on
          // from there. A second note would print the later rows twice.
          const bool known =
              std::any_of(OverPageFields.begin(), OverPageFields.end(), [&](const OverPageField& o) {
                return o.FieldNo == field.FieldNo && o.FieldName == field.FieldName;
              });
          if (!known) OverPageFields.push_back({field.FieldNo, field.FieldName, rows.GetBookmark()});
          continue;
        }
        // Set even if the value turns out empty, so a blank row that has room still takes its
        // line.
        placed = true;
        if (field.Attribute == "S" && dittoActive && !(value.empty() && !MaskPrintsEmpty(field.Mask))) {
          // Once a row has printed, every ditto value compares.
          bool seen = true;
          value = DittoValue(field, std::move(value), ownMarker, seen);
        }
        if (value.empty() && !MaskPrintsEmpty(field.Mask)) continue;
        if (field.Attribute == "G") {
          Writers.PlaceImageItem(value, field.ImageHeight, field.ImageWidth, BodyCursor, field.HPos,
                                 Composer.PreviewJob);
          continue;
        }
        Formatter.WritePrintItem(BodyPrintItem(field, value, rowStep, field.HPos, marker), BodyCursor);
      }
    }
    BodyCursor += rowStep;
    // A row of which no field was placed ends the page without being counted, and Resume is then
    // set to that same row.
    if (!placed && rowsPlaced > 0) break;
    ++rowsPlaced;
    run.RowStep = rowStep;
    dittoActive = true;
    // Continuation rows and B rows are not remembered, so ditto values compare with the last
    // marked item row.
    if (!ownMarker.empty() && marker != "B") RememberDittoValues();
    if (!marker.empty()) run.Previous = marker;
    rows.Next();
  }
  if (rows.Eof()) {
    Resume.clear();
    BodyFinished = true;
  } else {
    Resume = rows.GetBookmark();
  }
}

// To be asked besides BodyFinished: the rows can run out while a long field is still held back,
// and then another page is needed.
bool FormComposition::OverPageLinesPending() const {
  return std::any_of(OverPageFields.begin(), OverPageFields.end(),
                     [](const OverPageField& over) { return !over.ResumeRow.empty(); });
}

}  // namespace vyr
