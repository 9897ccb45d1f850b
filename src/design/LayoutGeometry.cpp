/*
 * Converts between the millimetres stored in form rows and the pixels of labels on screen, and
 * writes edited labels back. SaveLayoutLabels handles the entries first and then the fields:
 * PrepareLabelRow finds or inserts the row, the columns are filled, and PostLabelRow stores it.
 * While going through the fields it keeps the topmost label, which at the end gives the body entry
 * its place. A row that fails while being filled or posted is cancelled, so the remaining labels
 * are still saved.
 */
#include "design/LayoutGeometry.h"

#include <algorithm>
#include <utility>

#include "common/printing/PrintUnits.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace vyr {

namespace {

constexpr double kMMPerInch = 25.4;
constexpr int kAssumedPictureDpi = 300;

// A code not in the list is saved as empty. Case matters: "R" and "r" are different codes.
bool KeptEntryCode(const std::string& code) {
  for (const char* kept : {"+", "-", "C", "R", "r", "D", "*", "?"})
    if (code == kept) return true;
  return false;
}

bool KeptFieldCode(const std::string& code) {
  for (const char* kept : {"+", "-", "l", "L", "R", "r", "C", "*", "?"})
    if (code == kept) return true;
  return false;
}

// Deletes the label's row, or (not "Del") puts it in edit or inserts it.
// False when nothing is to be written.
bool PrepareLabelRow(DataSet& rows, const char* numberField, const LayoutLabel& label) {
  // The number alone does not identify a row; SEQ tells apart the rows that share it.
  const bool found = rows.Locate(
      std::string(numberField) + ";SEQ",
      {Variant(static_cast<std::int64_t>(label.Number)), Variant(static_cast<std::int64_t>(label.Seq))});
  if (label.Adjust == "Del") {
    if (found) {
      // The handlers are detached for this delete only and are put back even when it ends in a
      // DbError.
      const DataSetEvents events = rows.DetachEvents();
      try {
        rows.Delete();
      } catch (const DbError&) {
      }
      rows.RestoreEvents(events);
    }
    return false;
  }
  if (found) {
    rows.Edit();
  } else {
    rows.Insert();
    rows.FieldByName(numberField).SetAsInteger(label.Number);
    rows.FieldByName("SEQ").SetAsInteger(label.Seq);
  }
  return true;
}

void WriteLabelFont(DataSet& rows, const LayoutFont& font) {
  rows.FieldByName("FontName").SetAsString(font.Name);
  const std::pair<const char*, int> parts[] = {
      {"FontSize", font.Size}, {"FontStyle", font.Style}, {"FontColor", font.Color}};
  // Zero is stored as null. A system colour that ReadLayoutFont turned into 0 is therefore also
  // written back as null.
  for (const auto& [column, value] : parts)
    if (value == 0)
      rows.FieldByName(column).Clear();
    else
      rows.FieldByName(column).SetAsInteger(value);
}

void PostLabelRow(DataSet& rows) {
  try {
    rows.Post();
  } catch (const DbError&) {
    // Takes the row out of edit state, so the next label can be located without this one's values
    // pending.
    rows.Cancel();
  }
}

}  // namespace

LayoutFont ReadLayoutFont(DataSet& row) {
  LayoutFont font;
  font.Name = row.FieldByName("FontName").AsString();
  while (!font.Name.empty() && font.Name.back() == ' ') font.Name.pop_back();
  font.Size = static_cast<int>(row.FieldByName("FontSize").AsInteger());
  font.Style = static_cast<int>(row.FieldByName("FontStyle").AsInteger());
  // System colours (negative) show as the plain text colour.
  font.Color = std::max(0, static_cast<int>(row.FieldByName("FontColor").AsInteger()));
  return font;
}

bool AdjustedLabelPlace(double vpos, const std::string& adjust, double& place) {
  // For "*" the place is left untouched, so the caller must test the result before using it.
  if (adjust == "*") return false;
  place = adjust == "+" ? vpos + kLayoutHalfLineMM : adjust == "-" ? vpos - kLayoutHalfLineMM : vpos;
  return true;
}

LayoutPageSize LayoutPageSizeOf(double formWidth, double formHeight, bool landscape, int pictureWidth,
                                int pictureHeight, int pictureDpi) {
  LayoutPageSize page{formWidth, formHeight};
  // Each side is settled on its own: the form's size, then the picture's, then A4. A picture 2480
  // pixels wide without a usable resolution counts as 300 dpi and gives 2480 * 25.4 / 300, about
  // 210 mm.
  const int dpi = pictureDpi < 1 ? kAssumedPictureDpi : pictureDpi;
  if (page.Width == 0 && pictureWidth > 0) page.Width = pictureWidth * kMMPerInch / dpi;
  if (page.Height == 0 && pictureHeight > 0) page.Height = pictureHeight * kMMPerInch / dpi;
  if (page.Width == 0) page.Width = landscape ? 297 : 210;
  if (page.Height == 0) page.Height = landscape ? 210 : 297;
  return page;
}

// Place and offset are converted separately because SaveLayoutLabels subtracts the converted
// offset; converting their sum could come out a pixel different.
int LabelPixel(double mm, double offsetMM) { return MMToPixels(mm) + MMToPixels(offsetMM); }

bool IsFreeBodyMode(const std::string& mode) {
  return mode == "5" || mode == "8" || mode == "A" || mode == "B" || mode == "C";
}

void SaveLayoutLabels(DataSet& entries, DataSet& fields, const std::vector<LayoutLabel>& entryLabels,
                      const std::vector<LayoutLabel>& fieldLabels, double hOffset, double vOffset,
                      bool freeMode, int bodyEntryNo) {
  const int hPixels = MMToPixels(hOffset), vPixels = MMToPixels(vOffset);
  for (const LayoutLabel& label : entryLabels) {
    if (!PrepareLabelRow(entries, "EntryNo", label)) continue;
    try {
      const std::string code = KeptEntryCode(label.Adjust) ? label.Adjust : std::string();
      entries.FieldByName("Adjust").SetAsString(code);
      // A row with VDepend set gets 0 whatever the label's place. For "D" the column is not
      // written, so an existing row keeps its VPos.
      if (entries.FieldByName("VDepend").AsBoolean())
        entries.FieldByName("VPos").SetAsFloat(0);
      else if (code != "D")
        entries.FieldByName("VPos").SetAsFloat(PixelsToMM(label.Top - vPixels));
      entries.FieldByName("HPos").SetAsFloat(PixelsToMM(label.Left - hPixels));
      // An unchanged width is left alone, as going through whole pixels would alter the stored
      // millimetres.
      if (label.WidthChanged) entries.FieldByName("PrintWidth").SetAsFloat(PixelsToMM(label.Width));
      WriteLabelFont(entries, label.Font);
      PostLabelRow(entries);
    } catch (const DbError&) {
      entries.Cancel();
    }
  }
  // Start value beyond any expected label top. If it is still there after the loop, all field
  // labels were deletions, which are skipped before the minimum is taken, and the body entry stays
  // as it is.
  int highest = 100000;
  for (const LayoutLabel& label : fieldLabels) {
    if (!PrepareLabelRow(fields, "FieldNo", label)) continue;
    highest = std::min(highest, label.Top);
    try {
      fields.FieldByName("Adjust").SetAsString(KeptFieldCode(label.Adjust) ? label.Adjust : std::string());
      fields.FieldByName("HPos").SetAsFloat(PixelsToMM(label.Left - hPixels));
      // Outside free mode the fields' own VPos is not written; the body entry below carries the
      // common vertical place.
      if (freeMode) fields.FieldByName("VPos").SetAsFloat(PixelsToMM(label.Top - vPixels));
      WriteLabelFont(fields, label.Font);
      PostLabelRow(fields);
    } catch (const DbError&) {
      fields.Cancel();
    }
  }
  if (fieldLabels.empty() || highest == 100000) return;
  if (!entries.Locate("EntryNo", {Variant(static_cast<std::int64_t>(bodyEntryNo))})) return;
  try {
    entries.Edit();
    // Field tops of 140, 120 and 160 with an offset of 20 pixels give the body entry the
    // millimetres of 100 pixels, unless VDepend holds it at 0.
    entries.FieldByName("VPos").SetAsFloat(
        entries.FieldByName("VDepend").AsBoolean() ? 0.0 : PixelsToMM(highest - vPixels));
    entries.FieldByName("Adjust").SetAsString("");
    entries.FieldByName("HPos").SetAsFloat(0);
    PostLabelRow(entries);
  } catch (const DbError&) {
    entries.Cancel();
  }
}

}  // namespace vyr
