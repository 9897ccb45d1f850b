// The layout adjuster's page and labels, kept apart from its window: which
// entries and fields of a form get a label, where and with what caption, and
// how labels follow a drag, an alignment or an offset change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "design/LayoutGeometry.h"

namespace vyr {

class DataSet;

// The page of a form as the adjuster lays it out (all lengths mm).
struct LayoutPage {
  std::string BodyPrintMode = "1";
  double FormWidth = 0, FormHeight = 0, BodyHeight = 0;
  double HOffset = 0, VOffset = 0, BHOffset = 0, BVOffset = 0;
  bool Landscape = false;
  std::string FontName;
  int FontSize = 11;
  std::string ImageFile;
};

// The page state of the current form row; the body print mode falls back to
// "1" and the font to 細明體 11 as the printout does. Sizes stay as stored
// (0 for none): LayoutPageSizeOf fills them in.
LayoutPage ReadLayoutPage(DataSet& form);

// All labels of a form, entries and fields in their own lists.
struct LayoutLabels {
  std::vector<LayoutLabel> Entries, Fields;
  int BodyEntryNo = 0;
  // The body entry's vertical place (mm) when its fields got labels.
  double BodyPlace = 0;
};

// Where the column divider of the side-by-side body modes stands (mm from
// the left before the offset): half, a third or a quarter of the form's
// width for "6", "G" and "H"; 0 for the other modes.
double ColumnDividerMM(const std::string& mode, double formWidth);

// The height in mm a label of that caption takes on the screen; the gap
// under an entry that the next VDepend entry keeps depends on it.
using LabelHeightMM = std::function<double(const std::string& caption)>;

// Walks the form's entry rows (and, for its body entry, the field rows) from
// the first and gives every printable one a label at its place in pixels,
// offsets included. fieldDefs is the field dictionary (CB22). The cursors
// are left on their first rows.
LayoutLabels LoadLayoutLabels(const LayoutPage& page, DataSet& entries, DataSet& fields, DataSet& fieldDefs,
                              const LabelHeightMM& labelHeight);

// Moves the dragged label by dx, dy pixels with the others that follow it:
// selected entries by both; in the free body modes selected fields by both,
// else, when any field label is selected or dragged, every field label by dy.
void DragLayoutLabel(LayoutLabels& labels, bool draggedIsField, int index, int dx, int dy, bool freeMode);

// Every label moved by the pixels an offset change makes.
void ShiftAllLayoutLabels(LayoutLabels& labels, int dx, int dy);

// The sides of align commands, applied to the selected labels by the anchor
// (the reference label): entries always, fields in the free modes, and for
// "up" in the other modes every field label when one is selected.
enum class LayoutAlign { Up, Down, Left, Right };
void AlignLayoutLabels(LayoutLabels& labels, const LayoutLabel& reference, LayoutAlign side, bool freeMode,
                       const std::function<int(const LayoutLabel&)>& heightOf);

}  // namespace vyr
