/*
 * Turns the stored entry and field rows of a form into labels with pixel places, and moves those
 * labels when the page is edited. The form row is read first into a page, whose body print mode,
 * offsets and default font steer the walk over the entry rows. The first printable body entry
 * pulls in the field rows. Places are worked out in millimetres, with a running place and gap for
 * entries that hang below the one before, and become pixels when a label is stored. Dragging,
 * shifting and aligning then work on pixels alone.
 */
#include "design/LayoutLabels.h"

#include <algorithm>

#include "common/datafile/MasterFormCodes.h"
#include "common/db/WorkTableHelpers.h"
#include "common/printing/PrintUnits.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Caption width in characters for a field that the dictionary does not know.
constexpr int kFieldWidthWithoutDefinition = 12;
// The gap used by a dependent entry that comes before any labelled entry has set one.
constexpr double kStartGapMM = 4.5;

bool IsLayoutBodyType(const std::string& type) {
  return type == "I" || type == "P" || type == "S" || type == "X" || type == "T";
}

// In these modes a field's VLine counts printed lines down from its place, so the load adds whole
// line heights.
bool IsMultiLineBodyMode(const std::string& mode) {
  return mode == "2" || mode == "3" || mode == "7" || mode == "9" || mode == "D" || mode == "E" ||
         mode == "F";
}

// "1" is not in the list because it is also the fallback: an empty or unknown mode ends there too.
std::string KnownBodyMode(const std::string& mode) {
  static const char* const kModes[] = {"2", "3", "4", "5", "6", "7", "8", "9",
                                       "A", "B", "C", "D", "E", "F", "G", "H"};
  for (const char* known : kModes)
    if (mode == known) return mode;
  return "1";
}

int RowIntOf(DataSet& row, const char* name) { return static_cast<int>(row.FieldByName(name).AsInteger()); }

double RowFloatOf(DataSet& row, const char* name) { return row.FieldByName(name).AsFloat(); }
std::string RowTextOf(DataSet& row, const char* name) { return row.FieldByName(name).AsString(); }

// The caption of a "C" entry: the first line of the block its note names,
// else the page-number or total-data text when it is that entry, else its
// name.
std::string ContinuedEntryCaption(DataSet& entries, int entryNo, int pageNumberEntry, int totalDataEntry) {
  std::string note = RowTextOf(entries, "Note");
  std::vector<std::string> lines;
  LoadCB25Block(note, lines);
  if (!lines.empty()) return lines.front();
  if (entryNo == pageNumberEntry) return " Page No : #n  << to be continued >> ";
  if (entryNo == totalDataEntry) return "<" + std::to_string(entryNo) + "> Total Data";
  return RowTextOf(entries, "EntryName");
}

// Counts bytes and only lengthens: a text already at or over the width comes back unchanged.
std::string PaddedLabelText(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// "+" and "-" are shown in the place; the label keeps an empty code.
std::string ShownAdjust(const std::string& adjust) { return adjust == "+" || adjust == "-" ? "" : adjust; }

// The row's font with the form's own name and size left unnamed, so saving
// writes them as empty and Null.
LayoutFont LabelFontOf(DataSet& row, const LayoutPage& page) {
  LayoutFont font = ReadLayoutFont(row);
  if (font.Name == page.FontName) font.Name.clear();
  if (font.Size == page.FontSize) font.Size = 0;
  return font;
}

}  // namespace

// The font defaults are filled in here because LabelFontOf compares rows with them: on a form with
// size 0, a row of size 11 counts as using the form's font.
LayoutPage ReadLayoutPage(DataSet& form) {
  LayoutPage page;
  page.BodyPrintMode = KnownBodyMode(Trim(RowTextOf(form, "BodyPrintMode")));
  page.FormWidth = RowFloatOf(form, "FormWidth");
  page.FormHeight = RowFloatOf(form, "FormHeight");
  page.BodyHeight = RowFloatOf(form, "BodyHeight");
  page.HOffset = RowFloatOf(form, "HOffset");
  page.VOffset = RowFloatOf(form, "VOffset");
  page.BHOffset = RowFloatOf(form, "BHOffset");
  page.BVOffset = RowFloatOf(form, "BVOffset");
  page.Landscape = form.FieldByName("Orientation").AsBoolean();
  page.FontName = Trim(RowTextOf(form, "FontName"));
  if (page.FontName.empty()) page.FontName = "細明體"_b5;
  page.FontSize = RowIntOf(form, "FontSize");
  if (page.FontSize == 0) page.FontSize = 11;
  page.ImageFile = Trim(RowTextOf(form, "ImageFile"));
  return page;
}

LayoutLabels LoadLayoutLabels(const LayoutPage& page, DataSet& entries, DataSet& fields, DataSet& fieldDefs,
                              const LabelHeightMM& labelHeight) {
  LayoutLabels labels;
  const bool freeMode = IsFreeBodyMode(page.BodyPrintMode);
  const bool multiLine = IsMultiLineBodyMode(page.BodyPrintMode);
  // previous is the place in mm of the last labelled item and gap the distance below it. Together
  // they place the next VDepend entry.
  double previous = 0, gap = kStartGapMM;
  const int pageNumberEntry = GetFieldDefNo("EZ14").FieldNo, totalDataEntry = GetFieldDefNo("EZ15").FieldNo;
  bool fieldsBuilt = false;
  for (entries.First(); !entries.Eof(); entries.Next()) {
    const std::string type = Trim(RowTextOf(entries, "Type"));
    const std::string adjust = Trim(RowTextOf(entries, "Adjust"));
    if (IsLayoutBodyType(type)) {
      const double bodyPlace = RowFloatOf(entries, "VPos");
      // A body entry that is not printed, or has no field rows, gets no labels but still moves the
      // running place to its VPos. Once the fields are built, further body entries are passed over
      // and leave that place alone.
      if (adjust == "*" || (fields.Eof() && fields.Bof()) || fieldsBuilt) {
        if (!fieldsBuilt) previous = bodyPlace;
        continue;
      }
      fieldsBuilt = true;
      // Cleared so that the maximum below covers the fields alone and not an entry above the body.
      previous = 0;
      labels.BodyPlace = bodyPlace;
      labels.BodyEntryNo = RowIntOf(entries, "EntryNo");
      for (fields.First(); !fields.Eof(); fields.Next()) {
        const std::string fieldAdjust = Trim(RowTextOf(fields, "Adjust"));
        double place = 0;
        // A "*" field is dropped before it can count towards the lowest field place.
        if (!AdjustedLabelPlace(bodyPlace, fieldAdjust, place)) continue;
        // The field's own VPos replaces the body place, including any half-line shift just worked
        // out; the call above then serves to filter out "*".
        if (freeMode) place = RowFloatOf(fields, "VPos");
        if (multiLine) place += (RowIntOf(fields, "VLine") - 1) * kLayoutLineMM;
        previous = std::max(previous, place);
        LayoutLabel label;
        label.Number = RowIntOf(fields, "FieldNo");
        label.Seq = RowIntOf(fields, "SEQ");
        label.Type = Trim(RowTextOf(fields, "Type"));
        label.Adjust = ShownAdjust(fieldAdjust);
        label.Font = LabelFontOf(fields, page);
        std::string base = "[" + std::to_string(label.Number) + "] " + RowTextOf(fields, "FieldName");
        const std::string attribute = Trim(RowTextOf(fields, "Attribute"));
        if (RowIntOf(fields, "WidthUnit") == 2) label.PrintWidth = RowFloatOf(fields, "PrintWidth");
        // An image field takes both print sizes from its image, overriding a PrintWidth set just
        // above.
        if (attribute == "G") {
          label.PrintWidth = RowFloatOf(fields, "ImageWidth");
          label.PrintHeight = RowFloatOf(fields, "ImageHeight");
          label.Caption = RowTextOf(fields, "FieldName");
        } else if (attribute == "F") {
          label.Caption = RowTextOf(fields, "FieldName");
        } else {
          // Padding before the cut gives short names the full width. The padding after it fills
          // the byte lost when a double-byte character straddles the limit: with width 5 and such
          // a character at bytes 5 and 6, four bytes and a space remain.
          int width = kFieldWidthWithoutDefinition;
          if (fieldDefs.Locate("Type;FieldNo",
                               {Variant(label.Type), Variant(static_cast<std::int64_t>(label.Number))}))
            width = RowIntOf(fieldDefs, "FieldLength");
          else
            base = LocalizeWording("錯誤欄位"_b5);
          // As wide as the printed field: the name cut on a character boundary.
          label.Caption =
              PaddedLabelText(FirstWrappedLine(PaddedLabelText(base, width), width, false, true), width);
        }
        label.Hint = std::to_string(label.Seq) + " " + base;
        label.Left = LabelPixel(RowFloatOf(fields, "HPos"), page.HOffset);
        label.Top = LabelPixel(place, page.VOffset);
        labels.Fields.push_back(label);
      }
      fields.First();
      // No field was labelled below the top of the page, so a dependent entry next stands exactly
      // at the body's place, without a gap.
      if (previous <= 0) {
        previous = bodyPlace;
        gap = 0;
      }
      continue;
    }
    double place = 0;
    // Skipping here leaves previous and gap untouched, so a dependent entry hangs below the last
    // labelled item and not below an unprinted one.
    if (!AdjustedLabelPlace(RowFloatOf(entries, "VPos"), adjust, place)) continue;
    LayoutLabel label;
    label.Number = RowIntOf(entries, "EntryNo");
    label.Seq = RowIntOf(entries, "SEQ");
    label.Type = type;
    label.Adjust = ShownAdjust(adjust);
    label.Font = LabelFontOf(entries, page);
    label.PrintWidth = RowFloatOf(entries, "PrintWidth");
    label.PrintHeight = RowFloatOf(entries, "PrintHeight");
    const std::string number = "<" + std::to_string(label.Number) + "> ";
    if (type == "K") {
      label.Caption = number + RowTextOf(entries, "Note");
      // The stored width is dropped so that the label uses its own; the stored height still counts
      // for the gap below.
      label.PrintWidth = 0;
      std::string blockName = label.Caption;
      LoadCB25Block(blockName, label.BlockLines);
    } else if (type == "F") {
      label.Caption = RowTextOf(entries, "EntryName");
      label.PrintWidth = 0;
    } else if (type == "C") {
      label.Caption = ContinuedEntryCaption(entries, label.Number, pageNumberEntry, totalDataEntry);
    } else {
      label.Caption = number + RowTextOf(entries, "EntryName");
    }
    label.Hint = std::to_string(label.Seq) + " " + number + RowTextOf(entries, "EntryName");
    // A dependent entry ignores its own VPos and half-line shift. With the item above at 50 mm and
    // a print height of 6, the gap is 6.2 and the entry stands at 56.2. This has to come before
    // previous and gap are replaced with this entry's own values.
    if (entries.FieldByName("VDepend").AsBoolean()) place = previous + gap;
    label.Left = LabelPixel(RowFloatOf(entries, "HPos"), page.HOffset);
    label.Top = LabelPixel(place, page.VOffset);
    previous = place;
    // Measured for the entry that follows: the print height when there is one, else the caption's
    // height on the screen.
    gap = label.PrintHeight > 0 ? label.PrintHeight + 0.2 : labelHeight(label.Caption) + 0.3;
    labels.Entries.push_back(label);
  }
  entries.First();
  return labels;
}

// For a form 210 mm wide the results are 105, 70 and 52.5 mm.
double ColumnDividerMM(const std::string& mode, double formWidth) {
  if (mode == "6") return formWidth / 2;
  if (mode == "G") return formWidth / 3;
  if (mode == "H") return formWidth / 4;
  return 0;
}

// The index must be valid for the list that draggedIsField chooses. The dragged label moves
// whether or not it is selected, and the address checks below keep it from moving twice.
void DragLayoutLabel(LayoutLabels& labels, bool draggedIsField, int index, int dx, int dy, bool freeMode) {
  LayoutLabel& dragged = draggedIsField ? labels.Fields[index] : labels.Entries[index];
  dragged.Left += dx;
  dragged.Top += dy;
  for (LayoutLabel& label : labels.Entries)
    if (&label != &dragged && label.Selected) {
      label.Left += dx;
      label.Top += dy;
    }
  if (freeMode) {
    for (LayoutLabel& label : labels.Fields)
      if (&label != &dragged && label.Selected) {
        label.Left += dx;
        label.Top += dy;
      }
    return;
  }
  const bool anyField =
      draggedIsField || std::any_of(labels.Fields.begin(), labels.Fields.end(),
                                    [](const LayoutLabel& label) { return label.Selected; });
  // Outside the free modes the sideways move stays with the dragged field: other fields, selected
  // or not, take over dy alone.
  if (!anyField) return;
  // The body's fields print on one line (or one block of lines): they move
  // up and down together.
  for (LayoutLabel& label : labels.Fields)
    if (&label != &dragged) label.Top += dy;
}

void ShiftAllLayoutLabels(LayoutLabels& labels, int dx, int dy) {
  // The loop runs over addresses so that the label lists themselves are changed and not copies of
  // them.
  for (auto* list : {&labels.Entries, &labels.Fields})
    for (LayoutLabel& label : *list) {
      label.Left += dx;
      label.Top += dy;
    }
}

void AlignLayoutLabels(LayoutLabels& labels, const LayoutLabel& reference, LayoutAlign side, bool freeMode,
                       const std::function<int(const LayoutLabel&)>& heightOf) {
  // Taken before any label moves: the reference may be one of them.
  const int top = reference.Top, left = reference.Left;
  // Labels store no height, so the caller supplies it. With a reference at top 200 and height 20,
  // bottom is 220, and a label 16 high aligned down gets top 204.
  const int bottom = top + heightOf(reference), right = left + reference.Width;
  auto align = [&](LayoutLabel& label) {
    switch (side) {
      case LayoutAlign::Up: label.Top = top; break;
      case LayoutAlign::Down: label.Top = bottom - heightOf(label); break;
      case LayoutAlign::Left: label.Left = left; break;
      case LayoutAlign::Right: label.Left = right - label.Width; break;
    }
  };
  for (LayoutLabel& label : labels.Entries)
    if (label.Selected) align(label);
  if (freeMode) {
    for (LayoutLabel& label : labels.Fields)
      if (label.Selected) align(label);
    return;
  }
  // In the other modes fields share the body's line, so Down, Left and Right leave them alone,
  // while Up puts all of them at the reference's top, even if just one is selected.
  const bool anyField = std::any_of(labels.Fields.begin(), labels.Fields.end(),
                                    [](const LayoutLabel& label) { return label.Selected; });
  if (side == LayoutAlign::Up && anyField)
    for (LayoutLabel& label : labels.Fields) label.Top = top;
}

}  // namespace vyr
