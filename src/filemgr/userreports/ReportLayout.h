// The objects of a user report's layout editor and what the user does with
// them: labels (the report's texts and fields) and lines on the page, the
// selection with its primary object per kind, dragging, nudging, sizing,
// aligning and spacing a selection. Positions are page dots.
#pragma once

#include <string>
#include <vector>

#include "filemgr/userreports/ReportLayoutPage.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

// Where a label is stored: a page item of the report row (items 1 to 7), an
// item of the settings text (8 to 23, 100 + n for the n-th sum), or an item
// row (ItemNo is its SEQ).
enum class LabelSource { ReportRow, Settings, Item };

struct ReportLayoutLabel {
  LabelSource Source = LabelSource::Item;
  int Band = 0;
  int ItemNo = 0;
  // The item row's kind; "S" for settings items, empty for page items.
  std::string DataType;
  // An item row's value (its Data columns) rather than its heading.
  bool DataColumns = false;
  std::string Text;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool AutoSize = true;
  int Alignment = 0;
  std::string FontName;
  int FontSize = 10, FontStyle = 0, FontColor = 0;
  int ExportRow = 0, ExportColumn = 0;
  bool Selected = false;
  // Memos always take the size of their text.
  bool AlwaysAutoSize() const { return DataType == "M"; }
};

// The font a label is set in.
FontSpec LabelFont(const ReportLayoutLabel& label);

struct ReportLayoutLine {
  int Seq = 0;
  int Band = 0;
  int Left = 0, Top = 0, Width = 1, Height = 1;
  int Thickness = 1;
  // The pen the page is drawn with.
  int PenWidth = 1;
  bool FillPage = false;
  bool Selected = false;
};

enum class LayoutKind { Label, Line };

enum class AlignCommand { Top, VCenter, Bottom, Left, HCenter, Right, SameWidth, SameHeight };

// What the line dialog's group options copy from the primary line.
namespace LineGroup {
inline constexpr int Width = 1, Height = 2, Left = 4, Top = 8, Fill = 16, Pen = 32;
}

// Bits of "字型" copied from the primary label.
namespace FontPart {
inline constexpr int Name = 1, Color = 2, Size = 4, Style = 8, All = 15;
}

class ReportLayout {
 public:
  ReportPageGeometry Page;
  // Deleted objects leave empty slots (Present false) so that slot numbers
  // stay; the containers grow as needed.
  std::vector<ReportLayoutLabel> Labels;
  std::vector<bool> LabelPresent;
  std::vector<ReportLayoutLine> Lines;
  std::vector<bool> LinePresent;
  int PrimaryLabel = -1, PrimaryLine = -1, MenuLabel = -1;
  bool Modified = false;

  int AddLabel(ReportLayoutLabel label);
  int AddLine(ReportLayoutLine line);
  void RemoveLine(int slot);
  bool HasLabel(int slot) const;
  bool HasLine(int slot) const;
  int SelectedCount(LayoutKind kind) const;

  // Labels that take the size of their text get it from the measurer.
  void FitAutoSize(TextMeasurer& measurer);
  void FitAutoSize(TextMeasurer& measurer, ReportLayoutLabel& label) const;

  void ClearLabelSelection();
  void ClearLineSelection();
  void ClearSelection();
  // A press of the left button: alone it selects the object alone unless it
  // is selected already; with Ctrl or Shift (toggle) it adds or removes it.
  void ClickLabel(int slot, bool toggle);
  void ClickLine(int slot, bool toggle);
  // Selects what the rectangle catches; true when it caught labels and lines.
  bool SelectInRectangle(int x1, int y1, int x2, int y2);

  // Moves the dragged object by dx, dy and every other selected object with
  // it (without a band test).
  void MoveWithSelection(LayoutKind kind, int slot, int dx, int dy);
  // Ctrl + arrow and Shift + arrow on the selection of both kinds.
  void NudgeSelection(int dx, int dy);
  void ResizeSelection(int dw, int dh);
  void Align(AlignCommand command);
  void CopyFont(int parts);
  void CenterInPage();
  // Gives every other selected line the primary line's parts; a horizontal
  // line with its width taken also takes the height (its thickness), a
  // vertical one with its height the width.
  void ApplyLineGroup(int parts, bool horizontal);
  void SpaceEqually();

  // The line a new line at the point would be: vertical, thickness 1,
  // through its band (the lower half of the header); Band -1 when the point
  // lies in no band.
  ReportLayoutLine NewLineAt(int x, int y, int seq) const;
  // The SEQ a new line gets: above every line of the layout.
  int NextLineSeq() const;

  void SetLabelSize(ReportLayoutLabel& label, int width, int height);
  static void SetLinePen(ReportLayoutLine& line);

 private:
  template <typename Objects, typename Present>
  static int LowestSelected(const Objects& objects, const Present& present);
  void NewPrimaryLabel();
  void NewPrimaryLine();
};

}  // namespace vyr
