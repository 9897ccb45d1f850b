/*
 * Keeps a page's labels and lines in two slot lists and applies the user's edits to what is
 * selected. Each list has a parallel list of present flags, and a slot number stays an object's
 * handle because slots are never erased. Clicks and the rubber band set the Selected flags and one
 * primary index per kind. The nudging, sizing, aligning, font and spacing commands then read both,
 * taking a primary of -1 to mean that this kind has nothing to change. These commands work in
 * memory and raise Modified; the store does the saving.
 */
#include "filemgr/userreports/ReportLayout.h"

#include <algorithm>

#include "filemgr/userreports/UserReportModel.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

// The object and its present flag are pushed together, since every loop here indexes both lists
// with the same slot. The push may move the list in memory, so hold the returned slot rather than
// a reference to a label.
int ReportLayout::AddLabel(ReportLayoutLabel label) {
  Labels.push_back(std::move(label));
  LabelPresent.push_back(true);
  return static_cast<int>(Labels.size()) - 1;
}

int ReportLayout::AddLine(ReportLayoutLine line) {
  Lines.push_back(line);
  LinePresent.push_back(true);
  return static_cast<int>(Lines.size()) - 1;
}

// The slot keeps its Seq after removal: the next save needs it to find the row to delete, and
// NextLineSeq still counts it as taken.
void ReportLayout::RemoveLine(int slot) {
  if (!HasLine(slot)) return;
  LinePresent[static_cast<std::size_t>(slot)] = false;
  Lines[static_cast<std::size_t>(slot)].Selected = false;
  if (PrimaryLine == slot) PrimaryLine = -1;
}

// The range test comes first, so a primary of -1 answers false instead of being cast to a huge
// index.
bool ReportLayout::HasLabel(int slot) const {
  return slot >= 0 && slot < static_cast<int>(Labels.size()) && LabelPresent[static_cast<std::size_t>(slot)];
}

bool ReportLayout::HasLine(int slot) const {
  return slot >= 0 && slot < static_cast<int>(Lines.size()) && LinePresent[static_cast<std::size_t>(slot)];
}

int ReportLayout::SelectedCount(LayoutKind kind) const {
  int count = 0;
  if (kind == LayoutKind::Label) {
    for (std::size_t i = 0; i < Labels.size(); ++i) count += LabelPresent[i] && Labels[i].Selected;
  } else {
    for (std::size_t i = 0; i < Lines.size(); ++i) count += LinePresent[i] && Lines[i].Selected;
  }
  return count;
}

// FontStyle is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike-out, so 5 is bold and
// underlined. A size of zero or less is replaced by 10.
FontSpec LabelFont(const ReportLayoutLabel& label) {
  FontSpec font;
  font.Name = label.FontName;
  font.Size = label.FontSize > 0 ? label.FontSize : 10;
  font.Color = label.FontColor;
  font.Bold = (label.FontStyle & 1) != 0;
  font.Italic = (label.FontStyle & 2) != 0;
  font.Underline = (label.FontStyle & 4) != 0;
  font.StrikeOut = (label.FontStyle & 8) != 0;
  return font;
}

// Sizes are rounded up by adding 0.999 before truncating: a text 40.2 dots wide gets 41, one of
// exactly 40 stays 40. The floor of 2 leaves an empty text with a box that can still be hit.
// Labels sized by hand return unchanged.
void ReportLayout::FitAutoSize(TextMeasurer& measurer, ReportLayoutLabel& label) const {
  if (!label.AutoSize && !label.AlwaysAutoSize()) return;
  const FontSpec font = LabelFont(label);
  label.Width = std::max(2, static_cast<int>(measurer.TextWidth(font, label.Text) + 0.999));
  label.Height = std::max(2, static_cast<int>(measurer.Metrics(font).LineHeight + 0.999));
}

void ReportLayout::FitAutoSize(TextMeasurer& measurer) {
  for (ReportLayoutLabel& label : Labels) FitAutoSize(measurer, label);
}

// Lowest means the smallest slot number, that is the object added first, not the one placed
// highest or furthest left. Returns -1 when nothing is selected.
template <typename Objects, typename Present>
int ReportLayout::LowestSelected(const Objects& objects, const Present& present) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (present[i] && objects[i].Selected) return static_cast<int>(i);
  return -1;
}

void ReportLayout::NewPrimaryLabel() { PrimaryLabel = LowestSelected(Labels, LabelPresent); }
void ReportLayout::NewPrimaryLine() { PrimaryLine = LowestSelected(Lines, LinePresent); }

void ReportLayout::ClearLabelSelection() {
  for (ReportLayoutLabel& label : Labels) label.Selected = false;
  PrimaryLabel = -1;
  MenuLabel = -1;
}

void ReportLayout::ClearLineSelection() {
  for (ReportLayoutLine& line : Lines) line.Selected = false;
  PrimaryLine = -1;
}

void ReportLayout::ClearSelection() {
  ClearLabelSelection();
  ClearLineSelection();
}

// With toggle the primary changes only when it has to. If labels 2 and 5 are selected and 5 is
// primary, toggling 5 off makes 2 primary, while toggling 7 on leaves 5 primary. Without toggle, a
// click on a label already selected changes no selection, so a group can be dragged by one of its
// members.
void ReportLayout::ClickLabel(int slot, bool toggle) {
  if (!HasLabel(slot)) return;
  ReportLayoutLabel& label = Labels[static_cast<std::size_t>(slot)];
  if (toggle) {
    label.Selected = !label.Selected;
    if (!label.Selected && PrimaryLabel == slot) NewPrimaryLabel();
    if (label.Selected && PrimaryLabel < 0) PrimaryLabel = slot;
  } else if (!label.Selected) {
    // Clears both kinds, so a plain click on a label also drops the selected lines.
    ClearSelection();
    label.Selected = true;
    PrimaryLabel = slot;
  }
  // Follows the primary label, which need not be the label just clicked.
  MenuLabel = PrimaryLabel;
}

// Works as ClickLabel does, with the line's own primary. A plain click on an unselected line also
// resets MenuLabel through ClearSelection.
void ReportLayout::ClickLine(int slot, bool toggle) {
  if (!HasLine(slot)) return;
  ReportLayoutLine& line = Lines[static_cast<std::size_t>(slot)];
  if (toggle) {
    line.Selected = !line.Selected;
    if (!line.Selected && PrimaryLine == slot) NewPrimaryLine();
    if (line.Selected && PrimaryLine < 0) PrimaryLine = slot;
  } else if (!line.Selected) {
    ClearSelection();
    line.Selected = true;
    PrimaryLine = slot;
  }
}

bool ReportLayout::SelectInRectangle(int x1, int y1, int x2, int y2) {
  // The corners arrive in drag order, and HitsRubberBand expects the smaller one first.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Read before ClearSelection sets both to -1. A former primary that is caught again stays
  // primary below; otherwise the lowest caught slot takes over.
  const int oldLabel = PrimaryLabel;
  const int oldLine = PrimaryLine;
  ClearSelection();
  bool labels = false, lines = false;
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    ReportLayoutLabel& o = Labels[i];
    if (LabelPresent[i] && HitsRubberBand(o.Left, o.Top, o.Width, o.Height, x1, y1, x2, y2))
      labels = o.Selected = true;
  }
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    ReportLayoutLine& o = Lines[i];
    if (LinePresent[i] && HitsRubberBand(o.Left, o.Top, o.Width, o.Height, x1, y1, x2, y2))
      lines = o.Selected = true;
  }
  if (labels)
    PrimaryLabel =
        HasLabel(oldLabel) && Labels[oldLabel].Selected ? oldLabel : LowestSelected(Labels, LabelPresent);
  if (lines)
    PrimaryLine = HasLine(oldLine) && Lines[oldLine].Selected ? oldLine : LowestSelected(Lines, LinePresent);
  return labels && lines;
}

// The dragged object moves even when it is not selected, and only once when it is. A move of zero
// returns before Modified is set, so pressing and releasing without a drag does not mark the
// layout as changed.
void ReportLayout::MoveWithSelection(LayoutKind kind, int slot, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    const bool dragged = kind == LayoutKind::Label && static_cast<int>(i) == slot;
    if (LabelPresent[i] && (Labels[i].Selected || dragged)) {
      Labels[i].Left += dx;
      Labels[i].Top += dy;
    }
  }
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const bool dragged = kind == LayoutKind::Line && static_cast<int>(i) == slot;
    if (LinePresent[i] && (Lines[i].Selected || dragged)) {
      Lines[i].Left += dx;
      Lines[i].Top += dy;
    }
  }
  Modified = true;
}

// The primary index serves as a quick test for a selection of that kind. Modified is set only when
// an object is actually reached.
void ReportLayout::NudgeSelection(int dx, int dy) {
  if (PrimaryLabel >= 0)
    for (std::size_t i = 0; i < Labels.size(); ++i)
      if (LabelPresent[i] && Labels[i].Selected) {
        Labels[i].Left += dx;
        Labels[i].Top += dy;
        Modified = true;
      }
  if (PrimaryLine >= 0)
    for (std::size_t i = 0; i < Lines.size(); ++i)
      if (LinePresent[i] && Lines[i].Selected) {
        Lines[i].Left += dx;
        Lines[i].Top += dy;
        Modified = true;
      }
}

// An unchanged size returns before AutoSize is cleared. Align depends on this: it calls here for
// every command, and aligning tops must not turn an auto-sized label into a fixed one.
void ReportLayout::SetLabelSize(ReportLayoutLabel& label, int width, int height) {
  // A label sized by hand keeps that size: it no longer follows its text.
  if (label.AlwaysAutoSize() || (width == label.Width && height == label.Height)) return;
  label.AutoSize = false;
  label.Width = width;
  label.Height = height;
}

// Taking the shorter side serves horizontal and vertical lines alike: 200 by 4 and 4 by 200 both
// give a pen of 3.
void ReportLayout::SetLinePen(ReportLayoutLine& line) {
  line.PenWidth = std::min(line.Width, line.Height) / 2 + 1;
}

// The change is added to each object's own size, so differences within the selection remain until
// a floor is reached: a label 5 wide shrunk by 10 stops at 2, a line at 1.
void ReportLayout::ResizeSelection(int dw, int dh) {
  if (PrimaryLabel >= 0)
    for (std::size_t i = 0; i < Labels.size(); ++i)
      if (LabelPresent[i] && Labels[i].Selected) {
        ReportLayoutLabel& label = Labels[i];
        SetLabelSize(label, std::max(2, label.Width + dw), std::max(2, label.Height + dh));
        Modified = true;
      }
  if (PrimaryLine >= 0)
    for (std::size_t i = 0; i < Lines.size(); ++i)
      if (LinePresent[i] && Lines[i].Selected) {
        ReportLayoutLine& line = Lines[i];
        line.Width = std::max(1, line.Width + dw);
        line.Height = std::max(1, line.Height + dh);
        SetLinePen(line);
        Modified = true;
      }
}

namespace {

// The new left or top, width or height of an object aligned to the primary.
template <typename Object>
void AlignTo(const Object& p, Object& o, AlignCommand command, int& width, int& height) {
  // Positions are written into the object, but sizes go out through the references so that the
  // caller decides how to apply them. Centring halves each size separately: a primary at Top 100
  // with Height 20 puts an object 11 high at 100 + 10 - 5 = 105.
  switch (command) {
    case AlignCommand::Top: o.Top = p.Top; break;
    case AlignCommand::VCenter: o.Top = p.Top + p.Height / 2 - o.Height / 2; break;
    case AlignCommand::Bottom: o.Top = p.Top + p.Height - o.Height; break;
    case AlignCommand::Left: o.Left = p.Left; break;
    case AlignCommand::HCenter: o.Left = p.Left + p.Width / 2 - o.Width / 2; break;
    case AlignCommand::Right: o.Left = p.Left + p.Width - o.Width; break;
    case AlignCommand::SameWidth: width = p.Width; break;
    case AlignCommand::SameHeight: height = p.Height; break;
  }
}

}  // namespace

// Labels follow the primary label and lines the primary line; the two kinds are not aligned to
// each other. The primary itself is skipped and so keeps its place and size.
void ReportLayout::Align(AlignCommand command) {
  if (PrimaryLabel >= 0) {
    const ReportLayoutLabel p = Labels[static_cast<std::size_t>(PrimaryLabel)];
    for (std::size_t i = 0; i < Labels.size(); ++i) {
      if (!LabelPresent[i] || !Labels[i].Selected || static_cast<int>(i) == PrimaryLabel) continue;
      // Copies, so that SetLabelSize can compare the wanted size with the present one and leave
      // memos alone.
      int width = Labels[i].Width, height = Labels[i].Height;
      AlignTo(p, Labels[i], command, width, height);
      SetLabelSize(Labels[i], width, height);
    }
    Modified = true;
  }
  if (PrimaryLine >= 0) {
    const ReportLayoutLine p = Lines[static_cast<std::size_t>(PrimaryLine)];
    for (std::size_t i = 0; i < Lines.size(); ++i) {
      if (!LinePresent[i] || !Lines[i].Selected || static_cast<int>(i) == PrimaryLine) continue;
      AlignTo(p, Lines[i], command, Lines[i].Width, Lines[i].Height);
    }
    Modified = true;
  }
}

// The parts are FontPart bits added together: 5 copies name and size and leaves colour and style.
// Without a primary label there is no source, and nothing happens.
void ReportLayout::CopyFont(int parts) {
  if (PrimaryLabel < 0) return;
  const ReportLayoutLabel p = Labels[static_cast<std::size_t>(PrimaryLabel)];
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    if (!LabelPresent[i] || !Labels[i].Selected || static_cast<int>(i) == PrimaryLabel) continue;
    ReportLayoutLabel& o = Labels[i];
    if (parts & FontPart::Name) o.FontName = p.FontName;
    if (parts & FontPart::Color) o.FontColor = p.FontColor;
    if (parts & FontPart::Size) o.FontSize = p.FontSize;
    if (parts & FontPart::Style) o.FontStyle = p.FontStyle;
  }
  Modified = true;
}

void ReportLayout::ApplyLineGroup(int parts, bool horizontal) {
  if (PrimaryLine < 0) return;
  const ReportLayoutLine p = Lines[static_cast<std::size_t>(PrimaryLine)];
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (!LinePresent[i] || !Lines[i].Selected || static_cast<int>(i) == PrimaryLine) continue;
    ReportLayoutLine& o = Lines[i];
    if (parts & LineGroup::Width) o.Width = p.Width;
    if (parts & LineGroup::Height) o.Height = p.Height;
    if (parts & LineGroup::Left) o.Left = p.Left;
    if (parts & LineGroup::Top) o.Top = p.Top;
    if (parts & LineGroup::Fill) o.FillPage = p.FillPage;
    if (parts & LineGroup::Pen) {
      o.Thickness = p.Thickness;
      o.PenWidth = p.PenWidth;
    }
    // The thickness goes along even when its own bit is not set: with only Width asked for, a
    // horizontal primary of 300 by 2 makes the others 300 by 2.
    if (horizontal && (parts & LineGroup::Width)) o.Height = p.Height;
    if (!horizontal && (parts & LineGroup::Height)) o.Width = p.Width;
  }
  Modified = true;
}

void ReportLayout::CenterInPage() {
  // Starting values that the first selected object replaces. The right end is the last dot
  // covered, hence the - 1 in span.
  int left = 99999, right = 0;
  const auto span = [&](int l, int w) {
    left = std::min(left, l);
    right = std::max(right, l + w - 1);
  };
  const bool labels = PrimaryLabel >= 0, lines = PrimaryLine >= 0;
  if (!labels && !lines) return;
  for (std::size_t i = 0; i < Labels.size(); ++i)
    if (labels && LabelPresent[i] && Labels[i].Selected) span(Labels[i].Left, Labels[i].Width);
  for (std::size_t i = 0; i < Lines.size(); ++i)
    if (lines && LinePresent[i] && Lines[i].Selected) span(Lines[i].Left, Lines[i].Width);
  // The selection moves as one block, centred on the whole paper width and not between the
  // margins. On a page 794 wide, a block from dot 100 to 299 is 200 wide and belongs at (794 + 100
  // - 299 - 1) / 2 = 297, a shift of 197.
  const int shift = (Page.PageWidth + left - right - 1) / 2 - left;
  for (std::size_t i = 0; i < Labels.size(); ++i)
    if (labels && LabelPresent[i] && Labels[i].Selected) Labels[i].Left += shift;
  for (std::size_t i = 0; i < Lines.size(); ++i)
    if (lines && LinePresent[i] && Lines[i].Selected) Lines[i].Left += shift;
  Modified = true;
}

void ReportLayout::SpaceEqually() {
  // Pointing at Left lets labels and lines be sorted and moved in one list. The pointers hold
  // because nothing is added to either list while they are in use.
  struct Entry {
    int* Left;
    int Width;
    int Centre;
  };
  std::vector<Entry> entries;
  if (PrimaryLabel >= 0)
    for (std::size_t i = 0; i < Labels.size(); ++i)
      if (LabelPresent[i] && Labels[i].Selected)
        entries.push_back({&Labels[i].Left, Labels[i].Width, Labels[i].Left + Labels[i].Width / 2});
  if (PrimaryLine >= 0)
    for (std::size_t i = 0; i < Lines.size(); ++i)
      if (LinePresent[i] && Lines[i].Selected)
        entries.push_back({&Lines[i].Left, Lines[i].Width, Lines[i].Left + Lines[i].Width / 2});
  // The two outer objects stay where they are, so with fewer than three there is nothing to move.
  if (entries.size() < 3) return;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.Centre < b.Centre; });
  const double first = entries.front().Centre;
  const double step = (entries.back().Centre - first) / static_cast<double>(entries.size() - 1);
  // Centres are spread evenly, not the gaps between edges. With centres 100, 130 and 400 the step
  // is 150, so the middle one is centred on 250, and with a width of 40 its Left becomes 230.
  for (std::size_t i = 1; i + 1 < entries.size(); ++i)
    *entries[i].Left =
        static_cast<int>(first) + static_cast<int>(step * static_cast<double>(i)) - entries[i].Width / 2;
  Modified = true;
}

ReportLayoutLine ReportLayout::NewLineAt(int x, int y, int seq) const {
  ReportLayoutLine line;
  line.Seq = seq;
  line.Band = Page.BandAt(x, y);
  line.Left = x;
  line.FillPage = line.Band == LayoutBand::Detail;
  // Must come before the height and top are read, because BandHeight and BandTop answer with the
  // header's values for an unknown band.
  if (line.Band < 0) return line;
  line.Height = Page.BandHeight(line.Band);
  line.Top = Page.BandTop(line.Band);
  if (line.Band == LayoutBand::Header) {
    line.Height /= 2;
    line.Top += line.Height;
  }
  // A header one dot high halves to 0; a line keeps at least one dot.
  line.Height = std::max(1, line.Height);
  return line;
}

int ReportLayout::NextLineSeq() const {
  // Lines removed since the last save still hold their rows until it.
  std::vector<int> seqs;
  for (const ReportLayoutLine& line : Lines) seqs.push_back(line.Seq);
  // The qualified name reaches the free function; unqualified, the member would be found first.
  return ::vyr::NextLineSeq(seqs);
}

}  // namespace vyr
