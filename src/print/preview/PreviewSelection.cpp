/*
 * Keeps the selection as Selected flags on the page's texts and pictures, with the anchor and the
 * drag rule beside them in PreviewSelection. A press or a band widens each text it hits to its
 * group through TextGroup, sets the flags and then works out BodyFollows anew. Moving and aligning
 * read those flags and that state later, so the selection has to be made first. Hidden texts are
 * neither selected, moved nor aligned, and new positions are written straight into the page.
 */
#include "print/preview/PreviewSelection.h"

#include <algorithm>

namespace vyr {

namespace {

bool WithinRange(int value, int low, int high) { return value >= low && value <= high; }
bool StrictlyBetween(int value, int low, int high) { return value > low && value < high; }

bool LayoutWithItemLines(const std::string& mode) {
  return mode != "5" && mode != "8" && mode != "A" && mode != "B" && mode != "C";
}

// Derived from the flags, so it has to run after they change. One shown, selected item row is
// enough, but only in group move and in a print mode other than 5, 8, A, B and C.
void UpdateBodyFollows(const ShownPage& page, PreviewSelection& selection) {
  selection.BodyFollows = false;
  if (!selection.GroupMove) return;
  for (const PageText& text : page.Texts) {
    if (text.Visible && text.Selected && text.IsItemRow && LayoutWithItemLines(selection.BodyPrintMode)) {
      selection.BodyFollows = true;
      return;
    }
  }
}

}  // namespace

std::vector<int> TextGroup(const ShownPage& page, int index, bool groupMove) {
  std::vector<int> group;
  // The index is used unchecked here; SelectTextGroup tests it before calling.
  const PageText& pressed = page.Texts[index];
  for (int i = 0; i < static_cast<int>(page.Texts.size()); ++i) {
    const PageText& text = page.Texts[i];
    if (!text.Visible) continue;
    bool member = i == index;
    // In group move an origin outranks the group number: underline rows come along only if they
    // carry the same origin.
    if (groupMove && !pressed.CombineID.empty()) {
      member = member || text.CombineID == pressed.CombineID;
    } else if (pressed.GroupNo >= kModeFirstGroup) {
      member = member || text.GroupNo == pressed.GroupNo;
    }
    if (member) group.push_back(i);
  }
  return group;
}

void ClearSelection(ShownPage& page, PreviewSelection& selection) {
  selection.BodyFollows = false;
  selection.AlignAnchor = -1;
  for (PageText& text : page.Texts) text.Selected = false;
  for (PagePicture& picture : page.Pictures) picture.Selected = false;
}

void SelectTextGroup(ShownPage& page, PreviewSelection& selection, int index, bool toggle) {
  if (index < 0 || index >= static_cast<int>(page.Texts.size()) || !page.Texts[index].Visible) return;
  for (int member : TextGroup(page, index, selection.GroupMove)) {
    PageText& text = page.Texts[member];
    // Without toggle the result is true whatever the flag was; with it each member flips by its
    // own flag.
    text.Selected = !(toggle && text.Selected);
  }
  UpdateBodyFollows(page, selection);
}

void PressText(ShownPage& page, PreviewSelection& selection, int index) {
  if (index < 0 || index >= static_cast<int>(page.Texts.size()) || !page.Texts[index].Visible) return;
  if (page.Texts[index].Selected) return;
  // Clearing puts the anchor back to -1, so the new anchor is set last.
  ClearSelection(page, selection);
  SelectTextGroup(page, selection, index, false);
  selection.AlignAnchor = index;
}

bool BandHitsComponent(int left, int top, int width, int height, int x1, int y1, int x2, int y2) {
  const int minX = std::min(x1, x2), maxX = std::max(x1, x2);
  const int minY = std::min(y1, y2), maxY = std::max(y1, y2);
  // The last pixel still belongs to the component: left 10 and width 20 give right 29.
  const int right = left + width - 1, bottom = top + height - 1;
  const bool xIn = WithinRange(left, minX, maxX) || WithinRange(right, minX, maxX);
  const bool yIn = WithinRange(top, minY, maxY) || WithinRange(bottom, minY, maxY);
  if (xIn && yIn) return true;
  // No corner lies in the band from here on, but it may still cut across. A component of 10 to 109
  // by 10 to 29 and a band of 50 to 60 by 0 to 40 fail the corner test; the component's top lies
  // between 0 and 40 and its sides reach past 50 and 60, so the last test holds.
  if ((StrictlyBetween(left, minX, maxX) || StrictlyBetween(right, minX, maxX)) && top < minY &&
      bottom > maxY)
    return true;
  return (StrictlyBetween(top, minY, maxY) || StrictlyBetween(bottom, minY, maxY)) && left < minX &&
         right > maxX;
}

int SelectByBand(ShownPage& page, PreviewSelection& selection, int x1, int y1, int x2, int y2) {
  int hits = 0;
  for (int i = 0; i < static_cast<int>(page.Texts.size()); ++i) {
    const PageText& text = page.Texts[i];
    if (!text.Visible || !BandHitsComponent(text.Left, text.Top, text.Width, text.Height, x1, y1, x2, y2))
      continue;
    // Hits are added to what is already selected, since nothing is cleared here. A text taken in
    // earlier through its group still counts when the band meets it.
    SelectTextGroup(page, selection, i, false);
    if (hits++ == 0) selection.AlignAnchor = i;
  }
  return hits;
}

bool MoveSelectedTexts(ShownPage& page, const PreviewSelection& selection, int dx, int dy) {
  if (!selection.MovingAllowed || (dx == 0 && dy == 0)) return false;
  for (PageText& text : page.Texts) {
    if (!text.Visible) continue;
    // A selected item row takes this branch alone and so is not moved down twice; the rows that
    // merely follow keep their Left.
    if (text.Selected) {
      text.Left += dx;
      text.Top += dy;
    } else if (selection.BodyFollows && text.IsItemRow) {
      text.Top += dy;
    }
  }
  return true;
}

bool AlignSelectedTexts(ShownPage& page, PreviewSelection& selection, AlignSide side) {
  const int count = static_cast<int>(page.Texts.size());
  // The anchor's text may have been hidden or deselected since it was set, so it is tested again
  // before use.
  auto usable = [&](int i) { return i >= 0 && i < count && page.Texts[i].Visible && page.Texts[i].Selected; };
  if (!usable(selection.AlignAnchor)) {
    selection.AlignAnchor = -1;
    for (int i = 0; i < count && selection.AlignAnchor < 0; ++i)
      if (usable(i)) selection.AlignAnchor = i;
  }
  if (selection.AlignAnchor < 0) return false;
  const PageText anchor = page.Texts[selection.AlignAnchor];
  for (int i = 0; i < count; ++i) {
    if (i == selection.AlignAnchor || !usable(i)) continue;
    PageText& text = page.Texts[i];
    switch (side) {
      case AlignSide::Up: text.Top = anchor.Top; break;
      case AlignSide::Bottom: text.Top = anchor.Top + anchor.Height - text.Height; break;
      case AlignSide::Left: text.Left = anchor.Left; break;
      // The right edges meet: an anchor at 100 with width 50 puts a text of width 30 at 120, both
      // ending at 150.
      case AlignSide::Right: text.Left = anchor.Left + anchor.Width - text.Width; break;
    }
  }
  return true;
}

}  // namespace vyr
