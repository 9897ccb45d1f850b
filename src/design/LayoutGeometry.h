// The layout adjuster's geometry, kept apart from its window: where a label of
// an entry or field stands on the page in screen pixels, the page size, and
// writing the labels' places back into the form's entry and field rows in
// millimetres.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// One printed line is a sixth of an inch; half a line moves an item by "+"/"-".
inline constexpr double kLayoutLineMM = 4.2333333;
inline constexpr double kLayoutHalfLineMM = 2.1166667;

// The vertical place of a row after its adjust code: "+" half a line lower,
// "-" half a line higher, others unchanged. False for "*": the row gets no
// label.
bool AdjustedLabelPlace(double vpos, const std::string& adjust, double& place);

// The page in millimetres: the form's size, else the picture's pixels at its
// resolution (below 1: 300 dpi), else A4 in the form's orientation.
struct LayoutPageSize {
  double Width = 0, Height = 0;
};
LayoutPageSize LayoutPageSizeOf(double formWidth, double formHeight, bool landscape, int pictureWidth,
                                int pictureHeight, int pictureDpi);

// A label's own font as its row keeps it: an empty name or size 0 take the
// form's; style bits 1 bold, 2 italic, 4 underline, 8 strike-out; colour
// 0x00BBGGRR, 0 for the plain text colour.
struct LayoutFont {
  std::string Name;
  int Size = 0, Style = 0, Color = 0;
};
LayoutFont ReadLayoutFont(DataSet& row);

// A label as the adjuster holds it: its row (number and SEQ), its adjust
// code ("*" not printed, "Del" to be deleted) and its place and width in
// screen pixels, offsets included.
struct LayoutLabel {
  int Number = 0;
  int Seq = 0;
  std::string Adjust;
  int Left = 0, Top = 0, Width = 0;
  bool WidthChanged = false;
  // As the adjuster shows it: the row's type, the caption and hint, the
  // print size in mm (0: the label's own) and whether it is selected.
  std::string Type, Caption, Hint;
  double PrintWidth = 0, PrintHeight = 0;
  bool Selected = false;
  LayoutFont Font;
  // A "K" entry's block text, drawn on the page at the label.
  std::vector<std::string> BlockLines;
};

// The label's place in pixels for a row's place in millimetres and the
// form's offsets in millimetres.
int LabelPixel(double mm, double offsetMM);

// Writes the entry labels into the entry rows (located by EntryNo;SEQ) and
// the field labels into the field rows (FieldNo;SEQ) of the form, with the
// offsets (mm) taken off, and their fonts (an empty or 0 part as Null). "Del" deletes a row that exists and
// writes nothing otherwise; an entry with VDepend gets VPos 0; "D" keeps VPos; fields get a VPos only in the
// free body modes. The body entry then stands at the highest field label. A row that cannot be stored is
// cancelled and the walk goes on.
void SaveLayoutLabels(DataSet& entries, DataSet& fields, const std::vector<LayoutLabel>& entryLabels,
                      const std::vector<LayoutLabel>& fieldLabels, double hOffset, double vOffset,
                      bool freeMode, int bodyEntryNo);

// True for the body print modes whose fields carry their own VPos.
bool IsFreeBodyMode(const std::string& mode);

}  // namespace vyr
