// What the property dialog of a user report's printed text shows and hands
// back: the text, font, alignment, auto-size, place, size and export cell of
// one element, and whether font, alignment and auto-size go to a whole group.
#pragma once

#include <string>

namespace vyr {

struct BandItem;

// Style bits 1 bold, 2 italic, 4 underline, 8 strikeout; the colour is the
// stored BGR number (0 black).
struct ReportElementFont {
  std::string Name;
  int Size = 11;
  int Style = 0;
  int Color = 0;

  bool operator==(const ReportElementFont&) const = default;
};

struct GroupChoice {
  bool Checked = false;
  bool Enabled = false;
};

struct ReportElementProperties {
  // Shown in brackets after the dialog's caption; empty shows none.
  std::string CaptionNote;
  std::string Text;
  bool TextEditable = true;
  ReportElementFont Font;
  bool AutoSize = true;
  // A memo field is always auto-sized: the box is ticked and disabled.
  bool AutoSizeEnabled = true;
  // 0 left, 1 centre, 2 right.
  int Alignment = 0;
  // In dots; Row and Column are the export cell, 0 not set. A number typed
  // that is no whole number comes back as 0.
  int Top = 0, Left = 0, Width = 0, Height = 0, Row = 0, Column = 0;
  GroupChoice GroupFont, GroupAlign, GroupSize;
};

// A band item as the dialog shows it (no group choices), and the dialog's
// answer stored back into it.
ReportElementProperties ElementPropertiesOf(const BandItem& item);
void ApplyElementProperties(BandItem& item, const ReportElementProperties& values);

}  // namespace vyr
